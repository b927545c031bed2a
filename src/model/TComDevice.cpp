/*
 * Covers the device model's life cycle, options, battery and general settings. The constructor
 * turns each network controller's change into one deviceStateChanged. initialize resets the model
 * and, with signals blocked, reads options, networks, battery, AoIP, codec settings and the AES67
 * flag; only when the required reads succeed does it subscribe and emit a single
 * DeviceInitialized. After that signal it registers the data links already running on mobile and
 * Wi-Fi networks. The setters skip the request when the cached value already matches and keep the
 * old value when the device refuses the set.
 */
#include "TComDevice.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDataConnection.h"

#include <vector>

namespace {

// The facade ignores this argument; it is kept for the call shape.
constexpr int kIgnored = 1000;
// Reboot and shutdown ask for less; the facade waits at least 5 seconds.
constexpr int kPowerTimeoutMs = 300;

const std::string kYes = "yes";
const std::string kOn = "on";
const std::string kOff = "off";
const std::string kClockAes67 = "aes67";
const std::string kClockTcxo = "tcxo";
// The only characters a numeric action reply may hold; actionInt rejects a reply with any other
// character.
const std::string kNumberChars = "+-.0123456789";

// Indexed by BatteryStatus, so the order must match the enum values 0 to 3.
const char* const kBatteryWords[] = {"not_detected", "discharging", "charging", "fully_charged"};

// Callers add the keys to get, set or list to this request.
RpcParams paramRequest(const std::string& target)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, target);
    return request;
}

// A text shorter than the prefix compares unequal, so it never matches.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The number after a prefix, 0 when the rest is no number.
int numberAfter(const std::string& text, const std::string& prefix)
{
    // Called only after startsWith matched, so the prefix fits inside text and substr stays in
    // range.
    return toInt(text.substr(prefix.size()));
}

// The number of keys of a set request, which callCount must reach.
int keyCount(const RpcParams& request)
{
    // The set requests here carry one value each, so success means a count of 1.
    return static_cast<int>(request.values.size());
}

} // namespace

TComDevice* TComDevice::instance()
{
    // Built on the first call with the CCom instance and destroyed at program exit.
    static TComDevice device(zel::CCom::instance());
    return &device;
}

TComDevice::TComDevice(zel::CCom* com)
    : QObject(nullptr), rpc(com), aoip(com), ethernet(com), mobile(com), wifi(com)
{
    // The mobile controller's change, for example, becomes deviceStateChanged(MobileChanged).
    connect(&ethernet, &TComController::controllerStateChanged, this,
            &TComDevice::ethernetControllerStateChanged);
    connect(&mobile, &TComController::controllerStateChanged, this,
            &TComDevice::mobileControllerStateChanged);
    connect(&wifi, &TComController::controllerStateChanged, this,
            &TComDevice::wifiControllerStateChanged);
}

TComDevice::~TComDevice()
{
    // The controllers die after this body; nothing may still hear them then.
    wifi.disconnect();
    mobile.disconnect();
    ethernet.disconnect();
    // The registry owns its connections, so they are removed here while the members they may use
    // still exist.
    removeAllConnections();
}

void TComDevice::ethernetControllerStateChanged(TComController*)
{
    emit deviceStateChanged(EthernetChanged);
}

void TComDevice::mobileControllerStateChanged(TComController*)
{
    emit deviceStateChanged(MobileChanged);
}

void TComDevice::wifiControllerStateChanged(TComController*)
{
    emit deviceStateChanged(WifiChanged);
}

bool TComDevice::initialize()
{
    // Pages must never see a half-built model: the one DeviceInitialized at
    // the end tells them to read everything.
    const bool wasBlocked = blockSignals(true);
    // false keeps the registry, so known connections survive a new initialisation.
    reset(false);
    // The options result does not decide success; neither does the battery result below.
    readOptions();
    if (refreshNetworks()) {
        readBattery();
        if (readAoIP() && readNetworks() && readCodecSettings() && readAes67Reset()) {
            initialised = true;
            // Subscriptions are made only when every required read succeeded; otherwise
            // initialised stays false and nothing is subscribed.
            rpc.subscribe(Rpc::NotifyAudioChangeset);
            rpc.subscribe(Rpc::NotifyNetworkInfo);
            rpc.subscribe(Rpc::NotifyBatteryLevel);
        }
    }
    // Restores the caller's blocking state instead of always unblocking, so an outer block stays
    // in place.
    blockSignals(wasBlocked);
    if (!initialised)
        return false;
    emit deviceStateChanged(DeviceInitialized);
    // Runs with signals unblocked, so each adopted link's dataConnectionStateChanged reaches its
    // receivers.
    registerRunningDataLinks();
    return true;
}

bool TComDevice::readAoIP()
{
    // Without an AoIP network in the table, initialisation fails.
    if (networks.count(NetworkAoIP) == 0)
        return false;
    if (!aoip.open(NetworkNameAoIP, 0, false))
        return false;
    return aoip.readParams({TComAoIPController::KeyAoipVersion, TComAoIPController::KeySipState,
                            TComAoIPController::KeySipState2, TComAoIPController::KeyJitterab});
}

