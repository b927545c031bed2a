// The record session's configuration in the device database, the editor
// hand-over keys, the drives' free space and the name helpers.
#include "TRecordSession.h"

#include "CCom.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"

#include <QByteArray>

#include <map>

namespace {

// The database keys the session reads and writes. loadConfig reads the first seven as one set; the
// editor-mode and next-wav keys are read and written one at a time.
const std::string kKeyDrive = "media_dest";
const std::string kKeyProject = "project";
const std::string kKeyPrefix = "filename";
const std::string kKeyAutorecord = "autorecord";
const std::string kKeySource = "media_src";
const std::string kKeyFormat = "format";
const std::string kKeyFtp = "is_ftp";
const std::string kKeyEditorMode = "is_editor_mode";
const std::string kKeyNextWav = "editor_next_wav";

// The device's recorder_state words.
const std::string kDevicePlaying = "play";
// recorderState maps these three words to PlayStart, PlayPause and RecordStart; any other word,
// including an empty one, maps to None.
const std::string kDevicePaused = "play_paused";
const std::string kDeviceRecording = "rec";

// One database read of one key: false when the read failed; value empty
// when the key is absent or empty.
bool readDatabaseKey(zel::CCom* com, const std::string& key, std::string& value)
{
    // Cleared first so that a failed read and an absent key both leave value empty; only the
    // return value tells the two apart.
    value.clear();
    std::map<std::string, std::string> values;
    // Only a negative getParams result counts as a failure. A successful reply that lacks the key
    // still returns true.
    if (com->getParams({key}, values, TRecordSession::DatabaseTimeoutMs) < 0)
        return false;
    const auto found = values.find(key);
    if (found != values.end())
        value = found->second;
    return true;
}

void writeDatabaseKey(const std::string& key, const std::string& value)
{
    // Uses the singleton rather than a session's m_com, so the static storeEditorMode and
    // storeNextWav can write without a session. The setParams result is discarded.
    zel::CCom::instance()->setParams({{key, value}}, TRecordSession::DatabaseTimeoutMs);
}

// The scan that finds the underscore ending the date and time of a recording
// file name ("20230101_120000_"): the first "_", then either a second "_"
// right after it or the next "_" beyond the character after it. -1 when there
// is none.
int endOfStamp(const QByteArray& text)
{
    // Example: "20230101_120000_001_Record.wav" has its first "_" at 8, and byte 9 is "1", so the
    // scan resumes at 10 and returns 15. For "a__b" the first "_" is at 1 and byte 2 is "_", so
    // the result is 2.
    const int first = text.indexOf('_');
    // A name that ends in its first "_" has no stamp end.
    if (first < 0 || first + 1 >= text.size())
        return -1;
    if (text.at(first + 1) == '_')
        return first + 1;
    return text.indexOf('_', first + 2);
}

} // namespace

const char* const TRecordSession::FilesLimitText =
    "Limit of 100 recorded files in the project is reached. Delete some of them to be able to "
    "create new ones.";
const char* const TRecordSession::ProjectsLimitText =
    "Limit of 50 recorded projects is reached. Delete some of them to be able to create new ones.";

// Holds the three singletons. Nothing is read from the device until loadConfig or refreshFreeSpace
// is called.
TRecordSession::TRecordSession()
    : m_com(zel::CCom::instance()), m_device(TComDevice::instance()),
      m_matrix(TMatrixSettings::instance())
{
}

// ---- Setters ------------------------------------------------------------------

void TRecordSession::setSource(const std::string& source, bool skipStore)
{
    m_source = source;
    // The flag's sense is the reverse of the other flagged setters: true here skips the store.
    if (!skipStore)
        storeConfig();
}

void TRecordSession::setSource(std::string source)
{
    m_source = std::move(source);
    storeConfig();
}

void TRecordSession::setDrive(const std::string& key, bool store)
{
    m_drive = key;
    if (store)
        storeConfig();
}

void TRecordSession::setDrive(std::string key)
{
    m_drive = std::move(key);
    storeConfig();
}

void TRecordSession::setFormat(const std::string& format, bool store)
{
    m_format = format;
    if (store)
        storeConfig();
}

void TRecordSession::setFormat(std::string format)
{
    m_format = std::move(format);
    storeConfig();
}

void TRecordSession::setState(const std::string& state, bool store)
{
    m_state = state;
    if (store)
        storeConfig();
}

void TRecordSession::setState(std::string state)
{
    m_state = std::move(state);
    storeConfig();
}

void TRecordSession::setProject(const std::string& name, bool store)
{
    m_project = name;
    if (store)
        storeConfig();
}

void TRecordSession::setProject(std::string name)
{
    m_project = std::move(name);
    storeConfig();
}

