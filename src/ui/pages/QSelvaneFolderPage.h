#pragma once

#include "FolderFileEntry.h"
#include "QSelvane.h"
#include "QSelvanePageWidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSelvaneButton;
class QSelvaneExportConfig;
class QSelvaneMessage;
class QTimer;
class TRecordSession;

// Page 13 of the device window: the device's file browser. It lists the takes
// of one project folder on one of the device's drives, a playlist built from
// those takes, the details of the selected take and the drive's free space;
// it plays takes and the playlist on the device and keeps the playlist saved
// there. Nothing travels to the desktop: every list is device text and every
// action a request through the page's own record session.
//
// The device window builds it once, adds it at PageFolder and connects
// pageActivated to its page switch. Each time the page is shown it re-reads
// the recorder configuration and the drive, unless something plays.
//
// The page never learns from the device that a playback ended: its playback
// flags are its own idea of what plays, shown through the button images, and
// they change only when the operator acts (or the device refuses a command).
//
// Widgets carry their field name as object name, so that tests and tools can
// find them.
//
// Sources: QSelvaneFolderPage.cpp (widgets, showing the page),
// QSelvaneFolderPage_Lists.cpp (combos, takes, playlist, information panel),
// QSelvaneFolderPage_Playback.cpp (selection, playback, moves, button images),
// QSelvaneFolderPage_Management.cpp (project and drive management, take
// actions, editor hand-over, home).
class QSelvaneFolderPage : public QSelvanePageWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneFolderPage)

public:
    // The disk manager's actions, held in driveAction until confirmed.
    enum DriveAction : int
    {
        FormatUsb = 1,
        FormatSdCard = 2,
        RepairUsb = 3,
        RepairSdCard = 4,
        UnmountUsb = 5,
        UnmountSdCard = 6,
        FormatInternal = 7,
        RepairInternal = 8
    };

    explicit QSelvaneFolderPage(QWidget* parent = nullptr);
    ~QSelvaneFolderPage() override;

signals:
    void pageActivated(QSelvane::Page page);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_onClicked_btn_LeftPlayPause();
    void slot_onClicked_btn_LeftStop();
    void slot_onClicked_btn_RightPlayPause();
    void slot_onClicked_btn_RightStop();
    void slot_onClicked_btn_RightNext();
    void slot_onClicked_btn_RightPrevious();
    void timeoutEvent();
    void messagePopupClosed();
    void slot_onListWidget_Left_itemClicked(QListWidgetItem* item);
    void slot_onListWidget_Right_itemClicked(QListWidgetItem* item);
    void slot_onClicked_btn_editWav();
    void slot_onClicked_btn_editMeta();
    void slot_onClicked_btn_Trash();
    void slot_onClicked_btn_share();
    void slot_onClicked_btn_goLeft();
    void slot_onClicked_btn_goRight();
    void slot_onClicked_btn_edit_drive();
    void slot_onClicked_btn_edit_project();
    void slot_onClicked_btn_ItemUp();
    void slot_onClicked_btn_ItemDown();
    void slot_onIndexChanged_cboDrive(int index);
    void slot_onIndexChanged_cboProject(int index);
    void slot_popupClosed_DeleteProject();
    void slot_popupClosed_ManageProject();
    void slot_popupClosed_CreateProject();
    void slot_popupClosed_DeleteSoundFile();
    void slot_popupClosed_ExportProject();
    void slot_popupClosed_ExportSoundFile();
    void slot_popupClosed_ManageDrive();
    void slot_popupClosed_ManageDriveProgress(QString text, int value);
    void slot_popupClosed_ManageDriveConfirm();

protected slots:
    void homeButtonClicked();

