// The audio page: its layout, the level bars, and which strips the connected
// device offers. What the knobs and padlocks do with the model is in
// QSelvaneAudioPage_Model.cpp.

#include "QSelvaneAudioPage.h"

#include "QSelvaneAudioChannels.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneAudioSettingsPage.h"
#include "QSelvaneBars.h"
#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "TMatrixSettings.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace {

// The page's coordinates and texts; the knobs stand where audioStrips puts them.
struct HeadingDef
{
    QRect geometry;
    const char* text;
    Qt::Alignment alignment;
    bool master; // in the master gains' colour
};

// QT_TRANSLATE_NOOP only marks the source texts for extraction; setupUi translates each with tr
// when it makes the label, under the same QSelvaneAudioPage context.
const HeadingDef kHeadings[] = {
    {QRect(0, 0, 340, 40), QT_TRANSLATE_NOOP("QSelvaneAudioPage", "Analog Input Gains"),
     Qt::AlignLeft | Qt::AlignVCenter, false},
    {QRect(900, 0, 380, 40), QT_TRANSLATE_NOOP("QSelvaneAudioPage", "Analog Output Levels"),
     Qt::AlignRight | Qt::AlignVCenter, false},
    {QRect(940, 240, 340, 40), QT_TRANSLATE_NOOP("QSelvaneAudioPage", "Digital Input Gains"),
     Qt::AlignRight | Qt::AlignVCenter, false},
    {QRect(640, 460, 340, 40), QT_TRANSLATE_NOOP("QSelvaneAudioPage", "Master Gains"),
     Qt::AlignLeft | Qt::AlignVCenter, true},
};

// Applied with setPixelSize to copies of the page font, so headings and captions keep its family
// and change only in size.
constexpr int HeadingPixels = 34;
constexpr int TextPixels = 26;
// Set as the WindowText brush of a palette copy that the Master Gains heading and the three master
// knobs take.
const QColor MasterColour(255, 153, 204);

// Below the analog input row: y is row 0's y plus 210.
const QRect kSeparator(107, 252, 544, 1);
// Padlock of an analog strip, relative to the strip's knob.
constexpr int PadlockDx = 70;
// For MIC 1 at (0, 42) the padlock spans (70, 212) to (130, 272).
constexpr int PadlockDy = 170;
constexpr int PadlockSize = 60;
// The settings button stands beside MIC B (row 3): x + 152, y + 10.
const QRect kSettingsButton(632, 52, 150, 90);
// Caption and picture stack below the settings button in its column: button y 52..142, caption
// 182..212, picture 212..287.
const QRect kSettingsCaption(632, 182, 150, 30);
const QRect kPotentiometer(670, 212, 75, 75);
const QRect kHomeButton(1154, 548, 120, 90);

const char* const SettingsIcon = ":/images/input-settings.png";
const char* const PotentiometerImage = ":/images/potentiometer.png";
const char* const HomeIcon = ":/images/home.png";

// audioStrips names only the left output of each stereo master (0 and 2) plus Voice (4), so these
// three values pick out the master knobs.
bool isMasterOutput(int output)
{
    return output == QSelvane::OutputStream1L || output == QSelvane::OutputStream2L ||
           output == QSelvane::OutputVoice;
}

// The line outputs start grey and are made active only in deviceStateChanged, for an initialised
// docked device.
bool isLineOutput(int output)
{
    return output == QSelvane::OutputLine1 || output == QSelvane::OutputLine2;
}

// Inputs that need a docked device, or are never offered on this page
// (2..18 covers the optional inputs, USB, the player and the spare input).
bool isGreyAtStart(int input)
{
    // Shared by the build and by resetView, so a reset restores the build's greying; on this page
    // it covers every strip input except MIC 1 and MIC 2.
    return input >= QSelvane::InputMicA && input <= QSelvane::InputSpare;
}

// Every page button copies the parent's palette with an empty Window brush and black WindowText,
// and has a 1-pixel border with square corners and a 72-pixel icon from QSelvaneImages.
QSelvaneButton* pageButton(QWidget* parent, const QRect& geometry, const char* icon)
{
    auto* button = new QSelvaneButton(parent);
    button->borderWidth = 1;
    button->cornerRadius = 0.0f;
    button->setGeometry(geometry);
    QPalette colours = parent->palette();
    colours.setBrush(QPalette::Window, QBrush());
    colours.setColor(QPalette::WindowText, Qt::black);
    button->setPalette(colours);
    button->setIcon(QSelvaneImages::icon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(72, 72));
    return button;
}

} // namespace

