#include "TComEthernetController.h"

#include "RpcVocabulary.h"

namespace {

using Parser = bool (TComEthernetController::*)(const std::string&);

// The key table: every key the controller reads, with its parser. Built on
// first use so that it never depends on the order of static construction.
const std::map<std::string, Parser>& parsers()
{
    static const std::map<std::string, Parser> table = {
        {TComEthernetController::KeyMode, &TComEthernetController::parseMode},
        {TComEthernetController::KeyLocalAddr, &TComEthernetController::parseLocalAddr},
        {TComEthernetController::KeySubnet, &TComEthernetController::parseSubnet},
        {TComEthernetController::KeyGateway, &TComEthernetController::parseGateway},
        {TComEthernetController::KeyDns1, &TComEthernetController::parseDns1},
        {TComEthernetController::KeyDns2, &TComEthernetController::parseDns2},
        {TComEthernetController::KeyLinkMode, &TComEthernetController::parseLinkMode},
        {TComEthernetController::KeyLinkModeNeg, &TComEthernetController::parseLinkModeNeg},
        {TComEthernetController::KeyHwAddr, &TComEthernetController::parseHwAddr},
        {TComEthernetController::KeyCable, &TComEthernetController::parseCable},
        {TComNetworkController::KeyNetworkQuality, &TComEthernetController::parseNetworkQuality},
        {TComNetworkController::KeyAjbProfile, &TComEthernetController::parseAjbProfile},
    };
    return table;
}

const char* const kModeWords[] = {"dhcp", "manual", "pppoe", "bgan"};

const char* const kLinkModeWords[] = {
    "autonegotiation", "10000baseT-FD", "2500baseT-FD", "1000baseT-FD", "1000baseT-HD",
    "100baseT-FD",     "100baseT-HD",   "10baseT-FD",   "10baseT-HD",
};

template <std::size_t N> int wordIndex(const char* const (&words)[N], const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == words[i])
            return static_cast<int>(i);
    }
    return -1;
}

const std::string& valueOf(const RpcParams& params, const std::string& key)
{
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
    return value >= ModeManual && value <= ModeBgan ? kModeWords[value] : kModeWords[ModeDhcp];
}

int TComEthernetController::modeFromString(const std::string& text)
{
    return wordIndex(kModeWords, text);
}

std::string TComEthernetController::linkModeToString(int value)
{
    return value >= Link10000baseTFD && value <= Link10baseTHD ? kLinkModeWords[value]
                                                               : kLinkModeWords[0];
}

int TComEthernetController::linkModeFromString(const std::string& text)
{
    return wordIndex(kLinkModeWords, text);
}

bool TComEthernetController::setMode(int value, bool send)
{
    return storeAndAnnounce(mode, value, send && value != -1, KeyMode, modeToString(value),
                            ParamMode);
}

bool TComEthernetController::setModeText(const std::string& word, bool send)
{
    return setMode(modeFromString(word), send);
}

bool TComEthernetController::setLocalAddr(const std::string& value, bool send)
{
    const bool sendIt = send && !value.empty() && mode == ModeManual;
    return storeAndAnnounce(localAddr, value, sendIt, KeyLocalAddr, value, ParamLocalAddr);
}

bool TComEthernetController::setSubnet(const std::string& value, bool send)
{
    const bool sendIt = send && !value.empty() && mode == ModeManual;
    return storeAndAnnounce(subnet, value, sendIt, KeySubnet, value, ParamSubnet);
}

bool TComEthernetController::setGateway(const std::string& value, bool send)
{
    return storeAndAnnounce(gateway, value, send && mode == ModeManual, KeyGateway, value,
                            ParamGateway);
}

bool TComEthernetController::setDns1(const std::string& value, bool send)
{
    return storeAndAnnounce(dns1, value, send && mode == ModeManual, KeyDns1, value, ParamDns1);
}

bool TComEthernetController::setDns2(const std::string& value, bool send)
{
    return storeAndAnnounce(dns2, value, send && mode == ModeManual, KeyDns2, value, ParamDns2);
}

bool TComEthernetController::setLinkMode(int value, bool send)
{
    return storeAndAnnounce(linkMode, value, send && value != -1, KeyLinkMode,
                            linkModeToString(value), ParamLinkMode);
}

bool TComEthernetController::setNetworkQuality(int value, bool send)
{
    return storeAndAnnounce(networkQuality, value, send && value != -1, KeyNetworkQuality,
                            networkQualityToString(value), ParamNetworkQuality);
}

bool TComEthernetController::setAjbProfile(int value, bool send)
{
    return storeAndAnnounce(ajbProfile, value, send && value != -1, KeyAjbProfile,
                            ajbProfileToString(value), ParamAjbProfile);
}

void TComEthernetController::setLinkModeNeg(int value)
{
    storeAndAnnounce(linkModeNeg, value, false, KeyLinkModeNeg, std::string(), ParamLinkModeNeg);
}

bool TComEthernetController::setHwAddr(const std::string& value)
{
    return storeAndAnnounce(hwAddr, value, false, KeyHwAddr, value, ParamHwAddr);
}

void TComEthernetController::setCable(bool value)
{
    if (value == cable)
        return;
    cable = value;
    emit controllerParamChanged(this, ParamCable);
}

bool TComEthernetController::parseMode(const std::string& text)
{
    return setMode(modeFromString(text), false);
}

bool TComEthernetController::parseLocalAddr(const std::string& text)
{
    return setLocalAddr(text, false);
}

bool TComEthernetController::parseSubnet(const std::string& text)
{
    return setSubnet(text, false);
}

