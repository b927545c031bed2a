/*
 * Mirrors the device's audio network settings in a single process-wide controller, talking to the
 * device through requests addressed to target "audio". start resets the controller and can read a
 * key list with signals blocked; readParams hands the answered values to applyValues. writeParams
 * turns cached fields into wire text through wireOf and sends them all in one request. Setters go
 * through store or a hand-written equivalent: an unchanged value succeeds without traffic, and a
 * value to be sent is sent first and cached only once the device applied it. Per-interface fields
 * sit in arrays indexed by ifIndex, and stream inputs sit in StreamSlotCount slots.
 */
#include "TComRavennaController.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QDebug>

namespace {

const std::string On = "on";
const std::string Off = "off";

std::size_t ifIndex(int iface)
{
    // Keeps only the lowest bit: 0→0, 1→1, 2→0, 3→1, -1→1. Any iface value therefore picks one of
    // the first two entries.
    return static_cast<unsigned>(iface) & 1u;
}

const std::string& onOff(bool on)
{
    return on ? On : Off;
}

std::string decimal(int value)
{
    return toString(static_cast<qint32>(value));
}

std::string netModeWord(int mode)
{
    // Any mode other than NetModeRedundant is written as "switch".
    return mode == TComRavennaController::NetModeRedundant ? "redund" : "switch";
}

// Every request of this controller is built in mode 0 (the first value of a
// key wins), so a caller's "target" never replaces ours.
void put(RpcParams& request, const std::string& key, const std::string& value)
{
    request.setValue(key, value, RpcParams::KeepFirst, ',');
}

} // namespace

TComRavennaController* TComRavennaController::instance()
{
    // The function-local static is built on the first call, so every caller shares one controller
    // bound to zel::CCom::instance().
    static TComRavennaController controller(zel::CCom::instance());
    return &controller;
}

TComRavennaController::TComRavennaController(zel::CCom* com) : TComController(com, TypeGeneric) {}

TComRavennaController::~TComRavennaController() = default;

// ---- lifecycle ------------------------------------------------------------

bool TComRavennaController::start(const std::vector<std::string>& keys)
{
    if (state() != StateClosed)
        reset();
    // An empty key list skips the read and goes straight to ready. A failed read returns false
    // after the reset has already happened, without reaching StateReady.
    if (!keys.empty() && !readQuietly([this, &keys] { return readParams(keys); }))
        return false;
    setState(StateReady);
    return true;
}

void TComRavennaController::reset()
{
    // blockSignals returns the previous blocking state, which is kept so it can be put back once
    // the fields are reset.
    const bool wasBlocked = blockSignals(true);
    ifCount = 1;
    deviceName.clear();
    sampleRate = 48000;
    resolution = 24;
    ptpDomain = 0;
    for (NetInterface& net : interfaces)
        net = NetInterface();
    // Six slots, as the module's own reset does; slots 6 and 7 keep what they
    // hold.
    const StreamIn none;
    for (unsigned slot = 0; slot < 6; ++slot)
        setStreamIn(slot, none, false);
    nameOu.clear();
    netifOu = 0;
    chCountOu = 2;
    ptimeOu = 1.0f;
    // This goes through the setter with sending off, so only the cached flag changes.
    setModeOu(false, false);
    for (StreamOut& out : outputs)
        out = StreamOut();
    syncState = 0;
    lockState = LockUnknown;
    // The caller's blocking state is restored before the base reset runs, so only the field resets
    // above are silenced.
    blockSignals(wasBlocked);
    TComController::reset();
}

bool TComRavennaController::readAll()
{
    // Only interface 0 keys and stream slots 0 and 1 are read. Other interfaces and slots keep
    // their cached values until readParams is given their keys.
    return readParams({KeyManufacturer, KeyHardwareName,  KeyIfCount,     KeyDeviceName,
                       KeySampleRate,   KeyResolution,    KeyPtpDomain,   KeyDhcp[0],
                       KeyIpAddr[0],    KeySubnet[0],     KeyGateway[0],  KeyHwAddr[0],
                       KeyStreamIn[0],  KeyStatusIn[0],   KeyStreamIn[1], KeyStatusIn[1],
                       KeyDelayMinIn,   KeyDelayMaxIn,    KeyDelayIn,     KeyNameOu,
                       KeyModeOu,       KeyAutoconfOu[0], KeyMcAddrOu[0], KeyMcPortOu[0],
                       KeyChCountOu,    KeyPtimeOu,       KeySyncState,   KeyLinkState[0],
                       KeyPtpState[0],  KeyHardwareRev,   KeyFirmwareRev});
}

