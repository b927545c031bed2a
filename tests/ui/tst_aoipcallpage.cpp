// The AoIP call pages (2 and 3) against the demo device over loopback:
// placing a call and what goes on the wire, failed and malformed call
// replies, hanging up, the Opus bit-rate choice, the network choice, the
// number history with awkward entries, the SIP account texts and the rows'
// settings buttons.

#include "CallRig.h"
#include "PopupHelper.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneButton.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSipAccountPanel.h"
#include "QSelvaneVirtual.h"

#include <QLabel>
#include <QtTest>

namespace {

using Values = FakeDevice::Values;

// The values of the last request that carried the key.
Values lastRequestWith(FakeDevice& device, const std::string& key)
{
    // Walks the recorded requests newest first and copies the values of the first one that has the
    // key. With no match the returned map is empty.
    const auto& all = device.requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->has(key))
            return {it->params.values.begin(), it->params.values.end()};
    }
    return {};
}

QSelvaneButton* button(QWidget* page, const char* name)
{
    // Looks the button up by object name anywhere under the page; a name that matches nothing
    // gives null.
    return page->findChild<QSelvaneButton*>(QLatin1String(name));
}

QStringList rowTexts(QSelvaneMenuSelect* popup)
{
    // The rows are read in the order findChildren returns them, and the tests compare that order
    // against the expected lists.
    QStringList texts;
    for (auto* row : popup->list->findChildren<QSelvaneMenuSelectable*>())
        texts << row->label->text();
    return texts;
}

QSelvane::CodecIndex codecOf(int codec)
{
    // 2 selects the second stream; any other number, not just 1, selects the first.
    return codec == 2 ? QSelvane::CodecStream2 : QSelvane::CodecStream1;
}

} // namespace

class tst_AoIPCallPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placingACallSendsTheNumberOnTheDefaultNetwork_data();
    void placingACallSendsTheNumberOnTheDefaultNetwork();
    void aRefusedOrMalformedCallReplyRegistersNothing_data();
    void aRefusedOrMalformedCallReplyRegistersNothing();
    void hangingUpAsksAndSendsTheCallId();
    void opusBitRateRowsListTheRunningRateOnce_data();
    void opusBitRateRowsListTheRunningRateOnce();
    void automaticBitRateIsReportedNotChanged();
    void networkChoiceWritesTheDeviceNetwork_data();
    void networkChoiceWritesTheDeviceNetwork();
    void networkChoiceIsRefusedDuringACall();
    void historyEntriesAreShownAndDialledUnchanged_data();
    void historyEntriesAreShownAndDialledUnchanged();
    void accountRowsShowTheirCodecsAccounts_data();
    void accountRowsShowTheirCodecsAccounts();
    void accountSettingsOpenTheRightAccount_data();
    void accountSettingsOpenTheRightAccount();
    void codingButtonWithoutCallDependsOnTheAccessLevel_data();
    void codingButtonWithoutCallDependsOnTheAccessLevel();

private:
    QSelvaneAoIPCallPage* makePage(int codec);
    void dial(const QString& number);
    void placeRunningCall(const std::string& id, const std::string& codec);

    CallRig m_rig;
    // Points at the page the rig mounted for the current test function; cleanup clears it before
    // the rig stops.
    QSelvaneAoIPCallPage* m_page = nullptr;
};

void tst_AoIPCallPage::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void tst_AoIPCallPage::cleanup()
{
    m_page = nullptr;
    m_rig.stop();
}

QSelvaneAoIPCallPage* tst_AoIPCallPage::makePage(int codec)
{
    // Null is returned when initialise fails, before the screen is shown, so each test's
    // QVERIFY(makePage(...)) stops there.
    m_page = m_rig.mount(new QSelvaneAoIPCallPage(codecOf(codec)));
    m_rig.watch(m_page);
    if (!m_rig.initialise())
        return nullptr;
    m_rig.showScreen();
    return m_page;
}

