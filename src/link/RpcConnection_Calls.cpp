// Calls on a connection: ids, time-outs, cancellation, and the dispatch of every
// received frame (replies matched by id, partial replies merged, notifications
// held back while calls are pending).
#include "RpcAsyncCallWatcherHelper.h"
#include "RpcConnection.h"
#include "RpcFrame.h"
#include "RpcVocabulary.h"

#include <QMetaMethod>
#include <QTcpSocket>
#include <QtDebug>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Rpc::FormatExt;
using Rpc::ReturnError;
using Rpc::ReturnOk;
using Rpc::ReturnProgress;
const std::string& ReturnKey = Rpc::KeyReturn;
const std::string& ReturnFmtKey = Rpc::KeyReturnFmt;
const std::string& ParameterNotSet = Rpc::ErrParameterNotSet;

// Frames up to this size leave their decoded params for the next frame.
constexpr quint32 KeptMessageBytes = 64u * 1024u;

enum MergeKind
{
    MergeTarget = 0,
    MergeDo = 1,
    MergeList = 2,
    MergeGet = 3,
    MergeOther = 4
};

qint32 mergeKindOf(const RpcParams& params)
{
    switch (params.verb) {
    case RpcParams::DoVerb:
        return MergeDo;
    case RpcParams::ParamVerb:
        switch (params.classify()) {
        case RpcParams::ListKind:
            return MergeList;
        case RpcParams::GetKind:
            return MergeGet;
        case RpcParams::TargetKind:
            return MergeTarget;
        default:
            return MergeOther;
        }
    default:
        return MergeTarget;
    }
}

// The payload of a frame as params; false for a header-only frame or a payload
// that does not decode.
bool decodePayload(const char* frame, quint32 size, RpcParams& params)
{
    if (size <= RpcFrame::HeaderSize)
        return false;
    return params.fromPayload(frame + RpcFrame::HeaderSize, size - RpcFrame::HeaderSize) == 0;
}

} // namespace

qint32 RpcConnection::nextCallId(qint32 last)
{
    return last == std::numeric_limits<qint32>::max() ? 0 : last + 1;
}

RpcAsyncCall RpcConnection::asyncCall(const RpcMessage& request, int timeoutSeconds)
{
    return startCall(request.params(), request.type() == RpcMessage::RequestMessage,
                     timeoutSeconds);
}

RpcAsyncCall RpcConnection::asyncCall(const RpcParams& request, int timeoutSeconds)
{
    return startCall(request, true, timeoutSeconds);
}

RpcAsyncCall RpcConnection::startCall(const RpcParams& request, bool isRequest, int timeoutSeconds)
{
    m_lastCallId = nextCallId(m_lastCallId);
    auto* state = new RpcAsyncCallPrivate;
    state->id = m_lastCallId;
    RpcAsyncCall call(state);
    if (m_state != ConnectedState) {
        state->error = NotConnectedError;
        return call;
    }
    if (!isRequest) {
        state->error = InvalidRequestError;
        return call;
    }
    // A request without a verb does not encode (a message would be written header-only).
    if (request.toPayload(m_payload) != 0 ||
        !RpcFrame::composeInto(m_frame, state->id, RpcMessage::RequestMessage, 0, m_payload)) {
        state->error = EncodingError;
        return call;
    }
    if (!writeFrame()) {
        state->error = TransportError;
        return call;
    }
    state->mergeKind = mergeKindOf(request);
    state->heardAtStart = m_heard;
    if (timeoutSeconds > 0) {
        state->timeout = qint64(timeoutSeconds) * 1000;
        state->elapsed.start();
    }
    const auto at = std::lower_bound(
        m_pending.begin(), m_pending.end(), state->id,
        [](const std::pair<qint32, RpcAsyncCall>& entry, qint32 id) { return entry.first < id; });
    if (at != m_pending.end() && at->first == state->id)
        at->second = call;
    else
        m_pending.emplace(at, state->id, call);
    return call;
}