bool TComRavennaController::readParams(const std::vector<std::string>& keys)
{
    // The values returned for target "audio" are handed to applyValues, which decides how each one
    // is stored.
    return readTargetParams(Rpc::TargetAudio, keys, RequestTimeoutMs,
                            [this](const ValueMap& values) { return applyValues(values); });
}

// The wire text of a key's cached value, for the settings writeParams sends.
bool TComRavennaController::wireOf(const std::string& key, std::string& wire) const
{
    // Keys for whole-device settings are matched first; per-interface and stream-input keys are
    // then found by looping over the interfaces and slots.
    if (key == KeyDeviceName) {
        wire = latin1ToUtf8(deviceName);
    } else if (key == KeySampleRate) {
        wire = decimal(sampleRate);
    } else if (key == KeyResolution) {
        wire = decimal(resolution);
    } else if (key == KeyPtpDomain) {
        wire = decimal(ptpDomain);
    } else if (key == KeyNetMode) {
        wire = netModeWord(netMode);
    } else if (key == KeyDelayIn) {
        wire = decimal(delayIn);
    } else if (key == KeyNameOu) {
        wire = latin1ToUtf8(nameOu);
    } else if (key == KeyModeOu) {
        wire = onOff(modeOu);
    } else if (key == KeyNetifOu) {
        wire = decimal(netifOu);
    } else {
        for (int i = 0; i < InterfaceCount; ++i) {
            const NetInterface& net = interfaces[i];
            const StreamOut& out = outputs[i];
            // When none of this interface's keys matches, continue moves on to the next interface;
            // a match skips the continue and returns true.
            if (key == KeyDhcp[i])
                wire = onOff(net.dhcp != DhcpOff);
            else if (key == KeyIpAddr[i])
                wire = net.ipAddr;
            else if (key == KeySubnet[i])
                wire = net.subnet;
            else if (key == KeyGateway[i])
                wire = net.gateway;
            else if (key == KeyVlanId[i])
                wire = decimal(net.vlanId);
            else if (key == KeyAutoconfOu[i])
                wire = onOff(out.autoconfOu);
            else if (key == KeyMcAddrOu[i])
                wire = out.mcAddrOu;
            else if (key == KeyMcPortOu[i])
                wire = decimal(out.mcPortOu);
            else
                continue;
            return true;
        }
        // Only stream-input keys are writable here; their status keys fall through to false.
        for (unsigned slot = 0; slot < StreamSlotCount; ++slot) {
            if (key == KeyStreamIn[slot]) {
                wire = latin1ToUtf8(streamsIn[slot].toString());
                return true;
            }
        }
        return false; // status, or not ours: never written
    }
    return true;
}

bool TComRavennaController::writeParams(const std::vector<std::string>& keys)
{
    const ValueMap values = wireValues(
        keys, [this](const std::string& key, std::string& wire) { return wireOf(key, wire); });
    // When no listed key is writable, the function returns false without sending a request.
    if (values.empty())
        return false;
    return setParams(values);
}

// ---- requests -------------------------------------------------------------

RpcParams TComRavennaController::audioRequest() const
{
    return targetRequest(Rpc::TargetAudio);
}

int TComRavennaController::getParams(const std::vector<std::string>& keys,
                                     std::map<std::string, std::string>& values,
                                     std::map<std::string, std::string>& refused)
{
    return getTargetParams(Rpc::TargetAudio, keys, values, refused, RequestTimeoutMs);
}

bool TComRavennaController::setParam(const std::string& key, const std::string& value)
{
    RpcParams request = audioRequest();
    put(request, key, value);
    // The request holds the target value plus the key, so a count of 2 means the device applied
    // both.
    return rpc().callCount(request, RequestTimeoutMs) == 2;
}