void TComDevice::registerRunningDataLinks()
{
    // A copy: receivers of the signals below may refresh the table.
    const std::map<int, std::string> table = networks;
    for (const auto& entry : table) {
        // A receiver that reset the model has forgotten this device's links.
        if (!initialised)
            return;
        const int type = networkType(entry.first);
        // Only mobile and Wi-Fi carry data links; for example, code 0x401 has type NetworkWifi,
        // while code 0x101 (Ethernet) is skipped.
        if (type != NetworkMobile && type != NetworkWifi)
            continue;
        // A throwaway object used only for the query; queryLink changes no state.
        TComDataConnection probe(rpc.com());
        const int id = probe.queryLink(entry.second);
        // An id the registry already holds is left alone, so a link is never held twice.
        if (id < 0 || findConnectionById(id))
            continue;
        auto* link = new TComDataConnection(rpc.com());
        link->start(id, entry.second, TComBaseConnection::ConnectionConnected);
        // When addConnection refuses, the link is still owned here and must be deleted.
        if (!addConnection(link)) {
            delete link;
            continue;
        }
        // The signal goes out only when the registry still finds this very link under its id.
        if (findConnectionById(id) == link)
            emit dataConnectionStateChanged(link);
    }
}

void TComDevice::reset(bool removeConnections)
{
    // initialize passes false and keeps the connections.
    if (removeConnections)
        removeAllConnections();
    initialised = false;
    docked = false;
    aes67Reset = false;
    fanOn = false;
    mobileBars = 0;
    wifiBars = 0;
    // -1 means the source is unknown, so any real source given to setClockSource differs and is
    // applied.
    clockSource = -1;
    codecMode = 0;
    coordMode = 0;
    dualStream = 0;
    codec1 = CodecDescriptor();
    codec2 = CodecDescriptor();
    defaultNetwork.clear();
    secondaryNetwork.clear();
    networks.clear();
    aoip.reset();
    relaysKnown = false;
    for (RelayRecord* relay : {&relay1, &relay2}) {
        relay->state = false;
        relay->config.clear();
        relay->previousConfig.clear();
    }
}

bool TComDevice::readOptions()
{
    RpcParams request = paramRequest(Rpc::TargetGeneral);
    request.addList(KeyDeviceOpts);
    TComRpcHelper::ValueList items;
    // A failed list keeps the previous option bits.
    if (!rpc.callList(request, items, RequestTimeoutMs))
        return false;
    // Cleared first, so an option the device no longer lists does not linger.
    options = 0;
    for (const std::string& item : items)
        applyOption(item);
    return true;
}

void TComDevice::applyOption(const std::string& item)
{
    static const std::string mobilePrefix = "mobile_";
    static const std::string wifiPrefix = "wifi";
    static const std::string ravennaPrefix = "ravenna_";
    static const std::string remotePrefix = "remote_access_";
    static const std::string dstreamPrefix = "ip_dstream_";
    static const std::string recordPrefix = "record_";

    if (item == "ip_dcodec") {
        options |= OptIpDualCodec;
    } else if (item == "isdn_dcodec") {
        options |= OptIsdnDualCodec;
    } else if (startsWith(item, mobilePrefix)) {
        options |= OptMobile;
    } else if (startsWith(item, wifiPrefix)) {
        // Any item starting with "wifi" counts, including "wifi" alone.
        options |= OptWifi;
    } else if (item == "ravenna") {
        options |= OptRavenna;
    } else if (startsWith(item, ravennaPrefix)) {
        // Only "ravenna_2" sets OptRavenna2; a plain "ravenna" was matched above.
        if (numberAfter(item, ravennaPrefix) == 2)
            options |= OptRavenna2;
    } else if (startsWith(item, remotePrefix)) {
        const int n = numberAfter(item, remotePrefix);
        // "remote_access_1" or "_2" gives 0x20; "remote_access_3" gives 0x20|0x40 = 0x60; 0 or a
        // non-number gives nothing.
        if (n > 0)
            options |= n < 3 ? OptRemoteAccess : (OptRemoteAccess | OptRemoteAccess3);
    } else if (startsWith(item, dstreamPrefix)) {
        const int n = numberAfter(item, dstreamPrefix);
        // "ip_dstream_1" gives 0x80; "ip_dstream_2" or higher gives 0x80|0x100 = 0x180.
        if (n == 1)
            options |= OptDualStream;
        else if (n > 1)
            options |= OptDualStream | OptDualStream2;
    } else if (startsWith(item, recordPrefix)) {
        if (numberAfter(item, recordPrefix) > 0)
            options |= OptRecorder;
    }
}

int TComDevice::batteryStatusOfWord(const std::string& word)
{
    // Compares the word with each table entry in enum order; for example, "charging" returns 2.
    for (int status = BatteryNotDetected; status <= BatteryFullyCharged; ++status) {
        if (word == kBatteryWords[status])
            return status;
    }
    return -1;
}

