/*
 * Tests for Configuration and ConfigurationFolders, run with Qt Test. Each test gets a fresh
 * temporary directory. It writes or reads a settings XML file through Configuration, then checks
 * the fields, the device lists, the exact file bytes and the critical messages logged. One message
 * handler stays installed for the whole run and collects log lines into a static list, which init
 * clears before each test, so a test can require failures to be reported and successes to stay
 * quiet. Some tests also drive the operating system: a per-process file-size limit, a symbolic
 * link and missing folders.
 */
#include "Configuration.h"
#include "ConfigurationFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <tuple>

namespace {

// Collects what the code under test logs, so tests can check the reports.
struct MessageCapture
{
    // Installing the handler replaces the previous one, which is kept so the destructor can put it
    // back. Because handler only appends, captured messages are not printed while a capture is
    // active.
    MessageCapture() { previous = qInstallMessageHandler(&MessageCapture::handler); }
    ~MessageCapture() { qInstallMessageHandler(previous); }
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The log context is dropped; only the type and text are kept, in arrival order.
        messages.append(qMakePair(type, message));
    }
    // Static, so the handler, loggedCritical and every test share one list; init empties it before
    // each test.
    static QList<QPair<QtMsgType, QString>> messages;
    QtMessageHandler previous;
};
QList<QPair<QtMsgType, QString>> MessageCapture::messages;

// The match is a prefix match, so a message such as "failed to open file with error " still
// matches whatever system error text follows it.
bool loggedCritical(const QString& start)
{
    for (const auto& m : qAsConst(MessageCapture::messages)) {
        if (m.first == QtCriticalMsg && m.second.startsWith(start))
            return true;
    }
    return false;
}

// Wraps a body in the XML declaration and a settings root. The version defaults to "1"; readCases
// shows that "2", "1.0" or a missing version make the whole file rejected.
QByteArray settingsFile(const QByteArray& body, const QByteArray& version = "1")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"" + version + "\">\n" +
           body + "\n</settings>\n";
}

QStringList knownList(const Configuration& c)
{
    QStringList out;
    for (auto it = c.knownDevices.cbegin(); it != c.knownDevices.cend(); ++it) {
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(it.key())
                   .arg(it->port)
                   .arg(it->name,
                        it->audioLevelsTcp ? QStringLiteral("TCP") : QStringLiteral("UDP"));
    }
    return out;
}

// Keeps list order, so tests can check which entry leads (addRecent puts the newest first).
QStringList recentList(const Configuration& c)
{
    QStringList out;
    for (const RecentDevice& d : c.recentDevices)
        out << QStringLiteral("%1|%2|%3").arg(d.address.toString()).arg(d.port).arg(d.datagramPort);
    return out;
}

// Builds a recent entry from address text. Text QHostAddress cannot parse leaves a null address,
// which addRecent rejects.
RecentDevice recent(const char* address, int port, int datagramPort)
{
    RecentDevice d;
    d.address = QHostAddress(QLatin1String(address));
    d.port = port;
    d.datagramPort = datagramPort;
    return d;
}

// True only if the file opened and every byte was written. Truncate replaces earlier content; an
// empty array yields an empty file and returns true.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing file reads as a marker text, so it never compares equal to expected content,
    // including an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The exact bytes a fresh Configuration writes (the "defaults" row of writesExactFile). Its values
// 512, 25, 10, 7001 and 3000 are the defaults readCases expects whenever a value is not taken from
// the file.
const QByteArray kDefaultFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<settings version=\"1\">\n"
                                "  <applicationSettings>\n"
                                "    <logger logMaxSize=\"512\" logMaxFiles=\"25\"/>\n"
                                "  </applicationSettings>\n"
                                "  <knownDevices/>\n"
                                "  <recentDevices maxDevices=\"10\" defaultPort=\"7001\" "
                                "baseDatagramPort=\"3000\"/>\n"
                                "</settings>\n";

// A file the fuzzer made: read in full it once left three recent devices
// under a capacity of two, because a later section lowered the capacity.
const char kFuzzedCapacityFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<settings version=\"1\">\n"
    "  <applicationSettings>\n"
    "    <logger logMaxSize=\"2048\" logMaxFiles=\"3\"/>0  </applicationSettings>\n"
    "  <knownDevices>\n"
    "  me=\"St\n"
    "  </knownDevices>\n"
    "[ <recentDevices maxcDesvie=\"3\" dultPort=\"7100\" baseDatagramPo\0"
    "vrt=\"4000\">\n"
    "    <device address=\"amp; &quot;B&quot;\" audioLevels=\"TCP\"/>\n"
    "    <device address=\"fe12::1%eth0.00..5\" port=\"7003\" name=\"duplicate\"/>\n"
    " ecentDevi#es maxDevamPort<device address=\"210.0.0.5\" port=\"70d01\" datagramPort=\"1\"/>\n"
    " 18030evice address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    "  \"dupliPort<device address=\"210.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    " atagramPorices=\"6\" defa7100\" baseDatagramPort<device address=\"210.0.0.5\" port=\"7001\" "
    "datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datport=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    " atagramPorices=\"6\" defa7100\" baseDatagramPort<device address=\"210.0.0.5\" port=\"7001\" "
    "datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "\"6\" defa710agramPo5535\" d00\">\n"
    "  </recentDevices>\n"
    " <recentDevices maxDevices=\"2\" defaultPort=\"7100\" baseDatagramPortatagraPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    "  \"dupliPort<device address=\"210.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    " atagra/>\n"
    "    <device address=\"fe24::1%10.0.0.5\" port=\"70d01\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    "  \"dupliPort<device address=\"210.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    " atagramPorices=\"6\" defa7100\" baseDatagramPort<device address=\"210.0.0.5\" port=\"7001\" "
    "datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "\"6\" defa7100\" baseDatagr    <device address=\"192.168.0.2\" port=\"65535\" "
    "datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    "  \"dupliPort<device address=\"210.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    " atagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    "  \"dupliPort<device address=\"210.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device admPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagmPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"7001\" datagramPort=\"4001\"/>\n"
    "  \"dupliPort<device address=\"210.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
    "    <device address=\"192.168.0.2\" port=\"65535\" datagramPort=\"4000\"/>\n"
    "    <device address=\"192.13\" port=\"F-7\"?>\n"
    "<se/recte";

} // namespace

