// The parameter table of the AoIP controller and the per-parameter
// operations that forward to it: setters, parsers of the device's wire text
// and single-key fetches. None of them emits a signal.
#include "TComAoIPController.h"

#include "Conversions.h"

namespace {

using AoIP = TComAoIPController;

// A decimal parameter: the device leaves it empty when it has no value, and
// that empty text stands for the parameter's default.
template <int Empty> int numberOr(const std::string& text)
{
    // For example, numberOr<5060>("") gives 5060 and numberOr<5060>("5070") gives 5070; non-empty
    // text goes to toInt unchanged.
    return text.empty() ? Empty : toInt(text);
}

// The wire formatter of each decimal parameter.
std::string decimal(const int& value)
{
    return toString(value);
}

// The takes check of the account number, interval, timeout and port rows; both 0 and negatives
// fail it.
bool isPositive(const int& value)
{
    return value > 0;
}

// Lets rtp_tos take 0, its default, while still refusing negatives.
bool isNotNegative(const int& value)
{
    return value >= 0;
}

int audioModeFromString(const std::string& text)
{
    // Exact match only: "RTP" and "MC" are recognised, while "SIP", empty text, lower-case "rtp"
    // or anything else gives AudioModeSip.
    return text == "RTP"  ? AoIP::AudioModeRtp
           : text == "MC" ? AoIP::AudioModeMulticast
                          : AoIP::AudioModeSip;
}

int streamPatternFromString(const std::string& text)
{
    // Exact strings; "1-1" has no branch of its own and reaches StreamDiversity along with every
    // unknown text.
    if (text == "1-2")
        return AoIP::StreamBonding5050;
    if (text == "2-3")
        return AoIP::StreamBonding6633;
    if (text == "1-3")
        return AoIP::StreamBonding3366;
    return AoIP::StreamDiversity;
}

int kaTargetFromString(const std::string& text)
{
    // Empty text counts as 0, and only the number 1 selects target 1, so "2" or "-1" give 0.
    return numberOr<0>(text) == 1 ? 1 : 0;
}

int replicationFromString(const std::string& text)
{
    // "0", empty text and every unknown text give ReplicationNone.
    return text == "1"   ? AoIP::ReplicationShortDelay
           : text == "2" ? AoIP::ReplicationInterleaved
                         : AoIP::ReplicationNone;
}

int natTypeFromString(const std::string& text)
{
    // The order must match NatType from NatFailure onward; there is no word for NatUnknown.
    static const char* const words[] = {
        "failure",       "nat-open",      "nat-blocked",    "nat-symmetric-udp",
        "nat-full-cone", "nat-symmetric", "nat-restricted", "nat-port-restricted",
    };
    // A case-sensitive scan of the eight words. For example, "nat-full-cone" at index 4 gives
    // NatFailure + 4 = 5, which is NatFullCone.
    for (int i = 0; i < int(std::size(words)); ++i) {
        if (text == words[i])
            return AoIP::NatFailure + i;
    }
    // Text that matches no word, empty text included, gives NatUnknown.
    return AoIP::NatUnknown;
}

} // namespace

