// The folder page's management against the fake device: the project manager
// (delete, empty, create, copy), the disk manager's format, repair and eject
// with their confirmation and count-down, the take's deletion, export and FTP
// send, and the hand-over to the editor with its poll and the home button.
// Twin take numbers make sure every action names the selected take's own file.
#include "FolderPageRig.h"
#include "QSelvaneButton.h"
#include "QSelvaneConfirmAction.h"
#include "QSelvaneCountDownPopup.h"
#include "QSelvaneEditProjectDelete.h"
#include "QSelvaneExportConfig.h"
#include "QSelvaneManageDrive.h"
#include "QSelvaneManageProject.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace FolderPageProbes;
using namespace RecordSessionProbes;

namespace {

// Folder parameters of the default project on the internal drive, as every request that names it
// must carry them. The project name goes out raw, with its space, even where a label shows it as
// Morning_Show.
const QString kFolder = QStringLiteral("record_mount_point=internal record_project=Morning Show");

// One "records_list" line.
QString take(const QString& file, const QString& index, const QString& duration = "00:01:00")
{
    // Builds one '|'-separated record line with fields file, index, "Record", "wav", duration, a
    // fixed date, a fixed time and "2". For example, take("c.wav", "002") starts
    // "c.wav|002|Record|wav|00:01:00|" and the fixed date and time follow.
    return file + '|' + index + QStringLiteral("|Record|wav|") + duration +
           QStringLiteral("|2024-03-11|10:00:00|2");
}

// The requests for one action, each as text.
QStringList requestsFor(const FakeDevice& dev, const std::string& action)
{
    // Keeps the device's request order, so a QCOMPARE also checks order and count. An action never
    // sent gives an empty list, which lets the tests compare against QStringList{} to prove that
    // nothing went out.
    QStringList found;
    for (const FakeDevice::Request& r : dev.requests())
        if (r.action == action)
            found << describe(r);
    return found;
}

// Counts the reads of one list over every recorded request. A request that names the list twice
// counts twice. Tests take a baseline first and check later that the list was read again, or that
// it was never read.
int listReads(const FakeDevice& dev, const std::string& list)
{
    int count = 0;
    for (const FakeDevice::Request& r : dev.requests())
        for (const std::string& name : r.params.lists)
            count += name == list ? 1 : 0;
    return count;
}

// Counts every get of editor_next_wav in the recorded requests; this tracks how many times the
// hand-over poll has read the key.
int nextWavReads(const FakeDevice& dev)
{
    int count = 0;
    for (const FakeDevice::Request& r : dev.requests())
        for (const std::string& name : r.params.gets)
            count += name == "editor_next_wav" ? 1 : 0;
    return count;
}

// findChild searches by object name through all descendants. A null parent yields null instead of
// a crash, so a missing popup turns into a failed check.
template <class T> T* childOf(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Refuses, instead of clicking, when the button is missing, hidden or disabled.
// QVERIFY(press(...)) therefore fails on a control the user could not press. The click lands at
// the button's centre, as a finger would.
bool press(QWidget* parent, const char* name)
{
    auto* button = childOf<QAbstractButton>(parent, name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

QString labelOf(QWidget* popup, const char* name)
{
    auto* label = childOf<QLabel>(popup, name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Each spy entry is one pageActivated emission. Its first argument is the requested page, and only
// emissions naming the given page are counted.
int editorRequests(const QSignalSpy& spy, QSelvane::Page page)
{
    int count = 0;
    for (const QList<QVariant>& args : spy)
        count += args.value(0).value<QSelvane::Page>() == page ? 1 : 0;
    return count;
}

} // namespace

// FolderPageRig supplies m_dev (the fake device), m_page, m_window and the page and message
// helpers used below.
class tst_FolderManagement : public QObject, protected FolderPageRig
{
    Q_OBJECT

private slots:
    // QtTest calls init before, and cleanup after, every test function and every data row, so each
    // row starts from a fresh rig.
    void init();
    void cleanup();

    // Each _data slot fills the table whose rows its namesake runs one by one, reading the columns
    // with QFETCH.
    void deleteTake_data();
    void deleteTake();
    void exportTake_data();
    void exportTake();
    void ftpSend_data();
    void ftpSend();
    void projectCopy_data();
    void projectCopy();
    void copyOnlyFromInternal_data();
    void copyOnlyFromInternal();
    void projectDelete_data();
    void projectDelete();
    void deleteOnlyProject();
    void createProject();
    void createProjectAtLimit();

    void driveAction_data();
    void driveAction();
    void formatWaitsLong();
    void driveActionFails_data();
    void driveActionFails();

    void handOver_data();
    void handOver();
    void pollStopsOnlyOnSuccess();
    void pollNeverReenters();
    void editorButtonTwice();
    void home();

private:
    // By default the device lists one project, "Morning Show", which matches kFolder.
    void serve(const QStringList& projects = {QStringLiteral("Morning Show")});
    void selectTake(int row);
    // Looked up by name each time, so it is null once the page holds no such timer. home() and
    // editorButtonTwice rely on that.
    QTimer* pollTimer() const { return childOf<QTimer>(m_page, "handOverTimer"); }
    // Opens the project manager and presses one of its buttons.
    bool manageProject(const char* button);
    // Opens the disk manager, presses one of its buttons and confirms.
    bool manageDrive(const char* button, bool confirm = true);
};

// ---- Rig --------------------------------------------------------------------------

void tst_FolderManagement::init()
{
    // The four free-space replies feed the export popup's USB and SD labels and decide which of
    // their switches it enables. Given these values, a 500 MB take is too big for the SD card and
    // a 3001 MB take too big for USB.
    QVERIFY2(startFolderRig(), qPrintable(rigError()));
    // The internal drive's room comes with the rig.
    const std::pair<const char*, const char*> free[] = {{"get_freespace_usb", "3000"},
                                                        {"get_freespace_p_usb", "30"},
                                                        {"get_freespace_sdcard", "400"},
                                                        {"get_freespace_p_sdcard", "90"}};
    for (const auto& pair : free)
        m_dev->on("DO", pair.first).reply({{pair.first, pair.second}});
}

void tst_FolderManagement::cleanup()
{
    // The page is closed before the rig stops, and its result is checked only afterwards, so a
    // page that fails to close still lets stopRig run.
    const bool closed = closePage();
    QVERIFY(stopRig());
    QVERIFY(closed);
}

// Two takes share the number 001: only their files tell them apart.
void tst_FolderManagement::serve(const QStringList& projects)
{
    // Projects are listed by their raw names. The page is expected to show them made safe, with
    // underscores.
    m_dev->setParam("general", "", "project_list", joinedList(projects));
    m_dev->setParam(
        "general", "", "records_list",
        joinedList({take("a.wav", "001"), take("b.wav", "001", "00:02:30"), take("c.wav", "002")}));
    m_dev->setParam("general", "", "records_plist", "");
}

void tst_FolderManagement::selectTake(int row)
{
    // Clicking through the viewport selects the row the way a user would, so the page's own
    // selection handling runs.
    auto* list = childOf<QListWidget>(m_page, "takesList");
    QVERIFY(list && row < list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QVERIFY(list->item(row)->isSelected());
}

bool tst_FolderManagement::manageProject(const char* button)
{
    // Returns false at the first step that fails: the tools button, the manager popup or the
    // requested button.
    if (!press(m_page, "projectToolsButton"))
        return false;
    auto* manage = PopupHelper::waitForPopup<QSelvaneManageProject>();
    return manage && press(manage, button);
}

bool tst_FolderManagement::manageDrive(const char* button, bool confirm)
{
    if (!press(m_page, "driveToolsButton"))
        return false;
    auto* manage = PopupHelper::waitForPopup<QSelvaneManageDrive>();
    if (!manage || !press(manage, button))
        return false;
    // The confirmation popup chooses between OK and Cancel; a drive action is sent only after OK.
    auto* ask = PopupHelper::waitForPopup<QSelvaneConfirmAction>();
    return ask && PopupHelper::clickButton(ask, confirm ? "OK" : "Cancel");
}

// ---- Take deletion --------------------------------------------------------------------

void tst_FolderManagement::deleteTake_data()
{
    // An empty file column means no delete request is expected, which is the cancelled row.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rowsLeft");

    // Rows 0 and 1 share index 001, so only the file in the request and the rows left show which
    // take was deleted.
    QTest::newRow("second of twins") << 1 << true << "b.wav" << QStringList{"a.wav", "c.wav"};
    QTest::newRow("first of twins") << 0 << true << "a.wav" << QStringList{"b.wav", "c.wav"};
    QTest::newRow("cancelled") << 1 << false << QString() << QStringList{"a.wav", "b.wav", "c.wav"};
}

void tst_FolderManagement::deleteTake()
{
    QFETCH(int, row);
    QFETCH(bool, confirm);
    QFETCH(QString, file);
    QFETCH(QStringList, rowsLeft);
    serve();
    showPage();
    selectTake(row);
    // Requests from showing the page and selecting the row are dropped, so only those caused by
    // the trash button are checked.
    m_dev->clearRequests();
    QVERIFY(press(m_page, "trashButton"));
    auto* ask = PopupHelper::waitForPopup<QSelvaneConfirmAction>();
    QVERIFY(ask);
    // The confirmation names the selected row's own file and the made-safe project name, while the
    // request keeps the raw name.
    const QString shown = row == 0 ? "a.wav" : "b.wav";
    QCOMPARE(
        PopupHelper::labelTexts(ask),
        (QStringList{"Delete file", "Media: internal", "Project: Morning_Show", "File: " + shown}));
    QVERIFY(PopupHelper::clickButton(ask, confirm ? "OK" : "Cancel"));

    const QStringList deletes = requestsFor(*m_dev, "delete_record_file");
    QCOMPARE(deletes,
             file.isEmpty()
                 ? QStringList{}
                 : QStringList{"DO action=delete_record_file generic_uri=" + file + ' ' + kFolder});
    // Each row keeps its file in Qt::UserRole, and that file, not the shown number, tells the
    // twins apart.
    auto* list = childOf<QListWidget>(m_page, "takesList");
    QStringList files;
    for (int i = 0; i < list->count(); ++i)
        files << list->item(i)->data(Qt::UserRole).toString();
    QCOMPARE(files, rowsLeft);
}

// ---- Export and FTP send -------------------------------------------------------------

void tst_FolderManagement::exportTake_data()
{
    // size is the device's reply in MB. usb and sd say whether each destination switch should be
    // enabled.
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("sizeLine");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("sd");

    QTest::newRow("empty") << "internal"
                           << "0"
                           << "Size: Empty" << true << true;
    QTest::newRow("less than 1MB") << "internal"
                                   << "1"
                                   << "Size: Less than 1MB" << true << true;
    QTest::newRow("12 MB") << "internal"
                           << "12"
                           << "Size: 12 MB" << true << true;
    // 500 MB is more than the 400 reported free on the SD card but less than the 3000 on USB, so
    // only USB stays on offer.
    QTest::newRow("too big for the SD card") << "internal"
                                             << "500"
                                             << "Size: 500 MB" << true << false;
    QTest::newRow("fits nowhere") << "internal"
                                  << "3001"
                                  << "Size: 3001 MB" << false << false;
    // With media_dest on USB, its own switch is off even for a small take, while the SD card is
    // offered.
    QTest::newRow("never its own drive") << "usb"
                                         << "12"
                                         << "Size: 12 MB" << false << true;
}

// The take goes to the SD card when the SD card is offered, by the file of
// the selected row.
void tst_FolderManagement::exportTake()
{
    QFETCH(QString, drive);
    QFETCH(QString, size);
    QFETCH(QString, sizeLine);
    QFETCH(bool, usb);
    QFETCH(bool, sd);
    // media_dest picks the drive the project lives on, and so the record_mount_point of every
    // request below.
    m_dev->setParam("db", "", "media_dest", drive.toStdString());
    m_dev->on("DO", "get_file_size").reply({{"get_file_size", size.toStdString()}});
    serve();
    showPage();
    selectTake(1);
    m_dev->clearRequests();
    QVERIFY(press(m_page, "shareButton"));
    auto* popup = PopupHelper::waitForPopup<QSelvaneExportConfig>();
    QVERIFY(popup);
    // The folder string follows the row's drive instead of kFolder, so the usb row also checks its
    // mount point.
    const QString folder = "record_mount_point=" + drive + " record_project=Morning Show";
    QCOMPARE(requestsFor(*m_dev, "get_file_size"),
             QStringList{"DO action=get_file_size generic_uri=b.wav " + folder});
    QCOMPARE(labelOf(popup, "title"), QStringLiteral("EXPORT Sound File"));
    QCOMPARE(labelOf(popup, "nameLine"), QStringLiteral("b.wav"));
    QCOMPARE(labelOf(popup, "sizeLine"), sizeLine);
    QCOMPARE(labelOf(popup, "usbLabel"), QStringLiteral("USB 2GB 30%"));
    QCOMPARE(labelOf(popup, "sdLabel"), QStringLiteral("SD 400MB 90%"));
    QCOMPARE(labelOf(popup, "ftpLabel"), QStringLiteral("FTP"));
    // Internal storage is never an export target, in any row.
    QVERIFY(!childOf<QSelvaneSwitch>(popup, "internalSwitch")->isEnabled());
    QCOMPARE(childOf<QSelvaneSwitch>(popup, "usbSwitch")->isEnabled(), usb);
    QCOMPARE(childOf<QSelvaneSwitch>(popup, "sdSwitch")->isEnabled(), sd);
    QVERIFY(childOf<QSelvaneSwitch>(popup, "ftpSwitch")->isEnabled());

    // When the SD card is not offered, cancelling must send no copy at all.
    if (!sd) {
        QVERIFY(PopupHelper::clickButton(popup, "Cancel"));
        QCOMPARE(requestsFor(*m_dev, "record_file_copy_to"), QStringList{});
        return;
    }
    QVERIFY(press(popup, "sdSwitch"));
    QVERIFY(PopupHelper::clickButton(popup, "OK"));
    // The SD card is named "sdram" in the request, and the selected twin travels as
    // record_user_fname.
    QCOMPARE(requestsFor(*m_dev, "record_file_copy_to"),
             QStringList{"DO action=record_file_copy_to generic_uri=sdram " + folder +
                         " record_user_fname=b.wav"});
    QVERIFY(PopupHelper::waitForNoPopup());
}

// refused scripts a failed send with cause as the device's error text. An empty message means no
// popup is expected.
void tst_FolderManagement::ftpSend_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");

    const QString unknown = QStringLiteral("FTP failed : unknown error.");
    QTest::newRow("sent") << false << QString() << QString();
    QTest::newRow("busy")
        << true << "115-resource busy"
        << "FTP transfer is busy (previous file still in progress). Please wait until it is "
           "finished.";
    QTest::newRow("no address") << true << "119-remote address missing"
                                << "FTP address is missing.";
    QTest::newRow("invalid file") << true << "004-invalid file"
                                  << "FTP failed : invalid file.";
    // The causes are matched exactly: one extra period or a changed letter case falls back to the
    // generic text.
    QTest::newRow("one character more") << true << "115-resource busy." << unknown;
    QTest::newRow("other letter case") << true << "115-Resource busy" << unknown;
    QTest::newRow("no cause") << true << QString() << unknown;
}

void tst_FolderManagement::ftpSend()
{
    QFETCH(bool, refused);
    QFETCH(QString, cause);
    QFETCH(QString, message);
    // The request for action "send" is made to fail with the row's cause text.
    if (refused)
        m_dev->on("DO", "send").fail(cause.toStdString());
    m_dev->on("DO", "get_file_size").reply({{"get_file_size", "12"}});
    serve();
    showPage();
    selectTake(1);
    m_dev->clearRequests();
    QVERIFY(press(m_page, "shareButton"));
    auto* popup = PopupHelper::waitForPopup<QSelvaneExportConfig>();
    QVERIFY(popup);
    QVERIFY(press(popup, "ftpSwitch"));
    QVERIFY(PopupHelper::clickButton(popup, "OK"));
    // Exactly one send is expected, for b.wav, with type=record and the raw project folder.
    QCOMPARE(requestsFor(*m_dev, "send"),
             QStringList{"DO action=send " + kFolder + " record_user_fname=b.wav type=record"});
    if (message.isEmpty()) {
        QVERIFY(PopupHelper::waitForNoPopup());
        return;
    }
    // QTRY_COMPARE retries until the message appears, since it shows only once the failed reply
    // arrives.
    QTRY_COMPARE(openMessage(), message);
    // The message is the device window's (here the page's window), not the page's.
    QCOMPARE(PopupHelper::openPopup()->parentWidget(), m_window.get());
}

// Choosing FTP for a whole project sends no record_copy_to request.
void tst_FolderManagement::projectCopy_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QStringList>("copies");
    QTest::newRow("to usb") << "usbSwitch"
                            << QStringList{"DO action=record_copy_to generic_uri=usb " + kFolder};
    QTest::newRow("ftp copies nothing") << "ftpSwitch" << QStringList{};
}

void tst_FolderManagement::projectCopy()
{
    QFETCH(QString, destination);
    QFETCH(QStringList, copies);
    // The size reply of 100 comes back as "Size: 100 MB" on the popup.
    m_dev->on("DO", "get_project_size").reply({{"get_project_size", "100"}});
    serve();
    showPage();
    m_dev->clearRequests();
    QVERIFY(manageProject("copyToButton"));
    auto* popup = PopupHelper::waitForPopup<QSelvaneExportConfig>();
    QVERIFY(popup);
    QCOMPARE(requestsFor(*m_dev, "get_project_size"),
             QStringList{"DO action=get_project_size " + kFolder});
    QCOMPARE(labelOf(popup, "title"), QStringLiteral("EXPORT PROJECT"));
    QCOMPARE(labelOf(popup, "nameLine"), QStringLiteral("Project name: Morning_Show"));
    QCOMPARE(labelOf(popup, "sizeLine"), QStringLiteral("Size: 100 MB"));
    QVERIFY(press(popup, qPrintable(destination)));
    QVERIFY(PopupHelper::clickButton(popup, "OK"));
    QCOMPARE(requestsFor(*m_dev, "record_copy_to"), copies);
}

// Only a project on the internal drive can be copied; on USB or the SD card the button is
// disabled.
void tst_FolderManagement::copyOnlyFromInternal_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<bool>("copy");
    QTest::newRow("internal") << "internal" << true;
    QTest::newRow("usb") << "usb" << false;
    QTest::newRow("sd card") << "sdram" << false;
}

void tst_FolderManagement::copyOnlyFromInternal()
{
    QFETCH(QString, drive);
    QFETCH(bool, copy);
    m_dev->setParam("db", "", "media_dest", drive.toStdString());
    // With 4000 reported free on the SD card, each row's expected button state follows from the
    // row's drive.
    m_dev->on("DO", "get_freespace_sdcard").reply({{"get_freespace_sdcard", "4000"}});
    serve();
    showPage();
    QVERIFY(press(m_page, "projectToolsButton"));
    auto* manage = PopupHelper::waitForPopup<QSelvaneManageProject>();
    QVERIFY(manage);
    QCOMPARE(childOf<QSelvaneButton>(manage, "copyToButton")->isEnabled(), copy);
}

// ---- Projects ---------------------------------------------------------------------------

void tst_FolderManagement::projectDelete_data()
{
    // choice is the switch to press, request the one device request expected, and comboLeft,
    // current and stored the combo and the db project afterwards.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("comboLeft");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("stored");

    // The project's own name is unsafe: the page shows it made safe but
    // names it to the device as the device does.
    QTest::newRow("records") << "recordsSwitch"
                             << "DO action=empty_record_dir record_mount_point=internal "
                                "record_project=Jazz & Blues"
                             << QStringList{"Default", "Morning_Show", "Jazz___Blues"}
                             << "Jazz___Blues"
                             << "Jazz & Blues";
    // Deleting the project drops it from the combo. Morning_Show becomes current, and the db
    // stores its raw name.
    QTest::newRow("records and project")
        << "recordsProjectSwitch"
        << "DO action=delete_record_dir record_mount_point=internal record_project=Jazz & Blues"
        << QStringList{"Default", "Morning_Show"} << "Morning_Show"
        << "Morning Show";
}

void tst_FolderManagement::projectDelete()
{
    QFETCH(QString, choice);
    QFETCH(QString, request);
    QFETCH(QStringList, comboLeft);
    QFETCH(QString, current);
    QFETCH(QString, stored);
    // Makes "Jazz & Blues" the current project, so the manager acts on it and shows its made-safe
    // name.
    m_dev->setParam("db", "", "project", "Jazz & Blues");
    serve({"Default", "Morning Show", "Jazz & Blues"});
    showPage();
    // A baseline, so the final check proves the takes were read again after the deletion.
    const int takeLoads = listReads(*m_dev, "records_list");
    QVERIFY(manageProject("deleteButton"));
    auto* ask = PopupHelper::waitForPopup<QSelvaneEditProjectDelete>();
    QVERIFY(ask);
    QCOMPARE(labelOf(ask, "nameLine"), QStringLiteral("Project name: Jazz___Blues"));
    // Nothing is sent until both the choice and the confirm switch are on and OK is pressed.
    QVERIFY(press(ask, qPrintable(choice)));
    QVERIFY(press(ask, "confirmSwitch"));
    QVERIFY(press(ask, "okButton"));

    // Adding both lists proves that exactly one of the two actions went out.
    QCOMPARE(requestsFor(*m_dev, "empty_record_dir") + requestsFor(*m_dev, "delete_record_dir"),
             QStringList{request});
    auto* combo = childOf<QComboBox>(m_page, "projectCombo");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, comboLeft);
    QCOMPARE(combo->currentText(), current);
    QCOMPARE(text(m_dev->param("db", "", "project")), stored);
    QVERIFY(listReads(*m_dev, "records_list") > takeLoads);
}

// Deleting the only project leaves the combo empty; "Default" comes only when
// the combo was empty already.
void tst_FolderManagement::deleteOnlyProject()
{
    serve();
    showPage();
    auto* combo = childOf<QComboBox>(m_page, "projectCombo");
    // Round 0 deletes the only project and must leave the combo empty. Round 1 finds the combo
    // empty, and Default then comes in as its one item.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(manageProject("deleteButton"));
        auto* ask = PopupHelper::waitForPopup<QSelvaneEditProjectDelete>();
        QVERIFY(ask);
        QVERIFY(press(ask, "recordsProjectSwitch"));
        QVERIFY(press(ask, "confirmSwitch"));
        QVERIFY(press(ask, "okButton"));
        QCOMPARE(combo->count(), round == 0 ? 0 : 1);
    }
    QCOMPARE(combo->currentText(), QStringLiteral("Default"));
    QCOMPARE(text(m_dev->param("db", "", "project")), QStringLiteral("Default"));
}

void tst_FolderManagement::createProject()
{
    serve();
    showPage();
    m_dev->clearRequests();
    QVERIFY(manageProject("createButton"));
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    // The keyboard opens with an empty line for the new name.
    QCOMPARE(keyboard->label.text(), QStringLiteral("New project: "));
    QCOMPARE(keyboard->lineEdit.text(), QString());
    keyboard->lineEdit.setText(QStringLiteral("my set #2"));
    // Closing with 0 accepts the typed name; the second part closes with 1 and expects nothing
    // sent.
    QVERIFY(PopupHelper::closePopup(keyboard, 0));

    auto* combo = childOf<QComboBox>(m_page, "projectCombo");
    // "my set #2" becomes "my_set__2": both the space and the '#' turn into underscores. The same
    // name goes to the device with type=create and is stored as the current project.
    QCOMPARE(combo->currentText(), QStringLiteral("my_set__2"));
    QCOMPARE(requestsFor(*m_dev, "get_record_folder"),
             QStringList{"DO action=get_record_folder record_mount_point=internal "
                         "record_project=my_set__2 type=create"});
    QCOMPARE(text(m_dev->param("db", "", "project")), QStringLiteral("my_set__2"));

    // A cancelled keyboard creates nothing.
    m_dev->clearRequests();
    QVERIFY(manageProject("createButton"));
    keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    keyboard->lineEdit.setText(QStringLiteral("other"));
    QVERIFY(PopupHelper::closePopup(keyboard, 1));
    QCOMPARE(requestsFor(*m_dev, "get_record_folder"), QStringList{});
    // Two items remain, Morning_Show and my_set__2, so the cancelled name was never added.
    QCOMPARE(combo->count(), 2);
}

// A drive at the recorder's limit of projects: the page tells so in the limit
// message.
void tst_FolderManagement::createProjectAtLimit()
{
    serve();
    // The create request fails, so the new project is refused.
    m_dev->on("DO", "get_record_folder").fail("118-resource unavailable");
    showPage();
    QVERIFY(manageProject("createButton"));
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    keyboard->lineEdit.setText(QStringLiteral("one more"));
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
    // Only one create request is sent, with no retry, before the limit message is shown.
    QCOMPARE(m_dev->count("DO", "get_record_folder"), 1);
    QTRY_COMPARE(openMessage(), QString(TRecordSession::ProjectsLimitText));
}

// ---- Drives -----------------------------------------------------------------------------

void tst_FolderManagement::driveAction_data()
{
    // drive is the media_dest, button the manager's button, and the rest are the texts and action
    // expected. An empty confirmation marks a button that closes the manager without asking.
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("diskName");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("action");

    QTest::newRow("format internal") << "internal"
                                     << "formatButton"
                                     << "Disk: Internal"
                                     << "Format Internal Disk"
                                     << "Formating"
                                     << "format_internal";
    QTest::newRow("repair internal") << "internal"
                                     << "repairButton"
                                     << "Disk: Internal"
                                     << "Repair Internal Disk"
                                     << "Repairing"
                                     << "repair_internal";
    QTest::newRow("format usb") << "usb"
                                << "formatButton"
                                << "Disk: USB"
                                << "Format USB"
                                << "Formating"
                                << "format_usb";
    QTest::newRow("repair usb") << "usb"
                                << "repairButton"
                                << "Disk: USB"
                                << "Repair USB"
                                << "Repairing"
                                << "repair_usb";
    QTest::newRow("eject usb") << "usb"
                               << "ejectButton"
                               << "Disk: USB"
                               << "Eject USB"
                               << "Ejecting"
                               << "unmount_usb";
    QTest::newRow("format sd") << "sdram"
                               << "formatButton"
                               << "Disk: SD card"
                               << "Format SD card"
                               << "Formating"
                               << "format_sdcard";
    QTest::newRow("repair sd") << "sdram"
                               << "repairButton"
                               << "Disk: SD card"
                               << "Repair SD card"
                               << "Repairing"
                               << "repair_sdcard";
    QTest::newRow("eject sd") << "sdram"
                              << "ejectButton"
                              << "Disk: SD card"
                              << "Eject SD card"
                              << "Ejecting"
                              << "unmount_sdcard";
    // Close asks nothing and sends nothing, and no popup stays open.
    QTest::newRow("close") << "usb"
                           << "closeButton"
                           << "Disk: USB" << QString() << QString() << QString();
}

void tst_FolderManagement::driveAction()
{
    QFETCH(QString, drive);
    QFETCH(QString, button);
    QFETCH(QString, diskName);
    QFETCH(QString, confirmation);
    QFETCH(QString, progress);
    QFETCH(QString, action);
    m_dev->setParam("db", "", "media_dest", drive.toStdString());
    serve();
    showPage();
    m_dev->clearRequests();
    QVERIFY(press(m_page, "driveToolsButton"));
    auto* manage = PopupHelper::waitForPopup<QSelvaneManageDrive>();
    QVERIFY(manage);
    QCOMPARE(labelOf(manage, "nameLine"), diskName);
    QVERIFY(press(manage, qPrintable(button)));
    if (confirmation.isEmpty()) {
        QVERIFY(PopupHelper::waitForNoPopup());
        return;
    }
    auto* ask = PopupHelper::waitForPopup<QSelvaneConfirmAction>();
    QVERIFY(ask);
    QCOMPARE(PopupHelper::labelTexts(ask), (QStringList{confirmation, "Please confirm: "}));
    QVERIFY(PopupHelper::clickButton(ask, "OK"));

    // Drive actions carry no folder parameters, only the action name.
    QCOMPARE(requestsFor(*m_dev, action.toStdString()), QStringList{"DO action=" + action});
    auto* wait = PopupHelper::waitForPopup<QSelvaneCountDownPopup>();
    QVERIFY(wait);
    // The count-down popup shows the progress word and then "Done" once the device replies OK.
    QCOMPARE(PopupHelper::labelTexts(wait), (QStringList{progress, "Done"}));
    // Done: the page shows the drives again.
    const QStringList after = actions(*m_dev).mid(1);
    QVERIFY2(after.contains("get_freespace_usb"), qPrintable(after.join(',')));
}

// The device may take long; the request waits far beyond the usual five
// seconds, and the popup counts the time waited meanwhile.
void tst_FolderManagement::formatWaitsLong()
{
    m_dev->setParam("db", "", "media_dest", "usb");
    // The device holds its reply for 7000 ms before answering OK.
    m_dev->on("DO", "format_usb").delay(7000).reply({{"format_usb", "OK"}});
    serve();
    showPage();
    m_dev->clearRequests();
    QStringList seen;
    QTimer sampler;
    // Samples the count-down popup's labels every 2500 ms. Samples are only taken until
    // manageDrive returns, so two or more of them need the confirming click to stay open while the
    // 7000 ms reply is pending.
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (auto* wait = PopupHelper::openPopup<QSelvaneCountDownPopup>())
            seen << PopupHelper::labelTexts(wait).join('|');
    });
    sampler.start(2500);
    QVERIFY(manageDrive("formatButton"));
    sampler.stop();
    QCOMPARE(requestsFor(*m_dev, "format_usb"), QStringList{"DO action=format_usb"});
    QVERIFY2(seen.size() >= 2, qPrintable(seen.join(',')));
    // The first sample shows the wait near zero, and a later sample differs, so the count moved
    // while the request waited.
    QVERIFY2(seen.first().startsWith("Formating|Waiting : 0:0"), qPrintable(seen.first()));
    QVERIFY2(seen.last() != seen.first(), qPrintable(seen.join(',')));
    auto* wait = PopupHelper::openPopup<QSelvaneCountDownPopup>();
    QVERIFY(wait);
    QCOMPARE(PopupHelper::labelTexts(wait), (QStringList{"Formating", "Done"}));
}

