/*
 * Supplies the shared controller machinery: a state announced only when it changes, a
 * signal-blocking wrapper for bulk reads, and helpers that build target-only PARAM requests and
 * run them through the RPC helper. Derived controllers supply the read and write methods; the
 * default notification handlers claim nothing. Device cause codes are also mapped to the mobile
 * controller's state numbers here.
 */
#include "TComController.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QSignalBlocker>

TComController::TComController(zel::CCom* com, int controllerType)
    : QObject(nullptr), m_rpc(com), m_controllerType(controllerType)
{
}

TComController::~TComController() = default;

void TComController::setState(int state)
{
    // No signal when the state is unchanged, so reset on a closed controller stays silent.
    if (state == m_state)
        return;
    m_state = state;
    emit controllerStateChanged(this);
}

void TComController::reset()
{
    setState(StateClosed);
}

bool TComController::readQuietly(const std::function<bool()>& read)
{
    // QSignalBlocker restores the earlier blocking state when it goes out of scope, also if read
    // throws.
    const QSignalBlocker quiet(this);
    return read();
}

TComController::ValueMap TComController::wireValues(const std::vector<std::string>& keys,
                                                    const WireFn& wireOf)
{
    ValueMap values;
    for (const std::string& key : keys) {
        std::string wire;
        // emplace never overwrites, so a key listed twice keeps its first wire text although
        // wireOf runs for both.
        if (wireOf(key, wire))
            values.emplace(key, wire);
    }
    return values;
}

RpcParams TComController::targetRequest(const std::string& target)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, target);
    return request;
}

int TComController::getTargetParams(const std::string& target, const std::vector<std::string>& keys,
                                    ValueMap& values, ValueMap& refused, int timeoutMs)
{
    RpcParams request = targetRequest(target);
    // Every key goes into the one request, and the helper's answer is returned unchanged;
    // readTargetParams treats zero or less as nothing read.
    for (const std::string& key : keys)
        request.addGet(key);
    return rpc().callMapProgress(request, values, refused, timeoutMs);
}

bool TComController::setTargetParam(const std::string& target, const std::string& key,
                                    const std::string& value, int timeoutMs)
{
    RpcParams request = targetRequest(target);
    request.setValue(key, value);
    // Success means the helper's count equals every value in the request, the target entry
    // included.
    return rpc().callCount(request, timeoutMs) == static_cast<int>(request.values.size());
}

bool TComController::readTargetParams(const std::string& target,
                                      const std::vector<std::string>& keys, int timeoutMs,
                                      const std::function<bool(const ValueMap&)>& apply)
{
    // An empty key list sends no request.
    if (keys.empty())
        return false;
    ValueMap values;
    ValueMap refused;
    if (getTargetParams(target, keys, values, refused, timeoutMs) <= 0)
        return false;
    return apply(values);
}

bool TComController::handleInfo(const RpcParams&)
{
    return false;
}

bool TComController::handleEvent(const RpcParams&)
{
    return false;
}

// Codes 11 and 124 both give 5, any code without a case, such as 999, gives 1, and 0 gives 0.
int TComController::causeCodeToState(int code)
{
    switch (code) {
    case 0:
        return 0;
    case 10: // "010-sim missing"
        return 4;
    case 11:  // "011-sim locked"
    case 124: // "124-puk required"
        return 5;
    case 15: // "015-not allowed"
        return 3;
    case 122: // "122-pin required"
        return 6;
    case 123: // "123-not registered"
        return 2;
    default:
        return 1;
    }
}

int TComController::causeToState(const std::string& cause)
{
    // Any text that is not a device error text, the empty one included,
    // maps to 200 and means "no error".
    const int code = deviceErrorCode(cause);
    // Mapping 200 to 0 here keeps it from reaching causeCodeToState, whose default would give 1. A
    // text whose code is 122 gives 6.
    return code == 200 ? 0 : causeCodeToState(code);
}
