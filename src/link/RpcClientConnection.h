#pragma once

#include "RpcConnection.h"

// The client side: connects to a device and, while it has not been closed,
// tries again on the tenth tick after every drop or failed attempt.
class RpcClientConnection : public RpcConnection
{
    Q_OBJECT
    Q_DISABLE_COPY(RpcClientConnection)

public:
    explicit RpcClientConnection(QObject* parent = nullptr);

    void connectToHost(const QString& host, quint16 port);
    // Ticks left before the next attempt; -1 when none is due.
    qint32 reconnectCountdown() const { return m_countdown; }

protected slots:
    void timerEvent() override;
    void socketConnected() override;
    void socketChanged(QAbstractSocket::SocketState socketState) override;

private:
    void connectSocket();

    qint32 m_countdown = -1;
};
