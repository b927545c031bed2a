// The codec settings the operator changes, and how many level bars a codec needs.
#include "TComDevice.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"

namespace {

const std::string kEnabled = "enabled";
const std::string kDisabled = "disabled";

// The coordination line and mobile voice always speak GSM.
const CodecDescriptor& gsmDescriptor()
{
    // Built once on first use; only the algorithm is set, and the other fields keep their
    // defaults.
    static const CodecDescriptor gsm = [] {
        CodecDescriptor codec;
        codec.alg = CodecGSM;
        return codec;
    }();
    return gsm;
}

// 0 one channel, 1 stereo, 2 dual mono; -1 for a mode that says neither.
int layoutOfMode(int mode)
{
    switch (mode) {
    case MonoMode:
        return 0;
    case DualMonoMode:
        return 2;
    case StereoMode:
    case JointStereoMode:
        return 1;
    default:
        return -1;
    }
}

} // namespace

const CodecDescriptor& TComDevice::codecInfo(int codecIndex) const
{
    // Only indexes 1 and 2 have their own descriptors. Any other index, 3 included, gets the GSM
    // descriptor.
    if (codecIndex == 1)
        return codec1;
    if (codecIndex == 2)
        return codec2;
    return gsmDescriptor();
}

bool TComDevice::setCodec(int codecIndex, const std::string& codecText, bool send)
{
    // Index 3 is the GSM coordination codec, which cannot be set.
    if (codecIndex == 3)
        return false;
    const CodecDescriptor codec = parseCodec(codecText);
    // A text naming no known algorithm is not ours to store or pass on.
    if (codec.alg == CodecNone)
        return true;
    // Setting a codec equal to the stored one, as judged by codecEquals, sends nothing and emits
    // no signal.
    if (codecEquals(codec, codecInfo(codecIndex)))
        return true;
    if (send) {
        RpcParams request(RpcParams::ParamVerb);
        request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
        // Index 2 writes dcodec2. Any other index is treated as codec 1, which writes dcodec1 in
        // double mode and codec otherwise.
        const std::string& key = codecIndex == 2  ? Rpc::KeyDcodec2
                                 : codecMode == 1 ? Rpc::KeyDcodec1
                                                  : Rpc::KeyCodec;
        request.setValue(key, codecText);
        // Exactly 2 acknowledged values are expected: the target and the one codec value.
        if (rpc.callCount(request, RequestTimeoutMs) != 2)
            return false;
    }
    if (codecIndex == 2) {
        codec2 = codec;
        emit deviceStateChanged(Codec2Changed);
    } else {
        codec1 = codec;
        emit deviceStateChanged(Codec1Changed);
    }
    return true;
}

bool TComDevice::setCoordMode(int enabled, bool send)
{
    if (enabled == coordMode)
        return true;
    if (send) {
        RpcParams request(RpcParams::ParamVerb);
        request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
        request.setValue(Rpc::KeyCoordMode, enabled == 1 ? kEnabled : kDisabled);
        if (rpc.callCount(request, RequestTimeoutMs) != 2)
            return false;
    }
    coordMode = enabled;
    emit deviceStateChanged(CoordModeChanged);
    return true;
}

// Only local state changes here; nothing is sent to the device.
bool TComDevice::setDualStream(int on)
{
    if (on != dualStream) {
        dualStream = on;
        emit deviceStateChanged(DualStreamChanged);
    }
    return true;
}

int TComDevice::codecChannelLayout(int codecIndex) const
{
    // An uninitialised device or index 3 gives 0, one channel.
    if (!initialised || codecIndex == 3)
        return 0;
    // A running call's sending codec says more than the device's setting.
    const TComAudioConnection* call = audioConnectionForCodec(codecIndex);
    // The call's sending codec wins only when its mode maps to a layout. A mode mapping to -1
    // falls back to the device setting.
    if (call && call->txCodec.alg != CodecNone) {
        const int layout = layoutOfMode(call->txCodec.mode);
        if (layout >= 0)
            return layout;
    }
    return codecChannelLayoutOfDevice(codecIndex);
}

int TComDevice::codecChannelLayoutOfDevice(int codecIndex) const
{
    if (!initialised || codecIndex == 3)
        return 0;
    const int layout = layoutOfMode(codecIndex == 1 ? codec1.mode : codec2.mode);
    // A mode with no layout is reported as 0, one channel.
    return layout < 0 ? 0 : layout;
}
