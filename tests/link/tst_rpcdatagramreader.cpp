// The datagram reader: frame after frame into one message, each time exactly
// what the whole-frame parser makes of the same bytes, whether the frame
// repeats the shape before it or not.
#include "RpcDatagramReader.h"
#include "RpcFrame.h"
#include "RpcMessage.h"

#include <QtTest>

namespace {

using Frames = QList<QByteArray>;

// Builds a whole frame around a payload; by default a notification with id -1 and code 0, the
// header that report() uses.
QByteArray frame(const QByteArray& payload, qint32 id = -1,
                 quint32 type = RpcMessage::NotificationMessage, qint32 code = 0)
{
    return RpcFrame::compose(id, type, code, payload.toStdString());
}

// A level report as the device sends it: event type first, then the keys
// given, each with its value.
QByteArray report(const QByteArray& items)
{
    // Every report starts with the same verb and event_type, so rows differ only in the items
    // after them.
    return frame("EVENT;event_type:audio_levels;" + items);
}

// A full report of 24 inputs and 7 outputs, every level `base` plus a step.
QByteArray fullReport(int base)
{
    // Level values: input i gets base + i % 5, output i gets base - i; for base 10, in1 is 11, in5
    // is 10 and ou7 is 3.
    QByteArray items;
    for (int i = 1; i <= 24; ++i)
        items += "in" + QByteArray::number(i) + ':' + QByteArray::number(base + i % 5) + ';';
    for (int i = 1; i <= 7; ++i)
        items += "ou" + QByteArray::number(i) + ':' + QByteArray::number(base - i) + ';';
    return report(items);
}

// Flattens a message into header fields, values, GET names and LIST names, so that a failed
// comparison prints both sides.
QString describe(const RpcMessage& message)
{
    QStringList items;
    items << QStringLiteral("type=%1 id=%2 code=%3 verb=%4")
                 .arg(message.type())
                 .arg(message.id())
                 .arg(message.code())
                 .arg(message.params().verb);
    for (const auto& [key, value] : message.params().values)
        items << QString::fromStdString(key + '=' + value);
    for (const std::string& name : message.params().gets)
        items << QString::fromStdString("GET " + name);
    for (const std::string& name : message.params().lists)
        items << QString::fromStdString("LIST " + name);
    return items.join(QLatin1Char(' '));
}

} // namespace

class tst_RpcDatagramReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheFrameParser_data();
    void readsAsTheFrameParser();
    void repeatedShapeIsRefreshedInPlace();
};

void tst_RpcDatagramReader::readsAsTheFrameParser_data()
{
    QTest::addColumn<Frames>("frames");

    // Forty characters, longer than any value before it in the row, so a rewrite cannot reuse the
    // old value's length.
    const QByteArray longValue(40, '7');
    QTest::newRow("values move in one shape")
        << Frames{report("in1:-20;in2:3;ou1:12;"), report("in1:-21;in2:3;ou1:9;"),
                  report("in1:" + longValue + ";in2:;ou1:1:2;"), report("in1:5;in2:3;ou1:12;")};
    QTest::newRow("a key more, then one less")
        << Frames{report("in1:1;in2:2;"), report("in1:1;in2:2;in3:3;"), report("in1:1;in3:3;"),
                  report("in1:4;in3:4;")};
    QTest::newRow("the same keys in another order")
        << Frames{report("in1:1;in2:2;"), report("in2:5;in1:6;"), report("in2:7;in1:8;")};
    QTest::newRow("an escaped value, then plain again")
        << Frames{report("in1:1;in2:2;"), report("in1:1\\;2;in2:2;"), report("in1:1;in2:2;"),
                  report("in1:1;in2:2\\\\;")};
    // The shape repeats, yet each frame still has to keep the first of the two values, as the
    // frame parser does.
    QTest::newRow("a repeated key keeps its first value")
        << Frames{report("in1:1;in1:2;"), report("in1:3;in1:4;"), report("in1:5;in1:5;"),
                  report("in1:6;in1:6;")};
    QTest::newRow("a repeated key after a plain shape")
        << Frames{report("in1:1;in2:2;"), report("in1:1;in1:2;")};
    QTest::newRow("names among the values")
        << Frames{report("in1:1;GET:in2;"), report("in1:2;GET:in3;"), report("in1:1;LIST:x;"),
                  report("in1:1;GET:;"), report("in1:2;GET:;")};
    QTest::newRow("items without a value")
        << Frames{report("in1;in2:2;"), report("in1;in2:3;"), report("in1:in1;in2:4;")};
    QTest::newRow("empty items and leading separators")
        << Frames{report("in1:1;in2:2;"),
                  report("in1:1;;in2:2;"),
                  frame(";EVENT;event_type:audio_levels;in1:1;in2:2;"),
                  report("::in1:1;in2:2;"),
                  report("in1:1;in2:2;;"),
                  report("\\in1:1;in2:2;")};
    QTest::newRow("no separator after the last item") << Frames{
        report("in1:1;in2:2"), report("in1:3;in2:4"), report("in1:3;in2:4;"), report("in1:3;in2:")};
    QTest::newRow("a key that begins another")
        << Frames{report("in1:1;"), report("in12:1;"), report("in1:2;"), report("in:2;"),
                  report("in1:2;in1")};
    QTest::newRow("another header")
        << Frames{report("in1:1;"), frame("EVENT;event_type:audio_levels;in1:2;", 7),
                  frame("EVENT;event_type:audio_levels;in1:3;", 7, RpcMessage::RequestMessage),
                  frame("EVENT;event_type:audio_levels;in1:4;", 7, RpcMessage::RequestMessage, 5),
                  report("in1:5;")};
    QTest::newRow("another verb") << Frames{
        report("in1:1;"), frame("INFO;event_type:audio_levels;in1:2;"),
        frame("INFO;event_type:audio_levels;in1:3;"), frame("EVEN;event_type:audio_levels;in1:3;"),
        frame("EVENTS;event_type:audio_levels;in1:3;")};
    QByteArray cut = report("in1:1;in2:2;");
    // One byte short of the length its header declares.
    cut.chop(1);
    QByteArray longer = report("in1:1;in2:2;");
    // Bytes past the end of a whole frame.
    longer += "in3:3;";
    QByteArray badMagic = report("in1:1;in2:2;");
    // The first byte is changed, which breaks the frame's magic.
    badMagic[0] = 'X';
    QTest::newRow("frames that are not whole")
        << Frames{report("in1:1;in2:2;"), cut,
                  report("in1:3;in2:2;"), longer,
                  report("in1:4;in2:2;"), badMagic,
                  report("in1:5;in2:2;"), QByteArray("KWELRpcM"),
                  QByteArray(),           report("in1:6;in2:2;"),
                  frame(QByteArray()),    report("in1:7;in2:2;")};
    QTest::newRow("full reports") << Frames{fullReport(10), fullReport(30), fullReport(-5),
                                            fullReport(30)};
}

