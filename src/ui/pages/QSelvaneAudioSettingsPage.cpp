/*
 * Builds the hardware popup as a grid of four input rows by five switch columns, plus a limiter
 * threshold knob and a back button, all driven from the kGrid table. Each grid cell pairs a
 * getter, a setter and a parameter id. loadSwitch reads the getter into the switch. switchClicked
 * calls the setter on a click and reloads the switch when the device refuses.
 * audioControllerParamChanged reloads only the cells whose parameter changed. The threshold knob
 * follows the same pattern through loadThreshold and thresholdChanged, with m_filling keeping a
 * fill from being sent back. setupUi must run before updateFromSettings, because the fill writes
 * into the widgets setupUi creates.
 */
#include "QSelvaneAudioSettingsPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneKnob.h"
#include "QSelvaneSwitch.h"
#include "TComDevice.h"

#include <QLabel>

namespace {

// What one switch of the grid shows and sets; a switch without a flag is
// decoration (always on, never enabled).
struct SwitchDef
{
    // Getter whose result loadSwitch puts into the switch; a null getter marks NoSwitch, and
    // loadSwitch then leaves the switch as setupUi set it.
    bool (TAudioSettings::*flag)() const;
    // Called by switchClicked with the switch's new checked state; a false return counts as
    // refused and makes the switch reload from the getter.
    bool (TAudioSettings::*setter)(bool, bool);
    // Compared with the parameter of controllerParamChanged. NoSwitch carries ParamCount, but the
    // flag check in audioControllerParamChanged skips it before the comparison.
    TAudioSettings::CtlrParam parameter;
};

using Row = std::array<SwitchDef, QSelvaneAudioSettingsPage::ColumnCount>;
// Used for the filter column of the two docked rows, whose switches stay disabled and shown as on.
constexpr SwitchDef NoSwitch{nullptr, nullptr, TAudioSettings::ParamCount};

// Row order follows kRowCaptions and column order follows kColumnHeadings, so kGrid[r][c]
// describes switches[r][c]. Each parameter appears in only one cell.
const std::array<Row, QSelvaneAudioSettingsPage::RowCount> kGrid = {{
    {{{&TAudioSettings::input1Power, &TAudioSettings::setInput1Power,
       TAudioSettings::ParamInput1Power},
      {&TAudioSettings::input1Limiter, &TAudioSettings::setInput1Limiter,
       TAudioSettings::ParamInput1Limiter},
      {&TAudioSettings::input1Filter, &TAudioSettings::setInput1Filter,
       TAudioSettings::ParamInput1Filter},
      {&TAudioSettings::input1Pad, &TAudioSettings::setInput1Pad, TAudioSettings::ParamInput1Pad},
      {&TAudioSettings::input1On, &TAudioSettings::setInput1, TAudioSettings::ParamInput1}}},
    {{{&TAudioSettings::input2Power, &TAudioSettings::setInput2Power,
       TAudioSettings::ParamInput2Power},
      {&TAudioSettings::input2Limiter, &TAudioSettings::setInput2Limiter,
       TAudioSettings::ParamInput2Limiter},
      {&TAudioSettings::input2Filter, &TAudioSettings::setInput2Filter,
       TAudioSettings::ParamInput2Filter},
      {&TAudioSettings::input2Pad, &TAudioSettings::setInput2Pad, TAudioSettings::ParamInput2Pad},
      {&TAudioSettings::input2On, &TAudioSettings::setInput2, TAudioSettings::ParamInput2}}},
    {{{&TAudioSettings::input3Power, &TAudioSettings::setInput3Power,
       TAudioSettings::ParamInput3Power},
      {&TAudioSettings::input3Limiter, &TAudioSettings::setInput3Limiter,
       TAudioSettings::ParamInput3Limiter},
      NoSwitch,
      {&TAudioSettings::input3Pad, &TAudioSettings::setInput3Pad, TAudioSettings::ParamInput3Pad},
      {&TAudioSettings::input3On, &TAudioSettings::setInput3, TAudioSettings::ParamInput3}}},
    {{{&TAudioSettings::input4Power, &TAudioSettings::setInput4Power,
       TAudioSettings::ParamInput4Power},
      {&TAudioSettings::input4Limiter, &TAudioSettings::setInput4Limiter,
       TAudioSettings::ParamInput4Limiter},
      NoSwitch,
      {&TAudioSettings::input4Pad, &TAudioSettings::setInput4Pad, TAudioSettings::ParamInput4Pad},
      {&TAudioSettings::input4On, &TAudioSettings::setInput4, TAudioSettings::ParamInput4}}},
}};

// The popup's coordinates and texts.
const QSize kSize(980, 540);
// The panel's line width; setupUi also subtracts it twice from each edge when placing the back
// button.
constexpr int FrameWidth = 4;
constexpr int TextPixels = 28;
// One column is 158 pixels wide; column c of the grid starts at 158 * (c + 1), because the first
// 158 pixels hold the row captions.
constexpr int CellWidth = 158;
// Each input row is 70 pixels tall, which is also the height of the headings.
constexpr int RowHeight = 70;
const char* const kColumnHeadings[QSelvaneAudioSettingsPage::ColumnCount] = {
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "Phantom"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "Limiter"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "80Hz\nFilter"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "Mic/Line"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "On"),
};
const char* const kRowCaptions[QSelvaneAudioSettingsPage::RowCount] = {
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "MIC 1"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "MIC 2"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "MIC A"),
    QT_TRANSLATE_NOOP("QSelvaneAudioSettingsPage", "MIC B"),
};
// Heading c spans x from 158 + 158c, so column 3 starts at 632, the same x as kMicLineHeading.
// Every heading spans y 20 to 90.
QRect columnHeading(int c)
{
    return QRect(CellWidth + CellWidth * c, 20, CellWidth, RowHeight);
}
// "Mic/Line" over "PAD" reads like the two lines of "80Hz Filter": both
// labels end a line above and at the other headings' bottom (90) instead of
// 70 pixels down, where "PAD" would run under the first row's switch.
constexpr int MicLineColumn = 3;
// Spans y 20 to 58, and kPadHeading spans 54 to 90, so the two labels overlap by 4 pixels and both
// end at the other headings' bottom edge.
const QRect kMicLineHeading(632, 20, CellWidth, 38);
const QRect kPadHeading(632, 54, CellWidth, 36);
// Row 0's caption spans y 90 to 160, directly under the headings, and each further row starts 70
// pixels lower.
QRect rowCaption(int r)
{
    return QRect(0, 90 + RowHeight * r, CellWidth, RowHeight);
}
// The 72 by 50 switch is centred in its cell. For column 0 the centre is 201 + 36 = 237, which is
// the middle of 158 to 316. For row 0 the centre is 125, the middle of 90 to 160.
QRect switchCell(int r, int c)
{
    return QRect(201 + CellWidth * c, 100 + RowHeight * r, 72, 50);
}
// The knob spans x 422 to 522 and the caption spans 393 to 551; both are centred on x 472, and the
// caption starts 10 pixels below the knob's bottom edge at 478.
const QRect kThresholdKnob(422, 378, 100, 100);
const QRect kThresholdCaption(393, 488, CellWidth, 35);
const QSize kBackButton(120, 90);
// Text colour of the MIC A and MIC B captions until updateFromSettings sees a docked device.
const QColor Grey(127, 127, 127);

