// Ending any call or link by its id, whether or not this program mirrors it.
#include "TComBaseConnection.h"

#include "CCom.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

bool TComBaseConnection::disconnectById(int connectionId, const std::string& linkNetwork)
{
    if (!com)
        return false;
    RpcParams message(RpcParams::DoVerb);
    message.setValue(Rpc::KeyAction, Rpc::ActionDcon);
    message.setValue(Rpc::KeyNetwork, linkNetwork);
    message.setValue(Rpc::KeyId, std::to_string(connectionId));
    // The facade ignores its third argument.
    if (com->sendSyncMsg(message, message, 1000, 5000) != 0)
        return false;
    return *message.value(Rpc::KeyReturn, true) == Rpc::ReturnOk;
}
