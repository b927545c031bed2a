// The page and popup base: how a popup ends, that it deletes itself, on which
// link it may open, where the keys typed in it go, and where it is placed.
#include "CCom.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneEvent.h"
#include "QSelvanePageWidget.h"
#include "QSelvanePopup.h"
#include "QSelvaneWindow.h"

#include <QFrame>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

struct Posted
{
    int kind;
    int key;
    int flag;
};

// Records the QSelvaneEvents that reach the device window.
class EventRecorder : public QObject
{
public:
    std::vector<Posted> events;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QSelvaneEvent::EventType) {
            const auto* selvane = static_cast<QSelvaneEvent*>(event);
            events.push_back({selvane->kind, selvane->key, selvane->flag});
            return true;
        }
        return false;
    }
};

} // namespace

class tst_SelvanePopup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closedOncePerClose_data();
    void closedOncePerClose();
    void deletedAfterClose();
    void opensOnlyOnItsLink_data();
    void opensOnlyOnItsLink();
    void keysReachDeviceWindow_data();
    void keysReachDeviceWindow();
    void keysDroppedWithoutDeviceWindow();
    void escapeLeavesPopupOpen();
    void centreOver_data();
    void centreOver();
    void pageContentFillsPage();

private:
    QSelvanePopup* openPopup();
    void deliverPosted();

    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<QSelvaneWindow> m_window;
    EventRecorder m_recorder;
};

void tst_SelvanePopup::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->setGeometry(100, 100, 800, 600);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    m_window = std::make_unique<QSelvaneWindow>();
    m_window->installEventFilter(&m_recorder);
    m_recorder.events.clear();
}

void tst_SelvanePopup::cleanup()
{
    QSelvane::window = nullptr;
    QVERIFY(PopupHelper::closeAllPopups());
    m_window.reset();
    m_owner.reset();
}

QSelvanePopup* tst_SelvanePopup::openPopup()
{
    auto* popup = new QSelvanePopup(m_owner.get());
    popup->resize(300, 200);
    popup->showCentredOver(m_owner.get());
    return popup;
}

void tst_SelvanePopup::deliverPosted()
{
    QCoreApplication::sendPostedEvents(m_window.get(), 0);
}

void tst_SelvanePopup::closedOncePerClose_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<bool>("expectedCancelled");

    QTest::newRow("owner closes") << "close" << 1 << false;
    QTest::newRow("closed twice") << "twice" << 1 << false;
    QTest::newRow("press outside") << "outside" << 1 << false;
    QTest::newRow("confirmed by subclass") << "confirm" << 0 << false;
    QTest::newRow("closed before shown") << "hidden" << 1 << false;
    // A choice made before the cancel does not count.
    QTest::newRow("cancelled") << "cancel" << 1 << true;
    QTest::newRow("cancelled once confirmed") << "confirm, then cancel" << 0 << false;
}