void TRecordSession::setPrefix(const std::string& prefix, bool store)
{
    m_prefix = prefix;
    if (store)
        storeConfig();
}

void TRecordSession::setPrefix(std::string prefix)
{
    m_prefix = std::move(prefix);
    storeConfig();
}

// ---- Configuration ------------------------------------------------------------

// A partial set is as good as none: the keys belong together (a project
// without its drive names another folder), so only a complete set is taken.
void TRecordSession::loadConfig()
{
    std::map<std::string, std::string> values;
    const std::vector<std::string> names{kKeyDrive,  kKeyProject, kKeyPrefix, kKeyAutorecord,
                                         kKeySource, kKeyFormat,  kKeyFtp};
    // On a failed read the defaults are kept in memory only, so a device that did not answer is
    // not overwritten.
    if (m_com->getParams(names, values, DatabaseTimeoutMs) < 0) {
        reset();
        return;
    }
    // taken counts keys with non-empty values. Taken fields are assigned at once; if the set turns
    // out incomplete, reset replaces them.
    int taken = 0;
    const auto take = [&](const std::string& key, std::string& field) {
        const auto found = values.find(key);
        if (found == values.end() || found->second.empty())
            return;
        field = found->second;
        ++taken;
    };
    take(kKeyDrive, m_drive);
    take(kKeyProject, m_project);
    take(kKeyPrefix, m_prefix);
    take(kKeyAutorecord, m_autorecord);
    take(kKeySource, m_source);
    take(kKeyFormat, m_format);
    // Checked right after its take, so an unknown format such as "mp3" still counts as taken but
    // becomes "wav".
    if (m_format != FormatWav && m_format != FormatMpg2)
        m_format = FormatWav;
    take(kKeyFtp, m_ftp);
    // Complete only when all seven keys had non-empty values.
    if (taken == int(names.size()))
        return;
    reset();
    // Defaults are written back only when no key had a value. With a partial set the session
    // resets in memory but leaves the database as it is.
    if (taken == 0)
        storeConfig();
}

void TRecordSession::storeConfig()
{
    std::map<std::string, std::string> values{
        {kKeyDrive, m_drive},           {kKeyProject, m_project}, {kKeyPrefix, m_prefix},
        {kKeyAutorecord, m_autorecord}, {kKeyFormat, m_format},   {kKeyFtp, m_ftp}};
    // After omitSourceOnStore, "media_src" is left out of the write, so the value set by another
    // page survives.
    if (!m_sourceOmitted)
        values.emplace(kKeySource, m_source);
    // The result is ignored; a failed write leaves the database as it was and goes unreported.
    m_com->setParams(values, DatabaseTimeoutMs);
}

// m_state, m_editorMode, m_sourceOmitted and the free-space fields are not touched.
void TRecordSession::reset()
{
    m_prefix = DefaultPrefix;
    m_project = DefaultProject;
    m_drive = None;
    m_source = SourceStream1;
    m_format = FormatWav;
    m_autorecord = Off;
    m_ftp = Off;
}

// ---- Editor keys --------------------------------------------------------------

bool TRecordSession::loadEditorMode()
{
    // Preset to Off so that a failed read or an absent key reads as "not in editor mode".
    m_editorMode = Off;
    std::string value;
    if (!readDatabaseKey(m_com, kKeyEditorMode, value))
        return false;
    if (!value.empty())
        m_editorMode = value;
    // Any non-empty value other than "off" is stored as On. For example, "1" gives On and true.
    if (m_editorMode == Off)
        return false;
    m_editorMode = On;
    return true;
}

void TRecordSession::storeEditorMode(const std::string& value)
{
    writeDatabaseKey(kKeyEditorMode, value);
}

std::string TRecordSession::loadNextWav(bool* readOk)
{
    std::string value;
    const bool read = readDatabaseKey(m_com, kKeyNextWav, value);
    if (readOk)
        *readOk = read;
    return value;
}

void TRecordSession::storeNextWav(const std::string& value)
{
    writeDatabaseKey(kKeyNextWav, value);
}

std::string TRecordSession::takeNextWav()
{
    bool read = false;
    const std::string value = loadNextWav(&read);
    // The key is emptied by writing an empty string, not removed. After a failed read it is left
    // alone, so the hand-over is not lost.
    if (read)
        storeNextWav(std::string());
    return value;
}

// ---- Drives and free space ----------------------------------------------------

