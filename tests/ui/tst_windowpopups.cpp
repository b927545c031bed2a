// The device window's one message popup, against the demo device over
// loopback: a newer notice reuses the open one (its text and its time), a
// question replaces a notice and is replaced by nothing, the answer to the
// shutdown question, and the questions a drop of the link closes.

#include "QSelvaneConfirmAction.h"
#include "QSelvaneFolderPage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "TComRpcHelper.h"
#include "WindowRig.h"

#include <QElapsedTimer>
#include <QtTest>

class TestWindowPopups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noticeLooks();
    void newerNoticeReusesThePopup();
    void newerNoticeRestartsItsTime();
    void newerNoticeWithoutTimeStaysOpen();
    void sameTextChangesNothing();
    void hideClosesTheNotice();
    void questionReplacesNoticeAndStays();
    void questionAnswers_data();
    void questionAnswers();
    void dropClosesQuestions_data();
    void dropClosesQuestions();

private:
    // Every test reaches the window only through the rig, which init() starts and cleanup() stops
    // around each test function, so no popup or window state carries over from one test to the
    // next.
    QSelvaneWindow* window() const { return m_rig.window(); }
    // False when the popup closed within timeoutMs.
    static bool staysOpen(const QPointer<QSelvaneMessage>& popup, int timeoutMs)
    {
        // qWaitFor returns true as soon as the popup is deleted (the QPointer turns null) or
        // hidden, and false on timeout. A true result from staysOpen therefore always costs the
        // full timeoutMs, e.g. 800 ms in newerNoticeWithoutTimeStaysOpen.
        return !QTest::qWaitFor([&popup] { return popup.isNull() || !popup->isVisible(); },
                                timeoutMs);
    }

    WindowRig m_rig;
};

void TestWindowPopups::init()
{
    // A rig that fails to start fails the test at once with the rig's own error text.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestWindowPopups::cleanup()
{
    m_rig.stop();
}

void TestWindowPopups::noticeLooks()
{
    window()->showMessagePopup(QStringLiteral("Not connected!"));
    auto* popup = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(popup);
    // The popup found among the open top-level widgets must be the very object the window tracks
    // in messagePopup.
    QCOMPARE(popup, window()->messagePopup.data());
    // A notice carries no buttons; compare the CancelAndOk of a question.
    QCOMPARE(popup->buttons(), int(QSelvaneMessage::NoButton));
    QCOMPARE(popup->windowModality(), Qt::ApplicationModal);
    QCOMPARE(popup->parentWidget(), window());
    // The popup must sit centred over the window within a Manhattan distance of 4 pixels, e.g. an
    // offset of (3, 1) passes and (3, 2) fails.
    const QPoint centre = window()->mapToGlobal(window()->rect().center());
    QVERIFY((popup->geometry().center() - centre).manhattanLength() <= 4);
    // A click closes a notice, and the window lets go of it.
    QTest::mouseClick(popup, Qt::LeftButton);
    // Waiting for no popup and then finding messagePopup null shows the click deleted the notice
    // rather than just hiding it.
    QVERIFY(PopupHelper::waitForNoPopup());
    QVERIFY(window()->messagePopup.isNull());
}

void TestWindowPopups::newerNoticeReusesThePopup()
{
    // The tests treat a time of 0 as "no time": such a notice stays until something closes it.
    window()->showMessagePopup(QStringLiteral("System is restarting..."), 0);
    // Kept as a QPointer so that the second call can be checked to reuse this object rather than
    // delete and recreate it.
    QPointer<QSelvaneMessage> first = window()->messagePopup;
    QVERIFY(first);
    window()->showMessagePopup(QStringLiteral("Wrong password!"), 0);
    QCOMPARE(window()->messagePopup.data(), first.data());
    QCOMPARE(first->text(), QString("Wrong password!"));
    // Counting the visible message popups among all top-level widgets rules out a second notice
    // shown next to the reused one.
    int visible = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QSelvaneMessage*>(top) && top->isVisible())
            ++visible;
    QCOMPARE(visible, 1);
}

// A notice due to close in 5 s is given 300 ms by the newer one.
void TestWindowPopups::newerNoticeRestartsItsTime()
{
    window()->showMessagePopup(QStringLiteral("first"), 5000);
    QPointer<QSelvaneMessage> popup = window()->messagePopup;
    QElapsedTimer clock;
    clock.start();
    // The newer 300 ms replaces the 5000 ms still running on "first" instead of adding to it.
    window()->showMessagePopup(QStringLiteral("second"), 300);
    QVERIFY(!staysOpen(popup, 3000));
    // A close within 3 s is far earlier than the 5 s the first notice asked for, so the timing
    // came from the newer notice.
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(window()->messagePopup.isNull());
}