// The controller's own keys; the SIP accounts keep theirs. A number the
// parameter never takes (a port of 0, say) is ignored by its setter. The
// status keys at the end are only read; the version survives a reset.
const ParamTable<AoIP>& TComAoIPController::params()
{
    // clang-format off
    static const ParamTable<AoIP> table = {
        param(KeyAudioMode, &AoIP::audioMode, audioModeToString, audioModeFromString).resetTo(AudioModeSip),
        param(KeyStreamPattern, &AoIP::streamPattern, streamPatternToString, streamPatternFromString).resetTo(StreamDiversity),
        param(KeyDoubleCodec, &AoIP::doubleCodec, onOffString, isOn).resetTo(false),
        param(KeyDoubleStream, &AoIP::doubleStream, onOffString, isOn).resetTo(false),
        param(KeyJitterab, &AoIP::jitterab, onOffString, isOn).resetTo(false),
        param(KeySipMode, &AoIP::sipMode, onOffString, isOn).resetTo(false),
        param(KeySipAccCalls, &AoIP::sipAccCalls, onOffString, isOn).resetTo(false),
        param(KeySipChkCalls, &AoIP::sipChkCalls, onOffString, isOn).resetTo(false),
        param(KeySipUseUport2, &AoIP::sipUseUport2, onOffString, isOn).resetTo(false),
        param(KeySipSessTimers, &AoIP::sipSessTimers, onOffString, isOn).resetTo(false),
        param(KeyDrtpAccCalls, &AoIP::drtpAccCalls, onOffString, isOn).resetTo(false),
        param(KeyDrtpSendOnly, &AoIP::drtpSendOnly, onOffString, isOn).resetTo(false),
        param(KeyStunMode, &AoIP::stunMode, onOffString, isOn).resetTo(false),
        param(KeySipDefAccount, &AoIP::sipDefAccount, decimal, numberOr<1>).takes(isPositive).resetTo(1),
        param(KeySipKaInterval, &AoIP::sipKaInterval, decimal, numberOr<15>).takes(isPositive).resetTo(15),
        param(KeySipKaTarget, &AoIP::sipKaTarget, decimal, kaTargetFromString).resetTo(0),
        param(KeySipReRegTo, &AoIP::sipReRegTo, decimal, numberOr<300>).takes(isPositive).resetTo(300),
        param(KeySipUdpPort, &AoIP::sipUdpPort, decimal, numberOr<5060>).takes(isPositive).resetTo(5060),
        param(KeyRtpStartPort, &AoIP::rtpStartPort, decimal, numberOr<5004>).takes(isPositive).resetTo(5006),
        param(KeyDrtpRtpPort, &AoIP::drtpRtpPort, decimal, numberOr<9000>).takes(isPositive).resetTo(9000),
        param(KeyDrtpRelTimeout, &AoIP::drtpRelTimeout, decimal, numberOr<30>).takes(isPositive).resetTo(30),
        param(KeyRtpTos, &AoIP::rtpTos, decimal, numberOr<0>).takes(isNotNegative).resetTo(0),
        param(KeyMpEcmBfShift, &AoIP::mpEcmBfShift, mpEcmBfShiftToString, replicationFromString).resetTo(ReplicationNone),
        param(KeyStunServer, &AoIP::stunServer, latin1ToUtf8, utf8ToLatin1).resetTo(std::string()),
        param(KeySipProxy, &AoIP::sipProxy, latin1ToUtf8, utf8ToLatin1).resetTo(std::string()),
        param(KeyStunNatType, &AoIP::stunNatType, nullptr, natTypeFromString).resetTo(NatUnknown),
        param(KeyPublicAddr, &AoIP::publicAddr, nullptr, sameText).resetTo(std::string()),
        param(KeyAoipVersion, &AoIP::aoipVersion, nullptr, sameText),
    };
    // clang-format on
    return table;
}

