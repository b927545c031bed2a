// The device's EVENT and INFO notifications that keep the device model
// current: a routing table by notification type, and one small handler per
// kind of news.
#include "TComDevice.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"
#include "TComDataConnection.h"

#include <QDebug>

#include <algorithm>

namespace {

const std::string kOn = "on";
const std::string kEnabled = "enabled";
const std::string kDisabled = "disabled";
const std::string kCmodeNormal = "cmode_normal";
const std::string kCmodeDouble = "cmode_double";
const std::string kTypeIp = "ip";
const std::string kAutoJbuffer = "auto_jbuffer";
const std::string kRelay1 = "relay1";
const std::string kRelay2 = "relay2";
const std::string kConfig1 = "config1";
const std::string kConfig2 = "config2";
const std::string kLevel = "level";
const std::string kStatus = "status";
const std::string kRemaining = "remaining";
const std::string kCommLinkAudio2 = "audio2";
const std::string kCommLinkCoordLine = "coord_line";

// Handlers compare the result directly, and they treat an empty string as a key the device did not
// send.
const std::string& valueOf(const RpcParams& params, const std::string& key)
{
    return *params.value(key, true);
}

// Which connection an event may create when none is registered under its id.
enum class Creates
{
    Nothing,
    OutgoingCall,
    IncomingCall,
    DataLink,
};

} // namespace

// Does the work of TComDevice::handleEvent and TComDevice::handleInfo. Each
// handler answers what the device's operation answers for its notification.
class TComDeviceNotifications
{
public:
    // A fresh helper is made for each notification, so nothing carries over between notifications
    // except the device's own state.
    explicit TComDeviceNotifications(TComDevice& device) : d(device) {}

    bool event(const RpcParams& params);
    bool info(const RpcParams& params);

private:
    using Handler = bool (TComDeviceNotifications::*)(const RpcParams&);
    // The type is a reference member, so each route refers to the vocabulary string rather than
    // copying it.
    struct Route
    {
        const std::string& type;
        Handler handler;
    };

    // A linear scan in which the first matching route wins. It returns nullptr when no route
    // matches.
    template <std::size_t N>
    static const Route* find(const Route (&routes)[N], const std::string& type)
    {
        for (const Route& route : routes) {
            if (route.type == type)
                return &route;
        }
        return nullptr;
    }

    // Events.
    bool defaultNetwork(const RpcParams& params);
    bool secondaryNetwork(const RpcParams& params);
    bool defaultCodec(const RpcParams& params);
    bool codecChange(const RpcParams& params);
    bool configInfo(const RpcParams& params);
    bool aoipConfig(const RpcParams& params);
    bool outgoingCall(const RpcParams& params) { return connection(params, Creates::OutgoingCall); }
    bool incomingCall(const RpcParams& params) { return connection(params, Creates::IncomingCall); }
    bool dataLink(const RpcParams& params) { return connection(params, Creates::DataLink); }
    bool relayIn(const RpcParams& params);
    bool connection(const RpcParams& params, Creates creates);
    TComBaseConnection* create(const RpcParams& params, int id, Creates creates);
    void dualStreamOfMode(const RpcParams& params);

    // Infos.
    bool networkInfo(const RpcParams& params);
    bool batteryLevel(const RpcParams& params);
    bool sipRegistration(const RpcParams& params);
    bool sipRegistration2(const RpcParams& params);
    bool sipAccount(const RpcParams& params, TComSipAccount& account,
                    TComDevice::DeviceState changed);
    bool audioChangeset(const RpcParams& params);

    // Emits the device's signal on the device's behalf, so receivers see it come from the device
    // object.
    void announce(TComDevice::DeviceState state) { emit d.deviceStateChanged(state); }

    TComDevice& d;
};

