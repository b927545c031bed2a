/*
 * Runs one call as a chain of requests over a connection. start stores the connection and calls
 * next, which asks the subclass for a request, sends it with asyncCall and watches the reply.
 * callCompleted hands each reply to handleReply, then either reports the end or sends the next
 * request. The finish helpers set status, error and reply in the shared private data, and
 * emitFinished signals the helper before finished(this).
 */
#include "RpcDelegateCall.h"

#include "RpcAsyncCallWatcher.h"
#include "RpcAsyncCallWatcherHelper.h"
#include "RpcConnection.h"

RpcDelegateCall::RpcDelegateCall(qint32 id, QObject* parent)
    : RpcDelegateCall(id, RpcParams(), parent)
{
}

RpcDelegateCall::RpcDelegateCall(qint32 id, const RpcParams& params, QObject* parent)
    : QObject(parent), RpcAsyncCall(new RpcAsyncCallPrivate), m_params(params)
{
    d->id = id;
}

RpcDelegateCall::RpcDelegateCall(const RpcMessage& request, QObject* parent)
    : RpcDelegateCall(request.id(), request.params(), parent)
{
}

RpcDelegateCall::~RpcDelegateCall() = default;

void RpcDelegateCall::start(RpcConnection* connection)
{
    // A finished call is never restarted.
    if (isFinished())
        return;
    d->connection = connection;
    if (!connection) {
        finishWithError(RpcConnection::InvalidCallError);
        return;
    }
    next();
}

void RpcDelegateCall::next()
{
    RpcParams request;
    int timeoutSeconds = 0;
    if (!prepareRequest(request, timeoutSeconds)) {
        finishWithError(RpcConnection::InvalidCallError);
        return;
    }
    // d->connection is non-null here, since start returns before next on a null connection.
    const RpcAsyncCall call = d->connection->asyncCall(request, timeoutSeconds);
    if (call.error() != RpcConnection::NoError) {
        finishWithError(call.error());
        return;
    }
    auto* watcher = new RpcAsyncCallWatcher(call, this);
    connect(watcher, qOverload<RpcAsyncCallWatcher*>(&RpcAsyncCallWatcher::finished), this,
            &RpcDelegateCall::callCompleted);
}

void RpcDelegateCall::callCompleted(RpcAsyncCallWatcher* watcher)
{
    // The reply is copied out before the watcher is scheduled for deletion.
    const RpcMessage reply = watcher->reply();
    watcher->deleteLater();
    // A call finished meanwhile, for example through finishWithErrorIfPending, drops this reply.
    if (isFinished())
        return;
    handleReply(reply);
    // A finish helper called from handleReply has already reported, so this call then does
    // nothing.
    if (isFinished())
        emitFinished();
    else
        next();
}

void RpcDelegateCall::finishWithError(qint32 code)
{
    d->status = RpcAsyncCallPrivate::Failed;
    d->error = code;
    emitFinished();
}

void RpcDelegateCall::finishWithErrorIfPending(qint32 code)
{
    if (!isFinished())
        finishWithError(code);
}

void RpcDelegateCall::finishWithReply(const RpcParams& reply)
{
    d->status = RpcAsyncCallPrivate::Finished;
    d->error = 0;
    d->reply = reply;
    emitFinished();
}

void RpcDelegateCall::emitFinished()
{
    // m_reported keeps the signals to one emission, however many paths reach here.
    if (m_reported)
        return;
    m_reported = true;
    if (d->helper)
        emit d->helper->finished();
    emit finished(this);
}
