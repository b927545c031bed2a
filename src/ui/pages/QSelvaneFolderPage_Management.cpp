// The folder page's management: the project and disk managers behind the two
// tools buttons with their popups and drive actions; the take actions under
// the take list (delete, export, FTP send) and the project export; the
// hand-over of a take to the editor with its poll and message popup; and the
// home button.
//
// Every popup is opened the same way (present): page as parent, modal,
// centred over the page; its result slot reads the popup from sender(). The
// transfers run on the device; the page only asks.
#include "QSelvaneFolderPage.h"

#include "CCom.h"
#include "QSelvaneConfirmAction.h"
#include "QSelvaneCountDownPopup.h"
#include "QSelvaneEditProjectDelete.h"
#include "QSelvaneExportConfig.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneManageDrive.h"
#include "QSelvaneManageProject.h"
#include "QSelvaneMessage.h"
#include "QSelvaneVirtual.h"
#include "RpcParams.h"
#include "TComDevice.h"
#include "TComRpcHelper.h"
#include "TRecordSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

constexpr int ProjectNameRole = Qt::UserRole; // the device's name of a project item
constexpr int HandOverPollMs = 100;
constexpr int AlreadyProcessedMs = 1000;
// Formatting, repairing or unmounting a drive may keep the device busy long.
constexpr int DriveActionTimeoutMs = 3600000;

template <class Slot> void present(QSelvanePopup* popup, QSelvaneFolderPage* page, Slot closed)
{
    QObject::connect(popup, &QSelvanePopup::popupClosed, page, closed);
    popup->showCentredOver(page);
}

// ---- The disk manager's actions ----

struct DriveActionRow
{
    int action;
    int choice; // of the disk manager
    const char* drive;
    const char* confirmation;
    const char* progress;
    const char* word;
    int (TRecordSession::*free)() const;
};

using Page = QSelvaneFolderPage;
using Manage = QSelvaneManageDrive;
const DriveActionRow driveActions[] = {
    {Page::FormatUsb, Manage::ChoiceFormat, "usb",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Format USB"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Formating"), "format_usb", &TRecordSession::usbFree},
    {Page::FormatSdCard, Manage::ChoiceFormat, "sdram",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Format SD card"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Formating"), "format_sdcard",
     &TRecordSession::sdFree},
    {Page::RepairUsb, Manage::ChoiceRepair, "usb",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Repair USB"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Repairing"), "repair_usb", &TRecordSession::usbFree},
    {Page::RepairSdCard, Manage::ChoiceRepair, "sdram",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Repair SD card"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Repairing"), "repair_sdcard",
     &TRecordSession::sdFree},
    {Page::UnmountUsb, Manage::ChoiceUnmount, "usb",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Eject USB"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Ejecting"), "unmount_usb", &TRecordSession::usbFree},
    {Page::UnmountSdCard, Manage::ChoiceUnmount, "sdram",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Eject SD card"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Ejecting"), "unmount_sdcard",
     &TRecordSession::sdFree},
    {Page::FormatInternal, Manage::ChoiceFormat, "internal",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Format Internal Disk"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Formating"), "format_internal",
     &TRecordSession::internalFree},
    {Page::RepairInternal, Manage::ChoiceRepair, "internal",
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Repair Internal Disk"),
     QT_TRANSLATE_NOOP("QSelvaneFolderPage", "Repairing"), "repair_internal",
     &TRecordSession::internalFree},
};

const DriveActionRow* findDriveAction(int action)
{
    for (const DriveActionRow& row : driveActions)
        if (row.action == action)
            return &row;
    return nullptr;
}

const DriveActionRow* findDriveAction(int choice, const std::string& drive)
{
    for (const DriveActionRow& row : driveActions)
        if (row.choice == choice && drive == row.drive)
            return &row;
    return nullptr;
}

// ---- Exports ----

// The device's drive keys of the export destinations 1 to 3; null for others.
const char* destinationKey(int destination)
{
    switch (destination) {
    case QSelvaneExportConfig::DestinationInternal:
        return "internal";
    case QSelvaneExportConfig::DestinationUsb:
        return "usb";
    case QSelvaneExportConfig::DestinationSdCard:
        return "sdram";
    default:
        return nullptr;
    }
}

QString sizeText(int megabytes)
{
    if (megabytes == 0)
        return QCoreApplication::translate("QSelvaneFolderPage", "Empty");
    if (megabytes == 1)
        return QCoreApplication::translate("QSelvaneFolderPage", "Less than 1MB");
    return QString::fromStdString(formatMegabytes(megabytes));
}