// A notice due to close soon stays when the newer one has no time.
void TestWindowPopups::newerNoticeWithoutTimeStaysOpen()
{
    window()->showMessagePopup(QStringLiteral("first"), 200);
    QPointer<QSelvaneMessage> popup = window()->messagePopup;
    window()->showMessagePopup(QStringLiteral("second"), 0);
    // The popup is still open after 800 ms, four times the 200 ms the first notice had, because a
    // time of 0 stopped its running timer. The popup now shows the newer text.
    QVERIFY(staysOpen(popup, 800));
    QCOMPARE(popup->text(), QString("second"));
}

// The same text again is no news: the running time goes on.
void TestWindowPopups::sameTextChangesNothing()
{
    window()->showMessagePopup(QStringLiteral("same"), 300);
    QPointer<QSelvaneMessage> popup = window()->messagePopup;
    window()->showMessagePopup(QStringLiteral("same"), 0);
    // Unlike newerNoticeWithoutTimeStaysOpen, the 0 here is ignored because the text is the same,
    // so the 300 ms keeps running and the popup closes.
    QVERIFY(!staysOpen(popup, 3000));
}

void TestWindowPopups::hideClosesTheNotice()
{
    window()->hideMessagePopup(); // nothing open: nothing happens
    window()->showMessagePopup(QStringLiteral("Releasing call..."), 0);
    QVERIFY(window()->messagePopup);
    window()->hideMessagePopup();
    // The window lets go of the popup as soon as hideMessagePopup returns, while the widget itself
    // is only waited for afterwards.
    QVERIFY(window()->messagePopup.isNull());
    QVERIFY(PopupHelper::waitForNoPopup());
}

void TestWindowPopups::questionReplacesNoticeAndStays()
{
    window()->showMessagePopup(QStringLiteral("System update started..."), 0);
    QPointer<QSelvaneMessage> notice = window()->messagePopup;
    window()->showConfirmPopup(QSelvaneWindow::ActionShutdown,
                               QStringLiteral("Are you sure you want to bring the system down?"));
    // The notice may be deleted or merely hidden, so both count as closed, and QTRY polls until
    // one holds.
    QTRY_VERIFY(notice.isNull() || !notice->isVisible());
    QPointer<QSelvaneMessage> question = window()->messagePopup;
    QVERIFY(question);
    // A question is always a new popup; it never reuses the notice.
    QVERIFY(question != notice);
    QCOMPARE(question->buttons(), int(QSelvaneMessage::CancelAndOk));
    // The window records which action the question's OK stands for.
    QCOMPARE(window()->pendingAction, int(QSelvaneWindow::ActionShutdown));

    // Later notices wait for the answer; they do not replace the question.
    window()->showMessagePopup(QStringLiteral("Call released"), 100);
    QCOMPARE(window()->messagePopup.data(), question.data());
    QCOMPARE(question->text(), QString("Are you sure you want to bring the system down?"));
    // The question outlives the notice's 100 ms by a wide margin. Its text still being the
    // question shows the notice was neither merged in nor queued over it.
    QVERIFY(staysOpen(question, 500));
    QCOMPARE(PopupHelper::openPopup<QSelvaneMessage>(), question.data());
}

void TestWindowPopups::questionAnswers_data()
{
    QTest::addColumn<QString>("answer");
    // The buttons are clicked by their text; "answer" is that text.
    QTest::addColumn<QString>("deviceSays"); // "OK" or an error reply
    // The number of DO shutdown requests the fake device must have received after the click.
    QTest::addColumn<int>("shutdownRequests");
    // The notice expected after the answer; an empty string means no popup at all.
    QTest::addColumn<QString>("message");

    QTest::newRow("cancelled") << "Cancel"
                               << "OK" << 0 << QString();
    QTest::newRow("confirmed") << "OK"
                               << "OK" << 1 << QString();
    // A traced row: OK sends one shutdown, the fake answers it with an error, and the window shows
    // "Failed to proceed!".
    QTest::newRow("confirmed, device refuses") << "OK"
                                               << "error" << 1 << "Failed to proceed!";
}

void TestWindowPopups::questionAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, deviceSays);
    QFETCH(int, shutdownRequests);
    QFETCH(QString, message);
    // Only the refusing row arms an error reply; the other rows get the fake device's normal
    // answer.
    if (deviceSays == "error")
        m_rig.fake().on("DO", "shutdown").errorReply(27);
    window()->showConfirmPopup(QSelvaneWindow::ActionShutdown, QStringLiteral("Shut down?"));
    auto* question = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(question);

    QVERIFY(PopupHelper::clickButton(question, answer));

    // The request travels over loopback after the click returns, so the count is polled.
    QTRY_COMPARE(m_rig.fake().count("DO", "shutdown"), shutdownRequests);
    // Any answer, Cancel or OK, clears the pending action.
    QCOMPARE(window()->pendingAction, -1);
    if (message.isEmpty()) {
        QVERIFY(PopupHelper::waitForNoPopup());
        QVERIFY(window()->messagePopup.isNull());
    } else {
        QCOMPARE(WindowRig::messageText(), message);
        // The refusal notice is a button-less popup held in messagePopup, like any other notice.
        QCOMPARE(window()->messagePopup->buttons(), int(QSelvaneMessage::NoButton));
    }
}

