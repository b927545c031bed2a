/*
 * Wraps the communication object's synchronous messaging so that each call turns one reply into a
 * simple result: a success flag, one value, a count of applied keys, a value map with refused
 * keys, or a list of items. Every call clears m_lastCause and sends once through send(). When a
 * reply is marked PROGRESS, callGet, callCount, callMapProgress and callList replace it with the
 * facade's error list until another mark appears. The free functions at the end convert between
 * Latin-1 std::string, UTF-8 device text and QString.
 */
#include "TComRpcHelper.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

namespace {

// The facade ignores this argument; it is kept for the call shape.
constexpr int kIgnored = 1000;
constexpr int kSubscribeTimeoutMs = 5000;

const std::string& returnOf(const RpcParams& reply)
{
    return *reply.value(Rpc::KeyReturn, true);
}

// Inserts every pair of src whose key dst does not hold yet.
void insertAbsent(TComRpcHelper::ValueMap& dst, const RpcParams::ValueMap& src)
{
    // A value gathered from an earlier PROGRESS reply, or already held by the caller, is not
    // overwritten by a later one.
    for (const auto& pair : src)
        dst.insert(pair);
}

void appendItems(const std::string& listValue, TComRpcHelper::ValueList& items)
{
    // An empty list text adds no items. Items are appended, so the caller's list keeps what it
    // already held.
    if (listValue.empty())
        return;
    std::vector<std::string> parts;
    splitList(listValue, parts);
    items.insert(items.end(), parts.begin(), parts.end());
}

} // namespace

TComRpcHelper::TComRpcHelper(zel::CCom* com) : m_com(com) {}

int TComRpcHelper::send(const RpcParams& request, RpcParams& reply, int timeoutMs)
{
    // Callers treat any non-zero status as a failed send and give up at once, with m_lastCause
    // left empty.
    return m_com->sendSyncMsg(request, reply, kIgnored, timeoutMs);
}

// A "PROGRESS" reply is the facade's mark that some keys were refused; the
// refused keys and their cause texts are in its error list, marked "ERROR".
bool TComRpcHelper::replaceByErrors(RpcParams& reply)
{
    RpcParams errors(0);
    // If the error list cannot be fetched, the caller's PROGRESS loop ends in failure. Otherwise
    // the loop goes on to check the error list's own return mark.
    if (m_com->lastErrors(errors, kIgnored) != 0)
        return false;
    reply = errors;
    return true;
}

bool TComRpcHelper::callOk(const RpcParams& request, RpcParams& reply, int timeoutMs)
{
    m_lastCause.clear();
    if (!m_com || request.values.empty())
        return false;
    if (send(request, reply, timeoutMs) != 0)
        return false;
    if (returnOf(reply) == Rpc::ReturnOk)
        return true;
    // Only a reply that arrived but was not OK leaves a cause text for the caller.
    m_lastCause = *reply.value(Rpc::KeyCause, true);
    return false;
}

bool TComRpcHelper::call(const RpcParams& request, int timeoutMs)
{
    RpcParams reply(0);
    return callOk(request, reply, timeoutMs);
}

bool TComRpcHelper::callGet(const RpcParams& request, std::string& value, int timeoutMs)
{
    m_lastCause.clear();
    value.clear();
    // Exactly one get name is allowed, because the answer is looked up under that single name.
    if (!m_com || request.gets.size() != 1)
        return false;
    RpcParams reply(0);
    if (send(request, reply, timeoutMs) != 0)
        return false;
    while (returnOf(reply) == Rpc::ReturnProgress) {
        if (!replaceByErrors(reply))
            return false;
    }
    const std::string& name = request.gets.front();
    const std::string& ret = returnOf(reply);
    if (ret == Rpc::ReturnOk) {
        value = *reply.value(name, true);
        return true;
    }
    // In an ERROR reply, the name's entry holds the device's answer. The not-set mark counts as
    // success with value left empty. Any other answer is returned in value along with false.
    if (ret == Rpc::ReturnError) {
        const std::string& answer = *reply.value(name, true);
        if (answer == Rpc::ErrParameterNotSet)
            return true;
        value = answer;
    }
    return false;
}