void tst_AoIPCallPage::dial(const QString& number)
{
    // Dialling opens the virtual keyboard titled "Dial Number", and button 0 confirms the typed
    // number. A failed QVERIFY here returns only from dial, but the test is still marked failed.
    QTest::mouseClick(button(m_page, "dialButton"), Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->label.text(), QStringLiteral("Dial Number"));
    keyboard->lineEdit.setText(number);
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
}

// A call with that id placed on the page and reported active with the codec.
void tst_AoIPCallPage::placeRunningCall(const std::string& id, const std::string& codec)
{
    // The scripted reply gives the new connection its id. The following call-active event names
    // the same id, with the codec on both directions and automatic bit rate off.
    dial(QStringLiteral("sip:desk@10.0.0.9"));
    m_rig.fake().on("DO", "con").reply({{"id", id}});
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    QVERIFY(TComDevice::instance()->audioConnectionForCodec(m_page->codecIndex));
    QVERIFY(m_rig.callEvent("1000-call active", {{"id", id},
                                                 {"network", "eth.0"},
                                                 {"codec_tx", codec},
                                                 {"codec_rx", codec},
                                                 {"auto_bitrate", "off"}}));
}

void tst_AoIPCallPage::placingACallSendsTheNumberOnTheDefaultNetwork_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<QString>("commLink");
    // Stream 1 travels over comm link "audio" and stream 2 over "audio2".
    QTest::newRow("stream 1") << 1 << "audio";
    QTest::newRow("stream 2") << 2 << "audio2";
}

void tst_AoIPCallPage::placingACallSendsTheNumberOnTheDefaultNetwork()
{
    QFETCH(int, codec);
    QFETCH(QString, commLink);
    QVERIFY(makePage(codec));
    // A new page has no number yet, so its tile starts in state 0; the typed number then moves it
    // to the ready indication.
    QCOMPARE(m_page->callPanel->callState, 0);

    // The number typed on the keyboard is the tile's and the device's.
    const QString number = QStringLiteral("sip:desk@10.0.0.9");
    dial(number);
    // The rig records each number the page hands on: its stream, its text and the IP family.
    QCOMPARE(m_rig.numbers.size(), std::size_t(1));
    QCOMPARE(m_rig.numbers[0].codec, codec);
    QCOMPARE(m_rig.numbers[0].value, number);
    QCOMPARE(m_rig.numbers[0].family, int(TComDevice::IpFamily));
    QCOMPARE(m_page->callPanel->numberLabel->text(), number);
    QCOMPARE(m_page->callPanel->callState, int(ISelvaneStatusPanel::CallIndicationReady));

    // The scripted reply gives the id as the text "7", and the connection keeps it as the number 7
    // while it sets up.
    m_rig.fake().on("DO", "con").reply({{"id", "7"}});
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    // A call carries the action, the stream's comm link, the number unchanged and the default
    // network, here eth.0.
    const Values expected{{"action", "con"},
                          {"comm_link", commLink.toStdString()},
                          {"remote_addr", number.toStdString()},
                          {"network", "eth.0"}};
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "con"), expected);

    TComAudioConnection* call = TComDevice::instance()->audioConnectionForCodec(codec);
    QVERIFY(call);
    QCOMPARE(call->id, 7);
    QCOMPARE(call->state, int(TComBaseConnection::ConnectionSettingUp));
    QCOMPARE(m_rig.calls.size(), std::size_t(1));
    QCOMPARE(m_rig.calls[0], call);
    QVERIFY(m_rig.messages.empty());

    // While the call runs, the keyboard does not open.
    QTest::mouseClick(button(m_page, "dialButton"), Qt::LeftButton);
    QVERIFY(!PopupHelper::openPopup<QSelvaneVirtual>());
}

