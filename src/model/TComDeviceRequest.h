#pragma once

#include "RpcParams.h"
#include "TComRpcHelper.h"

#include <QtGlobal>

#include <string>

namespace zel {
class CCom;
}

// One request of the device object's recorder, playback, project and file
// operations: a DO request for one action, asked once through a helper made
// for it. The device window shows the last cause of the device's own helper
// after a failed device request; a refused file operation must not replace it.
class TComDeviceRequest
{
public:
    TComDeviceRequest(zel::CCom* com, const std::string& action);

    // The pages hand over C strings; a null one is sent as an empty value
    // rather than crashing the request.
    TComDeviceRequest& set(const std::string& key, const char* value);
    TComDeviceRequest& set(const std::string& key, const std::string& value);
    // The drive and the project folder, which most requests name.
    TComDeviceRequest& setFolder(const char* mount, const char* project);

    // True exactly when the device answered "OK" (TComRpcHelper::call).
    bool call(int timeoutMs);
    // The same, keeping the reply's values for the readers below
    // (TComRpcHelper::callMap).
    bool callMap(int timeoutMs);

    // Many actions answer under their own name. callMap, then: that value
    // (empty on failure) ...
    std::string callActionValue(int timeoutMs);
    // ... whether the reply carries it at all ...
    bool callActionAnswered(int timeoutMs);
    // ... or whether it is "OK".
    bool callActionConfirmed(int timeoutMs);
    // callMap that hands the device's cause of a failure to the caller (cause
    // emptied first; left empty when the device gave none).
    bool callWithCause(std::string& cause, int timeoutMs);

    bool has(const std::string& key) const;
    // The reply's value under key; empty when absent.
    const std::string& value(const std::string& key) const;
    // The reply's value under key read as every other device number is
    // (readDecimal in Conversions.h: only sign, digits and '.', beyond the
    // range the nearest limit). fallback when the value is absent or is no
    // number ("12abc", " 12").
    qint64 number(const std::string& key, qint64 fallback) const;
    // The counts and sizes the file operations answer, read as the device
    // writes them, with text around the number (readLeadingDecimal: " 12",
    // "12 MB" are 12), limited to the range of int. fallback when the value
    // is absent or holds no number ("", "MB", "-").
    int leadingInt(const std::string& key, int fallback) const;

private:
    std::string m_action;
    RpcParams m_request;
    TComRpcHelper m_rpc;
    TComRpcHelper::ValueMap m_reply;
};