void tst_FolderManagement::driveActionFails_data()
{
    // Three ways the wait can end without OK: a refusal, an error reply, or a connection dropped
    // after 1500 ms.
    QTest::addColumn<QString>("how");
    QTest::newRow("refused") << "refused";
    QTest::newRow("error reply") << "error";
    QTest::newRow("connection dropped") << "drop";
}

// Whatever ends the wait without the device's OK shows the failure and keeps
// the popup open; the page is not refreshed.
void tst_FolderManagement::driveActionFails()
{
    QFETCH(QString, how);
    m_dev->setParam("db", "", "media_dest", "usb");
    FakeDevice::Script& script = m_dev->on("DO", "repair_usb");
    if (how == "refused")
        script.fail("118-resource unavailable");
    else if (how == "error")
        script.errorReply(27);
    else
        script.delay(1500).drop();
    serve();
    showPage();
    m_dev->clearRequests();
    QVERIFY(manageDrive("repairButton"));
    QCOMPARE(requestsFor(*m_dev, "repair_usb").size(), 1);
    auto* wait = PopupHelper::waitForPopup<QSelvaneCountDownPopup>();
    QVERIFY(wait);
    // The second label reports the failure, and the popup waits for OK. No records_list read means
    // the page was not refreshed.
    QCOMPARE(PopupHelper::labelTexts(wait).value(1), QStringLiteral("Failed: Retry or reboot"));
    QVERIFY(PopupHelper::findButton(wait, "OK"));
    QCOMPARE(listReads(*m_dev, "records_list"), 0);
    QVERIFY(PopupHelper::clickButton(wait, "OK"));
}