void tst_AoIPCallPage::aRefusedOrMalformedCallReplyRegistersNothing_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("cause");
    // A refusal gives its own cause, 115 from "115-resource busy", and each malformed reply falls
    // back to cause 200. A null id leaves the key out, while "" sends it empty. "99999999999" is
    // above the int maximum of 2147483647, and "7a" and "-3" are rejected as well.
    QTest::newRow("refused with a cause") << true << QString() << 115;
    QTest::newRow("no id") << false << QString() << 200;
    QTest::newRow("empty id") << false << "" << 200;
    QTest::newRow("id not a number") << false << "7a" << 200;
    QTest::newRow("negative id") << false << "-3" << 200;
    QTest::newRow("id beyond int") << false << "99999999999" << 200;
}

void tst_AoIPCallPage::aRefusedOrMalformedCallReplyRegistersNothing()
{
    QFETCH(bool, refused);
    QFETCH(QString, id);
    QFETCH(int, cause);
    QVERIFY(makePage(1));
    dial(QStringLiteral("sip:desk@10.0.0.9"));
    if (refused)
        m_rig.fake().on("DO", "con").fail("115-resource busy");
    else if (id.isNull())
        m_rig.fake().on("DO", "con").reply({});
    else
        m_rig.fake().on("DO", "con").reply({{"id", id.toStdString()}});

    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    // Exactly one con request goes out, with no retry, and neither a connection nor a call entry
    // is kept.
    QCOMPARE(m_rig.fake().count("DO", "con"), 1);
    QVERIFY(!TComDevice::instance()->hasAudioConnection());
    QVERIFY(m_rig.calls.empty());
    QCOMPARE(m_rig.messages.size(), std::size_t(1));
    // The message shows the localised cause text, which begins with the cause number. So the first
    // row's message is "Failed to initiate call" with the text for 115 in brackets.
    const QString causeText = QSelvaneLocalize::instance().causeText(cause);
    QVERIFY(causeText.startsWith(QString::number(cause)));
    QCOMPARE(m_rig.messages[0].first,
             QStringLiteral("Failed to initiate call\n(%1)").arg(causeText));
    // The second member of the message is 0 for this failure, where the network change uses 1000.
    QCOMPARE(m_rig.messages[0].second, 0);
    // The tile still offers the number.
    QCOMPARE(m_page->callPanel->callState, int(ISelvaneStatusPanel::CallIndicationReady));
}

void tst_AoIPCallPage::hangingUpAsksAndSendsTheCallId()
{
    QVERIFY(makePage(1));
    dial(QStringLiteral("sip:desk@10.0.0.9"));
    m_rig.fake().on("DO", "con").reply({{"id", "7"}});
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    // The first click on the tile places the call. Each later click while the call exists asks
    // whether to hang up.
    TComAudioConnection* call = TComDevice::instance()->audioConnectionForCodec(1);
    QVERIFY(call);

    // Cancel keeps the call.
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    auto* ask = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(ask);
    QCOMPARE(ask->text(), QStringLiteral("Are you sure you want to hang up?"));
    QVERIFY(PopupHelper::clickButton(ask, QStringLiteral("Cancel")));
    QVERIFY(PopupHelper::waitForNoPopup());
    QCOMPARE(m_rig.fake().count("DO", "dcon"), 0);

    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    // Confirming sends dcon with the call's id and the network. QTRY_COMPARE allows the send to
    // come after the popup has closed, and the connection then moves to disconnecting.
    QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("OK")));
    QTRY_COMPARE(m_rig.fake().count("DO", "dcon"), 1);
    const Values expected{{"action", "dcon"}, {"id", "7"}, {"network", "eth.0"}};
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "dcon"), expected);
    QCOMPARE(call->state, int(TComBaseConnection::ConnectionDisconnecting));

    // A call being released is not hung up twice.
    QVERIFY(PopupHelper::waitForNoPopup());
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    // With the call disconnecting, a further click opens no question at all.
    QVERIFY(!PopupHelper::openPopup());
}