// The tables are built once. An empty event type gives false. A listed type goes to its handler;
// any other type goes to connection without creation, which gives false when no connection holds
// the id.
bool TComDeviceNotifications::event(const RpcParams& params)
{
    static const Route routes[] = {
        {Rpc::NotifyDefaultNetwork, &TComDeviceNotifications::defaultNetwork},
        {Rpc::NotifySecondaryNetwork, &TComDeviceNotifications::secondaryNetwork},
        {Rpc::NotifyDefaultCodec, &TComDeviceNotifications::defaultCodec},
        {Rpc::NotifyCodecChange, &TComDeviceNotifications::codecChange},
        {Rpc::NotifyConfigInfo, &TComDeviceNotifications::configInfo},
        {Rpc::NotifyAoipConfig, &TComDeviceNotifications::aoipConfig},
        {Rpc::NotifyCallAutoRedial, &TComDeviceNotifications::outgoingCall},
        {Rpc::NotifyCallProceeding, &TComDeviceNotifications::outgoingCall},
        {Rpc::NotifyCallActive, &TComDeviceNotifications::outgoingCall},
        {Rpc::NotifyDspStatus, &TComDeviceNotifications::outgoingCall},
        {Rpc::NotifyCallReceived, &TComDeviceNotifications::incomingCall},
        {Rpc::NotifyCallRing, &TComDeviceNotifications::incomingCall},
        {Rpc::NotifyDataConnected, &TComDeviceNotifications::dataLink},
        {Rpc::NotifyRelayIn, &TComDeviceNotifications::relayIn},
    };
    const std::string& type = valueOf(params, Rpc::KeyEventType);
    if (type.empty())
        return false;
    if (const Route* route = find(routes, type))
        return (this->*route->handler)(params);
    // Any other event concerns a connection the registry already holds, if any.
    return connection(params, Creates::Nothing);
}

// Unlike events, an unlisted info type gives false outright.
bool TComDeviceNotifications::info(const RpcParams& params)
{
    static const Route routes[] = {
        {Rpc::NotifyNetworkInfo, &TComDeviceNotifications::networkInfo},
        {Rpc::NotifyBatteryLevel, &TComDeviceNotifications::batteryLevel},
        {Rpc::NotifySipRegistration, &TComDeviceNotifications::sipRegistration},
        {Rpc::NotifySipRegistration2, &TComDeviceNotifications::sipRegistration2},
        {Rpc::NotifyAudioChangeset, &TComDeviceNotifications::audioChangeset},
    };
    const std::string& type = valueOf(params, Rpc::KeyInfoType);
    if (type.empty())
        return false;
    const Route* route = find(routes, type);
    return route && (this->*route->handler)(params);
}

// Answers true even if the setter fails. Send is false, so the device is not asked back to set
// what it just reported.
bool TComDeviceNotifications::defaultNetwork(const RpcParams& params)
{
    d.setDefaultNetwork(valueOf(params, Rpc::KeyNetwork), false);
    return true;
}

bool TComDeviceNotifications::secondaryNetwork(const RpcParams& params)
{
    d.setSecondaryNetwork(valueOf(params, Rpc::KeyNetwork), false);
    return true;
}

// "dstream_mode" of an IP codec event; only the two words change the flag.
void TComDeviceNotifications::dualStreamOfMode(const RpcParams& params)
{
    // Any word other than the two leaves the dual-stream flag as it is, including when the key is
    // absent.
    const std::string& mode = valueOf(params, Rpc::KeyDstreamMode);
    if (mode == kDisabled)
        d.setDualStream(0);
    else if (mode == kEnabled)
        d.setDualStream(1);
}

// Normal mode sets codec mode 0, takes codec 1 from "codec", and touches dual stream only for IP.
// Double mode sets mode 1 and takes codecs 1 and 2 from the two dcodec keys. An empty codec name
// leaves that codec unchanged, any other mode changes nothing, and the answer is always true.
bool TComDeviceNotifications::defaultCodec(const RpcParams& params)
{
    const std::string& codecMode = valueOf(params, Rpc::KeyCodecMode);
    if (codecMode == kCmodeNormal) {
        if (valueOf(params, Rpc::KeyType) == kTypeIp)
            dualStreamOfMode(params);
        const std::string& coord = valueOf(params, Rpc::KeyCoordMode);
        if (coord == kDisabled)
            d.setCoordMode(0, false);
        else if (coord == kEnabled)
            d.setCoordMode(1, false);
        d.setCodecMode(0, false);
        const std::string& codec = valueOf(params, Rpc::KeyCodec);
        if (!codec.empty())
            d.setCodec(1, codec, false);
    } else if (codecMode == kCmodeDouble) {
        // Two codecs leave no room for a second stream or the coordination line.
        d.setDualStream(0);
        d.setCoordMode(0, false);
        d.setCodecMode(1, false);
        const std::string& first = valueOf(params, Rpc::KeyDcodec1);
        if (!first.empty())
            d.setCodec(1, first, false);
        const std::string& second = valueOf(params, Rpc::KeyDcodec2);
        if (!second.empty())
            d.setCodec(2, second, false);
    }
    return true;
}