// ---- Editor hand-over and home ----------------------------------------------------------

void tst_FolderManagement::handOver_data()
{
    // The open reply's state picks the message, and duration is the interval of its closing timer
    // in ms.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("duration");
    QTest::newRow("already processed") << "processed"
                                       << "File already processed" << 1000;
    QTest::newRow("to be processed")
        << "processing"
        << "Processing wav file, please wait approximately 3 seconds..." << 3000;
}

void tst_FolderManagement::handOver()
{
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(int, duration);
    m_dev->on("DO", "open").reply({{"state", state.toStdString()}});
    serve();
    showPage();
    selectTake(1); // 2:30, the second "001"
    // Selecting a row already stores its file as editor_next_wav in the db; the poll later watches
    // this key.
    QCOMPARE(text(m_dev->param("db", "", "editor_next_wav")), QStringLiteral("b.wav"));
    m_dev->clearRequests();
    QSignalSpy pages(m_page, &QSelvaneFolderPage::pageActivated);
    QVERIFY(press(m_page, "editWavButton"));
    QCOMPARE(requestsFor(*m_dev, "open"),
             QStringList{"DO action=open " + kFolder + " record_user_fname=b.wav.dat type=dat"});
    auto* shown = PopupHelper::openPopup<QSelvaneMessage>();
    QVERIFY(shown);
    QCOMPARE(shown->text(), message);
    // The message carries its own running timer, which closes it after the row's duration.
    auto* closer = shown->findChild<QTimer*>();
    QVERIFY(closer && closer->isActive());
    QCOMPARE(closer->interval(), duration);

    // The editor page is asked for until it has taken the take.
    QTRY_VERIFY(editorRequests(pages, QSelvane::PageEditor) >= 3);
    QVERIFY(pollTimer() && pollTimer()->isActive());
    // Clearing the key stops the poll. After that, no more reads or editor requests are expected,
    // even while the message closes.
    m_dev->setParam("db", "", "editor_next_wav", "");
    QTRY_VERIFY(!pollTimer()->isActive());
    const int asked = editorRequests(pages, QSelvane::PageEditor);
    const int reads = nextWavReads(*m_dev);
    QTRY_VERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
    QCOMPARE(nextWavReads(*m_dev), reads);
    QCOMPARE(editorRequests(pages, QSelvane::PageEditor), asked);
}