// Qt Test runs each private slot as a test, calling init before each one. A slot ending in _data
// declares columns and rows that the slot of the same name fetches with QFETCH.
class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // One capture for the whole run; resetting it in cleanupTestCase runs the destructor, which
    // restores the previous handler.
    void initTestCase() { capture.reset(new MessageCapture); }
    void cleanupTestCase() { capture.reset(); }
    void init();
    void writesExactFile_data();
    void writesExactFile();
    void readCases_data();
    void readCases();
    void readUnderOwnersCapacity_data();
    void readUnderOwnersCapacity();
    void roundTripKeepsEveryField();
    void missingFileIsReportedAndChangesNothing();
    void datagramPortChoice_data();
    void datagramPortChoice();
    void addRecentAndUpdateKnown();
    void logLimitIn64Bits_data();
    void logLimitIn64Bits();
    void unreadableFileIsKeptBeforeOverwrite_data();
    void unreadableFileIsKeptBeforeOverwrite();
    void failedBackupLeavesFileAlone();
    void writeIntoMissingDirectoryFails();
    void interruptedWriteLeavesOldOrNewFile_data();
    void interruptedWriteLeavesOldOrNewFile();
    void whereTheFilesLive_data();
    void whereTheFilesLive();

private:
    // Fixed file name inside the current temporary directory. The directory is replaced in init,
    // so each test sees its own path.
    QString path() const { return dir->filePath(QStringLiteral("MyBrindlemorLE.xml")); }
    // Resetting the scoped pointer deletes the earlier QTemporaryDir, which removes that directory
    // and its files.
    QScopedPointer<QTemporaryDir> dir;
    QScopedPointer<MessageCapture> capture;
};

void TestConfiguration::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    // Each test then sees only the messages its own calls produced.
    MessageCapture::messages.clear();
}

// Two rows. The expected bytes show how names are escaped ("&amp;", "&quot;"), é written as two
// UTF-8 bytes, an empty name still written as name="", and audioLevels always written.
void TestConfiguration::writesExactFile_data()
{
    QTest::addColumn<bool>("withDevices");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("defaults") << false << kDefaultFile;
    QTest::newRow("devices")
        << true
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<settings version=\"1\">\n"
                      "  <applicationSettings>\n"
                      "    <logger logMaxSize=\"512\" logMaxFiles=\"25\"/>\n"
                      "  </applicationSettings>\n"
                      "  <knownDevices>\n"
                      "    <device address=\"10.0.0.5\" port=\"7001\" name=\"Studio &amp; "
                      "&quot;B&quot;\" audioLevels=\"TCP\"/>\n"
                      "    <device address=\"192.168.0.2\" port=\"7002\" name=\"\" "
                      "audioLevels=\"UDP\"/>\n"
                      "    <device address=\"9.9.9.9\" port=\"7003\" name=\"Caf\xc3\xa9\" "
                      "audioLevels=\"UDP\"/>\n"
                      "  </knownDevices>\n"
                      "  <recentDevices maxDevices=\"10\" defaultPort=\"7001\" "
                      "baseDatagramPort=\"3000\">\n"
                      "    <device address=\"192.168.0.2\" port=\"7002\" "
                      "datagramPort=\"3000\"/>\n"
                      "    <device address=\"10.0.0.5\" port=\"7001\" datagramPort=\"1\"/>\n"
                      "  </recentDevices>\n"
                      "</settings>\n");
}

void TestConfiguration::writesExactFile()
{
    // Both rows call only writeConfiguration, never readConfiguration, so the "defaults" row
    // checks the constructor's values.
    QFETCH(bool, withDevices);
    QFETCH(QByteArray, expected);

    Configuration c(path());
    if (withDevices) {
        // Inserted out of order: the file lists known devices by address text.
        for (const auto& k :
             {std::make_tuple("9.9.9.9", 7003, QStringLiteral("Caf\u00e9"), false),
              std::make_tuple("10.0.0.5", 7001, QStringLiteral("Studio & \"B\""), true),
              std::make_tuple("192.168.0.2", 7002, QString(), false)}) {
            KnownDevice d;
            d.address = QHostAddress(QLatin1String(std::get<0>(k)));
            d.port = std::get<1>(k);
            d.name = std::get<2>(k);
            d.audioLevelsTcp = std::get<3>(k);
            // The map key is the address text, the same key readCases checks and findKnown looks
            // up.
            c.knownDevices.insert(d.address.toString(), d);
        }
        QVERIFY(c.addRecent(recent("10.0.0.5", 7001, 1)));
        QVERIFY(c.addRecent(recent("192.168.0.2", 7002, 3000)));
    }
    QVERIFY(c.writeConfiguration());
    QCOMPARE(readBytes(path()), expected);
    // A successful write logs nothing at all.
    QVERIFY(MessageCapture::messages.isEmpty());
}