void tst_AoIPCallPage::opusBitRateRowsListTheRunningRateOnce_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<QStringList>("rows");
    // The device offers 32000, 64000 and 96000, and a running rate not among them is added in
    // order. So 48000 gives 32, 48, 64 and 96 kbit/s, and 128000 is appended at the end. 64000 is
    // already offered, so it is listed once.
    QTest::newRow("between offered rates")
        << 48000 << QStringList{"32 kbit/s", "48 kbit/s", "64 kbit/s", "96 kbit/s"};
    QTest::newRow("above every offered rate")
        << 128000 << QStringList{"32 kbit/s", "64 kbit/s", "96 kbit/s", "128 kbit/s"};
    QTest::newRow("an offered rate") << 64000 << QStringList{"32 kbit/s", "64 kbit/s", "96 kbit/s"};
    QTest::newRow("below every offered rate")
        << 16000 << QStringList{"16 kbit/s", "32 kbit/s", "64 kbit/s", "96 kbit/s"};
}

void tst_AoIPCallPage::opusBitRateRowsListTheRunningRateOnce()
{
    QFETCH(int, running);
    QFETCH(QStringList, rows);
    QVERIFY(makePage(1));
    m_rig.fake().setParam("audio", "", "bitrate", "32000,64000,96000");
    // The running rate is the last field of the codec text, so a running rate of 48000 gives
    // "OPUS/48000/mono/48000".
    placeRunningCall("7", "OPUS/48000/mono/" + std::to_string(running));
    TComAudioConnection* call = TComDevice::instance()->audioConnectionForCodec(1);
    QVERIFY(call);
    QCOMPARE(call->txCodec.alg, int(CodecOPUS));

    QTest::mouseClick(button(m_page, "codingButton"), Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QCOMPARE(rowTexts(popup), rows);
    // The row of the running rate is preselected; its id is the rate in bit/s.
    QVERIFY(popup->current());
    QCOMPARE(popup->current()->id, running);
    // The last PARAM request is the read of the offered rates, and it must not name a network.
    const auto bitrateRequest = lastRequest(m_rig.fake(), "PARAM", "");
    QCOMPARE(bitrateRequest.count("network"), std::size_t(0));

    // Choosing 96000 sends it as user info on the call's id rather than as a device parameter.
    popup->setCurrent(popup->findSelectable(96000));
    QVERIFY(PopupHelper::closePopup(popup, 0));
    QCOMPARE(m_rig.fake().count("DO", "send_user_info"), 1);
    const Values expected{
        {"action", "send_user_info"}, {"id", "7"}, {"info", "AT#AVTXBITRATE=96000;"}};
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "send_user_info"), expected);
}

void tst_AoIPCallPage::automaticBitRateIsReportedNotChanged()
{
    QVERIFY(makePage(1));
    placeRunningCall("7", "OPUS/48000/mono/64000");
    // A second event for the same call switches automatic bit rate on, with different codecs per
    // direction. The tx rate 96000 is shown as 96kbit/s in stereo, and the rx rate 48000 as
    // 48kbit/s in mono.
    QVERIFY(m_rig.callEvent("1000-call active", {{"id", "7"},
                                                 {"network", "eth.0"},
                                                 {"codec_tx", "OPUS/48000/stereo/96000"},
                                                 {"codec_rx", "OPUS/48000/mono/48000"},
                                                 {"auto_bitrate", "on"}}));
    // The requests are cleared so that the empty check covers only what the click sends.
    m_rig.fake().clearRequests();
    QTest::mouseClick(button(m_page, "codingButton"), Qt::LeftButton);
    // With automatic bit rate on, the button only reports the running codecs: it opens no popup
    // and sends no request.
    QVERIFY(!PopupHelper::openPopup());
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(m_rig.messages.size(), std::size_t(1));
    const QString opus = QSelvaneLocalize::codecName(CodecOPUS);
    QCOMPARE(m_rig.messages[0].first,
             QStringLiteral("Auto bit rate is active\n\nTx: %1 %2 96kbit/s\nRx: %1 %3 48kbit/s")
                 .arg(opus, QSelvaneLocalize::channelModeName(StereoMode),
                      QSelvaneLocalize::channelModeName(MonoMode)));

    // Another coding than Opus has no bit-rate choice.
    QVERIFY(m_rig.callEvent(
        "1000-call active",
        {{"id", "7"}, {"network", "eth.0"}, {"codec_tx", "G722"}, {"auto_bitrate", "off"}}));
    // G722 offers no bit-rate rows, and the message count staying at one shows that the click
    // reports nothing either.
    QTest::mouseClick(button(m_page, "codingButton"), Qt::LeftButton);
    QVERIFY(!PopupHelper::openPopup());
    QCOMPARE(m_rig.messages.size(), std::size_t(1));
}

