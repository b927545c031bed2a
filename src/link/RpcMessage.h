#pragma once

#include "RpcParams.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

// One frame in memory. A plain value; the connection's messageCompleted
// signal carries it by value, messageReceived by reference for the
// receivers' time.
class RpcMessage
{
public:
    enum Type : qint32 {
        InvalidMessage = 0, // default-constructed or unparsable
        RequestMessage = 1,
        ReplyMessage = 2,
        ErrorMessage = 3,
        NotificationMessage = 4,
    };

    RpcMessage() = default;
    RpcMessage(Type type, qint32 id, qint32 code, const RpcParams& params);
    RpcMessage(Type type, qint32 id, qint32 code, RpcParams&& params);
    // Parses the bytes of one whole frame (a datagram); a frame that does not
    // parse gives the default message.
    explicit RpcMessage(const QByteArray& frame);

    static RpcMessage request(const RpcParams& params) { return request(-1, params); }
    static RpcMessage request(qint32 id, const RpcParams& params);
    static RpcMessage notification(const RpcParams& params) { return notification(-1, params); }
    static RpcMessage notification(qint32 id, const RpcParams& params);
    static RpcMessage reply(qint32 id, const RpcParams& params);
    static RpcMessage errorReply(qint32 id, qint32 code);

    // The whole-frame parser. Accepts a frame only with the magic, a length
    // field of 24 to 16 MiB that the given bytes cover, and a type of 1 to 4;
    // bytes past the length field are ignored. A payload that does not decode
    // leaves the header fields with empty params. Never reads past size.
    static RpcMessage fromFrame(const char* data, std::size_t size);
    // The same parser into this message, which keeps its storage: parsing
    // frame after frame of one shape into one message allocates nothing.
    void readFrame(const char* data, std::size_t size);

    qint32 id() const { return m_id; }
    qint32 code() const { return m_code; }
    Type type() const { return m_type; }
    const RpcParams& params() const { return m_params; }
    RpcParams& params() { return m_params; }
    void setParams(const RpcParams& params) { m_params = params; }
    void setParams(RpcParams&& params) { m_params = std::move(params); }
    // The header fields, leaving the params as they are (a receiver that
    // decodes into this message's params keeps their storage).
    void setHeader(Type type, qint32 id, qint32 code)
    {
        m_type = type;
        m_id = id;
        m_code = code;
    }

    bool isValid() const { return m_type != InvalidMessage; }

    // The frame of this message: header-only when the params have no verb;
    // empty when the type is 0 or the params do not encode.
    QByteArray serialize() const;

private:
    qint32 m_id = -1;
    qint32 m_code = 0;
    Type m_type = InvalidMessage;
    RpcParams m_params;
};