void TestConfiguration::readCases_data()
{
    // The settings column is five integers in the order named in the comment beside it, compared
    // against the Configuration's public fields.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<int>>(
        "settings"); // logMaxSize, logMaxFiles, maxDevices, defaultPort, baseDatagramPort
    QTest::addColumn<QStringList>("known");
    QTest::addColumn<QStringList>("recent");

    // Expected whenever the file supplies no usable value for a setting.
    const QList<int> defaults{512, 25, 10, 7001, 3000};
    auto logger = [](const char* size, const char* files) {
        return settingsFile(QByteArray("<applicationSettings><logger logMaxSize=\"") + size +
                            "\" logMaxFiles=\"" + files + "\"/></applicationSettings>");
    };
    auto known = [](const QByteArray& devices) {
        return settingsFile("<knownDevices>" + devices + "</knownDevices>");
    };
    auto recents = [](const QByteArray& attributes, const QByteArray& devices) {
        return settingsFile("<recentDevices " + attributes + ">" + devices + "</recentDevices>");
    };

    // Log limits that are positive and fit in an int are taken.
    QTest::newRow("limits taken") << logger("2048", "7") << true
                                  << QList<int>{2048, 7, 10, 7001, 3000} << QStringList()
                                  << QStringList();
    // Zero, negative, non-numeric ("1e3") and out-of-int values are ignored without making the
    // read fail, so the defaults remain.
    QTest::newRow("limits zero") << logger("0", "0") << true << defaults << QStringList()
                                 << QStringList();
    QTest::newRow("limits negative")
        << logger("-5", "-1") << true << defaults << QStringList() << QStringList();
    QTest::newRow("limits not numbers")
        << logger("abc", "1e3") << true << defaults << QStringList() << QStringList();
    QTest::newRow("limits beyond 32 bits") << logger("99999999999", "2147483648") << true
                                           << defaults << QStringList() << QStringList();
    // INT_MAX itself fits and is accepted.
    QTest::newRow("limit largest")
        << logger("2147483647", "25") << true << QList<int>{INT_MAX, 25, 10, 7001, 3000}
        << QStringList() << QStringList();

    // One entry of every section, each with non-default values, so the rejected-version rows prove
    // that nothing at all is taken from such a file.
    const QByteArray oneOfEach =
        "<applicationSettings><logger logMaxSize=\"9\" logMaxFiles=\"9\"/>"
        "</applicationSettings><knownDevices><device address=\"10.0.0.1\" "
        "port=\"7001\"/></knownDevices><recentDevices maxDevices=\"2\">"
        "<device address=\"10.0.0.1\" port=\"7001\" datagramPort=\"3000\"/>"
        "</recentDevices>";
    // Only a version attribute of exactly "1" is accepted; "2", "1.0" and a missing attribute all
    // fail with defaults and empty lists.
    QTest::newRow("version 2") << settingsFile(oneOfEach, "2") << false << defaults << QStringList()
                               << QStringList();
    QTest::newRow("version missing") << QByteArray("<settings>" + oneOfEach + "</settings>")
                                     << false << defaults << QStringList() << QStringList();
    QTest::newRow("version 1.0") << settingsFile(oneOfEach, "1.0") << false << defaults
                                 << QStringList() << QStringList();
    QTest::newRow("foreign root") << QByteArray("<config version=\"1\"/>") << false << defaults
                                  << QStringList() << QStringList();
    // An empty file counts as a failed read and is logged.
    QTest::newRow("empty file") << QByteArray() << false << defaults << QStringList()
                                << QStringList();
    // The explicit length keeps the embedded zero byte; without it the array would end at the
    // first byte and be empty.
    QTest::newRow("not xml") << QByteArray("\x00\xff garbage", 10) << false << defaults
                             << QStringList() << QStringList();
    QTest::newRow("breaks off in known devices")
        << QByteArray("<settings version=\"1\"><knownDevices><device address=\"10.0.0.1\" "
                      "port=\"7001\"/><device address=\"10.0.0.2\" port=")
        << false << defaults << QStringList{"10.0.0.1|7001||UDP"} << QStringList();
    // Content after the root element makes the read fail.
    QTest::newRow("garbage after root") << QByteArray(settingsFile("<knownDevices/>") + "<more/>")
                                        << false << defaults << QStringList() << QStringList();

    // On a repeated address the first entry wins, and this alone does not make the read fail.
    QTest::newRow("known duplicate address")
        << known("<device address=\"10.0.0.1\" port=\"7001\" name=\"first\"/>"
                 "<device address=\"10.0.0.1\" port=\"7002\" name=\"second\"/>")
        << true << defaults << QStringList{"10.0.0.1|7001|first|UDP"} << QStringList();
    // Port 0, non-numeric, 65536 and negative ports, an invalid octet, an empty or missing address
    // and a non-device element are all skipped. Only the 65535 entry survives and the read reports
    // failure.
    QTest::newRow("known invalid entries")
        << known("<device address=\"10.0.0.1\" port=\"0\"/>"
                 "<device address=\"10.0.0.2\" port=\"x\"/>"
                 "<device address=\"10.0.0.3\" port=\"65536\"/>"
                 "<device address=\"10.0.0.4\" port=\"-7001\"/>"
                 "<device address=\"10.0.0.999\" port=\"7001\"/>"
                 "<device address=\"\" port=\"7001\"/>"
                 "<device port=\"7001\"/>"
                 "<other address=\"10.0.0.6\" port=\"7001\"/>"
                 "<device address=\"10.0.0.7\" port=\"65535\"/>")
        << false << defaults << QStringList{"10.0.0.7|65535||UDP"} << QStringList();
    // Only the exact text "TCP" sets TCP; "tcp", a missing attribute and "UDP" all give UDP.
    QTest::newRow("known audio levels")
        << known("<device address=\"10.0.0.1\" port=\"1\" audioLevels=\"tcp\"/>"
                 "<device address=\"10.0.0.2\" port=\"2\" audioLevels=\"TCP\"/>"
                 "<device address=\"10.0.0.3\" port=\"3\"/>"
                 "<device address=\"10.0.0.4\" port=\"4\" audioLevels=\"UDP\"/>")
        << true << defaults
        << QStringList{"10.0.0.1|1||UDP", "10.0.0.2|2||TCP", "10.0.0.3|3||UDP", "10.0.0.4|4||UDP"}
        << QStringList();
    // Listed in the map's string order of addresses, not file order.
    QTest::newRow("known key order")
        << known("<device address=\"9.9.9.9\" port=\"1\"/><device address=\"192.168.0.2\" "
                 "port=\"2\"/><device address=\"10.0.0.5\" port=\"3\"/>")
        << true << defaults
        << QStringList{"10.0.0.5|3||UDP", "192.168.0.2|2||UDP", "9.9.9.9|1||UDP"} << QStringList();
    // The link opens IPv4 only, and a short form would be written back as
    // another text than the file held ("10.7" is 10.0.0.7).
    QTest::newRow("addresses not dotted quads")
        << settingsFile("<knownDevices>"
                        "<device address=\"192.13\" port=\"1\"/>"
                        "<device address=\"fe80::1\" port=\"2\"/>"
                        "<device address=\"::ffff:10.0.0.3\" port=\"3\"/>"
                        "<device address=\" 10.0.0.4\" port=\"4\"/>"
                        "<device address=\"10.0.0.5.\" port=\"5\"/>"
                        "<device address=\"10.0.0.6\" port=\"6\"/>"
                        "</knownDevices><recentDevices>"
                        "<device address=\"10.7\" port=\"7001\" datagramPort=\"3000\"/>"
                        "<device address=\"2001:db8::7\" port=\"7001\" datagramPort=\"3001\"/>"
                        "<device address=\"10.0.0.7\" port=\"7002\" datagramPort=\"3002\"/>"
                        "</recentDevices>")
        << false << defaults << QStringList{"10.0.0.6|6||UDP"}
        << QStringList{"10.0.0.7|7002|3002"};

    // Five distinct recent entries; the third carries datagram port 1.
    const QByteArray five = "<device address=\"10.0.0.1\" port=\"7001\" datagramPort=\"3000\"/>"
                            "<device address=\"10.0.0.2\" port=\"7001\" datagramPort=\"3001\"/>"
                            "<device address=\"10.0.0.3\" port=\"7001\" datagramPort=\"1\"/>"
                            "<device address=\"10.0.0.4\" port=\"7001\" datagramPort=\"3003\"/>"
                            "<device address=\"10.0.0.5\" port=\"7001\" datagramPort=\"3004\"/>";
    // With maxDevices 3 the first three entries in file order are kept and the rest dropped; the
    // read still succeeds.
    QTest::newRow("recent capacity")
        << recents("maxDevices=\"3\"", five) << true << QList<int>{512, 25, 3, 7001, 3000}
        << QStringList()
        << QStringList{"10.0.0.1|7001|3000", "10.0.0.2|7001|3001", "10.0.0.3|7001|1"};
    QTest::newRow("recent invalid entries")
        << recents("defaultPort=\"7100\" baseDatagramPort=\"4000\"",
                   "<device address=\"10.0.0.1\" port=\"7001\" datagramPort=\"0\"/>"
                   "<device address=\"10.0.0.2\" port=\"0\" datagramPort=\"3000\"/>"
                   "<device address=\"10.0.0.3\" port=\"7001\" datagramPort=\"65536\"/>"
                   "<device address=\"10.0.0.4\" port=\"4294967297\" datagramPort=\"3000\"/>"
                   "<device address=\"bad\" port=\"7001\" datagramPort=\"3000\"/>"
                   "<device address=\"10.0.0.6\" port=\"7001\" datagramPort=\"3006\"/>"
                   "<device address=\"10.0.0.6\" port=\"7002\" datagramPort=\"3007\"/>")
        << false << QList<int>{512, 25, 10, 7100, 4000} << QStringList()
        << QStringList{"10.0.0.6|7001|3006"};
    QTest::newRow("recent capacity lowered by a later section")
        << settingsFile("<recentDevices maxDevices=\"5\">" + five +
                        "</recentDevices><recentDevices maxDevices=\"2\">"
                        "<device address=\"10.0.0.9\" port=\"7001\" datagramPort=\"3009\"/>"
                        "</recentDevices>")
        << true << QList<int>{512, 25, 2, 7001, 3000} << QStringList()
        << QStringList{"10.0.0.1|7001|3000", "10.0.0.2|7001|3001"};
    // sizeof counts the embedded zero byte and the terminating one; subtracting one drops only the
    // terminator. The expected values show that the last capacity read (2) still bounds the list
    // even though the file fails to read.
    QTest::newRow("recent capacity lowered in a broken file")
        << QByteArray(kFuzzedCapacityFile, sizeof kFuzzedCapacityFile - 1) << false
        << QList<int>{2048, 3, 2, 7100, 3000} << QStringList()
        << QStringList{"210.0.0.5|7001|1", "192.168.0.2|65535|4000"};
    // maxDevices 0 and ports above 65535 are ignored, so all defaults remain.
    QTest::newRow("recent ports out of range")
        << recents("maxDevices=\"0\" defaultPort=\"65536\" baseDatagramPort=\"70000\"", "") << true
        << defaults << QStringList() << QStringList();
    // An unknown section is skipped, a child inside a device does not spoil that device, and
    // repeated knownDevices sections add to one map.
    QTest::newRow("sections repeated and unknown")
        << settingsFile("<unknown><device address=\"10.0.0.9\" port=\"1\"/></unknown>"
                        "<knownDevices><device address=\"10.0.0.1\" port=\"1\"><child/></device>"
                        "</knownDevices><knownDevices><device address=\"10.0.0.2\" port=\"2\"/>"
                        "</knownDevices>")
        << true << defaults << QStringList{"10.0.0.1|1||UDP", "10.0.0.2|2||UDP"} << QStringList();
}