RpcConnection::PendingCalls::iterator RpcConnection::findPending(qint32 id)
{
    const auto at = std::lower_bound(
        m_pending.begin(), m_pending.end(), id,
        [](const std::pair<qint32, RpcAsyncCall>& entry, qint32 key) { return entry.first < key; });
    return at != m_pending.end() && at->first == id ? at : m_pending.end();
}

void RpcConnection::finishCall(const RpcAsyncCall& call)
{
    RpcAsyncCall keep = call; // receivers may drop every other handle
    keep.d->status = RpcAsyncCallPrivate::Finished;
    keep.d->error = NoError;
    endCall(keep);
}

void RpcConnection::failCall(const RpcAsyncCall& call, qint32 code)
{
    RpcAsyncCall keep = call;
    keep.d->status = RpcAsyncCallPrivate::Failed;
    keep.d->error = code;
    endCall(keep);
}

void RpcConnection::endCall(const RpcAsyncCall& call)
{
    // The probe's end is the connection's own business; its frame has done
    // its work on arrival.
    if (call.d->id == m_probeId) {
        m_probeId = -1;
        return;
    }
    if (call.d->helper)
        emit call.d->helper->finished();
    // The outcome is a copy of the reply, made only for receivers, and before
    // the listener may take the reply.
    static const QMetaMethod completed = QMetaMethod::fromSignal(&RpcConnection::messageCompleted);
    const bool heard = isSignalConnected(completed);
    RpcMessage outcome;
    if (heard)
        outcome = call.reply();
    if (m_callListener)
        m_callListener->callEnded(call, call.d->reply);
    if (heard)
        emit messageCompleted(std::move(outcome));
}

RpcAsyncCall RpcConnection::takePending(qint32 id)
{
    const auto it = findPending(id);
    if (it == m_pending.end())
        return RpcAsyncCall();
    RpcAsyncCall call = it->second;
    m_pending.erase(it);
    return call;
}

void RpcConnection::cancelCall(const RpcAsyncCall& call)
{
    if (call.d) {
        const auto it = findPending(call.d->id);
        if (it != m_pending.end() && it->second.d == call.d) {
            m_pending.erase(it);
            failCall(call, CanceledError);
        }
    }
    deliverHeldNotifications();
}

void RpcConnection::cancelAllCalls()
{
    PendingCalls calls;
    calls.swap(m_pending);
    for (const auto& entry : calls) {
        if (entry.second.d)
            failCall(entry.second, CanceledError);
    }
    deliverHeldNotifications();
}

void RpcConnection::expireCalls()
{
    std::vector<RpcAsyncCall> expired;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const RpcAsyncCall& call = it->second;
        if (call.d && call.d->timeout > 0 && call.d->elapsed.elapsed() > call.d->timeout) {
            expired.push_back(call);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Silent only when nothing came from the device while one of them waited.
    // The link's own check is no such request: a busy device may leave it
    // unanswered while it works on a long request that still waits.
    bool silent = false;
    for (const RpcAsyncCall& call : expired)
        silent = silent || (call.d->id != m_probeId && call.d->heardAtStart == m_heard);
    for (const RpcAsyncCall& call : expired)
        failCall(call, TimeoutError);
    if (silent)
        noteUnanswered();
    deliverHeldNotifications();
}

bool RpcConnection::callsWaiting() const
{
    // A handful of calls at most; the probe may already be out of the list
    // while its end is still being told.
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [this](const std::pair<qint32, RpcAsyncCall>& entry) {
                           return entry.first != m_probeId;
                       });
}

RpcMessage RpcConnection::takeHeldNotification()
{
    if (m_held.isEmpty())
        return RpcMessage();
    return m_held.takeFirst();
}

void RpcConnection::deliverHeldNotifications()
{
    while (!callsWaiting() && !m_held.isEmpty())
        emit messageReceived(m_held.takeFirst());
    if (m_held.isEmpty())
        reportDroppedNotifications();
}

void RpcConnection::dropHeldNotifications()
{
    m_held.clear();
    reportDroppedNotifications();
}

