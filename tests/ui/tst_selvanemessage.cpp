// The message popup: its buttons, how each way of closing sets the result,
// the auto-close time and how a new text restarts or stops it.
#include "PopupHelper.h"
#include "QSelvaneButton.h"
#include "QSelvaneMessage.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

// Tests the message popup QSelvaneMessage: its look, which buttons its bits show, the result each
// way of closing leaves, and how the public duration field and setText drive its auto-close timer.
// Each test opens a message over a fresh owner window made in init, and cleanup closes any popup
// still open before that owner goes. The timer is found as the message's single direct QTimer
// child. Whenever that timer starts, duration is expected to be consumed, that is, reset to 0. OK
// gives result 0 and every other way of closing gives 1.
class tst_SelvaneMessage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsByBits_data();
    void buttonsByBits();
    void resultByWayOfClosing_data();
    void resultByWayOfClosing();
    void durationClosesByItself();
    void noDurationStaysOpen_data();
    void noDurationStaysOpen();
    void newTextRestartsOrStopsTime();
    void sameTextLeavesTimeAlone();
    void deviceTextIsPlain();

private:
    QSelvaneMessage* open(const QString& text, int buttons, int duration = 0);
    static QTimer* timerOf(QSelvaneMessage* message);

    // Shown top-level window that each message is a child of. It is remade for every test and
    // destroyed in cleanup only after the popups are closed.
    std::unique_ptr<QWidget> m_owner;
};

void tst_SelvaneMessage::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1280, 720);
    m_owner->show();
    // Mouse clicks at window coordinates only arrive once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
}

void tst_SelvaneMessage::cleanup()
{
    // Popups are closed first, while their owner still exists.
    QVERIFY(PopupHelper::closeAllPopups());
    m_owner.reset();
}

QSelvaneMessage* tst_SelvaneMessage::open(const QString& text, int buttons, int duration)
{
    auto* message = new QSelvaneMessage(text, buttons, m_owner.get());
    // Set before show, so the start on showing picks the value up; with the default 0 no
    // auto-close runs.
    message->duration = duration;
    message->setWindowModality(Qt::ApplicationModal);
    message->centreOver(m_owner.get());
    message->show();
    return message;
}

QTimer* tst_SelvaneMessage::timerOf(QSelvaneMessage* message)
{
    const QList<QTimer*> timers =
        message->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    // Zero or several timers give null, so a test fails rather than reading the wrong timer.
    return timers.size() == 1 ? timers.first() : nullptr;
}

void tst_SelvaneMessage::buttonsByBits_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("none") << 0 << QStringList();
    // Bit 1 adds Cancel and bit 2 adds OK; with both, Cancel stands left of OK.
    QTest::newRow("cancel") << 1 << QStringList{"Cancel"};
    QTest::newRow("ok") << 2 << QStringList{"OK"};
    QTest::newRow("both") << 3 << QStringList{"Cancel", "OK"};
}

void tst_SelvaneMessage::buttonsByBits()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, texts);

    QSelvaneMessage* message = open(QStringLiteral("Applying changes..."), buttons);
    // The size is the same for every button combination.
    QCOMPARE(message->size(), QSize(600, 280));
    QCOMPARE(message->lineWidth(), 4);
    QCOMPARE(message->palette().color(QPalette::Window), QColor(50, 50, 50));
    QCOMPARE(PopupHelper::labelTexts(message), QStringList{"Applying changes..."});

    QList<QSelvaneButton*> shown = message->findChildren<QSelvaneButton*>();
    // Sorting by x compares the buttons left to right, whatever their order among the children.
    std::sort(shown.begin(), shown.end(),
              [](const QSelvaneButton* a, const QSelvaneButton* b) { return a->x() < b->x(); });
    QStringList shownTexts;
    for (const QSelvaneButton* button : shown) {
        shownTexts.append(button->text());
        // White buttons with black text, 80 high, at most 180 wide, in the
        // bottom row of the panel.
        QCOMPARE(button->height(), 80);
        QVERIFY(button->width() <= 180 && button->width() >= 120);
        // 276 is the height minus the 4-pixel line width, so the button stays inside the frame; y
        // above 140 puts it in the lower half.
        QVERIFY(button->geometry().bottom() < 280 - 4);
        QVERIFY(button->y() > 140);
        QCOMPARE(button->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(button->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(button->font().pixelSize(), 34);
    }
    QCOMPARE(shownTexts, texts);
    // Without buttons the text has the whole panel.
    auto* label = message->findChild<QLabel*>();
    if (buttons == 0)
        QVERIFY(label->height() > 280 - 2 * 14 - 4);
    else
        QVERIFY(label->geometry().bottom() < shown.first()->y());
}

void tst_SelvaneMessage::resultByWayOfClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expectedResult");

    // Only OK gives 0; every other row expects 1.
    QTest::newRow("ok") << "OK" << 0;
    QTest::newRow("cancel") << "Cancel" << 1;
    QTest::newRow("click on the text") << "body" << 1;
    QTest::newRow("press outside") << "outside" << 1;
    QTest::newRow("owner closes") << "close" << 1;
    QTest::newRow("time-out") << "timeout" << 1;
}

