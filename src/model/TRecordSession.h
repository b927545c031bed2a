#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TComDevice;
class TMatrixSettings;
namespace zel {
class CCom;
}

// The recorder as the recording, folder and editor pages see it: the recorder
// configuration that the device keeps in its database for the UI (drive,
// project, file-name prefix, source, format, automatic recording, FTP), the
// editor mode, the recorder state as the pages last set it and the free space
// of the three drives; and the operations that drive the recorder, act on
// projects, recordings and edit projects, and list what a drive holds.
//
// Each page owns one session. The sessions share nothing but the device: a
// change made through one reaches another at its next loadConfig. Everything
// is asked of the device synchronously; a failure leaves the session as it
// was and reads as 0, false, an empty text or an empty list. Only the two
// limits of the recorder (files in a project, projects on a drive) are told
// to the user: the session hands their text to the page that owns it (see
// setLimitNotice; RecordLimitMessage shows it).
//
// Sources: TRecordSession.cpp (configuration, editor keys, free space, names),
// TRecordSession_Transport.cpp (recorder commands, routing, project and record
// actions, lists).
class TRecordSession
{
public:
    // ---- The recorder vocabulary, shared with the pages ----
    // "none" is both "no drive chosen" and the state in which nothing runs.
    static inline const std::string None = "none";
    // Drive keys and their display names, in the same order.
    static inline const std::string DriveInternal = "internal";
    static inline const std::string DriveUsb = "usb";
    static inline const std::string DriveSd = "sdram";
    static inline const std::string DriveNameInternal = "Internal";
    static inline const std::string DriveNameUsb = "USB";
    static inline const std::string DriveNameSd = "SD";
    // Recording sources: the two AoIP codecs and the mobile voice call.
    static inline const std::string SourceStream1 = "stream1";
    static inline const std::string SourceStream2 = "stream2";
    static inline const std::string SourceVoiceCall = "voicecall";
    // Recording formats and their display texts, in the same order.
    static inline const std::string FormatWav = "wav";
    static inline const std::string FormatMpg2 = "mpg2";
    static inline const std::string FormatTextWav = "PCM 16/48kHz";
    static inline const std::string FormatTextMpg2 = "MPEG II 128/48kHz";
    // Values of the autorecord, FTP and editor-mode settings.
    static inline const std::string On = "on";
    static inline const std::string Off = "off";
    // Commands of doCommand; RecordStart, PlayStart and PlayPause are also
    // state values.
    static inline const std::string RecordStart = "recordstart";
    static inline const std::string RecordStop = "recordstop";
    static inline const std::string PlayStart = "playstart";
    static inline const std::string PlayStop = "playstop";
    static inline const std::string PlayPause = "playpause";
    static inline const std::string PlayUnpause = "playunpause";
    static inline const std::string DefaultProject = "Default";
    static inline const std::string DefaultPrefix = "Record";

    // A drive is usable for recording only with more free MB than this.
    static constexpr int MinimumFreeSpaceMb = 10;
    // The recorder's database keys get more time than other requests.
    static constexpr int DatabaseTimeoutMs = 10000;
    static constexpr int ListTimeoutMs = 5000;
    // Record numbers are three digits; the device numbers from 1.
    static constexpr int RecordIndexLimit = 1000;
    // Typed names are cut to this many characters.
    static constexpr int NameLengthLimit = 25;

    // The defaults; nothing is sent.
    TRecordSession();

    // ---- Configuration (TRecordSession.cpp) ----
    std::string prefix() const { return m_prefix; }
    std::string project() const { return m_project; }
    std::string drive() const { return m_drive; }
    std::string source() const { return m_source; }
    std::string format() const { return m_format; }
    std::string state() const { return m_state; }
    std::string editorMode() const { return m_editorMode; }

    // The setters take the value as given (members of the vocabulary, or a
    // project name exactly as the device lists it). The flagged ones store the
    // configuration when the flag asks for it (setSource: unless skipStore);
    // the one-argument ones always store.
    void setSource(const std::string& source, bool skipStore);
    void setSource(std::string source);
    void setDrive(const std::string& key, bool store);
    void setDrive(std::string key);
    void setFormat(const std::string& format, bool store);
    void setFormat(std::string format);
    // The state itself is never stored; the flag stores the configuration.
    void setState(const std::string& state, bool store);
    void setState(std::string state);
    void setProject(const std::string& name, bool store);
    void setProject(std::string name);
    void setPrefix(const std::string& prefix, bool store);
    void setPrefix(std::string prefix);

    // Reads the seven keys; only a complete set is taken. A failed read keeps
    // the defaults; an empty database gets the defaults written back.
    void loadConfig();
    // Writes the configuration; a failure is not reported.
    void storeConfig();
    // The configuration back to its defaults; editor mode, state, free space
    // and the source-omitted flag stay.
    void reset();
    // From now on storeConfig leaves "media_src" alone (the folder page never
    // chooses the source, so it must not overwrite the recording page's).
    void omitSourceOnStore() { m_sourceOmitted = true; }

    // ---- The editor hand-over keys of the database ----
    // True when the device is in editor mode (any value but "off" or none).
    bool loadEditorMode();
    static void storeEditorMode(const std::string& value);
    // The take handed to the editor; empty when none or when the read failed.
    // readOk, when given, tells the two apart.
    std::string loadNextWav(bool* readOk = nullptr);
    static void storeNextWav(const std::string& value);
    // Reads the take and empties the key, but only after a read that
    // succeeded: emptying it after a failed read would lose the hand-over.
    std::string takeNextWav();

