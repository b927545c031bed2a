// The voice call page (page 4) against the demo device over loopback: the
// module tiles after login, the PIN outcomes, typing and placing a voice
// call on the selected module, hanging up, choosing a module, the number
// history and the status operations of the voice codec.

#include "CallRig.h"
#include "PopupHelper.h"
#include "QSelvaneButton.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneMessage.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneVoiceCallPage.h"
#include "QSelvaneVoiceCallPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {

using Values = FakeDevice::Values;

// PIN writes (a "pin" value, not a read of the PIN state).
int pinWrites(const FakeDevice& device)
{
    // pinOutcomes clears the recorded requests first, so only the writes caused by its own PIN
    // entry are counted, and each request counts at most once.
    int count = 0;
    for (const auto& request : device.requests())
        count += request.has("pin") ? 1 : 0;
    return count;
}

// Looks the button up by object name among all descendants of the page; Qt gives null when none
// has that name.
QSelvaneButton* button(QWidget* page, const QString& name)
{
    return page->findChild<QSelvaneButton*>(name);
}

// The outline colour lives in the brush of the Window role of the tile's palette: green for a
// module past its PIN, grey 127,127,127 otherwise.
QColor outline(QWidget* tile)
{
    return tile->palette().brush(QPalette::Window).color();
}

// White marks a registered module, red one that is not.
QColor text(QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every one, so
// each test gets a freshly started rig and a new page; a _data slot feeds rows to the slot of the
// same name.
class tst_VoiceCallPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modulesShowTheirStateAfterLogin();
    void aDeviceWithoutModulesOpensNone();
    void pinOutcomes_data();
    void pinOutcomes();
    void anAcceptedPinRegistersWithTheNetworksNews();
    void aTypedNumberIsCalledOnTheSelectedModule();
    void aFailedVoiceCallShowsTheCause();
    void moduleSelectionFollowsTheModulesAndTheCall();
    void historyNumbersAreTakenUnchanged();
    void statusOperationsConcernTheVoiceCodecOnly();

private:
    // Mounts a fresh page, clears its view, runs the rig's initialise and shows the screen;
    // returns null when initialise fails, so QVERIFY(makePage()) stops the test there.
    QSelvaneVoiceCallPage* makePage();
    void typeNumber(const QString& keys);
    void registerModule2(const std::string& registration);

    // Besides the fake device, the rig records the messages and hides the page asks for, the
    // numbers it reports and the calls it opens, which the tests read directly.
    CallRig m_rig;
    // Page of the current test, set by makePage or by the test itself.
    QSelvaneVoiceCallPage* m_page = nullptr;
};