void RpcConnection::reportDroppedNotifications()
{
    if (m_heldDropped > 1)
        qWarning().noquote() << QStringLiteral("RpcConnection: %1 notifications dropped in all "
                                               "during calls (address=%2:%3)")
                                    .arg(m_heldDropped)
                                    .arg(m_host)
                                    .arg(m_port);
    m_heldDropped = 0;
}

void RpcConnection::holdNotification(const RpcMessage& message)
{
    if (m_held.size() >= MaxHeldNotifications) {
        m_held.removeFirst();
        // One line when the bound is first hit and a count at the end, so that a
        // flooding peer does not flood the log as well.
        if (m_heldDropped++ == 0)
            qWarning().noquote() << QStringLiteral("RpcConnection: more than %1 notifications "
                                                   "held during a call (address=%2:%3); the "
                                                   "oldest are dropped")
                                        .arg(MaxHeldNotifications)
                                        .arg(m_host)
                                        .arg(m_port);
    }
    m_held.append(message);
}

void RpcConnection::dispatchMessage(const char* frame, quint32 size)
{
    if (m_feeding && m_feedGeneration != m_generation)
        return;
    if (!frame || size < RpcFrame::HeaderSize)
        return;
    noteHeard();
    const RpcFrame::Header header = RpcFrame::readHeader(frame);
    // Only payloads that something reads are decoded: an error reply carries
    // its code in the header, and a frame of unknown type has no reader.
    switch (header.type) {
    case RpcMessage::RequestMessage:
    case RpcMessage::NotificationMessage: {
        // Decoded into a message kept from frame to frame. A frame handed in
        // by a receiver that still holds that message (dispatchMessage is
        // public) is decoded into one of its own.
        const bool outer = !m_delivering;
        RpcMessage nested;
        RpcMessage& message = outer ? m_inbound : nested;
        message.setHeader(RpcMessage::Type(header.type), header.id, 0);
        if (!decodePayload(frame, size, message.params())) {
            notifyErrorOccurred(InvalidReplyError);
            break;
        }
        if (header.type == RpcMessage::NotificationMessage && m_holdNotifications &&
            callsWaiting()) {
            holdNotification(message);
        } else {
            m_delivering = true;
            emit messageReceived(message);
            m_delivering = !outer;
        }
        // A rare big message does not leave its storage behind.
        if (outer && size > KeptMessageBytes)
            m_inbound = RpcMessage();
        break;
    }
    case RpcMessage::ErrorMessage:
        dispatchErrorReply(header.id, header.code);
        break;
    case RpcMessage::ReplyMessage:
        dispatchReply(header.id, frame, size);
        if (size > KeptMessageBytes)
            m_partial = RpcParams();
        break;
    default:
        notifyErrorOccurred(UnknownMessageError);
        break;
    }
    deliverHeldNotifications();
}

void RpcConnection::dispatchErrorReply(qint32 id, qint32 code)
{
    if (findPending(id) == m_pending.end())
        return;
    const RpcAsyncCall call = takePending(id);
    if (!call.d) {
        notifyErrorOccurred(InvalidCallError);
        return;
    }
    // An error reply without a code would read as success to every caller.
    if (code == NoError) {
        failCall(call, InvalidReplyError);
        notifyErrorOccurred(InvalidReplyError);
        return;
    }
    failCall(call, code);
}

void RpcConnection::dispatchReply(qint32 id, const char* frame, quint32 size)
{
    const auto it = findPending(id);
    if (it == m_pending.end())
        return; // a late or stray reply: nobody reads its payload
    if (!it->second.d) {
        m_pending.erase(it);
        notifyErrorOccurred(InvalidCallError);
        return;
    }
    const RpcAsyncCall call = it->second;
    // Decoded into params kept from reply to reply: nothing below reads them
    // once a receiver could run, so a nested reply may reuse them.
    RpcParams& partial = m_partial;
    const bool ok = decodePayload(frame, size, partial);
    const std::string ret = *partial.value(ReturnKey, true);
    // Each reply chooses its own separator for appended lists.
    const char separator = *partial.value(ReturnFmtKey, true) == FormatExt ? '\x1D' : ',';
    if (ok && ret == ReturnProgress) {
        partial.values.erase(ReturnKey);
        partial.values.erase(ReturnFmtKey);
        if (mergePartial(call, partial, separator))
            return;
    } else if (ok && ret == ReturnOk) {
        call.d->reply.verb = partial.verb;
        if (mergePartial(call, partial, separator)) {
            takePending(id);
            settleParts(call);
            finishCall(call);
            return;
        }
    } else if (ok && ret == ReturnError) {
        takePending(id);
        completeWithError(call, partial);
        return;
    }
    takePending(id);
    failCall(call, InvalidReplyError);
    notifyErrorOccurred(InvalidReplyError);
}