constexpr int ThresholdMinimum = -15;
constexpr int ThresholdMaximum = -3;
constexpr int ThresholdStep = 3;
// -9 lies two steps of 3 above the minimum and two steps below the maximum.
constexpr int ThresholdStart = -9;
// The device's lowest threshold reads -16 on the knob.
const char* const ThresholdMinimumText = "-16";

constexpr int FirstDockedRow = 2; // MIC A and MIC B need a docked device
// In the docked rows this switch stays disabled and checked even when docked, since its kGrid cell
// is NoSwitch and is never loaded.
constexpr int FilterColumn = 2;

// Creates a child label of parent, so Qt's parent ownership deletes it with the popup.
QLabel* label(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment alignment,
              const QFont& font)
{
    auto* created = new QLabel(text, parent);
    created->setGeometry(geometry);
    created->setAlignment(alignment);
    created->setFont(font);
    return created;
}

} // namespace

// The widgets must exist before updateFromSettings fills them. The connections follow so the popup
// tracks later changes in the settings.
QSelvaneAudioSettingsPage::QSelvaneAudioSettingsPage(QWidget* parent) : QSelvanePopup(parent)
{
    setupUi();
    updateFromSettings();
    TAudioSettings* audio = TAudioSettings::instance();
    connect(audio, &TComController::controllerStateChanged, this,
            &QSelvaneAudioSettingsPage::audioControllerStateChanged);
    connect(audio, &TAudioSettings::controllerParamChanged, this,
            &QSelvaneAudioSettingsPage::audioControllerParamChanged);
}