void tst_SelvanePopup::closedOncePerClose()
{
    QFETCH(QString, how);
    QFETCH(int, expectedResult);
    QFETCH(bool, expectedCancelled);

    QSelvanePopup* popup = how == "hidden" ? new QSelvanePopup(m_owner.get()) : openPopup();
    QSignalSpy closed(popup, &QSelvanePopup::popupClosed);
    QList<int> resultsSeen;
    QList<bool> visibleSeen;
    QList<bool> cancelledSeen;
    QObject receiver; // ends the connection with this test function
    connect(popup, &QSelvanePopup::popupClosed, &receiver, [&] {
        resultsSeen.append(popup->result);
        visibleSeen.append(popup->isVisible());
        cancelledSeen.append(popup->cancelled());
    });

    if (how == "outside") {
        // The owner's top-left corner lies outside the centred popup. The
        // click goes through the window, where popups are closed.
        QTest::mouseClick(m_owner->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    } else if (how.startsWith("confirm")) {
        popup->result = 0;
        popup->close();
        if (how.endsWith("cancel"))
            popup->cancel();
    } else if (how == "cancel") {
        popup->result = 0;
        popup->cancel();
    } else {
        popup->close();
        if (how == "twice")
            popup->close();
    }
    QCOMPARE(closed.count(), 1);
    QCOMPARE(resultsSeen, QList<int>{expectedResult});
    QCOMPARE(cancelledSeen, QList<bool>{expectedCancelled});
    // Hidden before the slot runs, so the caller can open the next popup.
    QCOMPARE(visibleSeen, QList<bool>{false});
}

void tst_SelvanePopup::deletedAfterClose()
{
    QPointer<QSelvanePopup> popup = openPopup();
    QCOMPARE(PopupHelper::openPopup(), popup.data());
    QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(popup->windowFlags() & Qt::Popup);
    popup->close();
    // Still alive right after the close (the caller's slot reads it) ...
    QVERIFY(!popup.isNull());
    // ... and gone once the event loop ran.
    QTRY_VERIFY(popup.isNull());
}

void tst_SelvanePopup::opensOnlyOnItsLink_data()
{
    QTest::addColumn<bool>("dropBeforeBuilt");
    QTest::addColumn<bool>("dropBeforeShown");
    QTest::addColumn<bool>("reconnectBeforeShown");
    QTest::addColumn<bool>("opens");

    QTest::newRow("built and shown on one link") << false << false << false << true;
    QTest::newRow("link dropped in between") << false << true << false << false;
    QTest::newRow("next link up in between") << false << true << true << false;
    // The notices of a window without a link ("Not connected!").
    QTest::newRow("built once the link had dropped") << true << false << false << true;
}

// A popup built on a link that has ended closes as cancelled instead of
// opening, also once another link is up; one built afterwards opens.
void tst_SelvanePopup::opensOnlyOnItsLink()
{
    QFETCH(bool, dropBeforeBuilt);
    QFETCH(bool, dropBeforeShown);
    QFETCH(bool, reconnectBeforeShown);
    QFETCH(bool, opens);
    zel::CCom* com = zel::CCom::instance();
    FakeDevice device;
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    // The process-wide facade leaves with the device, also on a failure.
    const auto closeLink = qScopeGuard([com] { com->close(); });
    QVERIFY(device.connectClient(*com));
    const auto drop = [&] {
        device.dropConnections();
        return QTest::qWaitFor(
            [com] { return com->connectionState() == RpcConnection::UnconnectedState; });
    };

    if (dropBeforeBuilt)
        QVERIFY(drop());
    QPointer<QSelvanePopup> popup = new QSelvanePopup(m_owner.get());
    QSignalSpy closed(popup, &QSelvanePopup::popupClosed);
    if (dropBeforeShown)
        QVERIFY(drop());
    if (reconnectBeforeShown) {
        com->close();
        QVERIFY(device.connectClient(*com));
    }
    popup->result = 0;
    popup->showCentredOver(m_owner.get());

    QCOMPARE(popup->isVisible(), opens);
    QCOMPARE(closed.count(), opens ? 0 : 1);
    QCOMPARE(popup->cancelled(), !opens);
    QCOMPARE(popup->result, opens ? 0 : 1);
}

void tst_SelvanePopup::keysReachDeviceWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("function key") << int(Qt::Key_F3);
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("return") << int(Qt::Key_Return);
}

void tst_SelvanePopup::keysReachDeviceWindow()
{
    QFETCH(int, key);
    QSelvane::window = m_window.get();
    QSelvanePopup* popup = openPopup();

    QTest::keyPress(popup, Qt::Key(key));
    deliverPosted();
    QCOMPARE(m_recorder.events.size(), std::size_t(1));
    QTest::keyRelease(popup, Qt::Key(key));
    deliverPosted();
    QCOMPARE(m_recorder.events.size(), std::size_t(2));

    QCOMPARE(m_recorder.events[0].kind, int(QSelvaneEvent::KeyPress));
    QCOMPARE(m_recorder.events[1].kind, int(QSelvaneEvent::KeyRelease));
    for (const Posted& posted : m_recorder.events) {
        QCOMPARE(posted.key, key);
        QCOMPARE(posted.flag, 0);
    }
}

