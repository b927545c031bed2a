#pragma once

#include "RpcAsyncCall.h"
#include "RpcFrameReader.h"
#include "RpcFrameSink.h"
#include "RpcMessage.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QTcpSocket;
class QTimer;

// Told of the end of every call on a connection before anyone else hears of
// it (watchers excepted), with the call's state: the owner of a synchronous
// request waits for it this way without a connection or a copy of the reply.
class RpcCallListener
{
public:
    // reply: the call's reply params, meaningful when call.hasReply(). A
    // listener that alone holds the call may take them; every other handle of
    // the call would see them gone.
    virtual void callEnded(const RpcAsyncCall& call, RpcParams& reply) = 0;

protected:
    ~RpcCallListener() = default;
};

// The TCP connection of the RPC library: socket, frame reader, a 1-second tick,
// the pending calls and the notifications held back while calls are pending.
class RpcConnection : public QObject, public RpcFrameSink
{
    Q_OBJECT
    Q_DISABLE_COPY(RpcConnection)

public:
    enum ConnectionState
    {
        UnconnectedState = 0,
        ClosingState = 1,
        ConnectingState = 2,
        ConnectedState = 3,
    };
    enum ConnectionError
    {
        NoError = 0,
        InvalidCallError = -1,
        InvalidRequestError = -2,
        NotConnectedError = -3,
        TransportError = -4,
        TimeoutError = -5,
        CanceledError = -6,
        EncodingError = -7,
        ProtocolError = -8,
        UnknownMessageError = -9,
        InvalidReplyError = -10,
    };

    // A misbehaving peer must not make us hold unbounded data: a call whose merged
    // reply grows past this fails with InvalidReplyError ...
    static constexpr qint64 MaxReplyBytes = 16 * 1024 * 1024;
    // ... and beyond this many held notifications the oldest is dropped.
    static constexpr int MaxHeldNotifications = 10000;
    // The connection's tick: time-outs are checked and probes sent on it.
    static constexpr qint64 TickMs = 1000;

    explicit RpcConnection(QObject* parent = nullptr);
    ~RpcConnection() override;

    ConnectionState state() const { return m_state; }
    // How many links reached ConnectedState and have ended since: what was
    // begun for one link learns from it that the link has gone, also once
    // another is up.
    quint32 linksEnded() const { return m_linksEnded; }
    bool isActive() const { return m_active; }
    bool holdNotifications() const { return m_holdNotifications; }
    void setHoldNotifications(bool hold) { m_holdNotifications = hold; }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    int pendingCallCount() const { return int(m_pending.size()); }
    // A call timed out, nothing had arrived from the device while it waited,
    // and nothing has since; a new link clears it. Waiting again for a device
    // that does not answer would only block the operator once more.
    bool isStalled() const { return m_stalled; }
    // A request the connection sends by itself to learn whether a silent
    // device still answers: once a call has waited half its time-out without
    // a frame from the device (once per such silence), and while stalled at
    // most once per period. Its answer, like any frame, ends the stall; its
    // own time-out never stalls the link, and nobody else hears of its end.
    // A request without a verb (the default) sends none.
    void setStallProbe(const RpcParams& request, int periodSeconds);
    int heldNotificationCount() const { return m_held.size(); }

    void close();
    void closeIfActive();

    bool sendMessage(const RpcMessage& message);
    // The same without a message: the frame of these fields.
    bool sendMessage(RpcMessage::Type type, qint32 id, qint32 code, const RpcParams& params);
    RpcAsyncCall asyncCall(const RpcMessage& request, int timeoutSeconds);
    // A request made of these params, without a message to carry them.
    RpcAsyncCall asyncCall(const RpcParams& request, int timeoutSeconds);
    // Hands what waits in the socket's buffer to the system now rather than
    // on the next turn of the event loop; false when nothing could be written.
    bool flush();
    // One listener at most; null for none.
    void setCallListener(RpcCallListener* listener) { m_callListener = listener; }
    void cancelCall(const RpcAsyncCall& call);
    void cancelAllCalls();
    RpcMessage takeHeldNotification();

    // One complete frame from the frame reader (or a test).
    void dispatchMessage(const char* frame, quint32 size) override;
    void notifyErrorOccurred(RpcConnection::ConnectionError code);

