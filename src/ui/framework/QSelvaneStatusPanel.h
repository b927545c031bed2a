#pragma once

#include "ISelvaneStatusPanel.h"

#include <QWidget>

class QSelvaneStreamerPanel;

// The strip of the home page that shows the two AoIP streams side by side:
// stream 1 on the left, stream 2 mirrored on the right, their meters meeting
// at the "Tx"/"Rx" labels in the middle. Of the status interface it shows
// the channel layouts, the levels and the SIP accounts; codec indexes other
// than 1 and 2 are ignored.
class QSelvaneStatusPanel : public QWidget, public ISelvaneStatusPanel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneStatusPanel)

public:
    static constexpr int PanelWidth = 915;
    static constexpr int PanelHeight = 95;

    explicit QSelvaneStatusPanel(QWidget* parent = nullptr);
    ~QSelvaneStatusPanel() override;

    void setBattery(int percent, int status, int remainingMinutes) override;
    void setNetwork(int networkType, int detail) override;
    void setChannelMode(int codec, int layout) override;
    void setCodingText(int codec, const QString& text) override;
    void setLinkState(int linked) override;
    void setAuxState(int controllerState, int bars) override;
    void setLevels(int codec, int txLeft, int txRight, int rxLeft, int rxRight,
                   bool force) override;
    void setStatusText(int codec, const QString& text) override;
    void setCallState(int codec, int indication) override;
    void setSipAccountEnabled(int codec, int account, bool enabled) override;
    void setSipQuality(int codec, int account, int txQuality, int rxQuality) override;
    void setSipAccountState(int codec, int account, int indication) override;
    const QString& remoteNumber(int codec, int networkFamily) override;
    void setRemoteNumber(int codec, const QString& number, int networkFamily) override;
    void resetCall(int codec) override;

    // Null for any codec other than 1 and 2.
    QSelvaneStreamerPanel* stream(int codec) const;

private:
    QSelvaneStreamerPanel* m_stream1 = nullptr;
    QSelvaneStreamerPanel* m_stream2 = nullptr;
};
