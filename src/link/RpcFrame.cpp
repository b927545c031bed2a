/*
 * Reads and writes the 24-byte frame header: after the 8-byte magic, four little-endian fields sit
 * at offsets 8, 12, 16 and 20. scan classifies the frame at the start of a buffer from its header
 * alone, and compose and composeInto both fill their buffer through writeFrame.
 */
#include "RpcFrame.h"

#include <QtEndian>

#include <cstring>

namespace RpcFrame {
namespace {

quint32 readU32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 readI32(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

} // namespace

bool hasMagic(const char* data)
{
    // The caller must supply at least 8 readable bytes.
    return std::memcmp(data, Magic, sizeof Magic) == 0;
}

Header readHeader(const char* data)
{
    Header h;
    h.length = readU32(data + 8);
    h.id = readI32(data + 12);
    h.type = readU32(data + 16);
    h.code = readI32(data + 20);
    return h;
}

Scan scan(const char* data, std::size_t size)
{
    Scan result;
    // Stays Incomplete with the default frameSize of 24.
    if (size < HeaderSize)
        return result;
    if (!hasMagic(data)) {
        result.status = ScanStatus::BadMagic;
        return result;
    }
    const quint32 length = readU32(data + 8);
    if (length > MaxLength) {
        result.status = ScanStatus::TooLong;
        return result;
    }
    // A length field of 10 gives frameSize 24; one of 100 gives 100.
    result.frameSize = length > HeaderSize ? length : quint32(HeaderSize);
    // With 60 bytes held and a length of 100, the frame is Incomplete.
    result.status = size >= result.frameSize ? ScanStatus::Complete : ScanStatus::Incomplete;
    return result;
}

namespace {

void writeFrame(char* out, quint32 length, qint32 id, quint32 type, qint32 code,
                const std::string& payload)
{
    std::memcpy(out, Magic, sizeof Magic);
    qToLittleEndian<quint32>(length, out + 8);
    qToLittleEndian<qint32>(id, out + 12);
    qToLittleEndian<quint32>(type, out + 16);
    qToLittleEndian<qint32>(code, out + 20);
    if (!payload.empty())
        std::memcpy(out + HeaderSize, payload.data(), payload.size());
}

} // namespace

QByteArray compose(qint32 id, quint32 type, qint32 code, const std::string& payload)
{
    // Comparing against the difference cannot overflow; a payload of exactly MaxLength minus 24
    // bytes makes a frame of MaxLength.
    if (payload.size() > MaxLength - HeaderSize)
        return QByteArray();
    const quint32 length = quint32(HeaderSize + payload.size());
    // Uninitialized is enough because writeFrame writes every one of the length bytes.
    QByteArray frame(int(length), Qt::Uninitialized);
    writeFrame(frame.data(), length, id, type, code, payload);
    return frame;
}

bool composeInto(std::string& out, qint32 id, quint32 type, qint32 code, const std::string& payload)
{
    if (payload.size() > MaxLength - HeaderSize)
        return false;
    const quint32 length = quint32(HeaderSize + payload.size());
    out.resize(length);
    writeFrame(out.data(), length, id, type, code, payload);
    return true;
}

} // namespace RpcFrame