    // The id after `last`: counting wraps from 2147483647 to 0.
    static qint32 nextCallId(qint32 last);

signals:
    void stateChanged(RpcConnection::ConnectionState state);
    void errorOccurred(RpcConnection::ConnectionError error);
    void messageCompleted(RpcMessage message);
    // A reference for the receivers' time only.
    void messageReceived(const RpcMessage& message);

protected slots:
    virtual void timerEvent();
    virtual void socketConnected();
    virtual void socketChanged(QAbstractSocket::SocketState socketState);
    virtual void socketError(QAbstractSocket::SocketError socketError);

private slots:
    void socketRead();

protected:
    using QObject::timerEvent;

    QTcpSocket* socket() const { return m_socket; }
    QTimer* timer() const { return m_timer; }
    void setActive(bool active) { m_active = active; }
    void setPeer(const QString& host, quint16 port);
    // Starts a fresh link: a new generation and a clean reader.
    void beginLink();
    void logError(const char* operation, int code) const;
    void logEvent(const char* operation, const QString& detail = QString()) const;
    void frameReaderError(int code) override;
    void expireCalls();

private:
    RpcAsyncCall startCall(const RpcParams& request, bool isRequest, int timeoutSeconds);
    bool writeFrame();
    void endCall(const RpcAsyncCall& call);
    void finishCall(const RpcAsyncCall& call);
    void failCall(const RpcAsyncCall& call, qint32 code);
    void deliverHeldNotifications();
    void dropHeldNotifications();
    void reportDroppedNotifications();
    RpcAsyncCall takePending(qint32 id);
    void holdNotification(const RpcMessage& message);
    void dispatchReply(qint32 id, const char* frame, quint32 size);
    void dispatchErrorReply(qint32 id, qint32 code);
    // Merges the part's values into the call's reply; may take them from the part.
    bool mergePartial(const RpcAsyncCall& call, RpcParams& partial, char separator);
    // Parts after the first gather in the call's tree (gatherParts) and go
    // back into its reply in one pass when the reply ends (settleParts).
    static void gatherParts(RpcAsyncCallPrivate& d);
    static void settleParts(const RpcAsyncCall& call);
    void completeWithError(const RpcAsyncCall& call, const RpcParams& partial);
    void noteUnanswered();
    void noteHeard();
    void probeIfSilent();
    bool probeDue() const;
    // Calls that hold notifications back: every pending call but the probe,
    // which nobody waits for.
    bool callsWaiting() const;
    void changeState(ConnectionState state);

    bool m_active = false;
    bool m_holdNotifications = false;
    ConnectionState m_state = UnconnectedState;
    quint32 m_linksEnded = 0;
    qint32 m_lastCallId = 0;
    quint16 m_port = 0;
    QString m_host = QStringLiteral("0.0.0.0");
    QList<RpcMessage> m_held;
    int m_heldDropped = 0;
    // The pending calls ordered by id: a handful at most, so a vector that
    // keeps its storage from call to call serves better than a tree.
    using PendingCalls = std::vector<std::pair<qint32, RpcAsyncCall>>;
    PendingCalls::iterator findPending(qint32 id);
    PendingCalls m_pending;
    RpcFrameReader m_reader;
    QTimer* m_timer = nullptr;
    QTcpSocket* m_socket = nullptr;
    bool m_feeding = false;
    bool m_stalled = false;
    // A probe ends half a tick before its period is up, so the tick of the
    // period's end finds it over.
    static constexpr qint64 ProbeSlackMs = TickMs / 2;
    // Frames received on this connection, for the calls' heardAtStart.
    quint64 m_heard = 0;
    RpcParams m_probe;
    qint64 m_probePeriodMs = 0;
    qint32 m_probeId = -1;
    QElapsedTimer m_probeSent;
    // m_heard when the last probe went out.
    quint64 m_heardAtProbe = 0;
    RpcCallListener* m_callListener = nullptr;
    // Kept from one use to the next, so that a call in the steady state
    // allocates nothing for its bytes: the payload and frame written last, the
    // bytes read last and the params of the last reply decoded.
    std::string m_payload;
    std::string m_frame;
    QByteArray m_readBuffer;
    RpcParams m_partial;
    // Requests and notifications are decoded into this message while no
    // receiver holds it (m_delivering).
    RpcMessage m_inbound;
    bool m_delivering = false;
    // Bumped by close, by a protocol error and by every (re)connect: frames still
    // in the reader's hands from an earlier link are not dispatched.
    quint32 m_generation = 0;
    quint32 m_feedGeneration = 0;
};
