#include "CCom.h"

#include "RpcVocabulary.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaMethod>
#include <QUdpSocket>
#include <QtDebug>

namespace zel {

namespace {

using Rpc::ReturnError;
using Rpc::ReturnOk;
using Rpc::ReturnProgress;
const std::string& ReturnKey = Rpc::KeyReturn;
const std::string& ParameterNotSet = Rpc::ErrParameterNotSet;
const std::string AudioLevels = "audio_levels";
const std::string StallProbeName = "device";

// The audio-level port value that stands for "levels over TCP".
constexpr quint16 LevelsOverTcp = 1;
// Datagrams handled per readyRead; the rest wait for the next turn of the loop.
constexpr int MaxDatagramsPerRead = 256;

// What a log line may tell of a request: its verb, target and action, never a
// value (values carry passwords). Both texts are our own protocol words; they
// are still cut short and kept printable.
QString requestLabel(int verb, const std::string& target, const std::string& action)
{
    const auto word = [](const std::string& value) {
        QString text = QString::fromLatin1(value.data(), int(qMin<std::size_t>(value.size(), 40)));
        for (QChar& c : text) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                c = QLatin1Char('?');
        }
        return text;
    };
    return QStringLiteral("verb=%1, target=%2, action=%3")
        .arg(QLatin1String(RpcParams::verbWord(verb)), word(target), word(action));
}

QString requestLabel(const RpcParams& request)
{
    return requestLabel(request.verb, *request.value(Rpc::KeyTarget, true),
                        *request.value(Rpc::KeyAction, true));
}

} // namespace

CCom* CCom::instance()
{
    static CCom com;
    return &com;
}

CCom::CCom(QObject* parent) : QObject(parent)
{
    m_connection.setHoldNotifications(true);
    // The waiting request has its outcome before anyone else hears of it. One
    // listener for all calls: a synchronous request costs no watcher object,
    // no connect, no deferred delete and no copy of its reply.
    m_connection.setCallListener(this);
    // A device that lost an answer is asked its name, the cheapest read it
    // has, at most once per usual time-out: its answer ends the stall.
    RpcParams probe(RpcParams::ParamVerb);
    probe.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    probe.addGet(StallProbeName);
    m_connection.setStallProbe(probe, timeoutSeconds(0));
    connect(&m_connection, &RpcConnection::stateChanged, this, &CCom::stateChanged);
    connect(&m_connection, &RpcConnection::errorOccurred, this, &CCom::errorOccurred);
    connect(&m_connection, &RpcConnection::messageReceived, this, &CCom::messageReceived);
}

CCom::~CCom()
{
    m_connection.setCallListener(nullptr);
    m_connection.disconnect();
    if (m_connection.isActive()) {
        delete m_audioSocket;
        m_audioSocket = nullptr;
        m_connection.close();
    }
}

int CCom::timeoutSeconds(int timeoutMs)
{
    return timeoutMs >= 1000 ? timeoutMs / 1000 : 5;
}

bool CCom::open(const QString& host, quint16 port, quint16 audioPort)
{
    if (m_connection.isActive())
        return false;
    QHostAddress address;
    if (!address.setAddress(host) || address.protocol() != QAbstractSocket::IPv4Protocol ||
        port == 0)
        return false;
    if (!m_audioSocket && audioPort != 0) {
        m_audioPort = audioPort;
        if (audioPort != LevelsOverTcp) {
            m_audioSocket = new QUdpSocket(this);
            m_audioSocket->bind(QHostAddress::Any, audioPort);
            connect(m_audioSocket, &QUdpSocket::readyRead, this, &CCom::readPendingDatagrams);
        }
    }
    m_host = host;
    m_port = port;
    m_connection.connectToHost(host, port);
    return true;
}

void CCom::close()
{
    if (!m_connection.isActive())
        return;
    if (m_audioSocket) {
        // Closed now so that the port is free for the next open; deleted later
        // because this may run inside the socket's own readyRead.
        m_audioSocket->disconnect(this);
        m_audioSocket->close();
        m_audioSocket->deleteLater();
        m_audioSocket = nullptr;
    }
    m_connection.closeIfActive();
}

int CCom::sendMsg(const RpcParams& request, int)
{
    if (!m_idle)
        return -1;
    return m_connection.sendMessage(RpcMessage::RequestMessage, -1, 0, request) ? 0 : -1;
}

