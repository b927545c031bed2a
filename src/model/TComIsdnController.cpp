#include "TComIsdnController.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <algorithm>
#include <map>

namespace {

using Parser = bool (TComIsdnController::*)(const std::string&);

// The network keys the controller reads, with their parsers ("5as" is read
// apart, on the audio target). Built on first use so that it never depends on
// the order of static construction.
const std::map<std::string, Parser>& parsers()
{
    static const std::map<std::string, Parser> table = {
        {TComIsdnController::KeyProtocol, &TComIsdnController::parseProtocol},
        {TComIsdnController::KeySpid, &TComIsdnController::parseSpid},
        {TComIsdnController::KeyAddrB1, &TComIsdnController::parseAddrB1},
        {TComIsdnController::KeyAddrB2, &TComIsdnController::parseAddrB2},
        {TComIsdnController::KeySubaddrB1, &TComIsdnController::parseSubaddrB1},
        {TComIsdnController::KeySubaddrB2, &TComIsdnController::parseSubaddrB2},
    };
    return table;
}

const std::string WordUdss1 = "isdn_udss1";
const std::string WordNi1 = "isdn_ni1";
const std::string WordNi2 = "isdn_ni2";
const std::string WordNtt = "isdn_ntt";

// The flag lives under the device's audio target: no "network" key.
RpcParams flagRequest()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetAudio, RpcParams::KeepFirst, ',');
    return request;
}

} // namespace

TComIsdnController::TComIsdnController(zel::CCom* com) : TComNetworkController(com, TypeIsdn) {}

TComIsdnController::~TComIsdnController() = default;

int TComIsdnController::protocolFromString(const std::string& text)
{
    if (text == WordNi1 || text == WordNi2)
        return ProtocolNi2;
    if (text == WordNtt)
        return ProtocolNtt;
    return ProtocolUdss1;
}

std::string TComIsdnController::protocolToString(int value)
{
    if (value == ProtocolNi2)
        return WordNi2;
    if (value == ProtocolNtt)
        return WordNtt;
    return WordUdss1;
}

// ---- setters --------------------------------------------------------------

bool TComIsdnController::set5as(bool value, bool send)
{
    if (value == flag5as)
        return true;
    if (send && !write5as(value))
        return false;
    flag5as = value;
    emit controllerParamChanged(this, Param5as);
    return true;
}

// Any int is kept as given: 5 and 0 are different values here although both
// go out as the Euro ISDN word.
bool TComIsdnController::setProtocol(int value, bool send)
{
    return storeAndAnnounce(protocol, value, send, KeyProtocol, protocolToString(value),
                            ParamProtocol);
}

bool TComIsdnController::setSpid(const std::string& value, bool send)
{
    return storeAndAnnounce(spid, value, send, KeySpid, value, ParamSpid);
}

bool TComIsdnController::setAddrB1(const std::string& value, bool send)
{
    return storeAndAnnounce(addrB1, value, send, KeyAddrB1, value, ParamAddrB1);
}

bool TComIsdnController::setAddrB2(const std::string& value, bool send)
{
    return storeAndAnnounce(addrB2, value, send, KeyAddrB2, value, ParamAddrB2);
}

bool TComIsdnController::setSubaddrB1(const std::string& value, bool send)
{
    return storeAndAnnounce(subaddrB1, value, send, KeySubaddrB1, value, ParamSubaddrB1);
}

bool TComIsdnController::setSubaddrB2(const std::string& value, bool send)
{
    return storeAndAnnounce(subaddrB2, value, send, KeySubaddrB2, value, ParamSubaddrB2);
}

// ---- parsers and fetches ----------------------------------------------------

bool TComIsdnController::parse5as(const std::string& text)
{
    return set5as(isOn(text), false);
}

bool TComIsdnController::parseProtocol(const std::string& text)
{
    return setProtocol(protocolFromString(text), false);
}

bool TComIsdnController::parseSpid(const std::string& text)
{
    return setSpid(text, false);
}

bool TComIsdnController::parseAddrB1(const std::string& text)
{
    return setAddrB1(text, false);
}

bool TComIsdnController::parseAddrB2(const std::string& text)
{
    return setAddrB2(text, false);
}

bool TComIsdnController::parseSubaddrB1(const std::string& text)
{
    return setSubaddrB1(text, false);
}

bool TComIsdnController::parseSubaddrB2(const std::string& text)
{
    return setSubaddrB2(text, false);
}

