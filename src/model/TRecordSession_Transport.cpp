// The record session's device actions: the recorder's transport commands and
// the record start, the routing of a source into the recorder, the project,
// record and edit-project actions, and the lists of a drive's contents.
#include "TRecordSession.h"

#include "CodecDescriptor.h"
#include "QSelvaneChannels.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"
#include "TComRpcHelper.h"
#include "TMatrixSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

const std::string kFolderTest = "test";
const std::string kFolderCreate = "create";
const std::string kListPlaylist = "records_plist";
const std::string kListRecords = "records_list";
const std::string kListProjects = "project_list";

using QSelvane::Inputs;
using QSelvane::Outputs;

// The device's codec numbers: the two stream codecs and the voice call's.
constexpr int kCodecStream1 = 1;
constexpr int kCodecStream2 = 2;
constexpr int kCodecVoice = 3;

constexpr Outputs kRecorderLeft = QSelvane::OutputRecorderL;
constexpr Outputs kRecorderRight = QSelvane::OutputRecorderR;

// Every node that any source may route into the recorder, in the order they
// are switched off before a source is routed.
const std::pair<Inputs, Outputs> kRecorderNodes[] = {
    {QSelvane::InputStream1TxL, kRecorderLeft},  {QSelvane::InputStream1RxL, kRecorderLeft},
    {QSelvane::InputStream1TxL, kRecorderRight}, {QSelvane::InputStream1RxL, kRecorderRight},
    {QSelvane::InputStream1TxR, kRecorderRight}, {QSelvane::InputStream1RxR, kRecorderRight},
    {QSelvane::InputStream2TxL, kRecorderLeft},  {QSelvane::InputStream2RxL, kRecorderLeft},
    {QSelvane::InputStream2TxL, kRecorderRight}, {QSelvane::InputStream2RxL, kRecorderRight},
    {QSelvane::InputStream2TxR, kRecorderRight}, {QSelvane::InputStream2RxR, kRecorderRight},
    {QSelvane::InputVoiceTx, kRecorderLeft},     {QSelvane::InputVoiceTx, kRecorderRight},
    {QSelvane::InputVoiceRx, kRecorderRight},
};

// What a stream codec sends to the far end and receives from it.
struct StreamInputs
{
    int codec;
    Inputs sentLeft;
    Inputs sentRight;
    Inputs receivedLeft;
    Inputs receivedRight;
};

const StreamInputs kStream1{kCodecStream1, QSelvane::InputStream1TxL,
                            QSelvane::InputStream1TxR, QSelvane::InputStream1RxL,
                            QSelvane::InputStream1RxR};
const StreamInputs kStream2{kCodecStream2, QSelvane::InputStream2TxL,
                            QSelvane::InputStream2TxR, QSelvane::InputStream2RxL,
                            QSelvane::InputStream2RxR};

void routeStream(TComDevice& device, TMatrixSettings& matrix, const StreamInputs& stream)
{
    const bool mono = device.codecInfo(stream.codec).mode == MonoMode;
    const bool inCall = device.audioConnectionForCodec(stream.codec) != nullptr;
    if (!mono) {
        matrix.setNode(stream.sentLeft, kRecorderLeft, true);
        matrix.setNode(stream.receivedLeft, kRecorderLeft, true);
        matrix.setNode(stream.sentRight, kRecorderRight, true);
        matrix.setNode(stream.receivedRight, kRecorderRight, true);
    } else if (inCall) {
        // One channel each way: what goes out on the left, what comes back on the right.
        matrix.setNode(stream.sentLeft, kRecorderLeft, true);
        matrix.setNode(stream.receivedLeft, kRecorderRight, true);
    } else {
        matrix.setNode(stream.sentLeft, kRecorderLeft, true);
        matrix.setNode(stream.sentLeft, kRecorderRight, true);
    }
}

} // namespace

// ---- Transport ----------------------------------------------------------------

int TRecordSession::doCommand(const std::string& command, const std::string& fileUri)
{
    // Every command reports what the device answered: a stop the device
    // refused must not look like a stopped recorder.
    if (command == PlayStart) {
        const std::string path =
            m_device->getPlaybackFullPath(m_drive.c_str(), m_project.c_str(), fileUri.c_str());
        if (path.empty())
            return 0;
        // The device plays every take as PCM, whatever the recording format.
        return m_device->playbackStart(path, FormatWav) ? 1 : 0;
    }
    if (command == PlayStop)
        return m_device->playbackStop() ? 1 : 0;
    if (command == PlayPause)
        return m_device->playbackPause() ? 1 : 0;
    if (command == PlayUnpause)
        return m_device->playbackUnpause() ? 1 : 0;
    if (command == RecordStart)
        return startRecording();
    if (command == RecordStop)
        return m_device->recordStop() ? 1 : 0;
    return 0;
}

int TRecordSession::runCommand(std::string command)
{
    return doCommand(command, std::string());
}