// clang-format off
bool AoIP::setDoubleCodec(bool v, bool send) { return params().set(*this, &AoIP::doubleCodec, v, send); }
// Each setter passes a member pointer, so the table finds the row by member rather than by key and
// applies that row's takes check and wire formatter.
bool AoIP::setDoubleStream(bool v, bool send) { return params().set(*this, &AoIP::doubleStream, v, send); }
bool AoIP::setJitterab(bool v, bool send) { return params().set(*this, &AoIP::jitterab, v, send); }
bool AoIP::setSipMode(bool v, bool send) { return params().set(*this, &AoIP::sipMode, v, send); }
bool AoIP::setSipAccCalls(bool v, bool send) { return params().set(*this, &AoIP::sipAccCalls, v, send); }
bool AoIP::setSipChkCalls(bool v, bool send) { return params().set(*this, &AoIP::sipChkCalls, v, send); }
bool AoIP::setSipUseUport2(bool v, bool send) { return params().set(*this, &AoIP::sipUseUport2, v, send); }
bool AoIP::setSipSessTimers(bool v, bool send) { return params().set(*this, &AoIP::sipSessTimers, v, send); }
bool AoIP::setDrtpAccCalls(bool v, bool send) { return params().set(*this, &AoIP::drtpAccCalls, v, send); }
bool AoIP::setDrtpSendOnly(bool v, bool send) { return params().set(*this, &AoIP::drtpSendOnly, v, send); }
bool AoIP::setStunMode(bool v, bool send) { return params().set(*this, &AoIP::stunMode, v, send); }
// Its row has no takes check, so any int gets through; audioModeToString writes values other than
// 1 and 2 as "SIP".
bool AoIP::setAudioMode(int v, bool send) { return params().set(*this, &AoIP::audioMode, v, send); }
// Not screened either; streamPatternToString writes values other than 1 to 3 as "1-1".
bool AoIP::setStreamPattern(int v, bool send) { return params().set(*this, &AoIP::streamPattern, v, send); }
// Its row uses isPositive, so an account number of 0 or below is ignored and the call succeeds
// without any change.
bool AoIP::setSipDefAccount(int v, bool send) { return params().set(*this, &AoIP::sipDefAccount, v, send); }
bool AoIP::setSipKaInterval(int v, bool send) { return params().set(*this, &AoIP::sipKaInterval, v, send); }
// Not screened: decimal sends the number as it is, but kaTargetFromString reads back only 1 as 1,
// so a 2 that is sent comes back as 0.
bool AoIP::setSipKaTarget(int v, bool send) { return params().set(*this, &AoIP::sipKaTarget, v, send); }
bool AoIP::setSipReRegTo(int v, bool send) { return params().set(*this, &AoIP::sipReRegTo, v, send); }
bool AoIP::setSipUdpPort(int v, bool send) { return params().set(*this, &AoIP::sipUdpPort, v, send); }
bool AoIP::setRtpStartPort(int v, bool send) { return params().set(*this, &AoIP::rtpStartPort, v, send); }
bool AoIP::setDrtpRtpPort(int v, bool send) { return params().set(*this, &AoIP::drtpRtpPort, v, send); }
bool AoIP::setDrtpRelTimeout(int v, bool send) { return params().set(*this, &AoIP::drtpRelTimeout, v, send); }
// With isNotNegative, -1 is ignored while 0 is stored and sent.
bool AoIP::setRtpTos(int v, bool send) { return params().set(*this, &AoIP::rtpTos, v, send); }
// Not screened; mpEcmBfShiftToString sends any value other than 1 or 2 as "0".
bool AoIP::setMpEcmBfShift(int v, bool send) { return params().set(*this, &AoIP::mpEcmBfShift, v, send); }
// The string rows have no takes check and convert text through latin1ToUtf8 and utf8ToLatin1.
bool AoIP::setStunServer(const std::string& v, bool send) { return params().set(*this, &AoIP::stunServer, v, send); }
bool AoIP::setSipProxy(const std::string& v, bool send) { return params().set(*this, &AoIP::sipProxy, v, send); }

// Parsers find the row by key and store the value without sending; parseSetting and parseStatus
// call the table the same way.
bool AoIP::parseDoubleCodec(const std::string& t) { return params().parse(*this, KeyDoubleCodec, t); }
bool AoIP::parseDoubleStream(const std::string& t) { return params().parse(*this, KeyDoubleStream, t); }
bool AoIP::parseJitterab(const std::string& t) { return params().parse(*this, KeyJitterab, t); }
bool AoIP::parseSipMode(const std::string& t) { return params().parse(*this, KeySipMode, t); }
bool AoIP::parseSipAccCalls(const std::string& t) { return params().parse(*this, KeySipAccCalls, t); }
bool AoIP::parseSipChkCalls(const std::string& t) { return params().parse(*this, KeySipChkCalls, t); }
bool AoIP::parseSipUseUport2(const std::string& t) { return params().parse(*this, KeySipUseUport2, t); }
bool AoIP::parseSipSessTimers(const std::string& t) { return params().parse(*this, KeySipSessTimers, t); }
bool AoIP::parseDrtpAccCalls(const std::string& t) { return params().parse(*this, KeyDrtpAccCalls, t); }
bool AoIP::parseDrtpSendOnly(const std::string& t) { return params().parse(*this, KeyDrtpSendOnly, t); }
bool AoIP::parseStunMode(const std::string& t) { return params().parse(*this, KeyStunMode, t); }
bool AoIP::parseAudioMode(const std::string& t) { return params().parse(*this, KeyAudioMode, t); }
bool AoIP::parseStreamPattern(const std::string& t) { return params().parse(*this, KeyStreamPattern, t); }
// Empty text stores 1, the row's empty default.
bool AoIP::parseSipDefAccount(const std::string& t) { return params().parse(*this, KeySipDefAccount, t); }
bool AoIP::parseSipKaInterval(const std::string& t) { return params().parse(*this, KeySipKaInterval, t); }
bool AoIP::parseSipKaTarget(const std::string& t) { return params().parse(*this, KeySipKaTarget, t); }
bool AoIP::parseSipReRegTo(const std::string& t) { return params().parse(*this, KeySipReRegTo, t); }
// Empty text stores 5060, while "5062" stores 5062.
bool AoIP::parseSipUdpPort(const std::string& t) { return params().parse(*this, KeySipUdpPort, t); }
bool AoIP::parseRtpStartPort(const std::string& t) { return params().parse(*this, KeyRtpStartPort, t); }
bool AoIP::parseDrtpRtpPort(const std::string& t) { return params().parse(*this, KeyDrtpRtpPort, t); }
bool AoIP::parseDrtpRelTimeout(const std::string& t) { return params().parse(*this, KeyDrtpRelTimeout, t); }
// Empty text stores 0, which isNotNegative would also accept from a setter.
bool AoIP::parseRtpTos(const std::string& t) { return params().parse(*this, KeyRtpTos, t); }
bool AoIP::parseMpEcmBfShift(const std::string& t) { return params().parse(*this, KeyMpEcmBfShift, t); }
bool AoIP::parseStunServer(const std::string& t) { return params().parse(*this, KeyStunServer, t); }
bool AoIP::parseSipProxy(const std::string& t) { return params().parse(*this, KeySipProxy, t); }
// A status row with a null wire formatter, so this key can be parsed and fetched but never
// written.
bool AoIP::parseStunNatType(const std::string& t) { return params().parse(*this, KeyStunNatType, t); }
// sameText stores the text as it is received.
bool AoIP::parsePublicAddr(const std::string& t) { return params().parse(*this, KeyPublicAddr, t); }

