/*
 * Keeps the cached settings of one ISDN interface (the protocol, SPID, and address and subaddress
 * keys) in step with the device through a static parameter table. It also handles the "5as" flag,
 * which lives on the audio target. Setters and parsers go through the table, but the flag's row is
 * sent by send5as and read by fetch5as, each building its own audio-target request. Bulk reads and
 * writes split the keys into one interface request and one flag request, then combine the two
 * results.
 */
#include "TComIsdnController.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <algorithm>

namespace {

// These are the protocol wire words. The isdn_ni1 word is only read, never written.
const std::string WordUdss1 = "isdn_udss1";
const std::string WordNi1 = "isdn_ni1";
const std::string WordNi2 = "isdn_ni2";
const std::string WordNtt = "isdn_ntt";

// The flag lives under the device's audio target: no "network" key.
RpcParams flagRequest()
{
    // Both send5as and fetch5as start from this request, which names the audio target rather than
    // an interface.
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetAudio, RpcParams::KeepFirst, ',');
    return request;
}

} // namespace

TComIsdnController::TComIsdnController(zel::CCom* com) : TComNetworkController(com, TypeIsdn) {}

TComIsdnController::~TComIsdnController() = default;

int TComIsdnController::protocolFromString(const std::string& text)
{
    // Both NI words map to ProtocolNi2, so "isdn_ni1" read from the device is written back as
    // "isdn_ni2".
    if (text == WordNi1 || text == WordNi2)
        return ProtocolNi2;
    if (text == WordNtt)
        return ProtocolNtt;
    // Any other text, including empty text, falls back to ProtocolUdss1, so protocolFromString
    // never yields -1.
    return ProtocolUdss1;
}

std::string TComIsdnController::protocolToString(int value)
{
    if (value == ProtocolNi2)
        return WordNi2;
    if (value == ProtocolNtt)
        return WordNtt;
    // Every value other than ProtocolNi2 and ProtocolNtt, for example 0 or 5, goes out as
    // "isdn_udss1".
    return WordUdss1;
}

namespace {
using Isdn = TComIsdnController;
} // namespace

// Any protocol int is kept as given: 5 and 0 are different values here
// although both go out as the Euro ISDN word. "5as" travels apart, on the
// audio target.
const ParamTable<Isdn>& TComIsdnController::params()
{
    // Built once and shared by every instance. The 5as row is sent through send5as rather than the
    // interface request.
    static const ParamTable<Isdn> table = {
        param(Key5as, &Isdn::flag5as, flagText, isOn)
            .announce(Param5as)
            .sentBy(&Isdn::send5as)
            .resetTo(false),
        param(KeyProtocol, &Isdn::protocol, protocolToString, protocolFromString)
            .announce(ParamProtocol)
            .resetTo(ProtocolUdss1),
        param(KeySpid, &Isdn::spid, sameText, sameText).announce(ParamSpid).resetTo(std::string()),
        param(KeyAddrB1, &Isdn::addrB1, sameText, sameText)
            .announce(ParamAddrB1)
            .resetTo(std::string()),
        param(KeyAddrB2, &Isdn::addrB2, sameText, sameText)
            .announce(ParamAddrB2)
            .resetTo(std::string()),
        param(KeySubaddrB1, &Isdn::subaddrB1, sameText, sameText)
            .announce(ParamSubaddrB1)
            .resetTo(std::string()),
        param(KeySubaddrB2, &Isdn::subaddrB2, sameText, sameText)
            .announce(ParamSubaddrB2)
            .resetTo(std::string()),
    };
    return table;
}

// clang-format off
bool Isdn::set5as(bool v, bool send) { return params().set(*this, &Isdn::flag5as, v, send); }
bool Isdn::setProtocol(int v, bool send) { return params().set(*this, &Isdn::protocol, v, send); }
bool Isdn::setSpid(const std::string& v, bool send) { return params().set(*this, &Isdn::spid, v, send); }
bool Isdn::setAddrB1(const std::string& v, bool send) { return params().set(*this, &Isdn::addrB1, v, send); }
bool Isdn::setAddrB2(const std::string& v, bool send) { return params().set(*this, &Isdn::addrB2, v, send); }
bool Isdn::setSubaddrB1(const std::string& v, bool send) { return params().set(*this, &Isdn::subaddrB1, v, send); }
bool Isdn::setSubaddrB2(const std::string& v, bool send) { return params().set(*this, &Isdn::subaddrB2, v, send); }

bool Isdn::parse5as(const std::string& t) { return params().parse(*this, Key5as, t); }
bool Isdn::parseProtocol(const std::string& t) { return params().parse(*this, KeyProtocol, t); }
bool Isdn::parseSpid(const std::string& t) { return params().parse(*this, KeySpid, t); }
bool Isdn::parseAddrB1(const std::string& t) { return params().parse(*this, KeyAddrB1, t); }
bool Isdn::parseAddrB2(const std::string& t) { return params().parse(*this, KeyAddrB2, t); }
bool Isdn::parseSubaddrB1(const std::string& t) { return params().parse(*this, KeySubaddrB1, t); }
bool Isdn::parseSubaddrB2(const std::string& t) { return params().parse(*this, KeySubaddrB2, t); }

