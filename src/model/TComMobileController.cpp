/*
 * Implements the mobile controller's wire words and its parameter table, plus the one-line
 * setters, parsers and fetchers that route through that table. Each of those names a cache field
 * or key, and the static table from params() converts, sends and stores. Only the operator
 * selection, the three option keys and the two operator names take their own path. Option bits in
 * supportedOptions are set when the device answers an option key or offers a choice, and cleared
 * when an option fetch fails. TComMobileController_Operations.cpp reads, writes and resets through
 * the same table.
 */
#include "TComMobileController.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"

// The key words the device uses on the wire. The table, the requests and the notification handlers
// all look values up by these exact strings.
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
    // Any value other than ModeData, including the unknown -1, becomes "gsm_voice".
    return value == ModeData ? "data" : "gsm_voice";
}

int TComMobileController::modeFromString(const std::string& text)
{
    // Exact, case-sensitive match. Any other word gives -1, which fails the isKnown check the
    // table uses for sending.
    if (text == "gsm_voice")
        return ModeGsmVoice;
    if (text == "data")
        return ModeData;
    return -1;
}

namespace {
// Indexed by the Rat enum values, so the order must match the enum: index 6 is "only LTE" for
// RatOnlyLte. fetchRatChoices also derives the option bits from these positions.
const char* const kRatWords[] = {"auto",       "only UMTS",   "only GSM",
                                 "UMTS first", "GSM first",   "only GSM UMTS",
                                 "only LTE",   "only LTE 5G", "only 5G"};
constexpr int kRatCount = int(sizeof(kRatWords) / sizeof(kRatWords[0]));
} // namespace

std::string TComMobileController::ratToString(int value)
{
    // Out-of-range values fall back to "auto": -1 and 9 both give kRatWords[0], while 6 gives
    // "only LTE". RatAuto itself takes the fallback branch and gets the same word.
    return (value >= RatOnlyUmts && value < kRatCount) ? kRatWords[value] : kRatWords[RatAuto];
}

int TComMobileController::ratFromString(const std::string& text)
{
    // Linear search whose index equals the Rat value; an unknown word gives -1.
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
    // AuthNone and any unknown value map to an empty word.
    return std::string();
}

int TComMobileController::authenticationFromString(const std::string& text)
{
    if (text == "PAP")
        return AuthPap;
    if (text == "CHAP")
        return AuthChap;
    // Unlike the mode and RAT parsers, an unknown word yields AuthNone rather than -1.
    return AuthNone;
}

int TComMobileController::technologyFromString(const std::string& text)
{
    if (text.empty())
        return TechnologyUnknown;
    // Only these four words count as 2G.
    if (text == "GSM" || text == "GSM COMPACT" || text == "GPRS" || text == "EDGE")
        return Technology2g;
    if (text == "LTE")
        return TechnologyLte;
    if (text == "5G")
        return Technology5g;
    // Any other non-empty word, such as "UMTS" or "HSPA", falls into 3G.
    return Technology3g;
}

// ---------------------------------------------------------------------------
// The keys

namespace {

using Mobile = TComMobileController;

// Passed to sendWhen for the keys that reset to -1. It holds for every value except -1, the
// unknown marker.
bool isKnown(const Mobile&, const int& value)
{
    return value != -1;
}

} // namespace

