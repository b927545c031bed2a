/*
 * Turns typed fields or one received frame into a message value, and a message back into a frame.
 * Every parse, through the QByteArray constructor or fromFrame, ends in readFrame, which checks
 * the header through RpcFrame before it trusts any field and hands the payload to
 * RpcParams::fromPayload; serialize goes the other way through toPayload and RpcFrame::compose.
 */
#include "RpcMessage.h"

#include "RpcFrame.h"

#include <string>
#include <utility>

RpcMessage::RpcMessage(Type type, qint32 id, qint32 code, const RpcParams& params)
    : m_id(id), m_code(code), m_type(type), m_params(params)
{
}

RpcMessage::RpcMessage(Type type, qint32 id, qint32 code, RpcParams&& params)
    : m_id(id), m_code(code), m_type(type), m_params(std::move(params))
{
}

RpcMessage::RpcMessage(const QByteArray& frame)
    : RpcMessage(fromFrame(frame.constData(), std::size_t(frame.size())))
{
}

RpcMessage RpcMessage::request(qint32 id, const RpcParams& params)
{
    // The factories set code 0; only errorReply carries a code, e.g. errorReply(7, 404) gives type
    // 3, id 7, code 404 and params with no verb.
    return RpcMessage(RequestMessage, id, 0, params);
}

RpcMessage RpcMessage::notification(qint32 id, const RpcParams& params)
{
    return RpcMessage(NotificationMessage, id, 0, params);
}

RpcMessage RpcMessage::reply(qint32 id, const RpcParams& params)
{
    return RpcMessage(ReplyMessage, id, 0, params);
}

RpcMessage RpcMessage::errorReply(qint32 id, qint32 code)
{
    return RpcMessage(ErrorMessage, id, code, RpcParams());
}

RpcMessage RpcMessage::fromFrame(const char* data, std::size_t size)
{
    RpcMessage message;
    message.readFrame(data, size);
    return message;
}

void RpcMessage::readFrame(const char* data, std::size_t size)
{
    // Reset first so that every refused frame leaves id -1, code 0 and type 0, the same fields as
    // a default message.
    m_id = -1;
    m_code = 0;
    m_type = InvalidMessage;
    if (!data || size < RpcFrame::HeaderSize || !RpcFrame::hasMagic(data)) {
        m_params.clear(RpcParams::NoVerb);
        return;
    }
    // Read only after size was checked against HeaderSize, so the header never lies past the given
    // bytes.
    const RpcFrame::Header header = RpcFrame::readHeader(data);
    // A datagram cut short is refused rather than decoded from what arrived:
    // a truncated payload could read as a different, shorter message.
    if (header.length < RpcFrame::HeaderSize || header.length > RpcFrame::MaxLength ||
        header.length > size || header.type < RequestMessage ||
        header.type > NotificationMessage) {
        m_params.clear(RpcParams::NoVerb);
        return;
    }

    m_id = header.id;
    m_code = header.code;
    m_type = Type(header.type);
    // A payload that does not decode leaves the params empty, as does a
    // header-only frame.
    if (header.length > RpcFrame::HeaderSize)
        m_params.fromPayload(data + RpcFrame::HeaderSize, header.length - RpcFrame::HeaderSize);
    else
        m_params.clear(RpcParams::NoVerb);
}

QByteArray RpcMessage::serialize() const
{
    if (m_type == InvalidMessage)
        return QByteArray();
    std::string payload;
    // Params with no verb give a header-only frame; a failed encoding gives an empty array, not a
    // frame with a partial payload.
    if (m_params.verb != RpcParams::NoVerb && m_params.toPayload(payload) != 0)
        return QByteArray();
    return RpcFrame::compose(m_id, quint32(m_type), m_code, payload);
}
