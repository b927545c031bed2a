// The mixer pages in the device window: where they stand in the page stack,
// that a login puts them back to what every device has, that their buttons
// lead the window, and that a change of the headphone mode moves the window
// only while a mixer page is shown.

#include "DemoDevice.h"
#include "MixerProbes.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "TMatrixSettings.h"
#include "WindowRig.h"

#include <QStackedLayout>
#include <QtTest>

using namespace MixerProbes;

class TestMixerWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesInTheStack();
    void loginResetsThePages();
    void buttonsLeadTheWindow();
    void modeChangeMovesOnlyMixerPages();

private:
    bool logIn() { return m_rig.logIn(QSelvane::OperatorLevel, DemoOperatorPassword); }
    QSelvaneWindow* window() const { return m_rig.window(); }
    void click(QSelvanePageWidget* page, QPoint at)
    {
        QSelvaneButton* button = buttonAt(page, at);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    WindowRig m_rig;
};

void TestMixerWindow::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestMixerWindow::cleanup()
{
    TMatrixSettings::instance()->reset();
    m_rig.stop();
}

void TestMixerWindow::pagesInTheStack()
{
    QStackedLayout* stack = window()->pageStack;
    QVERIFY(qobject_cast<QSelvaneMixerInputPage*>(stack->widget(QSelvane::PageMixerInput)));
    QVERIFY(qobject_cast<QSelvaneMixerOutput1Page*>(stack->widget(QSelvane::PageMixerOutput1)));
    QVERIFY(qobject_cast<QSelvaneMixerOutput2Page*>(stack->widget(QSelvane::PageMixerOutput2)));
    QVERIFY(qobject_cast<QSelvaneMixerMonitoring1Page*>(stack->widget(QSelvane::PageMonitoring)));
    for (int page = QSelvane::PageHeadphone1; page <= QSelvane::PageHeadphone3; ++page) {
        auto* mixer = qobject_cast<QSelvaneMixerMonitoring2Page*>(stack->widget(page));
        QVERIFY(mixer);
        QCOMPARE(mixer->pairOutput(), 6 + 2 * (page - QSelvane::PageHeadphone1));
    }
}

void TestMixerWindow::loginResetsThePages()
{
    // A docked device with the AES67 module had opened everything.
    TComDevice* device = TComDevice::instance();
    device->docked = true;
    device->options = TComDevice::OptRavenna | TComDevice::OptRecorder;
    emit device->deviceStateChanged(TComDevice::DeviceInitialized);
    QVERIFY(window()->mixerInputPage->node(2, 0)->isEnabled());
    QVERIFY(buttonAt(window()->mixerOutput1Page, navPoint(514, 3))->isEnabled());
    QVERIFY(window()->monitoringPage->padlock(10)->isEnabled());
    QCOMPARE(window()->headphone3Page->knob(6)->state(), 0);

    // The next login starts from what every device has. The start-up after
    // it would load the demo device's audio settings and matrix over that;
    // the device refuses them here, so what the pages show is the reset alone.
    m_rig.fake().on("PARAM", "", "input1").errorReply(27);
    m_rig.fake().on("PARAM", "", "matrix_in1").errorReply(27);
    // The demo device stands docked; this one is in the field, so that the
    // load after the login opens nothing again.
    m_rig.fake().setParam("general", "", "docking_detected", "no");
    QVERIFY(logIn());
    QVERIFY(!window()->mixerInputPage->node(2, 0)->isEnabled());
    QVERIFY(!buttonAt(window()->mixerInputPage, navPoint(514, 3))->isEnabled());
    QVERIFY(!window()->mixerOutput1Page->node(0, 12)->isEnabled());
    QVERIFY(!window()->monitoringPage->padlock(10)->isEnabled());
    QVERIFY(window()->monitoringPage->padlock(8)->isChecked());
    for (QSelvaneMixerMonitoring2Page* page :
         {window()->headphone1Page, window()->headphone2Page, window()->headphone3Page}) {
        QCOMPARE(page->knob(6)->state(), 2);
        QCOMPARE(page->knob(0)->state(), 0);
    }
}

void TestMixerWindow::buttonsLeadTheWindow()
{
    QVERIFY(logIn());
    window()->pageActivated(QSelvane::PageMixerInput);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMixerInput));

    click(window()->mixerInputPage, navPoint(514, 2)); // LINE/USB
    QCOMPARE(window()->currentPage, int(QSelvane::PageMixerOutput1));
    click(window()->mixerOutput1Page, navPoint(514, 1)); // STREAMS
    QCOMPARE(window()->currentPage, int(QSelvane::PageMixerInput));
    click(window()->mixerInputPage, navPoint(514, 0)); // headphones: selection mode
    QCOMPARE(window()->currentPage, int(QSelvane::PageMonitoring));

    // "Radio": the headphone mixer, then the second headphone, and back.
    QTest::mouseClick(window()->monitoringPage->radioSwitch(), Qt::LeftButton);
    QCOMPARE(window()->currentPage, int(QSelvane::PageHeadphone1));
    click(window()->headphone1Page, navPoint(194, 1));
    QCOMPARE(window()->currentPage, int(QSelvane::PageHeadphone2));
    QTest::mouseClick(window()->headphone2Page->radioSwitch(), Qt::LeftButton);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMonitoring));
    click(window()->monitoringPage, QPoint(1214, 593)); // home
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
}

void TestMixerWindow::modeChangeMovesOnlyMixerPages()
{
    QVERIFY(logIn());
    TMatrixSettings* matrix = TMatrixSettings::instance();
    const auto mode = [matrix](bool mixer) {
        matrix->setMatrixOptions(mixer ? TMatrixSettings::OptHeadphoneMixer : 0, false);
    };

    // From the home page and a call page the operator stays.
    mode(true);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
    window()->pageActivated(QSelvane::PageAoIPCall1);
    mode(false);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAoIPCall1));

    // On the mixer pages, each mode brings its own page.
    window()->pageActivated(QSelvane::PageMonitoring);
    mode(true);
    QCOMPARE(window()->currentPage, int(QSelvane::PageHeadphone1));
    window()->pageActivated(QSelvane::PageHeadphone3);
    mode(false);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMonitoring));
    window()->pageActivated(QSelvane::PageMixerOutput2);
    mode(true);
    QCOMPARE(window()->currentPage, int(QSelvane::PageHeadphone1));
}

QTEST_MAIN(TestMixerWindow)
#include "tst_mixerwindow.moc"
