// The per-parameter operations of the AoIP controller: setters, parsers of
// the device's wire text and single-key fetches. None of them emits a signal.
#include "TComAoIPController.h"

#include "Conversions.h"

namespace {

// A decimal parameter: the device leaves it empty when it has no value, and
// that empty text stands for the parameter's default.
int numberOr(const std::string& text, int emptyValue)
{
    return text.empty() ? emptyValue : toInt(text);
}

} // namespace

bool TComAoIPController::setFlag(bool& field, bool value, bool send, const std::string& key)
{
    return storeParam(field, value, send, key, onOffString(value));
}

bool TComAoIPController::setText(std::string& field, const std::string& value, bool send,
                                 const std::string& key)
{
    return storeParam(field, value, send, key, latin1ToUtf8(value));
}

bool TComAoIPController::fetch(const std::string& key, Parser parse)
{
    std::string value;
    if (!getParam(key, value, true))
        return false;
    return (this->*parse)(value);
}

// Setters.

bool TComAoIPController::setAudioMode(int value, bool send)
{
    return storeParam(audioMode, value, send, KeyAudioMode, audioModeToString(value));
}

bool TComAoIPController::setStreamPattern(int value, bool send)
{
    return storeParam(streamPattern, value, send, KeyStreamPattern, streamPatternToString(value));
}

bool TComAoIPController::setDoubleCodec(bool value, bool send)
{
    return setFlag(doubleCodec, value, send, KeyDoubleCodec);
}

bool TComAoIPController::setDoubleStream(bool value, bool send)
{
    return setFlag(doubleStream, value, send, KeyDoubleStream);
}

bool TComAoIPController::setJitterab(bool value, bool send)
{
    return setFlag(jitterab, value, send, KeyJitterab);
}

bool TComAoIPController::setSipMode(bool value, bool send)
{
    return setFlag(sipMode, value, send, KeySipMode);
}

bool TComAoIPController::setSipAccCalls(bool value, bool send)
{
    return setFlag(sipAccCalls, value, send, KeySipAccCalls);
}

bool TComAoIPController::setSipChkCalls(bool value, bool send)
{
    return setFlag(sipChkCalls, value, send, KeySipChkCalls);
}

bool TComAoIPController::setSipUseUport2(bool value, bool send)
{
    return setFlag(sipUseUport2, value, send, KeySipUseUport2);
}

bool TComAoIPController::setSipSessTimers(bool value, bool send)
{
    return setFlag(sipSessTimers, value, send, KeySipSessTimers);
}

bool TComAoIPController::setDrtpAccCalls(bool value, bool send)
{
    return setFlag(drtpAccCalls, value, send, KeyDrtpAccCalls);
}

bool TComAoIPController::setDrtpSendOnly(bool value, bool send)
{
    return setFlag(drtpSendOnly, value, send, KeyDrtpSendOnly);
}

bool TComAoIPController::setStunMode(bool value, bool send)
{
    return setFlag(stunMode, value, send, KeyStunMode);
}

bool TComAoIPController::setSipDefAccount(int value, bool send)
{
    return value <= 0 || storeParam(sipDefAccount, value, send, KeySipDefAccount, toString(value));
}

bool TComAoIPController::setSipKaInterval(int value, bool send)
{
    return value <= 0 || storeParam(sipKaInterval, value, send, KeySipKaInterval, toString(value));
}

bool TComAoIPController::setSipKaTarget(int value, bool send)
{
    return storeParam(sipKaTarget, value, send, KeySipKaTarget, toString(value));
}

bool TComAoIPController::setSipReRegTo(int value, bool send)
{
    return value <= 0 || storeParam(sipReRegTo, value, send, KeySipReRegTo, toString(value));
}

bool TComAoIPController::setSipUdpPort(int value, bool send)
{
    return value <= 0 || storeParam(sipUdpPort, value, send, KeySipUdpPort, toString(value));
}

bool TComAoIPController::setRtpStartPort(int value, bool send)
{
    return value <= 0 || storeParam(rtpStartPort, value, send, KeyRtpStartPort, toString(value));
}

bool TComAoIPController::setDrtpRtpPort(int value, bool send)
{
    return value <= 0 || storeParam(drtpRtpPort, value, send, KeyDrtpRtpPort, toString(value));
}

bool TComAoIPController::setDrtpRelTimeout(int value, bool send)
{
    return value <= 0 ||
           storeParam(drtpRelTimeout, value, send, KeyDrtpRelTimeout, toString(value));
}

bool TComAoIPController::setRtpTos(int value, bool send)
{
    return value < 0 || storeParam(rtpTos, value, send, KeyRtpTos, toString(value));
}