int CCom::sendSyncMsg(const RpcParams& request, RpcParams& reply, int, int timeoutMs)
{
    if (!m_idle)
        return -1;
    if (refuseWhileStalled(request))
        return RpcConnection::TimeoutError;
    const RpcAsyncCall call = m_connection.asyncCall(request, timeoutSeconds(timeoutMs));
    if (call.error() != RpcConnection::NoError)
        return call.error();
    m_requestVerb = request.verb;
    m_requestTarget = *request.value(Rpc::KeyTarget, true);
    m_requestAction = *request.value(Rpc::KeyAction, true);
    m_requestSeconds = timeoutSeconds(timeoutMs);

    emit busyStateChanged(true);
    m_idle = false;
    m_callId = call.id();
    m_waiting = true;
    // A receiver of busyStateChanged may have turned the event loop already;
    // the call's reply then stays with the call.
    if (call.isFinished()) {
        RpcParams copy = call.reply().params();
        completeCall(call.hasReply(), call.error(), copy);
    }
    // The request goes out now, not after a turn of the loop spent on it; a
    // link that fails on it ends the call as it would there.
    if (m_waiting)
        m_connection.flush();
    // Ends: the call completes by reply, error reply, its time-out on the
    // connection's tick, or cancellation when the link drops or is closed.
    while (m_waiting)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    reply = std::move(m_reply);
    m_reply.clear(RpcParams::NoVerb);
    m_idle = true;
    emit busyStateChanged(false);
    emit sendSyncMsgCompleted();
    return m_result;
}

void CCom::callEnded(const RpcAsyncCall& call, RpcParams& reply)
{
    static const QMetaMethod completed = QMetaMethod::fromSignal(&CCom::messageCompleted);
    const bool heard = isSignalConnected(completed);
    RpcMessage outcome;
    if (heard)
        outcome = call.reply();
    // The waited-for call's only other handle is sendSyncMsg's, which reads no
    // reply from it: its params are taken rather than copied.
    if (m_waiting && call.id() == m_callId)
        completeCall(call.hasReply(), call.error(), reply);
    if (heard)
        emit messageCompleted(std::move(outcome));
}

void CCom::completeCall(bool replied, qint32 error, RpcParams& reply)
{
    m_reply.clear(RpcParams::NoVerb);
    m_errors.clear(RpcParams::NoVerb);
    if (replied) {
        sortReply(reply);
        m_result = 0;
    } else {
        m_result = error;
    }
    logOutcome();
    m_waiting = false;
}

// A device that stopped answering costs the operator one time-out, not one per
// request: until it is heard from again, requests fail as that one did.
bool CCom::refuseWhileStalled(const RpcParams& request) const
{
    if (!m_connection.isStalled() || m_connection.state() != RpcConnection::ConnectedState)
        return false;
    qWarning().noquote() << QStringLiteral("CCom::sendSyncMsg(%1) not sent: no answer since a "
                                           "time-out (address=%2:%3)")
                                .arg(requestLabel(request), m_host)
                                .arg(m_port);
    return true;
}

void CCom::logOutcome() const
{
    // The label is made only for a line that is written: most calls write none.
    const auto label = [this] {
        return requestLabel(m_requestVerb, m_requestTarget, m_requestAction);
    };
    QString outcome;
    if (m_result == RpcConnection::TimeoutError) {
        qCritical().noquote() << QStringLiteral("CCom::sendSyncMsg(%1) timed out after %2 s "
                                                "(address=%3:%4)")
                                     .arg(label())
                                     .arg(m_requestSeconds)
                                     .arg(m_host)
                                     .arg(m_port);
        return;
    }
    if (m_result > 0) {
        outcome = QStringLiteral("error=%1").arg(m_result);
    } else if (m_result == 0) {
        const std::string& ret = *m_reply.value(ReturnKey, true);
        if (ret == ReturnError)
            outcome = QStringLiteral("return=ERROR");
        else if (ret == ReturnProgress)
            outcome = QStringLiteral("some keys refused");
    }
    if (!outcome.isEmpty())
        qWarning().noquote() << QStringLiteral("CCom::sendSyncMsg(%1) refused by the device: %2 "
                                               "(address=%3:%4)")
                                    .arg(label(), outcome, m_host)
                                    .arg(m_port);
}

// The params of a reply as callers read them: the keys the device refused sorted
// out into the errors (PARAM only), "not set" read as empty, and the return
// word settled.
void CCom::sortReply(RpcParams& received)
{
    const bool isParam = received.verb == RpcParams::ParamVerb;
    for (const auto& pair : received.values) {
        if (pair.first != ReturnKey &&
            (pair.second == ParameterNotSet || (isParam && isDeviceErrorText(pair.second)))) {
            sortReplyByKey(received);
            return;
        }
    }
    // Nothing to sort, as in most replies: the params are taken whole, and the
    // return word is written only where it changes.
    const std::string* deviceReturn = received.value(ReturnKey, false);
    const std::string* settled = nullptr;
    if (!isParam)
        settled = !deviceReturn || deviceReturn->empty() ? &ReturnError : deviceReturn;
    else
        settled = deviceReturn && *deviceReturn == ReturnError ? &ReturnError : &ReturnOk;
    const bool changed = !deviceReturn || *settled != *deviceReturn;
    const std::string ret = changed ? *settled : std::string();
    m_reply = std::move(received);
    m_reply.verb = RpcParams::NoVerb;
    m_reply.gets.clear();
    m_reply.lists.clear();
    if (changed)
        m_reply.setValue(ReturnKey, ret, RpcParams::Replace, ',');
}

