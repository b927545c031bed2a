// The confirm popup (its panel for each set of lines, its answer and mode)
// and the count-down popup (its texts and how it ends).
#include "PopupHelper.h"
#include "QSelvaneButton.h"
#include "QSelvaneConfirmAction.h"
#include "QSelvaneCountDownPopup.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

QSelvaneButton* buttonOf(QWidget* popup, const QString& text)
{
    // qobject_cast returns null both when no button has that text and when the widget found is not
    // a QSelvaneButton.
    return qobject_cast<QSelvaneButton*>(PopupHelper::findButton(popup, text));
}

// The label of line 1, found by where it stands.
QLabel* line1Of(QWidget* popup)
{
    for (QLabel* label : popup->findChildren<QLabel*>()) {
        // 25,75,500,44 is the slot of the first line under the message, which sits at 25,25 with
        // the same size.
        if (label->geometry() == QRect(25, 75, 500, 44))
            return label;
    }
    return nullptr;
}

QString line1Text(QWidget* popup)
{
    QLabel* label = line1Of(popup);
    // A placeholder text makes a missing label show up as a failed comparison instead of a null
    // dereference.
    return label ? label->text() : QStringLiteral("<no line 1>");
}

void tick(QSelvaneCountDownPopup* popup, int times)
{
    for (int i = 0; i < times; ++i)
        QVERIFY(QMetaObject::invokeMethod(popup, "updateCountdown"));
}

} // namespace

class tst_SelvaneConfirm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panelByLines_data();
    void panelByLines();
    void textsAfterSetup();
    void answerAndMode_data();
    void answerAndMode();
    void waitingText_data();
    void waitingText();
    void countShowsTimeWaited();
    void countNeedsPositiveSeconds();
    void doneClosesByItself();
    void doneThenOk();
    void failedWaitsForOk();
    void countWithoutLine1OrStart();

private:
    QSelvaneCountDownPopup* openCountDown();

    // Each test gets a fresh, shown 1280x720 owner window, so popups have an exposed parent to
    // centre over and to be clicked outside of.
    std::unique_ptr<QWidget> m_owner;
};

void tst_SelvaneConfirm::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1280, 720);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
}

void tst_SelvaneConfirm::cleanup()
{
    // Popups are closed first, then resetting the owner deletes it along with any popups parented
    // to it.
    QVERIFY(PopupHelper::closeAllPopups());
    m_owner.reset();
}

void tst_SelvaneConfirm::panelByLines_data()
{
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("lineYs");
    QTest::addColumn<int>("buttonY");

    QTest::newRow("no line") << QList<int>{} << 210 << QList<int>{} << 85;
    QTest::newRow("line 1") << QList<int>{1} << 210 << QList<int>{75} << 135;
    QTest::newRow("line 2 alone") << QList<int>{2} << 270 << QList<int>{75} << 135;
    QTest::newRow("lines 1 and 2") << QList<int>{1, 2} << 270 << QList<int>{75, 125} << 185;
    QTest::newRow("line 3 alone") << QList<int>{3} << 330 << QList<int>{75} << 135;
    QTest::newRow("three lines") << QList<int>{1, 2, 3} << 330 << QList<int>{75, 125, 175} << 235;
    QTest::newRow("line 4 is none") << QList<int>{4} << 210 << QList<int>{} << 85;
}

void tst_SelvaneConfirm::panelByLines()
{
    QFETCH(QList<int>, lines);
    QFETCH(int, height);
    QFETCH(QList<int>, lineYs);
    QFETCH(int, buttonY);

    QSelvaneConfirmAction popup;
    popup.setMessage(QStringLiteral("Delete file"));
    const QStringList names{"Media", "Project", "File", "Other"};
    for (int line : lines)
        popup.setLine(line, names.value(line - 1), QStringLiteral("value %1").arg(line));
    popup.setupUi();

    QCOMPARE(popup.size(), QSize(570, height));
    QCOMPARE(popup.lineWidth(), 4);
    QStringList expectedTexts{"Delete file"};
    for (int line : lines) {
        if (line <= 3)
            expectedTexts.append(QStringLiteral("%1: value %2").arg(names[line - 1]).arg(line));
    }
    QCOMPARE(PopupHelper::labelTexts(&popup), expectedTexts);
    QList<int> ys;
    // All labels other than the message have their y collected and sorted, so the order
    // findChildren returns them in does not matter.
    for (QLabel* label : popup.findChildren<QLabel*>()) {
        if (label->text() != QLatin1String("Delete file"))
            ys.append(label->y());
        else
            QCOMPARE(label->geometry(), QRect(25, 25, 500, 44));
    }
    std::sort(ys.begin(), ys.end());
    QCOMPARE(ys, lineYs);

    QSelvaneButton* cancel = buttonOf(&popup, QStringLiteral("Cancel"));
    QSelvaneButton* ok = buttonOf(&popup, QStringLiteral("OK"));
    QVERIFY(cancel && ok);
    // Cancel and OK share one row, both 225x60, at x 42 and x 302.
    QCOMPARE(cancel->geometry(), QRect(42, buttonY, 225, 60));
    QCOMPARE(ok->geometry(), QRect(302, buttonY, 225, 60));
    QCOMPARE(ok->cornerRadius, 5.0f);
    QCOMPARE(ok->font().pixelSize(), 22);
    QCOMPARE(ok->palette().color(QPalette::Window), QColor(Qt::white));
}