void TestConfiguration::readCases()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, result);
    QFETCH(QList<int>, settings);
    QFETCH(QStringList, known);
    QFETCH(QStringList, recent);

    QVERIFY(writeBytes(path(), file));
    Configuration c(path());
    // Lists from an earlier read must not survive into this one.
    KnownDevice stale;
    stale.address = QHostAddress(QStringLiteral("10.9.9.9"));
    c.knownDevices.insert(stale.address.toString(), stale);
    // The leading :: picks the helper function, because the local QStringList named recent hides
    // it here.
    c.recentDevices.append(::recent("10.9.9.9", 7001, 3000));

    QCOMPARE(c.readConfiguration(), result);
    QCOMPARE(
        (QList<int>{c.logMaxSize, c.logMaxFiles, c.maxDevices, c.defaultPort, c.baseDatagramPort}),
        settings);
    QCOMPARE(knownList(c), known);
    QCOMPARE(recentList(c), recent);
    // A failure is reported, never silent.
    QCOMPARE(loggedCritical(QStringLiteral("\"readConfiguration(filename=%1) failed to read file "
                                           "with error ")
                                .arg(path())),
             !result);
}

// The capacity an owner set stays when the file gives none; a capacity of
// none (0 or less) takes no entry, as addRecent then trims nothing.
void TestConfiguration::readUnderOwnersCapacity_data()
{
    // The capacity set on the object before reading and the number of entries that should remain.
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("kept");

    QTest::newRow("one") << 1 << 1;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestConfiguration::readUnderOwnersCapacity()
{
    QFETCH(int, capacity);
    QFETCH(int, kept);

    // The file has two entries and a second, empty recentDevices section without maxDevices, so no
    // capacity comes from the file.
    QVERIFY(writeBytes(
        path(), settingsFile("<recentDevices>"
                             "<device address=\"10.0.0.1\" port=\"7001\" datagramPort=\"1\"/>"
                             "<device address=\"10.0.0.2\" port=\"7001\" datagramPort=\"1\"/>"
                             "</recentDevices><recentDevices/>")));
    Configuration c(path());
    // Set before reading; a negative value keeps no entry, like zero.
    c.maxDevices = capacity;
    QVERIFY(c.readConfiguration());
    QCOMPARE(c.maxDevices, capacity);
    QCOMPARE(c.recentDevices.size(), kept);
}

void TestConfiguration::roundTripKeepsEveryField()
{
    Configuration c(path());
    // Distinct values 1 to 5, so any two fields swapped on write or read would show.
    c.logMaxSize = 1;
    c.logMaxFiles = 2;
    c.maxDevices = 3;
    c.defaultPort = 4;
    c.baseDatagramPort = 5;
    KnownDevice d;
    d.address = QHostAddress(QStringLiteral("172.16.254.7"));
    d.port = 65535;
    // Device-supplied names may hold anything; control characters XML cannot
    // carry are left out rather than making the whole file unreadable.
    d.name = QStringLiteral("<a & 'b'>\t\"line\"\nnext\r \u20ac \U0001F600 x\u0001y\u0000z\uFFFE");
    d.audioLevelsTcp = true;
    c.knownDevices.insert(d.address.toString(), d);
    QVERIFY(c.addRecent(recent("10.0.0.1", 7001, 3000)));
    QVERIFY(c.addRecent(recent("172.16.254.7", 65535, 1)));
    QVERIFY(c.writeConfiguration());

    Configuration back(path());
    QVERIFY(back.readConfiguration());
    QCOMPARE((QList<int>{back.logMaxSize, back.logMaxFiles, back.maxDevices, back.defaultPort,
                         back.baseDatagramPort}),
             (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(back.findKnown(d.address).name,
             QStringLiteral("<a & 'b'>\t\"line\"\nnext\r \u20ac \U0001F600 xyz"));
    QCOMPARE(back.findKnown(d.address).audioLevelsTcp, true);
    // Order and datagram ports, including the marker 1, survive unchanged.
    QCOMPARE(recentList(back), recentList(c));
}

// A file that cannot be opened leaves every field and list as it was, unlike a file that opens but
// fails to parse.
void TestConfiguration::missingFileIsReportedAndChangesNothing()
{
    Configuration c(path());
    c.logMaxSize = 77;
    c.recentDevices.append(recent("10.0.0.1", 7001, 3000));
    QVERIFY(!c.readConfiguration());
    QCOMPARE(c.logMaxSize, 77);
    QCOMPARE(c.recentDevices.size(), 1);
    // Exactly one message: the critical open failure.
    QCOMPARE(MessageCapture::messages.size(), 1);
    QCOMPARE(MessageCapture::messages.first().first, QtCriticalMsg);
    // Streamed as one string, so the line carries it in Qt's quoted form.
    QVERIFY(MessageCapture::messages.first().second.startsWith(
        QStringLiteral("\"readConfiguration(filename=%1) failed to open file with error ")
            .arg(path())));

    // Lookup of an absent address gives a default entry: null address, port 7001, datagram port 0.
    // Callers can test the address for null to tell "not found".
    const RecentDevice none = c.findRecent(QHostAddress(QStringLiteral("10.0.0.2")));
    QVERIFY(none.address.isNull());
    QCOMPARE(none.port, 7001);
    QCOMPARE(none.datagramPort, 0);
    const KnownDevice unknown = c.findKnown(QHostAddress(QStringLiteral("10.0.0.2")));
    QVERIFY(unknown.address.isNull());
    QCOMPARE(unknown.port, 7001);
    QVERIFY(!unknown.audioLevelsTcp);
}

// nextDatagramPort picks the lowest port at or above the base not used by any recent entry,
// skipping 1. For example, base 3000 with 3002, 3000, 3001 and 3004 in use gives 3003, and base 1
// gives 2. When no port up to 65535 is free it returns 0.
void TestConfiguration::datagramPortChoice_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<int>("expected");

    QTest::newRow("two taken") << 3000 << QList<int>{3000, 3001} << 3002;
    QTest::newRow("gap at base") << 3000 << QList<int>{3001} << 3000;
    QTest::newRow("tcp marker") << 3000 << QList<int>{1} << 3000;
    QTest::newRow("unordered") << 3000 << QList<int>{3002, 3000, 3001, 3004} << 3003;
    QTest::newRow("base is marker") << 1 << QList<int>{} << 2;
    QTest::newRow("last port") << 65534 << QList<int>{65534} << 65535;
    QTest::newRow("none left") << 65535 << QList<int>{65535} << 0;
}

void TestConfiguration::datagramPortChoice()
{
    QFETCH(int, base);
    QFETCH(QList<int>, used);
    QFETCH(int, expected);

    Configuration c(path());
    c.baseDatagramPort = base;
    int host = 1;
    // Each used port goes to a distinct address and is appended directly, bypassing addRecent, so
    // nothing is deduplicated or trimmed.
    for (int port : used)
        c.recentDevices.append(
            recent(qPrintable(QStringLiteral("10.0.0.%1").arg(host++)), 7001, port));
    QCOMPARE(c.nextDatagramPort(), expected);
}

void TestConfiguration::addRecentAndUpdateKnown()
{
    Configuration c(path());
    for (int i = 1; i <= 10; ++i)
        QVERIFY(
            c.addRecent(recent(qPrintable(QStringLiteral("10.0.0.%1").arg(i)), 7001, 3000 + i)));
    QCOMPARE(c.recentDevices.first().address.toString(), QStringLiteral("10.0.0.10"));

    // Again with new ports: the old entry goes, the new one leads.
    QVERIFY(c.addRecent(recent("10.0.0.5", 7005, 1)));
    QCOMPARE(c.recentDevices.size(), 10);
    QCOMPARE(recentList(c).first(), QStringLiteral("10.0.0.5|7005|1"));
    QCOMPARE(recentList(c).filter(QStringLiteral("10.0.0.5|")).size(), 1);

    // A new address at capacity drops the oldest.
    QVERIFY(c.addRecent(recent("10.0.0.11", 7001, 3011)));
    QCOMPARE(c.recentDevices.size(), 10);
    QCOMPARE(c.recentDevices.last().address.toString(), QStringLiteral("10.0.0.2"));

    const QStringList before = recentList(c);
    // Port 0, port 70000, datagram port 65536 and a default entry (null address) are rejected with
    // false, and the list is unchanged.
    QVERIFY(!c.addRecent(recent("10.0.0.12", 0, 3000)));
    QVERIFY(!c.addRecent(recent("10.0.0.12", 70000, 3000)));
    QVERIFY(!c.addRecent(recent("10.0.0.12", 7001, 65536)));
    QVERIFY(!c.addRecent(RecentDevice()));
    QCOMPARE(recentList(c), before);

    KnownDevice k;
    k.address = QHostAddress(QStringLiteral("10.0.0.5"));
    k.name = QStringLiteral("Studio");
    c.knownDevices.insert(k.address.toString(), k);
    // updateKnown copies the port from a recent entry and sets TCP when its datagram port is 1,
    // otherwise UDP; the name is kept.
    QVERIFY(c.updateKnown(recent("10.0.0.5", 7005, 1)));
    QCOMPARE(knownList(c), QStringList{"10.0.0.5|7005|Studio|TCP"});
    QVERIFY(c.updateKnown(recent("10.0.0.5", 7006, 3005)));
    QCOMPARE(knownList(c), QStringList{"10.0.0.5|7006|Studio|UDP"});
    // An address not in the map or an out-of-range port returns false and leaves the map as it
    // was.
    QVERIFY(!c.updateKnown(recent("10.0.0.6", 7001, 3005)));
    QVERIFY(!c.updateKnown(recent("10.0.0.5", 99999, 3005)));
    QCOMPARE(knownList(c), QStringList{"10.0.0.5|7006|Studio|UDP"});
}

// logMaxBytes is kilobytes times 1024 in 64 bits, or -1 when the limit is zero or negative. For
// example, 2097152 times 1024 gives 2147483648, one past INT_MAX, so a 32-bit product would
// overflow.
void TestConfiguration::logLimitIn64Bits_data()
{
    QTest::addColumn<int>("kilobytes");
    QTest::addColumn<qint64>("bytes");

    QTest::newRow("default") << 512 << qint64(524288);
    QTest::newRow("zero") << 0 << qint64(-1);
    QTest::newRow("negative") << -5 << qint64(-1);
    QTest::newRow("past 31 bits") << 2097152 << qint64(2147483648LL);
    QTest::newRow("largest") << INT_MAX << qint64(INT_MAX) * 1024;
}

void TestConfiguration::logLimitIn64Bits()
{
    QFETCH(int, kilobytes);
    QFETCH(qint64, bytes);
    Configuration c(path());
    c.logMaxSize = kilobytes;
    QCOMPARE(c.logMaxBytes(), bytes);
}

// A file that exists but does not read cleanly is copied to ".bak" before the overwrite, replacing
// any older backup. A valid file and an empty file are not copied, so the older backup stays.
void TestConfiguration::unreadableFileIsKeptBeforeOverwrite_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("backup");

    QTest::newRow("broken") << QByteArray("<settings version=\"1\"><knownDevices><device addr")
                            << true;
    QTest::newRow("newer version")
        << settingsFile("<knownDevices><device address=\"10.0.0.1\" port=\"1\"/></knownDevices>",
                        "2")
        << true;
    QTest::newRow("foreign") << QByteArray("not a settings file at all") << true;
    // Entries the program cannot use are left out of the lists, but a device
    // the operator wrote by hand (an IPv6 address, a host name) is not lost.
    QTest::newRow("unusable entry")
        << settingsFile("<knownDevices><device address=\"fe80::1\" port=\"7001\" "
                        "name=\"studio\"/><device address=\"10.0.0.2\" port=\"7001\"/>"
                        "</knownDevices>")
        << true;
    QTest::newRow("valid") << kDefaultFile << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestConfiguration::unreadableFileIsKeptBeforeOverwrite()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, backup);

    // The older backup written first shows whether this write replaced it.
    const QString bak = path() + QStringLiteral(".bak");
    QVERIFY(writeBytes(bak, "an older backup"));
    QVERIFY(writeBytes(path(), old));
    Configuration c(path());
    // The result is ignored because several rows are meant to fail here; the write must succeed
    // either way.
    c.readConfiguration();
    QVERIFY(c.addRecent(recent("10.0.0.1", 7001, 3000)));
    QVERIFY(c.writeConfiguration());

    QCOMPARE(readBytes(bak), backup ? old : QByteArray("an older backup"));
    Configuration back(path());
    QVERIFY(back.readConfiguration());
    // Whatever the old file held, the new file reads back cleanly with only the entry added here.
    QCOMPARE(recentList(back), QStringList{"10.0.0.1|7001|3000"});
}

