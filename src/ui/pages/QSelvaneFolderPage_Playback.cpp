// The folder page's two sides: the take list, where one take is selected,
// played, paused and stopped and sent to the playlist, and the playlist, whose
// selected row plays as a run, and whose rows are reordered and sent back.
//
// The device plays; the page sends transport commands and keeps its own idea
// of what plays in seven flags, shown through the button images only (no
// button is ever disabled: each slot checks its own conditions). In editor
// mode the page serves only to pick a take for the editor: the take row
// click, the playlist row click and the stop buttons still act, nothing else.
#include "QSelvaneFolderPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvaneMessage.h"
#include "TRecordSession.h"

#include <QIcon>
#include <QListWidget>

#include <climits>

namespace {

// Sets a button's image from the icon cache of QSelvaneImages; every image change on this page
// goes through here, and no button is ever disabled.
void setImage(QSelvaneButton* button, const char* path)
{
    button->setIcon(QSelvaneImages::icon(QLatin1String(path)));
}

// Whole minutes of "hh:mm:ss", plus one; -1 when it is not three parts.
int minutesPlusOne(const QString& duration)
{
    // A well-formed value splits into three parts; anything else returns -1 before any arithmetic
    // is done.
    const QStringList parts = duration.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    // Parts that are not numbers count as 0, and the sum is kept in 64 bits so that large hour
    // counts cannot overflow. For example, "01:02:30" gives 3600 + 120 + 30 = 3750 seconds.
    const qint64 seconds =
        qint64(parts[0].toInt()) * 3600 + qint64(parts[1].toInt()) * 60 + qint64(parts[2].toInt());
    // Continuing the example, 3750 / 60 = 62 whole minutes, plus one gives 63. Negative parts can
    // push the result below zero, and selectTake ignores any negative estimate.
    const qint64 minutes = seconds / 60 + 1;
    // Clamps the result to the int range before narrowing, so an oversized value becomes INT_MAX
    // rather than wrapping.
    return minutes > INT_MAX ? INT_MAX : minutes < INT_MIN ? INT_MIN : int(minutes);
}

} // namespace

// ---- Button images ------------------------------------------------------------------

void QSelvaneFolderPage::refreshTakeButtons()
{
    // With no take selected, selection on the take list is switched off, so a click does not
    // highlight a row until the row-click slot turns selection back on.
    if (!takeSelected) {
        takesList->setSelectionMode(QAbstractItemView::NoSelection);
        takesList->clearSelection();
        setImage(takePlayButton, ":images/play-grey.png");
        setImage(takeStopButton, ":images/stop-grey.png");
        setImage(trashButton, ":images/trash-disable.png");
        setImage(shareButton, ":images/share-disable.png");
        setImage(editMetaButton, ":images/pencil-disable.png");
        setImage(editWavButton, ":images/waves-disable.png");
        setImage(toPlaylistButton, ":images/push-right-grey.png");
    } else {
        takesList->setSelectionMode(QAbstractItemView::SingleSelection);
        takesList->setFocus(Qt::OtherFocusReason);
        // While a take plays, the play button shows the pause image. Trash and the move to the
        // playlist look grey until the take is stopped.
        if (takePlaying) {
            setImage(takePlayButton, ":images/pause-white.png");
            setImage(takeStopButton, ":images/stop-white.png");
            setImage(trashButton, ":images/trash-disable.png");
            setImage(toPlaylistButton, ":images/push-right-grey.png");
        } else if (takePaused) {
            setImage(takePlayButton, ":images/play-white.png");
            setImage(takeStopButton, ":images/stop-white.png");
            setImage(trashButton, ":images/trash-disable.png");
            setImage(shareButton, ":images/share-disable.png");
            setImage(toPlaylistButton, ":images/push-right-grey.png");
        } else {
            setImage(takePlayButton, ":images/play-white.png");
            setImage(takeStopButton, ":images/stop-grey.png");
            setImage(trashButton, ":images/trash.png");
            setImage(shareButton, ":images/share.png");
            setImage(toPlaylistButton, ":images/push-right-white.png");
        }
    }
    // Editor mode overrides everything set above: every take button looks grey except the wave
    // editor, which follows whether a take is selected.
    if (editorModeOn()) {
        setImage(takePlayButton, ":images/play-grey.png");
        setImage(takeStopButton, ":images/stop-grey.png");
        setImage(trashButton, ":images/trash-disable.png");
        setImage(shareButton, ":images/share-disable.png");
        setImage(editMetaButton, ":images/pencil-disable.png");
        setImage(toPlaylistButton, ":images/push-right-grey.png");
        setImage(editWavButton, takeSelected ? ":images/waves.png" : ":images/waves-disable.png");
    }
}

