// The program's start-up: the real executable run from a directory of its
// own (its configuration file and logs live beside it, or in the user's
// folders when it may not keep them there), the message handler writing
// through the main window's log file, and the end of a session.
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

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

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

// The executable copied into its own directory and started there. Its log
// is looked for in `logs` (beside it unless given).
class Program
{
public:
    explicit Program(const QString& directory, const QString& logs = QString())
        : directory(directory), logs(logs.isEmpty() ? directory + QStringLiteral("/logs") : logs)
    {
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // `asUser`, when given, starts it through that command line (another
    // user's identity), which ends by executing the program.
    bool start(const QStringList& environment = {}, const QStringList& asUser = {})
    {
        const QString target = directory + QStringLiteral("/MyBrindlemorLE");
        if (!QFile::exists(target) && !QFile::copy(QStringLiteral(BRINDLEMOR_EXECUTABLE), target))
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
        if (asUser.isEmpty())
            process.start(target, QStringList());
        else
            process.start(asUser.first(), asUser.mid(1) << target);
        return process.waitForStarted(10000);
    }

    // The log file appears as the last step of building the window.
    bool waitUntilUp()
    {
        return QTest::qWaitFor([this] { return !QDir(logs).entryList(QDir::Files).isEmpty(); },
                               30000);
    }

    QProcess process;

private:
    QString directory;
    QString logs;
};

// A home folder of its own for the program: HOME and the XDG folders in it.
QStringList homeEnvironment(const QString& home)
{
    return {QStringLiteral("HOME=") + home,
            QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config"),
            QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/.local/share"),
            QStringLiteral("XDG_RUNTIME_DIR=") + home + QStringLiteral("/runtime")};
}

// The command line that runs a program as the user "nobody": root passes
// through any permission bits, so a folder it made is never closed to it.
const QStringList kAsNobody = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                               QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                               QStringLiteral("--")};

bool giveTo(const QString& path, uid_t user, gid_t group)
{
    return ::chown(QFile::encodeName(path).constData(), user, group) == 0;
}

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

    void filesInTheUserFolders_data();
    void filesInTheUserFolders();
    void sessionEndClosesTheProgram_data();
    void sessionEndClosesTheProgram();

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

void TestProgram::filesInTheUserFolders_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("holdsConfiguration");
    QTest::newRow("started by a user who cannot write its folder") << false << false;
    // Even where it could write: bin/ of a prefix is no place for logs.
    QTest::newRow("installed into a prefix") << true << false;
    // The configuration found there stays in use; the logs cannot stay.
    QTest::newRow("a configuration in a folder the user cannot write") << false << true;
}

void TestProgram::filesInTheUserFolders()
{
    QFETCH(bool, installed);
    QFETCH(bool, holdsConfiguration);
    const QString bin = dir->filePath(QStringLiteral("prefix/bin"));
    const QString home = dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/runtime")));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (installed) {
        const QString applications = dir->filePath(QStringLiteral("prefix/share/applications"));
        QVERIFY(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/MyBrindlemorLE.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\n");
    }

    QByteArray found;
    if (holdsConfiguration) {
        Configuration beside(bin + QStringLiteral("/MyBrindlemorLE.xml"));
        beside.maxDevices = 4;
        QVERIFY(beside.writeConfiguration());
        found = contents(beside.filePath);
    }

    Program program(bin, home + QStringLiteral("/.local/share/MyBrindlemorLE/logs"));
    QStringList asUser;
    if (!installed) {
        if (::geteuid() == 0) {
            // The folders on the way must let "nobody" reach the program.
            const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther;
            QVERIFY(QFile::setPermissions(dir->path(), open));
            for (const QString& folder : {home, home + QStringLiteral("/runtime")})
                QVERIFY(giveTo(folder, 65534, 65534));
            asUser = kAsNobody;
        } else {
            // Copied in first, then the folder is closed.
            QVERIFY(QFile::copy(QStringLiteral(BRINDLEMOR_EXECUTABLE),
                                bin + QStringLiteral("/MyBrindlemorLE")));
            QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
        }
    }
    QVERIFY(program.start(homeEnvironment(home), asUser));
    QVERIFY(program.waitUntilUp());
    QCOMPARE(program.process.state(), QProcess::Running);

    const QString configuration =
        home + QStringLiteral("/.config/MyBrindlemorLE/MyBrindlemorLE.xml");
    if (holdsConfiguration)
        QVERIFY(!QFile::exists(configuration));
    else
        QCOMPARE(contents(configuration), defaultConfiguration());
    const QStringList logs =
        QDir(home + QStringLiteral("/.local/share/MyBrindlemorLE/logs")).entryList(QDir::Files);
    QCOMPARE(logs.size(), 1);
    QVERIFY2(kLogName.match(logs.first()).hasMatch(), qPrintable(logs.first()));
    // Nothing new beside the program, and what was there is untouched.
    QStringList besideProgram = {QStringLiteral("MyBrindlemorLE")};
    if (holdsConfiguration)
        besideProgram << QStringLiteral("MyBrindlemorLE.xml");
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             besideProgram);
    if (holdsConfiguration)
        QCOMPARE(contents(bin + QStringLiteral("/MyBrindlemorLE.xml")), found);
}

void TestProgram::sessionEndClosesTheProgram_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("logout") << int(SIGTERM);
    QTest::newRow("interrupt from a terminal") << int(SIGINT);
    QTest::newRow("terminal closed") << int(SIGHUP);
}

void TestProgram::sessionEndClosesTheProgram()
{
    QFETCH(int, signalNumber);
    Program program(dir->path());
    QVERIFY(program.start());
    QVERIFY(program.waitUntilUp());
    // No question asked: nobody is there to answer it.
    QCOMPARE(::kill(pid_t(program.process.processId()), signalNumber), 0);
    QVERIFY(program.process.waitForFinished(30000));
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
    QCOMPARE(contents(dir->filePath("MyBrindlemorLE.xml")), defaultConfiguration());
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
