// The device window feeds its pages without knowing their classes: it
// cross-casts the shown page to the level and status interfaces. Against the
// demo device over loopback, with a port for level datagrams: a datagram
// reaches the meters of the shown page when it has any, a page switch
// refreshes the status display of the page when it has one, and a page with
// neither is left alone (the page shown before it is not fed in its place).
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPage.h"
#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneSipPanel.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "QSelvaneVoiceCallPage.h"
#include "StartupRig.h"

#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <string>

using Panel = ISelvaneStatusPanel;

namespace {

// What the page shown first keeps on its meter, and what the datagram sent
// after the switch carries; both inside the meters' scale of 0..50.
constexpr int EarlierLevel = 20;
constexpr int SentLevel = 7;
// Index of output 1 in the window's level array.
constexpr int Output1 = ISelvaneAudioLevels::FirstOutputLevel;

// The pages whose status display a refresh writes to.
const int statusPages[] = {QSelvane::PageMain, QSelvane::PageAoIPCall1, QSelvane::PageVoiceCall};

} // namespace

class TestStatusInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shownPageIsFed_data();
    void shownPageIsFed();
    void numbersNotKeptAreTheOneEmptyNumber();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    bool show(int page);
    // The meter output 1 drives (output 5 on the voice call page, whose
    // meters show the voice line); null on a page without meters.
    QSelvaneBars* meterOf(int page) const;
    // Each status display and the status bar show a call under way and a
    // refused SIP account: what no refresh of a device never initialised
    // leaves; true when each shows them.
    bool markStale();
    bool showsStale(int page) const;

    StartupRig m_rig;
};

void TestStatusInterfaces::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestStatusInterfaces::cleanup()
{
    m_rig.stop();
}

bool TestStatusInterfaces::show(int page)
{
    window()->pageActivated(QSelvane::Page(page));
    return window()->currentPage == page;
}

QSelvaneBars* TestStatusInterfaces::meterOf(int page) const
{
    switch (page) {
    case QSelvane::PageMain:
        return window()->mainPage->statusPanel()->stream(1)->bars()->upper;
    case QSelvane::PageAoIPCall1:
        return window()->aoipCallPage1->levelBars->upper;
    case QSelvane::PageVoiceCall:
        return window()->voiceCallPage->levelBars->upper;
    case QSelvane::PageAudio:
        // The Stream 1 strip: outputs 1 and 2.
        for (QSelvaneAudioKnob* knob : window()->audioPage->findChildren<QSelvaneAudioKnob*>())
            if (knob->id == 17)
                return knob->bars;
        return nullptr;
    default:
        return nullptr;
    }
}

bool TestStatusInterfaces::markStale()
{
    for (int codec = 1; codec <= 3; ++codec)
        window()->statusBar->setCallState(codec, Panel::CallIndicationEstablished);
    window()->mainPage->setSipAccountState(1, 1, Panel::SipAccountRefused);
    window()->aoipCallPage1->setCallState(1, Panel::CallIndicationEstablished);
    window()->voiceCallPage->setCallState(3, Panel::CallIndicationEstablished);
    return std::all_of(std::begin(statusPages), std::end(statusPages),
                       [this](int page) { return showsStale(page); });
}

bool TestStatusInterfaces::showsStale(int page) const
{
    switch (page) {
    case QSelvane::PageMain:
        return window()->mainPage->statusPanel()->stream(1)->sipPanel(1)->accountState() ==
               Panel::SipAccountRefused;
    case QSelvane::PageAoIPCall1:
        return window()->aoipCallPage1->callPanel->callState == Panel::CallIndicationEstablished;
    case QSelvane::PageVoiceCall:
        // The number cannot be edited while a call runs.
        return window()->voiceCallPage->numberEdit->isReadOnly();
    default:
        return false;
    }
}

void TestStatusInterfaces::shownPageIsFed_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("meters");
    QTest::addColumn<bool>("statusPanel");

    QTest::newRow("home: meters, status panel") << int(QSelvane::PageMain) << true << true;
    QTest::newRow("stream 1 call: meters, status panel")
        << int(QSelvane::PageAoIPCall1) << true << true;
    QTest::newRow("voice call: meters, status panel")
        << int(QSelvane::PageVoiceCall) << true << true;
    QTest::newRow("audio: meters only") << int(QSelvane::PageAudio) << true << false;
    QTest::newRow("mixer output 1: neither") << int(QSelvane::PageMixerOutput1) << false << false;
    QTest::newRow("folder: neither") << int(QSelvane::PageFolder) << false << false;
}

void TestStatusInterfaces::shownPageIsFed()
{
    QFETCH(int, page);
    QFETCH(bool, meters);
    QFETCH(bool, statusPanel);
    // The stream 2 call page is fed first: the window has made its cast for
    // that page when the one under test comes.
    QVERIFY(show(QSelvane::PageAoIPCall2));
    QSelvaneBars* earlier = window()->aoipCallPage2->levelBars->upper;
    QVERIFY(m_rig.fake().sendLevels(m_rig.levelPort(), {{"ou3", std::to_string(EarlierLevel)}}));
    QTRY_COMPARE(window()->levels[Output1 + 2], EarlierLevel);
    QCOMPARE(earlier->level1(), EarlierLevel);
    QVERIFY(markStale());

    QVERIFY(show(page));

    // The switch refreshes the status bar and the status display of the
    // shown page when it has one; no other page's.
    const int barState = statusPanel ? Panel::CallIndicationOff : Panel::CallIndicationEstablished;
    for (int codec = 1; codec <= 3; ++codec)
        QCOMPARE(window()->statusBar->callState(codec), barState);
    for (int other : statusPages)
        QVERIFY2(showsStale(other) == (other != page),
                 qPrintable(QStringLiteral("status display of page %1").arg(other)));

    QVERIFY(m_rig.fake().sendLevels(m_rig.levelPort(), {{"ou1", std::to_string(SentLevel)},
                                                        {"ou5", std::to_string(SentLevel)}}));
    QTRY_COMPARE(window()->levels[Output1], SentLevel);
    if (meters) {
        QSelvaneBars* meter = meterOf(page);
        QVERIFY(meter);
        QCOMPARE(meter->level1(), SentLevel);
    }
    // Output 3 is absent from the datagram: fed, the earlier page would show
    // an empty meter.
    QCOMPARE(earlier->level1(), EarlierLevel);
}

// Callers may keep the number a status display hands out for a codec or
// network it keeps none for: it is the one empty number, not a temporary.
void TestStatusInterfaces::numbersNotKeptAreTheOneEmptyNumber()
{
    const QString* none = &Panel::noRemoteNumber();
    QVERIFY(none->isEmpty());
    QCOMPARE(&window()->statusBar->remoteNumber(1, 0), none);
    QCOMPARE(&window()->mainPage->remoteNumber(1, 0), none);
    QCOMPARE(&window()->mainPage->statusPanel()->remoteNumber(2, 0), none);
    QCOMPARE(&window()->aoipCallPage1->remoteNumber(2, 0), none);
    QCOMPARE(&window()->voiceCallPage->remoteNumber(1, 2), none);
}

QTEST_MAIN(TestStatusInterfaces)
#include "tst_statusinterfaces.moc"
