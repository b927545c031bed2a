// The AES67 module controller: turning the device's texts into the cache.

#include "TComRavennaController.h"

#include "Conversions.h"
#include "RpcParams.h"

#include <QDebug>

#include <algorithm>
#include <functional>

namespace {

// This is the exact word for a set switch. parseModeOu, parseAutoconfOu, parseLinkState and
// parseDhcp compare against it, so "ON" or an empty text reads as off.
const std::string On = "on";

// The order makes each word's index equal its StreamStatus value: "disabled" is 0 (StreamDisabled)
// and "not enough dec" is 9 (StreamNotEnoughDec). Inserting or moving a word shifts every status
// after it.
const char* const kStreamStatusWords[] = {
    "disabled",          "idle",
    "waiting",           "transmitting",
    "receiving",         "receiving warning",
    "receiving no sync", "receiving sync err",
    "addr collision",    "not enough dec",
};

// The same rule applies to PtpState: "not defined" is 0 (PtpNotDefined) and "slave" is 9
// (PtpSlave). The index is stored as the state without any mapping.
const char* const kPtpStateWords[] = {
    "not defined", "initializing", "faulty",  "disabled",       "listening",
    "pre master",  "master",       "passive", "not calibrated", "slave",
};

// Each index is one below its LockState value. parseLockState adds 1, so "unlocked" becomes 1
// (LockUnlocked) and "locked" becomes 3 (LockLocked).
const char* const kLockStateWords[] = {"unlocked", "locking", "locked"};

// Returns the index of the word equal to the whole text, compared case-sensitively, or -1 when
// none matches. Since -1 is StreamUnknown and PtpUnknown, an unknown word needs no separate case.
template <std::size_t N> int wordIndex(const char* const (&words)[N], const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == words[i])
            return static_cast<int>(i);
    }
    return -1;
}

// Only the lowest bit of an interface argument counts, also for negative ones.
std::size_t ifIndex(int iface)
{
    // The cast keeps the two's-complement bits, so -1 gives index 1 and 2 gives index 0. The
    // result is 0 or 1, which is within interfaces[] and outputs[].
    return static_cast<unsigned>(iface) & 1u;
}

int decimalOr(const std::string& text, int whenEmpty)
{
    return text.empty() ? whenEmpty : toInt(text);
}

using Handler = std::function<bool(TComRavennaController&, const std::string&)>;
using C = TComRavennaController;

// Registers one handler per interface key: keys[0] calls parse with index 0 and keys[1] with index
// 1. The interface is therefore fixed when the table is built, not read from the key text.
void addPerInterface(std::map<std::string, Handler>& table,
                     const std::string (&keys)[C::InterfaceCount],
                     bool (C::*parse)(int, const std::string&))
{
    for (int i = 0; i < C::InterfaceCount; ++i)
        table.emplace(keys[i], [i, parse](C& c, const std::string& v) { return (c.*parse)(i, v); });
}

