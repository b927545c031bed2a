/*
 * Answers questions about a call from the state its handles share. A handle without state reads as
 * finished and failed, with id and error -1, but never as having a reply.
 */
#include "RpcAsyncCall.h"

#include "RpcAsyncCallWatcherHelper.h"

RpcAsyncCallPrivate::~RpcAsyncCallPrivate()
{
    // The state owns the watcher helper, so the helper lives exactly as long as the shared state.
    delete helper;
}

RpcAsyncCall::RpcAsyncCall(qint32 error) : d(new RpcAsyncCallPrivate)
{
    d->status = RpcAsyncCallPrivate::Failed;
    d->error = error;
}

RpcAsyncCall::RpcAsyncCall(const RpcParams& reply) : d(new RpcAsyncCallPrivate)
{
    d->status = RpcAsyncCallPrivate::Finished;
    d->reply = reply;
}

RpcAsyncCall::RpcAsyncCall(RpcAsyncCallPrivate* state) : d(state) {}

RpcAsyncCall::~RpcAsyncCall() = default;

bool RpcAsyncCall::isFinished() const
{
    return !d || d->status != RpcAsyncCallPrivate::Pending;
}

bool RpcAsyncCall::hasReply() const
{
    return d && d->status == RpcAsyncCallPrivate::Finished;
}

bool RpcAsyncCall::isError() const
{
    return !d || d->status == RpcAsyncCallPrivate::Failed;
}

qint32 RpcAsyncCall::error() const
{
    return d ? d->error : -1;
}

QString RpcAsyncCall::errorString() const
{
    return QStringLiteral("errorCode ") + QString::number(error());
}

qint32 RpcAsyncCall::id() const
{
    return d ? d->id : -1;
}

RpcMessage RpcAsyncCall::reply() const
{
    const qint32 callId = d ? d->id : -1;
    if (d && d->status == RpcAsyncCallPrivate::Finished)
        return RpcMessage::reply(callId, d->reply);
    // Pending calls and stateless handles both become an error reply with code -1.
    const qint32 code = (d && d->status == RpcAsyncCallPrivate::Failed) ? d->error : -1;
    return RpcMessage::errorReply(callId, code);
}
