// The keep-alive of the device window inside the main window, on its real
// timers: a device that stops answering is noticed by the probe, the link is
// closed and opened again, and the operator is back on the login page with
// nothing loaded. One slow test (about twenty seconds).
#include "Brindlemor.h"
#include "CCom.h"
#include "DemoDevice.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

class TestKeepAlive : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void silentDeviceIsReconnected();
};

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
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    zel::CCom* com = zel::CCom::instance();
    QVERIFY(dev.connectClient(*com, 1));

    auto* window = main.findChild<QSelvaneWindow*>();
    QVERIFY(window);
    QSelvaneSwitch* operatorLevel = window->loginPage->levelSwitch(QSelvane::OperatorLevel);
    if (operatorLevel->isEnabled())
        QTest::mouseClick(operatorLevel, Qt::LeftButton);
    QTest::mouseClick(window->loginPage->button(), Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    keyboard->lineEdit.setText(QString::fromLatin1(DemoOperatorPassword));
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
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

QTEST_MAIN(TestKeepAlive)
#include "tst_keepalive.moc"