QString driveLabel(const std::string& key, const QString& free, const QString& percent)
{
    QString text;
    QTextStream(&text) << TRecordSession::driveDisplayName(key) << ' ' << free << percent;
    return text;
}

std::string latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

QString QSelvaneFolderPage::shownProject() const
{
    return TRecordSession::sanitizeName(QString::fromStdString(recordSession->project()));
}

// ---- Project manager ------------------------------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_edit_project()
{
    openProjectManager();
}

void QSelvaneFolderPage::openProjectManager()
{
    if (editorModeOn() || playlistPlaying || playlistRunning || playlistPaused)
        return;
    auto* manage = new QSelvaneManageProject(this);
    // Projects are copied only from the internal drive.
    manage->setCopyDisabled(recordSession->drive() != TRecordSession::DriveInternal);
    manage->setProjectName(shownProject());
    manage->setupUi();
    present(manage, this, &QSelvaneFolderPage::slot_popupClosed_ManageProject);
}

void QSelvaneFolderPage::slot_popupClosed_ManageProject()
{
    const auto* manage = qobject_cast<QSelvaneManageProject*>(sender());
    if (!manage)
        return;
    switch (manage->choice()) {
    case QSelvaneManageProject::ChoiceDelete: {
        auto* ask = new QSelvaneEditProjectDelete(this);
        ask->setProjectName(shownProject());
        ask->setupUi();
        present(ask, this, &QSelvaneFolderPage::slot_popupClosed_DeleteProject);
        break;
    }
    case QSelvaneManageProject::ChoiceCreate:
        openCreateKeyboard();
        break;
    case QSelvaneManageProject::ChoiceCopyTo:
        exportProject();
        break;
    default:
        break;
    }
}

void QSelvaneFolderPage::openCreateKeyboard()
{
    auto* keyboard = new QSelvaneVirtual(1, this);
    keyboard->label.setText(tr("New project: "));
    keyboard->lineEdit.setText(QString());
    connect(keyboard, &QSelvanePopup::popupClosed, this,
            &QSelvaneFolderPage::slot_popupClosed_CreateProject);
    keyboard->showCentredOver(this);
}

// The device's answers are not shown: the combo follows the operator's choice.
void QSelvaneFolderPage::slot_popupClosed_DeleteProject()
{
    const auto* ask = qobject_cast<QSelvaneEditProjectDelete*>(sender());
    if (!ask || editorModeOn() || ask->result() != 0)
        return;
    if (ask->recordsOnly()) {
        recordSession->emptyProject();
        loadTakes();
        return;
    }
    recordSession->deleteProject();
    removeProjectFromCombo();
}

// Each change of the current item reloads the takes (the combo's slot).
void QSelvaneFolderPage::removeProjectFromCombo()
{
    if (projectCombo->count() == 0) {
        addProject(QString::fromStdString(TRecordSession::DefaultProject),
                   TRecordSession::DefaultProject);
        projectCombo->setCurrentIndex(0);
        recordSession->setProject(TRecordSession::DefaultProject);
        return;
    }
    // The item is found by the device's name, not by the name it shows.
    const int found = projectCombo->findData(QByteArray::fromStdString(recordSession->project()),
                                             ProjectNameRole);
    if (found >= 0) {
        projectCombo->setCurrentIndex(found);
        projectCombo->removeItem(found);
    }
    if (projectCombo->count() > 0) {
        const int last = projectCombo->count() - 1;
        projectCombo->setCurrentIndex(last);
        recordSession->setProject(
            projectCombo->itemData(last, ProjectNameRole).toByteArray().toStdString());
    }
}

void QSelvaneFolderPage::slot_popupClosed_CreateProject()
{
    const auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    if (!keyboard || editorModeOn())
        return;
    if (recordSession->state() != TRecordSession::None) {
        if (takePlaying || takePaused)
            stopTake();
        takePlaying = false;
        takePaused = false;
        slot_onClicked_btn_RightStop();
    }
    if (keyboard->result != 0)
        return;
    const QString name = TRecordSession::sanitizeName(keyboard->lineEdit.text());
    if (name.isEmpty())
        return;
    // A typed name is made safe once; that name is both shown and sent.
    addProject(name, name.toStdString());
    projectCombo->setCurrentIndex(projectCombo->count() - 1);
    recordSession->setProject(name.toStdString());
    recordSession->createProject();
}

// ---- Disk manager ---------------------------------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_edit_drive()
{
    openDriveManager();
}

