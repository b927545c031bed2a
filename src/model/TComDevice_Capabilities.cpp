// What the device offers for coding: algorithms, channel modes, sampling
// rates and bit rates, each narrowed by the choices made before it.
#include "TComDevice.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

namespace {

// These are the words sent for the codec mode and network type. Capability answers depend on both.
const std::string kDoubleCodec = "double_codec";
const std::string kSingleCodec = "single_codec";
const std::string kNetworkIp = "ip";
const std::string kNetworkIsdn = "isdn";

using Narrowing = std::vector<std::pair<const std::string*, std::string>>;

// One capability question: the items the device lists under listKey for a
// codec mode and network type, narrowed by the given keys. The items stay
// empty when the question fails.
bool askCapability(TComRpcHelper& rpc, int codecModeAsked, int networkType,
                   const Narrowing& narrowing, const std::string& listKey,
                   TComRpcHelper::ValueList& items)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
    // Only codecModeAsked 1 asks about double codec; any other value asks about single codec.
    request.setValue(Rpc::KeyCodecMode, codecModeAsked == 1 ? kDoubleCodec : kSingleCodec);
    switch (networkType) {
    case TComDevice::NetworkEthernet:
    case TComDevice::NetworkMobile:
    case TComDevice::NetworkWifi:
        request.setValue(Rpc::KeyNetwork, kNetworkIp);
        break;
    case TComDevice::NetworkIsdn:
        request.setValue(Rpc::KeyNetwork, kNetworkIsdn);
        break;
    default:
        // "aoip" and anything else: the device answers for all its networks.
        break;
    }
    // Each narrowing pair points at one of the Rpc key constants and gives it a fixed value. A
    // question asks for one list while the earlier choices narrow it.
    for (const auto& key : narrowing)
        request.setValue(*key.first, key.second);
    request.addList(listKey);
    TComRpcHelper::ValueList received;
    // The reply is moved into items only on success. A failed call leaves items as the caller
    // passed them, which is empty in every caller here.
    if (!rpc.callList(request, received, TComDevice::RequestTimeoutMs))
        return false;
    items = std::move(received);
    return true;
}

template <typename Convert>
bool fill(std::vector<int>& out, bool ok, const TComRpcHelper::ValueList& items, Convert convert)
{
    // On failure out is left as it is; each query clears it first, so it returns false with an
    // empty vector.
    if (!ok)
        return false;
    out.reserve(items.size());
    // Items are converted in the order the device lists them. Nothing is filtered out, including
    // whatever a converter makes of an unknown name.
    for (const std::string& item : items)
        out.push_back(convert(item));
    return true;
}

// A plain function wrapping toInt, so it can be passed as Convert in the same way as
// codecFromName.
int decimal(const std::string& text)
{
    return toInt(text);
}

} // namespace

bool TComDevice::queryAlgorithms(int codecModeAsked, std::vector<int>& algs, int networkType)
{
    // Cleared before asking, so a failed question leaves no entries from an earlier answer.
    algs.clear();
    TComRpcHelper::ValueList items;
    const bool ok = askCapability(rpc, codecModeAsked, networkType, {}, Rpc::KeyAlg, items);
    return fill(algs, ok, items, codecFromName);
}

bool TComDevice::queryModes(int codecModeAsked, int alg, std::vector<int>& modes, int networkType)
{
    modes.clear();
    TComRpcHelper::ValueList items;
    // The algorithm goes to the device as its name, for example codecName(alg) under Rpc::KeyAlg,
    // while the list asked for is Rpc::KeyMode.
    const Narrowing narrowing{{&Rpc::KeyAlg, codecName(alg)}};
    const bool ok = askCapability(rpc, codecModeAsked, networkType, narrowing, Rpc::KeyMode, items);
    return fill(modes, ok, items, channelModeFromName);
}

bool TComDevice::querySampleRates(int codecModeAsked, int alg, int mode, std::vector<int>& rates,
                                  int networkType)
{
    rates.clear();
    TComRpcHelper::ValueList items;
    const Narrowing narrowing{{&Rpc::KeyAlg, codecName(alg)},
                              {&Rpc::KeyMode, channelModeName(mode)}};
    const bool ok =
        askCapability(rpc, codecModeAsked, networkType, narrowing, Rpc::KeySamplerate, items);
    return fill(rates, ok, items, decimal);
}

bool TComDevice::queryBitrates(int codecModeAsked, int alg, int mode, int samplerate,
                               std::vector<int>& bitrates, int networkType)
{
    bitrates.clear();
    TComRpcHelper::ValueList items;
    const Narrowing narrowing{{&Rpc::KeyAlg, codecName(alg)},
                              {&Rpc::KeyMode, channelModeName(mode)},
                              {&Rpc::KeySamplerate, std::to_string(samplerate)}};
    const bool ok =
        askCapability(rpc, codecModeAsked, networkType, narrowing, Rpc::KeyBitrate, items);
    return fill(bitrates, ok, items, decimal);
}