void QSelvaneFolderPage::refreshPlaylistButtons()
{
    // In editor mode the playlist images are left exactly as they were.
    if (editorModeOn())
        return;
    const auto greyEditing = [this] {
        setImage(toTakesButton, ":images/push-left-grey.png");
        setImage(itemUpButton, ":images/goUp-grey.png");
        setImage(itemDownButton, ":images/goDw-grey.png");
        setImage(previousButton, ":images/play-prev-grey.png");
        setImage(nextButton, ":images/play-next-grey.png");
    };
    // An inactive playlist shows every playlist button grey and returns early.
    if (!playlistActive) {
        setImage(playlistPlayButton, ":images/play-grey.png");
        setImage(playlistStopButton, ":images/stop-grey.png");
        greyEditing();
        return;
    }
    setImage(playlistPlayButton, ":images/play-white.png");
    // During a run, editing and stepping look grey and stop looks white. The play image shows
    // pause while playing. If the run is neither playing nor paused, stop is greyed again.
    if (playlistRunning) {
        greyEditing();
        setImage(playlistStopButton, ":images/stop-white.png");
        if (playlistPlaying)
            setImage(playlistPlayButton, ":images/pause-white.png");
        else if (playlistPaused)
            setImage(playlistPlayButton, ":images/play-white.png");
        else
            setImage(playlistStopButton, ":images/stop-grey.png");
        return;
    }
    setImage(toTakesButton, ":images/push-left-white.png");
    // Reordering and stepping need at least two rows, so with zero or one row they stay grey.
    if (playlistList->count() <= 1) {
        setImage(itemUpButton, ":images/goUp-grey.png");
        setImage(itemDownButton, ":images/goDw-grey.png");
        setImage(previousButton, ":images/play-prev-grey.png");
        setImage(nextButton, ":images/play-next-grey.png");
    } else {
        setImage(itemUpButton, ":images/goUp-white.png");
        setImage(itemDownButton, ":images/goDw-white.png");
        setImage(previousButton, ":images/play-prev-white.png");
        setImage(nextButton, ":images/play-next-white.png");
    }
    // Idle and active: a pause can only be resumed, and stop looks live only while paused.
    if (playlistPlaying)
        return;
    if (playlistPaused) {
        setImage(playlistPlayButton, ":images/play-white.png");
        setImage(playlistStopButton, ":images/stop-white.png");
    } else {
        setImage(playlistStopButton, ":images/stop-grey.png");
    }
}

void QSelvaneFolderPage::activatePlaylist()
{
    // activatePlaylist and deactivatePlaylist do nothing in editor mode, so the playlist can never
    // become active there.
    if (editorModeOn())
        return;
    playlistActive = true;
    refreshPlaylistButtons();
}

void QSelvaneFolderPage::deactivatePlaylist()
{
    if (editorModeOn())
        return;
    playlistActive = false;
    refreshPlaylistButtons();
}

// ---- Refused commands -------------------------------------------------------------