bool TComAoIPController::setMpEcmBfShift(int value, bool send)
{
    return storeParam(mpEcmBfShift, value, send, KeyMpEcmBfShift, mpEcmBfShiftToString(value));
}

bool TComAoIPController::setStunServer(const std::string& value, bool send)
{
    return setText(stunServer, value, send, KeyStunServer);
}

bool TComAoIPController::setSipProxy(const std::string& value, bool send)
{
    return setText(sipProxy, value, send, KeySipProxy);
}

// Parsers.

bool TComAoIPController::parseAudioMode(const std::string& text)
{
    const int mode = text == "RTP"  ? AudioModeRtp
                     : text == "MC" ? AudioModeMulticast
                                    : AudioModeSip;
    return setAudioMode(mode, false);
}

bool TComAoIPController::parseStreamPattern(const std::string& text)
{
    int pattern = StreamDiversity;
    if (text == "1-2")
        pattern = StreamBonding5050;
    else if (text == "2-3")
        pattern = StreamBonding6633;
    else if (text == "1-3")
        pattern = StreamBonding3366;
    return setStreamPattern(pattern, false);
}

bool TComAoIPController::parseDoubleCodec(const std::string& text)
{
    return setDoubleCodec(isOn(text), false);
}

bool TComAoIPController::parseDoubleStream(const std::string& text)
{
    return setDoubleStream(isOn(text), false);
}

bool TComAoIPController::parseJitterab(const std::string& text)
{
    return setJitterab(isOn(text), false);
}

bool TComAoIPController::parseSipMode(const std::string& text)
{
    return setSipMode(isOn(text), false);
}

bool TComAoIPController::parseSipAccCalls(const std::string& text)
{
    return setSipAccCalls(isOn(text), false);
}

bool TComAoIPController::parseSipChkCalls(const std::string& text)
{
    return setSipChkCalls(isOn(text), false);
}

bool TComAoIPController::parseSipUseUport2(const std::string& text)
{
    return setSipUseUport2(isOn(text), false);
}

bool TComAoIPController::parseSipSessTimers(const std::string& text)
{
    return setSipSessTimers(isOn(text), false);
}

bool TComAoIPController::parseDrtpAccCalls(const std::string& text)
{
    return setDrtpAccCalls(isOn(text), false);
}

bool TComAoIPController::parseDrtpSendOnly(const std::string& text)
{
    return setDrtpSendOnly(isOn(text), false);
}

bool TComAoIPController::parseStunMode(const std::string& text)
{
    return setStunMode(isOn(text), false);
}

bool TComAoIPController::parseSipDefAccount(const std::string& text)
{
    return setSipDefAccount(numberOr(text, 1), false);
}

bool TComAoIPController::parseSipKaInterval(const std::string& text)
{
    return setSipKaInterval(numberOr(text, 15), false);
}

bool TComAoIPController::parseSipKaTarget(const std::string& text)
{
    return setSipKaTarget(numberOr(text, 0) == 1 ? 1 : 0, false);
}

bool TComAoIPController::parseSipReRegTo(const std::string& text)
{
    return setSipReRegTo(numberOr(text, 300), false);
}

bool TComAoIPController::parseSipUdpPort(const std::string& text)
{
    return setSipUdpPort(numberOr(text, 5060), false);
}

bool TComAoIPController::parseRtpStartPort(const std::string& text)
{
    return setRtpStartPort(numberOr(text, 5004), false);
}

bool TComAoIPController::parseDrtpRtpPort(const std::string& text)
{
    return setDrtpRtpPort(numberOr(text, 9000), false);
}

bool TComAoIPController::parseDrtpRelTimeout(const std::string& text)
{
    return setDrtpRelTimeout(numberOr(text, 30), false);
}

bool TComAoIPController::parseRtpTos(const std::string& text)
{
    return setRtpTos(numberOr(text, 0), false);
}

bool TComAoIPController::parseMpEcmBfShift(const std::string& text)
{
    const int replication = text == "1"   ? ReplicationShortDelay
                            : text == "2" ? ReplicationInterleaved
                                          : ReplicationNone;
    return setMpEcmBfShift(replication, false);
}

bool TComAoIPController::parseStunServer(const std::string& text)
{
    return setStunServer(utf8ToLatin1(text), false);
}

bool TComAoIPController::parseSipProxy(const std::string& text)
{
    return setSipProxy(utf8ToLatin1(text), false);
}