void QSelvaneFolderPage::openDriveManager()
{
    if (editorModeOn() || playlistPlaying || playlistRunning || takePlaying || playlistPaused ||
        takePaused)
        return;
    const std::string drive = recordSession->drive();
    QString name;
    if (drive == TRecordSession::DriveInternal)
        name = QStringLiteral("Internal");
    else if (drive == TRecordSession::DriveUsb)
        name = QStringLiteral("USB");
    else if (drive == TRecordSession::DriveSd)
        name = QStringLiteral("SD card");
    else
        return;
    auto* manage = new QSelvaneManageDrive(this);
    manage->setDrive(drive);
    manage->setDriveName(name);
    manage->setupUi();
    present(manage, this, &QSelvaneFolderPage::slot_popupClosed_ManageDrive);
}

void QSelvaneFolderPage::slot_popupClosed_ManageDrive()
{
    const auto* manage = qobject_cast<QSelvaneManageDrive*>(sender());
    if (!manage)
        return;
    // Close, no button, or an eject of the internal drive: nothing to do.
    const DriveActionRow* row = findDriveAction(manage->choice(), manage->drive());
    if (!row)
        return;
    driveAction = row->action;
    confirmDriveAction(tr(row->confirmation));
}

void QSelvaneFolderPage::confirmDriveAction(const QString& text)
{
    auto* ask = new QSelvaneConfirmAction(this);
    ask->setMessage(text);
    ask->setLine1(tr("Please confirm"), QString());
    ask->setMode(driveAction);
    ask->setupUi();
    present(ask, this, &QSelvaneFolderPage::slot_popupClosed_ManageDriveConfirm);
}

void QSelvaneFolderPage::slot_popupClosed_ManageDriveConfirm()
{
    const auto* ask = qobject_cast<QSelvaneConfirmAction*>(sender());
    if (!ask || ask->result() != 0)
        return;
    runDriveAction(ask->mode());
}

// The device answers when the drive is done, which may take an hour: the
// request waits in a nested event loop, where only the count-down moves.
// "Done" comes only from the device's OK; a refusal, a time-out or a lost
// connection all end in the failure.
void QSelvaneFolderPage::runDriveAction(int action)
{
    const DriveActionRow* row = findDriveAction(action);
    if (!row)
        return;
    QPointer<QSelvaneCountDownPopup> wait = new QSelvaneCountDownPopup(this);
    wait->setMessage(QStringLiteral("[...]"));
    wait->setLine1(tr("Please wait"), QStringLiteral("00:00"));
    wait->setSeconds(1);
    wait->setupUi();
    wait->hideButtons();
    wait->showCentredOver(this);
    wait->setMessage(tr(row->progress));
    // A drive without free space (or an unreadable answer) still counts.
    const int thousands = std::max(0, (recordSession->*(row->free))() / 1000);
    wait->start(int(thousands * 1.5 + 2));

    QPointer<QSelvaneFolderPage> alive(this);
    RpcParams request(RpcParams::DoVerb);
    request.setValue("action", row->word, RpcParams::KeepFirst, ',');
    TComRpcHelper rpc(zel::CCom::instance());
    const bool done = rpc.call(request, DriveActionTimeoutMs);
    if (!alive)
        return;
    if (!done) {
        if (wait)
            wait->showFailed();
        return;
    }
    if (wait)
        wait->showDone();
    showEvent(nullptr);
}

// Nothing connects it, and it does nothing.
void QSelvaneFolderPage::slot_popupClosed_ManageDriveProgress(QString, int) {}

// ---- Take deletion --------------------------------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_Trash()
{
    askDeleteTake();
}

void QSelvaneFolderPage::askDeleteTake()
{
    if (editorModeOn() || takePlaying || takePaused || !takeSelected ||
        takesList->selectedItems().isEmpty())
        return;
    stopTake();
    const QList<QListWidgetItem*> selected = takesList->selectedItems();
    const FolderFileEntry* entry = selected.isEmpty() ? nullptr : entryOf(selected.first());
    if (!entry)
        return;
    auto* ask = new QSelvaneConfirmAction(this);
    ask->setMessage(tr("Delete file"));
    ask->setLine1(tr("Media"), QString::fromStdString(recordSession->drive()));
    ask->setLine2(tr("Project"), shownProject());
    ask->setLine3(tr("File"), entry->file);
    ask->setMode(takesList->row(selected.first()));
    ask->setupUi();
    present(ask, this, &QSelvaneFolderPage::slot_popupClosed_DeleteSoundFile);
}