bool TComRavennaController::setIntParam(const std::string& key, int value)
{
    return setParam(key, decimal(value));
}

bool TComRavennaController::setParams(const std::map<std::string, std::string>& values)
{
    RpcParams request = audioRequest();
    for (const auto& pair : values)
        put(request, pair.first, pair.second);
    // The same rule applied to many keys: the device must report every value in the request,
    // including the target.
    return rpc().callCount(request, RequestTimeoutMs) == static_cast<int>(request.values.size());
}

bool TComRavennaController::getValueList(const std::string& key, std::vector<std::string>& items)
{
    RpcParams request = audioRequest();
    request.addList(key);
    return rpc().callList(request, items, RequestTimeoutMs);
}

bool TComRavennaController::fetchStreamInList(std::vector<StreamIn>& streams)
{
    // The output list is cleared first. The result reflects only the list request, not how many
    // items could be parsed.
    streams.clear();
    std::vector<std::string> items;
    const bool ok = getValueList(KeyStreamInList, items);
    int oversized = 0;
    for (const std::string& item : items) {
        StreamIn stream;
        // Items that do not parse are dropped without a warning.
        if (!stream.parse(item))
            continue;
        // The count sizes the channel choices of a stream menu.
        if (stream.channel > MaxStreamChannels) {
            ++oversized;
            continue;
        }
        streams.push_back(stream);
    }
    // A single warning per call reports how many streams were dropped, rather than one warning per
    // stream.
    if (oversized > 0)
        qWarning().noquote() << QStringLiteral("AES67 stream list: %1 offered stream(s) announce "
                                               "more than %2 channels; skipped")
                                    .arg(oversized)
                                    .arg(MaxStreamChannels);
    return ok;
}

bool TComRavennaController::fetchIntList(const std::string& key, std::vector<int>& values)
{
    values.clear();
    std::vector<std::string> items;
    const bool ok = getValueList(key, items);
    // Every item is converted with toInt; the result still reflects only the list request.
    for (const std::string& item : items)
        values.push_back(toInt(item));
    return ok;
}

bool TComRavennaController::fetchSampleRateList(std::vector<int>& rates)
{
    return fetchIntList(KeySampleRate, rates);
}

bool TComRavennaController::fetchResolutionList(std::vector<int>& resolutions)
{
    return fetchIntList(KeyResolution, resolutions);
}

// ---- setters --------------------------------------------------------------

// The pattern every setter follows: the cached value needs nothing; a value
// that may be sent is set on the device first and kept only when the device
// applied it.
template <typename T>
bool TComRavennaController::store(T& field, const T& value, bool sendIt, const std::string& key,
                                  const std::string& wire)
{
    // An unchanged value succeeds without a request, even when sending was asked for.
    if (value == field)
        return true;
    // The value is sent before it is assigned, so a failed send leaves the cached field as it was.
    if (sendIt && !setParam(key, wire))
        return false;
    field = value;
    return true;
}

bool TComRavennaController::setFlag(bool& field, bool value, bool sendIt, const std::string& key)
{
    return store(field, value, sendIt, key, onOff(value));
}

bool TComRavennaController::setDeviceName(const std::string& name, bool send)
{
    // An empty name is cached but never sent.
    return store(deviceName, name, send && !name.empty(), KeyDeviceName, latin1ToUtf8(name));
}

bool TComRavennaController::setNetMode(int mode, bool send)
{
    return store(netMode, mode, send, KeyNetMode, netModeWord(mode));
}

bool TComRavennaController::setSampleRate(int hz, bool send)
{
    return store(sampleRate, hz, send, KeySampleRate, decimal(hz));
}

bool TComRavennaController::setResolution(int bits, bool send)
{
    return store(resolution, bits, send, KeyResolution, decimal(bits));
}

bool TComRavennaController::setPtpDomain(int domain, bool send)
{
    return store(ptpDomain, domain, send, KeyPtpDomain, decimal(domain));
}