    // ---- Drives and free space ----
    void refreshFreeSpace();
    int minimumFreeSpace() const { return m_minimumFreeSpace; }
    bool internalUsable() const { return m_internalUsable; }
    bool usbUsable() const { return m_usbUsable; }
    bool sdUsable() const { return m_sdUsable; }
    bool anyDriveUsable() const { return m_internalUsable || m_usbUsable || m_sdUsable; }
    int internalFree() const { return m_internalFree; }
    int usbFree() const { return m_usbFree; }
    int sdFree() const { return m_sdFree; }
    QString internalFreeText() const { return freeText(m_internalFree); }
    QString usbFreeText() const { return freeText(m_usbFree); }
    QString sdFreeText() const { return freeText(m_sdFree); }
    QString internalPercentText() const { return percentText(m_internalPercent); }
    QString usbPercentText() const { return percentText(m_usbPercent); }
    QString sdPercentText() const { return percentText(m_sdPercent); }
    // "1GB" above 1024 MB (whole gigabytes), "n/a" below 0, else "512MB".
    static QString freeText(int mb);
    // Empty below 1, else a blank, the number and "%".
    static QString percentText(int percent);
    // "Internal", "USB", "SD" for the three drive keys; empty for any other.
    static QString driveDisplayName(const std::string& key);
    // The reverse; empty for any other text.
    static QString driveKey(const std::string& displayName);

    // The device's recorder state as a state value ("none" when it does not
    // answer); the session's own state is left to the caller.
    std::string recorderState();

    // ---- Names ----
    // A typed project name or prefix made safe for the device: "-", "_",
    // digits and ASCII letters pass, anything else becomes "_"; at most 25
    // characters. Names the device lists are never passed through this.
    static QString sanitizeName(const QString& name);
    // The three-digit number of a recording's path or file name
    // (".../20230101_120000_001_Record.wav" gives "001").
    static QString recordNumberOf(const QString& path);
    // The prefix of a recording's file name ("Record" for the name above);
    // empty without the ".wav" extension.
    static QString recordNameOf(const QString& fileName);

    // ---- Recorder, projects and lists (TRecordSession_Transport.cpp) ----
    // All of them work on the session's drive and project and change nothing
    // in the session.

    // A transport command or the record start: 1 when the device did it,
    // else 0 (also for an unknown command). fileUri names the take to play.
    int doCommand(const std::string& command, const std::string& fileUri);
    int runCommand(std::string command);
    // Routes the source into the recorder's two matrix inputs, all other
    // record sources off.
    void routeSource(const std::string& source);
    // Creates the session's project on its drive; the 50-projects limit shows
    // its message.
    bool createProject();
    // Deletes the project's recordings, keeping the project.
    void emptyProject();
    // Removes the project with its recordings.
    void deleteProject();
    void deleteRecord(const std::string& fileUri);
    // uri: the playlist's files, each followed by a line break.
    bool savePlaylist(const QString& uri);
    // Renders an edit project into a WAV file (the device may take long).
    bool buildWav(const std::string& fileUri);
    // The edit-project files of the project, "|"-separated; empty on failure.
    std::string projectList();
    // The position (samples) of the mark the device set; 0 on failure.
    quint64 setMark();
    bool removeSeparator(const std::string& fileUri, int index);
    bool removeMark(const std::string& fileUri, int index);
    // Positions are sample counts, sent in full.
    bool deleteTrack(const std::string& fileUri, int index, quint64 start, quint64 end,
                     quint64 hstart, quint64 hend, quint64 endMark);
    bool startEditorPlayback(const std::string& fileUri, std::string mode, std::string channel,
                             std::string startMark, std::string endMark);
    // The drive's lists, raw as the device sends them, in its order; empty
    // items are dropped. ok, when given, is false when the device did not
    // answer the list (a failure is otherwise an empty list).
    std::vector<std::string> listPlaylist(bool* ok = nullptr);
    std::vector<std::string> listRecords(bool* ok = nullptr);
    // The projects of the given drive, not the session's.
    std::vector<std::string> listProjects(const std::string& drive, bool* ok = nullptr);

    // The texts of the two limit messages, untranslated.
    static const char* const FilesLimitText;
    static const char* const ProjectsLimitText;

    // Told one of the two texts above when a limit stops an operation; the
    // operation goes on without waiting. Without one the limit goes untold.
    using LimitNotice = std::function<void(const char* text)>;
    void setLimitNotice(LimitNotice notice) { m_limitNotice = std::move(notice); }

private:
    int startRecording();
    std::vector<std::string> listQuery(const std::string& list, const std::string& drive,
                                       const std::string* project, bool* ok);
    void showLimitMessage(const char* text) const
    {
        if (m_limitNotice)
            m_limitNotice(text);
    }

    zel::CCom* m_com;
    TComDevice* m_device;
    TMatrixSettings* m_matrix;
    LimitNotice m_limitNotice;

    int m_minimumFreeSpace = MinimumFreeSpaceMb;
    bool m_sourceOmitted = false;
    std::string m_prefix = DefaultPrefix;
    std::string m_project = DefaultProject;
    std::string m_drive = None;
    std::string m_source = SourceStream1;
    std::string m_autorecord = Off;
    std::string m_format = FormatWav;
    std::string m_ftp = Off;
    std::string m_editorMode = Off;
    std::string m_state = None;
    bool m_internalUsable = false;
    bool m_usbUsable = false;
    bool m_sdUsable = false;
    int m_internalFree = 0;
    int m_usbFree = 0;
    int m_sdFree = 0;
    // -1 for a drive that had no free space at the last refresh.
    int m_internalPercent = 0;
    int m_usbPercent = 0;
    int m_sdPercent = 0;
};
