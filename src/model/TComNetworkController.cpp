/*
 * Builds and sends the RPC requests that the network controllers share. Each getter and setter
 * starts from networkRequest, adds its keys and hands the request to rpc() with a timeout. A set
 * request succeeds only when the device reports applying every value in it, including the
 * addressing values. open drives the lifecycle in a fixed order: reset, an optional switch of the
 * default network, storing the name, an optional quiet full read, then StateOpened. The static
 * helpers map wire words to enumeration values and back, and fall back to a default for text or
 * values they do not know.
 */
#include "TComNetworkController.h"

#include "Conversions.h"
#include "RpcVocabulary.h"

namespace {

// Every request of a network controller is built in mode 0 (the first value
// of a key wins), so a caller's "target" or "network" never replaces ours.
void put(RpcParams& request, const std::string& key, const std::string& value)
{
    request.setValue(key, value, 0, ',');
}

} // namespace

TComNetworkController::TComNetworkController(zel::CCom* com, int controllerType)
    : TComController(com, controllerType)
{
}

TComNetworkController::~TComNetworkController() = default;

RpcParams TComNetworkController::networkRequest(bool withNetwork) const
{
    // Example: with networkName "eth.0", networkRequest(true) carries target=network and
    // network=eth.0, which is two values.
    RpcParams request(RpcParams::ParamVerb);
    put(request, Rpc::KeyTarget, Rpc::TargetNetwork);
    if (withNetwork)
        put(request, Rpc::KeyNetwork, networkName);
    return request;
}

bool TComNetworkController::open(const std::string& name, int readFlags, bool makeDefault)
{
    // An empty name is refused before any reset, so an open controller keeps its state and cache.
    if (name.empty())
        return false;
    if (state() != StateClosed)
        reset();
    // The default network is switched before the name is stored, so if the switch fails,
    // networkName still holds whatever it held after reset.
    if (makeDefault && !setDefaultNetwork(name))
        return false;
    networkName = name;
    // Only the ReadFlagAll bit starts a read, and ReadFlagChoices alone reads nothing here. If the
    // read fails, the name is already stored but the state never reaches StateOpened.
    if ((readFlags & ReadFlagAll) && !readQuietly([this] { return readAll(); }))
        return false;
    setState(StateOpened);
    return true;
}

bool TComNetworkController::setDefaultNetwork(const std::string& name)
{
    RpcParams request = networkRequest(false);
    put(request, Rpc::NotifyDefaultNetwork, name);
    // The request holds the target value plus the default-network value, so the device must report
    // 2. If it applies only one of them, the call returns false.
    return rpc().callCount(request, RequestTimeoutMs) == static_cast<int>(request.values.size());
}

bool TComNetworkController::makeDefault()
{
    // The controller must have been opened and must have a name, because the name being made
    // default is the cached one.
    if (state() == StateClosed || networkName.empty())
        return false;
    return setDefaultNetwork(networkName);
}

bool TComNetworkController::reinit(const std::string& name, bool resetIfOwn)
{
    // reinit builds its own DoVerb request instead of using networkRequest. It names the network
    // passed in, which may differ from networkName.
    RpcParams request(RpcParams::DoVerb);
    put(request, Rpc::KeyAction, Rpc::ActionReinit);
    put(request, Rpc::KeyTarget, Rpc::TargetNetwork);
    put(request, Rpc::KeyNetwork, name);
    if (!rpc().call(request, RequestTimeoutMs))
        return false;
    // Only a controller that mirrors the reinitialised network drops its cache. A successful
    // reinit of another network leaves this one untouched.
    if (resetIfOwn && name == networkName)
        reset();
    return true;
}

bool TComNetworkController::getParam(const std::string& key, std::string& value, bool withNetwork)
{
    RpcParams request = networkRequest(withNetwork);
    request.addGet(key);
    return rpc().callGet(request, value, RequestTimeoutMs);
}

bool TComNetworkController::setParam(const std::string& key, const std::string& value,
                                     bool withNetwork)
{
    RpcParams request = networkRequest(withNetwork);
    put(request, key, value);
    // Example: with withNetwork true, request.values holds target, network and the key, so the
    // device must report 3.
    return rpc().callCount(request, RequestTimeoutMs) == static_cast<int>(request.values.size());
}

bool TComNetworkController::setParams(const ValueMap& values, bool withNetwork, int timeoutMs)
{
    RpcParams request = networkRequest(withNetwork);
    for (const auto& pair : values)
        put(request, pair.first, pair.second);
    // An empty map still sends the addressing values, and success then only means the device
    // applied those.
    return rpc().callCount(request, timeoutMs) == static_cast<int>(request.values.size());
}

int TComNetworkController::getParams(const KeyList& keys, ValueMap& values, ValueMap& refused,
                                     bool withNetwork)
{
    RpcParams request = networkRequest(withNetwork);
    for (const std::string& key : keys)
        request.addGet(key);
    // Returns the count that callMapProgress reports; readParamsWith treats any count of 0 or
    // below as nothing returned.
    return rpc().callMapProgress(request, values, refused, RequestTimeoutMs);
}

