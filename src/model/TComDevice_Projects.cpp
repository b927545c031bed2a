// The edit-project operations of the device object: add, remove, delete and
// list the tracks, separators and marks of an edit project, list and locate
// project folders, and the two long audio conversions. Each asks the device
// once and keeps nothing (see TComDeviceRequest for why they use a helper of
// their own).
#include "TComDevice.h"

#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDeviceRequest.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTimeoutMs = TComDevice::RequestTimeoutMs;
constexpr int kConvertTimeoutMs = TComDevice::ConvertTimeoutMs;
// The facade ignores this argument; it is kept for the call shape.
constexpr int kIgnored = 1000;

const std::string kKeyElementList = "projet_element_list"; // spelt so by the device
const std::string kExtensionWav = "wav";

// The file name after the last '/' or '\'. A name whose only separator leads
// it (a file at the root) stays as it is.
std::string lastPathComponent(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos || cut == 0)
        return path;
    return path.substr(cut + 1);
}

std::string decimal(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string decimal(quint64 value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIu64, static_cast<std::uint64_t>(value));
    return text;
}

std::string textOf(const char* value)
{
    return value ? std::string(value) : std::string();
}

} // namespace

bool TComDevice::projectActionAdd(const char* mount, const char* project, const char* uri,
                                  ProjectElement& element, std::string kind)
{
    // The device wants bare file names; the caller's record keeps them cut.
    element.source = lastPathComponent(element.source);
    element.wavmap = lastPathComponent(element.wavmap);
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectActionAdd)
        .setFolder(mount, project)
        .set(Rpc::KeyProjectElement, kind)
        .set(Rpc::KeyGenericUri, uri)
        .set(Rpc::KeyRecordSource, element.source)
        .set(Rpc::KeyProjectWavmap, element.wavmap)
        .set(Rpc::KeyProjectChannel, element.channel)
        .set(Rpc::KeyProjectValueStart, element.valueStart)
        .set(Rpc::KeyProjectValueEnd, element.valueEnd)
        .set(Rpc::KeyProjectValueHstart, element.valueHStart)
        .set(Rpc::KeyProjectValueHend, element.valueHEnd)
        .callMap(kTimeoutMs);
}

bool TComDevice::projectAddTrack(const char* mount, const char* project, const char* uri,
                                 ProjectElement& element)
{
    return projectActionAdd(mount, project, uri, element, Rpc::KeyProjectElementTracks);
}

bool TComDevice::projectAddSeparator(const char* mount, const char* project, const char* uri,
                                     ProjectElement& element)
{
    return projectActionAdd(mount, project, uri, element, Rpc::KeyProjectSeparators);
}

bool TComDevice::projectAddMark(const char* mount, const char* project, const char* uri,
                                ProjectElement& element)
{
    return projectActionAdd(mount, project, uri, element, Rpc::KeyProjectElementMarks);
}

bool TComDevice::projectActionRemove(const char* mount, const char* project, const char* uri,
                                     int index, std::string kind)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectActionRemove)
        .setFolder(mount, project)
        .set(Rpc::KeyProjectElement, kind)
        .set(Rpc::KeyRecordIndex, decimal(index))
        .set(Rpc::KeyGenericUri, uri)
        .callMap(kTimeoutMs);
}

bool TComDevice::projectRemoveTrack(const char* mount, const char* project, const char* uri,
                                    int index)
{
    return projectActionRemove(mount, project, uri, index, Rpc::KeyProjectElementTracks);
}

bool TComDevice::projectRemoveSeparator(const char* mount, const char* project, const char* uri,
                                        int index)
{
    return projectActionRemove(mount, project, uri, index, Rpc::KeyProjectSeparators);
}

bool TComDevice::projectRemoveMark(const char* mount, const char* project, const char* uri,
                                   int index)
{
    return projectActionRemove(mount, project, uri, index, Rpc::KeyProjectElementMarks);
}