bool TComIsdnController::write5as(bool value)
{
    RpcParams request = flagRequest();
    request.setValue(Key5as, flagText(value), RpcParams::KeepFirst, ',');
    return rpc().callCount(request, RequestTimeoutMs) == 2;
}

bool TComIsdnController::fetch5as()
{
    RpcParams request = flagRequest();
    request.addGet(Key5as);
    std::string value;
    if (!rpc().callGet(request, value, RequestTimeoutMs))
        return false;
    parse5as(value);
    return true;
}

bool TComIsdnController::fetchProtocol()
{
    return fetchKey(KeyProtocol, &TComIsdnController::parseProtocol);
}
bool TComIsdnController::fetchSpid()
{
    return fetchKey(KeySpid, &TComIsdnController::parseSpid);
}
bool TComIsdnController::fetchAddrB1()
{
    return fetchKey(KeyAddrB1, &TComIsdnController::parseAddrB1);
}
bool TComIsdnController::fetchAddrB2()
{
    return fetchKey(KeyAddrB2, &TComIsdnController::parseAddrB2);
}
bool TComIsdnController::fetchSubaddrB1()
{
    return fetchKey(KeySubaddrB1, &TComIsdnController::parseSubaddrB1);
}
bool TComIsdnController::fetchSubaddrB2()
{
    return fetchKey(KeySubaddrB2, &TComIsdnController::parseSubaddrB2);
}

// ---- virtual operations -----------------------------------------------------

void TComIsdnController::reset()
{
    // Listeners see only the closing state change, not each cleared value.
    const bool wasBlocked = blockSignals(true);
    flag5as = false;
    protocol = ProtocolUdss1;
    spid.clear();
    addrB1.clear();
    addrB2.clear();
    subaddrB1.clear();
    subaddrB2.clear();
    blockSignals(wasBlocked);
    TComNetworkController::reset();
}

bool TComIsdnController::readAll()
{
    return readParams(
        {Key5as, KeyProtocol, KeySpid, KeyAddrB1, KeyAddrB2, KeySubaddrB1, KeySubaddrB2});
}

// The network keys go in one read of the interface, "5as" in its own read of
// the audio target. True when at least one of the two brought values back.
bool TComIsdnController::readParams(const std::vector<std::string>& keys)
{
    if (keys.empty())
        return false;
    const bool with5as = std::find(keys.begin(), keys.end(), Key5as) != keys.end();
    KeyList networkKeys;
    for (const std::string& key : keys) {
        if (key != Key5as)
            networkKeys.push_back(key);
    }
    if (networkKeys.empty())
        return with5as && fetch5as();

    ValueMap values;
    ValueMap refused;
    bool ok = getParams(networkKeys, values, refused, true) > 0;
    if (with5as)
        ok = fetch5as() || ok; // the flag is read even when the network read failed
    for (const auto& pair : values)
        parseByTable(parsers(), pair.first, pair.second);
    return ok;
}

bool TComIsdnController::wireOf(const std::string& key, std::string& wire) const
{
    if (key == KeyProtocol)
        wire = protocolToString(protocol);
    else if (key == KeySpid)
        wire = spid;
    else if (key == KeyAddrB1)
        wire = addrB1;
    else if (key == KeyAddrB2)
        wire = addrB2;
    else if (key == KeySubaddrB1)
        wire = subaddrB1;
    else if (key == KeySubaddrB2)
        wire = subaddrB2;
    else
        return false;
    return true;
}

// The network keys and "5as" go in two requests; a refusal of one still
// lets the other be applied, and the result is then false.
bool TComIsdnController::writeParams(const std::vector<std::string>& keys)
{
    if (keys.empty())
        return false;
    bool with5as = false;
    ValueMap values;
    for (const std::string& key : keys) {
        std::string wire;
        if (key == Key5as)
            with5as = true;
        else if (wireOf(key, wire))
            values.emplace(key, wire);
    }
    bool ok = values.empty() ? with5as : setParams(values, true);
    if (with5as)
        ok = write5as(flag5as) && ok;
    return ok;
}

bool TComIsdnController::handleInfo(const RpcParams&)
{
    return false;
}

bool TComIsdnController::handleEvent(const RpcParams&)
{
    return false;
}

bool TComIsdnController::open(const std::string& name, int readFlags, bool makeDefault)
{
    if (!TComNetworkController::open(name, readFlags, makeDefault))
        return false;
    setState(StateReady);
    return true;
}