// The row goes at once; the device is asked to delete the file that row
// carries, whatever its index text.
void QSelvaneFolderPage::slot_popupClosed_DeleteSoundFile()
{
    const auto* ask = qobject_cast<QSelvaneConfirmAction*>(sender());
    if (!ask || ask->result() != 0)
        return;
    const int row = ask->mode();
    if (row < 0 || row >= takesList->count())
        return;
    QListWidgetItem* item = takesList->takeItem(row);
    const FolderFileEntry* entry = entryOf(item);
    const QString file = entry ? entry->file : QString();
    delete item;
    if (file.isEmpty())
        return;
    recordSession->deleteRecord(latin1(file));
    deselectTake();
}

// ---- Exports and FTP send -------------------------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_share()
{
    exportTake();
}

void QSelvaneFolderPage::exportTake()
{
    if (editorModeOn() || takePlaying || takePaused || !takeSelected ||
        takesList->selectedItems().isEmpty())
        return;
    stopTake();
    const QList<QListWidgetItem*> selected = takesList->selectedItems();
    const FolderFileEntry* entry = selected.isEmpty() ? nullptr : entryOf(selected.first());
    if (!entry)
        return;
    const QString file = entry->file;
    const std::string drive = recordSession->drive();
    const std::string project = recordSession->project();
    const int size =
        TComDevice::instance()->getFileSize(drive.c_str(), project.c_str(), latin1(file).c_str());
    if (size < 0)
        return;
    auto* popup = new QSelvaneExportConfig(this);
    popup->setTitle(tr("EXPORT Sound File"));
    popup->setName(file);
    popup->setSoundFileMode();
    popup->setSizeText(sizeText(size));
    popup->setFileUri(file);
    offerDestinations(popup, size);
    popup->setupUi();
    present(popup, this, &QSelvaneFolderPage::slot_popupClosed_ExportSoundFile);
}

void QSelvaneFolderPage::exportProject()
{
    const std::string drive = recordSession->drive();
    const std::string project = recordSession->project();
    const int size = TComDevice::instance()->getProjectSize(drive.c_str(), project.c_str());
    if (size < 0)
        return;
    auto* popup = new QSelvaneExportConfig(this);
    popup->setTitle(tr("EXPORT PROJECT"));
    popup->setName(shownProject());
    popup->setSizeText(sizeText(size));
    offerDestinations(popup, size);
    popup->setupUi();
    present(popup, this, &QSelvaneFolderPage::slot_popupClosed_ExportProject);
}

// Never the drive the file or project is on, nor a drive too small for it.
// The labels show the free space of the page's last refresh.
void QSelvaneFolderPage::offerDestinations(QSelvaneExportConfig* popup, int size)
{
    const TRecordSession& s = *recordSession;
    popup->setInternalText(
        driveLabel(TRecordSession::DriveInternal, s.internalFreeText(), s.internalPercentText()));
    popup->setUsbText(driveLabel(TRecordSession::DriveUsb, s.usbFreeText(), s.usbPercentText()));
    popup->setSdText(driveLabel(TRecordSession::DriveSd, s.sdFreeText(), s.sdPercentText()));
    popup->setFtpText(QStringLiteral("FTP"));
    recordSession->refreshFreeSpace();
    const std::string drive = s.drive();
    popup->setInternalEnabled(s.internalUsable() && drive != TRecordSession::DriveInternal &&
                              s.internalFree() >= size);
    popup->setUsbEnabled(s.usbUsable() && drive != TRecordSession::DriveUsb && s.usbFree() >= size);
    popup->setSdEnabled(s.sdUsable() && drive != TRecordSession::DriveSd && s.sdFree() >= size);
    popup->setFtpEnabled(true);
}

void QSelvaneFolderPage::slot_popupClosed_ExportSoundFile()
{
    const auto* popup = qobject_cast<QSelvaneExportConfig*>(sender());
    if (!popup || popup->result() != 0)
        return;
    // The file the popup was opened for, not whatever is selected now.
    const std::string file = latin1(popup->fileUri());
    if (file.empty())
        return;
    const std::string drive = recordSession->drive();
    const std::string project = recordSession->project();
    TComDevice* device = TComDevice::instance();
    if (const char* key = destinationKey(popup->selectedDrive())) {
        (void)device->recordFileCopyTo(drive.c_str(), project.c_str(), file.c_str(), key);
        return;
    }
    if (popup->selectedDrive() != QSelvaneExportConfig::DestinationFtp)
        return;
    std::string cause;
    if (!device->sendRecord(drive.c_str(), project.c_str(), file.c_str(), cause))
        showFtpFailure(cause);
}

