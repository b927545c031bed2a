// The settings page in the real device window against the demo device: the
// window opens it at the Network menu and along a path of menus, Exit goes
// back to the page it came from, and the Network menu changes the demo
// device's default network.

#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneSettingsPage.h"
#include "SettingsRows.h"
#include "WindowRig.h"

#include <QLabel>
#include <QtTest>

namespace {

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// A sub-menu of nothing but its id, standing for a menu of another area.
SettingsMenuHandler plainMenu(QSelvaneSettingsPage* page, int id, QList<int> rows)
{
    SettingsMenuHandler menu(id);
    menu.openedBy = {id};
    menu.build = [page, id, rows](QSelvaneMenuItem*) {
        auto* items = new QSelvaneMenuItems(id, page);
        for (int row : rows)
            SettingsRow::addMenuRow(items, row, QSelvaneMenuItem::Submenu,
                                    QStringLiteral("Row %1").arg(row));
        page->pushPage(items);
        return true;
    };
    return menu;
}

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void networkMenuFromHome();
    void sipAccountByPath();
    void exitReturnsWhereItCameFrom();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    QSelvaneSettingsPage* settings() const { return m_rig.window()->settingsPage; }
    int shownMenu() const
    {
        QSelvaneMenuItems* shown = settings()->currentPage();
        return shown ? shown->menuId : -1;
    }

    WindowRig m_rig;
};

void TestSettingsWindow::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    QVERIFY(m_rig.logIn(QSelvane::ExpertLevel, QString::fromLatin1(DemoExpertPassword)));
    // What the window's start-up after the login loads.
    QVERIFY(TComDevice::instance()->initialize());
}

void TestSettingsWindow::cleanup()
{
    m_rig.stop();
}

void TestSettingsWindow::networkMenuFromHome()
{
    window()->pageActivated(QSelvane::PageNetwork);

    QCOMPARE(window()->currentPage, int(QSelvane::PageSettings));
    QCOMPARE(shownMenu(), int(QSelvaneSettingsPage::MenuNetwork));
    QCOMPARE(settings()->returnPage, QSelvane::PageMain);
    QCOMPARE(settings()->lastTopEntry, 1);
    QSelvaneMenuItems* menu = settings()->currentPage();
    // The demo device: Ethernet is the default, with two ports, a modem and Wi-Fi.
    QCOMPARE(menu->findItem(7)->valueLabel->text(), QString("Ethernet"));
    for (int link : {10, 12, 13, 16, 20})
        QVERIFY2(menu->findItem(link), qPrintable(QString::number(link)));
    QCOMPARE(menu->findItem(16)->valueLabel->text(), QString("Configure the Mobile controller"));

    // The operator picks the second port for outgoing calls.
    tap(menu->findItem(7)->titleLabel);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    popup->setCurrent(popup->findSelectable(0x101));
    QVERIFY(PopupHelper::closePopup(popup, 0));
    QCOMPARE(m_rig.fake().param("network", "", "default_network"), std::string("eth.1"));
    QCOMPARE(menu->findItem(7)->valueLabel->text(), QString("Ethernet (aux)"));
}

void TestSettingsWindow::sipAccountByPath()
{
    // The AoIP/SIP menus stand in as plain menus.
    settings()->registerMenu(plainMenu(settings(), 10, {77}));
    settings()->registerMenu(plainMenu(settings(), 77, {}));
    window()->pageActivated(QSelvane::PageAudio);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAudio));

    window()->pageActivated(QSelvane::PageSipAccount1);

    QCOMPARE(window()->currentPage, int(QSelvane::PageSettings));
    QCOMPARE(shownMenu(), 77);
    QCOMPARE(settings()->breadcrumb.size(), 3);
    QCOMPARE(settings()->returnPage, QSelvane::PageAudio);

    // A path through a row that is not there leaves the window where it is.
    window()->pageActivated(QSelvane::PageMain);
    window()->pageActivated(QSelvane::PageSipAccount2);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
}

void TestSettingsWindow::exitReturnsWhereItCameFrom()
{
    window()->pageActivated(QSelvane::PageAudio);
    window()->pageActivated(QSelvane::PageNetwork);
    QCOMPARE(window()->currentPage, int(QSelvane::PageSettings));
    // Another menu of the page keeps the way back.
    window()->pageActivated(QSelvane::PageStatus);
    QCOMPARE(settings()->returnPage, QSelvane::PageAudio);

    tap(settings()->entries->findEntry(QSelvaneSettingsPage::EntryExit)->titleLabel);

    QCOMPARE(window()->currentPage, int(QSelvane::PageAudio));
    // The page reopens the last menu opened.
    window()->pageActivated(QSelvane::PageSettings);
    QCOMPARE(window()->currentPage, int(QSelvane::PageSettings));
    QCOMPARE(settings()->currentEntryId, int(QSelvaneSettingsPage::EntryStatus));
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
