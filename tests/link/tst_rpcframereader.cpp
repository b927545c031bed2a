/*
 * Drives RpcFrameReader with hand-built frames and checks what it hands to a Recorder sink.
 * header() writes the 8-byte magic and then four 32-bit words (length, id, type and a zero word),
 * so every header here is 24 bytes. frame() sets the length to 24 plus the payload size. Each test
 * feeds byte arrays through feed(), often cut at arbitrary points, and compares the returned
 * state, the frames recorded in order and the error codes with what one uninterrupted stream would
 * give. The Recorder's optional hooks let a test act on the reader from inside dispatchMessage or
 * frameReaderError.
 */
#include "RpcFrame.h"
#include "RpcFrameReader.h"
#include "RpcFrameSink.h"
#include "RpcMessage.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

QByteArray header(quint32 length, qint32 id, quint32 type, const QByteArray& magic = "KWELRpcM")
{
    QByteArray h = magic;
    // Each word is written least significant byte first. The fourth word is always zero here,
    // whereas the message tests' helper fills it with a code.
    for (quint32 word : {length, quint32(id), type, 0u})
        for (int i = 0; i < 4; ++i)
            h.append(char((word >> (8 * i)) & 0xFF));
    return h;
}

QByteArray frame(qint32 id, const QByteArray& payload, quint32 type = 2)
{
    // The length counts the header too, so a 6-byte payload gives a length field of 30.
    return header(quint32(24 + payload.size()), id, type) + payload;
}

// Keeps a copy of everything the reader hands over, in order.
struct Recorder : RpcFrameSink
{
    // Frames are copied out during dispatchMessage, so the recorded bytes do not depend on the
    // reader's memory after the call returns.
    std::vector<QByteArray> frames;
    std::vector<int> errors;
    // The hooks run after recording, so a hook that resets the reader finds the frame that
    // triggered it already stored.
    std::function<void()> onFrame;
    std::function<void()> onError;

    void dispatchMessage(const char* data, quint32 size) override
    {
        // size is a quint32 narrowed to int. The largest frame in these tests is
        // RpcFrame::MaxLength bytes, which fits.
        frames.emplace_back(data, int(size));
        if (onFrame)
            onFrame();
    }
    void frameReaderError(int code) override
    {
        errors.push_back(code);
        if (onError)
            onError();
    }
};

// Wraps the pointer-and-size feed for a QByteArray and returns the reader's state once it has
// consumed all the bytes.
int feed(RpcFrameReader& reader, const QByteArray& bytes)
{
    return reader.feed(bytes.constData(), std::size_t(bytes.size()));
}

// Three frames of different shapes: with payload, header-only, and a header
// whose length field is below 24 (which is read as a header-only frame).
const QByteArray kA = frame(1, "PARAM;return:OK;codec:G722;name:x\\;y;");
const QByteArray kB = header(24, 2, 4);
const QByteArray kC = header(5, 3, 3);
// kD uses id -1 and type 4, so the combined stream mixes negative ids and different types.
const QByteArray kD = frame(-1, "EVENT;event_type:audio_levels;in1:-20;", 4);

} // namespace

class tst_RpcFrameReader : public QObject
{
    Q_OBJECT

private slots:
    void oneFrameCutAtEveryOffset_data();
    void oneFrameCutAtEveryOffset();
    void streamCutAtEveryPairOfOffsets();
    void oneByteReads();
    void twoFramesAndAPartialThird();
    void shortLengthReadAsHeaderOnly();
    void typeIsLeftToTheDispatcher();
    void badMagic_data();
    void badMagic();
    void badMagicEveryBit();
    void oversize_data();
    void oversize();
    void largestFrameAccepted();
    void resetDropsPartialFrame();
    void resetFromInsideCallbacks();
    void withoutOwner();
};

void tst_RpcFrameReader::oneFrameCutAtEveryOffset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("payload") << kA << kA;
    QTest::newRow("header only") << kB << kB;
    QTest::newRow("length below 24") << kC << kC;
}

