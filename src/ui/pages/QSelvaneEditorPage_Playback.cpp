// The editor page's cursors and how they move (previous/next, wheel, knob,
// step factor), zoom, playback of the selected view on the device with a
// cursor that follows the page's own clock, the channel of a two-channel
// source, and Save, which lets the device build the project's audio file.
#include "QSelvaneEditorPage.h"

#include "CCom.h"
#include "QSelvaneButton.h"
#include "QSelvaneKnobMinimal.h"
#include "QSelvaneSwitch.h"
#include "TRecordSession.h"
#include "waveform/DrawBarGraph.h"

#include <QMetaObject>

#include <climits>
#include <string>

namespace {

constexpr qint64 kSamplesPerMs = 48;
constexpr int kSaveDelayMs = 100;

} // namespace

int QSelvaneEditorPage::viewPosition(qint64 ms)
{
    return int(qBound<qint64>(0, ms, INT_MAX));
}

// ---- Cursors -----------------------------------------------------------------------

void QSelvaneEditorPage::setFilePosition(qint64 ms)
{
    setFilePositionText(ms);
    fileView->setCursorPosition(viewPosition(ms));
    if (ms == fileView->fileLength())
        haltPlayback();
}

void QSelvaneEditorPage::setProjectPosition(qint64 ms)
{
    setProjectPositionText(ms);
    projectView->setCursorPosition(viewPosition(ms));
    if (ms == projectView->projectLength())
        haltPlayback();
}

void QSelvaneEditorPage::moveFileCursor(qint64 ms)
{
    const qint64 p = qBound<qint64>(0, ms, fileView->fileLength());
    fileCursor = filePlayStart = p;
    setFilePosition(p);
    updateFileEditIcons(p);
    fileView->update();
}

void QSelvaneEditorPage::moveProjectCursor(qint64 ms)
{
    const qint64 p = qBound<qint64>(0, ms, projectView->projectLength());
    projectCursor = projectPlayStart = p;
    setProjectPosition(p);
    updateProjectEditIcons(p);
    projectView->update();
}

void QSelvaneEditorPage::slot_onClicked_btn_previous()
{
    haltPlayback();
    if (fileViewSelected) {
        const qint64 before =
            fileView->markPositionBefore(fileView->previousMarkIndex(fileCursor, true));
        moveFileCursor(before < 0 ? 0 : before / kSamplesPerMs);
    } else {
        moveProjectCursor(projectView->previousBoundary(projectCursor));
    }
}

void QSelvaneEditorPage::slot_onClicked_btn_Next()
{
    haltPlayback();
    if (fileViewSelected) {
        const qint64 after = fileView->markPosition(fileView->nextMarkIndex(fileCursor));
        moveFileCursor(after == -1 ? fileView->fileLength() : after / kSamplesPerMs);
    } else {
        moveProjectCursor(projectView->nextBoundary(projectCursor));
    }
}

void QSelvaneEditorPage::receiveCustomMessage_ChildIsWheeled(int viewId, int steps, int factor)
{
    if (devicePlaying) {
        haltPlayback();
        return;
    }
    const qint64 move = qint64(steps) * factor * stepFactor;
    if (viewId == 1 && fileViewSelected)
        moveFileCursor(fileCursor + move);
    else if (viewId != 1 && !fileViewSelected)
        moveProjectCursor(projectCursor + move);
}

void QSelvaneEditorPage::slot_knobChanged(int value)
{
    if (fileViewSelected)
        receiveCustomMessage_ChildIsWheeled(1, value, fileView->zoomFactor());
    else
        receiveCustomMessage_ChildIsWheeled(2, value, projectView->zoomFactor());
}

void QSelvaneEditorPage::slot_onClicked_btn_Step()
{
    stepFactor = stepFactor == 1 ? 4 : stepFactor == 4 ? 16 : 1;
    updateStepIcon();
}

// ---- Zoom --------------------------------------------------------------------------

void QSelvaneEditorPage::slot_onClicked_btn_ZoomIn()
{
    DrawBarGraph* view = fileViewSelected ? fileView : projectView;
    if (!view->isAtLowestLevel()) {
        view->zoomIn();
        setZoomIcons(view->isAtLowestLevel() ? ZoomOnlyOut : ZoomBoth);
    } else {
        setZoomIcons(ZoomOnlyOut);
    }
}