bool TComDevice::readBattery()
{
    RpcParams request = paramRequest(Rpc::TargetGeneral);
    for (const std::string* key :
         {&KeyDockingDetected, &KeyBatteryLevel, &KeyBatteryStatus, &KeyBatteryRemaining})
        request.addGet(*key);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    // Nothing is stored unless the call reports as many answers as keys were asked for.
    if (rpc.callMapProgress(request, values, refused, RequestTimeoutMs) !=
        static_cast<int>(request.gets.size()))
        return false;
    for (const auto& pair : values) {
        if (pair.first == KeyDockingDetected) {
            // Any word other than "yes" counts as undocked.
            docked = pair.second == kYes;
        } else if (pair.first == KeyBatteryLevel) {
            batteryLevel = toInt(pair.second);
        } else if (pair.first == KeyBatteryStatus) {
            const int status = batteryStatusOfWord(pair.second);
            // An unknown status word leaves the previous status in place.
            if (status >= 0)
                batteryStatus = status;
        } else if (pair.first == KeyBatteryRemaining) {
            batteryRemaining = toInt(pair.second);
        }
    }
    return true;
}

bool TComDevice::readAes67Reset()
{
    RpcParams request = paramRequest(Rpc::TargetAudio);
    request.addGet(KeyAes67Reset);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    // Devices without the flag refuse the key; that must not stop initialisation.
    if (rpc.callMapProgress(request, values, refused, RequestTimeoutMs) != 1)
        return true;
    const auto found = values.find(KeyAes67Reset);
    // One answer was counted but the key is missing; this fails initialisation.
    if (found == values.end())
        return false;
    aes67Reset = found->second == kOn;
    return true;
}

bool TComDevice::setAes67Reset(bool on, bool send, bool force)
{
    // force applies and announces even an unchanged value.
    if (!force && on == aes67Reset)
        return true;
    // With send false the device is not asked, but the field and the signal still change.
    if (send) {
        RpcParams request = paramRequest(Rpc::TargetAudio);
        request.setValue(KeyAes67Reset, on ? kOn : kOff);
        if (rpc.callCount(request, RequestTimeoutMs) != keyCount(request))
            return false;
    }
    aes67Reset = on;
    emit deviceStateChanged(Aes67ResetChanged);
    return true;
}

bool TComDevice::setGeneralSwitch(const std::string& key, const std::string& value)
{
    RpcParams request = paramRequest(Rpc::TargetGeneral);
    request.setValue(key, value);
    return rpc.callCount(request, RequestTimeoutMs) == keyCount(request);
}

bool TComDevice::setClockSource(int source, bool send)
{
    if (source == clockSource)
        return true;
    // Source 1 is sent as "aes67" and any other value as "tcxo"; clockSource keeps the number that
    // was passed.
    if (send && !setGeneralSwitch(KeyClkSource, source == 1 ? kClockAes67 : kClockTcxo))
        return false;
    clockSource = source;
    return true;
}

bool TComDevice::setFan(bool on, bool send)
{
    if (on == fanOn)
        return true;
    // A refused set leaves fanOn as it was.
    if (send && !setGeneralSwitch(KeyFan, on ? kOn : kOff))
        return false;
    fanOn = on;
    return true;
}

namespace {

// Any reply counts: the device may go down before it answers properly, and a
// link that is already down has nothing left to switch off.
bool sendPowerAction(zel::CCom* com, const std::string& action)
{
    if (!com)
        return false;
    RpcParams message(RpcParams::DoVerb);
    message.setValue(Rpc::KeyAction, action);
    // The request object also serves as the reply buffer; the reply content is never read.
    const int result = com->sendSyncMsg(message, message, kIgnored, kPowerTimeoutMs);
    return result == RpcConnection::NoError || result == RpcConnection::NotConnectedError;
}

} // namespace

bool TComDevice::reboot()
{
    return sendPowerAction(rpc.com(), Rpc::ActionReboot);
}

bool TComDevice::shutdown()
{
    return sendPowerAction(rpc.com(), Rpc::ActionShutdown);
}

int TComDevice::actionInt(const std::string& action, int defaultValue)
{
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, action);
    TComRpcHelper::ValueMap values;
    // Any failed call gives defaultValue.
    if (!rpc.callMap(request, values, RequestTimeoutMs))
        return defaultValue;
    // The answer is looked up under the action name itself; a reply such as "12a" fails the check
    // below and also gives defaultValue.
    const auto found = values.find(action);
    // A value that is no number is no answer either.
    if (found == values.end() || found->second.empty() ||
        found->second.find_first_not_of(kNumberChars) != std::string::npos)
        return defaultValue;
    return toInt(found->second);
}

std::string TComDevice::timezoneCityList(const std::string& zone)
{
    RpcParams request = paramRequest(Rpc::TargetGeneral);
    request.setValue(Rpc::KeyTimezoneParam, zone);
    request.addList(KeyTimezoneCityList);
    TComRpcHelper::ValueList items;
    // Cities that arrived before a failure are shown all the same.
    rpc.callList(request, items, RequestTimeoutMs);
    std::string joined;
    // Joins with bare commas: three cities give "A,B,C", and no cities give an empty string.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += ',';
        joined += items[i];
    }
    return joined;
}