// A read that fails says nothing about the editor: the poll goes on.
void tst_FolderManagement::pollStopsOnlyOnSuccess()
{
    serve();
    showPage();
    selectTake(0);
    // Both the db key and the PARAM read are refused, so every poll read fails.
    m_dev->refuseKey("db", "", "editor_next_wav", "101-parameter not set");
    m_dev->on("PARAM", "", "editor_next_wav").fail("118-resource unavailable");
    QSignalSpy pages(m_page, &QSelvaneFolderPage::pageActivated);
    QVERIFY(press(m_page, "editWavButton"));
    m_dev->clearRequests();
    // Requests are cleared only after the press, so these reads all come from the poll. Four
    // failed reads with the timer still running show the poll went on.
    QTRY_VERIFY(nextWavReads(*m_dev) >= 4);
    QVERIFY(pollTimer() && pollTimer()->isActive());
    QVERIFY(editorRequests(pages, QSelvane::PageEditor) >= 3);

    // With the scripts and refusals gone, the empty key can be read, and the poll stops.
    m_dev->clearScripts();
    m_dev->clearRefusals();
    m_dev->setParam("db", "", "editor_next_wav", "");
    QTRY_VERIFY(!pollTimer()->isActive());
}

// Each tick waits for the device longer than the poll's period: the ticks
// that fall into the wait are dropped, so every request for the editor page
// follows one read that the device answered.
void tst_FolderManagement::pollNeverReenters()
{
    serve();
    showPage();
    selectTake(0);
    // Each read is answered only after 350 ms with a non-empty file, so the poll never stops by
    // itself here.
    m_dev->on("PARAM", "", "editor_next_wav").delay(350).reply({{"editor_next_wav", "a.wav"}});
    QSignalSpy pages(m_page, &QSelvaneFolderPage::pageActivated);
    QVERIFY(press(m_page, "editWavButton"));
    m_dev->clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(nextWavReads(*m_dev) >= 4, 10000);
    const int asked = editorRequests(pages, QSelvane::PageEditor);
    // Every request for the editor page must follow a read, so requests can never outnumber reads.
    QVERIFY2(asked <= nextWavReads(*m_dev),
             qPrintable(QStringLiteral("%1 requests for the editor after %2 reads")
                            .arg(asked)
                            .arg(nextWavReads(*m_dev))));
    QVERIFY(pollTimer()->isActive());
}