void CCom::sortReplyByKey(const RpcParams& received)
{
    const bool isParam = received.verb == RpcParams::ParamVerb;
    for (const auto& pair : received.values) {
        if (pair.first == ReturnKey)
            continue;
        if (pair.second.empty() || pair.second == ParameterNotSet)
            m_reply.setValue(pair.first, std::string(), RpcParams::KeepFirst, ',');
        else if (isParam && isDeviceErrorText(pair.second))
            m_errors.setValue(pair.first, pair.second, RpcParams::KeepFirst, ',');
        else
            m_reply.setValue(pair.first, pair.second, RpcParams::KeepFirst, ',');
    }
    const std::string& deviceReturn = *received.value(ReturnKey, true);
    if (!isParam) {
        m_reply.setValue(ReturnKey, deviceReturn.empty() ? ReturnError : deviceReturn,
                         RpcParams::Replace, ',');
    } else if (!m_errors.values.empty()) {
        m_reply.setValue(ReturnKey, ReturnProgress, RpcParams::Replace, ',');
        m_errors.setValue(ReturnKey, ReturnError, RpcParams::Replace, ',');
    } else {
        // A reply the device failed stays failed even when no value in it is one of
        // the known refusal texts.
        m_reply.setValue(ReturnKey, deviceReturn == ReturnError ? ReturnError : ReturnOk,
                         RpcParams::Replace, ',');
    }
}

int CCom::lastErrors(RpcParams& errors, int)
{
    if (m_errors.values.empty())
        return -1;
    errors = m_errors;
    return 0;
}

int CCom::setIdentity(const std::string& category, const std::string& controllerType)
{
    m_category = category;
    m_controllerType = controllerType;
    return 0;
}

int CCom::runDatabaseRequest(RpcParams& request, int timeoutMs)
{
    request.setValue(Rpc::KeyTarget, Rpc::TargetDb, RpcParams::KeepFirst, ',');
    request.setValue(Rpc::KeyCat, m_category, RpcParams::KeepFirst, ',');
    request.setValue(Rpc::KeyType, m_controllerType, RpcParams::KeepFirst, ',');
    request.setValue("controller_id", m_controllerType, RpcParams::KeepFirst, ',');
    return sendSyncMsg(request, request, timeoutMs, timeoutMs);
}

namespace {

int databaseResult(int sent, const RpcParams& reply)
{
    // A device error reply carries a positive code; callers of the record
    // calls test for a negative result, so it must not read as success.
    if (sent > 0)
        return -1;
    if (sent != 0)
        return sent;
    const std::string* ret = reply.value(ReturnKey, false);
    return !ret || *ret == ReturnOk ? 0 : -1;
}

} // namespace

int CCom::setParams(const std::map<std::string, std::string>& values, int timeoutMs)
{
    if (values.empty())
        return 0;
    if (m_category.empty() || m_controllerType.empty())
        return -1;
    RpcParams request(RpcParams::ParamVerb);
    for (const auto& pair : values)
        request.setValue(pair.first, pair.second, RpcParams::KeepFirst, ',');
    const int sent = runDatabaseRequest(request, timeoutMs);
    return databaseResult(sent, request);
}

int CCom::getParams(const std::vector<std::string>& names,
                    std::map<std::string, std::string>& values, int timeoutMs)
{
    if (names.empty())
        return 0;
    if (m_category.empty() || m_controllerType.empty())
        return -1;
    RpcParams request(RpcParams::ParamVerb);
    for (const std::string& name : names)
        request.addGet(name);
    const int sent = runDatabaseRequest(request, timeoutMs);
    const int result = databaseResult(sent, request);
    if (sent == 0) {
        // The values that did arrive are kept even when some names were refused.
        request.values.erase(ReturnKey);
        for (const auto& pair : request.values)
            values.emplace(pair.first, pair.second);
    }
    return result;
}

void CCom::readPendingDatagrams()
{
    // A receiver that turns the event loop while it holds the levels must
    // not see them overwritten: such a nested read uses a message of its own.
    if (m_handingLevels) {
        RpcDatagramReader own;
        QByteArray buffer;
        readDatagrams(own, buffer);
        return;
    }
    m_handingLevels = true;
    readDatagrams(m_levels, m_datagram);
    m_handingLevels = false;
}

void CCom::readDatagrams(RpcDatagramReader& reader, QByteArray& datagram)
{
    QUdpSocket* socket = m_audioSocket;
    for (int handled = 0; handled < MaxDatagramsPerRead; ++handled) {
        // A receiver may close the facade; then this socket is on its way out.
        if (!socket || socket != m_audioSocket || !socket->hasPendingDatagrams())
            return;
        const qint64 size = qMax<qint64>(socket->pendingDatagramSize(), 0);
        // Grown when needed, never shrunk: one buffer serves every datagram.
        if (datagram.size() < size)
            datagram.resize(int(size));
        const qint64 read = socket->readDatagram(datagram.data(), size);
        if (read <= 0)
            continue;
        const RpcMessage& message = reader.read(datagram.constData(), std::size_t(read));
        if (message.type() == RpcMessage::NotificationMessage &&
            message.params().verb == RpcParams::EventVerb &&
            *message.params().value(Rpc::KeyEventType, true) == AudioLevels)
            emit messageReceived(message);
    }
}

} // namespace zel