// A version 7 file does not read cleanly, so writing it needs a backup first.
void TestConfiguration::failedBackupLeavesFileAlone()
{
    const QByteArray old = "<settings version=\"7\"/>";
    QVERIFY(writeBytes(path(), old));
    // A backup that cannot be made: its name is taken by a directory with content.
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("MyBrindlemorLE.xml.bak/inside")));

    Configuration c(path());
    // The write returns false, the file keeps its old bytes, and the critical message names the
    // backup file.
    QVERIFY(!c.writeConfiguration());
    QCOMPARE(readBytes(path()), old);
    QVERIFY(loggedCritical(QStringLiteral("\"writeConfiguration(filename=%1.bak)").arg(path())));
}

void TestConfiguration::writeIntoMissingDirectoryFails()
{
    // The parent folder does not exist, so the write fails and the message names the target path
    // from the public filePath field.
    Configuration c(dir->filePath(QStringLiteral("missing/MyBrindlemorLE.xml")));
    QVERIFY(!c.writeConfiguration());
    QVERIFY(loggedCritical(QStringLiteral("\"writeConfiguration(filename=%1) failed to write file "
                                          "with error ")
                               .arg(c.filePath)));
}

void TestConfiguration::whereTheFilesLive_data()
{
    // The program's folder as it is made in the temporary directory:
    // "plain" an ordinary folder, "closed" a link to a folder where nothing
    // can be created (not even by root), "bin" and "installed" a prefix's
    // bin/ without and with this program's desktop entry, "gone" missing.
    QTest::addColumn<QString>("folder");
    // holdsConfiguration writes a settings file in the folder first; beside says whether the
    // folder should be chosen over the user folders. The rows show that a usable folder is chosen,
    // except an installed prefix, which is chosen only when a configuration file already sits
    // there.
    QTest::addColumn<bool>("holdsConfiguration");
    QTest::addColumn<bool>("beside");
    QTest::newRow("a folder that takes files") << "plain" << false << true;
    QTest::newRow("a folder that takes no files") << "closed" << false << false;
    QTest::newRow("a folder that is gone") << "gone" << false << false;
    QTest::newRow("bin of a prefix without the desktop entry") << "bin" << false << true;
    QTest::newRow("installed into a prefix") << "installed" << false << false;
    QTest::newRow("installed, with a configuration beside it") << "installed" << true << true;
}