bool TComNetworkController::getValueList(const std::string& key, std::vector<std::string>& items,
                                         bool withNetwork)
{
    RpcParams request = networkRequest(withNetwork);
    request.addList(key);
    return rpc().callList(request, items, RequestTimeoutMs);
}

bool TComNetworkController::readParamsWith(const KeyList& keys, const ParseFn& parse,
                                           ValueMap* refused)
{
    if (keys.empty())
        return false;
    ValueMap values;
    ValueMap ignored;
    // When the caller passes no map for refused keys, they go into a local map and are dropped.
    if (getParams(keys, values, refused != nullptr ? *refused : ignored, true) <= 0)
        return false;
    bool ok = true;
    for (const auto& pair : values)
        ok = parse(pair.first, pair.second) && ok;
    return ok;
}

bool TComNetworkController::writeParamsWith(const KeyList& keys, const WireFn& wireOf,
                                            int timeoutMs)
{
    const ValueMap values = wireValues(keys, wireOf);
    // No request is sent when none of the listed keys yields a wire value.
    if (values.empty())
        return false;
    return setParams(values, true, timeoutMs);
}

const std::string& TComNetworkController::flagText(bool on)
{
    // The words are function-local statics so the returned reference stays valid after the call.
    static const std::string onWord = "on";
    static const std::string offWord = "off";
    return on ? onWord : offWord;
}

bool TComNetworkController::isOn(const std::string& text)
{
    // This is an exact match, so "On" or "on " counts as off.
    return text == "on";
}

bool TComNetworkController::hasSignalUnit(const std::string& text)
{
    // find_first_of looks for any one of the characters space, d, B or m, not for the whole string
    // " dBm".
    return text.find_first_of(" dBm") != std::string::npos;
}

int TComNetworkController::signalFigure(const std::string& text)
{
    const std::string::size_type unit = text.find_first_of(" dBm");
    // Example: "-67 dBm" is cut at index 3, giving toInt("-67"). A bare "-67" goes to toInt
    // unchanged.
    return toInt(unit == std::string::npos ? text : text.substr(0, unit));
}

bool TComNetworkController::isOwnNetworkInfo(const RpcParams& params) const
{
    const std::string& infoType = *params.value(Rpc::KeyInfoType, true);
    const std::string& source = *params.value(Rpc::KeyInfoSource, true);
    // source must be non-empty and equal networkName, so a controller that has no name never
    // matches.
    return !source.empty() && source == networkName && infoType == Rpc::NotifyNetworkInfo;
}

const std::string& TComNetworkController::ownNetworkEvent(const RpcParams& params) const
{
    // The static empty string lets the function return a reference that stays valid when the event
    // is not about this network.
    static const std::string none;
    const std::string& network = *params.value(Rpc::KeyNetwork, true);
    if (network.empty() || network != networkName)
        return none;
    return *params.value(Rpc::KeyEventType, true);
}

int TComNetworkController::dataConnectionStateFromString(const std::string& text)
{
    if (text == "failure")
        return DataFailure;
    if (text == "processing")
        return DataProcessing;
    if (text == "active")
        return DataActive;
    // Any other text, including empty text, maps to DataInactive.
    return DataInactive;
}

std::string TComNetworkController::ajbProfileToString(int profile)
{
    switch (profile) {
    case AjbSafe:
        return "safe";
    case AjbPunchy:
        return "punchy";
    default:
        // Any value outside the enumeration is written as "standard".
        return "standard";
    }
}

int TComNetworkController::ajbProfileFromString(const std::string& text)
{
    if (text == "safe")
        return AjbSafe;
    if (text == "punchy")
        return AjbPunchy;
    return AjbStandard;
}

namespace {

struct QualityWord
{
    int value;
    const char* word;
};

// One table serves both directions, so each word stays paired with its value.
constexpr QualityWord kQualityWords[] = {
    {TComNetworkController::QualityVeryBad, "very_bad"},
    {TComNetworkController::QualityBad, "bad"},
    {TComNetworkController::QualityLow, "low"},
    {TComNetworkController::QualityMiddle, "middle"},
    {TComNetworkController::QualityHigh, "high"},
    {TComNetworkController::QualityVeryHigh, "very_high"},
};

} // namespace

std::string TComNetworkController::networkQualityToString(int quality)
{
    for (const QualityWord& entry : kQualityWords) {
        if (entry.value == quality)
            return entry.word;
    }
    // An unknown value becomes "low" and an unknown word becomes QualityLow, so both directions
    // fall back to the same level.
    return "low";
}

int TComNetworkController::networkQualityFromString(const std::string& text)
{
    for (const QualityWord& entry : kQualityWords) {
        if (text == entry.word)
            return entry.value;
    }
    return QualityLow;
}
