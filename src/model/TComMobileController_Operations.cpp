/*
 * Carries out the modem controller's device operations: full and partial reads and writes through
 * the parameter table, SIM PIN state and entry, opening an interface, reset, and the info and
 * event notifications. Reads clear the option bit of any key the device refuses. open starts from
 * empty option bits and rebuilds them from its read and the offered choices. State changes go
 * through setState, while the operator names and hdVoice are written in place.
 */
#include "TComMobileController.h"

#include "CCom.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <algorithm>

namespace {

const std::string kReturn = "return";
const std::string kCause = "cause";
const std::string kOk = "OK";
const std::string kProgress = "PROGRESS";
const std::string kNetworkMode = "network_mode";
const std::string kPin = "pin";
const std::string kReady = "ready";
const std::string kCodecInfo = "codec_info";
// Cause texts are compared whole, code and wording together, against the device's answer.
const std::string kWrongPassword = "100-wrong password";
const std::string kPukRequired = "124-puk required";
const std::string kUnknownError = "200-unknown error";

const std::string& textOf(const RpcParams& params, const std::string& key)
{
    return *params.value(key, true);
}

// The value of a key in a map of answers; empty when the key is absent.
std::string textOfKey(const std::map<std::string, std::string>& map, const std::string& key)
{
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

} // namespace

// ---------------------------------------------------------------------------
// Reading and writing

bool TComMobileController::readAll()
{
    // Reads every table key not marked notInFullRead, in table order.
    return readParams(params().fullReadKeys());
}

bool TComMobileController::readParams(const std::vector<std::string>& keys)
{
    ValueMap refused;
    const bool read = readParamsWith(
        keys,
        [this](const std::string& key, const std::string& value) {
            return params().parse(*this, key, value);
        },
        &refused);
    if (!read)
        return false;
    // A refused option key clears its bit. optionBit gives 0 for other keys, so their refusal
    // changes nothing here.
    for (const auto& pair : refused)
        supportedOptions &= ~optionBit(pair.first);
    return true;
}

bool TComMobileController::writeParams(const std::vector<std::string>& keys)
{
    // Changing the operator makes the modem search the networks before it
    // answers, so the whole write waits for it.
    const bool searches = std::find(keys.begin(), keys.end(), keyPlmn) != keys.end();
    return writeParamsWith(
        keys,
        [this](const std::string& key, std::string& wire) {
            return params().wire(*this, key, wire);
        },
        searches ? PlmnWriteTimeoutMs : RequestTimeoutMs);
}

// ---------------------------------------------------------------------------
// SIM and registration

bool TComMobileController::readPinState(int& state)
{
    // Preset so that every early return and every unmatched case reports MobileError.
    state = MobileError;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> refused;
    const int received = getParams({kPin, keyRegistrationState}, values, refused, true);
    // A negative count is a failed request. Zero values with no refused key means nothing usable
    // came back.
    if (received < 0 || (received == 0 && refused.empty()))
        return false;

    const auto pin = values.find(kPin);
    if (pin != values.end() && pin->second == kReady) {
        // A registration the device reports as a cause text ("123-not
        // registered") reaches us among the refused keys, not the values.
        std::string registration = textOfKey(values, keyRegistrationState);
        if (registration.empty())
            registration = textOfKey(refused, keyRegistrationState);
        // With a ready PIN but no registration text at all, state stays MobileError, yet the read
        // still counts as successful.
        if (!registration.empty())
            state = causeToState(registration);
        return true;
    }
    // The SIM's own cause (PIN required, missing, locked) decides, whatever
    // else came back beside it.
    const auto refusedPin = refused.find(kPin);
    // A PIN value that is neither "ready" nor refused leaves MobileError.
    if (refusedPin != refused.end())
        state = causeToState(refusedPin->second);
    return true;
}

int TComMobileController::enterPin(const std::string& pin, int timeoutMs)
{
    // Returns 0 when the PIN is accepted, -2 for a wrong PIN, -3 when a PUK is required (the state
    // then becomes MobileSimLocked) and -1 for anything else.
    zel::CCom* const com = rpc().com();
    if (com == nullptr)
        return -1;
    RpcParams message = networkRequest(true);
    message.setValue(kPin, pin, 0, ',');
    // message is both the request and the answer, so after this call it holds the device's reply.
    if (com->sendSyncMsg(message, message, 1000, timeoutMs) != 0)
        return -1;

    const std::string outcome = textOf(message, kReturn);
    if (outcome == kProgress) {
        // For PROGRESS, a non-zero result from lastErrors returns 0. A zero result goes on to read
        // the cause from message.
        if (com->lastErrors(message, 1000) != 0)
            return 0;
    } else if (outcome == kOk) {
        return 0;
    }

    // The cause is searched in this order: the pin key, then the cause key, then kUnknownError,
    // which ends in -1.
    std::string cause = textOf(message, kPin);
    if (cause.empty())
        cause = textOf(message, kCause);
    if (cause.empty())
        cause = kUnknownError;
    if (cause == kWrongPassword)
        return -2;
    if (cause == kPukRequired) {
        setState(MobileSimLocked);
        return -3;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Opening and closing

bool TComMobileController::open(const std::string& name, int readFlags, bool makeDefault)
{
    // The option bits describe the modem this open reads; nothing from an
    // earlier interface may survive, but what the read below reports must.
    const quint32 previousOptions = supportedOptions;
    // Cleared before the base open so that its read sets only bits this modem reports. A failed
    // open restores the old bits.
    supportedOptions = 0;
    if (!TComNetworkController::open(name, readFlags, makeDefault)) {
        supportedOptions = previousOptions;
        return false;
    }

    int pinState = MobileError;
    if (readPinState(pinState))
        setState(pinState);

    // The choice bits are rebuilt only when ReadFlagChoices is set; otherwise they stay cleared.
    supportedOptions &= ~ChoiceOptions;
    if ((readFlags & ReadFlagChoices) != 0) {
        // When the device gives no mode list, both modes are assumed. A failed RAT list assumes
        // auto, UMTS only, GSM only and LTE only, and a failed authentication list adds nothing.
        if (!fetchModeChoices())
            supportedOptions |= OptionModeGsmVoice | OptionModeData;
        if (!fetchRatChoices())
            supportedOptions |=
                OptionRatAuto | OptionRatOnlyUmts | OptionRatOnlyGsm | OptionRatOnlyLte;
        fetchAuthenticationChoices();
    }
    return true;
}

void TComMobileController::reset()
{
    // Signals are blocked so that resetting every table field emits nothing. They are restored to
    // their earlier blocked state before the base reset runs.
    const bool wasBlocked = blockSignals(true);
    params().reset(*this);
    hdVoice = false;
    blockSignals(wasBlocked);
    TComController::reset();
}

// ---------------------------------------------------------------------------
// Notifications

bool TComMobileController::handleInfo(const RpcParams& params)
{
    if (!isOwnNetworkInfo(params))
        return false;

    const std::string& opLong = textOf(params, keyOperatorLong);
    const std::string& opShort = textOf(params, keyOperatorShort);
    const std::string& registration = textOf(params, keyRegistrationState);
    const std::string& codecInfo = textOf(params, kCodecInfo);

    // Parsed on every info message; an empty technology text gives TechnologyUnknown.
    parseTechnology(textOf(params, keyTechnology));
    parseSignalQuality(textOf(params, keySignalQuality));
    // HD voice is reported only for a model whose name starts with "HE910" and a codec of UAWB or
    // FAWB. A model name shorter than five characters fails the compare.
    hdVoice = !codecInfo.empty() && model.compare(0, 5, "HE910") == 0 &&
              (codecInfo == "UAWB" || codecInfo == "FAWB");

    // Without a registration text, the state is MobileError.
    int newState = MobileError;
    if (!registration.empty()) {
        newState = causeToState(registration);
        // A plain operator name beside "not registered" still means the
        // modem is on a network; a cause in its place decides instead.
        if ((newState == MobileReady || newState == MobileNotRegistered) && !opLong.empty())
            newState = causeToState(opLong);
    }
    // The operator names are written directly here rather than through parseOperatorLong, and
    // cleared whenever the state is not ready.
    if (newState == MobileReady) {
        operatorLong = opLong;
        operatorShort = opShort;
    } else {
        operatorLong.clear();
        operatorShort.clear();
    }
    setState(newState);
    return true;
}

bool TComMobileController::handleEvent(const RpcParams& params)
{
    const std::string& eventType = ownNetworkEvent(params);
    // Only default-network and config-info events are handled. An empty network_mode leaves mode
    // as it is, but the event still counts as handled.
    if (eventType != Rpc::NotifyDefaultNetwork && eventType != Rpc::NotifyConfigInfo)
        return false;
    const std::string& networkMode = textOf(params, kNetworkMode);
    if (!networkMode.empty())
        parseMode(networkMode);
    return true;
}