void QSelvaneEditorPage::slot_onClicked_btn_ZoomOut()
{
    DrawBarGraph* view = fileViewSelected ? fileView : projectView;
    const auto highest = [this, view] {
        return fileViewSelected ? view->isAtHighestLevel() : view->isElementAtHighestLevel();
    };
    if (!highest()) {
        view->zoomOut();
        setZoomIcons(highest() ? ZoomOnlyIn : ZoomBoth);
    } else {
        setZoomIcons(ZoomOnlyIn);
    }
}

// ---- Playback ----------------------------------------------------------------------

void QSelvaneEditorPage::slot_onClicked_btn_Play()
{
    if (stopped) {
        if (selectedViewHasContent()) {
            if (!fileViewSelected) {
                // The track the cursor stands in, and how far into it.
                int element = 0;
                elementOffset = 0;
                for (int i = 0; i < projectView->elementCount(); ++i) {
                    if (projectView->elementEndTime(i) > projectCursor) {
                        element = i;
                        elementOffset =
                            projectCursor - (i > 0 ? projectView->elementEndTime(i - 1) : 0);
                        break;
                    }
                }
                projectView->setSelectedElement(element);
            }
            startPlayback();
        }
    } else {
        haltPlayback();
    }
    knob->setChecked(true);
    knob->setFocus(Qt::OtherFocusReason);
}

bool QSelvaneEditorPage::isFollowingPlayClock() const
{
    return playClock.isValid() || (playTimer && playTimer->isActive());
}

bool QSelvaneEditorPage::selectedViewHasContent() const
{
    return fileViewSelected ? fileView->trackCount() > 0 : projectView->elementCount() > 0;
}

// Play is grey while the selected view has nothing to play, as it is when
// such a view is selected; a running playback keeps its Stop.
void QSelvaneEditorPage::updatePlayIcon()
{
    if (!stopped)
        return;
    setImage(btn_Play,
             selectedViewHasContent() ? ":images/play-white.png" : ":images/play-grey.png");
}

void QSelvaneEditorPage::startPlayback()
{
    if (devicePlaying && !haltPlayback())
        return;
    if (!startDevicePlayback())
        return;
    stopped = false;
    playingFileView = fileViewSelected;
    filePlaying = fileViewSelected;
    projectPlaying = !fileViewSelected;
    startPlayTimer();
}

// The device plays the file view's recording from the cursor to its end, or
// one track of the project from the cursor's place in it to the track's end.
bool QSelvaneEditorPage::startDevicePlayback()
{
    std::string uri;
    std::string mode;
    std::string channel;
    qint64 start = 0;
    qint64 end = 0;
    if (fileViewSelected) {
        uri = fileView->trackName(0);
        mode = fileView->isStereo() ? "stereo" : "mono";
        channel = fileView->isFirstChannel() ? "left" : "right";
        end = fileView->fileLength() * kSamplesPerMs;
        start = qBound<qint64>(0, filePlayStart * kSamplesPerMs, end);
    } else {
        projectView->setCurrentElement(projectView->selectedElement());
        uri = projectView->elementName();
        mode = projectView->isElementStereo() ? "stereo" : "mono";
        channel = projectView->isElementFirstChannel() ? "left" : "right";
        end = projectView->elementEnd();
        start = qBound<qint64>(projectView->elementStart(),
                               projectView->elementStart() + elementOffset * kSamplesPerMs, end);
        elementOffset = 0;
    }
    refreshFolder();
    if (recorder->startEditorPlayback(uri, mode, channel, std::to_string(start),
                                      std::to_string(end))) {
        devicePlaying = true;
        return true;
    }
    showMessage(tr("Cannot start the playback!"), 0);
    return false;
}

void QSelvaneEditorPage::startPlayTimer()
{
    setImage(btn_Play, ":images/stop-white.png");
    restartPlayClock();
    restartPlayTimer();
    playTick();
}

void QSelvaneEditorPage::restartPlayClock()
{
    playClock.start();
}

void QSelvaneEditorPage::restartPlayTimer()
{
    delete playTimer;
    playTimer = new QTimer(this);
    playTimer->setInterval(playInterval);
    playTimer->setTimerType(Qt::PreciseTimer);
    connect(playTimer, &QTimer::timeout, this, &QSelvaneEditorPage::slot_PlayTimerTicks);
    playTimer->start(playInterval);
}

// The elapsed time goes into the play start of the view that played. The
// clock runs on past the view's end until the tick that stops it: the play
// start stays within the view, or the next Play would ask the device to
// start beyond the end.
void QSelvaneEditorPage::stopPlayClock()
{
    if (!playClock.isValid())
        return;
    const qint64 elapsed = playClock.elapsed();
    if (fileViewSelected)
        filePlayStart = qBound<qint64>(0, filePlayStart + elapsed, fileView->fileLength());
    else
        projectPlayStart =
            qBound<qint64>(0, projectPlayStart + elapsed, projectView->projectLength());
    playClock.invalidate();
}

