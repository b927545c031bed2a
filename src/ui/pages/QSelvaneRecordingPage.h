#pragma once

#include "QSelvane.h"
#include "QSelvanePageWidget.h"

#include <QString>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QShowEvent;
class QTimer;
class QSelvaneButton;
class QSelvaneSwitch;
class TRecordSession;

// The recorder screen of the device (page 14): where and from what the device
// records (drive, source, project folder, file-name prefix), the free space as
// remaining recording time, and the record and stop buttons with the elapsed
// and remaining clocks. Format, automatic recording, FTP and metadata are
// shown as on the device but stay locked.
//
// The page keeps no recorder configuration of its own: every choice goes
// through its own TRecordSession and so into the device's database. It reads
// the device's recorder state when it is built and each time it is shown; a
// recording started or stopped on the device itself shows at the next showing.
//
// Sources: QSelvaneRecordingPage.cpp (widgets, showing, selections),
// QSelvaneRecordingPage_Control.cpp (recording, clocks, status, locking).
class QSelvaneRecordingPage : public QSelvanePageWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneRecordingPage)

public:
    explicit QSelvaneRecordingPage(QWidget* parent = nullptr);
    ~QSelvaneRecordingPage() override;

    // The device's recorder word ("play", "play_paused", "rec", "stopped", as
    // in its "rec_status" events and its recorder_state) taken as the page's
    // state, without storing anything or touching a widget. False, and the
    // state unchanged, for any other word (an empty one: the device did not
    // answer).
    bool recorderStatusChanged(const std::string& deviceState);

    TRecordSession& session() const { return *recordSession; }
    bool isStopArmed() const { return stopArmed; }
    // The clocks in whole seconds.
    qint64 elapsedSeconds() const { return elapsedClock; }
    qint64 remainingClockSeconds() const { return remainingClock; }

    // The clocks as the page shows them: hours as many as it takes (at least
    // two digits), then minutes and seconds; never below 00:00:00.
    static QString clockText(qint64 seconds);

    // Widgets, built by setupUi at the positions of the recorder screen.
    QSelvaneButton* homeButton = nullptr;
    QSelvaneButton* recordButton = nullptr;
    QSelvaneButton* stopButton = nullptr;
    QSelvaneButton* ftpSettingsButton = nullptr;
    QSelvaneButton* metadataButton = nullptr;
    QLabel* stateLabel = nullptr;
    QLabel* remainingLabel = nullptr;
    QComboBox* projectCombo = nullptr;
    QSelvaneButton* fileNameButton = nullptr;
    QSelvaneSwitch* stream1Switch = nullptr;
    QSelvaneSwitch* stream2Switch = nullptr;
    QSelvaneSwitch* voiceCallSwitch = nullptr;
    QSelvaneSwitch* autoSwitch = nullptr;
    QSelvaneSwitch* wavSwitch = nullptr;
    QSelvaneSwitch* mp2Switch = nullptr;
    QSelvaneSwitch* internalSwitch = nullptr;
    QSelvaneSwitch* usbSwitch = nullptr;
    QSelvaneSwitch* sdSwitch = nullptr;
    QSelvaneSwitch* ftpSwitch = nullptr;
    QLabel* internalLabel = nullptr;
    QLabel* usbLabel = nullptr;
    QLabel* sdLabel = nullptr;
    QLabel* ftpLabel = nullptr;
    QLabel* playbackNotice = nullptr;
    QLabel* fileNameLabel = nullptr;

signals:
    void pageActivated(QSelvane::Page page);

protected:
    void showEvent(QShowEvent* event) override;

protected slots:
    void homeButtonClicked();

private slots:
    void slot_switchSourceClicked();
    void slot_switchAutoClicked();
    void slot_switchFormatClicked();
    void slot_switchDriveClicked();
    void slot_PreStopTimerTicks();
    void slot_RecordTimerTicks();
    void slot_OnStartRecordClicked();
    void slot_OnStopRecordClicked();
    void slot_onIndexChanged_cboProject(int index);
    void slot_OnFilenameClicked();
    void slot_OnFilenameClicked_closePopup();
    void slot_OnFTPClicked();

private:
    // ---- Widgets, showing and selections (QSelvaneRecordingPage.cpp) ----
    void buildContents() override;
    void setupUi();
    void connectWidgets();
    void refreshSelections();
    void showSource();
    void fillProjects();
    void showProject();
    void selectDrive(QObject* clicked);
    void selectSource(QObject* clicked);
    void selectFormat(QObject* clicked);
    void applyPrefix(const QString& text);
    bool idle() const;

    // ---- Recording, clocks and status (QSelvaneRecordingPage_Control.cpp) ----
    void createRecordTimer();
    void resetClocks();
    void computeRemaining();
    void loadRemainingClock();
    void countUpElapsed();
    void countDownRemaining();
    void refreshStatus();
    void showRemaining();
    void updateControls();
    void startRecording();
    void armStop();
    void stopPreStopTimer();
    void stopRecording();
    void recordingStopped();
    void setStopIcon(const char* image);
    void setRecordIcon(const char* image);

    QTimer* recordTimer = nullptr;
    QTimer* preStopTimer = nullptr;
    // The clocks count whole seconds: a recording may outlast a day, and the
    // remaining time stops at zero instead of wrapping.
    qint64 elapsedClock = 0;
    qint64 remainingClock = 0;
    qint64 remainingSeconds = 0;
    int remainingMinutes = 0;
    bool stopArmed = false;
    int blinkCount = 0;
    bool fillingProjects = false;
    bool blinkPhase = false;
    std::unique_ptr<TRecordSession> recordSession;
};
