#pragma once

#include <QString>

// What a status display implements so that the device window can push the
// state of networks, battery, the three codecs' calls and the two SIP
// accounts into it without knowing the widget (the status bar, the home
// page's stream panel, the call pages).
//
// Codec indexes are QSelvane::CodecIndex values (1, 2 stream codecs, 3 the
// voice codec); an implementation ignores every codec it does not show. The
// window calls in any order and repeats unchanged values, so implementations
// compare with what they show and do nothing when it is unchanged.
class ISelvaneStatusPanel
{
public:
    // The call state of a codec; any other value is shown like CallIndicationOff.
    enum CallIndication : int
    {
        CallIndicationOff = 0,         // model not initialised or no known default network
        CallIndicationIdle = 1,        // no call, no remote number prepared
        CallIndicationReady = 2,       // no call, a remote number is prepared
        CallIndicationProgress = 3,    // setting up, or connected but not yet in sync
        CallIndicationEstablished = 4, // connected
        CallIndicationSyncLost = 5,    // connected, sync lost
        CallIndicationReleasing = 6    // being disconnected
    };

    // A SIP account's registration; any other value is shown like SipAccountIdle.
    enum SipAccountIndication : int
    {
        SipAccountIdle = 0,            // not registered, no failure cause
        SipAccountRegisteredIp = 1,    // registered, default network of the IP family
        SipAccountRegisteredOther = 2, // registered, default network not an IP network
        SipAccountRefused = 3          // not registered, with a failure cause
    };

    // Battery level 0..100, status 0 not detected / 1 discharging / 2 charging /
    // 3 full, remaining minutes (negative: no estimate).
    virtual void setBattery(int percent, int status, int remainingMinutes) = 0;
    // TComDevice::NetworkType of the default network; detail is the mobile
    // technology + 1 for a mobile network (0 none reported), else 0.
    virtual void setNetwork(int networkType, int detail) = 0;
    // 0 mono, 1 stereo or joint stereo, 2 dual mono.
    virtual void setChannelMode(int codec, int layout) = 0;
    // As QSelvaneLocalize::codingText builds it.
    virtual void setCodingText(int codec, const QString& text) = 0;
    // 1 while the default network's link is up, else 0.
    virtual void setLinkState(int linked) = 0;
    // Mobile or Wi-Fi default network only: its controller state and signal bars 0..5.
    virtual void setAuxState(int controllerState, int bars) = 0;
    // Transmit and receive levels of the codec's stream, values as in the level array.
    virtual void setLevels(int codec, int txLeft, int txRight, int rxLeft, int rxRight,
                           bool force) = 0;
    // The codec's call status sentence.
    virtual void setStatusText(int codec, const QString& text) = 0;
    // A CallIndication.
    virtual void setCallState(int codec, int indication) = 0;
    // account is the stream of the codec's call (1, or 2 for a second stream).
    virtual void setSipAccountEnabled(int codec, int account, bool enabled) = 0;
    // Network quality -1 (no report) .. 100 of the stream's reports.
    virtual void setSipQuality(int codec, int account, int txQuality, int rxQuality) = 0;
    // A SipAccountIndication of the device's SIP account 1 or 2.
    virtual void setSipAccountState(int codec, int account, int indication) = 0;
    // The number kept for that codec and TComDevice::NetworkFamily; one that
    // keeps none returns noRemoteNumber().
    virtual const QString& remoteNumber(int codec, int networkFamily) = 0;
    // networkFamily -1: the number of a running or just released call.
    virtual void setRemoteNumber(int codec, const QString& number, int networkFamily) = 0;
    // Back to idle: status "Idle", numbers of the call panel cleared.
    virtual void resetCall(int codec) = 0;

    // The one empty number, alive as long as the program, that implementations
    // without numbers hand out (callers may keep the reference).
    static const QString& noRemoteNumber()
    {
        static const QString empty;
        return empty;
    }

protected:
    // Never deleted through the interface: the widget that implements it
    // belongs to its Qt parent.
    ISelvaneStatusPanel() = default;
    ISelvaneStatusPanel(const ISelvaneStatusPanel&) = default;
    ISelvaneStatusPanel& operator=(const ISelvaneStatusPanel&) = default;
    ~ISelvaneStatusPanel() = default;
};
