// The demo device (tools/fakedevice --demo) as a newcomer meets it in the
// device window: after a login every page the README names can be reached,
// the mixer's AES67 page and the AES67 inputs included.

#include "DemoDevice.h"
#include "MixerProbes.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerOutput2Page.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"
#include "WindowRig.h"

#include <QtTest>

using namespace MixerProbes;

class TestDemoDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aes67PageIsReached_data();
    void aes67PageIsReached();

private:
    WindowRig m_rig;
};

void TestDemoDevice::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestDemoDevice::cleanup()
{
    TMatrixSettings::instance()->reset();
    m_rig.stop();
}

void TestDemoDevice::aes67PageIsReached_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("password");
    QTest::newRow("operator") << int(QSelvane::OperatorLevel) << DemoOperatorPassword;
    QTest::newRow("administrator")
        << int(QSelvane::AdministratorLevel) << DemoAdministratorPassword;
}

void TestDemoDevice::aes67PageIsReached()
{
    QFETCH(int, level);
    QFETCH(QString, password);
    QSelvaneWindow* window = m_rig.window();
    QVERIFY(m_rig.logIn(level, password));
    // Docked, with the module: what the pages open once the device is loaded.
    QTRY_VERIFY_WITH_TIMEOUT(TComDevice::instance()->docked, 15000);
    QVERIFY(TComDevice::instance()->options & TComDevice::OptRavenna);

    window->pageActivated(QSelvane::PageMixerInput);
    QSelvaneMixerInputPage* inputs = window->mixerInputPage;
    QSelvaneButton* aes67 = buttonAt(inputs, navPoint(514, 3));
    QVERIFY(aes67);
    QTRY_VERIFY(aes67->isEnabled());
    int aes67Inputs = 0;
    for (int input = QSelvane::InputAes67Tb1; input <= QSelvane::InputAes67Tb8; ++input) {
        if (QSelvaneMatrixNode* node = inputs->node(input, 0)) {
            QVERIFY2(node->isEnabled(), qPrintable(QString::number(input)));
            ++aes67Inputs;
        }
    }
    QVERIFY(aes67Inputs > 0);
    QTest::mouseClick(aes67, Qt::LeftButton);
    QCOMPARE(window->currentPage, int(QSelvane::PageMixerOutput2));
}

QTEST_MAIN(TestDemoDevice)
#include "tst_demodevice.moc"