void tst_AoIPCallPage::networkChoiceWritesTheDeviceNetwork_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    // Each row gives the button, the popup title, the demo device's current network for that
    // button, the choice, the device key written and the button text expected afterwards.
    QTest::newRow("primary") << true << "Primary Network"
                             << "eth.0"
                             << "wifi.0"
                             << "default_network"
                             << "Wi-Fi";
    QTest::newRow("secondary") << false << "Secondary Network"
                               << "wifi.0"
                               << "mobile.0"
                               << "secondary_network"
                               << "Mobile (int 1)";
}

void tst_AoIPCallPage::networkChoiceWritesTheDeviceNetwork()
{
    QFETCH(bool, primary);
    QFETCH(QString, title);
    QFETCH(QString, current);
    QFETCH(QString, chosen);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QVERIFY(makePage(1));
    // Before the change, the button text is the localised name of the current network's code.
    QSelvaneButton* interface = primary ? m_page->interfaceButton1 : m_page->interfaceButton2;
    QCOMPARE(interface->text(),
             QSelvaneLocalize::networkName(TComDevice::networkCode(current.toStdString())));

    QTest::mouseClick(interface, Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QCOMPARE(popup->titleLabel->text(), title);
    // Every network of the device but the AoIP module itself.
    QCOMPARE(rowTexts(popup),
             (QStringList{"Ethernet", "Ethernet (aux)", "Mobile (int 1)", "Wi-Fi"}));
    QVERIFY(popup->current());
    // Rows are identified by network code, so the current row is found by converting the device's
    // network name.
    QCOMPARE(popup->current()->id, TComDevice::networkCode(current.toStdString()));

    popup->setCurrent(popup->findSelectable(TComDevice::networkCode(chosen.toStdString())));
    // The requests are cleared after the choice and before the close, so lastRequestWith finds the
    // write that confirming causes.
    m_rig.fake().clearRequests();
    QVERIFY(PopupHelper::closePopup(popup, 0));
    const Values write = lastRequestWith(m_rig.fake(), key.toStdString());
    // The write puts the network name under the button's key on the "network" target, and the fake
    // device keeps it, as the param read shows.
    QCOMPARE(write.at(key.toStdString()), chosen.toStdString());
    QCOMPARE(write.at("target"), std::string("network"));
    QCOMPARE(m_rig.fake().param("network", "", key.toStdString()), chosen.toStdString());
    QCOMPARE(interface->text(), shown);
    QCOMPARE(m_rig.messages.size(), std::size_t(1));
    // One message announces the change, with 1000 as its second member.
    QCOMPARE(m_rig.messages[0].first, QStringLiteral("Applying changes..."));
    QCOMPARE(m_rig.messages[0].second, 1000);
}

void tst_AoIPCallPage::networkChoiceIsRefusedDuringACall()
{
    QVERIFY(makePage(1));
    dial(QStringLiteral("sip:desk@10.0.0.9"));
    m_rig.fake().on("DO", "con").reply({{"id", "7"}});
    // A call is placed first, so the change meets a running connection.
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);

    // The device refusing the change is reported too; here the call stops it first.
    QTest::mouseClick(m_page->interfaceButton1, Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    popup->setCurrent(popup->findSelectable(TComDevice::networkCode("wifi.0")));
    m_rig.fake().clearRequests();
    QVERIFY(PopupHelper::closePopup(popup, 0));
    // The page itself refuses: nothing is sent, the device keeps eth.0, and the newest message
    // gives the reason.
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(m_rig.fake().param("network", "", "default_network"), std::string("eth.0"));
    QCOMPARE(m_rig.messages.back().first,
             QStringLiteral("Cannot apply changes\n(a connection is established)"));
}

void tst_AoIPCallPage::historyEntriesAreShownAndDialledUnchanged_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    // The demo history holds these four entries in this order. The rows check that a port,
    // separators and a backslash are shown and dialled as they are; in "sip:o\\b@host" the C++
    // escape leaves a single backslash in the text.
    QTest::newRow("first") << 0 << "sip:studio-a@sip.brindlemor.net";
    QTest::newRow("port") << 1 << "sip:newsdesk@10.20.0.14:5062";
    QTest::newRow("wire separators") << 2 << "sip:remote;transport=tcp@sip.brindlemor.net";
    QTest::newRow("escaped backslash") << 3 << "sip:o\\b@host";
}

