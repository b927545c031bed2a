#pragma once

// LinkCheck: the request the link sends by itself to a device that may have
// gone silent (it asks the device's name). Tests that count what the program
// asked of the device leave these out.

#include "FakeDevice.h"

#include <vector>

namespace LinkCheck {

inline bool isLinkCheck(const FakeDevice::Request& request)
{
    return request.verb == "PARAM" && request.target == "general" &&
           request.params.gets == std::vector<std::string>{"device"} &&
           request.params.lists.empty();
}

// The times (receivedMs) of the link's checks, in order.
inline std::vector<qint64> checkTimes(const FakeDevice& dev)
{
    std::vector<qint64> times;
    for (const FakeDevice::Request& request : dev.requests())
        if (isLinkCheck(request))
            times.push_back(request.receivedMs);
    return times;
}

// How many requests the program itself sent.
inline std::size_t programRequests(const FakeDevice& dev)
{
    std::size_t count = 0;
    for (const FakeDevice::Request& request : dev.requests())
        count += isLinkCheck(request) ? 0 : 1;
    return count;
}

} // namespace LinkCheck
