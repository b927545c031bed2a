// A LAN change in the real device window against the demo device, the way
// the operator makes it: from the home page to the Network menu, into the
// second port's menu, a gateway typed on the keyboard, the header's check
// button pressed; the demo device takes the one key.

#include "PopupHelper.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneVirtual.h"
#include "WindowRig.h"

#include <QLabel>
#include <QtTest>

namespace {

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

class TestSettingsLanWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gatewayChangedFromTheWindow();

private:
    WindowRig m_rig;
};

void TestSettingsLanWindow::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    QVERIFY(m_rig.logIn(QSelvane::ExpertLevel, QString::fromLatin1(DemoExpertPassword)));
    QVERIFY(TComDevice::instance()->initialize());
}

void TestSettingsLanWindow::cleanup()
{
    m_rig.stop();
}

void TestSettingsLanWindow::gatewayChangedFromTheWindow()
{
    QSelvaneSettingsPage* settings = m_rig.window()->settingsPage;
    m_rig.window()->pageActivated(QSelvane::PageNetwork);
    QSelvaneMenuItem* link = settings->currentPage()->findItem(QSelvaneSettingsPage::MenuLan0 + 1);
    QVERIFY(link);
    QVERIFY(!link->disabled());
    tap(link->titleLabel);
    QSelvaneMenuItems* lan = settings->currentPage();
    QCOMPARE(lan->menuId, QSelvaneSettingsPage::MenuLan0 + 1);
    QCOMPARE(settings->breadcrumb, (QStringList{"Network", "LAN2 settings"}));

    tap(lan->findItem(27)->titleLabel);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->lineEdit.text(), QString("10.20.0.1"));
    keyboard->lineEdit.setText(QStringLiteral("10.20.0.254"));
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
    QVERIFY(settings->header->modified());
    m_rig.fake().clearRequests();

    tap(settings->header->applyButton);

    QTRY_COMPARE(m_rig.fake().param("network", "eth.1", "gateway"), std::string("10.20.0.254"));
    // One write to the port, of the one key (the window may ask other things).
    int writes = 0;
    for (const FakeDevice::Request& request : m_rig.fake().requests()) {
        if (request.network != "eth.1" || !request.params.gets.empty())
            continue;
        ++writes;
        QCOMPARE(request.params.values.size(), std::size_t(3));
        QCOMPARE(request.value("gateway"), std::string("10.20.0.254"));
    }
    QCOMPARE(writes, 1);
    QVERIFY(!settings->header->modified());
    QCOMPARE(lan->findItem(27)->valueLabel->text(), QString("10.20.0.254"));
}

QTEST_MAIN(TestSettingsLanWindow)
#include "tst_settingslanwindow.moc"
