#pragma once

#include <QHostAddress>
#include <QtGlobal>

// A device the operator connected to lately, with the ports it was opened with.
struct RecentDevice
{
    QHostAddress address;
    qint32 port = 7001;
    // 1 means "audio levels over the TCP connection"; any other value is the
    // local UDP port on which audio-level datagrams arrive.
    qint32 datagramPort = 0;

    // A port number that a socket can actually use. Anything else would be
    // truncated to 16 bits on its way to the socket and reach the wrong port.
    static constexpr bool isValidPort(qint64 value) { return value >= 1 && value <= 65535; }

    bool isValid() const
    {
        return !address.isNull() && isValidPort(port) && isValidPort(datagramPort);
    }
};