// A module that reports "zeroconf" counts as on: the setter stores only on
// (1) or off (0).
bool TComRavennaController::setDhcp(int iface, bool on, bool send)
{
    const std::size_t i = ifIndex(iface);
    int& dhcp = interfaces[i].dhcp;
    // The cached value is compared only as on or off, so a module that reports zeroconf is treated
    // as already on when on is true.
    if ((dhcp != DhcpOff) == on)
        return true;
    if (send && !setParam(KeyDhcp[i], onOff(on)))
        return false;
    // Only DhcpOn or DhcpOff are stored, so a zeroconf value is replaced only when DHCP is
    // switched off.
    dhcp = on ? DhcpOn : DhcpOff;
    return true;
}

bool TComRavennaController::setIpAddr(int iface, const std::string& address, bool send)
{
    const std::size_t i = ifIndex(iface);
    // The address is sent only when it is non-empty and DHCP is off. Otherwise it is cached
    // locally only.
    const bool sendIt = send && !address.empty() && interfaces[i].dhcp == DhcpOff;
    return store(interfaces[i].ipAddr, address, sendIt, KeyIpAddr[i], address);
}

bool TComRavennaController::setSubnet(int iface, const std::string& mask, bool send)
{
    const std::size_t i = ifIndex(iface);
    const bool sendIt = send && !mask.empty() && interfaces[i].dhcp == DhcpOff;
    return store(interfaces[i].subnet, mask, sendIt, KeySubnet[i], mask);
}

bool TComRavennaController::setGateway(int iface, const std::string& gateway, bool send)
{
    const std::size_t i = ifIndex(iface);
    // Unlike the address and the mask, the gateway may be sent empty; the only condition is that
    // DHCP is off.
    const bool sendIt = send && interfaces[i].dhcp == DhcpOff;
    return store(interfaces[i].gateway, gateway, sendIt, KeyGateway[i], gateway);
}

bool TComRavennaController::setVlanId(int iface, int id, bool send)
{
    const std::size_t i = ifIndex(iface);
    return store(interfaces[i].vlanId, id, send, KeyVlanId[i], decimal(id));
}

bool TComRavennaController::setStreamIn(unsigned slot, const StreamIn& stream, bool send)
{
    // A slot out of range returns false and changes nothing.
    if (slot >= StreamSlotCount)
        return false;
    StreamIn& current = streamsIn[slot];
    // Equality is decided by sameStream rather than by comparing every field.
    if (current.sameStream(stream))
        return true;
    if (send && !setParam(KeyStreamIn[slot], latin1ToUtf8(stream.toString())))
        return false;
    // Only the stream's id, channel and name are copied; the status fields are set below instead.
    current.id = stream.id;
    current.channel = stream.channel;
    current.name = stream.name;
    // A new stream has not been received yet.
    current.status = StreamUnknown;
    current.statusDetail = StreamUnknown;
    return true;
}

bool TComRavennaController::setDelayIn(int samples, bool send)
{
    return store(delayIn, samples, send, KeyDelayIn, decimal(samples));
}

bool TComRavennaController::setNameOu(const std::string& name, bool send)
{
    return store(nameOu, name, send && !name.empty(), KeyNameOu, latin1ToUtf8(name));
}

bool TComRavennaController::setModeOu(bool on, bool send)
{
    return setFlag(modeOu, on, send, KeyModeOu);
}

bool TComRavennaController::setNetifOu(int ifaces, bool send)
{
    // ifIndex is not applied here, so the value is stored and sent exactly as given.
    return store(netifOu, ifaces, send, KeyNetifOu, decimal(ifaces));
}

bool TComRavennaController::setAutoconfOu(int iface, bool on, bool send)
{
    const std::size_t i = ifIndex(iface);
    return setFlag(outputs[i].autoconfOu, on, send, KeyAutoconfOu[i]);
}

bool TComRavennaController::setMcAddrOu(int iface, const std::string& address, bool send)
{
    const std::size_t i = ifIndex(iface);
    // An empty multicast address is cached but not sent.
    return store(outputs[i].mcAddrOu, address, send && !address.empty(), KeyMcAddrOu[i], address);
}

bool TComRavennaController::setMcPortOu(int iface, int port, bool send)
{
    const std::size_t i = ifIndex(iface);
    // A port of 0 or below is cached but never sent.
    return store(outputs[i].mcPortOu, port, send && port > 0, KeyMcPortOu[i], decimal(port));
}