// Only the device knows whether a project can take another recording, and
// under which path; the routing is set up last, just before the start.
int TRecordSession::startRecording()
{
    const char* drive = m_drive.c_str();
    const char* project = m_project.c_str();
    int freeMb = 1;
    if (m_drive == DriveInternal)
        freeMb = m_device->freeSpaceRecord();
    else if (m_drive == DriveUsb)
        freeMb = m_device->freeSpaceUsb();
    else if (m_drive == DriveSd)
        freeMb = m_device->freeSpaceSdcard();
    if (freeMb <= 0)
        return 0;

    std::string cause;
    if (!m_device->getRecordFolder(drive, project, kFolderTest, cause))
        return 0;

    // Record numbers have three digits: from 1000 on the project is as full
    // as at the device's own limit, and a wrapped number would name an
    // existing recording.
    const int index = m_device->getRecordIndex(drive, project);
    if (index < 1 || index >= RecordIndexLimit) {
        showLimitMessage(FilesLimitText);
        return 0;
    }
    char number[8];
    std::snprintf(number, sizeof number, "%03d", index);

    const std::string path =
        m_device->getRecordFullPath(drive, project, number, m_prefix.c_str(), m_format.c_str());
    if (path.empty())
        return 0;
    routeSource(m_source);
    return m_device->recordStart(path, m_source, m_format) ? 1 : 0;
}

void TRecordSession::routeSource(const std::string& source)
{
    for (const auto& node : kRecorderNodes)
        m_matrix->setNode(node.first, node.second, false);
    if (source == SourceStream1) {
        routeStream(*m_device, *m_matrix, kStream1);
    } else if (source == SourceStream2) {
        routeStream(*m_device, *m_matrix, kStream2);
    } else if (source == SourceVoiceCall) {
        const bool inCall = m_device->audioConnectionForCodec(kCodecVoice) != nullptr;
        m_matrix->setNode(QSelvane::InputVoiceTx, kRecorderLeft, true);
        m_matrix->setNode(inCall ? QSelvane::InputVoiceRx : QSelvane::InputVoiceTx, kRecorderRight,
                          true);
    }
}

// ---- Projects and records -----------------------------------------------------

bool TRecordSession::createProject()
{
    std::string cause;
    const bool created =
        m_device->getRecordFolder(m_drive.c_str(), m_project.c_str(), kFolderCreate, cause);
    if (!created && cause == Rpc::ErrResourceUnavailable)
        showLimitMessage(ProjectsLimitText);
    return created;
}

void TRecordSession::emptyProject()
{
    m_device->emptyRecordDir(m_drive.c_str(), m_project.c_str());
}

void TRecordSession::deleteProject()
{
    m_device->deleteRecordDir(m_drive.c_str(), m_project.c_str());
}

void TRecordSession::deleteRecord(const std::string& fileUri)
{
    m_device->deleteRecordFile(m_drive.c_str(), m_project.c_str(), fileUri.c_str());
}

bool TRecordSession::savePlaylist(const QString& uri)
{
    const QByteArray text = uri.toUtf8();
    return m_device->savePlaylist(m_drive.c_str(), m_project.c_str(), text.constData());
}

// ---- Edit projects ------------------------------------------------------------

bool TRecordSession::buildWav(const std::string& fileUri)
{
    return m_device->projectBuildWav(m_drive.c_str(), m_project.c_str(), fileUri.c_str());
}

std::string TRecordSession::projectList()
{
    return m_device->projectList(m_drive.c_str(), m_project.c_str());
}

quint64 TRecordSession::setMark()
{
    // A position is never negative; a device text that reads so is no position.
    const qint64 position = m_device->setMark();
    return position > 0 ? quint64(position) : 0;
}

bool TRecordSession::removeSeparator(const std::string& fileUri, int index)
{
    return m_device->projectRemoveSeparator(m_drive.c_str(), m_project.c_str(), fileUri.c_str(),
                                            index);
}

bool TRecordSession::removeMark(const std::string& fileUri, int index)
{
    return m_device->projectRemoveMark(m_drive.c_str(), m_project.c_str(), fileUri.c_str(), index);
}

bool TRecordSession::deleteTrack(const std::string& fileUri, int index, quint64 start, quint64 end,
                                 quint64 hstart, quint64 hend, quint64 endMark)
{
    return m_device->projectDeleteTrack(m_drive.c_str(), m_project.c_str(), fileUri.c_str(), index,
                                        start, end, hstart, hend, endMark);
}

bool TRecordSession::startEditorPlayback(const std::string& fileUri, std::string mode,
                                         std::string channel, std::string startMark,
                                         std::string endMark)
{
    // An empty path (the device does not know the file) fails without a request.
    const std::string path =
        m_device->getPlaybackFullPath(m_drive.c_str(), m_project.c_str(), fileUri.c_str());
    return m_device->playbackStartRange(path, std::string(), std::move(mode), std::move(channel),
                                        std::move(startMark), std::move(endMark));
}

// ---- Lists --------------------------------------------------------------------

std::vector<std::string> TRecordSession::listPlaylist(bool* ok)
{
    return listQuery(kListPlaylist, m_drive, &m_project, ok);
}

std::vector<std::string> TRecordSession::listRecords(bool* ok)
{
    return listQuery(kListRecords, m_drive, &m_project, ok);
}

std::vector<std::string> TRecordSession::listProjects(const std::string& drive, bool* ok)
{
    return listQuery(kListProjects, drive, nullptr, ok);
}

// The list name travels as a LIST item. A reply marked "PROGRESS" (some other
// value of it was refused) still carries the list, so its items count; an
// item that is empty names nothing and is dropped.
std::vector<std::string> TRecordSession::listQuery(const std::string& list,
                                                   const std::string& drive,
                                                   const std::string* project, bool* ok)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.setValue(Rpc::KeyRecordMountPoint, drive);
    if (project)
        request.setValue(Rpc::KeyRecordProject, *project);
    request.addList(list);

    std::vector<std::string> items;
    TComRpcHelper rpc(m_com);
    const bool answered = rpc.callList(request, items, ListTimeoutMs);
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const std::string& item) { return item.empty(); }),
                items.end());
    if (ok)
        *ok = answered || !items.empty();
    return items;
}
