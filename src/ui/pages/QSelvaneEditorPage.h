#pragma once

#include "QSelvane.h"
#include "QSelvanePageWidget.h"
#include "TComDevice.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <string>
#include <vector>

class DrawBarGraph;
class QLabel;
class QSelvaneButton;
class QSelvaneKnobMinimal;
class QSelvaneMessage;
class QSelvaneSwitch;
class TRecordSession;

// Page 15: the device's audio editor. The upper view shows one recording
// (the source) with its separators, the lower one the edit project, its
// tracks one after the other with the project's marks. The device owns the
// project and does every edit and every playback; the page sends one action
// per edit, reads back the list that changed and rebuilds the views from it.
//
// Cursors, play starts and lengths are milliseconds; positions sent to the
// device are samples (48 per millisecond), all in 64 bits.
//
// The window shows the page when the folder page hands over a recording
// (the device key "editor_next_wav") or when the home page's Editor tile is
// pressed, and follows its pageActivated (home, folder).
//
// Sources: QSelvaneEditorPage.cpp (widgets, texts, icons, views, showing,
// navigation, messages), QSelvaneEditorPage_Project.cpp (the project lists,
// the source, the project choice and the edits), QSelvaneEditorPage_Playback.cpp
// (cursors, zoom, playback, channel, saving).
class QSelvaneEditorPage : public QSelvanePageWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneEditorPage)

public:
    enum EditProjectList
    {
        ListAll = -1,
        ListTracks = 0,
        ListMarks = 1,
        ListSeparators = 2,
    };

    // One item of a project list as the device sent it, with the numbers
    // the views take (samples; channel 0 or 1).
    struct EditProjectElement
    {
        TComDevice::ProjectElement texts;
        qint64 start = 0;
        qint64 end = 0;
        int channel = 0;
        // The item's 1-based place in the device's list, which the device's
        // remove and delete actions name (skipped items keep their places).
        int number = 0;
    };
    using ElementList = std::vector<EditProjectElement>;

    explicit QSelvaneEditorPage(QWidget* parent = nullptr);
    ~QSelvaneEditorPage() override;

    // A track item: seven "|"-separated parts whose channel is 0 or 1 and
    // whose start and end are decimal sample positions, the end not before
    // the start. A mark or separator item: seven parts with a decimal
    // position in the fourth. Anything else is skipped by the page.
    static bool parseTrackItem(const QString& item, EditProjectElement& element);
    static bool parseMarkItem(const QString& item, EditProjectElement& element);
    // A non-negative decimal number of digits only, within 64 bits.
    static bool readPosition(const std::string& text, qint64& value);
    // Milliseconds as "mm:ss:zzz", or "hh:mm:ss:zzz" with hours that go on
    // counting beyond a day.
    static QString timeText(qint64 ms, bool withHours);

    // State the window and the tests read.
    qint64 fileCursorMs() const { return fileCursor; }
    qint64 projectCursorMs() const { return projectCursor; }
    bool isFileViewSelected() const { return fileViewSelected; }
    bool isDevicePlaying() const { return devicePlaying; }
    bool isStopped() const { return stopped; }
    // Whether the cursor follows the page's play clock.
    bool isFollowingPlayClock() const;
    int currentStepFactor() const { return stepFactor; }
    std::string projectFileName() const { return projectFile; }
    const ElementList* elementList(EditProjectList list) const;

signals:
    void pageActivated(QSelvane::Page page);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void homeButtonClicked();
    void slot_onClicked_DBGCliked();
    void receiveCustomMessage_ChildIsClic(int viewId);
    void receiveCustomMessage_ChildIsWheeled(int viewId, int steps, int factor);
    void messagePopupClosed();
    void timeoutEvent();
    void slot_onClicked_btn_Add();
    void slot_onClicked_btn_previous();
    void slot_onClicked_btn_Save();
    void slot_onClicked_btn_ZoomIn();
    void slot_onClicked_btn_ZoomOut();
    void slot_onClicked_btn_Undo();
    void slot_onClicked_btn_AddMark();
    void slot_onClicked_btn_DelMark();
    void slot_onClicked_btn_Open();
    void slot_onClicked_btn_Next();
    void slot_onClicked_btn_Trash();
    void slot_onClicked_btn_Play();
    void slot_onClicked_btn_Step();
    void slot_PlayTimerTicks();
    void slot_switchChanClicked();
    void slot_knobChanged(int value);
    void slot_popupClosed_DeleteSelection();
    void slot_popupClosed_SelectProject();
    void slot_popupClosed_ClearProject();
    void retryPlaybackStop();