void TestConfiguration::whereTheFilesLive()
{
    QFETCH(QString, folder);
    QFETCH(bool, holdsConfiguration);
    QFETCH(bool, beside);
    // In the "gone" row this path is never created.
    QString program = dir->filePath(QStringLiteral("program"));
    if (folder == QLatin1String("closed")) {
        QVERIFY(QFile::link(QStringLiteral("/proc"), program));
    } else if (folder == QLatin1String("bin") || folder == QLatin1String("installed")) {
        program = dir->filePath(QStringLiteral("prefix/bin"));
        QVERIFY(QDir().mkpath(program));
        if (folder == QLatin1String("installed")) {
            QVERIFY(QDir().mkpath(dir->filePath(QStringLiteral("prefix/share/applications"))));
            // Opening for writing creates an empty desktop entry; per these rows its presence
            // alone marks the prefix as installed.
            QFile entry(dir->filePath(QStringLiteral("prefix/share/applications/%1.desktop")
                                          .arg(QLatin1String(ConfigurationFolders::kDesktopName))));
            QVERIFY(entry.open(QIODevice::WriteOnly));
        }
    } else if (folder == QLatin1String("plain")) {
        QVERIFY(QDir().mkpath(program));
    }
    if (holdsConfiguration) {
        // A default file written in the program folder before choosing.
        Configuration existing(program + QStringLiteral("/MyBrindlemorLE.xml"));
        QVERIFY(existing.writeConfiguration());
    }
    // Listed before choose, to show afterwards that choosing created nothing there and left no
    // trial files behind.
    const QStringList before = QDir(program).entryList(QDir::AllEntries | QDir::Hidden);
    const QString userConfig = dir->filePath(QStringLiteral("home/.config/MyBrindlemorLE"));
    const QString userData = dir->filePath(QStringLiteral("home/.local/share/MyBrindlemorLE"));

    // choose gets the program folder and the user configuration and data folders, which the test
    // never creates.
    const ConfigurationFolders chosen = ConfigurationFolders::choose(program, userConfig, userData);
    if (beside) {
        QCOMPARE(chosen.configurationFile, program + QStringLiteral("/MyBrindlemorLE.xml"));
        QCOMPARE(chosen.logDirectory, program + QStringLiteral("/logs"));
        // The configuration directory is the absolute form of the program folder, even though the
        // file paths use the path as given.
        QCOMPARE(chosen.configurationDirectory(), QFileInfo(program).absoluteFilePath());
        QVERIFY(chosen.logsBesideConfiguration());
    } else {
        QCOMPARE(chosen.configurationFile, userConfig + QStringLiteral("/MyBrindlemorLE.xml"));
        QCOMPARE(chosen.logDirectory, userData + QStringLiteral("/logs"));
        QCOMPARE(chosen.configurationDirectory(), userConfig);
        QVERIFY(!chosen.logsBesideConfiguration());
    }
    // Trying the folder leaves nothing behind (/proc changes by itself), and
    // nothing is made yet.
    if (folder != QLatin1String("closed"))
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden), before);
    // The user folders are only named, not created.
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("home"))));
}