// The keys in the order a full read asks for them. The keys with a parser of
// their own note an offered option or keep what a cause text would
// overwrite; the operator selection has a setter of its own.
const ParamTable<Mobile>& TComMobileController::params()
{
    // The empty text that the string keys reset to.
    static const std::string none;
    // Built once on first use. Keys given nullptr as their first converter have only a conversion
    // from the wire word, none to it. The operator, signal and technology keys are marked
    // notInFullRead, so readAll skips them and handleInfo fills them instead. Both signal keys
    // store into signalQuality, and only the first one carries a reset value.
    static const ParamTable<Mobile> table = {
        param(keyMode, &Mobile::mode, modeToString, modeFromString).sendWhen(isKnown).resetTo(-1),
        param(keyManufacturer, &Mobile::manufacturer, nullptr, sameText).resetTo(none),
        param(keyModel, &Mobile::model, nullptr, sameText).resetTo(none),
        param(keyRevision, &Mobile::revision, nullptr, sameText).resetTo(none),
        param(keyImei, &Mobile::imei, nullptr, sameText).resetTo(none),
        param(keyImsi, &Mobile::imsi, nullptr, sameText).resetTo(none),
        param(keyEchoCancel, &Mobile::echoCancel, flagText, isOn)
            .parsedBy(&Mobile::parseEchoCancel)
            .resetTo(false),
        param(keyNoiseGate, &Mobile::noiseGate, flagText, isOn)
            .parsedBy(&Mobile::parseNoiseGate)
            .resetTo(false),
        param(keyDiversity, &Mobile::diversity, flagText, isOn)
            .parsedBy(&Mobile::parseDiversity)
            .resetTo(false),
        param(keyRat, &Mobile::rat, ratToString, ratFromString).sendWhen(isKnown).resetTo(-1),
        param(keyPlmn, &Mobile::plmn, sameText, sameText)
            .parsedBy(&Mobile::parsePlmn)
            .resetTo(none),
        param(keyPinPersistent, &Mobile::pinPersistent, flagText, isOn).resetTo(false),
        param(keyApn, &Mobile::apn, sameText, sameText).resetTo(none),
        param(keyMsisdn, &Mobile::msisdn, nullptr, sameText).resetTo(none),
        param(keyDataConnection, &Mobile::dataConnection, flagText, isOn).resetTo(false),
        param(keyDataConnectionState, &Mobile::dataConnectionState, nullptr,
              dataConnectionStateFromString)
            .resetTo(DataInactive),
        param(keyUsername, &Mobile::username, sameText, sameText).resetTo(none),
        param(keyPassword, &Mobile::password, sameText, sameText).resetTo(none),
        param(keyAuthentication, &Mobile::authentication, authenticationToString,
              authenticationFromString)
            .resetTo(AuthNone),
        param(keyOperatorLong, &Mobile::operatorLong, nullptr, sameText)
            .parsedBy(&Mobile::parseOperatorLong)
            .notInFullRead()
            .resetTo(none),
        param(keyOperatorShort, &Mobile::operatorShort, nullptr, sameText)
            .parsedBy(&Mobile::parseOperatorShort)
            .notInFullRead()
            .resetTo(none),
        param(keySignalQuality, &Mobile::signalQuality, nullptr, signalFigure)
            .notInFullRead()
            .resetTo(0),
        param(keySignalQualityDbm, &Mobile::signalQuality, nullptr, signalFigure).notInFullRead(),
        param(keyTechnology, &Mobile::technology, nullptr, technologyFromString)
            .notInFullRead()
            .resetTo(TechnologyUnknown),
        param(KeyNetworkQuality, &Mobile::networkQuality, networkQualityToString,
              networkQualityFromString)
            .sendWhen(isKnown)
            .resetTo(-1),
        param(KeyAjbProfile, &Mobile::ajbProfile, ajbProfileToString, ajbProfileFromString)
            .sendWhen(isKnown)
            .resetTo(-1),
    };
    return table;
}

