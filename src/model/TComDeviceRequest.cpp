/*
 * Builds one DO request for a single action, sends it through its own TComRpcHelper and keeps the
 * reply for reading afterwards. The set methods return the object, so keys can be chained before
 * one of the call methods. call only reports success. callMap and the callAction and callWithCause
 * methods built on it also store the reply's values in m_reply. has, value, number and leadingInt
 * then read whatever the last callMap left there.
 */
#include "TComDeviceRequest.h"

#include "Conversions.h"
#include "RpcVocabulary.h"

#include <algorithm>
#include <limits>

TComDeviceRequest::TComDeviceRequest(zel::CCom* com, const std::string& action)
    : m_action(action), m_request(RpcParams::DoVerb), m_rpc(com)
{
    // The action is written into the request once here and kept in m_action, because the
    // callAction methods read the reply under that same name.
    m_request.setValue(Rpc::KeyAction, action);
}

TComDeviceRequest& TComDeviceRequest::set(const std::string& key, const char* value)
{
    return set(key, value ? std::string(value) : std::string());
}

TComDeviceRequest& TComDeviceRequest::set(const std::string& key, const std::string& value)
{
    m_request.setValue(key, value);
    return *this;
}

TComDeviceRequest& TComDeviceRequest::setFolder(const char* mount, const char* project)
{
    return set(Rpc::KeyRecordMountPoint, mount).set(Rpc::KeyRecordProject, project);
}

bool TComDeviceRequest::call(int timeoutMs)
{
    return m_rpc.call(m_request, timeoutMs);
}

bool TComDeviceRequest::callMap(int timeoutMs)
{
    return m_rpc.callMap(m_request, m_reply, timeoutMs);
}

std::string TComDeviceRequest::callActionValue(int timeoutMs)
{
    // When the call fails, the empty string comes back without m_reply being looked at.
    return callMap(timeoutMs) ? value(m_action) : std::string();
}

bool TComDeviceRequest::callActionAnswered(int timeoutMs)
{
    return callMap(timeoutMs) && has(m_action);
}

bool TComDeviceRequest::callActionConfirmed(int timeoutMs)
{
    return callMap(timeoutMs) && value(m_action) == Rpc::ReturnOk;
}

bool TComDeviceRequest::callWithCause(std::string& cause, int timeoutMs)
{
    // Cleared first, so a success always leaves cause empty.
    cause.clear();
    if (callMap(timeoutMs))
        return true;
    // The cause comes from this request's own helper, so the last cause of the device's shared
    // helper is left as it was.
    cause = m_rpc.lastCause();
    return false;
}

bool TComDeviceRequest::has(const std::string& key) const
{
    return m_reply.count(key) != 0;
}

const std::string& TComDeviceRequest::value(const std::string& key) const
{
    const auto found = m_reply.find(key);
    // Absent keys give a reference to the shared Rpc::EmptyText. Found keys give a reference into
    // m_reply, which stays valid only until m_reply changes.
    return found == m_reply.end() ? Rpc::EmptyText : found->second;
}

qint64 TComDeviceRequest::number(const std::string& key, qint64 fallback) const
{
    const auto found = m_reply.find(key);
    qint64 result = 0;
    if (found == m_reply.end() || !readDecimal(found->second, result))
        return fallback;
    return result;
}

int TComDeviceRequest::leadingInt(const std::string& key, int fallback) const
{
    const auto found = m_reply.find(key);
    qint64 result = 0;
    if (found == m_reply.end() || !readLeadingDecimal(found->second, result))
        return fallback;
    // The value is clamped before narrowing to int, so a reply reading 5000000000 becomes
    // 2147483647 instead of a wrapped value.
    return static_cast<int>(std::clamp<qint64>(result, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}