bool RpcConnection::mergePartial(const RpcAsyncCall& call, RpcParams& partial, char separator)
{
    RpcAsyncCallPrivate& d = *call.d;
    if (d.reply.values.empty() && d.parts.empty()) {
        // The first part, as in a reply that comes whole: merging into nothing
        // gives the part's own values, which are taken rather than copied.
        qint64 growth = 0;
        for (const auto& pair : partial.values)
            growth += qint64(pair.first.size() + pair.second.size());
        d.replyBytes += growth;
        if (d.replyBytes > MaxReplyBytes)
            return false;
        std::swap(d.reply.values, partial.values);
        return true;
    }
    gatherParts(d);
    const bool append = d.mergeKind == MergeList;
    for (const auto& pair : partial.values) {
        const auto found = d.parts.lower_bound(pair.first);
        if (found == d.parts.end() || found->first != pair.first) {
            d.replyBytes += qint64(pair.first.size() + pair.second.size());
            if (d.replyBytes > MaxReplyBytes)
                return false;
            d.parts.emplace_hint(found, pair.first, pair.second);
        } else if (append) {
            std::string& stored = found->second;
            d.replyBytes += qint64(pair.second.size()) + (stored.empty() ? 0 : 1);
            if (d.replyBytes > MaxReplyBytes)
                return false;
            if (!stored.empty())
                stored.push_back(separator);
            stored.append(pair.second);
        }
    }
    return true;
}

void RpcConnection::gatherParts(RpcAsyncCallPrivate& d)
{
    if (!d.parts.empty())
        return;
    for (auto& pair : d.reply.values)
        d.parts.emplace_hint(d.parts.end(), std::move(pair.first), std::move(pair.second));
    d.reply.values.clear();
}

void RpcConnection::settleParts(const RpcAsyncCall& call)
{
    RpcAsyncCallPrivate& d = *call.d;
    if (d.parts.empty())
        return;
    // In key order already: the reply's values are filled in one pass.
    RpcValueMap::Builder values(d.reply.values);
    values.reserve(d.parts.size());
    for (const auto& pair : d.parts)
        values.add(pair.first, pair.second);
    values.finish();
    d.parts.clear();
}

void RpcConnection::completeWithError(const RpcAsyncCall& call, const RpcParams& received)
{
    RpcAsyncCallPrivate& d = *call.d;
    d.reply.verb = received.verb;
    gatherParts(d);
    int failures = 0;
    int named = 0;
    for (const auto& pair : received.values) {
        if (pair.first == ReturnKey)
            continue;
        ++named;
        d.replyBytes += qint64(pair.first.size() + pair.second.size());
        const bool notSet = pair.second == ParameterNotSet;
        if (!notSet)
            ++failures;
        d.parts.try_emplace(pair.first, notSet ? std::string() : pair.second);
    }
    if (d.replyBytes > MaxReplyBytes) {
        d.parts.clear();
        failCall(call, InvalidReplyError);
        notifyErrorOccurred(InvalidReplyError);
        return;
    }
    settleParts(call);
    // A bare ERROR carries no key that could have been "not set": it stays a failure.
    const bool failed = failures > 0 || named == 0;
    d.reply.setValue(ReturnKey, failed ? ReturnError : ReturnOk, RpcParams::Replace, ',');
    finishCall(call);
}