void tst_SelvanePopup::keysDroppedWithoutDeviceWindow()
{
    QSelvanePopup* popup = openPopup();
    QTest::keyClick(popup, Qt::Key_A);
    QTest::keyClick(popup, Qt::Key_Escape);
    // A window that appears later does not receive what was typed before.
    QSelvane::window = m_window.get();
    deliverPosted();
    QCoreApplication::processEvents();
    QVERIFY(m_recorder.events.empty());
}

void tst_SelvanePopup::escapeLeavesPopupOpen()
{
    for (QSelvaneWindow* window : {static_cast<QSelvaneWindow*>(nullptr), m_window.get()}) {
        QSelvane::window = window;
        QPointer<QSelvanePopup> popup = openPopup();
        QSignalSpy closed(popup.data(), &QSelvanePopup::popupClosed);
        QTest::keyClick(popup.data(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!popup.isNull());
        QVERIFY(popup->isVisible());
        QCOMPARE(closed.count(), 0);
        popup->close();
    }
}

void tst_SelvanePopup::centreOver_data()
{
    QTest::addColumn<QSize>("popupSize");
    QTest::addColumn<QPoint>("expected");

    // The owner stands at (100, 100), 800 x 600.
    QTest::newRow("even") << QSize(600, 280) << QPoint(200, 260);
    QTest::newRow("odd differences") << QSize(599, 281) << QPoint(200, 259);
    // Halves are rounded toward zero, also when the popup is the larger one.
    QTest::newRow("larger than owner") << QSize(961, 603) << QPoint(20, 99);
}

void tst_SelvanePopup::centreOver()
{
    QFETCH(QSize, popupSize);
    QFETCH(QPoint, expected);

    auto* popup = new QSelvanePopup(m_owner.get());
    popup->setFixedSize(popupSize);
    popup->centreOver(m_owner.get());
    QCOMPARE(popup->pos(), m_owner->mapToGlobal(QPoint(0, 0)) - QPoint(100, 100) + expected);
    popup->centreOver(nullptr); // nothing to centre over: stays
    QCOMPARE(popup->pos(), m_owner->mapToGlobal(QPoint(0, 0)) - QPoint(100, 100) + expected);

    delete popup;

    // Opened the common way it is modal, shown, and stands where the same
    // popup made modal, centred and shown by hand stands.
    auto* byHand = new QSelvanePopup(m_owner.get());
    byHand->setFixedSize(popupSize);
    byHand->setWindowModality(Qt::ApplicationModal);
    byHand->centreOver(m_owner.get());
    byHand->show();
    auto* shown = new QSelvanePopup(m_owner.get());
    shown->setFixedSize(popupSize);
    shown->showCentredOver(m_owner.get());
    QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
    QVERIFY(shown->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), shown);
    QCOMPARE(shown->geometry(), byHand->geometry());
}

void tst_SelvanePopup::pageContentFillsPage()
{
    QSelvanePageWidget page(m_owner.get());
    page.setGeometry(0, 0, 1280, 720);
    page.show();
    QVERIFY(page.contentFrame);
    QVERIFY(page.pageLayout);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(page.contentFrame->geometry(), QRect(0, 0, 1280, 720));
    QCOMPARE(page.contentFrame->frameStyle(), int(QFrame::NoFrame | QFrame::Plain));
    QCOMPARE(page.pageLayout->contentsMargins(), QMargins(0, 0, 0, 0));
}

QTEST_MAIN(tst_SelvanePopup)
#include "tst_selvanepopup.moc"
