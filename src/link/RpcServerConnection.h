#pragma once

#include "RpcConnection.h"

// The server side: adopts a socket that a listener has accepted. It never
// reconnects.
class RpcServerConnection : public RpcConnection
{
    Q_OBJECT
    Q_DISABLE_COPY(RpcServerConnection)

public:
    explicit RpcServerConnection(QObject* parent = nullptr);

    bool setSocketDescriptor(qintptr descriptor);
};
