// The recording page's record and stop buttons: the start, the two-click
// stop with its blink, the elapsed and remaining clocks, the status texts and
// colours, and the locking of the selections while the recorder is busy.
#include "QSelvaneRecordingPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneDisplayRange.h"
#include "QSelvaneImages.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSwitch.h"
#include "TComDevice.h"
#include "TRecordSession.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int RecordTickMs = 1000;
constexpr int BlinkTickMs = 500;
// The armed stop blinks on the ticks up to this count and disarms on the
// next one, the 21st: about ten seconds after the first click.
constexpr int LastBlinkTick = 19;
// Megabytes a minute of recording: PCM takes about 11; every other format
// is counted at 999, so its remaining time reads low rather than high.
constexpr int WavMbPerMinute = 11;
constexpr int OtherMbPerMinute = 999;
// At or below this, the remaining time shows in yellow.
constexpr int LowRemainingSeconds = 60;

const char kRecGrey[] = ":/images/rec-grey.png";
const char kRecReady[] = ":/images/rec-rgrey.png";
const char kRecRed[] = ":/images/rec-red.png";
const char kStopGrey[] = ":/images/stop-grey.png";
const char kStopWhite[] = ":/images/stop-white.png";
const char kStopRed[] = ":/images/stop-red.png";

void setTextColour(QLabel* label, Qt::GlobalColor colour)
{
    QPalette pal = label->palette();
    pal.setBrush(QPalette::All, QPalette::Window, Qt::white);
    pal.setColor(QPalette::All, QPalette::WindowText, colour);
    label->setPalette(pal);
}

// A timer may be dropped from its own timeout: it goes after the signal.
void dropTimer(QTimer*& timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->disconnect();
    timer->deleteLater();
    timer = nullptr;
}

} // namespace

QString QSelvaneRecordingPage::clockText(qint64 seconds)
{
    // Free space the device reports can make the remaining time absurd.
    const qint64 s = QSelvaneDisplayRange::seconds(seconds);
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, zero)
        .arg(s / 60 % 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}

bool QSelvaneRecordingPage::recorderStatusChanged(const std::string& deviceState)
{
    const std::pair<const char*, const std::string*> words[] = {
        {"play", &TRecordSession::PlayStart},
        {"play_paused", &TRecordSession::PlayPause},
        {"rec", &TRecordSession::RecordStart},
        {"stopped", &TRecordSession::None}};
    for (const auto& word : words) {
        if (deviceState == word.first) {
            recordSession->setState(*word.second, false);
            return true;
        }
    }
    return false;
}

// ---- Timers and clocks --------------------------------------------------------

void QSelvaneRecordingPage::createRecordTimer()
{
    dropTimer(recordTimer);
    recordTimer = new QTimer(this);
    recordTimer->setTimerType(Qt::VeryCoarseTimer);
}

void QSelvaneRecordingPage::resetClocks()
{
    elapsedClock = 0;
    remainingClock = 0;
}

void QSelvaneRecordingPage::computeRemaining()
{
    const TRecordSession& s = *recordSession;
    const int divisor = s.format() == TRecordSession::FormatWav ? WavMbPerMinute : OtherMbPerMinute;
    int freeMb = 0;
    if (s.drive() == TRecordSession::DriveSd)
        freeMb = s.sdFree();
    else if (s.drive() == TRecordSession::DriveUsb)
        freeMb = s.usbFree();
    else if (s.drive() == TRecordSession::DriveInternal)
        freeMb = s.internalFree();
    // A drive without a known free space (below 0) has no time left.
    remainingMinutes = std::max(0, freeMb / divisor);
    remainingSeconds = qint64(remainingMinutes) * 60;
}

void QSelvaneRecordingPage::loadRemainingClock()
{
    remainingClock = qint64(remainingMinutes) * 60;
}

void QSelvaneRecordingPage::countUpElapsed()
{
    ++elapsedClock;
}

// The remaining time stops at zero: a recording that outlasts it goes on, and
// the clock must not show a day's worth of time left.
void QSelvaneRecordingPage::countDownRemaining()
{
    if (remainingClock > 0)
        --remainingClock;
}

// ---- Status -------------------------------------------------------------------

void QSelvaneRecordingPage::setRecordIcon(const char* image)
{
    recordButton->setIcon(QSelvaneImages::icon(QString::fromLatin1(image)));
}

void QSelvaneRecordingPage::setStopIcon(const char* image)
{
    stopButton->setIcon(QSelvaneImages::icon(QString::fromLatin1(image)));
}

void QSelvaneRecordingPage::showRemaining()
{
    remainingLabel->setText(clockText(remainingClock) + tr(" Remaining"));
    setTextColour(remainingLabel, remainingSeconds > LowRemainingSeconds ? Qt::white : Qt::yellow);
}

