/*
 * Builds the export popup: a framed panel with a title, a name line, a size line, one switch per
 * destination (internal, SD, USB, FTP), and Cancel and OK buttons. setupUi copies m_title, m_name,
 * m_sizeText, the row texts and m_enabled into widgets once, so these must be set before it runs;
 * a second call returns at once. Switch clicks keep one destination checked, record it in
 * m_selected and reveal OK. Cancel sets result to 1 and OK sets it to 0; both close the popup,
 * whose closing the opener handles.
 */
#include "QSelvaneExportConfig.h"

#include "QSelvaneButton.h"
#include "QSelvaneSwitch.h"
#include "RecorderPopupParts.h"

#include <QLabel>

#include <utility>

using namespace RecorderPopupParts;

namespace {

// The panel size in pixels; all the fixed geometry below lies within 600 by 480.
constexpr int Width = 600;
constexpr int Height = 480;
constexpr int TitlePixels = 32;
constexpr int TextPixels = 28;

} // namespace

QSelvaneExportConfig::QSelvaneExportConfig(QWidget* parent) : QSelvanePopup(parent)
{
    // result starts as 1, the same as Cancel, so a popup closed any other way does not count as
    // confirmed.
    QSelvanePopup::result = 1;
}

QSelvaneExportConfig::~QSelvaneExportConfig() = default;

void QSelvaneExportConfig::setupUi()
{
    // m_okButton is set only at the end of setupUi, so it marks that the widgets already exist.
    if (m_okButton)
        return;
    framePanel(this, Width, Height);
    label(this, {25, 25, 500, 44}, m_title, TitlePixels, Qt::AlignCenter)
        ->setObjectName(QStringLiteral("title"));
    label(this, {25, 75, 500, 44},
          m_projectMode ? QStringLiteral("Project name: ") + m_name : m_name, TextPixels,
          Qt::AlignCenter)
        ->setObjectName(QStringLiteral("nameLine"));
    label(this, {25, 125, 500, 44}, QStringLiteral("Size: ") + m_sizeText, TextPixels,
          Qt::AlignCenter)
        ->setObjectName(QStringLiteral("sizeLine"));

    // Each Line ties a Row to its object-name prefix, its y position, its label width and its
    // text; FTP gets a 100-pixel label.
    struct Line
    {
        Row row;
        const char* name;
        int y;
        int labelWidth;
        const QString* text;
    };
    const Line lines[] = {
        {RowInternal, "internal", 175, 320, &m_internalText},
        {RowSd, "sd", 225, 320, &m_sdText},
        {RowUsb, "usb", 275, 320, &m_usbText},
        {RowFtp, "ftp", 325, 100, &m_ftpText},
    };
    const QPalette grey = tinted(palette(), PanelGrey, Qt::gray);
    for (const Line& line : lines) {
        const bool enabled = m_enabled[std::size_t(line.row)];
        QSelvaneSwitch* toggle = checkableSwitch(this, {25, line.y, 72, 50});
        toggle->setObjectName(QLatin1String(line.name) + QStringLiteral("Switch"));
        // A destination that cannot be chosen looks like an ordinary "off".
        toggle->setDisabledLook(false);
        // A disabled row is unchecked, cannot be checked, gets no click connection and has a grey
        // label.
        if (!enabled) {
            toggle->setChecked(false);
            toggle->setCheckable(false);
            toggle->setEnabled(false);
        } else {
            connect(toggle, &QAbstractButton::clicked, this,
                    &QSelvaneExportConfig::slot_switchDriveClicked);
        }
        QLabel* caption = label(this, {115, line.y + 2, line.labelWidth, 44}, *line.text,
                                TextPixels, Qt::AlignLeft | Qt::AlignVCenter);
        caption->setObjectName(QLatin1String(line.name) + QStringLiteral("Label"));
        if (!enabled)
            caption->setPalette(grey);
        // Both arrays are indexed by Row, and disabled rows are stored too.
        m_switches[std::size_t(line.row)] = toggle;
        m_labels[std::size_t(line.row)] = caption;
    }

    m_cancelButton = textButton(this, {25, 385, 250, 60}, m_cancelText, TextPixels);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = textButton(this, {325, 385, 250, 60}, m_okText, TextPixels);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // OK stays hidden until a destination is checked.
    m_okButton->hide();
    connect(m_cancelButton, &QAbstractButton::clicked, this,
            &QSelvaneExportConfig::slot_onClicked_btn_Cancel);
    connect(m_okButton, &QAbstractButton::clicked, this,
            &QSelvaneExportConfig::slot_onClicked_btn_Ok);
}

void QSelvaneExportConfig::slot_onClicked_btn_Cancel()
{
    QSelvanePopup::result = 1;
    close();
}

void QSelvaneExportConfig::slot_onClicked_btn_Ok()
{
    QSelvanePopup::result = 0;
    close();
}

// One destination at a time; pressing the chosen one again keeps it.
void QSelvaneExportConfig::slot_switchDriveClicked()
{
    // Clicking a checked switch unchecks it first; this loop then checks it again and unchecks the
    // other enabled USB, SD and FTP switches.
    const QObject* from = sender();
    for (Row row : {RowUsb, RowSd, RowFtp})
        if (m_enabled[std::size_t(row)])
            m_switches[std::size_t(row)]->setChecked(m_switches[std::size_t(row)] == from);

    // Destination numbers, in the order the selection is taken.
    static const std::pair<Row, Destination> order[] = {{RowInternal, DestinationInternal},
                                                        {RowUsb, DestinationUsb},
                                                        {RowSd, DestinationSdCard},
                                                        {RowFtp, DestinationFtp}};
    bool any = false;
    // A later checked row overrides an earlier one: with internal and USB both checked, m_selected
    // ends as DestinationUsb.
    for (const auto& step : order) {
        if (!m_switches[std::size_t(step.first)]->isChecked())
            continue;
        any = true;
        m_selected = step.second;
    }
    // Nothing here hides OK again once it has been shown.
    if (any)
        m_okButton->show();
}
