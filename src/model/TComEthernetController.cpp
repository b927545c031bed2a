/*
 * Keeps the cached settings of one Ethernet interface in step with the device through one static
 * parameter table. Each row of that table ties a wire key to a member, its conversions to and from
 * wire text, the CtlrParam it announces, a guard that decides when a set reaches the device, and
 * its reset value. The public setters, parsers and fetchers are one-line calls into that table,
 * and the bulk read, write and reset also walk it. Device events update the cache without sending,
 * then announce one summary change.
 */
#include "TComEthernetController.h"

#include "RpcVocabulary.h"

namespace {

// Indexed by Mode: position 0 is ModeDhcp and position 3 is ModeBgan. The order must match the
// enum, or both conversions map to the wrong mode.
const char* const kModeWords[] = {"dhcp", "manual", "pppoe", "bgan"};

// Indexed by LinkMode, from 0 for LinkAutonegotiation to 8 for Link10baseTHD. Reordering the words
// breaks linkModeToString and linkModeFromString.
const char* const kLinkModeWords[] = {
    "autonegotiation", "10000baseT-FD", "2500baseT-FD", "1000baseT-FD", "1000baseT-HD",
    "100baseT-FD",     "100baseT-HD",   "10baseT-FD",   "10baseT-HD",
};

// Searches in order for an exact, case-sensitive match and returns its position as the enum value.
// For example, "manual" in kModeWords gives 1, and "Manual" gives -1.
template <std::size_t N> int wordIndex(const char* const (&words)[N], const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == words[i])
            return static_cast<int>(i);
    }
    // When nothing matches, the result is -1, the same value the cache uses for "not learnt yet".
    return -1;
}

const std::string& valueOf(const RpcParams& params, const std::string& key)
{
    // Returns, by reference, the text that RpcParams::value gives for the key. The callers below
    // treat an empty text as the key being absent.
    return *params.value(key, true);
}

} // namespace

TComEthernetController::TComEthernetController(zel::CCom* com)
    : TComNetworkController(com, TypeEthernet)
{
}

TComEthernetController::~TComEthernetController() = default;

std::string TComEthernetController::modeToString(int value)
{
    // Anything outside 1..3 falls back to "dhcp", so both ModeDhcp itself and the not-learnt -1
    // become "dhcp". For example, 2 gives "pppoe" and 7 gives "dhcp".
    return value >= ModeManual && value <= ModeBgan ? kModeWords[value] : kModeWords[ModeDhcp];
}

int TComEthernetController::modeFromString(const std::string& text)
{
    // Unknown or empty text gives -1.
    return wordIndex(kModeWords, text);
}

std::string TComEthernetController::linkModeToString(int value)
{
    // Values 1..8 map to their own word. Zero, -1 and any other out-of-range value give
    // "autonegotiation".
    return value >= Link10000baseTFD && value <= Link10baseTHD ? kLinkModeWords[value]
                                                               : kLinkModeWords[0];
}

int TComEthernetController::linkModeFromString(const std::string& text)
{
    return wordIndex(kLinkModeWords, text);
}

namespace {

using Eth = TComEthernetController;

bool isKnown(const Eth&, const int& value)
{
    // Send guard for the enum-like keys: the not-learnt value -1 is held back from the device.
    return value != -1;
}

// Addresses are only sent in manual mode; local address and subnet are never
// sent empty.
bool inManualMode(const Eth& c, const std::string&)
{
    // Checks the cached mode, not the value being set. A caller that switches to manual and sets
    // addresses in one go must therefore set the mode first.
    return c.mode == Eth::ModeManual;
}

bool filledInManualMode(const Eth& c, const std::string& value)
{
    // For example, an empty subnet in manual mode is not sent, and neither is any subnet while the
    // mode is dhcp.
    return !value.empty() && c.mode == Eth::ModeManual;
}

bool isPlugged(const std::string& text)
{
    // Only the exact word "plugged" counts as a connected cable. Any other text, including empty
    // text, stores false.
    return text == "plugged";
}

} // namespace