// There is no fetchKey wrapper for the flag, because fetch5as reads it from the audio target.
bool Isdn::fetchProtocol() { return fetchKey(params(), KeyProtocol); }
bool Isdn::fetchSpid() { return fetchKey(params(), KeySpid); }
bool Isdn::fetchAddrB1() { return fetchKey(params(), KeyAddrB1); }
bool Isdn::fetchAddrB2() { return fetchKey(params(), KeyAddrB2); }
bool Isdn::fetchSubaddrB1() { return fetchKey(params(), KeySubaddrB1); }
bool Isdn::fetchSubaddrB2() { return fetchKey(params(), KeySubaddrB2); }
// clang-format on

bool TComIsdnController::send5as(const std::string& key, const std::string& wire)
{
    RpcParams request = flagRequest();
    request.setValue(key, wire, RpcParams::KeepFirst, ',');
    // Succeeds only when callCount returns exactly 2; any other count, including a failure,
    // answers false.
    return rpc().callCount(request, RequestTimeoutMs) == 2;
}

bool TComIsdnController::write5as(bool value)
{
    // Sends the given value, not the cache, and does not change the cache.
    return send5as(Key5as, flagText(value));
}

bool TComIsdnController::fetch5as()
{
    RpcParams request = flagRequest();
    request.addGet(Key5as);
    std::string value;
    // A failed read leaves the cached flag untouched and answers false.
    if (!rpc().callGet(request, value, RequestTimeoutMs))
        return false;
    // The parse result is ignored: once the read succeeds, the fetch reports true.
    parse5as(value);
    return true;
}

// ---- virtual operations -----------------------------------------------------

void TComIsdnController::reset()
{
    // Listeners see only the closing state change, not each cleared value.
    const bool wasBlocked = blockSignals(true);
    // Every row goes back to its resetTo value, so the protocol becomes ProtocolUdss1 and the flag
    // becomes false.
    params().reset(*this);
    blockSignals(wasBlocked);
    TComNetworkController::reset();
}

bool TComIsdnController::readAll()
{
    // Reads the flag first, then every interface key.
    return readParams(
        {Key5as, KeyProtocol, KeySpid, KeyAddrB1, KeyAddrB2, KeySubaddrB1, KeySubaddrB2});
}

// The network keys go in one read of the interface, "5as" in its own read of
// the audio target. True when at least one of the two brought values back.
bool TComIsdnController::readParams(const std::vector<std::string>& keys)
{
    // An empty list reads nothing and answers false.
    if (keys.empty())
        return false;
    const bool with5as = std::find(keys.begin(), keys.end(), Key5as) != keys.end();
    KeyList networkKeys;
    for (const std::string& key : keys) {
        // Duplicate keys are kept; only the flag key is set aside.
        if (key != Key5as)
            networkKeys.push_back(key);
    }
    // When only the flag was asked for, one audio-target read decides the result.
    if (networkKeys.empty())
        return with5as && fetch5as();

    ValueMap values;
    ValueMap refused;
    // Succeeds when getParams returns a positive count.
    bool ok = getParams(networkKeys, values, refused, true) > 0;
    if (with5as)
        ok = fetch5as() || ok; // the flag is read even when the network read failed
    for (const auto& pair : values) {
        // Stores every value the interface read returned, ignoring the parse results. A 5as key in
        // that reply is skipped, so only fetch5as sets the flag.
        if (pair.first != Key5as)
            params().parse(*this, pair.first, pair.second);
    }
    // For example, if the interface read fails but fetch5as succeeds, the result is true.
    return ok;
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
        // The flag never goes into the interface request. Keys whose wire conversion fails are
        // dropped without affecting the result.
        if (key == Key5as)
            with5as = true;
        else if (params().wire(*this, key, wire))
            values.emplace(key, wire);
    }
    // With no interface keys, the starting result is true only when the flag was asked for. For
    // example, keys {"5as"} start from true and end with whatever write5as returns.
    bool ok = values.empty() ? with5as : setParams(values, true);
    if (with5as)
        ok = write5as(flag5as) && ok;
    return ok;
}

bool TComIsdnController::handleInfo(const RpcParams&)
{
    // This controller takes no info messages.
    return false;
}

bool TComIsdnController::handleEvent(const RpcParams&)
{
    // Nor does it take events: ISDN values change only through setters, parsers and reads.
    return false;
}

bool TComIsdnController::open(const std::string& name, int readFlags, bool makeDefault)
{
    if (!TComNetworkController::open(name, readFlags, makeDefault))
        return false;
    // The interface is ready as soon as the base open succeeds.
    setState(StateReady);
    return true;
}
