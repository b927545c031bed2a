#pragma once

#include "RpcAsyncCall.h"

#include <QObject>

// Turns the completion of a call into a signal. A watcher made for a call that
// has already finished reports once, from the event loop, after its constructor.
class RpcAsyncCallWatcher : public QObject, public RpcAsyncCall
{
    Q_OBJECT
    Q_DISABLE_COPY(RpcAsyncCallWatcher)

public:
    explicit RpcAsyncCallWatcher(const RpcAsyncCall& call, QObject* parent = nullptr);
    ~RpcAsyncCallWatcher() override;

signals:
    void finished(RpcAsyncCallWatcher* self);

private slots:
    void finished();
};
