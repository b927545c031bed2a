// Every popup of the device window that a drop of the link finds open, against
// the demo device over loopback: each is opened through the pages as the
// operator opens it, the device drops the link, and the popup is gone; once
// the link is back (and, where the answer needs the loaded models, the
// operator has logged in again) the device has received nothing that the
// popup would have sent. The same holds for a popup that a page has built and
// is still filling from the device when the link drops: it never opens.

#include "LinkCheck.h"
#include "QSelvaneCountDownPopup.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvanePopup.h"
#include "QSelvaneRecordingPage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "TComRpcHelper.h"
#include "WindowRig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>
#include <QtTest>

class TestWindowDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dropCancelsEveryPopup_data();
    void dropCancelsEveryPopup();
    void dropDuringTheReadOpensNoPopup_data();
    void dropDuringTheReadOpensNoPopup();
    void driveOperationEndsInItsFailure();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    // One step of the operator's (see the table); false when it found
    // nothing to act on.
    bool act(const QString& step);
    bool clickNamed(const QString& name);
    // Once the link has dropped: back on the login page, as the main window
    // puts the window then, connected again (and logged in when logIn), the
    // operator answers the popup if it is still open. received: what the
    // device has been sent since, once all of it has arrived, the link's own
    // checks left out. False when the link or the login did not come back.
    bool answerOnTheNextLink(const QPointer<QWidget>& popup, const QStringList& answer, bool logIn,
                             QStringList& received);
    static void tap(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    WindowRig m_rig;
};

void TestWindowDrop::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    QVERIFY(m_rig.logIn(QSelvane::ExpertLevel, QString::fromLatin1(DemoExpertPassword)));
}

void TestWindowDrop::cleanup()
{
    m_rig.stop();
}

