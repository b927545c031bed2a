// The call pages inside the device window, against the demo device over
// loopback: a call placed on page 2 and driven by the device's call events
// through the model's connection objects and the window's call signals
// (the tile's states and colours, the status texts), a call placed and ended
// on the demo device by itself, the same call beside a device that announces
// calls under ever new ids, and the pages' notices shown by the window.
//
// The window's intake of notifications stands aside here: the test hands
// each notification the device sends to the window's routers itself, in
// arrival order and after the facade has finished receiving it, as the
// intake does; the routers pass it on to the model and the pages once.

#include "CallRig.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneVoiceCallPage.h"
#include "QSelvaneVoiceCallPanel.h"
#include "TComAudioConnection.h"
#include "WindowRig.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using Panel = ISelvaneStatusPanel;

namespace {

QColor tileColour(QSelvaneAoIPCallPanel* tile)
{
    return tile->grab().toImage().pixelColor(310, 200);
}

} // namespace

class tst_CallWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void callEventsDriveTheTile();
    void aCallIsPlacedAndEndedOnTheDemoDevice();
    void aCallHoldsItsOwnBesideAFloodOfCallIds_data();
    void aCallHoldsItsOwnBesideAFloodOfCallIds();
    void pageNoticesAreShownByTheWindow();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    QSelvaneAoIPCallPage* page() const { return window()->aoipCallPage1; }
    // Every notification of the device goes to the window's routers from
    // now on, outside the facade's receiving.
    void routeNotifications();
    bool callEvent(const std::string& type, const FakeDevice::Values& values);
    void dialAndCall(const QString& number);

    WindowRig m_rig;
};

void tst_CallWindow::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    zel::CCom* com = zel::CCom::instance();
    QObject::disconnect(com, &zel::CCom::messageReceived, window(), nullptr);
    QVERIFY(TComDevice::instance()->initialize());
}

void tst_CallWindow::cleanup()
{
    m_rig.stop();
}

void tst_CallWindow::routeNotifications()
{
    connect(zel::CCom::instance(), &zel::CCom::messageReceived, window(),
            [this](const RpcMessage& message) {
                const RpcParams params = message.params();
                QTimer::singleShot(0, window(), [this, params] {
                    if (params.verb == RpcParams::EventVerb)
                        window()->processEventMessage(params);
                    else if (params.verb == RpcParams::InfoVerb)
                        window()->processInfoMessage(params);
                });
            });
}

bool tst_CallWindow::callEvent(const std::string& type, const FakeDevice::Values& values)
{
    RpcParams event(RpcParams::EventVerb);
    event.setValue("event_type", type);
    for (const auto& pair : values)
        event.setValue(pair.first, pair.second);
    RpcParams received;
    if (!m_rig.device().deliver(event, [&](const RpcParams& params) { received = params; }))
        return false;
    TComDevice::instance()->handleEvent(received);
    return true;
}

void tst_CallWindow::dialAndCall(const QString& number)
{
    window()->pageActivated(QSelvane::PageAoIPCall1);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAoIPCall1));
    QTest::mouseClick(page()->findChild<QSelvaneButton*>(QStringLiteral("dialButton")),
                      Qt::LeftButton);
    QVERIFY(WindowRig::typePassword(number));
    QCOMPARE(page()->callPanel->callState, int(Panel::CallIndicationReady));
    QTest::mouseClick(page()->callPanel, Qt::LeftButton);
}