// Each slot connected here calls ensureContents before it touches the knob maps.
QSelvaneAudioPage::QSelvaneAudioPage(QWidget* parent) : QSelvanePageWidget(parent)
{
    initContents();

    TComDevice* device = TComDevice::instance();
    TAudioSettings* audio = TAudioSettings::instance();
    TMatrixSettings* matrix = TMatrixSettings::instance();
    connect(device, &TComDevice::deviceStateChanged, this, &QSelvaneAudioPage::deviceStateChanged);
    connect(audio, &TComController::controllerStateChanged, this,
            &QSelvaneAudioPage::audioControllerStateChanged);
    connect(audio, &TAudioSettings::controllerParamChanged, this,
            &QSelvaneAudioPage::audioControllerParamChanged);
    connect(matrix, &TComController::controllerStateChanged, this,
            &QSelvaneAudioPage::matrixControllerStateChanged);
    connect(matrix, &TMatrixSettings::inputGainChanged, this,
            &QSelvaneAudioPage::matrixInputGainChanged);
    connect(matrix, &TMatrixSettings::outputGainChanged, this,
            &QSelvaneAudioPage::matrixOutputGainChanged);
}

// The page base's hook for building its widgets; all of the work is in setupUi.
void QSelvaneAudioPage::buildContents()
{
    setupUi();
}

QSelvaneAudioPage::~QSelvaneAudioPage() = default;

// Qt stacks later-created siblings above earlier ones, so the headings and the separator lie under
// the padlocks, which lie under the knobs and the home button.
void QSelvaneAudioPage::setupUi()
{
    QFont headingFont = font();
    headingFont.setPixelSize(HeadingPixels);
    QFont textFont = font();
    textFont.setPixelSize(TextPixels);
    QPalette masterPalette = palette();
    masterPalette.setBrush(QPalette::WindowText, MasterColour);

    for (const HeadingDef& def : kHeadings) {
        auto* heading = new QLabel(tr(def.text), contentFrame);
        heading->setGeometry(def.geometry);
        heading->setAlignment(def.alignment);
        heading->setFont(headingFont);
        if (def.master)
            heading->setPalette(masterPalette);
    }
    auto* separator = new QFrame(contentFrame);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setGeometry(kSeparator);

    buildPadlocksAndSettings(textFont);
    buildKnobs(masterPalette);

    homeButton = pageButton(contentFrame, kHomeButton, HomeIcon);
    homeButton->setObjectName(QStringLiteral("homeButton"));
    connect(homeButton, &QAbstractButton::clicked, this, &QSelvaneAudioPage::homeButtonClicked);

    // Until the device reports levels, the meters show none (not full scale).
    setAudioLevels(nullptr, 0, true);
}