// A step acts on the open popup, else on the shown page:
//   "take:N"       the folder page's take N is selected
//   "menu:ID"      the settings row ID is tapped
//   "apply"        the settings page's Apply is tapped
//   "event:TYPE"   the device sends that event
//   "page:N"       the window shows page N
//   "choose:TEXT"  the choice popup's row of that text becomes current
//   "type:TEXT"    the keyboard holds that text
//   "switch"       the popup's first switch is clicked
//   anything else  the button of that text or object name is clicked
bool TestWindowDrop::act(const QString& step)
{
    const QString word = step.section(QLatin1Char(':'), 0, 0);
    const QString rest = step.section(QLatin1Char(':'), 1);
    QWidget* popup = PopupHelper::openPopup();
    if (word == QLatin1String("take")) {
        auto* takes = window()->pageStack->currentWidget()->findChild<QListWidget*>(
            QStringLiteral("takesList"));
        if (!takes || takes->count() <= rest.toInt())
            return false;
        const QRect row = takes->visualItemRect(takes->item(rest.toInt()));
        QTest::mouseClick(takes->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        return true;
    }
    if (word == QLatin1String("menu")) {
        QSelvaneMenuItems* menu = window()->settingsPage->currentPage();
        QSelvaneMenuItem* row = menu ? menu->findItem(rest.toInt()) : nullptr;
        if (!row)
            return false;
        tap(row->titleLabel);
        return true;
    }
    if (word == QLatin1String("apply")) {
        QSelvaneMenuHeader* header = window()->settingsPage->header;
        if (!header->modified())
            return false;
        tap(header->applyButton);
        return true;
    }
    if (word == QLatin1String("event"))
        return m_rig.fake().sendEvent(rest.toStdString());
    if (word == QLatin1String("page")) {
        window()->pageActivated(QSelvane::Page(rest.toInt()));
        return true;
    }
    if (word == QLatin1String("choose")) {
        auto* choice = qobject_cast<QSelvaneMenuSelect*>(popup);
        if (!choice)
            return false;
        for (auto* row : choice->findChildren<QSelvaneMenuSelectable*>())
            if (row->label->text() == rest) {
                choice->setCurrent(row);
                return true;
            }
        return false;
    }
    if (word == QLatin1String("type")) {
        auto* keyboard = qobject_cast<QSelvaneVirtual*>(popup);
        if (keyboard)
            keyboard->lineEdit.setText(rest);
        return keyboard != nullptr;
    }
    if (word == QLatin1String("switch")) {
        const auto switches =
            popup ? popup->findChildren<QSelvaneSwitch*>() : QList<QSelvaneSwitch*>();
        if (switches.isEmpty())
            return false;
        switches.first()->click();
        return true;
    }
    return clickNamed(step);
}

bool TestWindowDrop::clickNamed(const QString& name)
{
    if (QWidget* popup = PopupHelper::openPopup()) {
        for (QAbstractButton* button : popup->findChildren<QAbstractButton*>())
            if (button->objectName() == name && button->isVisible()) {
                tap(button);
                return true;
            }
        return PopupHelper::clickButton(popup, name);
    }
    QWidget* page = window()->pageStack->currentWidget();
    QWidget* target = page->findChild<QWidget*>(name);
    // The recording page's buttons have no names of their own.
    if (!target && name == QLatin1String("fileNameButton"))
        target = window()->recordingPage->fileNameButton;
    if (!target)
        return false;
    tap(target);
    return true;
}

bool TestWindowDrop::answerOnTheNextLink(const QPointer<QWidget>& popup, const QStringList& answer,
                                         bool logIn, QStringList& received)
{
    m_rig.fake().clearRequests();
    window()->pageActivated(QSelvane::PageLogin);
    if (!m_rig.reconnect())
        return false;
    if (logIn && !m_rig.logIn(QSelvane::ExpertLevel, QString::fromLatin1(DemoExpertPassword)))
        return false;
    if (popup && popup->isVisible())
        for (const QString& step : answer)
            act(step);
    // Everything sent before has arrived once the marker's answer is back.
    RpcParams marker(RpcParams::DoVerb);
    marker.setValue("action", "marker");
    if (!TComRpcHelper(zel::CCom::instance()).call(marker, 5000))
        return false;
    for (const FakeDevice::Request& request : m_rig.fake().requests())
        if (!LinkCheck::isLinkCheck(request))
            received << RequestText::describe(request);
    return true;
}

void TestWindowDrop::dropCancelsEveryPopup_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("opening");
    QTest::addColumn<QString>("popupClass");
    QTest::addColumn<QStringList>("answer"); // the operator's, once the link is back
    QTest::addColumn<bool>("logInFirst");    // the answer acts on loaded models only
    QTest::addColumn<QString>("sent");       // part of the request the answer sends
    QTest::addColumn<QString>("kept");       // a label of the page a choice would change

    const QString choice = QStringLiteral("QSelvaneMenuSelect");
    const QString keyboard = QStringLiteral("QSelvaneVirtual");
    const QString deleteProject = QStringLiteral("action=delete_record_dir");
    QTest::newRow("network interface of a call page")
        << int(QSelvane::PageAoIPCall1) << QStringList{"interfaceButton1"} << choice
        << QStringList{"choose:Wi-Fi", "OK"} << false << "default_network=wifi.0" << QString();
    QTest::newRow("coding choice of a codec menu")
        << int(QSelvane::PageCodec1) << QStringList{"menu:102"} << choice
        << QStringList{"choose:Opus", "OK", "apply"} << true << "dcodec_1=OPUS" << QString();
    QTest::newRow("dial keyboard") << int(QSelvane::PageAoIPCall1) << QStringList{"dialButton"}
                                   << keyboard << QStringList{"type:sip:late@10.0.0.9", "OK"}
                                   << true << "remote_aoip1=sip:late@10.0.0.9" << QString();
    QTest::newRow("PIN keyboard") << int(QSelvane::PageVoiceCall) << QStringList{"modulePanel2"}
                                  << keyboard << QStringList{"type:1234", "OK"} << true
                                  << "pin=1234" << QString();
    QTest::newRow("file name keyboard")
        << int(QSelvane::PageRecording) << QStringList{"fileNameButton"} << keyboard
        << QStringList{"type:Late", "OK"} << false << "filename=Late" << QString();
    QTest::newRow("project name keyboard")
        << int(QSelvane::PageFolder) << QStringList{"projectToolsButton", "createButton"}
        << keyboard << QStringList{"type:Late", "OK"} << false << "project=Late" << QString();
    QTest::newRow("disk manager") << int(QSelvane::PageFolder) << QStringList{"driveToolsButton"}
                                  << "QSelvaneManageDrive" << QStringList{"formatButton", "OK"}
                                  << false << "action=format_internal" << QString();
    QTest::newRow("project manager")
        << int(QSelvane::PageFolder) << QStringList{"projectToolsButton"} << "QSelvaneManageProject"
        << QStringList{"deleteButton", "recordsProjectSwitch", "confirmSwitch", "OK"} << false
        << deleteProject << QString();
    QTest::newRow("project deletion")
        << int(QSelvane::PageFolder) << QStringList{"projectToolsButton", "deleteButton"}
        << "QSelvaneEditProjectDelete" << QStringList{"recordsProjectSwitch", "confirmSwitch", "OK"}
        << false << deleteProject << QString();
    QTest::newRow("export of a take")
        << int(QSelvane::PageFolder) << QStringList{"take:1", "shareButton"}
        << "QSelvaneExportConfig" << QStringList{"sdSwitch", "OK"} << false
        << "action=record_file_copy_to" << QString();
    // Every close of the selector chooses, except one as cancelled.
    QTest::newRow("project selector of the editor")
        << int(QSelvane::PageEditor) << QStringList{} << "QSelvaneProjectSelector"
        << QStringList{"New Project"} << false << "action=project_new"
        << "lbl_Project";
    QTest::newRow("hardware popup of the audio page")
        << int(QSelvane::PageAudio) << QStringList{"settingsButton"} << "QSelvaneAudioSettingsPage"
        << QStringList{"switch"} << true << "input1_power=" << QString();
    QTest::newRow("confirmation of a page")
        << int(QSelvane::PageFolder) << QStringList{"take:1", "trashButton"}
        << "QSelvaneConfirmAction" << QStringList{"OK"} << false << "action=delete_record_file"
        << QString();
    QTest::newRow("question of the device")
        << int(QSelvane::PageMain) << QStringList{"event:shutdown_request"} << "QSelvaneMessage"
        << QStringList{"OK"} << false << "action=shutdown" << QString();
}