// Positions are sample counts of long recordings: all 64 bits travel.
bool TComDevice::projectDeleteTrack(const char* mount, const char* project, const char* uri,
                                    int index, quint64 start, quint64 end, quint64 hstart,
                                    quint64 hend, quint64 endMark)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectDeleteTrack)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .set(Rpc::KeyProjectValueStart, decimal(start))
        .set(Rpc::KeyProjectValueEnd, decimal(end))
        .set(Rpc::KeyRecordIndex, decimal(index))
        .set(Rpc::KeyProjectValueHstart, decimal(hstart))
        .set(Rpc::KeyProjectValueHend, decimal(hend))
        .set(Rpc::KeyEndMark, decimal(endMark))
        .callActionAnswered(kTimeoutMs);
}

// The list is asked for as a LIST item (the payload encoder refuses "LIST" as
// a key), so the call layer joins every chunk of a reply that the device
// splits over partial replies. A failed or refused request gives an empty
// list, never stale items.
bool TComDevice::projectElementList(const char* mount, const char* project, const char* uri,
                                    QStringList& items, std::string kind)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.setValue(Rpc::KeyRecordMountPoint, textOf(mount));
    request.setValue(Rpc::KeyRecordProject, textOf(project));
    request.setValue(Rpc::KeyProjectElement, kind);
    request.setValue(Rpc::KeyGenericUri, textOf(uri));
    request.addList(kKeyElementList);

    std::vector<std::string> kept;
    if (zel::CCom* com = rpc.com()) {
        // Only the reply decides: a call that failed leaves no "return" in it.
        // "PROGRESS" says other keys were refused; the list itself still counts.
        RpcParams reply(RpcParams::NoVerb);
        com->sendSyncMsg(request, reply, kIgnored, kTimeoutMs);
        const std::string& mark = *reply.value(Rpc::KeyReturn, true);
        if (mark == Rpc::ReturnOk || mark == Rpc::ReturnProgress)
            splitList(*reply.value(kKeyElementList, true), kept);
    }
    items.clear();
    for (const std::string& item : kept)
        items.append(QString::fromUtf8(item.data(), static_cast<int>(item.size())));
    return true;
}

bool TComDevice::projectTrackList(const char* mount, const char* project, const char* uri,
                                  QStringList& items)
{
    return projectElementList(mount, project, uri, items, Rpc::KeyProjectElementTracks);
}

bool TComDevice::projectSeparatorList(const char* mount, const char* project, const char* uri,
                                      QStringList& items)
{
    return projectElementList(mount, project, uri, items, Rpc::KeyProjectSeparators);
}

bool TComDevice::projectMarkList(const char* mount, const char* project, const char* uri,
                                 QStringList& items)
{
    return projectElementList(mount, project, uri, items, Rpc::KeyProjectElementMarks);
}

std::string TComDevice::projectList(const char* mount, const char* project)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectList)
        .setFolder(mount, project)
        .callActionValue(kTimeoutMs);
}

std::string TComDevice::getProjectPath(const char* mount, const char* project)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionGetProjectPath)
        .setFolder(mount, project)
        .callActionValue(kTimeoutMs);
}

int TComDevice::getProjectSize(const char* mount, const char* project)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionGetProjectSize);
    request.setFolder(mount, project);
    return request.callMap(kTimeoutMs) ? request.leadingInt(Rpc::ActionGetProjectSize, -1) : -1;
}

bool TComDevice::projectBuildWav(const char* mount, const char* project, const char* uri)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectBuildWav)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .callMap(kConvertTimeoutMs);
}

// The name of the waveform data made from the recording. A reply that marks
// the conversion itself as failed gives nothing, whatever name it carries.
std::string TComDevice::wavToData(const char* mount, const char* project, const char* userFileName)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionWavToData);
    request.setFolder(mount, project)
        .set(Rpc::KeyRecordUserFname, userFileName)
        .set(Rpc::KeyRecordExtention, kExtensionWav);
    if (!request.callMap(kConvertTimeoutMs))
        return std::string();
    const bool converted =
        !request.has(Rpc::ActionWavToData) || request.value(Rpc::ActionWavToData) == Rpc::ReturnOk;
    if (!converted || !request.has(Rpc::KeyProjectWavmap))
        return std::string();
    return request.value(Rpc::KeyProjectWavmap);
}
