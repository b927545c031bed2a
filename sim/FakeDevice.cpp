/*
 * A scriptable device for tests that accepts clients over TCP, logs and counts each request, and
 * answers it with the newest matching script or, failing that, from a parameter table keyed by
 * target and network. Scripts come from on() and are shaped by chained calls that pick the reply:
 * an answer, partial progress replies, an error frame, silence, raw bytes or a dropped connection,
 * optionally delayed and preceded by notifications. Notifications, events, raw bytes and UDP level
 * datagrams can be pushed to every live link, and a flood timer writes frames at a steady rate
 * measured by the clock. While m_hung is set, requests are still logged but nothing is answered or
 * pushed.
 */
#include "FakeDevice.h"

#include "CCom.h"
#include "RpcFrame.h"
#include "RpcServerConnection.h"
#include "RpcVocabulary.h"

#include <QMetaMethod>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
// QtCore's own waiting helper: spins the event loop until a condition holds,
// without the Qt Test library.
#include <QtCore/qtestsupport_core.h>

#include <algorithm>

// One accepted client: the link's own server connection, plus the raw writes and
// the hard drop that a misbehaving device needs.
class FakeDeviceLink : public RpcServerConnection
{
public:
    using RpcServerConnection::RpcServerConnection;

    // True only when the socket took every byte into its buffer; the bytes bypass framing and
    // reach the client exactly as given.
    bool writeRaw(const QByteArray& bytes) { return socket()->write(bytes) == bytes.size(); }
    void drop()
    {
        // abort then discards anything still queued and resets the socket at once rather than
        // closing gracefully.
        closeIfActive();
        socket()->abort();
    }
    // Turns off Nagle's algorithm so small replies are not held back waiting to be combined.
    void setLowDelay() { socket()->setSocketOption(QAbstractSocket::LowDelayOption, 1); }
    // Bytes still queued in the socket; the flood skips a link whose backlog grows too large.
    qint64 backlog() const { return socket()->bytesToWrite(); }
};

class FakeDeviceServer : public QTcpServer
{
public:
    explicit FakeDeviceServer(FakeDevice* device) : QTcpServer(device), m_device(device) {}

protected:
    // Overriding this hands each accepted descriptor straight to the device, so the server's
    // pending-connection queue is never used.
    void incomingConnection(qintptr descriptor) override { m_device->adopt(descriptor); }

private:
    FakeDevice* m_device;
};

namespace {

// Keys that address a write rather than carry a value; a table write skips them instead of storing
// them.
const std::string AddressingKeys[] = {"target", "network", "cat", "type", "controller_id"};

bool isAddressing(const std::string& key)
{
    return std::find(std::begin(AddressingKeys), std::end(AddressingKeys), key) !=
           std::end(AddressingKeys);
}

RpcParams paramsOf(int verb, const FakeDevice::Values& values)
{
    RpcParams params(verb);
    // Replace leaves each key with exactly one value.
    for (const auto& pair : values)
        params.setValue(pair.first, pair.second, RpcParams::Replace);
    return params;
}

} // namespace

// ---- Script -------------------------------------------------------------------