void TRecordSession::refreshFreeSpace()
{
    m_internalFree = m_device->freeSpaceRecord();
    m_usbFree = m_device->freeSpaceUsb();
    m_sdFree = m_device->freeSpaceSdcard();
    // A drive with 0 MB or less gets -1 without asking the device for a percent, so percentText
    // returns empty text for it.
    m_internalPercent = m_internalFree > 0 ? m_device->freeSpacePercentRecord() : -1;
    m_usbPercent = m_usbFree > 0 ? m_device->freeSpacePercentUsb() : -1;
    m_sdPercent = m_sdFree > 0 ? m_device->freeSpacePercentSdcard() : -1;
    // The comparison is strict: with the 10 MB minimum, exactly 10 MB free is not usable.
    m_internalUsable = m_minimumFreeSpace < m_internalFree;
    m_usbUsable = m_minimumFreeSpace < m_usbFree;
    m_sdUsable = m_minimumFreeSpace < m_sdFree;
}

QString TRecordSession::freeText(int mb)
{
    // Integer division truncates: 1536 gives "1GB", while exactly 1024 gives "1024MB". A negative
    // value reaches the "n/a" branch.
    if (mb > 1024)
        return QString::number(mb / 1024) + QStringLiteral("GB");
    if (mb < 0)
        return QStringLiteral("n/a");
    return QString::number(mb) + QStringLiteral("MB");
}

QString TRecordSession::percentText(int percent)
{
    // Zero and every negative value, including the -1 set by refreshFreeSpace, give empty text.
    if (percent < 1)
        return QString();
    return QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%');
}

QString TRecordSession::driveDisplayName(const std::string& key)
{
    if (key == DriveInternal)
        return QString::fromStdString(DriveNameInternal);
    if (key == DriveUsb)
        return QString::fromStdString(DriveNameUsb);
    if (key == DriveSd)
        return QString::fromStdString(DriveNameSd);
    return QString();
}

QString TRecordSession::driveKey(const std::string& displayName)
{
    if (displayName == DriveNameInternal)
        return QString::fromStdString(DriveInternal);
    if (displayName == DriveNameUsb)
        return QString::fromStdString(DriveUsb);
    if (displayName == DriveNameSd)
        return QString::fromStdString(DriveSd);
    return QString();
}

std::string TRecordSession::recorderState()
{
    // Only translates the device's word; m_state is not changed.
    const std::string word = m_device->recorderState();
    if (word == kDevicePlaying)
        return PlayStart;
    if (word == kDevicePaused)
        return PlayPause;
    if (word == kDeviceRecording)
        return RecordStart;
    return None;
}

// ---- Names --------------------------------------------------------------------

QString TRecordSession::sanitizeName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    // Iterates UTF-16 code units, so a character outside the Basic Multilingual Plane becomes two
    // "_".
    for (const QChar c : name) {
        const ushort code = c.unicode();
        const bool allowed = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                             (code >= 'a' && code <= 'z') || code == '-' || code == '_';
        safe.append(allowed ? c : QLatin1Char('_'));
    }
    // Cut after the replacement, so the limit counts UTF-16 code units.
    return safe.left(NameLengthLimit);
}

QString TRecordSession::recordNumberOf(const QString& path)
{
    QByteArray text = path.toUtf8();
    int slash = -1;
    // Finds the fourth "/". "/mnt/internal/Default/20230101_120000_001_Record.wav" has slashes at
    // 0, 4, 13 and 21, leaving the file name. With fewer than four slashes, slash ends at -1 and
    // the whole text is scanned.
    for (int found = 0; found < 4; ++found) {
        slash = text.indexOf('/', slash + 1);
        if (slash < 0)
            break;
    }
    if (slash >= 0) {
        text = text.mid(slash + 1);
        // A path ending in its fourth "/" has no file name.
        if (text.isEmpty())
            return QString();
    }
    const int end = endOfStamp(text);
    if (end < 0)
        return QString();
    // Takes up to three bytes after the stamp: end 15 gives mid(16, 3), which is "001". Fewer
    // bytes give shorter text.
    return QString::fromUtf8(text.mid(end + 1, 3));
}

QString TRecordSession::recordNameOf(const QString& fileName)
{
    QByteArray text = fileName.toUtf8();
    const int end = endOfStamp(text);
    if (end >= 0) {
        // The stamp's last "_", then the number and its "_".
        text = text.mid(end + 1 + 4);
        if (text.isEmpty())
            return QString();
    }
    // Returns the text before the first "." that is followed by "wav" or "Wav". "a.b.wav" gives
    // "a.b", while "Record.WAV" gives empty text because only the first letter may be uppercase.
    for (int dot = text.indexOf('.'); dot >= 0; dot = text.indexOf('.', dot + 1)) {
        const QByteArray after = text.mid(dot + 1, 3);
        if (after.size() == 3 && (after.at(0) == 'w' || after.at(0) == 'W') && after.at(1) == 'a' &&
            after.at(2) == 'v')
            return QString::fromUtf8(text.left(dot));
    }
    return QString();
}