// The keys in the order a full read asks for them. A value not learnt yet goes
// out as the word the conversions give for it; the read-only keys have no
// wire conversion and are never written.
const ParamTable<Eth>& TComEthernetController::params()
{
    // This is a static local, built on the first call and shared by every instance. The row order
    // is the full-read order, with cable first. The cable, negotiated link mode and hardware
    // address rows have a null to-wire conversion.
    static const ParamTable<Eth> table = {
        param(KeyCable, &Eth::cable, nullptr, isPlugged).announce(ParamCable).resetTo(false),
        param(KeyMode, &Eth::mode, modeToString, modeFromString)
            .announce(ParamMode)
            .sendWhen(isKnown)
            .resetTo(-1),
        param(KeyLocalAddr, &Eth::localAddr, sameText, sameText)
            .announce(ParamLocalAddr)
            .sendWhen(filledInManualMode)
            .resetTo(std::string()),
        param(KeySubnet, &Eth::subnet, sameText, sameText)
            .announce(ParamSubnet)
            .sendWhen(filledInManualMode)
            .resetTo(std::string()),
        param(KeyGateway, &Eth::gateway, sameText, sameText)
            .announce(ParamGateway)
            .sendWhen(inManualMode)
            .resetTo(std::string()),
        param(KeyDns1, &Eth::dns1, sameText, sameText)
            .announce(ParamDns1)
            .sendWhen(inManualMode)
            .resetTo(std::string()),
        param(KeyDns2, &Eth::dns2, sameText, sameText)
            .announce(ParamDns2)
            .sendWhen(inManualMode)
            .resetTo(std::string()),
        param(KeyLinkMode, &Eth::linkMode, linkModeToString, linkModeFromString)
            .announce(ParamLinkMode)
            .sendWhen(isKnown)
            .resetTo(-1),
        param(KeyLinkModeNeg, &Eth::linkModeNeg, nullptr, linkModeFromString)
            .announce(ParamLinkModeNeg)
            .resetTo(-1),
        param(KeyHwAddr, &Eth::hwAddr, nullptr, sameText)
            .announce(ParamHwAddr)
            .resetTo(std::string()),
        param(KeyNetworkQuality, &Eth::networkQuality, networkQualityToString,
              networkQualityFromString)
            .announce(ParamNetworkQuality)
            .sendWhen(isKnown)
            .resetTo(-1),
        param(KeyAjbProfile, &Eth::ajbProfile, ajbProfileToString, ajbProfileFromString)
            .announce(ParamAjbProfile)
            .sendWhen(isKnown)
            .resetTo(-1),
    };
    return table;
}

// clang-format off
bool Eth::setMode(int v, bool send) { return params().set(*this, &Eth::mode, v, send); }
// An unknown word becomes -1 before it reaches setMode.
bool Eth::setModeText(const std::string& word, bool send) { return setMode(modeFromString(word), send); }
bool Eth::setLocalAddr(const std::string& v, bool send) { return params().set(*this, &Eth::localAddr, v, send); }
bool Eth::setSubnet(const std::string& v, bool send) { return params().set(*this, &Eth::subnet, v, send); }
bool Eth::setGateway(const std::string& v, bool send) { return params().set(*this, &Eth::gateway, v, send); }
bool Eth::setDns1(const std::string& v, bool send) { return params().set(*this, &Eth::dns1, v, send); }
bool Eth::setDns2(const std::string& v, bool send) { return params().set(*this, &Eth::dns2, v, send); }
bool Eth::setLinkMode(int v, bool send) { return params().set(*this, &Eth::linkMode, v, send); }
bool Eth::setNetworkQuality(int v, bool send) { return params().set(*this, &Eth::networkQuality, v, send); }
bool Eth::setAjbProfile(int v, bool send) { return params().set(*this, &Eth::ajbProfile, v, send); }
// Read-only keys always store with send false. The table's answer is dropped here and in setCable.
void Eth::setLinkModeNeg(int v) { params().set(*this, &Eth::linkModeNeg, v, false); }
bool Eth::setHwAddr(const std::string& v) { return params().set(*this, &Eth::hwAddr, v, false); }
void Eth::setCable(bool v) { params().set(*this, &Eth::cable, v, false); }

// Each parser looks up its row by key and stores the value through that row's from-wire
// conversion, without sending.
bool Eth::parseMode(const std::string& t) { return params().parse(*this, KeyMode, t); }
bool Eth::parseLocalAddr(const std::string& t) { return params().parse(*this, KeyLocalAddr, t); }
bool Eth::parseSubnet(const std::string& t) { return params().parse(*this, KeySubnet, t); }
bool Eth::parseGateway(const std::string& t) { return params().parse(*this, KeyGateway, t); }
bool Eth::parseDns1(const std::string& t) { return params().parse(*this, KeyDns1, t); }
bool Eth::parseDns2(const std::string& t) { return params().parse(*this, KeyDns2, t); }
bool Eth::parseLinkMode(const std::string& t) { return params().parse(*this, KeyLinkMode, t); }
bool Eth::parseLinkModeNeg(const std::string& t) { return params().parse(*this, KeyLinkModeNeg, t); }
bool Eth::parseHwAddr(const std::string& t) { return params().parse(*this, KeyHwAddr, t); }
bool Eth::parseCable(const std::string& t) { return params().parse(*this, KeyCable, t); }
bool Eth::parseNetworkQuality(const std::string& t) { return params().parse(*this, KeyNetworkQuality, t); }
bool Eth::parseAjbProfile(const std::string& t) { return params().parse(*this, KeyAjbProfile, t); }