// Only IP codec changes matter here; anything else is accepted and ignored.
bool TComDeviceNotifications::codecChange(const RpcParams& params)
{
    if (valueOf(params, Rpc::KeyType) != kTypeIp)
        return true;
    const std::string& codecMode = valueOf(params, Rpc::KeyCodecMode);
    if (codecMode == kCmodeNormal)
        dualStreamOfMode(params);
    else if (codecMode == kCmodeDouble)
        d.setDualStream(0);
    return true;
}

// The three tests are separate ifs, so one event may announce several interfaces.
bool TComDeviceNotifications::configInfo(const RpcParams& params)
{
    // Each interface controller decides for itself whether the event is its own.
    if (d.ethernet.handleEvent(params))
        announce(TComDevice::EthernetChanged);
    if (d.mobile.handleEvent(params))
        announce(TComDevice::MobileChanged);
    if (d.wifi.handleEvent(params))
        announce(TComDevice::WifiChanged);
    return true;
}

bool TComDeviceNotifications::aoipConfig(const RpcParams& params)
{
    // Anything other than "on", including an absent key, turns the automatic jitter buffer off.
    d.aoip.setJitterab(valueOf(params, kAutoJbuffer) == kOn, false);
    return true;
}

// An event naming a registered non-codec-1 call is ignored, while an unknown id or no id still
// applies. Once the relays are known, identical states and configs send nothing; the first event
// always announces.
bool TComDeviceNotifications::relayIn(const RpcParams& params)
{
    // The device's relay inputs follow the codec-1 call only.
    const std::string& idText = valueOf(params, Rpc::KeyId);
    if (!idText.empty()) {
        const TComBaseConnection* owner =
            d.findConnectionById(TComBaseConnection::idFromText(idText));
        if (owner && owner->type != TComBaseConnection::AudioCodec1)
            return true;
    }
    const bool on1 = valueOf(params, kRelay1) == kOn;
    const bool on2 = valueOf(params, kRelay2) == kOn;
    const std::string& config1 = valueOf(params, kConfig1);
    const std::string& config2 = valueOf(params, kConfig2);
    if (d.relaysKnown && on1 == d.relay1.state && on2 == d.relay2.state &&
        config1 == d.relay1.config && config2 == d.relay2.config)
        return true;
    d.relaysKnown = true;
    // The old configs are saved before being overwritten, so receivers can compare the previous
    // and new config.
    d.relay1.previousConfig = d.relay1.config;
    d.relay2.previousConfig = d.relay2.config;
    d.relay1.state = on1;
    d.relay2.state = on2;
    d.relay1.config = config1;
    d.relay2.config = config2;
    announce(TComDevice::RelaysChanged);
    return true;
}

// An unknown id either fails (Creates::Nothing), is ignored with a warning (invalid id), or gets a
// new registered connection. The connection then handles the event. A handled event marks it
// announced, and a released one is removed afterwards.
bool TComDeviceNotifications::connection(const RpcParams& params, Creates creates)
{
    const std::string& idText = valueOf(params, Rpc::KeyId);
    const int id = TComBaseConnection::idFromText(idText);
    TComBaseConnection* target = d.findConnectionById(id);
    if (!target) {
        if (creates == Creates::Nothing)
            return false;
        // An id that is not the device's decimal number names no call; taking
        // it as 0 would mix this event into another call's connection.
        if (id < 0) {
            qWarning().noquote() << QStringLiteral("Device event \"%1\" names no valid "
                                                   "connection id (\"%2\"); no connection made")
                                        .arg(QString::fromStdString(
                                                 valueOf(params, Rpc::KeyEventType)),
                                             QString::fromStdString(idText));
            return true;
        }
        target = create(params, id, creates);
        // A connection the registry refuses is still owned here, so it is deleted and the event is
        // dropped as handled.
        if (!d.addConnection(target)) {
            delete target;
            return true;
        }
        // A receiver of the registry's signals may have emptied it (a reset);
        // the connection is gone then and the event with it.
        const auto held = [&] { return d.findConnectionById(id) == target; };
        if (!held())
            return true;
        if (target->isAudio()) {
            d.emitAudioConnectionStateChanged(static_cast<TComAudioConnection*>(target));
            if (!held())
                return true;
        }
    }
    const bool result = target->handleEvent(params);
    // A receiver of the connection's signals may have dropped it already.
    if (!result || d.findConnectionById(id) != target)
        return result;
    d.markAnnounced(target);
    // Removal comes after markAnnounced, so the release is marked before the connection leaves the
    // registry.
    if (target->state == TComBaseConnection::ConnectionReleased)
        d.removeConnection(id);
    return result;
}