void tst_SelvaneMessage::resultByWayOfClosing()
{
    QFETCH(QString, how);
    QFETCH(int, expectedResult);

    QPointer<QSelvaneMessage> message =
        open(QStringLiteral("Are you sure?"), 3, how == "timeout" ? 100 : 0);
    QSignalSpy closed(message.data(), &QSelvanePopup::popupClosed);
    int resultSeen = -1;
    QObject receiver;
    connect(message.data(), &QSelvanePopup::popupClosed, &receiver,
            [&] { resultSeen = message->result; });

    if (how == "OK" || how == "Cancel") {
        QVERIFY(PopupHelper::clickButton(message, how));
    } else if (how == "body") {
        // In the message's own coordinates, y = 60 lies above the buttons, which all sit below y =
        // 140.
        QTest::mouseClick(message->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 60));
    } else if (how == "outside") {
        // With the 600 x 280 popup centred on the 1280 x 720 owner, its top-left corner is at
        // (340, 220), so (5, 5) lies outside it.
        QTest::mouseClick(m_owner->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    } else if (how == "close") {
        message->close();
    }
    // The QTRY form lets the event loop run, which the time-out row needs.
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(resultSeen, expectedResult);
    QTRY_VERIFY(message.isNull());
    QVERIFY(PopupHelper::waitForNoPopup());
    // Still 1 after deletion, so destroying the message emits no second signal.
    QCOMPARE(closed.count(), 1);
}

void tst_SelvaneMessage::durationClosesByItself()
{
    QSelvaneMessage* message = open(QStringLiteral("Failed to apply changes!"), 0, 200);
    QSignalSpy closed(message, &QSelvanePopup::popupClosed);
    QTimer* timer = timerOf(message);
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
    // The time is consumed by the start.
    QCOMPARE(message->duration, 0);
    // Waits up to 5000 ms for the 200 ms timer.
    QVERIFY(closed.wait(5000));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(message->result, 1);
}

void tst_SelvaneMessage::noDurationStaysOpen_data()
{
    QTest::addColumn<int>("duration");
    QTest::newRow("zero") << 0;
    // A negative time is treated like no time.
    QTest::newRow("negative") << -500;
}

void tst_SelvaneMessage::noDurationStaysOpen()
{
    QFETCH(int, duration);
    QSelvaneMessage* message = open(QStringLiteral("Connecting..."), 0, duration);
    // The timer exists even without a time; it just never runs.
    QVERIFY(!timerOf(message)->isActive());
    QCOMPARE(PopupHelper::openPopup(), message);
    // A new text without a time does not start one either.
    message->duration = duration;
    message->setText(QStringLiteral("Still connecting..."));
    QVERIFY(!timerOf(message)->isActive());
}

void tst_SelvaneMessage::newTextRestartsOrStopsTime()
{
    QSelvaneMessage* message = open(QStringLiteral("Applying changes..."), 0, 60000);
    QTimer* timer = timerOf(message);
    QVERIFY(timer->isActive());

    // A new time restarts the count from that value.
    message->duration = 120000;
    message->setText(QStringLiteral("Rebooting..."));
    QCOMPARE(message->text(), QStringLiteral("Rebooting..."));
    QCOMPARE(PopupHelper::labelTexts(message), QStringList{"Rebooting..."});
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 120000);
    // More than 60000 ms remain, so the count restarted from 120000 instead of continuing the
    // first 60000.
    QVERIFY(timer->remainingTime() > 60000);
    QCOMPARE(message->duration, 0);

    // A different text without a time stops a running auto-close.
    message->setText(QStringLiteral("Please wait"));
    QVERIFY(!timer->isActive());

    // And a short one closes the open popup by itself.
    QSignalSpy closed(message, &QSelvanePopup::popupClosed);
    message->duration = 100;
    // The already open popup starts a 100 ms count and closes when it runs out.
    message->setText(QStringLiteral("Done"));
    QVERIFY(closed.wait(5000));
    QCOMPARE(closed.count(), 1);
}

void tst_SelvaneMessage::sameTextLeavesTimeAlone()
{
    QSelvaneMessage* message = open(QStringLiteral("Applying changes..."), 0, 60000);
    QTimer* timer = timerOf(message);
    message->duration = 120000;
    // With an unchanged text, setText leaves both the timer and duration as they were.
    message->setText(QStringLiteral("Applying changes..."));
    // The running time is untouched and the new one stays pending.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    QCOMPARE(message->duration, 120000);
    // ... until a different text takes it.
    message->setText(QStringLiteral("Applied"));
    QCOMPARE(timer->interval(), 120000);
    QCOMPARE(message->duration, 0);
}

void tst_SelvaneMessage::deviceTextIsPlain()
{
    const QString fromDevice = QStringLiteral("<b>Studio</b> <img src=x>");
    // The markup must show literally, so the label has to stay plain text.
    QSelvaneMessage* message = open(fromDevice, 2);
    auto* label = message->findChild<QLabel*>();
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), fromDevice);
    // Replacing the text keeps the plain format.
    message->setText(QStringLiteral("<i>x</i>"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

QTEST_MAIN(tst_SelvaneMessage)
#include "tst_selvanemessage.moc"
