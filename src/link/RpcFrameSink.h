#pragma once

#include <QtGlobal>

// The receiver of a frame reader: the connection that owns the reader
// implements it. Both calls come synchronously from inside
// RpcFrameReader::feed, so an implementation must not start a nested event
// loop that could feed the same reader again.
class RpcFrameSink
{
public:
    // One complete frame, header included. size is the number of bytes of the
    // frame: 24 for a header-only frame (whatever its length field said below
    // 24), else the length field. The bytes stay valid only during the call.
    virtual void dispatchMessage(const char* frame, quint32 size) = 0;

    // The reader has stopped on a broken stream (bad magic, a length above
    // RpcFrame::MaxLength, no memory); code is ProtocolError (-8). The reader
    // ignores all input from now on until it is reset; calling reset from
    // here is allowed.
    virtual void frameReaderError(int code) = 0;

protected:
    ~RpcFrameSink() = default;
};