QSelvaneAudioSettingsPage::~QSelvaneAudioSettingsPage() = default;

void QSelvaneAudioSettingsPage::setupUi()
{
    setFixedSize(kSize);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Plain);
    setLineWidth(FrameWidth);
    QFont textFont = font();
    textFont.setPixelSize(TextPixels);

    const Qt::Alignment bottomCentre = Qt::AlignHCenter | Qt::AlignBottom;
    // The Mic/Line column replaces its heading with the two short labels kMicLineHeading and
    // kPadHeading.
    for (int c = 0; c < ColumnCount; ++c) {
        const bool micLine = c == MicLineColumn;
        label(this, tr(kColumnHeadings[c]), micLine ? kMicLineHeading : columnHeading(c),
              bottomCentre, textFont);
        if (micLine)
            label(this, tr("PAD"), kPadHeading, bottomCentre, textFont);
    }
    for (int r = 0; r < RowCount; ++r) {
        QLabel* caption =
            label(this, tr(kRowCaptions[r]), rowCaption(r), Qt::AlignCenter, textFont);
        // The two docked rows start grey; their captions are kept so updateFromSettings can turn
        // them white.
        if (r >= FirstDockedRow) {
            QSelvaneColours::setTextColour(caption, Grey);
            (r == FirstDockedRow ? micALabel : micBLabel) = caption;
        }
        for (int c = 0; c < ColumnCount; ++c) {
            auto* button = new QSelvaneSwitch(this);
            button->setCheckable(true);
            button->setGeometry(switchCell(r, c));
            if (r >= FirstDockedRow) {
                button->setEnabled(false);
                // Shows the filter and On columns of the docked rows as on while these switches
                // are disabled.
                if (c == FilterColumn || c == ColumnCount - 1)
                    button->setChecked(true);
            }
            // Connected to clicked rather than toggled: setChecked during a fill emits no clicked,
            // so loading a switch never sends a request.
            connect(button, &QAbstractButton::clicked, this,
                    &QSelvaneAudioSettingsPage::switchClicked);
            switches[r][c] = button;
        }
    }

    thresholdKnob = new QSelvaneKnob(false, this);
    thresholdKnob->setGeometry(kThresholdKnob);
    thresholdKnob->setFont(textFont);
    thresholdKnob->setMinimumText(ThresholdMinimum, QString::fromLatin1(ThresholdMinimumText));
    thresholdKnob->setMaximumText(ThresholdMaximum, QString());
    thresholdKnob->setStep(ThresholdStep);
    thresholdKnob->setValue(ThresholdStart);
    // Built around the knob after its range and start value are set.
    m_thresholdDisplay = QSelvaneKnobDisplay(thresholdKnob);
    connect(thresholdKnob, &QSelvaneKnob::valueChanged, this,
            &QSelvaneAudioSettingsPage::thresholdChanged);
    label(this, tr("Threshold"), kThresholdCaption, bottomCentre, textFont);

    backButton = new QSelvaneButton(this);
    backButton->borderWidth = 1;
    backButton->cornerRadius = 0.0f;
    // The button is placed at x 980 - 8 - 120 = 852 and y 540 - 8 - 90 = 442, so it ends 8 pixels
    // inside the bottom-right corner.
    backButton->setGeometry(QRect(QPoint(kSize.width() - 2 * FrameWidth - kBackButton.width(),
                                         kSize.height() - 2 * FrameWidth - kBackButton.height()),
                                  kBackButton));
    QPalette colours = palette();
    // An empty window brush together with black text is set as the button's palette.
    colours.setBrush(QPalette::Window, QBrush());
    colours.setColor(QPalette::WindowText, Qt::black);
    backButton->setPalette(colours);
    backButton->setIcon(QSelvaneImages::icon(QStringLiteral(":/images/back.png")));
    backButton->setObjectName(QStringLiteral("backButton"));
    connect(backButton, &QAbstractButton::clicked, this,
            &QSelvaneAudioSettingsPage::backButtonClicked);
}