// A second press replaces the poll timer with a new one. QPointer becomes null once the first
// timer is deleted, and QTRY waits for that.
void tst_FolderManagement::editorButtonTwice()
{
    serve();
    showPage();
    selectTake(0);
    QVERIFY(press(m_page, "editWavButton"));
    QPointer<QTimer> first = pollTimer();
    QVERIFY(first && first->isActive());
    QVERIFY(press(m_page, "editWavButton"));
    QPointer<QTimer> second = pollTimer();
    QVERIFY(second && second != first);
    QVERIFY(second->isActive());
    QTRY_VERIFY(!first);
}

// Home ends the editor mode and forgets the hand-over, even with the editor
// mode off; the poll no longer calls the editor page.
void tst_FolderManagement::home()
{
    serve();
    showPage();
    selectTake(0);
    QVERIFY(press(m_page, "editWavButton"));
    QVERIFY(pollTimer());
    QSignalSpy pages(m_page, &QSelvaneFolderPage::pageActivated);
    m_dev->clearRequests();
    QVERIFY(press(m_page, "homeButton"));
    // Home writes exactly two db values in this order: editor mode off, then an empty
    // editor_next_wav.
    QCOMPARE(databaseWrites(*m_dev), (QStringList{databaseWrite({"is_editor_mode=off"}),
                                                  databaseWrite({"editor_next_wav="})}));
    QVERIFY(!pages.isEmpty());
    QCOMPARE(pages.last().value(0).value<QSelvane::Page>(), QSelvane::PageMain);
    // The poll timer is gone and nothing reads the key. Later editor requests stay at the count
    // taken here while the message closes.
    QVERIFY(!pollTimer());
    const int asked = editorRequests(pages, QSelvane::PageEditor);
    QCOMPARE(nextWavReads(*m_dev), 0);
    QTRY_VERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
    QCOMPARE(editorRequests(pages, QSelvane::PageEditor), asked);
}

// QTEST_MAIN provides main(). The moc include is needed because this .cpp declares a Q_OBJECT
// class.
QTEST_MAIN(tst_FolderManagement)
#include "tst_foldermanagement.moc"
