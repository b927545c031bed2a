#pragma once

#include "Conversions.h"

#include <QHostAddress>
#include <QStringList>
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

    // The address of a text written as four decimal numbers 0..255 joined by
    // dots, else a null address. QHostAddress alone also takes short forms
    // ("192.13" is 192.0.0.13), IPv6 and more, which the link cannot open.
    static QHostAddress dottedQuad(const QString& text)
    {
        quint32 value = 0;
        return readDottedQuad(text, value) ? QHostAddress(value) : QHostAddress();
    }

    bool isValid() const
    {
        return !address.isNull() && isValidPort(port) && isValidPort(datagramPort);
    }
};