void tst_AoIPCallPage::historyEntriesAreShownAndDialledUnchanged()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QVERIFY(makePage(1));

    QTest::mouseClick(button(m_page, "historyButton"), Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QCOMPARE(rowTexts(popup).size(), 4);
    QCOMPARE(rowTexts(popup).at(row), entry);
    // Without a number yet the first entry is offered.
    QCOMPARE(popup->current()->id, 0);
    popup->setCurrent(popup->findSelectable(row));
    QVERIFY(PopupHelper::closePopup(popup, 0));

    // After the choice, the tile shows the entry, the rig records it as the number, and the tile
    // is ready to call.
    QCOMPARE(m_page->callPanel->numberLabel->text(), entry);
    QCOMPARE(m_rig.numbers.back().value, entry);
    QCOMPARE(m_page->callPanel->callState, int(ISelvaneStatusPanel::CallIndicationReady));

    m_rig.fake().on("DO", "con").reply({{"id", "9"}});
    QTest::mouseClick(m_page->callPanel, Qt::LeftButton);
    // The con request carries the entry unchanged as remote_addr.
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "con").at("remote_addr"), entry.toStdString());

    // Asked again, the entry in use is the one offered.
    TComDevice::instance()->removeAllConnections();
    // With the connections removed, the page has no call when the history opens again, and the row
    // chosen before is now preselected.
    QTest::mouseClick(button(m_page, "historyButton"), Qt::LeftButton);
    popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QCOMPARE(popup->current()->id, row);
    QVERIFY(PopupHelper::closePopup(popup, 1));
}

void tst_AoIPCallPage::accountRowsShowTheirCodecsAccounts_data()
{
    QTest::addColumn<int>("codec");
    // The user is written to the device before the page is made, so the rows show it on first
    // display.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("row1");
    QTest::addColumn<QString>("row2");
    QTest::newRow("stream 1") << 1 << "studio-a"
                              << "studio-a@sip.brindlemor.net"
                              << "reporter-2@sip.brindlemor.net";
    // On stream 2 the first row shows the account that stream 1 shows second, and the second row
    // stays empty.
    QTest::newRow("stream 2") << 2 << "studio-a"
                              << "reporter-2@sip.brindlemor.net"
                              << "";
    // A user containing markup must appear as literal text; the plain-text format checked below
    // keeps the label from rendering it.
    QTest::newRow("markup in a device text") << 1 << "<b>desk</b>"
                                             << "<b>desk</b>@sip.brindlemor.net"
                                             << "reporter-2@sip.brindlemor.net";
}

