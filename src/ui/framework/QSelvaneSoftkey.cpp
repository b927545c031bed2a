/*
 * Keeps one programmable key's category, function and behaviour consistent, and writes each
 * accepted change to the device. setCategory and setFunction check the request against the rules
 * and announce it through the owner's changing signal. They then pass it to applyFunction, which
 * sets the category's behaviour, writes the key, and restores the saved assignment if the write
 * fails. setBehavior writes in the same way. The changed signal follows whether the write succeeds
 * or not. writeSoftkey sends nothing while the owner is loading values from the device.
 */
#include "QSelvaneSoftkey.h"

#include "Conversions.h"
#include "QSelvaneSoftkeys.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

namespace {

const std::string kParameterPrefix = "softkey";

int firstFunction(const QMap<int, QString>& functions)
{
    // The lowest function index the map offers, or FunctionNone when it offers none.
    return functions.isEmpty() ? QSelvaneSoftkey::FunctionNone : functions.firstKey();
}

} // namespace

std::string QSelvaneSoftkey::parameterName() const
{
    // Index 0 gives "softkey1".
    return kParameterPrefix + toString(index + 1);
}

std::string QSelvaneSoftkey::deviceValue() const
{
    if (category == CategoryNone)
        return std::string();
    // Category 3, function 2 and behaviour 1 give "C03F02B01".
    return "C" + toHexString(qint32(category), 2) + "F" + toHexString(qint32(function), 2) + "B" +
           toHexString(qint32(behavior), 2);
}

QSelvaneSoftkey::Assignment QSelvaneSoftkey::assignment() const
{
    return {category, function, behavior, functionMask};
}

void QSelvaneSoftkey::restore(const Assignment& previous)
{
    category = previous.category;
    function = previous.function;
    behavior = previous.behavior;
    functionMask = previous.functionMask;
}

bool QSelvaneSoftkey::setCategory(int newCategory)
{
    if (newCategory == category || newCategory < CategoryNone || newCategory > CategoryTalkToOutput)
        return true;
    // Saved before the change, so that a refused write can put it back.
    const Assignment previous = assignment();
    emit owner->softKeyCategoryChanging(this, static_cast<Category>(newCategory));
    category = static_cast<Category>(newCategory);
    function = FunctionNone;
    behavior = BehaviorNone;
    // A new category starts with no function or behaviour, and with every function allowed.
    functionMask = -1;

    int first = FunctionNone;
    switch (category) {
    case CategoryShortcuts:
    case CategoryContacts:
    case CategoryInfo:
        // These categories start on their first function.
        first = 1;
        break;
    case CategoryTalkToStream:
    case CategoryTalkToSpeaker:
        first = firstFunction(QSelvaneSoftkeys::functionMap(this, category, false));
        break;
    case CategoryTalkToOutput:
        // The line and AES67 outputs can be talked to only from the docking station.
        if (owner->deviceDocked())
            first = firstFunction(QSelvaneSoftkeys::functionMap(this, category, false));
        break;
    default:
        break;
    }
    return applyFunction(first, previous);
}

bool QSelvaneSoftkey::setFunction(int newFunction)
{
    // Only the low byte counts: 0x0305 asks for function 5.
    const int wanted = newFunction & 0xFF;
    if (wanted == function)
        return true;
    const Assignment previous = assignment();
    if (!QSelvaneSoftkeys::functionMap(this, category, false).contains(wanted))
        return true;
    emit owner->softKeyFunctionChanging(this, static_cast<Function>(wanted));
    return applyFunction(wanted, previous);
}

bool QSelvaneSoftkey::applyFunction(int newFunction, const Assignment& previous)
{
    function = static_cast<Function>(newFunction);
    // The behaviour always follows the category, whatever the key held before.
    behavior = static_cast<Behavior>(QSelvaneSoftkeys::categoryBehavior(category));
    const bool written = writeSoftkey();
    if (!written)
        restore(previous);
    emit owner->softKeyFunctionChanged(this);
    return written;
}

bool QSelvaneSoftkey::setBehavior(int newBehavior)
{
    // A behaviour the category does not offer, or the one already held, is not a failure.
    if (newBehavior == behavior ||
        !QSelvaneSoftkeys::behaviorMap(this, category).contains(newBehavior))
        return true;
    const Assignment previous = assignment();
    behavior = static_cast<Behavior>(newBehavior);
    const bool written = writeSoftkey();
    if (!written)
        restore(previous);
    emit owner->softKeyBehaviorChanged(this);
    return written;
}

// A value the device refused must not stay on screen as if it held: the
// caller restores the key when this fails. Values that came from the device
// are not sent back.
bool QSelvaneSoftkey::writeSoftkey()
{
    if (owner->m_loading)
        return true;
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral, RpcParams::KeepFirst, ',');
    request.setValue(parameterName(), deviceValue(), RpcParams::KeepFirst, ',');
    const int applied = owner->m_rpc.callCount(request, QSelvaneSoftkeys::RequestTimeoutMs);
    // Success only when the device applied every value sent, the target included.
    return applied == static_cast<int>(request.values.size());
}
