/*
 * Adopts a socket descriptor that a listener has already accepted and starts it as a connected
 * link.
 */
#include "RpcServerConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

RpcServerConnection::RpcServerConnection(QObject* parent) : RpcConnection(parent) {}

bool RpcServerConnection::setSocketDescriptor(qintptr descriptor)
{
    // An active connection keeps its socket; the descriptor is not adopted.
    if (isActive())
        return true;
    beginLink();
    timer()->start(1000);
    const bool adopted = socket()->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                                       QIODevice::ReadWrite);
    setActive(adopted);
    if (!adopted) {
        timer()->stop();
        return false;
    }
    // The peer is set before socketConnected runs.
    setPeer(socket()->peerAddress().toString(), socket()->peerPort());
    socketConnected();
    return true;
}