void tst_RpcFrameReader::oneFrameCutAtEveryOffset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    // Splits one frame into two reads at every cut from 0 to its full size. The first read should
    // return 0 when it is empty or whole, 1 while fewer than 24 header bytes are in, and 2 once
    // the header is complete but payload is missing. kB and kC are exactly 24 bytes, so for them
    // state 2 never appears.
    for (int cut = 0; cut <= bytes.size(); ++cut) {
        Recorder sink;
        RpcFrameReader reader(&sink);
        const int first = feed(reader, bytes.left(cut));
        const int wantFirst = cut == 0 || cut == bytes.size() ? 0 : cut < 24 ? 1 : 2;
        QCOMPARE(first, wantFirst);
        QCOMPARE(sink.frames.size(), std::size_t(cut == bytes.size() ? 1 : 0));
        // The second read completes the frame, which must be delivered exactly once and byte for
        // byte as sent.
        QCOMPARE(feed(reader, bytes.mid(cut)), 0);
        QCOMPARE(sink.frames.size(), std::size_t(1));
        QCOMPARE(sink.frames[0], expected);
        QVERIFY(sink.errors.empty());
    }
}

void tst_RpcFrameReader::streamCutAtEveryPairOfOffsets()
{
    // Two cut points i <= j split the stream into three reads, some of them empty, so every way
    // two boundaries can fall inside or between the four frames is covered.
    const QByteArray stream = kA + kB + kC + kD;
    const std::vector<QByteArray> expected{kA, kB, kC, kD};
    for (int i = 0; i <= stream.size(); ++i) {
        for (int j = i; j <= stream.size(); ++j) {
            Recorder sink;
            RpcFrameReader reader(&sink);
            feed(reader, stream.left(i));
            feed(reader, stream.mid(i, j - i));
            QCOMPARE(feed(reader, stream.mid(j)), 0);
            // Only the last feed's state is checked. The frame list must match for every pair, and
            // the failure message names the cuts.
            if (sink.frames != expected)
                QFAIL(qPrintable(QString("cuts at %1 and %2").arg(i).arg(j)));
        }
    }
}

void tst_RpcFrameReader::oneByteReads()
{
    Recorder sink;
    RpcFrameReader reader(&sink);
    for (int i = 0; i < kA.size(); ++i) {
        QCOMPARE(sink.frames.size(), std::size_t(0));
        const int state = reader.feed(kA.constData() + i, 1);
        // filled() counts the bytes held for the current frame: it rises by one per byte and drops
        // to 0 when the last byte completes the frame. The state moves from 1 to 2 at i = 23, the
        // byte that completes the 24-byte header.
        QCOMPARE(reader.filled(), quint32(i + 1 == kA.size() ? 0 : i + 1));
        QCOMPARE(state, i + 1 == kA.size() ? 0 : i < 23 ? 1 : 2);
    }
    QCOMPARE(sink.frames.size(), std::size_t(1));
    QCOMPARE(sink.frames[0], kA);
    // A feed of nothing changes nothing, also in the middle of a frame.
    QCOMPARE(reader.feed(kA.constData(), 3), 1);
    QCOMPARE(reader.feed(kA.constData(), 0), 1);
    QCOMPARE(reader.filled(), 3u);
}

void tst_RpcFrameReader::twoFramesAndAPartialThird()
{
    Recorder sink;
    RpcFrameReader reader(&sink);
    // One read carries two whole frames and ten bytes of a third. The reader dispatches the two
    // and keeps the ten, returning 1 because the third header is still incomplete.
    QCOMPARE(feed(reader, kA + kD + kA.left(10)), 1);
    QCOMPARE(sink.frames, (std::vector<QByteArray>{kA, kD}));
    QCOMPARE(feed(reader, kA.mid(10)), 0);
    QCOMPARE(sink.frames, (std::vector<QByteArray>{kA, kD, kA}));
}

void tst_RpcFrameReader::shortLengthReadAsHeaderOnly()
{
    // The bytes after a short header belong to the next frame, not to it.
    for (quint32 length : {0u, 1u, 23u, 24u}) {
        Recorder sink;
        RpcFrameReader reader(&sink);
        const QByteArray shortFrame = header(length, 8, 4);
        // Both frames must arrive intact, which shows the reader took exactly 24 bytes for the
        // short header. Taking fewer would leave it looking for kA's magic at the wrong offset.
        QCOMPARE(feed(reader, shortFrame + kA), 0);
        QCOMPARE(sink.frames, (std::vector<QByteArray>{shortFrame, kA}));
    }
}

void tst_RpcFrameReader::typeIsLeftToTheDispatcher()
{
    Recorder sink;
    RpcFrameReader reader(&sink);
    // Type 9 is used nowhere else. The reader raises no error for it and leaves the type to
    // whatever parses the frame.
    const QByteArray odd = frame(1, "PARAM;", 9);
    QCOMPARE(feed(reader, odd + kB), 0);
    QCOMPARE(sink.frames, (std::vector<QByteArray>{odd, kB}));
    QVERIFY(sink.errors.empty());
}