private:
    enum ZoomIcons
    {
        ZoomOnlyIn,
        ZoomOnlyOut,
        ZoomNeither,
        ZoomBoth,
    };

    // ---- Widgets, texts, icons, views (QSelvaneEditorPage.cpp) ----
    void buildContents() override;
    void setupUi();
    // A view takes its cursor as int milliseconds.
    static int viewPosition(qint64 ms);
    void showMessage(const QString& text, int milliseconds);
    void setEditIcons(int kind);
    void updateFileEditIcons(qint64 ms);
    void updateProjectEditIcons(qint64 ms);
    void updateSelectedEditIcons();
    void setZoomIcons(ZoomIcons icons);
    void setZoomIconsOf(const DrawBarGraph* view, bool element);
    void selectFileView();
    void selectProjectView();
    void showNoFile();
    void setFileNameText(const QString& text);
    void setIndexText(const QString& text);
    void showChannels(bool enabled, bool second);
    void showMonoChannels() { showChannels(false, false); }
    void showFirstChannel() { showChannels(true, false); }
    void showSecondChannel() { showChannels(true, true); }
    void setFilePositionText(qint64 ms);
    void setFileLengthText(qint64 ms);
    void setProjectPositionText(qint64 ms);
    void setProjectLengthText(qint64 ms);
    void setViewFolders();
    static void setImage(QSelvaneButton* button, const char* path);

    // ---- Project (QSelvaneEditorPage_Project.cpp) ----
    // Every device request first reads the recorder configuration, whose
    // drive and project folder it names.
    struct Folder
    {
        std::string drive;
        std::string project;
    };
    Folder refreshFolder();
    void loadProject(bool fit, int which);
    void readList(EditProjectList list);
    void rebuildViews(bool fit);
    int deviceNumber(EditProjectList list, int shown) const;
    void openSource(bool fromProject);
    void showSource();
    void finishOpen();
    std::string convertWav(const std::string& name, bool notify);
    bool loadProjectSource();
    void storeProjectSource(const std::string& uri, const std::string& channel,
                            const std::string& wavmap);
    void removeSourceSeparators();
    bool addSourceSeparator(const std::string& samples, const std::string& ms);
    bool addProjectMark(const std::string& samples, const std::string& ms);
    bool newProjectFile();
    void useDefaultProjectIfNone();
    void openProjectSelector();
    void addProjectTrack();
    void addMarkAt(bool fileSide);
    void askConfirmation(const QString& message, void (QSelvaneEditorPage::*slot)());
    void deleteSelection();
    void clearProject();

    // ---- Cursors, playback, zoom, saving (QSelvaneEditorPage_Playback.cpp) ----
    void setFilePosition(qint64 ms);
    void setProjectPosition(qint64 ms);
    void moveFileCursor(qint64 ms);
    void moveProjectCursor(qint64 ms);
    // Whether the selected view has anything to play.
    bool selectedViewHasContent() const;
    void updatePlayIcon();
    void startPlayback();
    bool startDevicePlayback();
    void startPlayTimer();
    // Ends the playback as every action that stops one means it; false when
    // the device did not stop (the page keeps playing then).
    bool haltPlayback();
    bool stopPlayback();
    bool sendPlaybackStop();
    void playTick();
    void filePlayTick();
    void projectPlayTick();
    void restartPlayTimer();
    void restartPlayClock();
    void stopPlayClock();
    void setSaveEnabled(bool on);
    void updateSaveButton();
    void updateStepIcon();
    void startSave();

    QSelvaneButton* btn_Home = nullptr;
    qint64 fileCursor = 0;
    qint64 filePlayStart = 0;
    qint64 projectCursor = 0;
    qint64 projectPlayStart = 0;
    qint64 elementOffset = 0;
    QTimer* playTimer = nullptr;
    QElapsedTimer playClock;
    bool stopped = true;
    bool filePlaying = false;
    bool projectPlaying = false;
    bool fileViewSelected = true;
    bool devicePlaying = false;
    bool saveEnabled = false;
    int playInterval = 100;
    int stepFactor = 16;
    std::array<std::unique_ptr<ElementList>, 3> elementLists;
    QLabel* lbl_FileName = nullptr;
    QLabel* lbl_Index = nullptr;
    QLabel* lbl_Project = nullptr;
    QLabel* lbl_FilePosition = nullptr;
    QLabel* lbl_FileLength = nullptr;
    QLabel* lbl_ProjectPosition = nullptr;
    QLabel* lbl_ProjectLength = nullptr;
    QLabel* lbl_Left = nullptr;
    QLabel* lbl_Right = nullptr;
    QSelvaneKnobMinimal* knob = nullptr;
    QSelvaneSwitch* switchChan = nullptr;
    QSelvaneButton* btn_Add = nullptr;
    QSelvaneButton* btn_previous = nullptr;
    QSelvaneButton* btn_Save = nullptr;
    QSelvaneButton* btn_ZoomIn = nullptr;
    QSelvaneButton* btn_ZoomOut = nullptr;
    QSelvaneButton* btn_Undo = nullptr;
    QSelvaneButton* btn_AddMark = nullptr;
    QSelvaneButton* btn_Open = nullptr;
    QSelvaneButton* btn_Next = nullptr;
    QSelvaneButton* btn_Trash = nullptr;
    QSelvaneButton* btn_DelMark = nullptr;
    QSelvaneButton* btn_Play = nullptr;
    QSelvaneButton* btn_Step = nullptr;
    std::string sourceWavName;
    std::string sourceDataName;
    std::string projectFile;
    std::unique_ptr<TRecordSession> recorder;
    DrawBarGraph* fileView = nullptr;
    DrawBarGraph* projectView = nullptr;
    TComDevice::ProjectSource projectSource;
    QSelvaneMessage* message = nullptr;
    QTimer saveTimer;

    // Whether the running playback belongs to the file view, to put the
    // playing state back when the device does not stop.
    bool playingFileView = true;
    // A stop that waits for the facade's pending request.
    bool stopPending = false;
    QMetaObject::Connection stopRetry;
};