void tst_RpcDatagramReader::readsAsTheFrameParser()
{
    QFETCH(Frames, frames);
    RpcDatagramReader reader;
    // One reader for the whole row, so each frame may reuse what the previous one left; the
    // stateless fromFrame on the same bytes is the reference.
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray& bytes = frames[i];
        const RpcMessage& read = reader.read(bytes.constData(), std::size_t(bytes.size()));
        const RpcMessage parsed =
            RpcMessage::fromFrame(bytes.constData(), std::size_t(bytes.size()));
        QVERIFY2(read.type() == parsed.type() && read.id() == parsed.id() &&
                     read.code() == parsed.code() && read.params() == parsed.params(),
                 qPrintable(QStringLiteral("frame %1: read %2, parsed %3")
                                .arg(i)
                                .arg(describe(read), describe(parsed))));
        // read returns a reference to the reader's own message, the same object every time, not a
        // copy.
        QCOMPARE(&reader.message(), &read);
    }
}

void tst_RpcDatagramReader::repeatedShapeIsRefreshedInPlace()
{
    // Several times a second for as long as the link lasts: once the shape
    // is known, a report only rewrites values where they lie.
    RpcDatagramReader reader;
    const QByteArray first = fullReport(10);
    reader.read(first.constData(), std::size_t(first.size()));
    // The first report has no shape to repeat, so it is read in full.
    QVERIFY(!reader.refreshedInPlace());
    // Pointers to the stored value strings; later reports of the same shape must rewrite these
    // very strings.
    const std::string* in5 = reader.message().params().value("in5", false);
    const std::string* ou7 = reader.message().params().value("ou7", false);
    QVERIFY(in5 && ou7);
    // in5 is base + 5 % 5 = base and ou7 is base - 7; for base 31 that is "31" and "24".
    for (const int base : {30, 31, 10, -5}) {
        const QByteArray next = fullReport(base);
        reader.read(next.constData(), std::size_t(next.size()));
        QVERIFY(reader.refreshedInPlace());
        // The same addresses show that the values were rewritten in place and not rebuilt.
        QCOMPARE(reader.message().params().value("in5", false), in5);
        QCOMPARE(reader.message().params().value("ou7", false), ou7);
        QCOMPARE(*in5, std::to_string(base));
        QCOMPARE(*ou7, std::to_string(base - 7));
    }
    // Another shape is read in full, and is then the one repeated.
    const QByteArray fewer = report("in5:1;ou7:2;");
    reader.read(fewer.constData(), std::size_t(fewer.size()));
    // A new shape is read in full once, then it becomes the shape that is refreshed in place.
    QVERIFY(!reader.refreshedInPlace());
    reader.read(fewer.constData(), std::size_t(fewer.size()));
    QVERIFY(reader.refreshedInPlace());
    // Three values: event_type from the header text, plus in5 and ou7.
    QCOMPARE(reader.message().params().values.size(), std::size_t(3));
}

QTEST_GUILESS_MAIN(tst_RpcDatagramReader)
#include "tst_rpcdatagramreader.moc"