void QSelvaneAudioSettingsPage::updateFromSettings()
{
    // When docked, the docked rows' captions turn white and their switches are enabled, except the
    // filter column. Without a dock, the state from setupUi is kept.
    if (TComDevice::instance()->docked) {
        QSelvaneColours::setTextColour(micALabel, Qt::white);
        QSelvaneColours::setTextColour(micBLabel, Qt::white);
        for (int r = FirstDockedRow; r < RowCount; ++r)
            for (int c = 0; c < ColumnCount; ++c)
                switches[r][c]->setEnabled(c != FilterColumn);
    }
    // The threshold is loaded first, then every cell is loaded; loadSwitch skips the NoSwitch
    // cells.
    loadThreshold();
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColumnCount; ++c)
            loadSwitch(r, c);
}

void QSelvaneAudioSettingsPage::loadSwitch(int row, int column)
{
    const SwitchDef& def = kGrid[row][column];
    // NoSwitch cells keep the checked state setupUi gave them.
    if (def.flag)
        switches[row][column]->setChecked((TAudioSettings::instance()->*def.flag)());
}

void QSelvaneAudioSettingsPage::loadThreshold()
{
    // The previous flag is saved and put back, so a call made during another fill does not clear
    // the flag early. Any valueChanged the knob raises while the display shows the value finds
    // m_filling set and is not sent.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_thresholdDisplay.show(TAudioSettings::instance()->limiterThreshold());
    m_filling = wasFilling;
}

void QSelvaneAudioSettingsPage::audioControllerStateChanged(TComController* sender)
{
    // Only the transition to StateReady triggers a full reload; other states are ignored, and so
    // is a null sender.
    if (sender && sender->state() == TComController::StateReady)
        updateFromSettings();
}

void QSelvaneAudioSettingsPage::audioControllerParamChanged(TComController*,
                                                            TAudioSettings::CtlrParam parameter)
{
    // The threshold is not in kGrid, so it is handled here and returns before the cell scan.
    if (parameter == TAudioSettings::ParamLimiterThreshold) {
        loadThreshold();
        return;
    }
    // All 20 cells are scanned; since each parameter sits in one cell, at most one switch reloads.
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColumnCount; ++c)
            if (kGrid[r][c].flag && kGrid[r][c].parameter == parameter)
                loadSwitch(r, c);
}

void QSelvaneAudioSettingsPage::switchClicked(bool checked)
{
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            // Finds the grid position of the switch that emitted clicked.
            if (switches[r][c] != sender())
                continue;
            const SwitchDef& def = kGrid[r][c];
            // Decoration cells have no setter, so a click on one sends nothing.
            if (!def.setter)
                return;
            // Refused: the switch goes back to what the device holds.
            if (!(TAudioSettings::instance()->*def.setter)(checked, true))
                loadSwitch(r, c);
            return;
        }
    }
}

void QSelvaneAudioSettingsPage::thresholdChanged(int value)
{
    // Set only inside loadThreshold, so a value shown from the settings is never sent back.
    if (m_filling)
        return;
    m_thresholdDisplay.restore();
    // On refusal the knob reloads the device's threshold.
    if (!TAudioSettings::instance()->setLimiterThreshold(value, true))
        loadThreshold();
}

void QSelvaneAudioSettingsPage::backButtonClicked()
{
    // The popup is hidden first, then closed.
    hide();
    close();
}
