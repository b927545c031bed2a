// The requests with which the program opens, finds and closes data links on the device.
#include "TComDataConnection.h"

#include "CCom.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

#include <QDebug>

namespace {

// The facade ignores this argument; it is kept for the call shape.
constexpr int kIgnored = 1000;
constexpr int kTimeoutMs = 5000;

const std::string kModeWifi = "wifi";
const std::string kModeData = "data";

bool replyIsOk(const RpcParams& reply)
{
    return *reply.value(Rpc::KeyReturn, true) == Rpc::ReturnOk;
}

// The id a data-link reply names; a reply without a usable one takes nothing
// over (reading it as 0 would adopt a link the device never named).
int replyLinkId(const RpcParams& reply, const char* request)
{
    const std::string& text = *reply.value(Rpc::KeyId, true);
    const int replied = TComBaseConnection::idFromText(text);
    if (replied < 0)
        qWarning().noquote() << QStringLiteral("Data link request \"%1\": the device's reply "
                                               "names no valid id (\"%2\"); nothing taken over")
                                    .arg(QLatin1String(request), QString::fromStdString(text));
    return replied;
}

// Asks the device which link runs on a network; message holds the reply when
// the device answered OK.
bool askLinkId(zel::CCom* com, const std::string& linkNetwork, RpcParams& message)
{
    if (!com)
        return false;
    message = RpcParams(RpcParams::ParamVerb);
    message.setValue(Rpc::KeyTarget, Rpc::TargetNetwork);
    message.setValue(Rpc::KeyNetwork, linkNetwork);
    message.setValue(Rpc::KeyMode, TComDataConnection::modeWord(linkNetwork));
    message.addGet(Rpc::KeyId);
    return com->sendSyncMsg(message, message, kIgnored, kTimeoutMs) == 0 && replyIsOk(message);
}

} // namespace

const std::string& TComDataConnection::modeWord(const std::string& linkNetwork)
{
    return TComDevice::networkTypeOfName(linkNetwork) == TComDevice::NetworkWifi ? kModeWifi
                                                                                 : kModeData;
}

int TComDataConnection::queryLink(const std::string& linkNetwork)
{
    RpcParams message;
    if (!askLinkId(com, linkNetwork, message))
        return -1;
    // An empty or garbled id names no link; reading it as 0 would adopt a
    // link the device never reported.
    return idFromText(*message.value(Rpc::KeyId, true));
}

bool TComDataConnection::connectData(const std::string& linkNetwork)
{
    if (!com || state != ConnectionIdle)
        return false;
    RpcParams message(RpcParams::DoVerb);
    message.setValue(Rpc::KeyAction, Rpc::ActionCon);
    message.setValue(Rpc::KeyCommLink, commLinkWord(DataLink));
    message.setValue(Rpc::KeyMode, modeWord(linkNetwork));
    message.setValue(Rpc::KeyNetwork, linkNetwork);
    if (com->sendSyncMsg(message, message, kIgnored, kTimeoutMs) != 0 || !replyIsOk(message))
        return false;
    const int newId = replyLinkId(message, "con");
    if (newId < 0)
        return false;
    id = newId;
    network = linkNetwork;
    setStateIfChanged(ConnectionSettingUp);
    return true;
}

bool TComDataConnection::attachData(const std::string& linkNetwork)
{
    if (state != ConnectionIdle)
        return false;
    RpcParams message;
    if (!askLinkId(com, linkNetwork, message))
        return false;
    // No id: the network runs no link to take over.
    if (message.value(Rpc::KeyId, true)->empty())
        return false;
    const int newId = replyLinkId(message, "id");
    if (newId < 0)
        return false;
    id = newId;
    network = linkNetwork;
    setStateIfChanged(ConnectionConnected);
    return true;
}

bool TComDataConnection::disconnectData()
{
    if (state != ConnectionSettingUp && state != ConnectionConnected)
        return false;
    if (!disconnectById(id, network))
        return false;
    // The link stays until the device reports it disconnected.
    setStateIfChanged(ConnectionDisconnecting);
    return true;
}