bool TComAoIPController::parseStunNatType(const std::string& text)
{
    static const char* const words[] = {
        "failure",       "nat-open",      "nat-blocked",    "nat-symmetric-udp",
        "nat-full-cone", "nat-symmetric", "nat-restricted", "nat-port-restricted",
    };
    stunNatType = NatUnknown;
    for (int i = 0; i < int(std::size(words)); ++i) {
        if (text == words[i])
            stunNatType = NatFailure + i;
    }
    return true;
}

bool TComAoIPController::parsePublicAddr(const std::string& text)
{
    publicAddr = text;
    return true;
}

// Fetches.

bool TComAoIPController::fetchAudioMode()
{
    return fetch(KeyAudioMode, &TComAoIPController::parseAudioMode);
}

bool TComAoIPController::fetchStreamPattern()
{
    return fetch(KeyStreamPattern, &TComAoIPController::parseStreamPattern);
}

bool TComAoIPController::fetchDoubleCodec()
{
    return fetch(KeyDoubleCodec, &TComAoIPController::parseDoubleCodec);
}

bool TComAoIPController::fetchDoubleStream()
{
    return fetch(KeyDoubleStream, &TComAoIPController::parseDoubleStream);
}

bool TComAoIPController::fetchJitterab()
{
    return fetch(KeyJitterab, &TComAoIPController::parseJitterab);
}

bool TComAoIPController::fetchSipMode()
{
    return fetch(KeySipMode, &TComAoIPController::parseSipMode);
}

bool TComAoIPController::fetchSipAccCalls()
{
    return fetch(KeySipAccCalls, &TComAoIPController::parseSipAccCalls);
}

bool TComAoIPController::fetchSipChkCalls()
{
    return fetch(KeySipChkCalls, &TComAoIPController::parseSipChkCalls);
}

bool TComAoIPController::fetchSipUseUport2()
{
    return fetch(KeySipUseUport2, &TComAoIPController::parseSipUseUport2);
}

bool TComAoIPController::fetchSipSessTimers()
{
    return fetch(KeySipSessTimers, &TComAoIPController::parseSipSessTimers);
}

bool TComAoIPController::fetchDrtpAccCalls()
{
    return fetch(KeyDrtpAccCalls, &TComAoIPController::parseDrtpAccCalls);
}

bool TComAoIPController::fetchDrtpSendOnly()
{
    return fetch(KeyDrtpSendOnly, &TComAoIPController::parseDrtpSendOnly);
}

bool TComAoIPController::fetchStunMode()
{
    return fetch(KeyStunMode, &TComAoIPController::parseStunMode);
}

bool TComAoIPController::fetchSipDefAccount()
{
    return fetch(KeySipDefAccount, &TComAoIPController::parseSipDefAccount);
}

bool TComAoIPController::fetchSipKaInterval()
{
    return fetch(KeySipKaInterval, &TComAoIPController::parseSipKaInterval);
}

bool TComAoIPController::fetchSipKaTarget()
{
    return fetch(KeySipKaTarget, &TComAoIPController::parseSipKaTarget);
}

bool TComAoIPController::fetchSipReRegTo()
{
    return fetch(KeySipReRegTo, &TComAoIPController::parseSipReRegTo);
}

bool TComAoIPController::fetchSipUdpPort()
{
    return fetch(KeySipUdpPort, &TComAoIPController::parseSipUdpPort);
}

bool TComAoIPController::fetchRtpStartPort()
{
    return fetch(KeyRtpStartPort, &TComAoIPController::parseRtpStartPort);
}

bool TComAoIPController::fetchDrtpRtpPort()
{
    return fetch(KeyDrtpRtpPort, &TComAoIPController::parseDrtpRtpPort);
}

bool TComAoIPController::fetchDrtpRelTimeout()
{
    return fetch(KeyDrtpRelTimeout, &TComAoIPController::parseDrtpRelTimeout);
}

bool TComAoIPController::fetchRtpTos()
{
    return fetch(KeyRtpTos, &TComAoIPController::parseRtpTos);
}

bool TComAoIPController::fetchMpEcmBfShift()
{
    return fetch(KeyMpEcmBfShift, &TComAoIPController::parseMpEcmBfShift);
}

bool TComAoIPController::fetchStunServer()
{
    return fetch(KeyStunServer, &TComAoIPController::parseStunServer);
}

bool TComAoIPController::fetchSipProxy()
{
    return fetch(KeySipProxy, &TComAoIPController::parseSipProxy);
}

bool TComAoIPController::fetchStunNatType()
{
    return fetch(KeyStunNatType, &TComAoIPController::parseStunNatType);
}

bool TComAoIPController::fetchPublicAddr()
{
    return fetch(KeyPublicAddr, &TComAoIPController::parsePublicAddr);
}