// Every key the controller reads, with the rule that stores its value. Built
// on first use so that it never depends on the order of static construction.
const std::map<std::string, Handler>& handlers()
{
    // The function-local static is built once, on the first call, and the language guarantees that
    // first build runs only once even with concurrent callers.
    static const std::map<std::string, Handler> table = [] {
        std::map<std::string, Handler> t;
        const std::pair<const std::string*, bool (C::*)(const std::string&)> plain[] = {
            {&C::KeyManufacturer, &C::parseManufacturer},
            {&C::KeyHardwareName, &C::parseHardwareName},
            {&C::KeyDeviceName, &C::parseDeviceName},
            {&C::KeyIfCount, &C::parseIfCount},
            {&C::KeyNetMode, &C::parseNetMode},
            {&C::KeySampleRate, &C::parseSampleRate},
            {&C::KeyResolution, &C::parseResolution},
            {&C::KeyPtpDomain, &C::parsePtpDomain},
            {&C::KeyNameOu, &C::parseNameOu},
            {&C::KeyModeOu, &C::parseModeOu},
            {&C::KeyNetifOu, &C::parseNetifOu},
            {&C::KeyChCountOu, &C::parseChCountOu},
            {&C::KeyPtimeOu, &C::parsePtimeOu},
            {&C::KeySyncState, &C::parseSyncState},
            {&C::KeyLockState, &C::parseLockState},
            {&C::KeyHardwareRev, &C::parseHardwareRev},
            {&C::KeyFirmwareVer, &C::parseFirmwareVer},
            {&C::KeyFirmwareRev, &C::parseFirmwareRev},
            {&C::KeyRescueosRev, &C::parseRescueosRev},
        };
        for (const auto& entry : plain) {
            const auto parse = entry.second;
            t.emplace(*entry.first, [parse](C& c, const std::string& v) { return (c.*parse)(v); });
        }
        // The position in this array is parseDelay's which argument, so the order must stay
        // lowest, highest, current.
        const std::string* delays[] = {&C::KeyDelayMinIn, &C::KeyDelayMaxIn, &C::KeyDelayIn};
        for (int which = 0; which < 3; ++which)
            t.emplace(*delays[which],
                      [which](C& c, const std::string& v) { return c.parseDelay(which, v); });
        addPerInterface(t, C::KeyDhcp, &C::parseDhcp);
        addPerInterface(t, C::KeyIpAddr, &C::parseIpAddr);
        addPerInterface(t, C::KeySubnet, &C::parseSubnet);
        addPerInterface(t, C::KeyGateway, &C::parseGateway);
        addPerInterface(t, C::KeyHwAddr, &C::parseHwAddr);
        addPerInterface(t, C::KeyVlanId, &C::parseVlanId);
        addPerInterface(t, C::KeyAutoconfOu, &C::parseAutoconfOu);
        addPerInterface(t, C::KeyMcAddrOu, &C::parseMcAddrOu);
        addPerInterface(t, C::KeyMcPortOu, &C::parseMcPortOu);
        addPerInterface(t, C::KeyLinkState, &C::parseLinkState);
        addPerInterface(t, C::KeyPtpState, &C::parsePtpState);
        // Each slot gets a stream key and a status key, both bound to its number. KeyStreamInList
        // gets no entry, so applyValues passes it over.
        for (unsigned slot = 0; slot < C::StreamSlotCount; ++slot) {
            t.emplace(C::KeyStreamIn[slot],
                      [slot](C& c, const std::string& v) { return c.parseStreamIn(slot, v); });
            t.emplace(C::KeyStatusIn[slot],
                      [slot](C& c, const std::string& v) { return c.parseStatusIn(slot, v); });
        }
        return t;
    }();
    return table;
}

} // namespace

// ---- the stream text form ------------------------------------------------

bool TComRavennaController::StreamIn::parse(const std::string& text)
{
    // The text must be "id/channel" or "id/channel/name" with a non-empty id and channel.
    // "12/3/Main" gives id 12, channel 3 and name "Main", and "12/3" gives an empty name. "/3",
    // "12/" and "12//x" all fail.
    const std::size_t first = text.find('/');
    if (text.empty() || first == std::string::npos || first == 0 || first + 1 == text.size())
        return false;
    const std::size_t second = text.find('/', first + 1);
    if (second == first + 1)
        return false; // no channel
    // Every check comes before the first assignment, so a rejected text leaves all fields as they
    // were.
    id = toInt(text.substr(0, first));
    if (second == std::string::npos) {
        channel = toInt(text.substr(first + 1));
        name.clear();
    } else {
        channel = toInt(text.substr(first + 1, second - first - 1));
        // Everything after the second slash is the name, further slashes included: "12/3/A/B"
        // names the stream "A/B".
        name = utf8ToLatin1(text.substr(second + 1));
    }
    return true;
}

std::string TComRavennaController::StreamIn::toString() const
{
    return ::toString(static_cast<qint32>(id)) + '/' + ::toString(static_cast<qint32>(channel)) +
           '/' + name;
}

bool TComRavennaController::StreamIn::sameStream(const StreamIn& other) const
{
    return id == other.id && channel == other.channel && name == other.name;
}

int TComRavennaController::streamStatusFromString(const std::string& text)
{
    return wordIndex(kStreamStatusWords, text);
}

