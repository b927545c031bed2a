// The folder page's lists: drives and projects in the two combos, the takes of
// the project from "records_list", the playlist from "records_plist" and its
// saving, the playlist's duration and the information panel.
//
// A row of either list carries its take's file (Qt::UserRole): two takes with
// the same index text are still two takes. A project item carries the name
// the device lists (Qt::UserRole) and shows it made safe: the device's own
// name is the one stored and sent.
#include "QSelvaneFolderPage.h"

#include "Conversions.h"
#include "QSelvaneButton.h"
#include "QSelvaneDisplayRange.h"
#include "TRecordSession.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>

#include <climits>
#include <cmath>

namespace {

constexpr int FileRole = Qt::UserRole;
constexpr int ProjectNameRole = Qt::UserRole; // QComboBox::addItem's user data
constexpr int TakeFieldCount = 8;

// Device text is read as Latin-1, so that every byte survives the way back.
QString fromDevice(const std::string& text)
{
    return QString::fromLatin1(text.data(), int(text.size()));
}

// "hh:mm:ss" in seconds; 0 unless it has exactly three parts. Parts are read
// without throwing, and the sum cannot overflow.
double durationSeconds(const QString& duration)
{
    const QStringList parts = duration.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0.0;
    return double(toInt(parts[0].toStdString())) * 3600.0 +
           double(toInt(parts[1].toStdString())) * 60.0 + double(toInt(parts[2].toStdString()));
}

} // namespace

// ---- Entries ----------------------------------------------------------------------

const FolderFileEntry* QSelvaneFolderPage::entryOf(const QListWidgetItem* item) const
{
    return item ? findEntryByFile(item->data(FileRole).toString()) : nullptr;
}

const FolderFileEntry* QSelvaneFolderPage::findEntryByFile(const QString& file) const
{
    if (file.isEmpty())
        return nullptr;
    for (const FolderFileEntry& entry : entries)
        if (entry.file == file)
            return &entry;
    return nullptr;
}

QListWidgetItem* QSelvaneFolderPage::newTakeRow(const FolderFileEntry& entry) const
{
    auto* item = new QListWidgetItem(entry.display);
    item->setData(FileRole, entry.file);
    if (entry.marked)
        item->setData(Qt::ForegroundRole, QColor(Qt::yellow));
    return item;
}

// ---- Information panel ------------------------------------------------------------

void QSelvaneFolderPage::showInfo(const FolderFileEntry* entry)
{
    if (!entry) {
        nameLabel->setText(tr("Name:"));
        timeLabel->setText(tr("Time:"));
        dateLabel->setText(tr("Date:"));
        formatLabel->setText(tr("Format:"));
        marksLabel->setText(tr("Marks:"));
        return;
    }
    nameLabel->setText(QStringLiteral("Name: ") + entry->name);
    wrapToWidth(nameLabel, nameLabel->width());
    timeLabel->setText(QStringLiteral("Time: ") + entry->time);
    dateLabel->setText(QStringLiteral("Date: ") + entry->date);
    const bool pcm = entry->format.compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
    const bool mono = entry->channels == QLatin1String("1");
    formatLabel->setText(QStringLiteral("Form: ") +
                         QString::fromStdString(pcm ? TRecordSession::FormatTextWav
                                                    : TRecordSession::FormatTextMpg2) +
                         (mono ? QStringLiteral(" M.") : QStringLiteral(" St.")));
    marksLabel->setText(entry->marked ? QStringLiteral("Marks: Yes") : QStringLiteral("Mark: No"));
}

// Take names are long and often have no spaces: they are broken at the
// label's width, inside words if need be.
void QSelvaneFolderPage::wrapToWidth(QLabel* label, int width)
{
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    QString wrapped;
    QString run;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            wrapped.append(c);
            run.clear();
            continue;
        }
        // A character wider than the label on its own still gets its line.
        if (!run.isEmpty() && metrics.horizontalAdvance(run + c) > width) {
            wrapped.append(QLatin1Char('\n'));
            run.clear();
        }
        wrapped.append(c);
        run.append(c);
    }
    label->setText(wrapped);
}

// ---- Drives and projects ------------------------------------------------------------

void QSelvaneFolderPage::fillDriveNames()
{
    driveNames.clear();
    driveNames << TRecordSession::driveDisplayName(TRecordSession::DriveInternal);
    if (recordSession->usbUsable())
        driveNames << TRecordSession::driveDisplayName(TRecordSession::DriveUsb);
    if (recordSession->sdUsable())
        driveNames << TRecordSession::driveDisplayName(TRecordSession::DriveSd);
}

