// The recorder and playback operations of the device object: start and stop
// recording and playback, marks, the free space of the three drives, and the
// creation and source of an edit project. Each asks the device once and keeps
// nothing (see TComDeviceRequest for why they use a helper of their own).
#include "TComDevice.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDeviceRequest.h"

namespace {

constexpr int kTimeoutMs = TComDevice::RequestTimeoutMs;

const std::string kEditorPlaybackMode = "editor";
const std::string kEditorSampleRate = "48000";
const std::string kKeyRecorderState = "recorder_state";
const std::string kKeyPosition = "position";

// Free space arrives under the action's own name, which actionInt reads. That
// reports through the device's own helper; the copy put back afterwards keeps
// the cause text the device window may still show.
int freeSpace(TComDevice& device, const std::string& action)
{
    const TComRpcHelper saved = device.rpc;
    const int space = device.actionInt(action, 0);
    device.rpc = saved;
    return space;
}

bool simpleAction(zel::CCom* com, const std::string& action)
{
    return TComDeviceRequest(com, action).call(kTimeoutMs);
}

} // namespace

bool TComDevice::recordStart(std::string uri, std::string source, std::string format)
{
    if (uri.empty())
        return false;
    return TComDeviceRequest(rpc.com(), Rpc::ActionRecordStart)
        .set(Rpc::KeyGenericUri, uri)
        .set(Rpc::KeyRecordSource, source)
        .set(Rpc::KeyRecordFormat, format)
        .call(kTimeoutMs);
}

bool TComDevice::recordStop()
{
    return simpleAction(rpc.com(), Rpc::ActionRecordStop);
}

bool TComDevice::playbackStart(std::string uri, std::string format)
{
    if (uri.empty())
        return false;
    return TComDeviceRequest(rpc.com(), Rpc::ActionPlaybackStart)
        .set(Rpc::KeyGenericUri, uri)
        .set(Rpc::KeyRecordFormat, format)
        .call(kTimeoutMs);
}

// The editor plays a stretch of one file: always at 48000 samples per second in
// the editor's playback mode; the file's format does not travel.
bool TComDevice::playbackStartRange(std::string uri, std::string /*format*/, std::string mode,
                                    std::string channel, std::string startMark, std::string endMark)
{
    if (uri.empty())
        return false;
    return TComDeviceRequest(rpc.com(), Rpc::ActionPlaybackStart)
        .set(Rpc::KeyGenericUri, uri)
        .set(Rpc::KeyMode, mode)
        .set(Rpc::KeySamplerate, kEditorSampleRate)
        .set(Rpc::KeyPlaybackMode, kEditorPlaybackMode)
        .set(Rpc::KeyChannel, channel)
        .set(Rpc::KeyStartMark, startMark)
        .set(Rpc::KeyEndMark, endMark)
        .call(kTimeoutMs);
}

bool TComDevice::playbackStop()
{
    return simpleAction(rpc.com(), Rpc::ActionPlaybackStop);
}

bool TComDevice::playbackPause()
{
    return simpleAction(rpc.com(), Rpc::ActionPlaybackPause);
}

bool TComDevice::playbackUnpause()
{
    return simpleAction(rpc.com(), Rpc::ActionPlaybackUnpause);
}

// The one recorder read that goes through the device's own helper.
std::string TComDevice::recorderState()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
    request.addGet(kKeyRecorderState);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    if (rpc.callMapProgress(request, values, refused, kTimeoutMs) != 1)
        return std::string();
    const auto found = values.find(kKeyRecorderState);
    return found == values.end() ? std::string() : found->second;
}

qint64 TComDevice::setMark()
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionSetMark);
    if (!request.callMap(kTimeoutMs))
        return 0;
    return request.number(kKeyPosition, 0);
}

int TComDevice::freeSpaceRecord()
{
    return freeSpace(*this, Rpc::ActionGetFreespaceRecord);
}

int TComDevice::freeSpaceUsb()
{
    return freeSpace(*this, Rpc::ActionGetFreespaceUsb);
}

int TComDevice::freeSpaceSdcard()
{
    return freeSpace(*this, Rpc::ActionGetFreespaceSdcard);
}

int TComDevice::freeSpacePercentRecord()
{
    return freeSpace(*this, Rpc::ActionGetFreespacePRecord);
}

int TComDevice::freeSpacePercentUsb()
{
    return freeSpace(*this, Rpc::ActionGetFreespacePUsb);
}

int TComDevice::freeSpacePercentSdcard()
{
    return freeSpace(*this, Rpc::ActionGetFreespacePSdcard);
}

bool TComDevice::projectNew(const char* mount, const char* project, const char* uri)
{
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectNew)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .call(kTimeoutMs);
}

// The project's own file travels as "generic_uri", its source file as
// "project_element"; an invalid source still sends the three source keys, empty.
bool TComDevice::projectSetSource(const char* mount, const char* project, const char* uri,
                                  const ProjectSource& source)
{
    const bool valid = source.valid;
    return TComDeviceRequest(rpc.com(), Rpc::ActionProjectSetSource)
        .setFolder(mount, project)
        .set(Rpc::KeyGenericUri, uri)
        .set(Rpc::KeyProjectElement, valid ? source.uri : std::string())
        .set(Rpc::KeyProjectChannel, valid ? source.channel : std::string())
        .set(Rpc::KeyProjectWavmap, valid ? source.wavmap : std::string())
        .callMap(kTimeoutMs);
}

// Here the device answers the source file under "generic_uri". A reply that
// misses a value, or leaves one empty, fills what it has and answers false.
bool TComDevice::projectGetSource(const char* mount, const char* project, const char* uri,
                                  ProjectSource& source)
{
    TComDeviceRequest request(rpc.com(), Rpc::ActionProjectGetSource);
    request.setFolder(mount, project).set(Rpc::KeyGenericUri, uri);
    if (!request.callMap(kTimeoutMs))
        return false;
    source.valid = true;
    if (request.has(Rpc::KeyGenericUri))
        source.uri = request.value(Rpc::KeyGenericUri);
    if (request.has(Rpc::KeyProjectWavmap))
        source.wavmap = request.value(Rpc::KeyProjectWavmap);
    if (!request.has(Rpc::KeyProjectChannel))
        return false;
    source.channel = request.value(Rpc::KeyProjectChannel);
    return request.has(Rpc::KeyGenericUri) && request.has(Rpc::KeyProjectWavmap) &&
           !source.uri.empty() && !source.wavmap.empty() && !source.channel.empty();
}