// Returns a new unregistered connection that the caller owns until addConnection accepts it. Data
// links start in the setting-up state. Calls get their kind from "comm_link", and their first
// start argument is 1 for incoming and 0 for outgoing.
TComBaseConnection* TComDeviceNotifications::create(const RpcParams& params, int id,
                                                    Creates creates)
{
    const std::string& network = valueOf(params, Rpc::KeyNetwork);
    if (creates == Creates::DataLink) {
        auto* link = new TComDataConnection(d.rpc.com());
        link->start(id, network, TComBaseConnection::ConnectionSettingUp);
        return link;
    }
    const std::string& commLink = valueOf(params, Rpc::KeyCommLink);
    // "audio2" gives 1, "coord_line" gives 2, and any other or absent value gives 0.
    const int kind = commLink == kCommLinkAudio2 ? 1 : commLink == kCommLinkCoordLine ? 2 : 0;
    auto* call = new TComAudioConnection(d.rpc.com(), kind);
    call->start(creates == Creates::IncomingCall ? 1 : 0, id, network);
    // Only a DSP-status event makes the new call take its remote address from the parameters.
    if (valueOf(params, Rpc::KeyEventType) == Rpc::NotifyDspStatus)
        call->pickRemoteAddress(params);
    return call;
}

bool TComDeviceNotifications::networkInfo(const RpcParams& params)
{
    // WiFi is tried only when the mobile controller declines the info, so at most one signal
    // changes per info.
    if (d.mobile.handleInfo(params)) {
        d.updateMobileBars();
        announce(TComDevice::MobileSignalChanged);
    } else if (d.wifi.handleInfo(params)) {
        d.updateWifiBars();
        announce(TComDevice::WifiSignalChanged);
    }
    return true;
}

// The level is clamped to 0–100, so "130" is stored as 100. A changed known status wins and takes
// any remaining time with it. Otherwise a changed remaining time counts, and otherwise a level
// change. At most one BatteryChanged is sent.
bool TComDeviceNotifications::batteryLevel(const RpcParams& params)
{
    bool levelChanged = false;
    const std::string& levelText = valueOf(params, kLevel);
    if (!levelText.empty()) {
        const int level = std::clamp(toInt(levelText), 0, 100);
        if (level != d.batteryLevel) {
            d.batteryLevel = level;
            levelChanged = true;
        }
    }
    const std::string& remainingText = valueOf(params, kRemaining);
    const int status = TComDevice::batteryStatusOfWord(valueOf(params, kStatus));
    // A negative status means batteryStatusOfWord did not recognise the word, and it is ignored.
    if (status >= 0 && status != d.batteryStatus) {
        d.batteryStatus = status;
        if (!remainingText.empty())
            d.batteryRemaining = toInt(remainingText);
        announce(TComDevice::BatteryChanged);
    } else if (!remainingText.empty() && toInt(remainingText) != d.batteryRemaining) {
        d.batteryRemaining = toInt(remainingText);
        announce(TComDevice::BatteryChanged);
    } else if (levelChanged) {
        announce(TComDevice::BatteryChanged);
    }
    return true;
}

bool TComDeviceNotifications::sipRegistration(const RpcParams& params)
{
    return sipAccount(params, d.aoip.account1, TComDevice::SipAccount1Changed);
}

bool TComDeviceNotifications::sipRegistration2(const RpcParams& params)
{
    return sipAccount(params, d.aoip.account2, TComDevice::SipAccount2Changed);
}

bool TComDeviceNotifications::sipAccount(const RpcParams& params, TComSipAccount& account,
                                         TComDevice::DeviceState changed)
{
    // Both registration infos pass through the same aoip.handleInfo. The account argument only
    // picks which state to compare before and after.
    const bool wasRegistered = account.registered;
    const std::string oldCause = account.cause;
    if (d.aoip.handleInfo(params) &&
        (account.registered != wasRegistered || account.cause != oldCause))
        announce(changed);
    return true;
}

// An absent reset key leaves the state alone; any value other than "on" turns it off.
bool TComDeviceNotifications::audioChangeset(const RpcParams& params)
{
    const std::string& reset = valueOf(params, TComDevice::KeyAes67Reset);
    if (!reset.empty())
        d.setAes67Reset(reset == kOn, false, false);
    return true;
}

// Builds a throwaway helper around this device; handleInfo does the same for infos.
bool TComDevice::handleEvent(const RpcParams& params)
{
    return TComDeviceNotifications(*this).event(params);
}

bool TComDevice::handleInfo(const RpcParams& params)
{
    return TComDeviceNotifications(*this).info(params);
}