void tst_SelvaneConfirm::textsAfterSetup()
{
    QSelvaneConfirmAction popup;
    popup.setMessage(QStringLiteral("Delete this selection."));
    // An empty value still gets the separator, shown as "Please confirm: ".
    popup.setLine1(QStringLiteral("Please confirm"), QString());
    popup.okText = QStringLiteral("Delete");
    popup.setupUi();
    QVERIFY(buttonOf(&popup, QStringLiteral("Delete")));
    // The message of a built popup changes; a line does not.
    popup.setMessage(QStringLiteral("<b>Take 1</b>"));
    popup.setLine1(QStringLiteral("Media"), QStringLiteral("usb"));
    QCOMPARE(PopupHelper::labelTexts(&popup), (QStringList{"<b>Take 1</b>", "Please confirm: "}));
    // Names come from the device: shown as they are.
    for (QLabel* label : popup.findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    // A second setupUi builds nothing more.
    popup.setupUi();
    QCOMPARE(popup.findChildren<QSelvaneButton*>().size(), 2);
}

void tst_SelvaneConfirm::answerAndMode_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expectedResult");
    // Result 0 comes only from OK. Every other way of closing leaves 1, the value the constructor
    // sets.
    QTest::newRow("ok") << "OK" << 0;
    QTest::newRow("cancel") << "Cancel" << 1;
    QTest::newRow("press outside") << "outside" << 1;
    QTest::newRow("owner closes") << "close" << 1;
}

void tst_SelvaneConfirm::answerAndMode()
{
    QFETCH(QString, how);
    QFETCH(int, expectedResult);

    // The QPointer becomes null once the popup deletes itself after closing, which the last check
    // waits for.
    QPointer<QSelvaneConfirmAction> popup = new QSelvaneConfirmAction(m_owner.get());
    QCOMPARE(popup->result(), 1);
    QCOMPARE(popup->mode(), 0);
    popup->setMessage(QStringLiteral("Delete file"));
    popup->setMode(17);
    popup->setupUi();
    popup->setWindowModality(Qt::ApplicationModal);
    popup->centreOver(m_owner.get());
    int resultSeen = -1;
    int modeSeen = -1;
    QObject receiver;
    // Reading result and mode inside the slot proves both are set before popupClosed fires. The
    // local receiver disconnects the slot when the test ends.
    connect(popup.data(), &QSelvanePopup::popupClosed, &receiver, [&] {
        resultSeen = popup->result();
        modeSeen = popup->mode();
    });
    QSignalSpy closed(popup.data(), &QSelvanePopup::popupClosed);
    popup->show();

    if (how == "outside")
        QTest::mouseClick(m_owner->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    else if (how == "close")
        popup->close();
    else
        QVERIFY(PopupHelper::clickPopupButton(how));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(resultSeen, expectedResult);
    QCOMPARE(modeSeen, 17);
    QTRY_VERIFY(popup.isNull());
}

void tst_SelvaneConfirm::waitingText_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("text");
    // Seconds always take two digits and minutes take no padding and never wrap: 7261 is 121
    // minutes and 1 second, shown as "121:01".
    QTest::newRow("first second") << 1 << "Waiting : 0:01";
    QTest::newRow("eight") << 8 << "Waiting : 0:08";
    QTest::newRow("one minute") << 60 << "Waiting : 1:00";
    QTest::newRow("ten minutes") << 605 << "Waiting : 10:05";
    QTest::newRow("last of the hour") << 3599 << "Waiting : 59:59";
    // Past an hour the minutes go on instead of the time vanishing.
    QTest::newRow("one hour") << 3600 << "Waiting : 60:00";
    QTest::newRow("two hours") << 7261 << "Waiting : 121:01";
}

void tst_SelvaneConfirm::waitingText()
{
    QFETCH(int, elapsed);
    QFETCH(QString, text);
    QCOMPARE(QSelvaneCountDownPopup::waitingText(elapsed), text);
}

QSelvaneCountDownPopup* tst_SelvaneConfirm::openCountDown()
{
    // The popup is parented to the owner, and cleanup closes it.
    auto* popup = new QSelvaneCountDownPopup(m_owner.get());
    popup->setMessage(QStringLiteral("Formating"));
    popup->setLine1(QStringLiteral("Please wait"), QStringLiteral("00:00"));
    popup->setSeconds(1);
    popup->setupUi();
    popup->setWindowModality(Qt::ApplicationModal);
    popup->centreOver(m_owner.get());
    popup->hideButtons();
    popup->show();
    return popup;
}