// clang-format off
bool Mobile::setMode(int v, bool send) { return params().set(*this, &Mobile::mode, v, send); }
// An unrecognised word reaches setMode as -1.
bool Mobile::setModeText(const std::string& word, bool send) { return setMode(modeFromString(word), send); }
bool Mobile::setRat(int v, bool send) { return params().set(*this, &Mobile::rat, v, send); }
bool Mobile::setApn(const std::string& v, bool send) { return params().set(*this, &Mobile::apn, v, send); }
bool Mobile::setUsername(const std::string& v, bool send) { return params().set(*this, &Mobile::username, v, send); }
bool Mobile::setPassword(const std::string& v, bool send) { return params().set(*this, &Mobile::password, v, send); }
bool Mobile::setAuthentication(int v, bool send) { return params().set(*this, &Mobile::authentication, v, send); }
bool Mobile::setPinPersistent(bool v, bool send) { return params().set(*this, &Mobile::pinPersistent, v, send); }
bool Mobile::setDataConnection(bool v, bool send) { return params().set(*this, &Mobile::dataConnection, v, send); }
bool Mobile::setEchoCancel(bool v, bool send) { return params().set(*this, &Mobile::echoCancel, v, send); }
bool Mobile::setNoiseGate(bool v, bool send) { return params().set(*this, &Mobile::noiseGate, v, send); }
bool Mobile::setDiversity(bool v, bool send) { return params().set(*this, &Mobile::diversity, v, send); }
bool Mobile::setNetworkQuality(int v, bool send) { return params().set(*this, &Mobile::networkQuality, v, send); }
bool Mobile::setAjbProfile(int v, bool send) { return params().set(*this, &Mobile::ajbProfile, v, send); }

// Each parser hands its key and text to the table's parse, the same path readParams uses for every
// answered key.
bool Mobile::parseMode(const std::string& t) { return params().parse(*this, keyMode, t); }
bool Mobile::parseRat(const std::string& t) { return params().parse(*this, keyRat, t); }
bool Mobile::parseApn(const std::string& t) { return params().parse(*this, keyApn, t); }
bool Mobile::parseUsername(const std::string& t) { return params().parse(*this, keyUsername, t); }
bool Mobile::parsePassword(const std::string& t) { return params().parse(*this, keyPassword, t); }
bool Mobile::parseAuthentication(const std::string& t) { return params().parse(*this, keyAuthentication, t); }
bool Mobile::parsePinPersistent(const std::string& t) { return params().parse(*this, keyPinPersistent, t); }
bool Mobile::parseDataConnection(const std::string& t) { return params().parse(*this, keyDataConnection, t); }
bool Mobile::parseNetworkQuality(const std::string& t) { return params().parse(*this, KeyNetworkQuality, t); }
bool Mobile::parseAjbProfile(const std::string& t) { return params().parse(*this, KeyAjbProfile, t); }
bool Mobile::parseManufacturer(const std::string& t) { return params().parse(*this, keyManufacturer, t); }
bool Mobile::parseModel(const std::string& t) { return params().parse(*this, keyModel, t); }
bool Mobile::parseRevision(const std::string& t) { return params().parse(*this, keyRevision, t); }
bool Mobile::parseImei(const std::string& t) { return params().parse(*this, keyImei, t); }
bool Mobile::parseImsi(const std::string& t) { return params().parse(*this, keyImsi, t); }
bool Mobile::parseMsisdn(const std::string& t) { return params().parse(*this, keyMsisdn, t); }
bool Mobile::parseSignalQuality(const std::string& t) { return params().parse(*this, keySignalQuality, t); }
bool Mobile::parseTechnology(const std::string& t) { return params().parse(*this, keyTechnology, t); }
bool Mobile::parseDataConnectionState(const std::string& t) { return params().parse(*this, keyDataConnectionState, t); }

// Single-key reads go through fetchKey with the table. The three option keys use fetchOption
// instead, so that a failed read clears their option bit.
bool Mobile::fetchMode() { return fetchKey(params(), keyMode); }
bool Mobile::fetchRat() { return fetchKey(params(), keyRat); }
bool Mobile::fetchPlmn() { return fetchKey(params(), keyPlmn); }
bool Mobile::fetchApn() { return fetchKey(params(), keyApn); }
bool Mobile::fetchUsername() { return fetchKey(params(), keyUsername); }
bool Mobile::fetchPassword() { return fetchKey(params(), keyPassword); }
bool Mobile::fetchAuthentication() { return fetchKey(params(), keyAuthentication); }
bool Mobile::fetchPinPersistent() { return fetchKey(params(), keyPinPersistent); }
bool Mobile::fetchDataConnection() { return fetchKey(params(), keyDataConnection); }
bool Mobile::fetchEchoCancel() { return fetchOption(keyEchoCancel); }
bool Mobile::fetchNoiseGate() { return fetchOption(keyNoiseGate); }
bool Mobile::fetchDiversity() { return fetchOption(keyDiversity); }
bool Mobile::fetchNetworkQuality() { return fetchKey(params(), KeyNetworkQuality); }
bool Mobile::fetchAjbProfile() { return fetchKey(params(), KeyAjbProfile); }
bool Mobile::fetchDataConnectionState() { return fetchKey(params(), keyDataConnectionState); }
// clang-format on

