#pragma once

#include "RpcAsyncCall.h"
#include "RpcMessage.h"
#include "RpcParams.h"

#include <QObject>

class RpcAsyncCallWatcher;

// A call made of several requests: a subclass prepares each request and handles
// each reply until it ends the delegate's own call state. finished(this) is
// emitted once, after the watchers of the delegate's state.
class RpcDelegateCall : public QObject, public RpcAsyncCall
{
    Q_OBJECT
    Q_DISABLE_COPY(RpcDelegateCall)

public:
    explicit RpcDelegateCall(qint32 id, QObject* parent = nullptr);
    RpcDelegateCall(qint32 id, const RpcParams& params, QObject* parent = nullptr);
    explicit RpcDelegateCall(const RpcMessage& request, QObject* parent = nullptr);
    ~RpcDelegateCall() override;

    virtual void start(RpcConnection* connection);

signals:
    void finished(RpcDelegateCall* self);

protected:
    // The next request and its time-out in whole seconds; false when there is none.
    virtual bool prepareRequest(RpcParams& request, int& timeoutSeconds) = 0;
    // The outcome of the last request: a reply, or an error reply with its code.
    virtual void handleReply(const RpcMessage& reply) = 0;

    void finishWithError(qint32 code);
    void finishWithErrorIfPending(qint32 code);
    void finishWithReply(const RpcParams& reply);

    // The params the delegate was made with.
    const RpcParams& params() const { return m_params; }

private slots:
    void callCompleted(RpcAsyncCallWatcher* watcher);

private:
    void next();
    void emitFinished();

    RpcParams m_params;
    bool m_reported = false;
};