void tst_AoIPCallPage::accountRowsShowTheirCodecsAccounts()
{
    QFETCH(int, codec);
    QFETCH(QString, user);
    QFETCH(QString, row1);
    QFETCH(QString, row2);
    m_rig.fake().setParam("network", "aoip", "sip_user", user.toStdString());
    QVERIFY(makePage(codec));
    QCOMPARE(m_page->accountPanel1->accountLabel->text(), row1);
    QCOMPARE(m_page->accountPanel2->accountLabel->text(), row2);
    QCOMPARE(m_page->accountPanel1->accountLabel->textFormat(), Qt::PlainText);
    // The heading names the streamer after the stream number.
    QCOMPARE(m_page->streamerLabel->text(),
             codec == 1 ? QStringLiteral("Streamer 1") : QStringLiteral("Streamer 2"));
}

void tst_AoIPCallPage::accountSettingsOpenTheRightAccount_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("page"); // -1: none
    // On stream 1 the rows open accounts 1 and 2. On stream 2 the first row opens account 2 and
    // the second row opens nothing.
    QTest::newRow("stream 1, primary") << 1 << 1 << int(QSelvane::PageSipAccount1);
    QTest::newRow("stream 1, secondary") << 1 << 2 << int(QSelvane::PageSipAccount2);
    QTest::newRow("stream 2, primary") << 2 << 1 << int(QSelvane::PageSipAccount2);
    QTest::newRow("stream 2, secondary") << 2 << 2 << -1;
}

void tst_AoIPCallPage::accountSettingsOpenTheRightAccount()
{
    QFETCH(int, codec);
    QFETCH(int, row);
    QFETCH(int, page);
    QVERIFY(makePage(codec));
    QSelvaneSipAccountPanel* panel = row == 1 ? m_page->accountPanel1 : m_page->accountPanel2;
    QTest::mouseClick(panel->settingsButton, Qt::LeftButton);
    if (page < 0) {
        QVERIFY(m_rig.pages.empty());
    } else {
        QCOMPARE(m_rig.pages.size(), std::size_t(1));
        QCOMPARE(int(m_rig.pages[0]), page);
    }

    // A row that does not sit on a call page asks for nothing.
    QSelvaneSipAccountPanel loose(1);
    QTest::mouseClick(loose.settingsButton, Qt::LeftButton);
    QCOMPARE(m_rig.pages.size(), std::size_t(page < 0 ? 0 : 1));
}

void tst_AoIPCallPage::codingButtonWithoutCallDependsOnTheAccessLevel_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("page"); // -1: none
    // Operators get no page; experts and administrators go to the stream's coding page.
    QTest::newRow("operator") << 1 << int(QSelvane::OperatorLevel) << -1;
    QTest::newRow("expert, stream 1")
        << 1 << int(QSelvane::ExpertLevel) << int(QSelvane::PageCodec1);
    QTest::newRow("administrator, stream 2")
        << 2 << int(QSelvane::AdministratorLevel) << int(QSelvane::PageCodec2);
}

void tst_AoIPCallPage::codingButtonWithoutCallDependsOnTheAccessLevel()
{
    QFETCH(int, codec);
    QFETCH(int, level);
    QFETCH(int, page);
    QVERIFY(makePage(codec));
    // The level is set after the page is made and before the click, so the level in force when the
    // button is pressed is the one that counts.
    QSelvane::accessLevel = level;
    QTest::mouseClick(button(m_page, "codingButton"), Qt::LeftButton);
    if (page < 0)
        QVERIFY(m_rig.pages.empty());
    else
        QCOMPARE(m_rig.pages, std::vector<QSelvane::Page>{QSelvane::Page(page)});
}

QTEST_MAIN(tst_AoIPCallPage)
#include "tst_aoipcallpage.moc"