void tst_RpcFrameReader::badMagic_data()
{
    QTest::addColumn<int>("cut");
    // Where the read ends inside the bad header: whole in one read (0), or
    // split so that the header is gathered in the reader's buffer.
    QTest::newRow("in one read") << 0;
    QTest::newRow("split inside magic") << 4;
    QTest::newRow("split after magic") << 12;
    QTest::newRow("split before payload") << 23;
}

void tst_RpcFrameReader::badMagic()
{
    QFETCH(int, cut);
    Recorder sink;
    RpcFrameReader reader(&sink);
    QByteArray bad = kD;
    // Changing the first byte spoils the magic of kD, which follows a good kA in the stream.
    bad[0] = 'k';

    // With cut 0 the bad header arrives in the same read as kA. Otherwise the read stops cut bytes
    // into the bad header, and the rest comes with kB.
    QByteArray first = kA + (cut ? bad.left(cut) : bad + kB);
    QByteArray rest = cut ? bad.mid(cut) + kB : QByteArray();
    int state = feed(reader, first);
    if (cut) {
        // Every cut is below 24, so the first read ends inside the header with state 1. Even at
        // cut 4, when the bad byte has already been read, the failure shows only after more bytes
        // arrive.
        QCOMPARE(state, 1);
        state = feed(reader, rest);
    }
    QCOMPARE(state, int(RpcFrameReader::BadMagicState));
    QCOMPARE(sink.frames, std::vector<QByteArray>{kA});
    QCOMPARE(sink.errors, std::vector<int>{-8});

    // Deaf until reset: valid frames are ignored, and the failure is reported once.
    QCOMPARE(feed(reader, kA + kB), int(RpcFrameReader::BadMagicState));
    QCOMPARE(sink.frames.size(), std::size_t(1));
    QCOMPARE(sink.errors.size(), std::size_t(1));

    // Only reset() leaves the failed state. After it the reader starts from a fresh frame
    // boundary.
    reader.reset();
    QCOMPARE(reader.state(), 0);
    QCOMPARE(feed(reader, kB + kA), 0);
    QCOMPARE(sink.frames, (std::vector<QByteArray>{kA, kB, kA}));
}

void tst_RpcFrameReader::badMagicEveryBit()
{
    // Flips each of the 64 bits of the 8-byte magic in turn. Every single-bit change must be
    // refused with one error and no frame.
    for (int bit = 0; bit < 64; ++bit) {
        Recorder sink;
        RpcFrameReader reader(&sink);
        QByteArray bad = kA;
        bad[bit / 8] = char(bad[bit / 8] ^ (1 << (bit % 8)));
        QCOMPARE(feed(reader, bad), int(RpcFrameReader::BadMagicState));
        QVERIFY(sink.frames.empty());
        QCOMPARE(sink.errors, std::vector<int>{-8});
    }
}

void tst_RpcFrameReader::oversize_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<int>("chunk");
    // MaxLength + 1 is the first refused length. The rows near the top of the 32-bit range must be
    // refused as well, whether the header arrives in one read, byte by byte or split.
    QTest::newRow("16 MiB + 1, one read") << RpcFrame::MaxLength + 1 << 0;
    QTest::newRow("16 MiB + 1, byte by byte") << RpcFrame::MaxLength + 1 << 1;
    QTest::newRow("0xFFFFFFF0, one read") << 0xFFFFFFF0u << 0;
    QTest::newRow("0xFFFFFFF0, split header") << 0xFFFFFFF0u << 10;
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << 0;
    QTest::newRow("0x80000000") << 0x80000000u << 0;
}

void tst_RpcFrameReader::oversize()
{
    QFETCH(quint32, length);
    QFETCH(int, chunk);
    Recorder sink;
    RpcFrameReader reader(&sink);
    // kB before the oversized header shows that earlier frames still get through. The PARAM; bytes
    // and kA after it must never be dispatched.
    const QByteArray bytes = kB + header(length, 1, 2) + "PARAM;" + kA;
    if (!chunk) {
        feed(reader, bytes);
    } else {
        // With chunk 10 the header is split, so its length field is read only from the reader's
        // buffer. The last chunk is cut down to the bytes that remain.
        for (int i = 0; i < bytes.size(); i += chunk)
            reader.feed(bytes.constData() + i, std::size_t(std::min(chunk, bytes.size() - i)));
    }
    QCOMPARE(reader.state(), int(RpcFrameReader::TooLongState));
    QCOMPARE(sink.frames, std::vector<QByteArray>{kB});
    QCOMPARE(sink.errors, std::vector<int>{-8});
    // Nothing was set up for the announced frame.
    QCOMPARE(reader.expected(), 0u);
    QCOMPARE(reader.filled(), 0u);
}

