#pragma once

#include "QSelvanePopup.h"

#include <array>

class QLabel;
class QSelvaneButton;
class QSelvaneSwitch;

// Where a recording or a whole project is to be exported: the internal drive
// (always offered disabled), a USB drive, the SD card or FTP, one switch each.
// OK appears once a destination is chosen. The export itself is the opener's:
// it reads result() (0 OK), selectedDrive() and fileUri() from its
// popupClosed() slot.
//
//   auto* ask = new QSelvaneExportConfig(page);
//   ask->setTitle(...); ask->setSoundFileMode(); ask->setName(file);
//   ask->setSizeText("12 MB"); ask->setUsbText(...); ... ask->setFtpText("FTP");
//   ask->setUsbEnabled(usbFits); ask->setSdEnabled(sdFits); ask->setFtpEnabled(true);
//   ask->setFileUri(file);
//   ask->setupUi();                            // reads everything set above
//   ... connect popupClosed, showCentredOver(page)
//
// The rows run internal, SD card, USB, FTP from the top; the destination
// numbers run internal 1, USB 2, SD card 3, FTP 4.
class QSelvaneExportConfig : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneExportConfig)

public:
    enum Destination : int
    {
        DestinationNone = 0,
        DestinationInternal = 1,
        DestinationUsb = 2,
        DestinationSdCard = 3,
        DestinationFtp = 4
    };

    explicit QSelvaneExportConfig(QWidget* parent = nullptr);
    ~QSelvaneExportConfig() override;

    void setTitle(const QString& text) { m_title = text; }
    void setName(const QString& text) { m_name = text; }
    void setSizeText(const QString& text) { m_sizeText = text; }
    void setInternalText(const QString& text) { m_internalText = text; }
    void setUsbText(const QString& text) { m_usbText = text; }
    void setSdText(const QString& text) { m_sdText = text; }
    void setFtpText(const QString& text) { m_ftpText = text; }
    // Nothing is exported onto the internal drive from here: always disabled.
    void setInternalEnabled(bool) { m_enabled[0] = false; }
    void setUsbEnabled(bool enabled) { m_enabled[1] = enabled; }
    void setSdEnabled(bool enabled) { m_enabled[2] = enabled; }
    void setFtpEnabled(bool enabled) { m_enabled[3] = enabled; }
    // Project mode (the default) shows "Project name: " before the name.
    void setProjectMode() { m_projectMode = true; }
    void setSoundFileMode() { m_projectMode = false; }
    // Kept for the opener; the popup does not use it.
    void setFileUri(const QString& uri) { m_fileUri = uri; }
    QString fileUri() const { return m_fileUri; }
    int selectedDrive() const { return m_selected; }
    // 0 when OK closed the popup, else 1.
    int result() const { return QSelvanePopup::result; }
    void setupUi();

private slots:
    void slot_onClicked_btn_Cancel();
    void slot_onClicked_btn_Ok();
    void slot_switchDriveClicked();

private:
    // Indexes of the switches, labels and flags.
    enum Row : int
    {
        RowInternal = 0,
        RowUsb = 1,
        RowSd = 2,
        RowFtp = 3
    };

    bool m_projectMode = true;
    std::array<QSelvaneSwitch*, 4> m_switches{};
    std::array<QLabel*, 4> m_labels{};
    QString m_okText = QStringLiteral("OK");
    QString m_cancelText = QStringLiteral("Cancel");
    QString m_title;
    QString m_name;
    QString m_sizeText;
    QString m_internalText;
    QString m_usbText;
    QString m_sdText;
    QString m_ftpText;
    std::array<bool, 4> m_enabled{};
    int m_selected = DestinationNone;
    QString m_fileUri;
    QSelvaneButton* m_okButton = nullptr;
    QSelvaneButton* m_cancelButton = nullptr;
};