void tst_VoiceCallPage::init()
{
    // Fails the test with the rig's own error text if the loopback setup cannot start.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void tst_VoiceCallPage::cleanup()
{
    // Cleared before the rig stops, so no later test starts with a pointer to a page of a stopped
    // rig.
    m_page = nullptr;
    m_rig.stop();
}

QSelvaneVoiceCallPage* tst_VoiceCallPage::makePage()
{
    // The page is mounted and watched before initialise, so what initialise reads from the device
    // reaches it; resetView first blanks the tiles, so every value a test sees comes from that
    // read.
    m_page = m_rig.mount(new QSelvaneVoiceCallPage);
    m_rig.watch(m_page);
    m_page->resetView();
    if (!m_rig.initialise())
        return nullptr;
    m_rig.showScreen();
    return m_page;
}

void tst_VoiceCallPage::typeNumber(const QString& keys)
{
    // Each character clicks the key button named "key" plus that character, e.g. "+44" clicks
    // key+, key4 and key4 in turn.
    for (const QChar key : keys)
        QTest::mouseClick(button(m_page, QStringLiteral("key") + key), Qt::LeftButton);
}

// The network reports module 2 (past its PIN) with that registration.
void tst_VoiceCallPage::registerModule2(const std::string& registration)
{
    // Only a "registered" state comes with an operator name, which the tile then shows; any other
    // state, such as "123-not registered", is sent as it stands.
    FakeDevice::Values values{{"registration_state", registration}};
    if (registration == "registered")
        values["operator_long"] = "Orvane";
    // The report concerns network mobile.1, the second module (calls on module 1 go out on
    // mobile.0), and is handed to the page's handleInfo.
    QVERIFY(m_rig.networkInfo("mobile.1", values,
                              [this](const RpcParams& info) { m_page->handleInfo(info); }));
}

void tst_VoiceCallPage::modulesShowTheirStateAfterLogin()
{
    QVERIFY(makePage());
    QSelvaneVoiceCallPanel* tile1 = m_page->modulePanel1;
    QSelvaneVoiceCallPanel* tile2 = m_page->modulePanel2;
    // Module 1 is registered after login: operator name and SIM number, a green outline of width 6
    // as the selected module, and white text.
    QCOMPARE(tile1->stateLabel->text(), QStringLiteral("Vastel Mobile"));
    QCOMPARE(tile1->simLabel->text(), QStringLiteral("SIM +447700900461"));
    QCOMPARE(outline(tile1), QColor(Qt::green));
    QCOMPARE(text(tile1->stateLabel), QColor(Qt::white));
    // Module 2 still needs its PIN: a blank SIM line, a grey outline of width 2 and red text.
    QCOMPARE(tile2->stateLabel->text(), QStringLiteral("PIN REQUIRED"));
    QCOMPARE(tile2->simLabel->text(), QStringLiteral(" "));
    QCOMPARE(outline(tile2), QColor(127, 127, 127));
    QCOMPARE(text(tile2->stateLabel), QColor(Qt::red));
    QCOMPARE(tile1->outlineWidth, 6);
    QCOMPARE(tile2->outlineWidth, 2);
    // Operator names and numbers come from the device.
    QCOMPARE(tile1->stateLabel->textFormat(), Qt::PlainText);
    QCOMPARE(tile1->simLabel->textFormat(), Qt::PlainText);

    // A new login forgets the modules until the device is read again.
    m_page->resetView();
    QCOMPARE(tile1->stateLabel->text(), QStringLiteral(" "));
    QCOMPARE(outline(tile1), QColor(127, 127, 127));
    // The controller state goes back to MobileUnknown along with the tile text and outline.
    QCOMPARE(tile1->controller.state(), int(TComMobileController::MobileUnknown));
}

void tst_VoiceCallPage::aDeviceWithoutModulesOpensNone()
{
    // These device options list no mobile module, so neither tile gets a controller state or text
    // after login.
    m_rig.fake().setParam("general", "", "device_opts", "ip_dcodec,wifi,record_1");
    QVERIFY(makePage());
    QCOMPARE(m_page->modulePanel1->controller.state(), int(TComMobileController::MobileUnknown));
    QCOMPARE(m_page->modulePanel2->controller.state(), int(TComMobileController::MobileUnknown));
    QCOMPARE(m_page->modulePanel1->stateLabel->text(), QStringLiteral(" "));

    typeNumber(QStringLiteral("0612"));
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    // With no module open, the typed number leads to no "con" request.
    QCOMPARE(m_rig.fake().count("DO", "con"), 0);
}

void tst_VoiceCallPage::pinOutcomes_data()
{
    // Each row gives the PIN typed, whether the keyboard is confirmed, how the device answers, the
    // messages shown in order, how many hides the rig is asked for and the tile's text afterwards.
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("device"); // "demo": 1234 accepted; or the refusal text
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("hides");
    QTest::addColumn<QString>("tileText");

    const QString applying = QStringLiteral("Applying PIN code...");
    // The demo device accepts 1234: only the applying message is shown, it is hidden once, and the
    // tile moves on to NOT REGISTERED.
    QTest::newRow("accepted") << "1234" << true << "demo" << QStringList{applying} << 1
                              << "NOT REGISTERED";
    // The demo's refusal of 0000 gives its own message, while the refusals with a cause (124 and
    // 115 below) give the general one; in all three nothing is hidden and the tile still asks for
    // the PIN.
    QTest::newRow("wrong PIN") << "0000" << true << "demo"
                               << QStringList{applying, "Wrong PIN code!"} << 0 << "PIN REQUIRED";
    QTest::newRow("PUK required") << "0000" << true << "124-puk required"
                                  << QStringList{applying, "Failed to apply PIN code!"} << 0
                                  << "PIN REQUIRED";
    QTest::newRow("other refusal")
        << "1234" << true << "115-resource busy"
        << QStringList{applying, "Failed to apply PIN code!"} << 0 << "PIN REQUIRED";
    // An empty PIN and a cancelled keyboard send nothing and show nothing.
    QTest::newRow("empty PIN") << "" << true << "demo" << QStringList{} << 0 << "PIN REQUIRED";
    QTest::newRow("cancelled") << "1234" << false << "demo" << QStringList{} << 0 << "PIN REQUIRED";
}

void tst_VoiceCallPage::pinOutcomes()
{
    QFETCH(QString, pin);
    QFETCH(bool, confirmed);
    QFETCH(QString, device);
    QFETCH(QStringList, messages);
    QFETCH(int, hides);
    QFETCH(QString, tileText);
    QVERIFY(makePage());
    // For the refusal rows the fake answers the "pin" PARAM write with that text, e.g.
    // "115-resource busy".
    if (device != QLatin1String("demo"))
        m_rig.fake().on("PARAM", "", "pin").fail(device.toStdString());
    // Requests of the login are dropped, so pinWrites and lastRequest see only what this PIN entry
    // sends.
    m_rig.fake().clearRequests();

    // Clicking the tile of module 2, which needs its PIN, opens the virtual keyboard titled "PIN
    // Code".
    QTest::mouseClick(m_page->modulePanel2, Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->label.text(), QStringLiteral("PIN Code"));
    keyboard->lineEdit.setText(pin);
    // Button 0 confirms the keyboard, button 1 cancels it.
    QVERIFY(PopupHelper::closePopup(keyboard, confirmed ? 0 : 1));

    QStringList shown;
    for (const auto& message : m_rig.messages) {
        shown << message.first;
        QCOMPARE(message.second, 0);
    }
    QCOMPARE(shown, messages);
    QCOMPARE(m_rig.hides, hides);
    // A PIN is written exactly when a message appeared: one write in the four confirmed non-empty
    // rows, none in the empty and cancelled ones.
    QCOMPARE(pinWrites(m_rig.fake()), messages.isEmpty() ? 0 : 1);
    if (!messages.isEmpty()) {
        // That write is the last request and goes to mobile.1 with the PIN as typed.
        const auto& write = m_rig.fake().lastRequest();
        QCOMPARE(write.network, std::string("mobile.1"));
        QCOMPARE(write.value("pin"), pin.toStdString());
    }
    QCOMPARE(m_page->modulePanel2->stateLabel->text(), tileText);
    // Still asking for the PIN (or registering): module 1 stays selected.
    QCOMPARE(m_page->moduleIndex, 1);
}

void tst_VoiceCallPage::anAcceptedPinRegistersWithTheNetworksNews()
{
    QVERIFY(makePage());
    QSelvaneVoiceCallPanel* tile = m_page->modulePanel2;
    // The notifications of the device reach the page as the window hands
    // them on: after the facade has finished receiving them.
    connect(zel::CCom::instance(), &zel::CCom::messageReceived, m_page,
            [this](const RpcMessage& message) {
                const RpcParams params = message.params();
                // The params are copied into the queued call, which runs on a later pass of the
                // event loop with the page as its context, so it is dropped if the page is
                // destroyed first.
                QTimer::singleShot(0, m_page, [this, params] { m_page->handleInfo(params); });
            });

    QTest::mouseClick(tile, Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    keyboard->lineEdit.setText(QStringLiteral("1234"));
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
    // Accepted, but the module still reports the PIN: grey with red text.
    QCOMPARE(tile->stateLabel->text(), QStringLiteral("NOT REGISTERED"));
    QCOMPARE(outline(tile), QColor(127, 127, 127));
    QCOMPARE(text(tile->stateLabel), QColor(Qt::red));

    // The device's later notification about mobile.1 arrives through the queued handler; the test
    // polls for up to 5000 ms until the tile shows the operator.
    QTRY_COMPARE_WITH_TIMEOUT(tile->stateLabel->text(), QStringLiteral("Orvane"), 5000);
    QCOMPARE(tile->simLabel->text(), QStringLiteral("SIM +33612345098"));
    QCOMPARE(outline(tile), QColor(Qt::green));
    QCOMPARE(text(tile->stateLabel), QColor(Qt::white));
}

void tst_VoiceCallPage::aTypedNumberIsCalledOnTheSelectedModule()
{
    QVERIFY(makePage());
    // Fourteen characters, then one backspace removes the trailing 9, leaving +441632960123.
    typeNumber(QStringLiteral("+4416329601239"));
    QTest::mouseClick(button(m_page, QStringLiteral("backspaceButton")), Qt::LeftButton);
    const QString number = QStringLiteral("+441632960123");
    QCOMPARE(m_page->numberEdit->text(), number);
    // The page keeps the edited number as voiceNumber and reports it to the rig for the voice
    // codec and the voice family.
    QCOMPARE(m_page->voiceNumber, number);
    QCOMPARE(m_rig.numbers.back().codec, int(QSelvane::CodecVoice));
    QCOMPARE(m_rig.numbers.back().value, number);
    QCOMPARE(m_rig.numbers.back().family, int(TComDevice::VoiceFamily));

    // The fake answers the next "con" with call id 12.
    m_rig.fake().on("DO", "con").reply({{"id", "12"}});
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    // The call goes out on mobile.0, the network of module 1, which is selected after login.
    const Values expected{{"action", "con"},
                          {"comm_link", "coord_line"},
                          {"remote_addr", number.toStdString()},
                          {"network", "mobile.0"}};
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "con"), expected);
    // The reply's id becomes the id of the AudioCoordLine connection the device now holds, and the
    // rig has recorded exactly that one call.
    auto* call = static_cast<TComAudioConnection*>(
        TComDevice::instance()->findConnectionByType(TComBaseConnection::AudioCoordLine));
    QVERIFY(call);
    QCOMPARE(call->id, 12);
    QCOMPARE(m_rig.calls, std::vector<TComAudioConnection*>{call});

    // The window reports the call in progress: the number is locked.
    m_page->setCallState(QSelvane::CodecVoice, ISelvaneStatusPanel::CallIndicationProgress);
    QVERIFY(m_page->numberEdit->isReadOnly());
    // While the field is read-only, a key and a backspace leave the number as it was.
    typeNumber(QStringLiteral("5"));
    QTest::mouseClick(button(m_page, QStringLiteral("backspaceButton")), Qt::LeftButton);
    QCOMPARE(m_page->numberEdit->text(), number);

    // With a call in progress the call button asks before hanging up; OK sends "dcon" with call id
    // 12 on the same network, which the test polls for.
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    auto* ask = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(ask);
    QCOMPARE(ask->text(), QStringLiteral("Are you sure you want to hang up?"));
    QVERIFY(PopupHelper::clickButton(ask, QStringLiteral("OK")));
    QTRY_COMPARE(m_rig.fake().count("DO", "dcon"), 1);
    const Values hangUp{{"action", "dcon"}, {"id", "12"}, {"network", "mobile.0"}};
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "dcon"), hangUp);

    // Ready again: the number can be edited.
    m_page->setCallState(QSelvane::CodecVoice, ISelvaneStatusPanel::CallIndicationReady);
    QVERIFY(!m_page->numberEdit->isReadOnly());
}