int TComRavennaController::ptpStateFromString(const std::string& text)
{
    return wordIndex(kPtpStateWords, text);
}

// ---- applying received values ---------------------------------------------

bool TComRavennaController::applyValues(const std::map<std::string, std::string>& values)
{
    // ok only records failures. Each handler runs before ok is read, so one malformed stream slot
    // does not stop the keys after it from being applied.
    bool ok = true;
    for (const auto& pair : values) {
        // values is a std::map, so keys come in ascending order. A key without a handler does not
        // affect the result.
        const auto found = handlers().find(pair.first);
        if (found != handlers().end())
            ok = found->second(*this, pair.second) && ok;
    }
    return ok;
}

bool TComRavennaController::applyParams(const RpcParams& params)
{
    // An empty parameter set counts as failure here, although applyValues would answer true for an
    // empty map.
    if (params.values.empty())
        return false;
    return applyValues({params.values.begin(), params.values.end()});
}

// ---- parse operations -----------------------------------------------------

bool TComRavennaController::parseManufacturer(const std::string& text)
{
    manufacturer = utf8ToLatin1(text);
    return true;
}

bool TComRavennaController::parseHardwareName(const std::string& text)
{
    hardwareName = utf8ToLatin1(text);
    return true;
}

bool TComRavennaController::parseDeviceName(const std::string& text)
{
    // The setter is called with send false, so no request goes out. Its result is dropped, so this
    // key reports success either way; the same holds for the other parsers that call a setter.
    setDeviceName(utf8ToLatin1(text), false);
    return true;
}

bool TComRavennaController::parseIfCount(const std::string& text)
{
    // Keeps ifCount at least 1: "0" or a negative count stores 1.
    ifCount = std::max(1, toInt(text));
    return true;
}

bool TComRavennaController::parseNetMode(const std::string& text)
{
    // Only the exact word "redund" selects redundant mode; any other text, including an empty one,
    // reads as switch mode.
    setNetMode(text == "redund" ? NetModeRedundant : NetModeSwitch, false);
    return true;
}

bool TComRavennaController::parseSampleRate(const std::string& text)
{
    // An empty text restores the default of 48000 instead of keeping the previous rate.
    sampleRate = decimalOr(text, 48000);
    return true;
}

bool TComRavennaController::parseResolution(const std::string& text)
{
    resolution = decimalOr(text, 24);
    return true;
}

bool TComRavennaController::parsePtpDomain(const std::string& text)
{
    ptpDomain = decimalOr(text, 0);
    return true;
}

bool TComRavennaController::parseDhcp(int iface, const std::string& text)
{
    // "on" and "zeroconf" are the only recognised words; anything else, including an empty text,
    // reads as DHCP off.
    int mode = DhcpOff;
    if (text == On)
        mode = DhcpOn;
    else if (text == "zeroconf")
        mode = DhcpZeroconf;
    interfaces[ifIndex(iface)].dhcp = mode;
    return true;
}

bool TComRavennaController::parseIpAddr(int iface, const std::string& text)
{
    setIpAddr(iface, text, false);
    return true;
}

bool TComRavennaController::parseSubnet(int iface, const std::string& text)
{
    setSubnet(iface, text, false);
    return true;
}

bool TComRavennaController::parseGateway(int iface, const std::string& text)
{
    setGateway(iface, text, false);
    return true;
}

bool TComRavennaController::parseHwAddr(int iface, const std::string& text)
{
    interfaces[ifIndex(iface)].hwAddr = text;
    return true;
}

bool TComRavennaController::parseVlanId(int iface, const std::string& text)
{
    interfaces[ifIndex(iface)].vlanId = toInt(text);
    return true;
}

bool TComRavennaController::parseStreamIn(unsigned slot, const std::string& text)
{
    if (slot >= StreamSlotCount)
        return false;
    // Parsing into a copy keeps the slot intact when the text or its channel is rejected. It also
    // carries the slot's status fields over unchanged, since parse never touches them.
    StreamIn parsed = streamsIn[slot];
    if (!parsed.parse(text))
        return false;
    // The channel is shown counted from 1: at the limit of an int that is
    // an overflow, and no stream has such a channel anyway.
    if (parsed.channel > MaxStreamChannels) {
        qWarning().noquote() << QStringLiteral("AES67 input stream %1: a channel above %2; "
                                               "skipped")
                                    .arg(slot + 1)
                                    .arg(MaxStreamChannels);
        return false;
    }
    streamsIn[slot] = parsed;
    return true;
}