FakeDevice::Script& FakeDevice::Script::reply(const Values& values, const std::string& ret)
{
    // Not exact, so sendFrames later stamps the request's verb (and the ext format) on it; a
    // non-empty ret replaces the return that on() set, as fail does with ReturnError.
    m_kind = Answer;
    m_final = paramsOf(RpcParams::NoVerb, values);
    if (!ret.empty())
        m_final.setValue(Rpc::KeyReturn, ret, RpcParams::Replace);
    m_finalExact = false;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::replyParams(const RpcParams& params)
{
    m_kind = Answer;
    m_final = params;
    // Exact: sent as given, verb included, without the request's verb or ext marker.
    m_finalExact = true;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::compute(std::function<Values(const Request&)> make)
{
    m_kind = Answer;
    m_finalExact = false;
    // The function runs only when the reply is sent, and its values become the final reply, so a
    // delayed script sees the table as it is then.
    m_compute = std::move(make);
    return *this;
}

FakeDevice::Values FakeDevice::refusal(const std::string& cause)
{
    // Values a compute function can return to refuse a request with a cause.
    return {{Rpc::KeyReturn, Rpc::ReturnError}, {Rpc::KeyCause, cause}};
}

FakeDevice::Script& FakeDevice::Script::fail(const std::string& cause)
{
    return reply({{Rpc::KeyCause, cause}}, Rpc::ReturnError);
}

FakeDevice::Script& FakeDevice::Script::partial(const Values& values)
{
    RpcParams params = paramsOf(RpcParams::NoVerb, values);
    // Each partial goes out, in order, before the final reply, marked as progress.
    params.setValue(Rpc::KeyReturn, Rpc::ReturnProgress, RpcParams::Replace);
    m_partials.push_back(params);
    // A final reply left without values still ends with return OK after the partials.
    if (m_final.values.empty() && !m_finalExact)
        m_final.setValue(Rpc::KeyReturn, Rpc::ReturnOk);
    return *this;
}

FakeDevice::Script& FakeDevice::Script::ext(bool on)
{
    m_ext = on;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::errorReply(qint32 code)
{
    // The request is answered by an error frame carrying this code instead of a reply.
    m_kind = ErrorFrame;
    m_code = code;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::noReply()
{
    // Nothing is sent in answer, though notifications queued by notifyBefore still go out.
    m_kind = Silent;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::delay(int ms)
{
    // Zero or less sends at once; otherwise runScript sends a copy later.
    m_delayMs = ms;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::garbage(const QByteArray& bytes)
{
    m_kind = RawBytes;
    // An empty argument selects a fixed 30-byte sequence that is not a frame.
    m_raw = bytes.isEmpty() ? QByteArray("\x01garbage;;\\\xff\x00 not a frame at all", 30) : bytes;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::badMagic()
{
    QByteArray bytes = FakeDevice::frame(-1, RpcMessage::ReplyMessage,
                                         paramsOf(RpcParams::ParamVerb, {{"return", "OK"}}));
    // A well-formed reply with its first byte overwritten, so the header no longer begins as
    // expected.
    bytes[0] = 'X';
    return garbage(bytes);
}

FakeDevice::Script& FakeDevice::Script::oversized(quint32 length)
{
    QByteArray bytes = FakeDevice::frame(-1, RpcMessage::ReplyMessage,
                                         paramsOf(RpcParams::ParamVerb, {{"return", "OK"}}));
    // Writes length, little-endian, into the four bytes at offset 8 of an otherwise valid reply
    // frame.
    qToLittleEndian<quint32>(length, bytes.data() + 8);
    return garbage(bytes);
}

FakeDevice::Script& FakeDevice::Script::drop()
{
    m_kind = Drop;
    return *this;
}

FakeDevice::Script& FakeDevice::Script::notifyBefore(const RpcParams& notification)
{
    // Sent in order before whatever the script's reply is, even for a drop or raw bytes.
    m_before.push_back(notification);
    return *this;
}

FakeDevice::Script& FakeDevice::Script::times(int count)
{
    // Each match lowers a positive count; at zero the script never matches again, and a negative
    // count is never lowered, so it keeps matching.
    m_times = count;
    return *this;
}

bool FakeDevice::Script::matches(const Request& request) const
{
    // An empty verb, action or key matches anything; a key matches when the request writes it,
    // GETs it or LISTs it. For example, on("PARAM", "", "abr_profile") catches a GET, a LIST or a
    // write of abr_profile.
    if (m_times == 0)
        return false;
    if (!m_verb.empty() && m_verb != request.verb)
        return false;
    if (!m_action.empty() && m_action != request.action)
        return false;
    if (m_key.empty())
        return true;
    const RpcParams& p = request.params;
    return p.values.count(m_key) != 0 ||
           std::find(p.gets.begin(), p.gets.end(), m_key) != p.gets.end() ||
           std::find(p.lists.begin(), p.lists.end(), m_key) != p.lists.end();
}

// ---- Device -------------------------------------------------------------------

FakeDevice::FakeDevice(QObject* parent) : QObject(parent)
{
    m_server = new FakeDeviceServer(this);
    m_udp = new QUdpSocket(this);
    // Request receipt times are measured from here.
    m_clock.start();
}

FakeDevice::~FakeDevice()
{
    // QPointer is null for links already deleted, and deleting null does nothing.
    for (const QPointer<FakeDeviceLink>& link : m_links)
        delete link.data();
}

bool FakeDevice::start(quint16 port, const QHostAddress& address)
{
    // Closing first lets start be called again to listen on another port.
    m_server->close();
    m_address = address;
    if (!m_server->listen(address, port)) {
        m_error = QStringLiteral("fake device cannot listen on %1:%2: %3")
                      .arg(address.toString())
                      .arg(port)
                      .arg(m_server->errorString());
        return false;
    }
    // With port 0 the system picks a port; this records the one actually bound.
    m_port = m_server->serverPort();
    m_error.clear();
    return true;
}

void FakeDevice::stopListening()
{
    m_server->close();
}

bool FakeDevice::connectClient(zel::CCom& com, quint16 audioPort, int timeoutMs)
{
    // Waiting for the accepted count to rise makes sure the device has adopted this client's link,
    // not only that the client sees itself connected.
    const int before = m_accepted;
    if (!com.open(QStringLiteral("127.0.0.1"), m_port, audioPort))
        return false;
    // Spins the event loop, which the server needs in order to accept on this thread.
    return QTest::qWaitFor(
        [&] {
            return com.connectionState() == RpcConnection::ConnectedState && m_accepted > before;
        },
        timeoutMs);
}

bool FakeDevice::connectClient(RpcClientConnection& connection, int timeoutMs)
{
    const int before = m_accepted;
    connection.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    return QTest::qWaitFor(
        [&] { return connection.state() == RpcConnection::ConnectedState && m_accepted > before; },
        timeoutMs);
}

void FakeDevice::adopt(qintptr descriptor)
{
    // The descriptor is wrapped only to abort it, so the client sees its connection reset.
    if (!m_accepting) {
        QTcpSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        return;
    }
    auto* link = new FakeDeviceLink(this);
    if (!link->setSocketDescriptor(descriptor)) {
        delete link;
        return;
    }
    link->setLowDelay();
    ++m_accepted;
    m_links.push_back(link);
    // Each request arrives with the link it came on, so the answer goes back to the same client.
    connect(link, &RpcConnection::messageReceived, this,
            [this, link](const RpcMessage& message) { handleRequest(link, message); });
    connect(link, &RpcConnection::errorOccurred, this,
            [this](RpcConnection::ConnectionError error) {
                // Only these protocol-level failures count as bad requests; socket errors do not.
                if (error == RpcConnection::InvalidReplyError ||
                    error == RpcConnection::ProtocolError ||
                    error == RpcConnection::UnknownMessageError)
                    ++m_badRequests;
            });
    connect(link, &RpcConnection::stateChanged, this,
            [this, link](RpcConnection::ConnectionState state) {
                if (state != RpcConnection::UnconnectedState)
                    return;
                // A link is removed only once, so clientDisconnected is emitted once per link even
                // if the state is reported again.
                const auto it = std::find(m_links.begin(), m_links.end(), link);
                if (it == m_links.end())
                    return;
                m_links.erase(it);
                link->closeIfActive();
                // deleteLater, because this runs inside the link's own signal.
                link->deleteLater();
                emit clientDisconnected();
            });
    emit clientConnected();
}

int FakeDevice::connectionCount() const
{
    return int(std::count_if(m_links.begin(), m_links.end(),
                             [](const QPointer<FakeDeviceLink>& l) { return !l.isNull(); }));
}

void FakeDevice::dropConnections()
{
    // A copy, since dropping a link can remove it from m_links while the loop runs.
    const auto links = m_links;
    for (const QPointer<FakeDeviceLink>& link : links) {
        if (link)
            link->drop();
    }
}

QByteArray FakeDevice::frame(qint32 id, RpcMessage::Type type, const RpcParams& params, qint32 code)
{
    return RpcMessage(type, id, code, params).serialize();
}

// ---- Table --------------------------------------------------------------------

std::string FakeDevice::scopeOf(const std::string& target, const std::string& network)
{
    // Target and network joined by a newline: ("network", "eth.0") gives "network\neth.0", and
    // ("general", "") gives "general\n".
    return target + '\n' + network;
}

void FakeDevice::setParam(const std::string& target, const std::string& network,
                          const std::string& key, const std::string& value)
{
    m_table[scopeOf(target, network)][key] = value;
}

std::string FakeDevice::param(const std::string& target, const std::string& network,
                              const std::string& key) const
{
    // A missing scope or key gives an empty string, the same as an empty value; hasParam tells
    // them apart.
    const auto scope = m_table.find(scopeOf(target, network));
    if (scope == m_table.end())
        return std::string();
    const auto it = scope->second.find(key);
    return it == scope->second.end() ? std::string() : it->second;
}

bool FakeDevice::hasParam(const std::string& target, const std::string& network,
                          const std::string& key) const
{
    const auto scope = m_table.find(scopeOf(target, network));
    return scope != m_table.end() && scope->second.count(key) != 0;
}

void FakeDevice::refuseKey(const std::string& target, const std::string& network,
                           const std::string& key, const std::string& errorText)
{
    // The error text is served in place of the key's value, and a write of that key is refused
    // rather than stored.
    m_refusals[scopeOf(target, network)][key] = errorText;
}

const std::string& FakeDevice::lookup(const std::string& scope, const std::string& name) const
{
    // Refusals win over table values; a name in neither gets m_unknownText. The result refers into
    // the maps or the member, so it stays valid only until they change.
    const auto refusals = m_refusals.find(scope);
    if (refusals != m_refusals.end()) {
        const auto it = refusals->second.find(name);
        if (it != refusals->second.end())
            return it->second;
    }
    const auto table = m_table.find(scope);
    if (table != m_table.end()) {
        const auto it = table->second.find(name);
        if (it != table->second.end())
            return it->second;
    }
    return m_unknownText;
}

// ---- Requests -----------------------------------------------------------------

FakeDevice::Script& FakeDevice::on(const std::string& verb, const std::string& action,
                                   const std::string& key)
{
    // At the front, so answer tries the newest script first and it shadows older ones for the same
    // request.
    m_scripts.emplace_front();
    Script& script = m_scripts.front();
    script.m_verb = verb;
    script.m_action = action;
    script.m_key = key;
    script.m_final.setValue(Rpc::KeyReturn, Rpc::ReturnOk);
    return script;
}

void FakeDevice::clearRequests()
{
    // At most 16 cleared entries are kept for reuse; the rest are freed.
    constexpr std::size_t MaxSpare = 16;
    for (Request& request : m_requests) {
        if (m_spareRequests.size() >= MaxSpare)
            break;
        m_spareRequests.push_back(std::move(request));
    }
    m_requests.clear();
}

bool FakeDevice::waitForRequests(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return int(m_requests.size()) >= count; }, timeoutMs);
}

int FakeDevice::count(const std::string& verb, const std::string& action) const
{
    // Counts are kept under "VERB" and "VERB/action", so count("DO", "con") reads "DO/con".
    const auto it = m_counts.find(action.empty() ? verb : verb + '/' + action);
    return it == m_counts.end() ? 0 : it->second;
}

void FakeDevice::handleRequest(FakeDeviceLink* link, const RpcMessage& message)
{
    // Only requests are logged; other message types are ignored.
    if (message.type() != RpcMessage::RequestMessage)
        return;
    // The log keeps every request; an entry cleared earlier lends its storage,
    // so a test that clears the log as it goes makes it cost no allocation.
    if (m_spareRequests.empty()) {
        m_requests.emplace_back();
    } else {
        m_requests.push_back(std::move(m_spareRequests.back()));
        m_spareRequests.pop_back();
    }
    Request& request = m_requests.back();
    request.id = message.id();
    request.params = message.params();
    request.verb = RpcParams::verbWord(request.params.verb);
    request.action = *request.params.value(Rpc::KeyAction, true);
    request.target = *request.params.value(Rpc::KeyTarget, true);
    request.network = *request.params.value(Rpc::KeyNetwork, true);
    request.receivedMs = m_clock.elapsed();
    // Every request counts under its verb, and under verb and action when it has an action.
    ++m_counts[request.verb];
    if (!request.action.empty())
        ++m_counts[request.verb + '/' + request.action];
    // A receiver or a script runs a test's own code, which may clear the log
    // or add to it: they are given a copy of the request. Otherwise, as for a
    // plain request answered from the table, the log's own entry serves.
    static const QMetaMethod received = QMetaMethod::fromSignal(&FakeDevice::requestReceived);
    if (isSignalConnected(received) || !m_scripts.empty()) {
        const Request copy = request;
        emit requestReceived(copy.id);
        // A hung device logs and counts the request but leaves it unanswered.
        if (!m_hung)
            answer(link, copy);
    } else if (!m_hung) {
        answer(link, request);
    }
    // What the answer wrote goes out at once, as a device answers.
    link->flush();
}

void FakeDevice::answer(FakeDeviceLink* link, const Request& request)
{
    // The first match wins; a script whose count is used up is passed over, so an older script or
    // the table answers instead.
    for (Script& script : m_scripts) {
        if (script.matches(request)) {
            if (script.m_times > 0)
                --script.m_times;
            runScript(link, request, script);
            return;
        }
    }
    link->sendMessage(RpcMessage::ReplyMessage, request.id, 0, defaultReply(request));
}

RpcParams FakeDevice::defaultReply(const Request& request)
{
    const RpcParams& in = request.params;
    RpcParams reply(in.verb);
    bool refused = false;
    if (in.verb == RpcParams::ParamVerb) {
        const std::string scope = scopeOf(request.target, request.network);
        // A request that both GETs and writes is answered for the GETs only; its values are not
        // stored.
        if (!in.gets.empty() || !in.lists.empty()) {
            for (const auto* names : {&in.gets, &in.lists}) {
                for (const std::string& name : *names)
                    reply.setValue(name, lookup(scope, name));
            }
            // A name the table does not know is served the unknown text, which is
            // no refusal of its own.
            for (const auto& pair : reply.values)
                refused =
                    refused || (pair.second != m_unknownText && isDeviceErrorText(pair.second));
        } else {
            const auto refusals = m_refusals.find(scope);
            for (const auto& pair : in.values) {
                if (isAddressing(pair.first))
                    continue;
                if (refusals != m_refusals.end() && refusals->second.count(pair.first)) {
                    reply.setValue(pair.first, refusals->second.at(pair.first));
                    refused = true;
                } else {
                    // A write to a scope not yet in the table creates it.
                    m_table[scope][pair.first] = pair.second;
                }
            }
        }
    }
    // One refused key turns the whole reply into an error, while the other keys are still stored.
    reply.setValue(Rpc::KeyReturn, refused ? Rpc::ReturnError : Rpc::ReturnOk);
    return reply;
}

void FakeDevice::runScript(FakeDeviceLink* link, const Request& request, Script& script)
{
    if (script.m_delayMs <= 0) {
        sendFrames(link, request, script);
        return;
    }
    // A copy of the script and request, so a later change to the script or a cleared log cannot
    // alter the delayed reply.
    const Script copy = script;
    QPointer<FakeDeviceLink> target(link);
    QTimer::singleShot(script.m_delayMs, this, [this, target, request, copy] {
        // The link may have gone, or the device may have hung, before the timer fires; either way
        // nothing is sent.
        if (target && !m_hung)
            sendFrames(target, request, copy);
    });
}

void FakeDevice::sendFrames(FakeDeviceLink* link, const Request& request, const Script& script)
{
    for (const RpcParams& notification : script.m_before)
        link->sendMessage(RpcMessage::notification(-1, notification));
    switch (script.m_kind) {
    case Script::Silent:
        return;
    case Script::Drop:
        link->drop();
        return;
    case Script::RawBytes:
        link->writeRaw(script.m_raw);
        return;
    case Script::ErrorFrame:
        link->sendMessage(RpcMessage::errorReply(request.id, script.m_code));
        return;
    case Script::Answer:
        break;
    }
    for (RpcParams partial : script.m_partials) {
        // Partials take the request's verb whether or not the final reply is exact.
        partial.verb = request.params.verb;
        if (script.m_ext)
            partial.setValue(Rpc::KeyReturnFmt, Rpc::FormatExt, RpcParams::Replace);
        link->sendMessage(RpcMessage::reply(request.id, partial));
    }
    RpcParams final = script.m_final;
    if (script.m_compute) {
        // The computed values replace m_final entirely, including anything set by reply or
        // partial.
        final = paramsOf(RpcParams::NoVerb, script.m_compute(request));
        final.setValue(Rpc::KeyReturn, Rpc::ReturnOk);
    }
    if (!script.m_finalExact) {
        final.verb = request.params.verb;
        if (script.m_ext)
            final.setValue(Rpc::KeyReturnFmt, Rpc::FormatExt, RpcParams::Replace);
    }
    link->sendMessage(RpcMessage::ReplyMessage, request.id, 0, final);
}

// ---- Injection ----------------------------------------------------------------

bool FakeDevice::sendNotification(const RpcParams& params, qint32 id)
{
    // A hung device sends nothing and does not emit notificationSent either.
    if (m_hung)
        return false;
    bool sent = false;
    for (const QPointer<FakeDeviceLink>& link : m_links) {
        if (link)
            sent = link->sendMessage(RpcMessage::notification(id, params)) || sent;
    }
    // Emitted even with no client connected, so observers in the same process still see the event.
    emit notificationSent(params);
    return sent;
}

bool FakeDevice::sendEvent(const std::string& eventType, const Values& values)
{
    RpcParams params = paramsOf(RpcParams::EventVerb, values);
    params.setValue(Rpc::KeyEventType, eventType, RpcParams::Replace);
    return sendNotification(params);
}

bool FakeDevice::sendInfo(const std::string& infoType, const std::string& infoSource,
                          const Values& values)
{
    RpcParams params = paramsOf(RpcParams::InfoVerb, values);
    params.setValue(Rpc::KeyInfoType, infoType, RpcParams::Replace);
    params.setValue(Rpc::KeyInfoSource, infoSource, RpcParams::Replace);
    return sendNotification(params);
}

bool FakeDevice::sendRaw(const QByteArray& bytes)
{
    if (m_hung)
        return false;
    bool sent = false;
    for (const QPointer<FakeDeviceLink>& link : m_links) {
        if (link)
            sent = link->writeRaw(bytes) || sent;
    }
    return sent;
}

bool FakeDevice::sendDatagram(quint16 port, const QByteArray& bytes)
{
    if (m_hung)
        return false;
    // Datagrams go only to the local host, at the port the client named.
    return m_udp->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), port) == bytes.size();
}

bool FakeDevice::sendLevels(quint16 port, const Values& levels)
{
    RpcParams params = paramsOf(RpcParams::EventVerb, levels);
    params.setValue(Rpc::KeyEventType, "audio_levels", RpcParams::Replace);
    return sendDatagram(port, frame(-1, RpcMessage::NotificationMessage, params));
}

// ---- Flood --------------------------------------------------------------------

void FakeDevice::startFlood(int perSecond, int notificationBytes)
{
    RpcParams reinit(RpcParams::EventVerb);
    reinit.setValue(Rpc::KeyEventType, "reinit", RpcParams::Replace);
    RpcParams padded(RpcParams::InfoVerb);
    padded.setValue(Rpc::KeyInfoType, "flood", RpcParams::Replace);
    padded.setValue(Rpc::KeyInfoSource, "fake", RpcParams::Replace);
    // A negative size gives empty padding.
    padded.setValue("padding", std::string(std::size_t(qMax(notificationBytes, 0)), 'x'),
                    RpcParams::Replace);
    // Both frames are built once; each flood tick only copies them.
    m_floodFrames[0] = frame(-1, RpcMessage::NotificationMessage, reinit);
    m_floodFrames[1] = frame(-1, RpcMessage::NotificationMessage, padded);
    m_floodCalls = false;
    startFloodTimer(perSecond);
}

void FakeDevice::startCallFlood(int perSecond)
{
    m_floodCalls = true;
    startFloodTimer(perSecond);
}

void FakeDevice::startFloodTimer(int perSecond)
{
    // At least one frame a second; the counters restart, and the timer is created only once and
    // then reused.
    m_floodRate = qMax(perSecond, 1);
    m_floodSent = 0;
    m_floodSkipped = 0;
    if (!m_floodTimer) {
        m_floodTimer = new QTimer(this);
        m_floodTimer->setTimerType(Qt::PreciseTimer);
        connect(m_floodTimer, &QTimer::timeout, this, &FakeDevice::floodTick);
    }
    m_floodClock.start();
    m_floodTimer->start(5);
}

QByteArray FakeDevice::floodFrame(qint64 n) const
{
    // Even n sends the reinit event, odd n the padded info.
    if (!m_floodCalls)
        return m_floodFrames[n % 2];
    // Each kind of connection that an event creates, in turn, each under an
    // id never used before; none is ever released.
    struct Kind
    {
        const std::string& event;
        const char* commLink;
        const char* network;
    };
    static const Kind kinds[] = {
        {Rpc::NotifyCallReceived, "audio", "eth.0"},
        {Rpc::NotifyCallRing, "audio2", "eth.0"},
        {Rpc::NotifyCallActive, "coord_line", "mobile.0"},
        {Rpc::NotifyDataConnected, nullptr, "mobile.0"},
    };
    constexpr qint64 FirstId = 100000;
    // n picks the kind in turn and sets the id: n = 5 gives the ring event with id 100005.
    const Kind& kind = kinds[n % 4];
    RpcParams event(RpcParams::EventVerb);
    event.setValue(Rpc::KeyEventType, kind.event, RpcParams::Replace);
    event.setValue(Rpc::KeyId, std::to_string(FirstId + n), RpcParams::Replace);
    event.setValue(Rpc::KeyNetwork, kind.network, RpcParams::Replace);
    if (kind.commLink)
        event.setValue(Rpc::KeyCommLink, kind.commLink, RpcParams::Replace);
    return frame(-1, RpcMessage::NotificationMessage, event);
}

void FakeDevice::stopFlood()
{
    if (m_floodTimer)
        m_floodTimer->stop();
}

void FakeDevice::floodTick()
{
    // Catches up by the clock, so the rate holds whatever the timer's jitter.
    constexpr qint64 MaxBacklog = 8 * 1024 * 1024;
    // Frames due so far: 250 ms at 200 per second gives 50, so a late tick sends every frame it
    // missed.
    const qint64 due = m_floodClock.elapsed() * m_floodRate / 1000;
    // Starts after every frame already accounted for, whether it was sent or skipped.
    for (qint64 n = m_floodSent + m_floodSkipped; n < due; ++n) {
        const QByteArray bytes = floodFrame(n);
        bool sent = false;
        for (const QPointer<FakeDeviceLink>& link : m_links) {
            // A link with more than 8 MiB still queued is skipped for this frame, and a hung
            // device writes nothing.
            if (link && !m_hung && link->backlog() < MaxBacklog)
                sent = link->writeRaw(bytes) || sent;
        }
        // A frame no link took counts as skipped and is never retried, so the flood keeps its pace
        // rather than building a backlog.
        ++(sent ? m_floodSent : m_floodSkipped);
    }
}