void tst_VoiceCallPage::aFailedVoiceCallShowsTheCause()
{
    QVERIFY(makePage());
    typeNumber(QStringLiteral("0612"));
    // The fake refuses the call with cause 115; the page shows one message naming the localized
    // text of that cause and opens no connection.
    m_rig.fake().on("DO", "con").fail("115-resource busy");
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    QVERIFY(!TComDevice::instance()->findConnectionByType(TComBaseConnection::AudioCoordLine));
    QVERIFY(m_rig.calls.empty());
    QCOMPARE(m_rig.messages.size(), std::size_t(1));
    QCOMPARE(m_rig.messages[0].first, QStringLiteral("Failed to initiate call\n(%1)")
                                          .arg(QSelvaneLocalize::instance().causeText(115)));

    // A reply that names no valid call id makes no call either.
    m_rig.fake().on("DO", "con").reply({{"id", "twelve"}});
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    QVERIFY(!TComDevice::instance()->findConnectionByType(TComBaseConnection::AudioCoordLine));
    QVERIFY(m_rig.calls.empty());
}

void tst_VoiceCallPage::moduleSelectionFollowsTheModulesAndTheCall()
{
    QVERIFY(makePage());
    // The selected module's tile does nothing; module 2 asks for its PIN.
    QTest::mouseClick(m_page->modulePanel1, Qt::LeftButton);
    // No popup opens and module 1 stays selected.
    QVERIFY(!PopupHelper::openPopup());
    QCOMPARE(m_page->moduleIndex, 1);

    // Not registered: it can be chosen, but no call leaves by it.
    registerModule2("123-not registered");
    QCOMPARE(m_page->modulePanel2->stateLabel->text(), QStringLiteral("NOT REGISTERED"));
    // Past its PIN the outline turns green, but the red text marks the module as unregistered.
    QCOMPARE(outline(m_page->modulePanel2), QColor(Qt::green));
    QCOMPARE(text(m_page->modulePanel2->stateLabel), QColor(Qt::red));
    // Clicking the tile now selects module 2 instead of asking for a PIN, and the wide outline
    // moves to it.
    QTest::mouseClick(m_page->modulePanel2, Qt::LeftButton);
    QCOMPARE(m_page->moduleIndex, 2);
    QCOMPARE(m_page->modulePanel2->outlineWidth, 6);
    QCOMPARE(m_page->modulePanel1->outlineWidth, 2);
    typeNumber(QStringLiteral("0612"));
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    // The call button sends nothing while the selected module is not registered.
    QCOMPARE(m_rig.fake().count("DO", "con"), 0);

    // Once registered, the same typed number goes out on mobile.1.
    registerModule2("registered");
    QCOMPARE(m_page->modulePanel2->stateLabel->text(), QStringLiteral("Orvane"));
    m_rig.fake().on("DO", "con").reply({{"id", "14"}});
    QTest::mouseClick(m_page->callButton, Qt::LeftButton);
    QCOMPARE(lastRequest(m_rig.fake(), "DO", "con").at("network"), std::string("mobile.1"));

    // During the call the other module cannot be chosen.
    QTest::mouseClick(m_page->modulePanel1, Qt::LeftButton);
    QCOMPARE(m_page->moduleIndex, 2);
}

