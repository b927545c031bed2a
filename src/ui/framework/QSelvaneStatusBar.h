#pragma once

#include "ISelvaneStatusPanel.h"
#include "TComDevice.h"

#include <QFont>
#include <QFrame>

class QHBoxLayout;
class QLabel;
class QSelvaneBattery;
class QSelvaneButton;
class QSelvaneStatusFtp;
class QSelvaneStatusNet;
class QTimer;
class RpcParams;

// The 44-pixel strip at the top of the device window: the clock, the call
// state of the two stream codecs and the voice codec ("S1", "S2", "Vo"), the
// two microphone inputs, then the upload indicator, the five network
// interfaces and the battery.
//
// The device window feeds it: call states and the battery through
// ISelvaneStatusPanel, every INFO and EVENT notification through handleInfo
// and handleEvent, the microphones through the home page. The network
// indicators open their own controllers when the device model reports its
// initialisation.
//
// Children carry their member names as object names ("clockLabel",
// "stream1Button", "ethernet1", "timeLabel", ...). The bar stays hidden until
// the first login, so its children are made when it first shows or is first
// told anything, whichever comes first; what it was told before is kept in
// its own members.
class QSelvaneStatusBar : public QFrame, public ISelvaneStatusPanel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneStatusBar)

public:
    static constexpr int BarHeight = 44;
    static constexpr int ClockIntervalMs = 10000;

    explicit QSelvaneStatusBar(QWidget* parent = nullptr);
    ~QSelvaneStatusBar() override;

    void setVisible(bool visible) override;

    // ISelvaneStatusPanel: only the battery and the call states show here.
    void setBattery(int percent, int status, int remainingMinutes) override;
    void setNetwork(int networkType, int detail) override;
    void setChannelMode(int codec, int layout) override;
    void setCodingText(int codec, const QString& text) override;
    void setLinkState(int linked) override;
    void setAuxState(int controllerState, int bars) override;
    void setLevels(int codec, int txLeft, int txRight, int rxLeft, int rxRight,
                   bool force) override;
    void setStatusText(int codec, const QString& text) override;
    // Codec 1 colours "S1", 2 "S2", any other index "Vo".
    void setCallState(int codec, int indication) override;
    void setSipAccountEnabled(int codec, int account, bool enabled) override;
    void setSipQuality(int codec, int account, int txQuality, int rxQuality) override;
    void setSipAccountState(int codec, int account, int indication) override;
    const QString& remoteNumber(int codec, int networkFamily) override;
    void setRemoteNumber(int codec, const QString& number, int networkFamily) override;
    void resetCall(int codec) override;

    // mic 0 is audio input 1, mic 1 input 2; other values do nothing.
    void setMicState(int mic, bool on);
    // The "Vo" indicator: shown while the device has the mobile option.
    void setVoiceVisible(bool visible);
    // After each login: only the first Ethernet indicator stays, all grey.
    void resetNetworks();
    // Every indicator sees every notification: the five network indicators,
    // then the upload indicator.
    void handleInfo(const RpcParams& params);
    void handleEvent(const RpcParams& params);

    // What the bar shows.
    int callState(int codec) const;
    bool micOn(int mic) const;
    int batteryPercent() const { return m_batteryPercent; }
    int batteryStatus() const { return m_batteryStatus; }
    int batteryMinutes() const { return m_batteryMinutes; }
    // eth.0, eth.1, mobile.0, mobile.1, wifi.0: the order notifications and
    // refreshes take.
    QList<QSelvaneStatusNet*> networkIndicators() const;

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void updateClockLabel();

private:
    // Makes the children once; every operation that reaches them calls it.
    void build();
    void buildLeft(const QFont& barFont);
    void buildRight(const QFont& barFont);
    QSelvaneButton* addCallButton(const QString& text, const char* name, const QFont& barFont);
    QSelvaneButton* addMicButton(const char* image, const char* name);
    QSelvaneStatusNet* addNetwork(const char* network, const char* icon, const char* name,
                                  const QFont& barFont);
    QLabel* addBatteryLabel(const QString& text, const char* name, const QFont& barFont);
    void updateBatteryVisibility(bool full, bool timeOnly);

    // The bar's font as the children take it, fixed when the bar was made.
    QFont m_barFont;
    bool m_built = false;
    int m_callState1 = 0;
    int m_callState2 = 0;
    int m_voiceCallState = 0;
    bool m_mic1On = false;
    bool m_mic2On = false;
    QHBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_leftLayout = nullptr;
    QHBoxLayout* m_rightLayout = nullptr;
    QTimer* m_clockTimer = nullptr;
    QLabel* m_clockLabel = nullptr;
    QSelvaneButton* m_stream1Button = nullptr;
    QSelvaneButton* m_stream2Button = nullptr;
    QSelvaneButton* m_voiceButton = nullptr;
    QSelvaneButton* m_mic1Button = nullptr;
    QSelvaneButton* m_mic2Button = nullptr;
    QSelvaneStatusNet* m_ethernet1 = nullptr;
    QSelvaneStatusNet* m_ethernet2 = nullptr;
    QSelvaneStatusNet* m_mobile1 = nullptr;
    QSelvaneStatusNet* m_mobile2 = nullptr;
    QSelvaneStatusNet* m_wifi = nullptr;
    QSelvaneStatusFtp* m_ftp = nullptr;
    int m_batteryPercent = 0;
    int m_batteryStatus = 0;
    int m_batteryMinutes = -1;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QSelvaneBattery* m_battery = nullptr;
};