int TComRpcHelper::callCount(const RpcParams& request, int timeoutMs)
{
    m_lastCause.clear();
    if (!m_com || request.values.empty())
        return -1;
    RpcParams reply(0);
    if (send(request, reply, timeoutMs) != 0)
        return -1;
    // An ERROR reply that names no keys is taken as total failure only when no PROGRESS step came
    // before it.
    bool refusedSome = false;
    while (returnOf(reply) == Rpc::ReturnProgress) {
        if (!replaceByErrors(reply))
            return -1;
        refusedSome = true;
    }
    const int requested = static_cast<int>(request.values.size());
    const std::string& ret = returnOf(reply);
    if (ret == Rpc::ReturnOk)
        return requested;
    if (ret != Rpc::ReturnError)
        return -1;
    // Once the return mark is dropped, each entry left is one refused key. For example, five
    // values sent and two keys named gives 3 applied.
    reply.values.erase(Rpc::KeyReturn);
    const int left = static_cast<int>(reply.values.size());
    // A device that answered "ERROR" without naming a refused key has not
    // applied the request; counting nothing as refused would report success.
    if (!refusedSome && left == 0)
        return -1;
    return requested - left;
}

bool TComRpcHelper::callMap(const RpcParams& request, ValueMap& values, int timeoutMs)
{
    RpcParams reply(0);
    if (!callOk(request, reply, timeoutMs))
        return false;
    insertAbsent(values, reply.values);
    values.erase(Rpc::KeyReturn);
    return true;
}

int TComRpcHelper::callMapProgress(const RpcParams& request, ValueMap& values, ValueMap& refused,
                                   int timeoutMs)
{
    m_lastCause.clear();
    // values and refused are not cleared, so the returned size also counts entries the caller held
    // before the call.
    if (!m_com || request.gets.empty())
        return -1;
    RpcParams reply(0);
    if (send(request, reply, timeoutMs) != 0)
        return -1;
    while (returnOf(reply) == Rpc::ReturnProgress) {
        insertAbsent(values, reply.values);
        // The facade's own mark is no value of the device's.
        values.erase(Rpc::KeyReturn);
        if (!replaceByErrors(reply))
            return -1;
    }
    const std::string& ret = returnOf(reply);
    if (ret == Rpc::ReturnOk) {
        insertAbsent(values, reply.values);
        values.erase(Rpc::KeyReturn);
        return static_cast<int>(values.size());
    }
    if (ret != Rpc::ReturnError)
        return -1;
    reply.values.erase(Rpc::KeyReturn);
    values.erase(Rpc::KeyReturn);
    // Keys reported as not set are kept as empty values, so they count as read; emplace does not
    // replace a value gathered earlier. Every other error entry goes to refused along with its
    // cause text.
    for (const auto& pair : reply.values) {
        if (pair.second == Rpc::ErrParameterNotSet)
            values.emplace(pair.first, std::string());
        else
            refused.insert(pair);
    }
    return static_cast<int>(values.size());
}

bool TComRpcHelper::callList(const RpcParams& request, ValueList& items, int timeoutMs)
{
    m_lastCause.clear();
    if (!m_com || request.values.empty() || request.lists.size() != 1)
        return false;
    RpcParams reply(0);
    if (send(request, reply, timeoutMs) != 0)
        return false;
    const std::string& name = request.lists.front();
    while (returnOf(reply) == Rpc::ReturnProgress) {
        // Each PROGRESS reply's items are appended before the reply is replaced, so a list split
        // over several replies comes out in reply order.
        appendItems(*reply.value(name, true), items);
        if (!replaceByErrors(reply))
            return false;
    }
    // A final mark other than OK returns false, but items gathered from earlier PROGRESS replies
    // stay in items.
    if (returnOf(reply) != Rpc::ReturnOk)
        return false;
    appendItems(*reply.value(name, true), items);
    return true;
}

bool TComRpcHelper::subscription(const std::string& action, const std::string& name)
{
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, action, 0, ',');
    request.setValue(Rpc::KeyInfo, name, 0, ',');
    return call(request, kSubscribeTimeoutMs);
}

bool TComRpcHelper::subscribe(const std::string& name)
{
    return subscription(Rpc::ActionSubscribe, name);
}

bool TComRpcHelper::unsubscribe(const std::string& name)
{
    return subscription(Rpc::ActionUnsubscribe, name);
}

QString toQString(const std::string& text)
{
    // Each byte becomes the character with the same code, so the text must already be Latin-1.
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

QString fromDeviceText(const std::string& utf8)
{
    return toQString(utf8ToLatin1(utf8));
}

std::string toStdString(const QString& text)
{
    // QString::toLatin1 turns every character Latin-1 cannot hold into '?'.
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string toDeviceText(const QString& text)
{
    // Characters that Latin-1 cannot hold are already '?' before the UTF-8 encoding.
    return latin1ToUtf8(toStdString(text));
}
