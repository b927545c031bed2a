#pragma once

#include "RpcMessage.h"
#include "RpcParams.h"

#include <QElapsedTimer>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <map>
#include <string>

class RpcConnection;
class RpcAsyncCallWatcherHelper;

// The state of one call, shared by every handle and watcher of the call; the last
// handle to let go frees it (QSharedData keeps the count atomic).
class RpcAsyncCallPrivate : public QSharedData
{
public:
    enum Status
    {
        Pending = 0,
        Finished = 2,
        Failed = 3
    };

    RpcAsyncCallPrivate() = default;
    RpcAsyncCallPrivate(const RpcAsyncCallPrivate&) = delete;
    RpcAsyncCallPrivate& operator=(const RpcAsyncCallPrivate&) = delete;
    ~RpcAsyncCallPrivate();

    qint32 id = -1;
    RpcConnection* connection = nullptr;
    RpcAsyncCallWatcherHelper* helper = nullptr;
    qint32 mergeKind = 0;
    qint32 status = Pending;
    RpcParams reply;
    qint32 error = 0;
    qint64 timeout = -1;
    QElapsedTimer elapsed;
    // The connection's count of frames heard when the request went out: a
    // call that times out while the device spoke meanwhile lost its answer,
    // the device did not go silent.
    quint64 heardAtStart = 0;
    // Bytes merged into the reply so far; a peer that streams partial replies
    // without end is stopped at a bound (see RpcConnection).
    qint64 replyBytes = 0;
    // From a reply's second part on, its values gather here until the reply
    // ends: parts whose keys fall between those already held then cost a
    // lookup each, not a move of every pair behind them.
    std::map<std::string, std::string> parts;
};

// A handle on a call; copying shares the call's state.
class RpcAsyncCall
{
public:
    RpcAsyncCall() = default;
    // An already finished call without id: failed with the code ...
    explicit RpcAsyncCall(qint32 error);
    // ... or answered with these params.
    explicit RpcAsyncCall(const RpcParams& reply);
    virtual ~RpcAsyncCall();
    RpcAsyncCall(const RpcAsyncCall&) = default;
    RpcAsyncCall& operator=(const RpcAsyncCall&) = default;

    bool isFinished() const;
    bool hasReply() const;
    bool isError() const;
    qint32 error() const;
    QString errorString() const;
    qint32 id() const;
    // The outcome as a message: a reply, or an error reply carrying the code.
    RpcMessage reply() const;

    bool isNull() const { return !d; }

protected:
    friend class RpcConnection;
    explicit RpcAsyncCall(RpcAsyncCallPrivate* state);
    QExplicitlySharedDataPointer<RpcAsyncCallPrivate> d;
};
