#pragma once

#include <QObject>

// One per call state: every watcher of the call listens to it, so a call that
// completes reaches all of its watchers through one emission.
class RpcAsyncCallWatcherHelper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(RpcAsyncCallWatcherHelper)

public:
    RpcAsyncCallWatcherHelper() = default;

signals:
    void finished();
};
