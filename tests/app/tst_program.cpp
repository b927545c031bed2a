// The program's start-up: the real executable run from a directory of its
// own (its configuration file and logs live beside it), and the message
// handler writing through the main window's log file.
#include "Brindlemor.h"
#include "Configuration.h"
#include "MessageHandler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QRegularExpression
    kLogName(QStringLiteral("^\\d{6}T\\d{6}(\\.\\d{3})?-MyBrindlemorLE\\.log$"));

QStringList logFiles(const QString& directory)
{
    return QDir(directory + QStringLiteral("/logs")).entryList(QDir::Files, QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray defaultConfiguration()
{
    return Configuration(QStringLiteral("unused")).toXml();
}

// The program installed as the handler for one test; the test framework's
// own comes back afterwards.
class HandlerInstalled
{
public:
    HandlerInstalled() : previous(qInstallMessageHandler(messageHandler)) {}
    ~HandlerInstalled() { qInstallMessageHandler(previous); }

private:
    QtMessageHandler previous;
};

// The executable copied into its own directory and started there.
class Program
{
public:
    explicit Program(const QString& directory) : directory(directory) {}
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    bool start(const QStringList& environment = {})
    {
        const QString target = directory + QStringLiteral("/MyBrindlemorLE");
        if (!QFile::copy(QStringLiteral(BRINDLEMOR_EXECUTABLE), target))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString& pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        // From elsewhere: the program finds its files beside itself, not in
        // the working directory.
        process.setWorkingDirectory(QDir::tempPath());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(target, QStringList());
        return process.waitForStarted(10000);
    }

    // The log file appears as the last step of building the window.
    bool waitUntilUp()
    {
        return QTest::qWaitFor([this] { return !logFiles(directory).isEmpty(); }, 30000);
    }

    QProcess process;

private:
    QString directory;
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstStartWritesDefaultsAndALog();
    void qtMessagesBecomeLogLines();
    void malformedConfigurationIsKept_data();
    void malformedConfigurationIsKept();

    void linesOnceTheWindowIsBuilt();
    void unusableLogDirectory_data();
    void unusableLogDirectory();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestProgram::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestProgram::firstStartWritesDefaultsAndALog()
{
    Program program(dir->path());
    QVERIFY(program.start());
    QVERIFY(program.waitUntilUp());
    QCOMPARE(program.process.state(), QProcess::Running);

    QCOMPARE(contents(dir->filePath("MyBrindlemorLE.xml")), defaultConfiguration());
    const QStringList logs = logFiles(dir->path());
    QCOMPARE(logs.size(), 1);
    QVERIFY2(kLogName.match(logs.first()).hasMatch(), qPrintable(logs.first()));
    // Nothing in the working directory.
    QVERIFY(!QFile::exists(QDir::temp().filePath("MyBrindlemorLE.xml")));
}

void TestProgram::qtMessagesBecomeLogLines()
{
    // Qt's own debug output, switched on through Qt's logging rules, reaches
    // the log once the window is built (it shows the window after that).
    Program program(dir->path());
    QVERIFY(program.start({QStringLiteral("QT_LOGGING_RULES=*.debug=true")}));
    QVERIFY(program.waitUntilUp());
    const QString log = dir->filePath(QStringLiteral("logs/") + logFiles(dir->path()).first());
    const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} debug \\S"),
                                  QRegularExpression::MultilineOption);
    QTRY_VERIFY_WITH_TIMEOUT(line.match(QString::fromLatin1(contents(log))).hasMatch(), 30000);
    QVERIFY(QRegularExpression(QStringLiteral("\\A\\d\\d:\\d\\d:\\d\\d\\.\\d{3} debug "))
                .match(QString::fromLatin1(contents(log)))
                .hasMatch());
}

void TestProgram::malformedConfigurationIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not xml") << QByteArray("this is not a settings file\n");
    QTest::newRow("cut short") << defaultConfiguration().left(60);
    QTest::newRow("other version") << QByteArray("<?xml version=\"1.0\"?><settings version=\"7\">"
                                                 "<knownDevices/></settings>\n");
}

void TestProgram::malformedConfigurationIsKept()
{
    QFETCH(QByteArray, bytes);
    QFile file(dir->filePath("MyBrindlemorLE.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    Program program(dir->path());
    QVERIFY(program.start());
    QVERIFY(program.waitUntilUp());
    QCOMPARE(program.process.state(), QProcess::Running);
    // Read, not replaced: what the operator had is still there.
    QCOMPARE(contents(file.fileName()), bytes);
}

void TestProgram::linesOnceTheWindowIsBuilt()
{
    // A file that cannot be read: its report comes while the window is being
    // built, before the log is there, and is lost.
    QFile file(dir->filePath("MyBrindlemorLE.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<settings");
    file.close();

    HandlerInstalled handler;
    auto window = std::make_unique<Brindlemor>(dir->path());
    QCOMPARE(mainWindow, window.get());
    qWarning() << QStringLiteral("disk \"A\" full");
    qInfo() << QStringLiteral("informational");
    qDebug() << QStringLiteral("looking");
    qCritical() << QStringLiteral("broken");

    const QStringList logs = logFiles(dir->path());
    QCOMPARE(logs.size(), 1);
    const QString path = dir->filePath(QStringLiteral("logs/") + logs.first());
    const QList<QByteArray> lines = contents(path).split('\n');
    QCOMPARE(lines.size(), 4); // three lines and the end of the last
    const QStringList expected = {
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} info  \"disk \\\\\"A\\\\\" full\"$"),
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} debug \"looking\"$"),
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} error \"broken\"$"),
    };
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(
            QRegularExpression(expected.at(i)).match(QString::fromLatin1(lines.at(i))).hasMatch(),
            lines.at(i).constData());
    }
    QVERIFY(lines.last().isEmpty());

    // From the destructor on, lines go nowhere and the file is closed.
    const QByteArray before = contents(path);
    window.reset();
    QCOMPARE(mainWindow, nullptr);
    qWarning() << QStringLiteral("after the window");
    QCOMPARE(contents(path), before);
}

void TestProgram::unusableLogDirectory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file named logs") << QStringLiteral("file");
    // Even root cannot create files there.
    QTest::newRow("logs leads where nothing can be written") << QStringLiteral("proc");
}

void TestProgram::unusableLogDirectory()
{
    QFETCH(QString, kind);
    const QString logs = dir->filePath("logs");
    if (kind == QLatin1String("file")) {
        QFile file(logs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a directory");
    } else {
        QVERIFY(QFile::link(QStringLiteral("/proc"), logs));
    }

    HandlerInstalled handler;
    Brindlemor window(dir->path());
    QVERIFY(window.start());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    qWarning() << QStringLiteral("nowhere to go");
    QVERIFY(window.isVisible());
    // The configuration is still made; nothing was written in place of logs.
    QCOMPARE(contents(dir->filePath("MyBrindlemorLE.xml")), defaultConfiguration());
    if (kind == QLatin1String("file"))
        QCOMPARE(contents(logs), QByteArray("not a directory"));
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