bool TComEthernetController::parseGateway(const std::string& text)
{
    return setGateway(text, false);
}

bool TComEthernetController::parseDns1(const std::string& text)
{
    return setDns1(text, false);
}

bool TComEthernetController::parseDns2(const std::string& text)
{
    return setDns2(text, false);
}

bool TComEthernetController::parseLinkMode(const std::string& text)
{
    return setLinkMode(linkModeFromString(text), false);
}

bool TComEthernetController::parseLinkModeNeg(const std::string& text)
{
    setLinkModeNeg(linkModeFromString(text));
    return true;
}

bool TComEthernetController::parseHwAddr(const std::string& text)
{
    return setHwAddr(text);
}

bool TComEthernetController::parseCable(const std::string& text)
{
    setCable(text == "plugged");
    return true;
}

bool TComEthernetController::parseNetworkQuality(const std::string& text)
{
    return setNetworkQuality(networkQualityFromString(text), false);
}

bool TComEthernetController::parseAjbProfile(const std::string& text)
{
    return setAjbProfile(ajbProfileFromString(text), false);
}

bool TComEthernetController::fetchMode()
{
    return fetchKey(KeyMode, &TComEthernetController::parseMode);
}
bool TComEthernetController::fetchLocalAddr()
{
    return fetchKey(KeyLocalAddr, &TComEthernetController::parseLocalAddr);
}
bool TComEthernetController::fetchSubnet()
{
    return fetchKey(KeySubnet, &TComEthernetController::parseSubnet);
}
bool TComEthernetController::fetchGateway()
{
    return fetchKey(KeyGateway, &TComEthernetController::parseGateway);
}
bool TComEthernetController::fetchDns1()
{
    return fetchKey(KeyDns1, &TComEthernetController::parseDns1);
}
bool TComEthernetController::fetchDns2()
{
    return fetchKey(KeyDns2, &TComEthernetController::parseDns2);
}
bool TComEthernetController::fetchLinkMode()
{
    return fetchKey(KeyLinkMode, &TComEthernetController::parseLinkMode);
}
bool TComEthernetController::fetchLinkModeNeg()
{
    return fetchKey(KeyLinkModeNeg, &TComEthernetController::parseLinkModeNeg);
}
bool TComEthernetController::fetchHwAddr()
{
    return fetchKey(KeyHwAddr, &TComEthernetController::parseHwAddr);
}
bool TComEthernetController::fetchCable()
{
    return fetchKey(KeyCable, &TComEthernetController::parseCable);
}
bool TComEthernetController::fetchNetworkQuality()
{
    return fetchKey(KeyNetworkQuality, &TComEthernetController::parseNetworkQuality);
}
bool TComEthernetController::fetchAjbProfile()
{
    return fetchKey(KeyAjbProfile, &TComEthernetController::parseAjbProfile);
}

void TComEthernetController::reset()
{
    // Listeners see only the closing state change, not each cleared value.
    const bool wasBlocked = blockSignals(true);
    setLocalAddr(std::string(), false);
    setSubnet(std::string(), false);
    setGateway(std::string(), false);
    setDns1(std::string(), false);
    setDns2(std::string(), false);
    setHwAddr(std::string());
    setMode(-1, false);
    setLinkMode(-1, false);
    setLinkModeNeg(-1);
    setCable(false);
    setNetworkQuality(-1, false);
    setAjbProfile(-1, false);
    blockSignals(wasBlocked);
    TComController::reset();
}

bool TComEthernetController::readAll()
{
    return readParams({KeyCable, KeyMode, KeyLocalAddr, KeySubnet, KeyGateway, KeyDns1, KeyDns2,
                       KeyLinkMode, KeyLinkModeNeg, KeyHwAddr, KeyNetworkQuality, KeyAjbProfile});
}

bool TComEthernetController::readParams(const std::vector<std::string>& keys)
{
    return readParamsWith(keys, [this](const std::string& key, const std::string& value) {
        return parseByTable(parsers(), key, value);
    });
}

// The wire text of a key's cached value, for the keys writeParams sends. A
// value not learnt yet goes out as the word the conversions give for it.
bool TComEthernetController::wireOf(const std::string& key, std::string& wire) const
{
    if (key == KeyMode)
        wire = modeToString(mode);
    else if (key == KeyLinkMode)
        wire = linkModeToString(linkMode);
    else if (key == KeyLocalAddr)
        wire = localAddr;
    else if (key == KeySubnet)
        wire = subnet;
    else if (key == KeyGateway)
        wire = gateway;
    else if (key == KeyDns1)
        wire = dns1;
    else if (key == KeyDns2)
        wire = dns2;
    else if (key == KeyAjbProfile)
        wire = ajbProfileToString(ajbProfile);
    else if (key == KeyNetworkQuality)
        wire = networkQualityToString(networkQuality);
    else
        return false; // read-only or unknown keys are never written
    return true;
}

bool TComEthernetController::writeParams(const std::vector<std::string>& keys)
{
    return writeParamsWith(
        keys, [this](const std::string& key, std::string& wire) { return wireOf(key, wire); });
}

bool TComEthernetController::handleInfo(const RpcParams&)
{
    return false;
}

void TComEthernetController::takeConfigInfo(const RpcParams& params)
{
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
    if (!cableWord.empty())
        parseCable(cableWord);
    emit controllerParamChanged(this, ParamConfig);
}

bool TComEthernetController::handleEvent(const RpcParams& params)
{
    const std::string& type = ownNetworkEvent(params);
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
    if (!TComNetworkController::open(name, readFlags, makeDefault))
        return false;
    setState(StateReady);
    return true;
}
