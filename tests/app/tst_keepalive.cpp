// The device window inside the main window, on their real timers. The
// keep-alive: a device that stops answering is noticed by the probe, the link
// is closed and opened again, and the operator is back on the login page with
// nothing loaded (one slow test, about twenty seconds); a device that hangs
// while the operator works costs one time-out, and the log tells when it
// stopped answering and when the link was reopened (about fifteen seconds).
// A link that drops while the device is being named after a login leaves
// nothing up either.
#include "Brindlemor.h"
#include "CCom.h"
#include "DemoDevice.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "LinkCheck.h"
#include "LinkTiming.h"
#include "MessageHandler.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TComRpcHelper.h"
#include "TMatrixSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestKeepAlive : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void silentDeviceIsReconnected();
    void dropWhileTheDeviceIsNamed();
    void hungDeviceCostsOneTimeOut();

private:
    // Chooses the operator level, presses "Log in" and types the password;
    // the login's requests have run when it returns.
    static bool logIn(QSelvaneWindow* window);
    // Shows the main window and connects it to the device; its device window,
    // or null when the window was not exposed or the device not reached.
    static QSelvaneWindow* showConnected(Brindlemor& main, FakeDevice& dev);
};

QSelvaneWindow* TestKeepAlive::showConnected(Brindlemor& main, FakeDevice& dev)
{
    main.show();
    if (!QTest::qWaitForWindowExposed(&main) || !dev.connectClient(*zel::CCom::instance(), 1))
        return nullptr;
    return main.findChild<QSelvaneWindow*>();
}

bool TestKeepAlive::logIn(QSelvaneWindow* window)
{
    QSelvaneSwitch* operatorLevel = window->loginPage->levelSwitch(QSelvane::OperatorLevel);
    if (operatorLevel->isEnabled())
        QTest::mouseClick(operatorLevel, Qt::LeftButton);
    QTest::mouseClick(window->loginPage->button(), Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    if (!keyboard)
        return false;
    keyboard->lineEdit.setText(QString::fromLatin1(DemoOperatorPassword));
    return PopupHelper::closePopup(keyboard, 0);
}

void TestKeepAlive::cleanup()
{
    PopupHelper::closeAllPopups();
    TComDevice::instance()->reset(true);
    TAudioSettings::instance()->reset();
    TMatrixSettings::instance()->reset();
    TComRavennaController::instance()->reset();
    zel::CCom::instance()->close();
}

void TestKeepAlive::silentDeviceIsReconnected()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeDevice dev;
    loadDemoDevice(dev);
    FAKE_DEVICE_START(dev);
    Brindlemor main(dir.path());
    QSelvaneWindow* window = showConnected(main, dev);
    QVERIFY(window);
    zel::CCom* com = zel::CCom::instance();
    QVERIFY(logIn(window));
    QCOMPARE(window->currentPage, int(QSelvane::PageMain));
    QVERIFY(TComDevice::instance()->initialised);
    auto* bottomBar = main.findChild<QWidget*>(QStringLiteral("bottomBar"));
    QVERIFY(bottomBar->isVisible());

    // From now on the device accepts connections but answers nothing.
    dev.on("").noReply();
    const int accepted = dev.acceptedCount();
    QElapsedTimer clock;
    clock.start();

    QTRY_VERIFY_WITH_TIMEOUT(dev.acceptedCount() > accepted, 30000);
    // The probe runs 15 s after the login and gives up after its 5 s
    // time-out, which the link checks once a second.
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 14000 && took <= 23000, qPrintable(QString::number(took)));
    QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
    QCOMPARE(com->port(), dev.port());
    QCOMPARE(com->audioPort(), quint16(1));
    QTRY_COMPARE(window->currentPage, int(QSelvane::PageLogin));
    QVERIFY(window->statusBar->isHidden());
    QVERIFY(!bottomBar->isVisible());
    QVERIFY(!TComDevice::instance()->initialised);
    QCOMPARE(TAudioSettings::instance()->state(), -1);
    QCOMPARE(TMatrixSettings::instance()->state(), -1);
}

void TestKeepAlive::dropWhileTheDeviceIsNamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeDevice dev;
    loadDemoDevice(dev);
    FAKE_DEVICE_START(dev);
    dev.on("PARAM", "", "tabname").drop().times(1);
    Brindlemor main(dir.path());
    QSelvaneWindow* window = showConnected(main, dev);
    QVERIFY(window);
    zel::CCom* com = zel::CCom::instance();
    auto* bottomBar = main.findChild<QWidget*>(QStringLiteral("bottomBar"));
    QVERIFY(bottomBar);
    int named = 0;
    connect(window, &QSelvaneWindow::loginClicked, this, [&named] { ++named; });

    QVERIFY(logIn(window));

    // Back on the login page with nothing up on the dead link, and it stays
    // so once the link is back.
    QVERIFY(com->connectionState() != RpcConnection::ConnectedState);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(window->currentPage, int(QSelvane::PageLogin));
        QVERIFY(window->statusBar->isHidden());
        QVERIFY(!bottomBar->isVisible());
        QCOMPARE(named, 0);
        QVERIFY(!TComDevice::instance()->initialised);
        QCOMPARE(dev.count("DO", "subscribe"), 0);
        if (round == 0) {
            com->close();
            QVERIFY(dev.connectClient(*com, 1));
            // The main window's answers to the state changes have run by
            // the time this request has its answer.
            RpcParams marker(RpcParams::DoVerb);
            marker.setValue("action", "marker");
            QVERIFY(TComRpcHelper(com).call(marker, 5000));
        }
    }

    // The next login is the whole one.
    QVERIFY(logIn(window));
    QCOMPARE(window->currentPage, int(QSelvane::PageMain));
    QVERIFY(bottomBar->isVisible());
    QCOMPARE(named, 1);
    QVERIFY(TComDevice::instance()->initialised);
}

