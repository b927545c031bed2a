// Codec mode and codec settings of the device.
#include "TComDevice.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"

namespace {

const std::string kCmodeNormal = "cmode_normal";
const std::string kCmodeDouble = "cmode_double";
const std::string kEnabled = "enabled";
const std::string kOn = "on";
const std::string kOff = "off";
const std::string kSip = "SIP";
const std::string kDoubleCodec = "double_codec";
const std::string kAudioMode = "audio_mode";
const std::string kIpCodecMode = "ip-codec_mode";
const std::string kIsdnCodecMode = "isdn-codec_mode";

// callCount's result is compared with this number, so every value the request sets must be
// acknowledged, the target included. An AoIP request for mode 1 sets target, network, double_codec
// and audio_mode, which makes 4.
int keyCount(const RpcParams& request)
{
    return static_cast<int>(request.values.size());
}

} // namespace

bool TComDevice::setCodecMode(int mode, bool send)
{
    // An unchanged mode sends nothing and emits no signal.
    if (mode == codecMode)
        return true;
    // With send false only the local state changes; readCodecSettings uses this to take over the
    // mode it read from the device.
    if (send) {
        // Three steps on the device; one that fails leaves the earlier ones applied.
        RpcParams aoipRequest(RpcParams::ParamVerb);
        aoipRequest.setValue(Rpc::KeyTarget, Rpc::TargetNetwork);
        aoipRequest.setValue(Rpc::KeyNetwork, NetworkNameAoIP);
        aoipRequest.setValue(kDoubleCodec, mode == 1 ? kOn : kOff);
        // The SIP audio mode is set only when switching to double codec, so that request expects 4
        // acknowledged values instead of 3.
        if (mode == 1)
            aoipRequest.setValue(kAudioMode, kSip);
        if (rpc.callCount(aoipRequest, RequestTimeoutMs) != keyCount(aoipRequest))
            return false;

        const std::string& word = mode == 1 ? kCmodeDouble : kCmodeNormal;
        RpcParams audioRequest(RpcParams::ParamVerb);
        audioRequest.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
        audioRequest.setValue(kIpCodecMode, word);
        // Only with OptIsdnDualCodec does the ISDN codec mode follow, raising the expected count
        // from 2 to 3.
        if (options & OptIsdnDualCodec)
            audioRequest.setValue(kIsdnCodecMode, word);
        if (rpc.callCount(audioRequest, RequestTimeoutMs) != keyCount(audioRequest))
            return false;

        RpcParams reinit(RpcParams::DoVerb);
        reinit.setValue(Rpc::KeyAction, Rpc::ActionReinit);
        reinit.setValue(Rpc::KeyTarget, Rpc::TargetNetwork);
        reinit.setValue(Rpc::KeyNetwork, NetworkNameAoIP);
        // If the AoIP network reinit fails, the method returns false and codecMode keeps its old
        // value, although both PARAM steps are already applied on the device.
        if (!rpc.call(reinit, RequestTimeoutMs))
            return false;
    }
    codecMode = mode;
    emit deviceStateChanged(CodecModeChanged);
    return true;
}

bool TComDevice::readCodecSettings()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
    for (const std::string* key : {&Rpc::KeyCodecMode, &Rpc::KeyCoordMode, &Rpc::KeyCodec,
                                   &Rpc::KeyDcodec1, &Rpc::KeyDcodec2})
        request.addGet(*key);
    // Five values are always asked for, and a sixth only with OptDualStream.
    if (options & OptDualStream)
        request.addGet(Rpc::KeyDstreamMode);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    // Every requested value must come back. One refused value fails the whole read before any
    // member is changed.
    if (rpc.callMapProgress(request, values, refused, RequestTimeoutMs) !=
        static_cast<int>(request.gets.size()))
        return false;
    const auto mode = values.find(Rpc::KeyCodecMode);
    if (mode == values.end())
        return false;
    // Any codec mode word other than cmode_double counts as single codec.
    const bool isDouble = mode->second == kCmodeDouble;

    const auto coord = values.find(Rpc::KeyCoordMode);
    if (coord != values.end())
        coordMode = coord->second == kEnabled ? 1 : 0;
    const auto dstream = values.find(Rpc::KeyDstreamMode);
    if (dstream != values.end())
        dualStream = dstream->second == kEnabled ? 1 : 0;

    // Both descriptors are reset, so a key missing from the reply leaves a default descriptor
    // instead of the old codec.
    codec1 = CodecDescriptor();
    codec2 = CodecDescriptor();
    // In double mode codec 1 is read from Rpc::KeyDcodec1, otherwise from Rpc::KeyCodec.
    const auto first = values.find(isDouble ? Rpc::KeyDcodec1 : Rpc::KeyCodec);
    if (first != values.end())
        codec1 = parseCodec(first->second);
    // Codec 2 is kept in single-codec mode as well, ready for a switch.
    const auto second = values.find(Rpc::KeyDcodec2);
    if (second != values.end())
        codec2 = parseCodec(second->second);
    // With send false this returns true, and it emits CodecModeChanged only when the mode differs
    // from the stored one.
    return setCodecMode(isDouble ? 1 : 0, false);
}