void tst_SelvaneConfirm::countShowsTimeWaited()
{
    QSelvaneCountDownPopup* popup = openCountDown();
    QCOMPARE(line1Text(popup), QStringLiteral("Please wait: 00:00"));
    QVERIFY(!PopupHelper::findButton(popup, QStringLiteral("OK")));
    QVERIFY(!PopupHelper::findButton(popup, QStringLiteral("Cancel")));

    popup->start(32);
    // start shows the first second at once, before the timer's first tick.
    QCOMPARE(line1Text(popup), QStringLiteral("Waiting : 0:01"));
    // The timer ticks once a second and counts up.
    QTRY_COMPARE_WITH_TIMEOUT(line1Text(popup), QStringLiteral("Waiting : 0:02"), 5000);
    auto* timer = popup->findChild<QTimer*>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 1000);
    // With the timer stopped, only the manual ticks advance the count: 0:02 plus six ticks gives
    // 0:08.
    timer->stop();
    // After 7 ticks from the start it shows 0:08, the time waited.
    tick(popup, 6);
    QCOMPARE(line1Text(popup), QStringLiteral("Waiting : 0:08"));
}

void tst_SelvaneConfirm::countNeedsPositiveSeconds()
{
    QSelvaneCountDownPopup* popup = openCountDown();
    popup->start(0);
    auto* timer = popup->findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    tick(popup, 3);
    QCOMPARE(line1Text(popup), QStringLiteral("Please wait: 00:00"));
}

void tst_SelvaneConfirm::doneClosesByItself()
{
    QPointer<QSelvaneCountDownPopup> popup = openCountDown();
    QSignalSpy closed(popup.data(), &QSelvanePopup::popupClosed);
    popup->start(5);
    popup->showDone();
    QCOMPARE(line1Text(popup), QStringLiteral("Done"));
    QVERIFY(PopupHelper::findButton(popup, QStringLiteral("OK")));
    QVERIFY(!PopupHelper::findButton(popup, QStringLiteral("Cancel")));
    // The count has stopped; the popup closes about 3 s later, not answered.
    tick(popup, 1);
    QCOMPARE(line1Text(popup), QStringLiteral("Done"));
    QVERIFY(closed.wait(6000));
    QCOMPARE(closed.count(), 1);
    // A close with no answer keeps the default result 1.
    QCOMPARE(popup->result(), 1);
    QTRY_VERIFY(popup.isNull());
}

void tst_SelvaneConfirm::doneThenOk()
{
    QSelvaneCountDownPopup* popup = openCountDown();
    QSignalSpy closed(popup, &QSelvanePopup::popupClosed);
    popup->start(5);
    popup->showDone();
    QVERIFY(PopupHelper::clickButton(popup, QStringLiteral("OK")));
    QCOMPARE(closed.count(), 1);
    // Pressing OK after "Done" closes the popup with result 0.
    QCOMPARE(popup->result(), 0);
}

void tst_SelvaneConfirm::failedWaitsForOk()
{
    QSelvaneCountDownPopup* popup = openCountDown();
    QSignalSpy closed(popup, &QSelvanePopup::popupClosed);
    popup->start(5);
    popup->showFailed();
    QCOMPARE(line1Text(popup), QStringLiteral("Failed: Retry or reboot"));
    auto* timer = popup->findChild<QTimer*>();
    // On failure the timer stops and there is no automatic close. Only OK ends the popup.
    QVERIFY(!timer->isActive());
    QCOMPARE(closed.count(), 0);
    QVERIFY(PopupHelper::clickButton(popup, QStringLiteral("OK")));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(popup->result(), 0);
}

void tst_SelvaneConfirm::countWithoutLine1OrStart()
{
    // A "Done" without a count before still closes the popup.
    QPointer<QSelvaneCountDownPopup> unstarted = openCountDown();
    QSignalSpy closed(unstarted.data(), &QSelvanePopup::popupClosed);
    // showDone without start still starts the automatic close, within the 6-second wait.
    unstarted->showDone();
    QCOMPARE(line1Text(unstarted), QStringLiteral("Done"));
    QVERIFY(closed.wait(6000));

    // Without line 1 the count has nowhere to show, and nothing breaks.
    auto* bare = new QSelvaneCountDownPopup(m_owner.get());
    bare->setMessage(QStringLiteral("Ejecting"));
    bare->setupUi();
    bare->hideButtons();
    bare->show();
    bare->start(3);
    tick(bare, 2);
    bare->showFailed();
    QCOMPARE(PopupHelper::labelTexts(bare), QStringList{"Ejecting"});
    QVERIFY(PopupHelper::clickButton(bare, QStringLiteral("OK")));
}

QTEST_MAIN(tst_SelvaneConfirm)
#include "tst_selvaneconfirm.moc"