void TestWindowPopups::dropClosesQuestions_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("request"); // what OK would send; empty: nothing
    QTest::addColumn<bool>("closes");

    // Of the four rows, only the plain notice survives the drop.
    QTest::newRow("shutdown question of the device") << "shutdown"
                                                     << "shutdown" << true;
    QTest::newRow("confirmation of a page") << "page confirmation"
                                            << "delete" << true;
    QTest::newRow("question of a menu") << "menu question"
                                        << "restart" << true;
    QTest::newRow("notice") << "notice" << QString() << false;
}

// A question open when the link drops is gone with it: pressing OK once the
// link is back (to the same device or another) sends nothing.
void TestWindowPopups::dropClosesQuestions()
{
    QFETCH(QString, asked);
    QFETCH(QString, request);
    QFETCH(bool, closes);
    zel::CCom* com = zel::CCom::instance();
    // A page's slot as the pages write it: OK sends the action.
    const auto sendOnOk = [](QSelvanePopup* popup, const QString& action) {
        // The lambda captures the raw popup pointer, which is only safe while the popup lives. It
        // sends only when result is 0, which this slot takes as OK.
        return [popup, action] {
            if (popup->result != 0)
                return;
            RpcParams params(RpcParams::DoVerb);
            params.setValue("action", action.toStdString());
            zel::CCom::instance()->sendMsg(params, 0);
        };
    };
    // A QPointer, so a popup deleted by the drop reads as null instead of dangling.
    QPointer<QSelvanePopup> popup;
    if (asked == "shutdown") {
        window()->showConfirmPopup(QSelvaneWindow::ActionShutdown, QStringLiteral("Shut down?"));
        popup = window()->messagePopup.data();
    } else if (asked == "page confirmation") {
        auto* ask = new QSelvaneConfirmAction(window()->folderPage);
        ask->setMessage(QStringLiteral("Delete file"));
        ask->setupUi();
        // With the folder page as context object, Qt removes this connection if that page is
        // destroyed.
        QObject::connect(ask, &QSelvanePopup::popupClosed, window()->folderPage,
                         sendOnOk(ask, request));
        popup = ask;
    } else if (asked == "menu question") {
        auto* ask = new QSelvaneMessage(QStringLiteral("Restart?"), QSelvaneMessage::CancelAndOk,
                                        window()->settingsPage);
        QObject::connect(ask, &QSelvanePopup::popupClosed, window()->settingsPage,
                         sendOnOk(ask, request));
        popup = ask;
    } else {
        window()->showMessagePopup(QStringLiteral("System is restarting..."), 0);
        popup = window()->messagePopup.data();
    }
    QVERIFY(popup);
    // The page and menu popups are only built here, so the test shows them modal and centred the
    // way the window shows its own. The shutdown question and the notice are already visible.
    if (!popup->isVisible()) {
        popup->setWindowModality(Qt::ApplicationModal);
        popup->centreOver(window());
        popup->show();
    }
    QCOMPARE(PopupHelper::waitForPopup(), popup.data());

    // The fake closes the link from the device's side, and the test waits until the shared
    // connection object sees it.
    m_rig.fake().dropConnections();
    QTRY_COMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    // "Closed" means deleted or hidden. The notice row expects its popup still visible and ends
    // here.
    QCOMPARE(popup && popup->isVisible(), !closes);
    if (!closes)
        return;
    // The drop also forgets the shutdown action that the question was holding.
    QCOMPARE(window()->pendingAction, int(QSelvaneWindow::NoAction));

    QVERIFY(m_rig.reconnect());
    // Clearing after the reconnect keeps the reconnect's own requests out of the count below.
    m_rig.fake().clearRequests();
    if (popup)
        QVERIFY(!PopupHelper::clickButton(popup, QStringLiteral("OK")));
    // Everything sent before has arrived once the marker's answer is back.
    RpcParams marker(RpcParams::DoVerb);
    marker.setValue("action", "marker");
    QVERIFY(TComRpcHelper(com).call(marker, 5000));
    QCOMPARE(m_rig.fake().count("DO", request.toStdString()), 0);
    // The marker must be the only request logged since the clear, so nothing at all was sent, not
    // just the one action.
    QCOMPARE(int(m_rig.fake().requests().size()), 1);
}

QTEST_MAIN(TestWindowPopups)
#include "tst_windowpopups.moc"