void QSelvaneRecordingPage::refreshStatus()
{
    const TRecordSession& s = *recordSession;
    if (s.state() == TRecordSession::None) {
        const bool usable = s.anyDriveUsable();
        setRecordIcon(usable ? kRecReady : kRecGrey);
        setTextColour(stateLabel, usable ? Qt::green : Qt::yellow);
        stateLabel->setText(usable ? tr("Ready ") + clockText(elapsedClock)
                                   : tr("No space 00:00:00"));
        setStopIcon(kStopGrey);
        loadRemainingClock();
        showRemaining();
        return;
    }
    if (s.state() != TRecordSession::RecordStart && !stopArmed)
        return;
    setRecordIcon(kRecRed);
    setStopIcon(kStopWhite);
    setTextColour(stateLabel, Qt::red);
    stateLabel->setText(tr("Recording ") + clockText(elapsedClock));
    showRemaining();
}

void QSelvaneRecordingPage::updateControls()
{
    const TRecordSession& s = *recordSession;
    const bool free = idle();
    if (free) {
        internalSwitch->setDisabled(!s.internalUsable());
        usbSwitch->setDisabled(!s.usbUsable());
        sdSwitch->setDisabled(!s.sdUsable());
    } else {
        for (QSelvaneSwitch* drive : {internalSwitch, usbSwitch, sdSwitch})
            drive->setEnabled(false);
    }
    for (QSelvaneSwitch* source : {stream1Switch, stream2Switch, voiceCallSwitch}) {
        if (!free)
            source->setDisabledLook(true);
        source->setEnabled(free);
    }
    projectCombo->setEnabled(free);
    fileNameButton->setEnabled(free);
}

// ---- Recording ----------------------------------------------------------------

void QSelvaneRecordingPage::slot_OnStartRecordClicked()
{
    startRecording();
}

void QSelvaneRecordingPage::startRecording()
{
    const bool driveChosen =
        internalSwitch->isChecked() || usbSwitch->isChecked() || sdSwitch->isChecked();
    if (!idle() || !recordSession->anyDriveUsable() || !driveChosen)
        return;
    if ((recordSession->runCommand(TRecordSession::RecordStart) & 0xFF) == 0)
        return;
    createRecordTimer();
    connect(recordTimer, &QTimer::timeout, this, &QSelvaneRecordingPage::slot_RecordTimerTicks);
    recordSession->setState(TRecordSession::RecordStart, false);
    recordTimer->start(RecordTickMs);
    updateControls();
    refreshStatus();
}

void QSelvaneRecordingPage::slot_RecordTimerTicks()
{
    if (idle())
        return;
    countUpElapsed();
    if (remainingSeconds > 0)
        countDownRemaining();
    refreshStatus();
}

// Stopping takes two clicks: the first arms the stop, the second (while the
// stop button blinks) stops.
void QSelvaneRecordingPage::slot_OnStopRecordClicked()
{
    if (recordSession->state() != TRecordSession::RecordStart)
        return;
    if (!stopArmed) {
        armStop();
        return;
    }
    stopArmed = false;
    stopPreStopTimer();
    stopRecording();
}

void QSelvaneRecordingPage::armStop()
{
    stopArmed = true;
    blinkCount = 0;
    blinkPhase = false;
    setStopIcon(kStopRed);
    dropTimer(preStopTimer);
    preStopTimer = new QTimer(this);
    preStopTimer->setTimerType(Qt::CoarseTimer);
    preStopTimer->start(BlinkTickMs);
    connect(preStopTimer, &QTimer::timeout, this, &QSelvaneRecordingPage::slot_PreStopTimerTicks);
}

void QSelvaneRecordingPage::slot_PreStopTimerTicks()
{
    const bool expired = blinkCount > LastBlinkTick;
    if (expired) {
        stopArmed = false;
        blinkPhase = false;
        setStopIcon(kStopWhite);
    } else {
        blinkPhase = !blinkPhase;
        setStopIcon(blinkPhase ? kStopRed : kStopWhite);
    }
    if (expired) {
        stopArmed = false;
        stopPreStopTimer();
    }
    ++blinkCount;
}

void QSelvaneRecordingPage::stopPreStopTimer()
{
    stopArmed = false;
    dropTimer(preStopTimer);
}

// A stop the device refused must not show "Ready": the device is asked what
// its recorder does, and the page follows that. When it does not answer
// either, the recording is taken to go on.
void QSelvaneRecordingPage::stopRecording()
{
    if ((recordSession->runCommand(TRecordSession::RecordStop) & 0xFF) == 0) {
        const bool known = recorderStatusChanged(TComDevice::instance()->recorderState());
        auto* message =
            new QSelvaneMessage(tr("Failed to stop recording!"), QSelvaneMessage::NoButton, this);
        message->showCentredOver(this);
        if (!known || recordSession->state() == TRecordSession::RecordStart) {
            recordSession->setState(TRecordSession::RecordStart, false);
            refreshStatus();
            return;
        }
    } else {
        recordSession->setState(TRecordSession::None, false);
    }
    recordingStopped();
}

void QSelvaneRecordingPage::recordingStopped()
{
    recordSession->storeConfig();
    recordTimer->stop();
    resetClocks();
    computeRemaining();
    refreshStatus();
    updateControls();
    const std::string state = recordSession->state();
    if (state == TRecordSession::PlayStart || state == TRecordSession::PlayPause)
        playbackNotice->show();
}