// The popup goes with the link, as cancelled: what it would have sent never
// reaches the device, on the connection that follows either.
void TestWindowDrop::dropCancelsEveryPopup()
{
    QFETCH(int, page);
    QFETCH(QStringList, opening);
    QFETCH(QString, popupClass);
    QFETCH(QStringList, answer);
    QFETCH(bool, logInFirst);
    QFETCH(QString, sent);
    QFETCH(QString, kept);
    zel::CCom* com = zel::CCom::instance();

    window()->pageActivated(QSelvane::Page(page));
    QCOMPARE(window()->currentPage,
             page == QSelvane::PageCodec1 ? int(QSelvane::PageSettings) : page);
    QWidget* shown = window()->pageStack->currentWidget();
    for (const QString& step : opening)
        QVERIFY2(act(step), qPrintable(step));
    QPointer<QSelvanePopup> popup = PopupHelper::waitForPopup<QSelvanePopup>();
    QVERIFY(popup);
    QCOMPARE(popup->metaObject()->className(), popupClass.toLatin1().constData());
    const QLabel* label = kept.isEmpty() ? nullptr : shown->findChild<QLabel*>(kept);
    const QString keptText = label ? label->text() : QString();

    m_rig.fake().dropConnections();
    QTRY_COMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    const bool gone = !popup || !popup->isVisible();

    QStringList answered;
    QVERIFY(answerOnTheNextLink(popup.data(), answer, logInFirst, answered));
    answered = answered.filter(sent);
    QVERIFY2(answered.isEmpty(), qPrintable(answered.join(QLatin1String("; "))));
    QVERIFY(gone);
    if (label)
        QCOMPARE(label->text(), keptText);
}