// "status" or "status,detail". A detail left empty after the comma keeps the
// previous detail.
bool TComRavennaController::parseStatusIn(unsigned slot, const std::string& text)
{
    if (slot >= StreamSlotCount)
        return false;
    StreamIn& stream = streamsIn[slot];
    const std::size_t comma = text.find(',');
    // A bare status also resets the detail to StreamDisabled: "idle" gives status 1 and detail 0.
    if (comma == std::string::npos) {
        stream.status = streamStatusFromString(text);
        stream.statusDetail = StreamDisabled;
        return true;
    }
    // "receiving,receiving warning" gives status 4 and detail 5. An unknown word on either side
    // stores -1.
    stream.status = streamStatusFromString(text.substr(0, comma));
    if (comma + 1 < text.size())
        stream.statusDetail = streamStatusFromString(text.substr(comma + 1));
    return true;
}

bool TComRavennaController::parseDelay(int which, const std::string& text)
{
    // Unlike most numeric keys, an empty text keeps the current delay instead of resetting it.
    if (text.empty())
        return true;
    const int value = toInt(text);
    switch (which) {
    case 0:
        delayMinIn = value;
        break;
    case 1:
        delayMaxIn = value;
        break;
    case 2:
        delayIn = value;
        break;
    // A which outside 0 to 2 changes nothing but still reports success.
    default:
        break;
    }
    return true;
}

bool TComRavennaController::parseNameOu(const std::string& text)
{
    setNameOu(utf8ToLatin1(text), false);
    return true;
}

bool TComRavennaController::parseModeOu(const std::string& text)
{
    modeOu = text == On;
    return true;
}

bool TComRavennaController::parseNetifOu(const std::string& text)
{
    netifOu = toInt(text);
    return true;
}

bool TComRavennaController::parseAutoconfOu(int iface, const std::string& text)
{
    outputs[ifIndex(iface)].autoconfOu = text == On;
    return true;
}

bool TComRavennaController::parseMcAddrOu(int iface, const std::string& text)
{
    setMcAddrOu(iface, text, false);
    return true;
}

bool TComRavennaController::parseMcPortOu(int iface, const std::string& text)
{
    // An empty port text falls back to 5004, the port a new StreamOut starts with, before it
    // reaches the setter.
    setMcPortOu(iface, decimalOr(text, 5004), false);
    return true;
}

bool TComRavennaController::parseChCountOu(const std::string& text)
{
    chCountOu = decimalOr(text, 2);
    return true;
}

bool TComRavennaController::parsePtimeOu(const std::string& text)
{
    ptimeOu = text.empty() ? 1.0f : toDouble(text);
    return true;
}

bool TComRavennaController::parseSyncState(const std::string& text)
{
    syncState = toInt(text);
    return true;
}

bool TComRavennaController::parseLockState(const std::string& text)
{
    lockState = wordIndex(kLockStateWords, text) + 1; // an unknown word reads as LockUnknown
    return true;
}

bool TComRavennaController::parseLinkState(int iface, const std::string& text)
{
    interfaces[ifIndex(iface)].linkState = text == On;
    return true;
}

bool TComRavennaController::parsePtpState(int iface, const std::string& text)
{
    interfaces[ifIndex(iface)].ptpState = ptpStateFromString(text);
    return true;
}

bool TComRavennaController::parseHardwareRev(const std::string& text)
{
    // The revision and version texts are stored byte for byte, without the UTF-8 folding the names
    // get.
    hardwareRev = text;
    return true;
}

bool TComRavennaController::parseFirmwareVer(const std::string& text)
{
    firmwareVer = text;
    return true;
}

bool TComRavennaController::parseFirmwareRev(const std::string& text)
{
    firmwareRev = text;
    return true;
}

bool TComRavennaController::parseRescueosRev(const std::string& text)
{
    rescueosRev = text;
    return true;
}
