#include "TComMobileController.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"

const std::string TComMobileController::keyMode = "mode";
const std::string TComMobileController::keyManufacturer = "manufacturer";
const std::string TComMobileController::keyModel = "model";
const std::string TComMobileController::keyRevision = "revision";
const std::string TComMobileController::keyImei = "imei";
const std::string TComMobileController::keyImsi = "imsi";
const std::string TComMobileController::keyEchoCancel = "echo_cancel";
const std::string TComMobileController::keyNoiseGate = "noise_gate";
const std::string TComMobileController::keyDiversity = "diversity";
const std::string TComMobileController::keyRat = "rat";
const std::string TComMobileController::keyPlmn = "plmn";
const std::string TComMobileController::keyPinPersistent = "pin_persistent";
const std::string TComMobileController::keyApn = "apn";
const std::string TComMobileController::keyMsisdn = "msisdn";
const std::string TComMobileController::keyDataConnection = "data_connection";
const std::string TComMobileController::keyDataConnectionState = "data_connection_state";
const std::string TComMobileController::keyUsername = "username";
const std::string TComMobileController::keyPassword = "password";
const std::string TComMobileController::keyAuthentication = "authentication";
const std::string TComMobileController::keyRegistrationState = "registration_state";
const std::string TComMobileController::keyOperatorLong = "operator_long";
const std::string TComMobileController::keyOperatorShort = "operator_short";
const std::string TComMobileController::keySignalQuality = "signal_quality";
const std::string TComMobileController::keySignalQualityDbm = "signal_quality_dbm";
const std::string TComMobileController::keyTechnology = "technology";

TComMobileController::TComMobileController(zel::CCom* com) : TComNetworkController(com, TypeMobile)
{
}

TComMobileController::~TComMobileController() = default;

// ---------------------------------------------------------------------------
// Wire words

std::string TComMobileController::modeToString(int value)
{
    return value == ModeData ? "data" : "gsm_voice";
}

int TComMobileController::modeFromString(const std::string& text)
{
    if (text == "gsm_voice")
        return ModeGsmVoice;
    if (text == "data")
        return ModeData;
    return -1;
}

namespace {
const char* const kRatWords[] = {"auto",       "only UMTS",   "only GSM",
                                 "UMTS first", "GSM first",   "only GSM UMTS",
                                 "only LTE",   "only LTE 5G", "only 5G"};
constexpr int kRatCount = int(sizeof(kRatWords) / sizeof(kRatWords[0]));
} // namespace

std::string TComMobileController::ratToString(int value)
{
    return (value >= RatOnlyUmts && value < kRatCount) ? kRatWords[value] : kRatWords[RatAuto];
}

int TComMobileController::ratFromString(const std::string& text)
{
    for (int i = 0; i < kRatCount; ++i) {
        if (text == kRatWords[i])
            return i;
    }
    return -1;
}

std::string TComMobileController::authenticationToString(int value)
{
    if (value == AuthPap)
        return "PAP";
    if (value == AuthChap)
        return "CHAP";
    return std::string();
}

int TComMobileController::authenticationFromString(const std::string& text)
{
    if (text == "PAP")
        return AuthPap;
    if (text == "CHAP")
        return AuthChap;
    return AuthNone;
}

int TComMobileController::technologyFromString(const std::string& text)
{
    if (text.empty())
        return TechnologyUnknown;
    if (text == "GSM" || text == "GSM COMPACT" || text == "GPRS" || text == "EDGE")
        return Technology2g;
    if (text == "LTE")
        return TechnologyLte;
    if (text == "5G")
        return Technology5g;
    return Technology3g;
}

// ---------------------------------------------------------------------------
// Setters

bool TComMobileController::setMode(int value, bool send)
{
    return storeParam(mode, value, send && value != -1, keyMode, modeToString(value));
}

bool TComMobileController::setModeText(const std::string& word, bool send)
{
    return setMode(modeFromString(word), send);
}