void TestWindowDrop::dropDuringTheReadOpensNoPopup_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("opening");
    // The read the device drops the link on (as FakeDevice::on matches it).
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("answer"); // the operator's, once the link is back

    QTest::newRow("network choice of a call page")
        << int(QSelvane::PageAoIPCall1) << QStringList{"interfaceButton1"} << "PARAM" << QString()
        << "network" << QStringList{"choose:Wi-Fi", "OK"};
    QTest::newRow("number history of a call page")
        << int(QSelvane::PageAoIPCall1) << QStringList{"historyButton"} << "PARAM" << QString()
        << "addr-history" << QStringList{"OK"};
    QTest::newRow("number history of the voice page")
        << int(QSelvane::PageVoiceCall) << QStringList{"historyButton"} << "PARAM" << QString()
        << "phone-addr-history" << QStringList{"OK"};
    // The page opens its selector as it is shown; every close of it chooses.
    const QString editor = QStringLiteral("page:%1").arg(int(QSelvane::PageEditor));
    QTest::newRow("project selector of the editor")
        << int(QSelvane::PageMain) << QStringList{editor} << "DO"
        << "project_list" << QString() << QStringList{"New Project"};
}

// A page builds a popup, asks the device what to fill it with, and the link
// drops during that read: the popup belongs to the connection that has gone,
// so it never opens, and nothing reaches the device on the next connection.
void TestWindowDrop::dropDuringTheReadOpensNoPopup()
{
    QFETCH(int, page);
    QFETCH(QStringList, opening);
    QFETCH(QString, verb);
    QFETCH(QString, action);
    QFETCH(QString, list);
    QFETCH(QStringList, answer);
    zel::CCom* com = zel::CCom::instance();

    window()->pageActivated(QSelvane::Page(page));
    m_rig.fake().on(verb.toStdString(), action.toStdString(), list.toStdString()).drop().times(1);
    for (const QString& step : opening)
        QVERIFY2(act(step), qPrintable(step));
    QTRY_COMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    // The link went on that read, not before.
    const FakeDevice::Request dropped = m_rig.fake().lastRequest();
    QCOMPARE(QString::fromStdString(dropped.verb + ' ' + dropped.action), verb + ' ' + action);
    QVERIFY(list.isEmpty() || dropped.params.lists == std::vector<std::string>{list.toStdString()});
    QPointer<QWidget> popup = PopupHelper::openPopup();
    const QString opened =
        popup ? QString::fromLatin1(popup->metaObject()->className()) : QString();

    QStringList sent;
    QVERIFY(answerOnTheNextLink(popup.data(), answer, false, sent));
    QCOMPARE(sent, QStringList{QStringLiteral("DO action=marker")});
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
}

// The wait of a drive operation only shows: the drop ends the operation's
// request, and the wait says it failed (its OK sends nothing).
void TestWindowDrop::driveOperationEndsInItsFailure()
{
    m_rig.fake().on("DO", "format_internal").drop();
    window()->pageActivated(QSelvane::PageFolder);
    QList<int> states;
    QObject listening;
    connect(zel::CCom::instance(), &zel::CCom::stateChanged, &listening,
            [&states](RpcConnection::ConnectionState state) { states << state; });
    for (const char* step : {"driveToolsButton", "formatButton", "OK"})
        QVERIFY2(act(QLatin1String(step)), step);

    QVERIFY(states.contains(RpcConnection::UnconnectedState));
    auto* wait = PopupHelper::waitForPopup<QSelvaneCountDownPopup>();
    QVERIFY(wait);
    QVERIFY(PopupHelper::labelTexts(wait).contains(QStringLiteral("Failed: Retry or reboot")));
    QVERIFY(PopupHelper::clickButton(wait, QStringLiteral("OK")));
    QVERIFY(PopupHelper::waitForNoPopup());
}

QTEST_MAIN(TestWindowDrop)
#include "tst_windowdrop.moc"