void tst_VoiceCallPage::historyNumbersAreTakenUnchanged()
{
    QVERIFY(makePage());
    // The history button opens a selection popup listing the stored numbers in this order, with
    // the first (id 0) current.
    QTest::mouseClick(button(m_page, QStringLiteral("historyButton")), Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QStringList rows;
    for (auto* row : popup->list->findChildren<QSelvaneMenuSelectable*>())
        rows << row->label->text();
    QCOMPARE(rows, (QStringList{"+441632960123", "+33155550147", "0612345678"}));
    QCOMPARE(popup->current()->id, 0);
    // Choosing id 1 and confirming puts +33155550147 in the number field as listed, and the rig is
    // told of it as a voice-family number.
    popup->setCurrent(popup->findSelectable(1));
    QVERIFY(PopupHelper::closePopup(popup, 0));
    QCOMPARE(m_page->numberEdit->text(), QStringLiteral("+33155550147"));
    QCOMPARE(m_rig.numbers.back().value, QStringLiteral("+33155550147"));
    QCOMPARE(m_rig.numbers.back().family, int(TComDevice::VoiceFamily));
}

void tst_VoiceCallPage::statusOperationsConcernTheVoiceCodecOnly()
{
    // Mounted without initialise, so only the page's status operations run, with no device read.
    m_page = m_rig.mount(new QSelvaneVoiceCallPage);
    // A voice-codec number of the voice family is kept as voiceNumber; one given with family -1 is
    // what remoteNumber answers for IpFamily; a number for Stream1 is dropped.
    m_page->setRemoteNumber(QSelvane::CodecVoice, QStringLiteral("0612"), TComDevice::VoiceFamily);
    m_page->setRemoteNumber(QSelvane::CodecVoice, QStringLiteral("sip:x@y"), -1);
    m_page->setRemoteNumber(QSelvane::CodecStream1, QStringLiteral("ignored"), 0);
    QCOMPARE(m_page->remoteNumber(QSelvane::CodecVoice, TComDevice::VoiceFamily),
             QStringLiteral("0612"));
    QCOMPARE(m_page->remoteNumber(QSelvane::CodecVoice, TComDevice::IpFamily),
             QStringLiteral("sip:x@y"));
    QVERIFY(m_page->remoteNumber(QSelvane::CodecStream1, TComDevice::VoiceFamily).isEmpty());
    // The field shows the last number set for the voice codec, here the IP one.
    QCOMPARE(m_page->numberEdit->text(), QStringLiteral("sip:x@y"));

    // A call state of another codec does not lock the field, and resetting Stream2 keeps the
    // numbers.
    m_page->setCallState(QSelvane::CodecStream1, ISelvaneStatusPanel::CallIndicationEstablished);
    QVERIFY(!m_page->numberEdit->isReadOnly());
    m_page->resetCall(QSelvane::CodecStream2);
    QCOMPARE(m_page->voiceNumber, QStringLiteral("0612"));
    // Resetting the voice codec clears both numbers and the field.
    m_page->resetCall(QSelvane::CodecVoice);
    QVERIFY(m_page->voiceNumber.isEmpty());
    QVERIFY(m_page->otherNumber.isEmpty());
    QVERIFY(m_page->numberEdit->text().isEmpty());
}

// QTEST_MAIN runs every slot of tst_VoiceCallPage; the moc output for the class declared in this
// file is included below.
QTEST_MAIN(tst_VoiceCallPage)
#include "tst_voicecallpage.moc"