void QSelvaneFolderPage::commandRefused(bool playlistSide, const std::string& expectedState,
                                        const QString& text)
{
    // Asks the device what it is really doing and copies that into the flags, so the buttons show
    // the device's state rather than the state the page assumed before sending the command.
    const std::string state = recordSession->recorderState();
    const bool playing = state == TRecordSession::PlayStart;
    const bool paused = state == TRecordSession::PlayPause;
    if (playlistSide) {
        playlistPlaying = playing;
        playlistPaused = paused;
        // Whatever plays belongs to the run; with nothing playing the run is
        // over, or the take side would stay locked.
        playlistRunning = playing || paused;
        setManagementEnabled(!playlistRunning);
        refreshPlaylistButtons();
    } else {
        takePlaying = playing;
        takePaused = paused;
        refreshTakeButtons();
    }
    // The flags are synced in every case, but the message appears only when the device is not in
    // the state the command aimed for. For example, a refused pause while the device already
    // reports PlayPause shows nothing.
    if (state != expectedState)
        showFailure(text);
}

void QSelvaneFolderPage::showFailure(const QString& text)
{
    // While a failure message exists, further refusals only replace its text, so repeated failures
    // share a single box.
    if (m_failureMessage) {
        m_failureMessage->setText(text);
        return;
    }
    m_failureMessage = new QSelvaneMessage(text, QSelvaneMessage::OkButton, this);
    m_failureMessage->showCentredOver(this);
}

// ---- Take side --------------------------------------------------------------------

std::string QSelvaneFolderPage::selectedFiles(QListWidget* list) const
{
    // Joins the Latin-1 file names of the selected items that have an entry, with no separator.
    // Items without an entry are skipped, and an empty selection gives an empty string.
    std::string files;
    for (const QListWidgetItem* item : list->selectedItems())
        if (const FolderFileEntry* entry = entryOf(item))
            files += entry->file.toLatin1().toStdString();
    return files;
}