// Each fetch hands the table and one key to fetchKey.
bool AoIP::fetchDoubleCodec() { return fetchKey(params(), KeyDoubleCodec); }
bool AoIP::fetchDoubleStream() { return fetchKey(params(), KeyDoubleStream); }
bool AoIP::fetchJitterab() { return fetchKey(params(), KeyJitterab); }
bool AoIP::fetchSipMode() { return fetchKey(params(), KeySipMode); }
bool AoIP::fetchSipAccCalls() { return fetchKey(params(), KeySipAccCalls); }
bool AoIP::fetchSipChkCalls() { return fetchKey(params(), KeySipChkCalls); }
bool AoIP::fetchSipUseUport2() { return fetchKey(params(), KeySipUseUport2); }
bool AoIP::fetchSipSessTimers() { return fetchKey(params(), KeySipSessTimers); }
bool AoIP::fetchDrtpAccCalls() { return fetchKey(params(), KeyDrtpAccCalls); }
bool AoIP::fetchDrtpSendOnly() { return fetchKey(params(), KeyDrtpSendOnly); }
bool AoIP::fetchStunMode() { return fetchKey(params(), KeyStunMode); }
bool AoIP::fetchAudioMode() { return fetchKey(params(), KeyAudioMode); }
bool AoIP::fetchStreamPattern() { return fetchKey(params(), KeyStreamPattern); }
bool AoIP::fetchSipDefAccount() { return fetchKey(params(), KeySipDefAccount); }
bool AoIP::fetchSipKaInterval() { return fetchKey(params(), KeySipKaInterval); }
bool AoIP::fetchSipKaTarget() { return fetchKey(params(), KeySipKaTarget); }
bool AoIP::fetchSipReRegTo() { return fetchKey(params(), KeySipReRegTo); }
bool AoIP::fetchSipUdpPort() { return fetchKey(params(), KeySipUdpPort); }
bool AoIP::fetchRtpStartPort() { return fetchKey(params(), KeyRtpStartPort); }
bool AoIP::fetchDrtpRtpPort() { return fetchKey(params(), KeyDrtpRtpPort); }
bool AoIP::fetchDrtpRelTimeout() { return fetchKey(params(), KeyDrtpRelTimeout); }
bool AoIP::fetchRtpTos() { return fetchKey(params(), KeyRtpTos); }
bool AoIP::fetchMpEcmBfShift() { return fetchKey(params(), KeyMpEcmBfShift); }
bool AoIP::fetchStunServer() { return fetchKey(params(), KeyStunServer); }
bool AoIP::fetchSipProxy() { return fetchKey(params(), KeySipProxy); }
// The NAT type has no setter, so apart from a reset only fetches, reads and parses change it.
bool AoIP::fetchStunNatType() { return fetchKey(params(), KeyStunNatType); }
bool AoIP::fetchPublicAddr() { return fetchKey(params(), KeyPublicAddr); }
// clang-format on
