/*
 * Tests formatLogLine and logLevelToken. Each Qt message type maps either to a seven-character
 * level token or to nothing written. The time stamp is hh:mm:ss.zzz, taken from a given QTime or
 * else the current time, and text outside Latin-1 becomes question marks. The last test installs
 * lineHandler as Qt's message handler, so real qCritical, qInfo and qWarning calls pass through
 * the formatter into handledLines. The previous handler is restored before the results are
 * compared.
 */
#include "LogLine.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Filled by lineHandler and cleared at the start of messagesStreamedThroughQt; an empty entry is a
// message the formatter did not write.
QList<QByteArray> handledLines;

// Stands in for the program's handler: every message becomes one line.
void lineHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The fixed time makes every stamp read 12:00:00.000, so whole lines can be compared exactly.
    handledLines.append(formatLogLine(type, message, QTime(12, 0)));
}
} // namespace

class TestLogLine : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void timeOfDay_data();
    void timeOfDay();
    void currentTimeByDefault();
    void messagesStreamedThroughQt();
};

void TestLogLine::format_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("expected"); // empty: not written

    QTest::newRow("debug") << int(QtDebugMsg) << QStringLiteral("hello")
                           << QByteArray("08:07:06.005 debug hello\n");
    // A warning is written at the info level, padded with a second blank so the tokens keep one
    // width; QtInfoMsg itself gives no line.
    QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral("hello")
                             << QByteArray("08:07:06.005 info  hello\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral("hello")
                              << QByteArray("08:07:06.005 error hello\n");
    QTest::newRow("fatal") << int(QtFatalMsg) << QStringLiteral("hello")
                           << QByteArray("08:07:06.005 fatal hello\n");
    QTest::newRow("info") << int(QtInfoMsg) << QStringLiteral("hello") << QByteArray();
    // 5 lies past the QtMsgType values used here, so it gets no token.
    QTest::newRow("unknown type") << 5 << QStringLiteral("hello") << QByteArray();
    // é fits Latin-1 as byte 0xE9, the euro sign becomes one '?', and the emoji becomes two, one
    // per UTF-16 unit.
    QTest::newRow("outside latin-1")
        << int(QtWarningMsg) << QStringLiteral("h\u00e9llo\u20ac \U0001F600")
        << QByteArray("08:07:06.005 info  h\xe9llo? ??\n");
    QTest::newRow("line feeds kept") << int(QtDebugMsg) << QStringLiteral("one\ntwo")
                                     << QByteArray("08:07:06.005 debug one\ntwo\n");
    QTest::newRow("empty message")
        << int(QtCriticalMsg) << QString() << QByteArray("08:07:06.005 error \n");
}

void TestLogLine::format()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(formatLogLine(QtMsgType(type), message, QTime(8, 7, 6, 5)), expected);
    // logLevelToken returns null exactly for the rows that are not written.
    QCOMPARE(logLevelToken(QtMsgType(type)) == nullptr, expected.isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(qstrlen(logLevelToken(QtMsgType(type))), 7u);
}

void TestLogLine::timeOfDay_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("midnight") << QTime(0, 0) << QByteArray("00:00:00.000");
    QTest::newRow("afternoon") << QTime(13, 4, 5, 60) << QByteArray("13:04:05.060");
    QTest::newRow("last millisecond") << QTime(23, 59, 59, 999) << QByteArray("23:59:59.999");
}

void TestLogLine::timeOfDay()
{
    QFETCH(QTime, time);
    QFETCH(QByteArray, expected);
    QCOMPARE(formatLogLine(QtDebugMsg, QStringLiteral("x"), time), expected + " debug x\n");
}

void TestLogLine::currentTimeByDefault()
{
    const QTime before = QTime::currentTime();
    const QByteArray line = formatLogLine(QtDebugMsg, QStringLiteral("x"));
    const QTime after = QTime::currentTime();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} debug x\\n$"))
                .match(QString::fromLatin1(line))
                .hasMatch());
    // The first 12 bytes of the line are the stamp.
    const QTime stamped =
        QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("hh:mm:ss.zzz"));
    // Midnight may pass between the readings; otherwise it lies between them.
    QVERIFY(after < before || (before <= stamped && stamped <= after));
}

// What the program logs is streamed as one string: the line shows it in Qt's
// quoted form, and Qt drops the stream's trailing blank before the handler.
void TestLogLine::messagesStreamedThroughQt()
{
    handledLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(lineHandler);
    // A streamed QString arrives quoted, with its quotes, backslash and line feed escaped, so the
    // whole message stays on one log line.
    qCritical() << QStringLiteral("readConfiguration(filename=/a \"b\"\\c) failed\nhere");
    qInfo() << "not written";
    // printf-style messages are not quoted.
    qWarning("plain %d", 7);
    qInstallMessageHandler(previous);

    QList<QByteArray> written;
    // The empty arrays that dropped messages leave behind are skipped.
    for (const QByteArray& l : qAsConst(handledLines)) {
        if (!l.isEmpty())
            written << l;
    }
    QCOMPARE(written, (QList<QByteArray>{
                          "12:00:00.000 error \"readConfiguration(filename=/a \\\"b\\\"\\\\c) "
                          "failed\\nhere\"\n",
                          "12:00:00.000 info  plain 7\n"}));
}

QTEST_GUILESS_MAIN(TestLogLine)
#include "tst_logline.moc"