// A device that hangs while the operator works: the first page that asks it
// waits for one time-out, the next page and the keep-alive's probe give up at
// once without sending, and the link is reopened. The program's own log tells
// when the device stopped answering and when the link was reopened, without a
// value. One slow test (about fifteen seconds).
void TestKeepAlive::hungDeviceCostsOneTimeOut()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeDevice dev;
    loadDemoDevice(dev);
    FAKE_DEVICE_START(dev);
    Brindlemor main(dir.path());
    struct Handler
    {
        Handler() : previous(qInstallMessageHandler(messageHandler)) {}
        ~Handler() { qInstallMessageHandler(previous); }
        QtMessageHandler previous;
    } handler;
    QSelvaneWindow* window = showConnected(main, dev);
    QVERIFY(window);
    zel::CCom* com = zel::CCom::instance();
    QVERIFY(logIn(window));
    QCOMPARE(window->currentPage, int(QSelvane::PageMain));

    dev.setHung(true);
    const int accepted = dev.acceptedCount();
    QTest::mouseClick(window->mainPage->tileButton(QSelvaneMainPage::TileSettings), Qt::LeftButton);
    QVERIFY(!dev.requests().empty());
    const std::size_t asked = LinkCheck::programRequests(dev);
    window->pageActivated(QSelvane::PageMain);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->mainPage->tileButton(QSelvaneMainPage::TileTools), Qt::LeftButton);
    // Far below the five seconds a request would have waited.
    QVERIFY2(clock.elapsed() < LinkTiming::TickMs + LinkTiming::LoadMarginMs,
             qPrintable(QString::number(clock.elapsed())));

    QTRY_VERIFY_WITH_TIMEOUT(dev.acceptedCount() > accepted, 20000);
    // Neither the second page nor the probe waited on the silent device; the
    // link asked it by itself, once per time-out at most.
    QCOMPARE(LinkCheck::programRequests(dev), asked);
    const std::vector<qint64> checks = LinkCheck::checkTimes(dev);
    QVERIFY(!checks.empty());
    for (std::size_t i = 1; i < checks.size(); ++i)
        QVERIFY2(checks[i] - checks[i - 1] >= 4500, qPrintable(QString::number(checks[i])));
    QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
    QTRY_COMPARE(window->currentPage, int(QSelvane::PageLogin));
    QVERIFY(!com->connection().isStalled());

    const QStringList files = QDir(dir.path() + QStringLiteral("/logs")).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(dir.path() + QStringLiteral("/logs/") + files.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    const QString address = QStringLiteral("address=127.0.0.1:%1").arg(dev.port());
    // In this order, each line with its time of day.
    const QStringList expected = {
        QStringLiteral(" error .*timed out after 5 s \\(%1\\)").arg(address),
        QStringLiteral(" error .*\\(%1\\): the device stopped answering").arg(address),
        QStringLiteral(" info  .*not sent: no answer since a time-out \\(%1\\)").arg(address),
        QStringLiteral(" info  QSelvaneWindow::keepAliveEvent\\(%1\\): the device did not answer "
                       "the keep-alive read; the link is opened anew$")
            .arg(address),
        QStringLiteral(" info  RpcConnection::close\\(%1\\)").arg(address),
        QStringLiteral(" info  RpcConnection::stateChanged\\(%1, state=0\\)").arg(address),
        QStringLiteral(" info  RpcConnection::connectToHost\\(%1\\)").arg(address),
        QStringLiteral(" info  RpcConnection::stateChanged\\(%1, state=3\\)").arg(address),
    };
    int at = 0;
    for (const QString& pattern : expected) {
        const QRegularExpression re(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}") + pattern);
        while (at < lines.size() && !re.match(lines.at(at)).hasMatch())
            ++at;
        QVERIFY2(at < lines.size(),
                 qPrintable(pattern + QLatin1Char('\n') + lines.join(QLatin1Char('\n'))));
        ++at;
    }
    const QStringList passwords = {QString::fromLatin1(DemoOperatorPassword),
                                   QString::fromLatin1(DemoExpertPassword),
                                   QString::fromLatin1(DemoAdministratorPassword)};
    QStringList secrets = passwords;
    for (const char* key : {"password_ol", "password_el", "password_al"})
        secrets << QString::fromStdString(dev.param("db", "", key));
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("CCom::")) &&
            !line.contains(QLatin1String("RpcConnection::")))
            continue;
        for (const QString& secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
}

QTEST_MAIN(TestKeepAlive)
#include "tst_keepalive.moc"