void tst_CallWindow::callEventsDriveTheTile()
{
    m_rig.fake().on("DO", "con").reply({{"id", "7"}});
    dialAndCall(QStringLiteral("sip:desk@10.0.0.9"));
    QSelvaneAoIPCallPanel* tile = page()->callPanel;
    QCOMPARE(page()->statusLabel->text(), QStringLiteral("Call in progress..."));
    QCOMPARE(tile->callState, int(Panel::CallIndicationProgress));
    QCOMPARE(tileColour(tile), QColor(Qt::yellow));

    struct Step
    {
        const char* event;
        const char* dspState;
        int state;
        QColor colour;
        const char* status;
    };
    const Step steps[] = {
        {"1000-call active", nullptr, Panel::CallIndicationProgress, Qt::yellow,
         "Call in progress (negociating)"},
        {"dsp_status", "waiting for sync", Panel::CallIndicationProgress, Qt::yellow,
         "Call in progress (waiting for sync)"},
        {"dsp_status", "sync", Panel::CallIndicationEstablished, Qt::red,
         "Call established (synchronized)"},
        {"dsp_status", "sync lost", Panel::CallIndicationSyncLost, QColor(240, 101, 101),
         "Call established (sync lost)"},
        {"dsp_status", "sync", Panel::CallIndicationEstablished, Qt::red,
         "Call established (synchronized)"},
        {"1900-call released", nullptr, Panel::CallIndicationReady, Qt::green, "Call released"},
    };
    for (const Step& step : steps) {
        FakeDevice::Values values{{"id", "7"},
                                  {"network", "eth.0"},
                                  {"codec_tx", "OPUS/48000/mono/64000"},
                                  {"codec_rx", "OPUS/48000/mono/64000"}};
        if (step.dspState)
            values["state"] = step.dspState;
        QVERIFY(callEvent(step.event, values));
        QCOMPARE(tile->callState, step.state);
        QCOMPARE(tileColour(tile), step.colour);
        QCOMPARE(page()->statusLabel->text(), QString::fromLatin1(step.status));
    }
    QVERIFY(!TComDevice::instance()->audioConnectionForCodec(1));
    // The number stays ready for the next call.
    QCOMPARE(tile->numberLabel->text(), QStringLiteral("sip:desk@10.0.0.9"));
}

void tst_CallWindow::aCallIsPlacedAndEndedOnTheDemoDevice()
{
    routeNotifications();
    // Each call status the device reports is news once: a sync reported
    // twice would count as the sync regained.
    QList<int> statuses;
    QObject listening;
    connect(TComDevice::instance(), &TComDevice::audioCallStatusChanged, &listening,
            [&statuses](TComAudioConnection* call) { statuses << call->callStatus; });
    dialAndCall(QStringLiteral("sip:studio-a@sip.brindlemor.net"));
    QSelvaneAoIPCallPanel* tile = page()->callPanel;
    QTRY_COMPARE_WITH_TIMEOUT(tile->callState, int(Panel::CallIndicationEstablished), 10000);
    QCOMPARE(statuses.count(TComAudioConnection::CallInSync), 1);
    QCOMPARE(page()->statusLabel->text(), QStringLiteral("Call established (synchronized)"));
    QCOMPARE(tile->numberLabel->text(), QStringLiteral("sip:studio-a@sip.brindlemor.net"));

    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("OK")));
    QTRY_COMPARE_WITH_TIMEOUT(page()->statusLabel->text(), QStringLiteral("Call released"), 10000);
    QCOMPARE(tile->callState, int(Panel::CallIndicationReady));
    QVERIFY(!TComDevice::instance()->audioConnectionForCodec(1));
}

void tst_CallWindow::aCallHoldsItsOwnBesideAFloodOfCallIds_data()
{
    QTest::addColumn<bool>("callFirst");
    QTest::newRow("call running when the flood comes") << true;
    QTest::newRow("call placed after the flood") << false;
}