bool TComMobileController::setRat(int value, bool send)
{
    return storeParam(rat, value, send && value != -1, keyRat, ratToString(value));
}

// The operator selection makes the modem search the networks, which takes
// longer than an ordinary setting; an empty choice means automatic selection.
bool TComMobileController::setPlmn(const std::string& value, bool send)
{
    if (value == plmn)
        return true;
    const std::string chosen = value.empty() ? std::string("auto") : value;
    if (send) {
        RpcParams request = networkRequest(true);
        request.setValue(keyPlmn, chosen, 0, ',');
        if (rpc().callCount(request, PlmnTimeoutMs) != 3)
            return false;
    }
    plmn = chosen;
    return true;
}

bool TComMobileController::setApn(const std::string& value, bool send)
{
    return storeParam(apn, value, send, keyApn, value);
}

bool TComMobileController::setUsername(const std::string& value, bool send)
{
    return storeParam(username, value, send, keyUsername, value);
}

bool TComMobileController::setPassword(const std::string& value, bool send)
{
    return storeParam(password, value, send, keyPassword, value);
}

bool TComMobileController::setAuthentication(int value, bool send)
{
    return storeParam(authentication, value, send, keyAuthentication,
                      authenticationToString(value));
}

bool TComMobileController::setPinPersistent(bool value, bool send)
{
    return storeParam(pinPersistent, value, send, keyPinPersistent, flagText(value));
}

bool TComMobileController::setDataConnection(bool value, bool send)
{
    return storeParam(dataConnection, value, send, keyDataConnection, flagText(value));
}

bool TComMobileController::setEchoCancel(bool value, bool send)
{
    return storeParam(echoCancel, value, send, keyEchoCancel, flagText(value));
}

bool TComMobileController::setNoiseGate(bool value, bool send)
{
    return storeParam(noiseGate, value, send, keyNoiseGate, flagText(value));
}

bool TComMobileController::setDiversity(bool value, bool send)
{
    return storeParam(diversity, value, send, keyDiversity, flagText(value));
}

bool TComMobileController::setNetworkQuality(int value, bool send)
{
    return storeParam(networkQuality, value, send && value != -1, KeyNetworkQuality,
                      networkQualityToString(value));
}

bool TComMobileController::setAjbProfile(int value, bool send)
{
    return storeParam(ajbProfile, value, send && value != -1, KeyAjbProfile,
                      ajbProfileToString(value));
}

// ---------------------------------------------------------------------------
// Parsers

bool TComMobileController::parseMode(const std::string& text)
{
    return setMode(modeFromString(text), false);
}

bool TComMobileController::parseRat(const std::string& text)
{
    return setRat(ratFromString(text), false);
}

bool TComMobileController::parsePlmn(const std::string& text)
{
    return setPlmn(text.empty() ? std::string("auto") : text, false);
}

bool TComMobileController::parseApn(const std::string& text)
{
    return setApn(text, false);
}

bool TComMobileController::parseUsername(const std::string& text)
{
    return setUsername(text, false);
}

bool TComMobileController::parsePassword(const std::string& text)
{
    return setPassword(text, false);
}

bool TComMobileController::parseAuthentication(const std::string& text)
{
    return setAuthentication(authenticationFromString(text), false);
}

bool TComMobileController::parsePinPersistent(const std::string& text)
{
    return setPinPersistent(isOn(text), false);
}

bool TComMobileController::parseDataConnection(const std::string& text)
{
    return setDataConnection(isOn(text), false);
}

bool TComMobileController::parseEchoCancel(const std::string& text)
{
    supportedOptions |= OptionEchoCancel;
    return setEchoCancel(isOn(text), false);
}

bool TComMobileController::parseNoiseGate(const std::string& text)
{
    supportedOptions |= OptionNoiseGate;
    return setNoiseGate(isOn(text), false);
}

