// The stand-alone fake device (tools/fakedevice) serving the demo, ended by a
// signal as run.sh's trap, a terminal or a session ends it: it quits cleanly
// and takes the temporary folder of its recordings and peak files along.
#include "CCom.h"
#include "RpcParams.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// A port that nothing listens on: the system's choice, let go again.
quint16 unusedPort()
{
    // Listening on port 0 lets the system pick a free port; the server is destroyed on return, so
    // the port is free again for the program to take, and 0 means listening failed.
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// Lists the demo folders under the given directory, hidden entries included, so an empty list
// after the signal shows that the folder was removed.
QStringList demoFolders(const QString& directory)
{
    return QDir(directory).entryList({QStringLiteral("brindlemor-demo-*")},
                                     QDir::AllEntries | QDir::Hidden);
}

} // namespace

class TestFakeDeviceProgram : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void signalRemovesTheDemoFolder_data();
    void signalRemovesTheDemoFolder();

private:
    // A member rather than a local, so cleanup can still reach and kill a program that a failed
    // check left running.
    QProcess process;
};

// Runs after each row: closes the shared CCom link and, if a check ended the row early, kills the
// program and waits so the next row does not meet it still bound to a port.
void TestFakeDeviceProgram::cleanup()
{
    zel::CCom::instance()->close();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// Each row ends the program with one of the three signals a demo session can end with.
void TestFakeDeviceProgram::signalRemovesTheDemoFolder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("trap or kill") << int(SIGTERM);
    QTest::newRow("interrupt from a terminal") << int(SIGINT);
    QTest::newRow("terminal closed") << int(SIGHUP);
}

void TestFakeDeviceProgram::signalRemovesTheDemoFolder()
{
    QFETCH(int, signalNumber);
    // The program gets TMPDIR set to this directory, so its demo folder appears where the test can
    // list it and the directory is removed whatever the outcome.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const quint16 port = unusedPort();
    QVERIFY(port != 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    process.setProcessEnvironment(env);
    // Forwarding stderr shows the program's errors in the test log, while stdout stays readable
    // for the "listening on" line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(FAKEDEVICE_EXECUTABLE),
                  {QStringLiteral("--demo"), QStringLiteral("--port"), QString::number(port),
                   QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
    QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
    QByteArray said;
    // Output is accumulated, because the marker may arrive split across several reads.
    QTRY_VERIFY_WITH_TIMEOUT((said += process.readAllStandardOutput()).contains("listening on"),
                             30000);

    // The editor's peak file of a demo recording makes the folder.
    zel::CCom* com = zel::CCom::instance();
    QVERIFY(com->open(QStringLiteral("127.0.0.1"), port, 1));
    QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
    RpcParams request(RpcParams::DoVerb);
    request.setValue("action", "wav_to_data");
    request.setValue("record_mount_point", "internal");
    request.setValue("record_project", "Morning Show");
    request.setValue("record_user_fname", "20240313_060958_005_Traffic.wav");
    request.setValue("record_extention", "wav");
    RpcParams reply;
    // The wav_to_data request makes the program write a peak file; the checks below need exactly
    // one demo folder and at least one .dat file under internal/Morning Show, so the folder exists
    // before the signal.
    com->sendSyncMsg(request, reply, 0, 10000);
    QCOMPARE(*reply.value("wav_to_data"), std::string("OK"));
    const QStringList folders = demoFolders(tmp.path());
    QCOMPARE(folders.size(), 1);
    QVERIFY(!QDir(tmp.filePath(folders.first() + QStringLiteral("/internal/Morning Show")))
                 .entryList({QStringLiteral("*.dat")}, QDir::Files)
                 .isEmpty());
    // The link is closed before the signal, so the program's exit comes from the signal alone.
    com->close();

    // The POSIX kill sends the row's signal straight to the process; 0 means it was delivered.
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(demoFolders(tmp.path()), QStringList());
    // A normal exit with code 0 shows the program caught the signal and quit on its own, rather
    // than being ended by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestFakeDeviceProgram)
#include "tst_fakedeviceprogram.moc"
