#include "RpcConnection.h"

#include "RpcFrame.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

#include <limits>

namespace {

// A buffer up to this size is kept for the next frame; a larger one (a rare
// big message) is given back at once.
constexpr std::size_t KeptCapacity = 64u * 1024u;

template <typename Buffer>
void releaseIfLarge(Buffer& buffer)
{
    if (std::size_t(buffer.capacity()) > KeptCapacity)
        Buffer().swap(buffer);
}

} // namespace

RpcConnection::RpcConnection(QObject* parent) : QObject(parent), m_reader(this)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(TickMs);
    // A coarse tick may come late enough to expire a short call before the
    // tick that would have asked the device about it.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_socket = new QTcpSocket(this);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&RpcConnection::timerEvent));
    connect(m_socket, &QTcpSocket::readyRead, this, &RpcConnection::socketRead);
    connect(m_socket, &QTcpSocket::connected, this, &RpcConnection::socketConnected);
    connect(m_socket, &QTcpSocket::stateChanged, this, &RpcConnection::socketChanged);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &RpcConnection::socketError);
}

RpcConnection::~RpcConnection()
{
    m_socket->disconnect();
    m_timer->disconnect();
    if (m_active)
        close();
    m_reader.reset();
    m_pending.clear();
    m_held.clear();
}

void RpcConnection::setPeer(const QString& host, quint16 port)
{
    m_host = host;
    m_port = port;
}

void RpcConnection::beginLink()
{
    ++m_generation;
    m_reader.reset();
    m_stalled = false;
    m_probeSent.invalidate();
}

void RpcConnection::setStallProbe(const RpcParams& request, int periodSeconds)
{
    m_probe = request;
    m_probePeriodMs = qint64(qMax(periodSeconds, 1)) * 1000;
}

void RpcConnection::noteUnanswered()
{
    if (m_stalled)
        return;
    m_stalled = true;
    QString line = QStringLiteral("RpcConnection::timerEvent(address=%1:%2): the device stopped "
                                  "answering; synchronous requests fail at once until it sends "
                                  "again or the link is opened anew")
                       .arg(m_host)
                       .arg(m_port);
    if (m_probe.verb != RpcParams::NoVerb)
        line += QStringLiteral(" (asked again every %1 s)").arg(m_probePeriodMs / 1000);
    qCritical().noquote() << line;
}

void RpcConnection::noteHeard()
{
    ++m_heard;
    if (!m_stalled)
        return;
    m_stalled = false;
    logEvent("dispatchMessage", QStringLiteral("the device answers again"));
}

// A device that lost one answer and still answers must not cost more than
// that one time-out: before a call gives up, and then while stalled, one
// cheap request asks whether anybody is there. It waits for no one, so it
// blocks nothing.
void RpcConnection::probeIfSilent()
{
    if (m_probe.verb == RpcParams::NoVerb || m_state != ConnectedState || m_probeId >= 0 ||
        !probeDue())
        return;
    const RpcAsyncCall probe = startCall(m_probe, true, 0);
    if (probe.error() != NoError)
        return;
    // It ends on the tick one period after it went out, so that the next one,
    // if still needed, goes out on that tick.
    probe.d->timeout = m_probePeriodMs - ProbeSlackMs;
    probe.d->elapsed.start();
    m_probeId = probe.id();
    m_probeSent.start();
    m_heardAtProbe = m_heard;
    flush();
}

bool RpcConnection::probeDue() const
{
    if (m_stalled)
        return !m_probeSent.isValid() || m_probeSent.elapsed() >= m_probePeriodMs - ProbeSlackMs;
    // Once per silence: a device that leaves the check unanswered too is
    // busy or gone, and the waiting call's own time-out tells which.
    if (m_probeSent.isValid() && m_heardAtProbe == m_heard)
        return false;
    // Asked by the last tick before a call would expire at the latest, so that
    // the answer can arrive while the call still waits.
    for (const auto& entry : m_pending) {
        const RpcAsyncCallPrivate* d = entry.second.d.data();
        if (!d || d->timeout <= 0 || d->heardAtStart != m_heard)
            continue;
        const qint64 waited = d->elapsed.elapsed();
        if (2 * waited >= d->timeout || waited + TickMs > d->timeout)
            return true;
    }
    return false;
}

void RpcConnection::close()
{
    logEvent("close");
    m_active = false;
    m_timer->stop();
    beginLink();
    dropHeldNotifications();
    cancelAllCalls();
    switch (m_socket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        m_socket->abort();
        break;
    case QAbstractSocket::ConnectedState:
        m_socket->disconnectFromHost();
        break;
    default:
        break;
    }
}

void RpcConnection::closeIfActive()
{
    if (m_active)
        close();
}

bool RpcConnection::sendMessage(const RpcMessage& message)
{
    return sendMessage(message.type(), message.id(), message.code(), message.params());
}