// Each fetch reads one key from the device through the base class and stores the answer with the
// same table.
bool Eth::fetchMode() { return fetchKey(params(), KeyMode); }
bool Eth::fetchLocalAddr() { return fetchKey(params(), KeyLocalAddr); }
bool Eth::fetchSubnet() { return fetchKey(params(), KeySubnet); }
bool Eth::fetchGateway() { return fetchKey(params(), KeyGateway); }
bool Eth::fetchDns1() { return fetchKey(params(), KeyDns1); }
bool Eth::fetchDns2() { return fetchKey(params(), KeyDns2); }
bool Eth::fetchLinkMode() { return fetchKey(params(), KeyLinkMode); }
bool Eth::fetchLinkModeNeg() { return fetchKey(params(), KeyLinkModeNeg); }
bool Eth::fetchHwAddr() { return fetchKey(params(), KeyHwAddr); }
bool Eth::fetchCable() { return fetchKey(params(), KeyCable); }
bool Eth::fetchNetworkQuality() { return fetchKey(params(), KeyNetworkQuality); }
bool Eth::fetchAjbProfile() { return fetchKey(params(), KeyAjbProfile); }
// clang-format on

void TComEthernetController::reset()
{
    // Listeners see only the closing state change, not each cleared value.
    const bool wasBlocked = blockSignals(true);
    // Every row goes back to its resetTo value while signals are blocked.
    params().reset(*this);
    // Restores the earlier blocking state rather than simply unblocking, so a caller that already
    // had signals blocked keeps them blocked.
    blockSignals(wasBlocked);
    TComController::reset();
}

bool TComEthernetController::readAll()
{
    // Asks for every key, in table row order.
    return readParams(params().fullReadKeys());
}

bool TComEthernetController::readParams(const std::vector<std::string>& keys)
{
    // Stores each returned key and value pair through the table's parser for that key.
    return readParamsWith(keys, [this](const std::string& key, const std::string& value) {
        return params().parse(*this, key, value);
    });
}

bool TComEthernetController::writeParams(const std::vector<std::string>& keys)
{
    // The table's wire conversion writes each requested key's text into wire, and the bool it
    // returns is handed back to writeParamsWith.
    return writeParamsWith(keys, [this](const std::string& key, std::string& wire) {
        return params().wire(*this, key, wire);
    });
}

bool TComEthernetController::handleInfo(const RpcParams&)
{
    // This controller takes no info messages.
    return false;
}

void TComEthernetController::takeConfigInfo(const RpcParams& params)
{
    // A missing or empty mode leaves the cached mode unchanged.
    const std::string& modeWord = valueOf(params, KeyMode);
    if (!modeWord.empty())
        parseMode(modeWord);
    // The event carries the whole addressing: a key it lacks is cleared.
    setLocalAddr(valueOf(params, KeyLocalAddr), false);
    setSubnet(valueOf(params, KeySubnet), false);
    setGateway(valueOf(params, KeyGateway), false);
    setDns1(valueOf(params, KeyDns1), false);
    setDns2(valueOf(params, KeyDns2), false);
    const std::string& cableWord = valueOf(params, KeyCable);
    // Likewise, the cable state changes only when the event names it.
    if (!cableWord.empty())
        parseCable(cableWord);
    // Emitted after every config event, even when no value changed, and after the individual value
    // announcements.
    emit controllerParamChanged(this, ParamConfig);
}

bool TComEthernetController::handleEvent(const RpcParams& params)
{
    // The type of an event addressed to this interface, as ownNetworkEvent reports it. Any other
    // type falls through to false.
    const std::string& type = ownNetworkEvent(params);
    // A default-network notice updates only the mode.
    if (type == Rpc::NotifyDefaultNetwork) {
        const std::string& modeWord = valueOf(params, KeyMode);
        if (!modeWord.empty())
            parseMode(modeWord);
        return true;
    }
    if (type == Rpc::NotifyConfigInfo) {
        takeConfigInfo(params);
        return true;
    }
    return false;
}

bool TComEthernetController::open(const std::string& name, int readFlags, bool makeDefault)
{
    // If the base open fails, the state is left untouched.
    if (!TComNetworkController::open(name, readFlags, makeDefault))
        return false;
    // Nothing else needs setting up after the base open, so the interface is ready at once.
    setState(StateReady);
    return true;
}