bool TComMobileController::parseDiversity(const std::string& text)
{
    supportedOptions |= OptionDiversity;
    return setDiversity(isOn(text), false);
}

bool TComMobileController::parseNetworkQuality(const std::string& text)
{
    return setNetworkQuality(networkQualityFromString(text), false);
}

bool TComMobileController::parseAjbProfile(const std::string& text)
{
    return setAjbProfile(ajbProfileFromString(text), false);
}

bool TComMobileController::parseManufacturer(const std::string& text)
{
    manufacturer = text;
    return true;
}

bool TComMobileController::parseModel(const std::string& text)
{
    model = text;
    return true;
}

bool TComMobileController::parseRevision(const std::string& text)
{
    revision = text;
    return true;
}

bool TComMobileController::parseImei(const std::string& text)
{
    imei = text;
    return true;
}

bool TComMobileController::parseImsi(const std::string& text)
{
    imsi = text;
    return true;
}

bool TComMobileController::parseMsisdn(const std::string& text)
{
    msisdn = text;
    return true;
}

// The modem puts a cause text in place of the operator name while it is not
// registered; such a text is no name and must not replace the one we have.
bool TComMobileController::parseOperatorLong(const std::string& text)
{
    if (causeToState(text) == MobileReady)
        operatorLong = text;
    return true;
}

bool TComMobileController::parseOperatorShort(const std::string& text)
{
    if (causeToState(text) == MobileReady)
        operatorShort = text;
    return true;
}

bool TComMobileController::parseSignalQuality(const std::string& text)
{
    signalQuality = signalFigure(text);
    return true;
}

bool TComMobileController::parseTechnology(const std::string& text)
{
    technology = technologyFromString(text);
    return true;
}

bool TComMobileController::parseDataConnectionState(const std::string& text)
{
    dataConnectionState = dataConnectionStateFromString(text);
    return true;
}

const std::map<std::string, TComMobileController::Parser>& TComMobileController::parsers()
{
    static const std::map<std::string, Parser> table = {
        {keyMode, &TComMobileController::parseMode},
        {keyManufacturer, &TComMobileController::parseManufacturer},
        {keyModel, &TComMobileController::parseModel},
        {keyRevision, &TComMobileController::parseRevision},
        {keyImei, &TComMobileController::parseImei},
        {keyImsi, &TComMobileController::parseImsi},
        {keyEchoCancel, &TComMobileController::parseEchoCancel},
        {keyNoiseGate, &TComMobileController::parseNoiseGate},
        {keyDiversity, &TComMobileController::parseDiversity},
        {keyRat, &TComMobileController::parseRat},
        {keyPlmn, &TComMobileController::parsePlmn},
        {keyPinPersistent, &TComMobileController::parsePinPersistent},
        {keyApn, &TComMobileController::parseApn},
        {keyMsisdn, &TComMobileController::parseMsisdn},
        {keyDataConnection, &TComMobileController::parseDataConnection},
        {keyDataConnectionState, &TComMobileController::parseDataConnectionState},
        {keyUsername, &TComMobileController::parseUsername},
        {keyPassword, &TComMobileController::parsePassword},
        {keyAuthentication, &TComMobileController::parseAuthentication},
        {keyOperatorLong, &TComMobileController::parseOperatorLong},
        {keyOperatorShort, &TComMobileController::parseOperatorShort},
        {keySignalQuality, &TComMobileController::parseSignalQuality},
        {keySignalQualityDbm, &TComMobileController::parseSignalQuality},
        {keyTechnology, &TComMobileController::parseTechnology},
        {KeyNetworkQuality, &TComMobileController::parseNetworkQuality},
        {KeyAjbProfile, &TComMobileController::parseAjbProfile},
    };
    return table;
}

// ---------------------------------------------------------------------------
// One-key reads