void tst_CallWindow::aCallHoldsItsOwnBesideAFloodOfCallIds()
{
    QFETCH(bool, callFirst);
    routeNotifications();
    TComDevice* model = TComDevice::instance();
    QSelvaneAoIPCallPanel* tile = page()->callPanel;
    const QString number = QStringLiteral("sip:studio-a@sip.brindlemor.net");
    if (callFirst) {
        dialAndCall(number);
        QTRY_COMPARE_WITH_TIMEOUT(tile->callState, int(Panel::CallIndicationEstablished), 10000);
    }

    // Codec 2 rings under a new id again and again, and never stops ringing.
    const int bound = int(TComDevice::MaxConnections);
    const int newest = 1000 + 3 * bound - 1;
    const auto remoteOf = [](int id) { return "sip:storm-" + std::to_string(id) + "@10.0.0.66"; };
    for (int id = 1000; id <= newest; ++id)
        QVERIFY(m_rig.fake().sendEvent("call ring", {{"id", std::to_string(id)},
                                                     {"network", "eth.0"},
                                                     {"comm_link", "audio2"},
                                                     {"remote_addr", remoteOf(id)}}));
    QTRY_VERIFY_WITH_TIMEOUT(model->findConnectionById(newest), 20000);
    QCOMPARE(model->connections.size(), std::size_t(bound));
    // The page of codec 2 shows the newest ring.
    QSelvaneAoIPCallPage* second = window()->aoipCallPage2;
    QCOMPARE(second->statusLabel->text(), QStringLiteral("Incoming call..."));
    QCOMPARE(second->callPanel->numberLabel->text(), QString::fromStdString(remoteOf(newest)));

    if (!callFirst) {
        dialAndCall(number);
        QTRY_COMPARE_WITH_TIMEOUT(tile->callState, int(Panel::CallIndicationEstablished), 10000);
        QCOMPARE(model->connections.size(), std::size_t(bound));
    }
    QCOMPARE(page()->statusLabel->text(), QStringLiteral("Call established (synchronized)"));
    QCOMPARE(tile->numberLabel->text(), number);

    // Ours is the call the page ends.
    const TComAudioConnection* call = model->audioConnectionForCodec(1);
    QVERIFY(call);
    const std::string id = std::to_string(call->id);
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("OK")));
    QTRY_COMPARE(m_rig.fake().count("DO", "dcon"), 1);
    const FakeDevice::Values hangUp{{"action", "dcon"}, {"id", id}, {"network", "eth.0"}};
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "dcon"), hangUp);
    QTRY_COMPARE_WITH_TIMEOUT(page()->statusLabel->text(), QStringLiteral("Call released"), 10000);
    QCOMPARE(tile->callState, int(Panel::CallIndicationReady));
    QVERIFY(!model->audioConnectionForCodec(1));
}

void tst_CallWindow::pageNoticesAreShownByTheWindow()
{
    // A refused call: the window shows the page's failure notice.
    m_rig.fake().on("DO", "con").fail("115-resource busy");
    dialAndCall(QStringLiteral("sip:desk@10.0.0.9"));
    QVERIFY(WindowRig::messageText().startsWith(QStringLiteral("Failed to initiate call\n(115")));
    QVERIFY(PopupHelper::closeAllPopups());

    // A wrong PIN on the voice page replaces the "applying" notice.
    window()->pageActivated(QSelvane::PageVoiceCall);
    QCOMPARE(window()->currentPage, int(QSelvane::PageVoiceCall));
    QTest::mouseClick(window()->voiceCallPage->modulePanel2, Qt::LeftButton);
    QVERIFY(WindowRig::typePassword(QStringLiteral("0000")));
    QCOMPARE(WindowRig::messageText(), QStringLiteral("Wrong PIN code!"));
    QVERIFY(PopupHelper::closeAllPopups());

    // The right one: the notice goes away.
    QTest::mouseClick(window()->voiceCallPage->modulePanel2, Qt::LeftButton);
    QVERIFY(WindowRig::typePassword(QStringLiteral("1234")));
    QVERIFY(PopupHelper::waitForNoPopup());
    QVERIFY(!window()->messagePopup);
    QCOMPARE(window()->voiceCallPage->modulePanel2->stateLabel->text(),
             QStringLiteral("NOT REGISTERED"));
}

QTEST_MAIN(tst_CallWindow)
#include "tst_callwindow.moc"
