/*
 * Wraps a copy of a call in a QObject that passes on the finished signal of the call's shared
 * helper, adding itself as the argument.
 */
#include "RpcAsyncCallWatcher.h"

#include "RpcAsyncCallWatcherHelper.h"

#include <QMetaObject>

RpcAsyncCallWatcher::RpcAsyncCallWatcher(const RpcAsyncCall& call, QObject* parent)
    : QObject(parent), RpcAsyncCall(call)
{
    if (!d)
        return;
    // The first watcher of a call state creates the helper, and every later watcher connects to
    // that same one.
    if (!d->helper) {
        d->helper = new RpcAsyncCallWatcherHelper;
        if (isFinished())
            QMetaObject::invokeMethod(d->helper, &RpcAsyncCallWatcherHelper::finished,
                                      Qt::QueuedConnection);
    }
    connect(d->helper, &RpcAsyncCallWatcherHelper::finished, this,
            qOverload<>(&RpcAsyncCallWatcher::finished));
}

RpcAsyncCallWatcher::~RpcAsyncCallWatcher() = default;

void RpcAsyncCallWatcher::finished()
{
    emit finished(this);
}
