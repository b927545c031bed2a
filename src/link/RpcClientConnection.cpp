/*
 * Adds reconnection to the base connection: while it is active, every fall to the unconnected
 * state sets a countdown of 10, and each tick lowers it and opens the socket anew when it reaches
 * 0.
 */
#include "RpcClientConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

RpcClientConnection::RpcClientConnection(QObject* parent) : RpcConnection(parent) {}

void RpcClientConnection::connectToHost(const QString& host, quint16 port)
{
    if (isActive())
        return;
    setActive(true);
    m_countdown = -1;
    setPeer(host, port);
    logEvent("connectToHost");
    timer()->start(1000);
    connectSocket();
}

void RpcClientConnection::connectSocket()
{
    // A socket still closing gracefully (close, then open at once) would refuse
    // to connect.
    if (socket()->state() != QAbstractSocket::UnconnectedState)
        socket()->abort();
    // A new generation, so frames of the earlier link still in the reader are not dispatched.
    beginLink();
    socket()->connectToHost(QHostAddress(host()), port(), QIODevice::ReadWrite);
}

void RpcClientConnection::timerEvent()
{
    RpcConnection::timerEvent();
    // Counts only while unconnected, and -1 or 0 means no attempt is due, so a countdown of 10
    // reopens on the tenth tick.
    if (!isActive() || state() != UnconnectedState || m_countdown <= 0)
        return;
    if (--m_countdown == 0) {
        logEvent("reconnect");
        connectSocket();
    }
}

void RpcClientConnection::socketConnected()
{
    RpcConnection::socketConnected();
    if (state() == ConnectedState)
        m_countdown = -1;
}

void RpcClientConnection::socketChanged(QAbstractSocket::SocketState socketState)
{
    RpcConnection::socketChanged(socketState);
    if (isActive() && state() == UnconnectedState)
        m_countdown = 10;
}
