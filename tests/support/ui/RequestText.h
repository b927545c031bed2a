#pragma once

// The fake device's request log as text, for comparing whole requests in
// tests: "PARAM target=general ext_input1=input_event_r1" (the verb, every
// value in key order, then the LIST names).

#include "FakeDevice.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace RequestText {

inline QString describe(const FakeDevice::Request& request)
{
    QStringList parts{QString::fromStdString(request.verb)};
    for (const auto& pair : request.params.values)
        parts << QString::fromStdString(pair.first + "=" + pair.second);
    for (const std::string& name : request.params.lists)
        parts << QString::fromStdString("LIST " + name);
    return parts.join(' ');
}

// Every request, in order.
inline QStringList all(const FakeDevice& device)
{
    QStringList found;
    for (const FakeDevice::Request& request : device.requests())
        found << describe(request);
    return found;
}

// The requests that write (no GET or LIST names), in order; requests whose
// action is one of `leftOut` ("open", "subscribe") are passed over.
inline QStringList writes(const FakeDevice& device, std::initializer_list<const char*> leftOut = {})
{
    QStringList found;
    for (const FakeDevice::Request& request : device.requests()) {
        if (!request.params.gets.empty() || !request.params.lists.empty())
            continue;
        if (std::any_of(leftOut.begin(), leftOut.end(),
                        [&request](const char* action) { return request.action == action; }))
            continue;
        found << describe(request);
    }
    return found;
}

// The identity values every request to the UI's record store carries.
constexpr const char* RecordIdentity =
    "cat=ui controller_id=brindlemor_ui target=db type=brindlemor_ui";

} // namespace RequestText