void QSelvaneEditorPage::slot_PlayTimerTicks()
{
    playTick();
}

void QSelvaneEditorPage::playTick()
{
    if (fileViewSelected) {
        if (filePlaying)
            filePlayTick();
        fileView->update();
    } else {
        if (projectPlaying)
            projectPlayTick();
        projectView->update();
    }
}

void QSelvaneEditorPage::filePlayTick()
{
    if (!playClock.isValid())
        return;
    fileCursor = qBound<qint64>(0, filePlayStart + playClock.elapsed(), fileView->fileLength());
    setFilePosition(fileCursor);
    if (fileViewSelected)
        updateFileEditIcons(fileCursor);
}

void QSelvaneEditorPage::projectPlayTick()
{
    if (!playClock.isValid())
        return;
    projectCursor =
        qBound<qint64>(0, projectPlayStart + playClock.elapsed(), projectView->projectLength());
    setProjectPosition(projectCursor);
    if (!fileViewSelected)
        updateProjectEditIcons(projectCursor);
}

bool QSelvaneEditorPage::haltPlayback()
{
    stopped = true;
    filePlaying = false;
    projectPlaying = false;
    if (stopPlayback())
        return true;
    // The device plays on, and so does the page.
    stopped = false;
    filePlaying = playingFileView;
    projectPlaying = !playingFileView;
    return false;
}

bool QSelvaneEditorPage::stopPlayback()
{
    if (devicePlaying) {
        if (!sendPlaybackStop())
            return false;
        devicePlaying = false;
        filePlaying = projectPlaying = false;
    }
    stopped = true;
    updatePlayIcon();
    stopPlayClock();
    if (playTimer) {
        playTimer->stop();
        playTick();
    }
    return true;
}

// A stop sent while another request waits would be refused at once: it goes
// out as soon as that request has completed. A stop the device refuses is
// shown; the page then stops following its clock but stays in playback, so
// that the play button sends the stop again.
bool QSelvaneEditorPage::sendPlaybackStop()
{
    zel::CCom* com = zel::CCom::instance();
    if (!com->isIdle()) {
        if (!stopPending) {
            stopPending = true;
            stopRetry = connect(com, &zel::CCom::sendSyncMsgCompleted, this, [this] {
                disconnect(stopRetry);
                QMetaObject::invokeMethod(this, &QSelvaneEditorPage::retryPlaybackStop,
                                          Qt::QueuedConnection);
            });
        }
        return false;
    }
    if (TComDevice::instance()->playbackStop())
        return true;
    stopPlayClock();
    if (playTimer)
        playTimer->stop();
    showMessage(tr("Cannot stop the playback!"), 0);
    return false;
}

void QSelvaneEditorPage::retryPlaybackStop()
{
    stopPending = false;
    if (devicePlaying)
        haltPlayback();
}

// ---- Channel -----------------------------------------------------------------------

void QSelvaneEditorPage::slot_switchChanClicked()
{
    if (devicePlaying)
        haltPlayback();
    if (fileView->isStereo()) {
        fileView->setFirstChannel(!switchChan->isChecked());
        fileView->refresh();
    }
}

// ---- Saving ------------------------------------------------------------------------

void QSelvaneEditorPage::setSaveEnabled(bool on)
{
    setImage(btn_Save, on ? ":images/save_white.png" : ":images/save_grey.png");
    saveEnabled = on;
}

void QSelvaneEditorPage::updateSaveButton()
{
    setSaveEnabled(!fileViewSelected && projectView->projectLength() > 0);
}

void QSelvaneEditorPage::slot_onClicked_btn_Save()
{
    startSave();
}

// The build blocks for up to two minutes: the message is shown first and
// the request runs from the timer, once the message has painted.
void QSelvaneEditorPage::startSave()
{
    if (fileViewSelected || !saveEnabled)
        return;
    showMessage(tr("Saving file is in progress, please wait..."), 0);
    saveTimer.stop();
    saveTimer.start(kSaveDelayMs);
}

// The same popup then tells how it ended, so that no "please wait" stays
// behind it.
void QSelvaneEditorPage::timeoutEvent()
{
    saveTimer.stop();
    refreshFolder();
    const bool built = recorder->buildWav(projectFile);
    showMessage(built ? tr("Finished.") : tr("Saving the project failed!"), 0);
}