bool RpcConnection::sendMessage(RpcMessage::Type type, qint32 id, qint32 code,
                                const RpcParams& params)
{
    if (m_state != ConnectedState || type == RpcMessage::InvalidMessage)
        return false;
    // Header-only when the params have no verb, as RpcMessage::serialize writes it.
    m_payload.clear();
    if (params.verb != RpcParams::NoVerb && params.toPayload(m_payload) != 0)
        return false;
    if (!RpcFrame::composeInto(m_frame, id, quint32(type), code, m_payload))
        return false;
    return writeFrame();
}

bool RpcConnection::flush()
{
    return m_socket->flush();
}

// The socket copies the bytes into its own buffer at once, so the frame
// buffer is free again when this returns.
bool RpcConnection::writeFrame()
{
    const bool written = m_socket->write(m_frame.data(), qint64(m_frame.size())) != -1;
    releaseIfLarge(m_payload);
    releaseIfLarge(m_frame);
    return written;
}

// Streamed as one quoted string, as the configuration's error lines are.
void RpcConnection::logError(const char* operation, int code) const
{
    qCritical() << QStringLiteral("RpcConnection::%1(address=%2:%3, error=%4)")
                       .arg(QLatin1String(operation), m_host)
                       .arg(m_port)
                       .arg(code);
}

// Connection events an operator reads after the fact; at warning level, since
// the log does not keep informational messages.
void RpcConnection::logEvent(const char* operation, const QString& detail) const
{
    QString line = QStringLiteral("RpcConnection::%1(address=%2:%3)")
                       .arg(QLatin1String(operation), m_host)
                       .arg(m_port);
    if (!detail.isEmpty())
        line += QStringLiteral(": ") + detail;
    qWarning().noquote() << line;
}

void RpcConnection::changeState(ConnectionState state)
{
    // Counted before anyone hears of the change, so that its receivers
    // already see the link as gone.
    if (m_state == ConnectedState && state != ConnectedState)
        ++m_linksEnded;
    m_state = state;
    qWarning().noquote() << QStringLiteral("RpcConnection::stateChanged(address=%1:%2, state=%3)")
                                .arg(m_host)
                                .arg(m_port)
                                .arg(int(state));
    emit stateChanged(m_state);
}

void RpcConnection::notifyErrorOccurred(RpcConnection::ConnectionError code)
{
    logError("notifyErrorOccurred", code);
    emit errorOccurred(code);
}

void RpcConnection::frameReaderError(int)
{
    notifyErrorOccurred(ProtocolError);
}

void RpcConnection::timerEvent()
{
    expireCalls();
    probeIfSilent();
}

void RpcConnection::socketConnected()
{
    // The socket announces connected() right after its own state change, whose
    // receivers (here the short 0) may already have closed it: a link that is
    // gone must not be reported as connected.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    changeState(ConnectedState);
}

void RpcConnection::socketChanged(QAbstractSocket::SocketState socketState)
{
    ConnectionState mapped = UnconnectedState;
    switch (socketState) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        mapped = ConnectingState;
        break;
    case QAbstractSocket::ClosingState:
        mapped = ClosingState;
        break;
    default:
        break;
    }
    if (mapped == m_state)
        return;
    changeState(mapped);
    dropHeldNotifications();
    cancelAllCalls();
}

void RpcConnection::socketError(QAbstractSocket::SocketError socketError)
{
    logError("socketError", int(socketError));
    notifyErrorOccurred(TransportError);
}

void RpcConnection::socketRead()
{
    // Read into a buffer kept from read to read. The socket does not announce
    // readyRead again while a receiver of this one turns the event loop, so
    // the reader is done with these bytes before the next read.
    qint64 size = 0;
    for (qint64 available = m_socket->bytesAvailable(); available > 0;
         available = m_socket->bytesAvailable()) {
        const qint64 room = qMin<qint64>(available, std::numeric_limits<int>::max() - size);
        if (room <= 0)
            break;
        if (m_readBuffer.size() < size + room)
            m_readBuffer.resize(int(size + room));
        const qint64 read = m_socket->read(m_readBuffer.data() + size, room);
        if (read <= 0)
            break;
        size += read;
    }
    if (size == 0)
        return;
    m_feeding = true;
    m_feedGeneration = m_generation;
    const int readerState = m_reader.feed(m_readBuffer.constData(), std::size_t(size));
    m_feeding = false;
    releaseIfLarge(m_readBuffer);
    // A stream that lost its framing cannot be trusted again: drop the link so that
    // pending calls end now and the normal reconnect starts afresh.
    if (readerState < 0 && m_feedGeneration == m_generation &&
        m_socket->state() != QAbstractSocket::UnconnectedState) {
        ++m_generation;
        m_socket->abort();
    }
}
