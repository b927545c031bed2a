// The requests with which the program finds data links on the device.
#include "TComDataConnection.h"

#include "CCom.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

namespace {

// The facade ignores this argument; it is kept for the call shape.
constexpr int kIgnored = 1000;
constexpr int kTimeoutMs = 5000;

const std::string kModeWifi = "wifi";
const std::string kModeData = "data";

} // namespace

const std::string& TComDataConnection::modeWord(const std::string& linkNetwork)
{
    return TComDevice::networkTypeOfName(linkNetwork) == TComDevice::NetworkWifi ? kModeWifi
                                                                                 : kModeData;
}

int TComDataConnection::queryLink(const std::string& linkNetwork)
{
    if (!com)
        return -1;
    RpcParams message(RpcParams::ParamVerb);
    message.setValue(Rpc::KeyTarget, Rpc::TargetNetwork);
    message.setValue(Rpc::KeyNetwork, linkNetwork);
    message.setValue(Rpc::KeyMode, modeWord(linkNetwork));
    message.addGet(Rpc::KeyId);
    if (com->sendSyncMsg(message, message, kIgnored, kTimeoutMs) != 0)
        return -1;
    if (*message.value(Rpc::KeyReturn, true) != Rpc::ReturnOk)
        return -1;
    // An empty or garbled id names no link; reading it as 0 would adopt a
    // link the device never reported.
    return idFromText(*message.value(Rpc::KeyId, true));
}