void QSelvaneFolderPage::slot_onListWidget_Left_itemClicked(QListWidgetItem*)
{
    // Clicks on the take list are ignored while a take plays or is paused. While the playlist is
    // busy, focus is sent back to the playlist.
    if (takePlaying || takePaused)
        return;
    if (playlistPlaying || playlistPaused || playlistRunning) {
        playlistList->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int row = takesList->currentRow();
    if (row < 0)
        return;
    // Selection mode may be NoSelection at this point (see refreshTakeButtons), so it is switched
    // on and the clicked row is selected explicitly.
    takesList->setSelectionMode(QAbstractItemView::SingleSelection);
    takesList->setCurrentRow(row);
    takesList->item(row)->setSelected(true);
    selectTake();
}

void QSelvaneFolderPage::selectTake()
{
    // Only the first selection deactivates the playlist and refreshes the buttons. A run in
    // progress blocks it, leaving the take unselected.
    if (!takeSelected) {
        if (playlistRunning)
            return;
        if (playlistActive)
            deactivatePlaylist();
        markTakeSelected();
        takesList->setFocus(Qt::OtherFocusReason);
    }
    const QList<QListWidgetItem*> selected = takesList->selectedItems();
    const FolderFileEntry* entry = selected.isEmpty() ? nullptr : entryOf(selected.first());
    if (!entry)
        return;
    // The editor takes the last take selected here.
    TRecordSession::storeNextWav(entry->file.toLatin1().toStdString());
    // processingEstimate keeps its previous value when the duration is not in "hh:mm:ss" form.
    const int estimate = minutesPlusOne(entry->duration);
    if (estimate >= 0)
        processingEstimate = estimate;
    showInfo(entry);
}

void QSelvaneFolderPage::markTakeSelected()
{
    takeSelected = true;
    refreshTakeButtons();
    if (editorModeOn())
        setImage(editWavButton, ":images/waves.png");
}

void QSelvaneFolderPage::deselectTake()
{
    // Turns selection off as well as clearing it, so the next click is handled by the row-click
    // slot.
    takesList->setSelectionMode(QAbstractItemView::NoSelection);
    takesList->clearSelection();
    takeSelected = false;
    showInfo(nullptr);
    refreshTakeButtons();
}

void QSelvaneFolderPage::slot_onClicked_btn_LeftPlayPause()
{
    if (editorModeOn())
        return;
    // Without a selection the button only clears the info panel and the list selection.
    if (!takeSelected) {
        showInfo(nullptr);
        takesList->setSelectionMode(QAbstractItemView::NoSelection);
        takesList->clearSelection();
        return;
    }
    if (takePlaying) {
        pauseTake();
    } else if (takePaused) {
        resumeTake();
    } else {
        // Only a fresh start saves the playlist; pause and resume do not.
        playTake();
        savePlaylist();
    }
}

void QSelvaneFolderPage::playTake()
{
    // A take cannot start while the playlist plays or a run is in progress.
    if (editorModeOn() || playlistPlaying || playlistRunning)
        return;
    // The flags and images change before the command is sent, so the button reacts at once. A
    // refusal then resets the flags from the device's reported state.
    takePaused = false;
    takePlaying = true;
    refreshTakeButtons();
    if (!recordSession->doCommand(TRecordSession::PlayStart, selectedFiles(takesList)))
        commandRefused(false, TRecordSession::PlayStart,
                       tr("The device did not start the playback."));
}

void QSelvaneFolderPage::pauseTake()
{
    if (editorModeOn())
        return;
    takePaused = true;
    takePlaying = false;
    refreshTakeButtons();
    if (!recordSession->runCommand(TRecordSession::PlayPause))
        commandRefused(false, TRecordSession::PlayPause,
                       tr("The device did not pause the playback."));
}

void QSelvaneFolderPage::resumeTake()
{
    if (editorModeOn())
        return;
    takePaused = false;
    takePlaying = true;
    refreshTakeButtons();
    // After an unpause the device is expected to report PlayStart, not a separate resumed state.
    if (!recordSession->runCommand(TRecordSession::PlayUnpause))
        commandRefused(false, TRecordSession::PlayStart,
                       tr("The device did not resume the playback."));
}

// Also sent when nothing plays; a refusal matters only when something did.
void QSelvaneFolderPage::stopTake()
{
    if (editorModeOn())
        return;
    const bool wasPlaying = takePlaying || takePaused;
    takePaused = false;
    takePlaying = false;
    refreshTakeButtons();
    if (!recordSession->runCommand(TRecordSession::PlayStop) && wasPlaying)
        commandRefused(false, TRecordSession::None, tr("The device did not stop the playback."));
}

// In editor mode, or when nothing plays, the flags are cleared without sending a stop command or
// refreshing the images.
void QSelvaneFolderPage::slot_onClicked_btn_LeftStop()
{
    if ((takePlaying || takePaused) && !editorModeOn()) {
        stopTake();
        return;
    }
    takePlaying = false;
    takePaused = false;
}

// ---- Playlist side ------------------------------------------------------------------

void QSelvaneFolderPage::slot_onListWidget_Right_itemClicked(QListWidgetItem*)
{
    // The playlist side takes over: a take playback ends as with its stop button.
    slot_onClicked_btn_LeftStop();
    // Clicking the playlist drops the take selection, so the two sides are never selected at the
    // same time.
    if (takeSelected) {
        takeSelected = false;
        showInfo(nullptr);
        refreshTakeButtons();
    }
    if (!playlistActive) {
        activatePlaylist();
        refreshPlaylistButtons();
    }
}

void QSelvaneFolderPage::slot_onClicked_btn_RightPlayPause()
{
    // Does nothing until the playlist is active and has at least one row.
    if (editorModeOn() || !playlistActive || playlistList->count() == 0)
        return;
    if (playlistPlaying) {
        pausePlaylist();
    } else if (playlistPaused) {
        resumePlaylist();
    } else {
        // playlistRunning is set before playPlaylist so that its button refresh already greys the
        // editing buttons. commandRefused recomputes the flag if the device refuses.
        playlistRunning = true;
        playPlaylist();
    }
}

// The device plays the selected row's file; the page does not step through
// the playlist by itself.
void QSelvaneFolderPage::playPlaylist()
{
    if (editorModeOn())
        return;
    // Any take playback is stopped and the take selection is dropped before the playlist starts,
    // so only one side plays.
    if (takePaused || takePlaying) {
        takeSelected = false;
        stopTake();
        showInfo(nullptr);
        refreshTakeButtons();
    } else if (takeSelected) {
        takeSelected = false;
        showInfo(nullptr);
        refreshTakeButtons();
    }
    playlistPaused = false;
    playlistPlaying = true;
    // The result is kept so that the buttons refresh and management is locked before any failure
    // message appears.
    const bool started =
        recordSession->doCommand(TRecordSession::PlayStart, selectedFiles(playlistList)) != 0;
    refreshPlaylistButtons();
    setManagementEnabled(false);
    if (!started)
        commandRefused(true, TRecordSession::PlayStart,
                       tr("The device did not start the playback."));
}

void QSelvaneFolderPage::pausePlaylist()
{
    if (editorModeOn())
        return;
    // As on the take side, the flags change first and commandRefused corrects them on refusal.
    playlistPaused = true;
    playlistPlaying = false;
    refreshPlaylistButtons();
    if (!recordSession->runCommand(TRecordSession::PlayPause))
        commandRefused(true, TRecordSession::PlayPause,
                       tr("The device did not pause the playback."));
}

void QSelvaneFolderPage::resumePlaylist()
{
    if (editorModeOn())
        return;
    playlistPaused = false;
    playlistPlaying = true;
    refreshPlaylistButtons();
    if (!recordSession->runCommand(TRecordSession::PlayUnpause))
        commandRefused(true, TRecordSession::PlayStart,
                       tr("The device did not resume the playback."));
}

void QSelvaneFolderPage::stopPlaylist()
{
    if (editorModeOn())
        return;
    const bool wasPlaying = playlistPlaying || playlistPaused;
    playlistPaused = false;
    playlistPlaying = false;
    refreshPlaylistButtons();
    // Management is unlocked even when the stop is refused. If the device still plays,
    // commandRefused then locks it again, because playlistRunning becomes true.
    const bool stopped = recordSession->runCommand(TRecordSession::PlayStop) != 0;
    setManagementEnabled(true);
    if (!stopped && wasPlaying)
        commandRefused(true, TRecordSession::None, tr("The device did not stop the playback."));
}

void QSelvaneFolderPage::slot_onClicked_btn_RightStop()
{
    // Acts only while playing or paused. In editor mode the flags are cleared without sending a
    // command, and in both cases the run ends and the playlist is saved.
    if (playlistPlaying || playlistPaused) {
        playlistRunning = false;
        if (editorModeOn()) {
            playlistPlaying = false;
            playlistPaused = false;
        } else {
            stopPlaylist();
        }
        savePlaylist();
    }
}

void QSelvaneFolderPage::slot_onClicked_btn_RightNext()
{
    // Next is refused while playing. During a paused run, selectNextRow itself declines to move.
    if (editorModeOn() || playlistPlaying || !playlistActive)
        return;
    selectNextRow();
}

void QSelvaneFolderPage::selectNextRow()
{
    if (editorModeOn() || playlistPlaying || playlistRunning)
        return;
    const int rows = playlistList->count();
    if (rows <= 1)
        return;
    const int current = playlistList->currentRow();
    // Wraps around. With 3 rows, current row 2 goes to 0, and no current row (-1) also goes to 0.
    playlistList->setCurrentRow(current < 0 || current >= rows - 1 ? 0 : current + 1);
}

void QSelvaneFolderPage::slot_onClicked_btn_RightPrevious()
{
    if (editorModeOn() || !playlistActive || playlistPlaying)
        return;
    const int rows = playlistList->count();
    const int previous = playlistList->currentRow() - 1;
    // Outside a run, Previous only moves the current row and wraps. With 3 rows, row 0 gives
    // previous -1 and moves to row 2.
    if (!playlistRunning) {
        if (rows > 1)
            playlistList->setCurrentRow(previous < 0 ? rows - 1 : previous);
        return;
    }
    // The run is paused (or was stopped by a wrap).
    if (rows > 1 && previous < 0) {
        playlistList->setCurrentRow(rows - 1);
        stopPlaylist();
    } else if (rows > 1) {
        playlistList->setCurrentRow(previous);
        stopPlaylist();
        playPlaylist();
    } else if (rows == 1) {
        stopPlaylist();
        playPlaylist();
    }
}

// ---- Moves between and within the lists ---------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_goRight()
{
    // Moving takes to the playlist requires a selected take, nothing playing on either side, and
    // no editor mode.
    if (editorModeOn() || playlistRunning || playlistPlaying || takePlaying || takePaused ||
        !takeSelected)
        return;
    const QList<QListWidgetItem*> selected = takesList->selectedItems();
    if (selected.isEmpty()) {
        // The flag is set directly here, and the refresh below shows the playlist as inactive.
        playlistActive = false;
    } else {
        stopTake();
        for (QListWidgetItem* item : selected)
            playlistList->addItem(takesList->takeItem(takesList->row(item)));
        updatePlaylistDuration();
    }
    deselectTake();
    refreshPlaylistButtons();
    savePlaylist();
}

void QSelvaneFolderPage::slot_onClicked_btn_goLeft()
{
    if (editorModeOn() || playlistPlaying || playlistPaused || playlistRunning || !playlistActive)
        return;
    if (takePlaying || takePaused)
        stopTake();
    deselectTake();
    const QList<QListWidgetItem*> selected = playlistList->selectedItems();
    if (!selected.isEmpty()) {
        for (QListWidgetItem* item : selected)
            takesList->addItem(playlistList->takeItem(playlistList->row(item)));
        updatePlaylistDuration();
    }
    // A playlist emptied by the move becomes inactive.
    if (playlistList->count() == 0)
        deactivatePlaylist();
    refreshPlaylistButtons();
    savePlaylist();
}

void QSelvaneFolderPage::slot_onClicked_btn_ItemUp()
{
    if (editorModeOn() || !playlistActive || playlistRunning || playlistPlaying ||
        playlistList->count() == 0 || playlistList->selectedItems().isEmpty())
        return;
    // The top row cannot move up and is skipped. Each moved item becomes current and is reselected
    // at its new row.
    for (QListWidgetItem* item : playlistList->selectedItems()) {
        const int row = playlistList->row(item);
        if (row == 0)
            continue;
        playlistList->insertItem(row - 1, playlistList->takeItem(row));
        playlistList->setCurrentRow(row - 1);
        item->setSelected(true);
    }
    savePlaylist();
}

void QSelvaneFolderPage::slot_onClicked_btn_ItemDown()
{
    if (editorModeOn() || !playlistActive || playlistRunning || playlistPlaying ||
        playlistList->count() == 0 || playlistList->selectedItems().isEmpty())
        return;
    for (QListWidgetItem* item : playlistList->selectedItems()) {
        const int row = playlistList->row(item);
        if (row == playlistList->count() - 1)
            continue;
        playlistList->insertItem(row + 1, playlistList->takeItem(row));
        // The row the item left now holds its former neighbour, which is deselected so that the
        // selection follows the moved item.
        playlistList->item(row)->setSelected(false);
        playlistList->setCurrentRow(row + 1);
        item->setSelected(true);
    }
    savePlaylist();
}