void TestConfiguration::interruptedWriteLeavesOldOrNewFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("oldReadable");

    QTest::newRow("valid old file") << kDefaultFile << true;
    QTest::newRow("broken old file")
        << QByteArray("<settings version=\"1\"><knownDevices><device address=\"10.0.0.1\" port=\"7")
        << false;
}

// The write is cut off at every byte by the file-size limit of the process:
// the kernel refuses to let any file grow past it, as on a full disk.
void TestConfiguration::interruptedWriteLeavesOldOrNewFile()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, oldReadable);

    Configuration next(path());
    for (int i = 1; i <= 10; ++i)
        QVERIFY(
            next.addRecent(recent(qPrintable(QStringLiteral("10.0.1.%1").arg(i)), 7001, 3000 + i)));
    // The exact bytes the write should produce; their size bounds the loop below.
    const QByteArray document = next.toXml();
    const QString bak = path() + QStringLiteral(".bak");

    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    // The original limits are saved so each pass can put them back.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    int failures = 0;
    // Every cut from 0 bytes to the full size, the last limit being exactly large enough.
    for (int limit = 0; limit <= document.size(); ++limit) {
        // The old file is restored and any backup removed, so each pass starts the same.
        QVERIFY(writeBytes(path(), old));
        QFile::remove(bak);
        rlimit cut = original;
        // Only the soft limit changes, so the hard limit still allows raising it back.
        cut.rlim_cur = rlim_t(limit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &cut), 0);
        const bool written = next.writeConfiguration();
        // Restored at once; otherwise the next pass's writeBytes of the old file would also be
        // cut.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &original), 0);

        const QByteArray now = readBytes(path());
        // The file is either the complete new document or the untouched old bytes, never a partial
        // write.
        QVERIFY2(now == (written ? document : old),
                 qPrintable(QStringLiteral("limit %1 written %2 now %3")
                                .arg(limit)
                                .arg(written)
                                .arg(QString::fromLatin1(now))));
        // When a broken old file was replaced, its bytes must be in the backup.
        if (!oldReadable && written)
            QCOMPARE(readBytes(bak), old);
        // Any backup present, even after a failed write, holds the old bytes exactly.
        if (QFile::exists(bak))
            QCOMPARE(readBytes(bak), old);
        // A valid old file is never backed up.
        QVERIFY(oldReadable ? !QFile::exists(bak) : true);
        failures += written ? 0 : 1;
    }
    std::signal(SIGXFSZ, previousHandler);
    // Every limit below the document's size must have failed, the last one succeeded.
    QCOMPARE(failures, document.size());
    // The failed writes were reported as critical messages.
    QVERIFY(loggedCritical(QStringLiteral("\"writeConfiguration(filename=")));
}

// Provides main without creating a GUI application; the moc include is needed because the Q_OBJECT
// class is defined in this file.
QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