// The operator selection makes the modem search the networks, which takes
// longer than an ordinary setting; an empty choice means automatic selection.
bool TComMobileController::setPlmn(const std::string& value, bool send)
{
    // The comparison uses the value as given, before an empty choice is turned into "auto".
    if (value == plmn)
        return true;
    // An empty choice is sent and stored as the word "auto".
    const std::string chosen = value.empty() ? std::string("auto") : value;
    if (send) {
        // Trace: setPlmn("12345", true) sends plmn=12345 and waits up to PlmnTimeoutMs (6000 ms).
        // Any answer count other than 3 returns false, and plmn keeps its old text.
        RpcParams request = networkRequest(true);
        request.setValue(keyPlmn, chosen, 0, ',');
        if (rpc().callCount(request, PlmnTimeoutMs) != 3)
            return false;
    }
    // Reached only when send is false or the device accepted.
    plmn = chosen;
    return true;
}

bool TComMobileController::parsePlmn(const std::string& text)
{
    // Serves as the table's parser for the plmn key. An empty answer is stored as "auto" without
    // sending.
    return setPlmn(text.empty() ? std::string("auto") : text, false);
}

bool TComMobileController::parseEchoCancel(const std::string& text)
{
    // The device answered the key, so the modem has the option. The bit is set even when the flag
    // itself is off.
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

// The modem puts a cause text in place of the operator name while it is not
// registered; such a text is no name and must not replace the one we have.
bool TComMobileController::parseOperatorLong(const std::string& text)
{
    // causeToState serves only to tell a name from a cause text. The method returns true either
    // way, so a cause text never counts as a parse failure.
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

// A modem without the option refuses its key: it then counts as unsupported.
bool TComMobileController::fetchOption(const std::string& key)
{
    // Any false from fetchKey clears the option bit, not only an explicit refusal.
    if (fetchKey(params(), key))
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

// ---------------------------------------------------------------------------
// Offered choices

bool TComMobileController::fetchChoices(const std::string& key,
                                        const std::map<std::string, quint32>& bits)
{
    // Asks the device for the list of words it offers for key.
    std::vector<std::string> items;
    if (!getValueList(key, items, true))
        return false;
    // Offered words missing from bits are ignored. Bits are only added here, never removed, so
    // callers clear the choice bits first, as open does with ChoiceOptions.
    for (const std::string& item : items) {
        const auto it = bits.find(item);
        if (it != bits.end())
            supportedOptions |= it->second;
    }
    return true;
}

bool TComMobileController::fetchModeChoices()
{
    // The keys come from modeToString, so the offered words are compared in the same spelling the
    // table sends.
    static const std::map<std::string, quint32> bits = {
        {modeToString(ModeGsmVoice), OptionModeGsmVoice},
        {modeToString(ModeData), OptionModeData},
    };
    return fetchChoices(keyMode, bits);
}

bool TComMobileController::fetchRatChoices()
{
    // Each bit is OptionRatAuto shifted by the word's index. For example, "only LTE" at index 6
    // gives 0x40 << 6 = 0x1000, which is OptionRatOnlyLte, and "only 5G" at index 8 gives 0x4000.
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
    // Only PAP and CHAP have bits; there is no option bit for AuthNone.
    static const std::map<std::string, quint32> bits = {
        {authenticationToString(AuthPap), OptionAuthPap},
        {authenticationToString(AuthChap), OptionAuthChap},
    };
    return fetchChoices(keyAuthentication, bits);
}