// Only the three causes the device gives for a send it refuses have their
// own text; they are compared whole.
void QSelvaneFolderPage::showFtpFailure(const std::string& cause)
{
    QString text = tr("FTP failed : unknown error.");
    if (cause == "115-resource busy")
        text = tr("FTP transfer is busy (previous file still in progress). Please wait until it is "
                  "finished.");
    else if (cause == "119-remote address missing")
        text = tr("FTP address is missing.");
    else if (cause == "004-invalid file")
        text = tr("FTP failed : invalid file.");
    // The message belongs to the device window; a page on its own uses its own.
    QWidget* owner = QSelvane::window;
    if (!owner)
        owner = window();
    auto* message = new QSelvaneMessage(text, QSelvaneMessage::NoButton, owner);
    message->showCentredOver(owner);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void QSelvaneFolderPage::slot_popupClosed_ExportProject()
{
    const auto* popup = qobject_cast<QSelvaneExportConfig*>(sender());
    if (!popup || popup->result() != 0)
        return;
    // FTP is offered but sends no project.
    const char* key = destinationKey(popup->selectedDrive());
    if (!key)
        return;
    const std::string drive = recordSession->drive();
    const std::string project = recordSession->project();
    (void)TComDevice::instance()->recordCopyTo(drive.c_str(), project.c_str(), key);
}

// Metadata are not edited from this page: the button does nothing.
void QSelvaneFolderPage::slot_onClicked_btn_editMeta() {}

// ---- Editor hand-over, message popup, home ----------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_editWav()
{
    handOverToEditor();
}

// The take selection wrote the take into "editor_next_wav"; the editor page
// takes it from there and empties the key. Until it has, the poll keeps
// asking for the editor page.
void QSelvaneFolderPage::handOverToEditor()
{
    if (!takeSelected)
        return;
    const std::string file = recordSession->loadNextWav() + ".dat";
    const std::string drive = recordSession->drive();
    const std::string project = recordSession->project();
    const bool processed =
        TComDevice::instance()->openDataFile(drive.c_str(), project.c_str(), file.c_str());
    if (processed) {
        showMessage(tr("File already processed"), AlreadyProcessedMs);
    } else {
        // One second per whole minute of audio, plus one.
        const int ms = int(std::min<qint64>(qint64(processingEstimate) * 1000, INT_MAX));
        showMessage(QStringLiteral("Processing wav file, please wait approximately ") +
                        QString::number(processingEstimate) + QStringLiteral(" seconds..."),
                    ms);
    }
    stopHandOver();
    // Owned by the page, so that no tick outlives it.
    handOverTimer = new QTimer(this);
    handOverTimer->setObjectName(QStringLiteral("handOverTimer"));
    connect(handOverTimer, &QTimer::timeout, this, &QSelvaneFolderPage::timeoutEvent);
    handOverTimer->start(HandOverPollMs);
}

void QSelvaneFolderPage::stopHandOver()
{
    if (!handOverTimer)
        return;
    handOverTimer->stop();
    // A tick may be waiting for the device inside the timer's signal.
    handOverTimer->setObjectName(QString());
    handOverTimer->deleteLater();
    handOverTimer = nullptr;
}

// Each tick waits for the device; the timer goes on firing meanwhile, and
// those ticks are dropped rather than stacked inside the wait. Only a read
// that succeeded and found the key empty ends the poll: a failed read says
// nothing about the editor.
void QSelvaneFolderPage::timeoutEvent()
{
    if (handOverTicking)
        return;
    handOverTicking = true;
    QPointer<QSelvaneFolderPage> alive(this);
    bool read = false;
    const std::string value = recordSession->loadNextWav(&read);
    if (!alive)
        return;
    handOverTicking = false;
    if (read && value.empty()) {
        if (handOverTimer)
            handOverTimer->stop();
        messagePopup = nullptr;
    }
    emit pageActivated(QSelvane::PageEditor);
}

void QSelvaneFolderPage::showMessage(const QString& text, int ms)
{
    if (messagePopup) {
        messagePopup->duration = ms;
        messagePopup->setText(text);
        return;
    }
    messagePopup = new QSelvaneMessage(text, QSelvaneMessage::NoButton, this);
    connect(messagePopup, &QSelvanePopup::popupClosed, this,
            &QSelvaneFolderPage::messagePopupClosed);
    messagePopup->duration = ms;
    messagePopup->showCentredOver(this);
    // Painted before the page's next request blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void QSelvaneFolderPage::messagePopupClosed()
{
    messagePopup = nullptr;
}

// Leaving the page ends the editor mode on the device and forgets a pending
// hand-over, whose poll would otherwise call the editor page back.
void QSelvaneFolderPage::homeButtonClicked()
{
    stopHandOver();
    TRecordSession::storeEditorMode(TRecordSession::Off);
    TRecordSession::storeNextWav(std::string());
    emit pageActivated(QSelvane::PageMain);
}