private:
    // ---- Widgets (QSelvaneFolderPage.cpp) ----
    void buildContents() override;
    void setupUi();
    void buildButtons();
    void buildLists();
    void buildLabels();
    void buildCombos();
    bool editorModeOn() const;
    void fullRefresh();

    // ---- Lists (QSelvaneFolderPage_Lists.cpp) ----
    void showInfo(const FolderFileEntry* entry);
    static void wrapToWidth(QLabel* label, int width);
    // The entry a row stands for, found by the file the row carries.
    const FolderFileEntry* entryOf(const QListWidgetItem* item) const;
    const FolderFileEntry* findEntryByFile(const QString& file) const;
    void fillDriveNames();
    void selectSessionDrive();
    void updateFreeLabel();
    void fillProjects();
    // An item showing shown that stands for the device's project name.
    void addProject(const QString& shown, const std::string& name);
    void loadTakes();
    // False when the device did not give the playlist.
    bool loadPlaylist();
    void savePlaylist();
    void updatePlaylistDuration();
    void setManagementEnabled(bool on);
    static QString formatDuration(int seconds);
    QListWidgetItem* newTakeRow(const FolderFileEntry& entry) const;

    // ---- Playback (QSelvaneFolderPage_Playback.cpp) ----
    void refreshTakeButtons();
    void refreshPlaylistButtons();
    void activatePlaylist();
    void deactivatePlaylist();
    void selectTake();
    void markTakeSelected();
    void deselectTake();
    void playTake();
    void pauseTake();
    void resumeTake();
    void stopTake();
    void playPlaylist();
    void pausePlaylist();
    void resumePlaylist();
    void stopPlaylist();
    void selectNextRow();
    // What the selected rows of list name, their files joined.
    std::string selectedFiles(QListWidget* list) const;
    // The device did not do what the page asked: the flags of that side
    // follow what the device now reports, and the operator is told unless
    // the device is where it was asked to go anyway.
    void commandRefused(bool playlistSide, const std::string& expectedState, const QString& text);
    void showFailure(const QString& text);

    // ---- Management (QSelvaneFolderPage_Management.cpp) ----
    void openProjectManager();
    void openCreateKeyboard();
    void removeProjectFromCombo();
    void openDriveManager();
    void confirmDriveAction(const QString& text);
    void runDriveAction(int action);
    void askDeleteTake();
    void exportTake();
    void exportProject();
    // The destinations of both exports, for something of size MB.
    void offerDestinations(QSelvaneExportConfig* popup, int size);
    void showFtpFailure(const std::string& cause);
    void handOverToEditor();
    void stopHandOver();
    void showMessage(const QString& text, int ms);
    // The session's project as the combo shows it.
    QString shownProject() const;

    bool takePlaying = false;
    bool playlistPlaying = false;
    bool playlistRunning = false;
    bool takeSelected = false;
    bool playlistActive = false;
    bool takePaused = false;
    bool playlistPaused = false;
    bool fillingCombos = false;
    TRecordSession* recordSession = nullptr;
    QSelvaneButton* takePlayButton = nullptr;
    QSelvaneButton* takeStopButton = nullptr;
    QSelvaneButton* editWavButton = nullptr;
    QSelvaneButton* editMetaButton = nullptr;
    QSelvaneButton* trashButton = nullptr;
    QSelvaneButton* shareButton = nullptr;
    QSelvaneButton* toTakesButton = nullptr;
    QSelvaneButton* toPlaylistButton = nullptr;
    QSelvaneButton* driveToolsButton = nullptr;
    QSelvaneButton* projectToolsButton = nullptr;
    QSelvaneButton* playlistPlayButton = nullptr;
    QSelvaneButton* playlistStopButton = nullptr;
    QSelvaneButton* nextButton = nullptr;
    QSelvaneButton* previousButton = nullptr;
    QSelvaneButton* itemUpButton = nullptr;
    QSelvaneButton* itemDownButton = nullptr;
    QListWidget* takesList = nullptr;
    QListWidget* playlistList = nullptr;
    QLabel* freeLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* formatLabel = nullptr;
    QLabel* marksLabel = nullptr;
    QLabel* playTimeLabel = nullptr;
    QLabel* durationLabel = nullptr;
    QLabel* recordingNotice = nullptr;
    QLabel* folderLabel = nullptr;
    QList<FolderFileEntry> entries;
    QSelvaneMessage* messagePopup = nullptr;
    QTimer* handOverTimer = nullptr;
    // A tick of the hand-over poll waits for the device.
    bool handOverTicking = false;
    int processingEstimate = 0;
    QComboBox* driveCombo = nullptr;
    QComboBox* projectCombo = nullptr;
    QStringList driveNames;
    QStringList playlistFiles;
    int driveAction = 0;
    QSelvaneButton* homeButton = nullptr;

    // The failure of a transport command, while it is shown.
    QPointer<QSelvaneMessage> m_failureMessage;
};