// A modem without the option refuses its key: it then counts as unsupported.
bool TComMobileController::fetchOption(const std::string& key, Parser parser)
{
    if (fetchKey(key, parser))
        return true;
    supportedOptions &= ~optionBit(key);
    return false;
}

quint32 TComMobileController::optionBit(const std::string& key)
{
    if (key == keyEchoCancel)
        return OptionEchoCancel;
    if (key == keyNoiseGate)
        return OptionNoiseGate;
    if (key == keyDiversity)
        return OptionDiversity;
    return 0;
}

bool TComMobileController::fetchMode()
{
    return fetchKey(keyMode, &TComMobileController::parseMode);
}
bool TComMobileController::fetchRat()
{
    return fetchKey(keyRat, &TComMobileController::parseRat);
}
bool TComMobileController::fetchPlmn()
{
    return fetchKey(keyPlmn, &TComMobileController::parsePlmn);
}
bool TComMobileController::fetchApn()
{
    return fetchKey(keyApn, &TComMobileController::parseApn);
}

bool TComMobileController::fetchUsername()
{
    return fetchKey(keyUsername, &TComMobileController::parseUsername);
}

bool TComMobileController::fetchPassword()
{
    return fetchKey(keyPassword, &TComMobileController::parsePassword);
}

bool TComMobileController::fetchAuthentication()
{
    return fetchKey(keyAuthentication, &TComMobileController::parseAuthentication);
}

bool TComMobileController::fetchPinPersistent()
{
    return fetchKey(keyPinPersistent, &TComMobileController::parsePinPersistent);
}

bool TComMobileController::fetchDataConnection()
{
    return fetchKey(keyDataConnection, &TComMobileController::parseDataConnection);
}

bool TComMobileController::fetchEchoCancel()
{
    return fetchOption(keyEchoCancel, &TComMobileController::parseEchoCancel);
}

bool TComMobileController::fetchNoiseGate()
{
    return fetchOption(keyNoiseGate, &TComMobileController::parseNoiseGate);
}

bool TComMobileController::fetchDiversity()
{
    return fetchOption(keyDiversity, &TComMobileController::parseDiversity);
}

bool TComMobileController::fetchNetworkQuality()
{
    return fetchKey(KeyNetworkQuality, &TComMobileController::parseNetworkQuality);
}

bool TComMobileController::fetchAjbProfile()
{
    return fetchKey(KeyAjbProfile, &TComMobileController::parseAjbProfile);
}

bool TComMobileController::fetchDataConnectionState()
{
    return fetchKey(keyDataConnectionState, &TComMobileController::parseDataConnectionState);
}

// ---------------------------------------------------------------------------
// Offered choices

bool TComMobileController::fetchChoices(const std::string& key,
                                        const std::map<std::string, quint32>& bits)
{
    std::vector<std::string> items;
    if (!getValueList(key, items, true))
        return false;
    for (const std::string& item : items) {
        const auto it = bits.find(item);
        if (it != bits.end())
            supportedOptions |= it->second;
    }
    return true;
}

bool TComMobileController::fetchModeChoices()
{
    static const std::map<std::string, quint32> bits = {
        {modeToString(ModeGsmVoice), OptionModeGsmVoice},
        {modeToString(ModeData), OptionModeData},
    };
    return fetchChoices(keyMode, bits);
}

bool TComMobileController::fetchRatChoices()
{
    static const std::map<std::string, quint32> bits = [] {
        std::map<std::string, quint32> table;
        for (int i = 0; i < kRatCount; ++i)
            table.emplace(kRatWords[i], quint32(OptionRatAuto) << i);
        return table;
    }();
    return fetchChoices(keyRat, bits);
}

bool TComMobileController::fetchAuthenticationChoices()
{
    static const std::map<std::string, quint32> bits = {
        {authenticationToString(AuthPap), OptionAuthPap},
        {authenticationToString(AuthChap), OptionAuthChap},
    };
    return fetchChoices(keyAuthentication, bits);
}