void tst_RpcFrameReader::largestFrameAccepted()
{
    Recorder sink;
    RpcFrameReader reader(&sink);
    QByteArray payload("PARAM;x:");
    // The payload fills MaxLength exactly: 24 header bytes, the 8-byte prefix, padding and a
    // closing semicolon.
    payload += QByteArray(int(RpcFrame::MaxLength) - 24 - payload.size() - 1, 'v') + ';';
    const QByteArray big = frame(1, payload);
    QCOMPARE(quint32(big.size()), RpcFrame::MaxLength);

    // Split so that the reader has to gather it in its own buffer.
    QCOMPARE(reader.feed(big.constData(), 100), 2);
    QCOMPARE(reader.expected(), RpcFrame::MaxLength);
    QCOMPARE(reader.feed(big.constData() + 100, std::size_t(big.size() - 100)), 0);
    QCOMPARE(sink.frames.size(), std::size_t(1));
    QVERIFY(sink.frames[0] == big);
    QVERIFY(sink.errors.empty());
}

void tst_RpcFrameReader::resetDropsPartialFrame()
{
    Recorder sink;
    RpcFrameReader reader(&sink);
    // 30 bytes leave kA in the middle of its payload, with state 2.
    QCOMPARE(feed(reader, kA.left(30)), 2);
    // reset() throws away the gathered bytes and the expected length, so kD is read from its own
    // magic onward.
    reader.reset();
    QCOMPARE(reader.state(), 0);
    QCOMPARE(reader.filled(), 0u);
    QCOMPARE(reader.expected(), 0u);
    QCOMPARE(feed(reader, kD), 0);
    QCOMPARE(sink.frames, std::vector<QByteArray>{kD});
}

void tst_RpcFrameReader::resetFromInsideCallbacks()
{
    // The owner may reset its reader while handling a frame (closing the
    // connection); the rest of that read belongs to the old stream.
    for (const bool buffered : {false, true}) {
        Recorder sink;
        RpcFrameReader reader(&sink);
        // The hook clears itself, so only the first frame triggers a reset.
        sink.onFrame = [&] {
            reader.reset();
            sink.onFrame = nullptr;
        };
        const QByteArray stream = kA + kB + kD;
        // In the buffered case kA is completed from the reader's own buffer; in the other it comes
        // straight from the caller's bytes. In both cases kB and kD, which came in the same read,
        // must be dropped.
        if (buffered) {
            QCOMPARE(feed(reader, kA.left(5)), 1);
            QCOMPARE(feed(reader, stream.mid(5)), 0);
        } else {
            QCOMPARE(feed(reader, stream), 0);
        }
        QCOMPARE(sink.frames, std::vector<QByteArray>{kA});
        QCOMPARE(feed(reader, kD), 0);
        QCOMPARE(sink.frames, (std::vector<QByteArray>{kA, kD}));
    }

    Recorder sink;
    RpcFrameReader reader(&sink);
    // A reset inside frameReaderError also ends that read. kB in the same feed is never
    // dispatched, and feed returns 0 instead of the failure state.
    sink.onError = [&] { reader.reset(); };
    QByteArray bad = kA;
    bad[3] = 'x';
    QCOMPARE(feed(reader, bad + kB), 0);
    QVERIFY(sink.frames.empty());
    QCOMPARE(sink.errors, std::vector<int>{-8});
    // A later feed is parsed normally again.
    QCOMPARE(feed(reader, kB), 0);
    QCOMPARE(sink.frames, std::vector<QByteArray>{kB});
}

void tst_RpcFrameReader::withoutOwner()
{
    // With no sink, feed still returns the same states across a split frame and into a bad magic.
    RpcFrameReader reader;
    QCOMPARE(feed(reader, kA + kB + kA.left(30)), 2);
    QCOMPARE(feed(reader, kA.mid(30)), 0);
    QByteArray bad = kA;
    bad[0] = 0;
    QCOMPARE(feed(reader, bad), int(RpcFrameReader::BadMagicState));
}

QTEST_GUILESS_MAIN(tst_RpcFrameReader)
#include "tst_rpcframereader.moc"
