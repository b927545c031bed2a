#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <string>

// The frame that carries every message: a 24-byte little-endian header
// followed by the payload text, with no terminator.
//
//   offset 0  magic "KWELRpcM" (8 bytes)
//          8  length  u32, the whole frame, header included
//         12  id      i32
//         16  type    u32, RpcMessage::Type
//         20  code    i32
//         24  payload (length - 24 bytes)
namespace RpcFrame {

constexpr std::size_t HeaderSize = 24;
// Real frames are a few kilobytes; a header announcing more than this is
// treated as a broken stream rather than trusted with an allocation.
constexpr quint32 MaxLength = 16u * 1024u * 1024u;
constexpr char Magic[8] = {'K', 'W', 'E', 'L', 'R', 'p', 'c', 'M'};

struct Header
{
    quint32 length = 0;
    qint32 id = -1;
    quint32 type = 0;
    qint32 code = 0;
};

// Where the frame that starts at data ends, looking at size bytes only.
enum class ScanStatus {
    Incomplete, // need frameSize bytes in all (24 until the header is known)
    Complete,   // the first frameSize bytes are one whole frame
    BadMagic,   // the stream lost its framing
    TooLong,    // the header announces more than MaxLength
};

struct Scan
{
    ScanStatus status = ScanStatus::Incomplete;
    // Bytes of the frame: the length field, but at least 24 (a length field
    // of 24 or less marks a header-only frame).
    quint32 frameSize = HeaderSize;
};

// Pure and bounded: reads at most the 24 header bytes, allocates nothing.
Scan scan(const char* data, std::size_t size);

bool hasMagic(const char* data);
// data must hold at least 24 bytes.
Header readHeader(const char* data);

// Header and payload as one buffer; an empty array when the frame would be
// longer than MaxLength.
QByteArray compose(qint32 id, quint32 type, qint32 code, const std::string& payload);
// The same frame written over out, which keeps its storage: a sender that
// composes frame after frame allocates nothing once it has grown. False, with
// out unchanged, when the frame would be longer than MaxLength.
bool composeInto(std::string& out, qint32 id, quint32 type, qint32 code, const std::string& payload);

} // namespace RpcFrame
