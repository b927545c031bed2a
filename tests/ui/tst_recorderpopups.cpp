// The project, drive and export popups: which button closes them with which
// choice, the delete popup's choose / confirm / OK sequence, the export
// popup's destinations by their flags and the destination chosen, and the
// drive popup's Eject only for removable drives.
#include "PopupHelper.h"
#include "QSelvaneButton.h"
#include "QSelvaneEditProjectDelete.h"
#include "QSelvaneEditProjectRename.h"
#include "QSelvaneExportConfig.h"
#include "QSelvaneManageDrive.h"
#include "QSelvaneManageProject.h"
#include "QSelvaneSwitch.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A null popup gives null, so each helper can be handed a missing popup and simply report a miss.
template <class T> T* childOf(QWidget* popup, const QString& name)
{
    return popup ? popup->findChild<T*>(name) : nullptr;
}

// A click as the operator gives it; false when the widget is missing, hidden
// or disabled.
bool press(QWidget* popup, const QString& name)
{
    // The button is found by object name. It must be visible and enabled, so a test never presses
    // what the operator could not reach.
    auto* button = childOf<QAbstractButton>(popup, name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

// A missing widget counts as not shown.
bool shown(QWidget* popup, const QString& name)
{
    auto* widget = childOf<QWidget>(popup, name);
    return widget && widget->isVisible();
}

QString labelText(QWidget* popup, const QString& name)
{
    auto* label = childOf<QLabel>(popup, name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Each test opens its popups over a fresh owner window, and cleanup closes them before the owner
// goes.
class tst_RecorderPopups : public QObject
{
    Q_OBJECT

private slots:
    // The owner is recreated for every test function, and for every data row, so no popup carries
    // over.
    void init();
    // The owner is reset before the check, so a failed close still removes the owner and, with it,
    // the popups it parents.
    void cleanup();

    void manageProjectChoice_data();
    void manageProjectChoice();
    void manageProjectCopyDisabled();
    void pressOutsideLeavesNoChoice();

    void deleteSequence_data();
    void deleteSequence();
    void deleteAnswers_data();
    void deleteAnswers();
    void renameOnlyCancels();

    void exportDestinations_data();
    void exportDestinations();
    void exportChoosing_data();
    void exportChoosing();
    void exportNameLine();

    void driveEject_data();
    void driveEject();
    void driveChoice_data();
    void driveChoice();

private:
    // Returning the popup lets a call wrap `new` directly. Modality and centring are set before
    // show.
    template <class T> T* open(T* popup)
    {
        popup->setWindowModality(Qt::ApplicationModal);
        popup->centreOver(m_owner.get());
        popup->show();
        return popup;
    }
    // Clicking at (2, 2) on the owner lands far from the centred popup and counts as a press
    // outside it.
    void pressOutside();

    // The owner is the parent of each popup, so resetting it deletes any popup still alive.
    std::unique_ptr<QWidget> m_owner;
};

void tst_RecorderPopups::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1280, 720);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
}

void tst_RecorderPopups::cleanup()
{
    const bool closed = PopupHelper::closeAllPopups();
    m_owner.reset();
    QVERIFY(closed);
}

void tst_RecorderPopups::pressOutside()
{
    QTest::mouseClick(m_owner->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
}

// ---- Project manager ----------------------------------------------------------------

void tst_RecorderPopups::manageProjectChoice_data()
{
    // The button column holds object names, and the choice column holds the choice expected on
    // close.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("choice");
    QTest::newRow("delete") << "deleteButton" << int(QSelvaneManageProject::ChoiceDelete);
    QTest::newRow("create") << "createButton" << int(QSelvaneManageProject::ChoiceCreate);
    QTest::newRow("copy to") << "copyToButton" << int(QSelvaneManageProject::ChoiceCopyTo);
    QTest::newRow("close") << "closeButton" << int(QSelvaneManageProject::ChoiceClose);
}

void tst_RecorderPopups::manageProjectChoice()
{
    QFETCH(QString, button);
    QFETCH(int, choice);
    auto* popup = new QSelvaneManageProject(m_owner.get());
    popup->setProjectName(QStringLiteral("Morning Show"));
    popup->setupUi();
    open(popup);
    // The manage popups are 570 by 500 pixels.
    QCOMPARE(popup->size(), QSize(570, 500));
    QCOMPARE(labelText(popup, "nameLine"), QStringLiteral("Project name: Morning Show"));
    // Starting at -1, which is not a valid choice, makes a missing close signal fail the
    // comparison.
    int seen = -1;
    connect(popup, &QSelvanePopup::popupClosed, this, [&] { seen = popup->choice(); });
    QVERIFY(press(popup, button));
    QCOMPARE(seen, choice);
    // The popup must be gone once the choice is made.
    QVERIFY(PopupHelper::waitForNoPopup());
}

void tst_RecorderPopups::manageProjectCopyDisabled()
{
    auto* popup = new QSelvaneManageProject(m_owner.get());
    popup->setCopyDisabled(true);
    popup->setupUi();
    open(popup);
    auto* copy = childOf<QSelvaneButton>(popup, "copyToButton");
    QVERIFY(copy && copy->isVisible());
    QVERIFY(!copy->isEnabled());
    // A disabled action is shown by a grey caption, while the enabled Delete caption stays white.
    QCOMPARE(childOf<QLabel>(popup, "copyToButtonCaption")->palette().color(QPalette::WindowText),
             QColor(Qt::gray));
    QCOMPARE(childOf<QLabel>(popup, "deleteButtonCaption")->palette().color(QPalette::WindowText),
             QColor(Qt::white));
    // A click reaches nothing; the slot, should it run, closes with no choice.
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    // The click on the disabled button must leave the popup open.
    QVERIFY(popup->isVisible());
    QPointer<QSelvaneManageProject> guard(popup);
    int seen = -1;
    connect(popup, &QSelvanePopup::popupClosed, this, [&] { seen = popup->choice(); });
    // The slot is called by name through the meta-object, as a stray signal would reach it.
    QVERIFY(QMetaObject::invokeMethod(popup, "slot_onClicked_btn_CopyTo"));
    QCOMPARE(seen, int(QSelvaneManageProject::ChoiceNone));
}

void tst_RecorderPopups::pressOutsideLeavesNoChoice()
{
    auto* project = open(new QSelvaneManageProject(m_owner.get()));
    project->setupUi();
    int projectChoice = -1;
    connect(project, &QSelvanePopup::popupClosed, this, [&] { projectChoice = project->choice(); });
    pressOutside();
    // A press outside closes through the event loop, so the result is waited for rather than
    // checked at once.
    QTRY_COMPARE(projectChoice, int(QSelvaneManageProject::ChoiceNone));

    auto* drive = new QSelvaneManageDrive(m_owner.get());
    drive->setDrive("usb");
    drive->setupUi();
    open(drive);
    int driveChoice = -1;
    connect(drive, &QSelvanePopup::popupClosed, this, [&] { driveChoice = drive->choice(); });
    pressOutside();
    QTRY_COMPARE(driveChoice, int(QSelvaneManageDrive::ChoiceNone));
}

// ---- Project delete and rename ---------------------------------------------------------

void tst_RecorderPopups::deleteSequence_data()
{
    // The two delete switches exclude each other. confirmSwitch and its caption appear once either
    // switch is chosen, and OK appears only after confirming. A new choice, or a second press on
    // confirm, hides OK again.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<bool>("recordsOnly");
    QTest::addColumn<bool>("recordsChecked");
    QTest::addColumn<bool>("bothChecked");
    QTest::addColumn<bool>("confirmShown");
    QTest::addColumn<bool>("okShown");

    const QString records = QStringLiteral("recordsSwitch");
    const QString both = QStringLiteral("recordsProjectSwitch");
    const QString confirm = QStringLiteral("confirmSwitch");
    QTest::newRow("nothing chosen") << QStringList{} << false << false << false << false << false;
    QTest::newRow("records, unconfirmed")
        << QStringList{records} << true << true << false << true << false;
    QTest::newRow("records, confirmed")
        << QStringList{records, confirm} << true << true << false << true << true;
    QTest::newRow("records then both")
        << QStringList{records, both} << false << false << true << true << false;
    QTest::newRow("both then records")
        << QStringList{both, records} << true << true << false << true << false;
    QTest::newRow("chosen switch again stays chosen")
        << QStringList{records, records} << true << true << false << true << false;
    QTest::newRow("confirm taken back")
        << QStringList{both, confirm, confirm} << false << false << true << true << false;
    QTest::newRow("new choice after confirming")
        << QStringList{records, confirm, both} << false << false << true << true << false;
    QTest::newRow("both confirmed")
        << QStringList{both, confirm} << false << false << true << true << true;
}

void tst_RecorderPopups::deleteSequence()
{
    QFETCH(QStringList, presses);
    QFETCH(bool, recordsOnly);
    QFETCH(bool, recordsChecked);
    QFETCH(bool, bothChecked);
    QFETCH(bool, confirmShown);
    QFETCH(bool, okShown);
    auto* popup = new QSelvaneEditProjectDelete(m_owner.get());
    popup->setProjectName(QStringLiteral("Interviews"));
    popup->setupUi();
    open(popup);
    QCOMPARE(labelText(popup, "nameLine"), QStringLiteral("Project name: Interviews"));
    // A press fails when its target is hidden or disabled, so each sequence must be one the
    // operator could really make.
    for (const QString& name : presses)
        QVERIFY2(press(popup, name), qPrintable(name));
    QCOMPARE(popup->recordsOnly(), recordsOnly);
    QCOMPARE(childOf<QSelvaneSwitch>(popup, "recordsSwitch")->isChecked(), recordsChecked);
    QCOMPARE(childOf<QSelvaneSwitch>(popup, "recordsProjectSwitch")->isChecked(), bothChecked);
    QCOMPARE(shown(popup, "confirmSwitch"), confirmShown);
    QCOMPARE(shown(popup, "confirmCaption"), confirmShown);
    QCOMPARE(shown(popup, "okButton"), okShown);
    QVERIFY(shown(popup, "cancelButton"));
    // No sequence here closes the popup, since only OK and Cancel do.
    QVERIFY(popup->isVisible());
}

void tst_RecorderPopups::deleteAnswers_data()
{
    QTest::addColumn<QStringList>("presses");
    // A result of 0 means OK. A result of 1 means Cancel or a press outside.
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("recordsOnly");
    QTest::newRow("OK after confirming records")
        << QStringList{"recordsSwitch", "confirmSwitch", "okButton"} << 0 << true;
    QTest::newRow("OK after confirming both")
        << QStringList{"recordsProjectSwitch", "confirmSwitch", "okButton"} << 0 << false;
    QTest::newRow("cancel after confirming")
        << QStringList{"recordsSwitch", "confirmSwitch", "cancelButton"} << 1 << true;
    QTest::newRow("cancel at once") << QStringList{"cancelButton"} << 1 << false;
    // A press outside after confirming still answers 1, while keeping the records-only choice.
    QTest::newRow("press outside") << QStringList{"recordsSwitch", "confirmSwitch"} << 1 << true;
}

void tst_RecorderPopups::deleteAnswers()
{
    QFETCH(QStringList, presses);
    QFETCH(int, result);
    QFETCH(bool, recordsOnly);
    auto* popup = new QSelvaneEditProjectDelete(m_owner.get());
    popup->setupUi();
    open(popup);
    int seenResult = -1;
    // This starts opposite the expected value, so it passes only if the close handler ran.
    bool seenRecordsOnly = !recordsOnly;
    connect(popup, &QSelvanePopup::popupClosed, this, [&] {
        seenResult = popup->result();
        seenRecordsOnly = popup->recordsOnly();
    });
    for (const QString& name : presses)
        QVERIFY2(press(popup, name), qPrintable(name));
    // Rows that end without pressing a closing button close with a press outside.
    if (popup->isVisible())
        pressOutside();
    QTRY_COMPARE(seenResult, result);
    QCOMPARE(seenRecordsOnly, recordsOnly);
}

void tst_RecorderPopups::renameOnlyCancels()
{
    auto* popup = new QSelvaneEditProjectRename(m_owner.get());
    // The prefix is put in front of the name on the name line, giving "001_Show".
    popup->setNamePrefix(QStringLiteral("001_"));
    popup->setProjectName(QStringLiteral("Show"));
    popup->setupUi();
    open(popup);
    QCOMPARE(labelText(popup, "nameLine"), QStringLiteral("Project name: 001_Show"));
    // The rename popup offers no OK button, so Cancel, answering 1, is its only exit.
    QVERIFY(!shown(popup, "okButton"));
    int seen = -1;
    connect(popup, &QSelvanePopup::popupClosed, this, [&] { seen = popup->result(); });
    QVERIFY(press(popup, "cancelButton"));
    QCOMPARE(seen, 1);
}

// ---- Export -----------------------------------------------------------------------------

void tst_RecorderPopups::exportDestinations_data()
{
    QTest::addColumn<bool>("internal");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("sd");
    QTest::addColumn<bool>("ftp");

    QTest::newRow("none") << false << false << false << false;
    // The internal destination stays disabled even when it is given as enabled.
    QTest::newRow("internal given, still disabled") << true << false << false << false;
    QTest::newRow("usb only") << false << true << false << false;
    QTest::newRow("sd and ftp") << false << false << true << true;
    QTest::newRow("all given") << true << true << true << true;
}

void tst_RecorderPopups::exportDestinations()
{
    QFETCH(bool, internal);
    QFETCH(bool, usb);
    QFETCH(bool, sd);
    QFETCH(bool, ftp);
    auto* popup = new QSelvaneExportConfig(m_owner.get());
    popup->setInternalText(QStringLiteral("Internal 11GB 77%"));
    popup->setUsbText(QStringLiteral("USB 3GB 46%"));
    popup->setSdText(QStringLiteral("SD 29GB 97%"));
    popup->setFtpText(QStringLiteral("FTP"));
    popup->setInternalEnabled(internal);
    popup->setUsbEnabled(usb);
    popup->setSdEnabled(sd);
    popup->setFtpEnabled(ftp);
    popup->setupUi();
    open(popup);
    QCOMPARE(popup->size(), QSize(600, 480));

    const struct
    {
        const char* row;
        bool enabled;
        int y;
    } rows[] = {{"internal", false, 175}, {"sd", sd, 225}, {"usb", usb, 275}, {"ftp", ftp, 325}};
    for (const auto& row : rows) {
        const QString name = QLatin1String(row.row);
        auto* toggle = childOf<QSelvaneSwitch>(popup, name + QStringLiteral("Switch"));
        QVERIFY2(toggle, row.row);
        QCOMPARE(toggle->geometry(), QRect(25, row.y, 72, 50));
        QCOMPARE(toggle->isEnabled(), row.enabled);
        // A destination can be checked only when it is enabled.
        QCOMPARE(toggle->isCheckable(), row.enabled);
        // A disabled destination is drawn with the ordinary "off" image.
        QCOMPARE(toggle->imagePath(), QStringLiteral(":/images/switch_off.png"));
        // Label text is white for an enabled destination and grey for a disabled one.
        const QColor text = childOf<QLabel>(popup, name + QStringLiteral("Label"))
                                ->palette()
                                .color(QPalette::WindowText);
        QCOMPARE(text, row.enabled ? QColor(Qt::white) : QColor(Qt::gray));
    }
    QCOMPARE(labelText(popup, "usbLabel"), QStringLiteral("USB 3GB 46%"));
    // OK stays hidden until a destination is chosen.
    QVERIFY(!shown(popup, "okButton"));
}

void tst_RecorderPopups::exportChoosing_data()
{
    QTest::addColumn<QStringList>("presses");
    // The selected codes are 0 for none, 2 for USB, 3 for SD and 4 for FTP. The destinations
    // exclude each other, and pressing the chosen one again keeps it.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("checked");

    QTest::newRow("nothing") << QStringList{} << 0 << QStringList{};
    QTest::newRow("sd") << QStringList{"sdSwitch"} << 3 << QStringList{"sdSwitch"};
    QTest::newRow("sd pressed again stays")
        << QStringList{"sdSwitch", "sdSwitch"} << 3 << QStringList{"sdSwitch"};
    QTest::newRow("sd then usb") << QStringList{"sdSwitch", "usbSwitch"} << 2
                                 << QStringList{"usbSwitch"};
    QTest::newRow("usb then ftp") << QStringList{"usbSwitch", "ftpSwitch"} << 4
                                  << QStringList{"ftpSwitch"};
}

void tst_RecorderPopups::exportChoosing()
{
    QFETCH(QStringList, presses);
    QFETCH(int, selected);
    QFETCH(QStringList, checked);
    auto* popup = new QSelvaneExportConfig(m_owner.get());
    popup->setInternalEnabled(true);
    popup->setUsbEnabled(true);
    popup->setSdEnabled(true);
    popup->setFtpEnabled(true);
    popup->setFileUri(QStringLiteral("b.wav"));
    popup->setupUi();
    open(popup);
    for (const QString& name : presses)
        QVERIFY2(press(popup, name), qPrintable(name));
    QCOMPARE(popup->selectedDrive(), selected);
    for (const char* name : {"internalSwitch", "usbSwitch", "sdSwitch", "ftpSwitch"})
        QCOMPARE(childOf<QSelvaneSwitch>(popup, name)->isChecked(),
                 checked.contains(QLatin1String(name)));
    // OK appears exactly when some destination is selected.
    QCOMPARE(shown(popup, "okButton"), selected != 0);
    QVERIFY(!press(popup, "internalSwitch"));

    int result = -1;
    int destination = -1;
    QString uri;
    connect(popup, &QSelvanePopup::popupClosed, this, [&] {
        result = popup->result();
        destination = popup->selectedDrive();
        uri = popup->fileUri();
    });
    // OK closes with 0 and Cancel with 1. The destination and file URI stay readable after
    // closing.
    QVERIFY(press(popup, selected != 0 ? "okButton" : "cancelButton"));
    QCOMPARE(result, selected != 0 ? 0 : 1);
    QCOMPARE(destination, selected);
    QCOMPARE(uri, QStringLiteral("b.wav"));
}

// Only FTP offered: pressing it checks it, shows OK and selects FTP. A
// sound file shows its name alone.
void tst_RecorderPopups::exportNameLine()
{
    auto* popup = new QSelvaneExportConfig(m_owner.get());
    popup->setTitle(QStringLiteral("EXPORT Sound File"));
    popup->setSoundFileMode();
    // The markup in the name must appear literally, so the label is set to plain text.
    popup->setName(QStringLiteral("20240311_061502_001_<b>Record</b>.wav"));
    popup->setSizeText(QStringLiteral("12 MB"));
    popup->setFtpEnabled(true);
    popup->setupUi();
    open(popup);
    QCOMPARE(labelText(popup, "nameLine"), QStringLiteral("20240311_061502_001_<b>Record</b>.wav"));
    QCOMPARE(childOf<QLabel>(popup, "nameLine")->textFormat(), Qt::PlainText);
    // The size line adds "Size: " in front of the given text.
    QCOMPARE(labelText(popup, "sizeLine"), QStringLiteral("Size: 12 MB"));
    QVERIFY(press(popup, "ftpSwitch"));
    QCOMPARE(popup->selectedDrive(), int(QSelvaneExportConfig::DestinationFtp));
    QVERIFY(shown(popup, "okButton"));

    // Without sound-file mode, the name line reads "Project name: " followed by the name. This
    // popup is never shown and is deleted directly.
    auto* project = new QSelvaneExportConfig(m_owner.get());
    project->setName(QStringLiteral("Interviews"));
    project->setupUi();
    QCOMPARE(labelText(project, "nameLine"), QStringLiteral("Project name: Interviews"));
    delete project;
}

// ---- Drive manager ------------------------------------------------------------------

void tst_RecorderPopups::driveEject_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<bool>("eject");
    // Only "internal" hides Eject. Every other key, an unknown one included, shows it.
    QTest::newRow("internal") << "internal" << false;
    QTest::newRow("usb") << "usb" << true;
    QTest::newRow("sdram") << "sdram" << true;
    QTest::newRow("unknown key") << "cdrom" << true;
}

void tst_RecorderPopups::driveEject()
{
    QFETCH(QString, drive);
    QFETCH(bool, eject);
    auto* popup = new QSelvaneManageDrive(m_owner.get());
    popup->setDrive(drive.toStdString());
    popup->setDriveName(QStringLiteral("USB"));
    popup->setupUi();
    open(popup);
    QCOMPARE(popup->size(), QSize(570, 500));
    QCOMPARE(labelText(popup, "nameLine"), QStringLiteral("Disk: USB"));
    QCOMPARE(shown(popup, "ejectButton"), eject);
    // The Eject caption is present exactly when the button is shown.
    QCOMPARE(PopupHelper::labelTexts(popup).contains(QStringLiteral("Eject")), eject);
    // The other buttons keep their places.
    QCOMPARE(childOf<QWidget>(popup, "formatButton")->geometry(), QRect(50, 165, 150, 90));
    QCOMPARE(childOf<QWidget>(popup, "repairButton")->geometry(), QRect(200, 165, 150, 90));
    QCOMPARE(childOf<QWidget>(popup, "closeButton")->geometry(), QRect(350, 300, 150, 90));
    // The drive key comes back unchanged.
    QCOMPARE(popup->drive(), drive.toStdString());
}

void tst_RecorderPopups::driveChoice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("choice");
    QTest::newRow("format") << "formatButton" << int(QSelvaneManageDrive::ChoiceFormat);
    QTest::newRow("repair") << "repairButton" << int(QSelvaneManageDrive::ChoiceRepair);
    // The Eject button reports ChoiceUnmount.
    QTest::newRow("eject") << "ejectButton" << int(QSelvaneManageDrive::ChoiceUnmount);
    QTest::newRow("close") << "closeButton" << int(QSelvaneManageDrive::ChoiceClose);
}

void tst_RecorderPopups::driveChoice()
{
    QFETCH(QString, button);
    QFETCH(int, choice);
    auto* popup = new QSelvaneManageDrive(m_owner.get());
    // With "sdram" the Eject button is shown, so the eject row can press it.
    popup->setDrive("sdram");
    popup->setupUi();
    open(popup);
    int seen = -1;
    std::string drive;
    connect(popup, &QSelvanePopup::popupClosed, this, [&] {
        seen = popup->choice();
        // The drive key is still readable inside the close handler.
        drive = popup->drive();
    });
    QVERIFY(press(popup, button));
    QCOMPARE(seen, choice);
    QCOMPARE(drive, std::string("sdram"));
}

QTEST_MAIN(tst_RecorderPopups)
#include "tst_recorderpopups.moc"
