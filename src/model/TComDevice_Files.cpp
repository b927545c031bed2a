// The file and folder operations of the device object: prepare waveform
// data, save a playlist, empty and delete project folders, delete, size,
// locate, copy and export recordings. Each asks the device once and keeps
// nothing (see TComDeviceRequest for why they use a helper of their own).
#include "TComDevice.h"

#include "RpcVocabulary.h"
#include "TComDeviceRequest.h"

namespace {

constexpr int kTimeoutMs = TComDevice::RequestTimeoutMs;

const std::string kTypeData = "dat";
const std::string kTypeRecord = "record";
const std::string kStateProcessed = "processed";

// 1 when the device confirmed the action under its own name, else -1.
int folderResult(TComDeviceRequest& request)
{
    // Only the presence of the action's key counts, whatever value it holds.
    return request.callActionAnswered(kTimeoutMs) ? 1 : -1;
}

// The number the device answers under the action's own name.
int actionNumber(TComDeviceRequest& request, const std::string& action, int fallback)
{
    // A failed call, a missing key or text with no number gives the fallback. A reply of "12 MB"
    // gives 12.
    return request.callMap(kTimeoutMs) ? request.leadingInt(action, fallback) : fallback;
}

} // namespace

bool TComDevice::openDataFile(const char* mount, const char* project, const char* userFileName)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionOpen);
    request.set(Rpc::KeyType, kTypeData)
        .setFolder(mount, project)
        .set(Rpc::KeyRecordUserFname, userFileName);
    // Success also needs the reply's state to be "processed"; any other or absent state gives
    // false.
    return request.callMap(kTimeoutMs) && request.value(Rpc::KeyState) == kStateProcessed;
}

bool TComDevice::savePlaylist(const char* mount, const char* project, const char* uri)
{
    // The temporary request lives until the end of the full expression, so it is built, called and
    // read in one statement.
    return TComDeviceRequest(rpc.com(), Rpc::ActionSavePlaylist)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .callActionAnswered(kTimeoutMs);
}

int TComDevice::deleteRecordDir(const char* mount, const char* project)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionDeleteRecordDir);
    request.setFolder(mount, project);
    return folderResult(request);
}

int TComDevice::emptyRecordDir(const char* mount, const char* project)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionEmptyRecordDir);
    request.setFolder(mount, project);
    return folderResult(request);
}

int TComDevice::deleteRecordFile(const char* mount, const char* project, const char* uri)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionDeleteRecordFile);
    request.setFolder(mount, project).set(Rpc::KeyGenericUri, uri);
    // -1 reports a failed call or an unreadable answer.
    return actionNumber(request, Rpc::ActionDeleteRecordFile, -1);
}

int TComDevice::getRecordIndex(const char* mount, const char* project)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionGetRecordIndex);
    request.setFolder(mount, project);
    // Unlike the other numbers here, a failure reads as index 0.
    return actionNumber(request, Rpc::ActionGetRecordIndex, 0);
}

bool TComDevice::getRecordFolder(const char* mount, const char* project, std::string type,
                                 std::string& cause)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionGetRecordFolder)
        .setFolder(mount, project)
        .set(Rpc::KeyType, type)
        .callWithCause(cause, kTimeoutMs);
}

// The folder page's export of a recording by FTP; the caller turns the cause
// into its own message.
bool TComDevice::sendRecord(const char* mount, const char* project, const char* userFileName,
                            std::string& cause)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionSend)
        .setFolder(mount, project)
        .set(Rpc::KeyRecordUserFname, userFileName)
        .set(Rpc::KeyType, kTypeRecord)
        .callWithCause(cause, kTimeoutMs);
}

int TComDevice::getFileSize(const char* mount, const char* project, const char* uri)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionGetFileSize);
    request.setFolder(mount, project).set(Rpc::KeyGenericUri, uri);
    // Sizes beyond the range of int come back as its maximum, through the clamp in leadingInt.
    return actionNumber(request, Rpc::ActionGetFileSize, -1);
}

std::string TComDevice::getRecordFullPath(const char* mount, const char* project, const char* index,
                                          const char* userFileName, const char* extension)
{
    // The result is empty when the call fails or the reply lacks the action's key.
    return TComDeviceRequest(rpc.com(), Rpc::ActionGetRecordFullpath)
        .setFolder(mount, project)
        .set(Rpc::KeyRecordIndex, index)
        .set(Rpc::KeyRecordUserFname, userFileName)
        .set(Rpc::KeyRecordExtention, extension)
        .callActionValue(kTimeoutMs);
}

std::string TComDevice::getPlaybackFullPath(const char* mount, const char* project, const char* uri)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionGetPlaybackFullpath)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .callActionValue(kTimeoutMs);
}

bool TComDevice::recordCopyTo(const char* mount, const char* project, const char* uri)
{
    // Success needs the action's value to equal Rpc::ReturnOk; a value that is merely present is
    // not enough.
    return TComDeviceRequest(rpc.com(), Rpc::ActionRecordCopyTo)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .callActionConfirmed(kTimeoutMs);
}

bool TComDevice::recordFileCopyTo(const char* mount, const char* project, const char* userFileName,
                                  const char* uri)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionRecordFileCopyTo)
        .setFolder(mount, project)
        .set(Rpc::KeyRecordUserFname, userFileName)
        .set(Rpc::KeyGenericUri, uri)
        .callActionConfirmed(kTimeoutMs);
}

bool TComDevice::recordCopyFrom(const char* mount, const char* project, const char* uri)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionRecordCopyFrom)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .callActionConfirmed(kTimeoutMs);
}