void QSelvaneAudioPage::buildPadlocksAndSettings(const QFont& textFont)
{
    const auto& strips = QSelvane::audioStrips();
    // Only rows 0..3, the analog inputs, get padlocks, so padlocks is keyed by inputs 0..3.
    for (int row = QSelvane::FirstAnalogInputStrip; row < QSelvane::FirstLineOutputStrip; ++row) {
        const QSelvane::AudioStripDef& strip = strips[row];
        auto* padlock = new QSelvaneAudioPadlock(contentFrame);
        padlock->setGeometry(strip.x + PadlockDx, strip.y + PadlockDy, PadlockSize, PadlockSize);
        // index is both the bit in the audio settings' input options and the key into inputKnobs;
        // both equal the strip's input.
        padlock->index = strip.input;
        padlock->input = strip.input;
        padlock->setChecked(true);
        // MIC A and MIC B start disabled; MIC 1 and MIC 2 are never grey.
        padlock->setEnabled(!isGreyAtStart(strip.input));
        connect(padlock, &QAbstractButton::clicked, this, &QSelvaneAudioPage::padlockClicked);
        padlocks[strip.input] = padlock;
    }

    QSelvaneButton* settings = pageButton(contentFrame, kSettingsButton, SettingsIcon);
    settings->setObjectName(QStringLiteral("settingsButton"));
    connect(settings, &QAbstractButton::clicked, this, &QSelvaneAudioPage::settingsButtonClicked);

    auto* caption = new QLabel(tr("Hardware"), contentFrame);
    caption->setGeometry(kSettingsCaption);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(textFont);

    auto* picture = new QLabel(contentFrame);
    picture->setGeometry(kPotentiometer);
    picture->setPixmap(
        QSelvaneImages::pixmap(QString::fromLatin1(PotentiometerImage))
            .scaled(kPotentiometer.size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

// Filling keeps m_filling above zero for the whole loop, so a knobGainChanged emitted while a
// connected knob is still being configured is dropped instead of written to the model.
void QSelvaneAudioPage::buildKnobs(const QPalette& masterPalette)
{
    const auto& strips = QSelvane::audioStrips();
    Filling filling(m_filling);
    for (int row = 0; row < QSelvane::AudioStripCount; ++row) {
        const QSelvane::AudioStripDef& strip = strips[row];
        auto* knob = new QSelvaneAudioKnob(false, contentFrame);
        knob->move(strip.x, strip.y);
        knob->setStereo(strip.stereo);
        // id is the row; the tags carry input, output and level, which knobGainChanged reads back
        // from the signal's sender.
        knob->id = row;
        knob->tag1 = strip.input;
        knob->tag2 = strip.output;
        knob->tag3 = strip.level;
        knob->setText(strip.label);
        knob->setMinimum(strip.minimum, QString());
        knob->setMaximum(strip.maximum, QString());
        knob->setValue(strip.value);
        if (isMasterOutput(strip.output))
            knob->setPalette(masterPalette);
        // Gain-mode list for the four analog knobs; configureAnalogKnob rebuilds it for the pad
        // state once the audio settings are ready.
        if (row < QSelvane::FirstLineOutputStrip)
            setModeValues(knob, false);
        connect(knob, &QSelvaneAudioKnob::knobGainChanged, this,
                &QSelvaneAudioPage::knobGainChanged);
        if (strip.input >= 0) {
            // States on this page: 0 active, 1 locked by its padlock, 2 grey.
            knob->setState(isGreyAtStart(strip.input) ? 2 : 0);
            inputKnobs[strip.input] = knob;
        }
        if (strip.output >= 0) {
            if (isLineOutput(strip.output))
                knob->setState(2);
            outputKnobs[strip.output] = knob;
        }
        // Each level index appears once in audioStrips, so no knob replaces another here; a stereo
        // knob is keyed by its left level only.
        levelKnobs[strip.level] = knob;
    }
}

void QSelvaneAudioPage::setAudioLevels(const int* levels, int count, bool force)
{
    ensureContents();
    const auto at = [levels, count](int index) {
        return levels && index >= 0 && index < count ? levels[index] : NoLevel;
    };
    for (const auto& [level, knob] : levelKnobs)
        knob->setLevels(at(level), knob->bars->stereo() ? at(level + 1) : NoLevel, force);
}

// Greys the knobs again in the build's terms, then locks them: applyPadlock runs after the state
// loop, so all four analog knobs end in state 1, MIC A and MIC B included, while their padlocks
// are disabled again.
void QSelvaneAudioPage::resetView()
{
    ensureContents();
    for (const auto& [input, knob] : inputKnobs)
        knob->setState(isGreyAtStart(input) ? 2 : 0);
    for (const int output : {int(QSelvane::OutputLine1), int(QSelvane::OutputLine2)}) {
        const auto it = outputKnobs.find(output);
        if (it != outputKnobs.end())
            it->second->setState(2);
    }
    for (const auto& [input, padlock] : padlocks) {
        padlock->setChecked(true);
        applyPadlock(padlock, true);
        padlock->setEnabled(!isGreyAtStart(input));
    }
}

// Only an initialised, docked device changes the states; any other report leaves them as they
// stand, and resetView is what greys them again.
void QSelvaneAudioPage::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    const TComDevice* device = TComDevice::instance();
    // An undocked device offers none of the optional strips.
    if (state != TComDevice::DeviceInitialized || !device->docked)
        return;
    // USB stays grey either way; the AES67 strips need the module.
    const int firstGrey =
        (device->options & TComDevice::OptRavenna) ? QSelvane::InputUsbL : QSelvane::InputAes67Tb1;
    // With OptRavenna set, firstGrey is USB L and only inputs USB L..spare stay grey, so the AES67
    // strips turn active; without it the grey range starts at AES67 TB1.
    for (const auto& [input, knob] : inputKnobs)
        knob->setState(input >= firstGrey && input <= QSelvane::InputSpare ? 2 : 0);
    for (const int output : {int(QSelvane::OutputLine1), int(QSelvane::OutputLine2)}) {
        const auto it = outputKnobs.find(output);
        if (it != outputKnobs.end())
            it->second->setState(0);
    }
    // The padlock loop runs last, so the four analog knobs end locked (state 1) whatever the state
    // loop gave them; every analog input lies below USB L, so all four padlocks are enabled.
    for (const auto& [input, padlock] : padlocks) {
        padlock->setChecked(true);
        applyPadlock(padlock, true);
        padlock->setEnabled(input < QSelvane::InputUsbL || input > QSelvane::InputSpare);
    }
}

// Finds the knob by the padlock's index; unlocking sets state 0, which also makes a grey knob
// active.
void QSelvaneAudioPage::applyPadlock(QSelvaneAudioPadlock* padlock, bool locked)
{
    const auto it = inputKnobs.find(padlock->index);
    if (it != inputKnobs.end())
        it->second->setState(locked ? 1 : 0);
}

// A new popup on every click, parented to the page, so Qt deletes it with the page at the latest.
void QSelvaneAudioPage::settingsButtonClicked()
{
    auto* popup = new QSelvaneAudioSettingsPage(this);
    popup->showCentredOver(contentFrame);
}

// Through the device window's connection to pageActivated, asks for the main page.
void QSelvaneAudioPage::homeButtonClicked()
{
    emit pageActivated(QSelvane::PageMain);
}