void QSelvaneFolderPage::selectSessionDrive()
{
    if (fillingCombos)
        return;
    const std::string drive = recordSession->drive();
    int index = 0;
    if (drive == TRecordSession::DriveUsb || drive == TRecordSession::DriveSd) {
        const int found = driveCombo->findText(TRecordSession::driveDisplayName(drive),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
        index = found < 0 ? 0 : found;
    }
    driveCombo->setCurrentIndex(index);
}

void QSelvaneFolderPage::updateFreeLabel()
{
    const QString name = driveCombo->currentText();
    if (!name.isEmpty())
        recordSession->setDrive(TRecordSession::driveKey(name.toStdString()).toStdString());
    if (name.isEmpty()) {
        freeLabel->setText(QStringLiteral("Free: ?"));
        return;
    }
    QString free;
    if (name.compare(QLatin1String("Internal"), Qt::CaseInsensitive) == 0)
        free = recordSession->internalFreeText();
    else if (name.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
        free = recordSession->usbFreeText();
    else
        free = recordSession->sdFreeText();
    freeLabel->setText(QStringLiteral("Free: ") + free);
}

void QSelvaneFolderPage::addProject(const QString& shown, const std::string& name)
{
    // The name goes in with the item (the user-data role): the first item of
    // an empty combo becomes current at once, and the slot reads its name.
    projectCombo->addItem(shown, QByteArray::fromStdString(name));
}

void QSelvaneFolderPage::fillProjects()
{
    if (fillingCombos)
        return;
    playlistList->clear();
    takesList->clear();
    projectCombo->clear();
    if (recordSession->drive() == TRecordSession::None) {
        addProject(QString::fromStdString(TRecordSession::DefaultProject),
                   TRecordSession::DefaultProject);
        projectCombo->setCurrentIndex(0);
        return;
    }

    fillingCombos = true;
    for (const std::string& name : recordSession->listProjects(recordSession->drive()))
        addProject(TRecordSession::sanitizeName(QString::fromStdString(name)), name);
    fillingCombos = false;

    if (projectCombo->count() > 0) {
        const int found = projectCombo->findData(
            QByteArray::fromStdString(recordSession->project()), ProjectNameRole);
        if (found >= 0) {
            projectCombo->setCurrentIndex(found);
        } else {
            projectCombo->setCurrentIndex(projectCombo->count() - 1);
            recordSession->setProject(
                projectCombo->currentData(ProjectNameRole).toByteArray().toStdString());
        }
        return;
    }
    addProject(QString::fromStdString(TRecordSession::DefaultProject),
               TRecordSession::DefaultProject);
    projectCombo->setCurrentIndex(0);
    recordSession->setProject(TRecordSession::DefaultProject);
}

void QSelvaneFolderPage::slot_onIndexChanged_cboDrive(int index)
{
    if (editorModeOn() || takePlaying || takePaused || playlistPlaying || playlistPaused ||
        fillingCombos)
        return;
    takesList->clear();
    if (index < 0)
        return;
    updateFreeLabel();
    fillProjects();
    loadTakes();
}

void QSelvaneFolderPage::slot_onIndexChanged_cboProject(int index)
{
    if (editorModeOn() || takePlaying || takePaused || playlistPlaying || playlistPaused ||
        fillingCombos)
        return;
    takeSelected = false;
    showInfo(nullptr);
    refreshTakeButtons();
    deactivatePlaylist();
    takesList->clear();
    if (index < 0)
        return;
    recordSession->setProject(
        projectCombo->itemData(index, ProjectNameRole).toByteArray().toStdString());
    loadTakes();
}

void QSelvaneFolderPage::setManagementEnabled(bool on)
{
    driveCombo->setEnabled(on);
    projectCombo->setEnabled(on);
    projectToolsButton->setEnabled(on);
}

// ---- Takes and playlist -------------------------------------------------------------

void QSelvaneFolderPage::loadTakes()
{
    entries.clear();
    bool listed = false;
    for (const std::string& line : recordSession->listRecords(&listed)) {
        const QStringList fields = fromDevice(line).split(QLatin1Char('|'));
        if (fields.size() != TakeFieldCount)
            continue;
        FolderFileEntry entry;
        entry.file = fields[0];
        entry.index = fields[1];
        entry.name = fields[2];
        entry.format = fields[3];
        entry.duration = fields[4];
        entry.date = fields[5];
        entry.time = fields[6];
        entry.channels = fields[7];
        entry.seconds = durationSeconds(entry.duration);
        entry.display = entry.index + QStringLiteral("\t ") + entry.duration;
        entries.append(entry);
    }
    takesList->clear();
    for (const FolderFileEntry& entry : entries)
        takesList->addItem(newTakeRow(entry));

    if (recordSession->loadEditorMode())
        return;
    // The playlist on the device is rewritten only from a take list the
    // device gave: after a failed read every file would look gone, and the
    // save would empty the device's playlist.
    if (!listed) {
        playlistList->clear();
        updatePlaylistDuration();
        return;
    }
    if (loadPlaylist())
        savePlaylist();
}

bool QSelvaneFolderPage::loadPlaylist()
{
    playlistList->clear();
    bool listed = false;
    for (const std::string& file : recordSession->listPlaylist(&listed)) {
        const FolderFileEntry* entry = findEntryByFile(fromDevice(file));
        if (!entry)
            continue;
        for (int row = 0; row < takesList->count();) {
            if (takesList->item(row)->data(FileRole).toString() == entry->file)
                playlistList->addItem(takesList->takeItem(row));
            else
                ++row;
        }
    }
    updatePlaylistDuration();
    return listed;
}

void QSelvaneFolderPage::savePlaylist()
{
    playlistFiles.clear();
    QString text;
    for (int row = 0; row < playlistList->count(); ++row) {
        const FolderFileEntry* entry = entryOf(playlistList->item(row));
        if (!entry)
            continue;
        playlistFiles << entry->file;
        text += entry->file + QLatin1Char('\n');
    }
    // The session sends UTF-8: the files go back as the bytes the device sent.
    recordSession->savePlaylist(QString::fromUtf8(text.toLatin1()));
}

void QSelvaneFolderPage::updatePlaylistDuration()
{
    double total = 0.0;
    for (int row = 0; row < playlistList->count(); ++row)
        if (const FolderFileEntry* entry = entryOf(playlistList->item(row)))
            total = std::trunc(total + entry->seconds);
    const int seconds = total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : int(total);
    durationLabel->setText(QStringLiteral("Duration: ") + formatDuration(seconds));
}

// Hours go on beyond a day, up to 99:59:59.
QString QSelvaneFolderPage::formatDuration(int seconds)
{
    const qint64 s = QSelvaneDisplayRange::seconds(seconds);
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, zero)
        .arg(s / 60 % 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}
