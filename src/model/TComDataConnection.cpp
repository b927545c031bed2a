/*
 * Keeps one data link's id, network and state. start adopts a link only while idle. handleEvent
 * moves the state when the device reports that this very link connected or disconnected. Each
 * change is announced through the listener when one is set.
 */
#include "TComDataConnection.h"

#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

TComDataConnection::TComDataConnection(zel::CCom* com) : TComBaseConnection(com, DataLink) {}

TComDataConnection::~TComDataConnection() = default;

void TComDataConnection::reset()
{
    TComBaseConnection::reset();
    if (state != ConnectionIdle)
        setState(ConnectionIdle);
}

void TComDataConnection::setState(int newState)
{
    state = newState;
    if (listener)
        listener->emitDataConnectionStateChanged(this);
}

void TComDataConnection::setStateIfChanged(int newState)
{
    if (newState != state)
        setState(newState);
}

bool TComDataConnection::start(int newId, const std::string& newNetwork, int newState)
{
    // A link is taken over only from idle; in any other state nothing changes.
    if (state != ConnectionIdle)
        return false;
    id = newId;
    network = newNetwork;
    setStateIfChanged(newState);
    return true;
}

bool TComDataConnection::handleEvent(const RpcParams& params)
{
    const std::string& eventType = *params.value(Rpc::KeyEventType, true);
    const std::string& eventNetwork = *params.value(Rpc::KeyNetwork, true);
    // An event counts only when it names this link's network and id. An id below zero means no
    // link is held, so no event can match then.
    if (eventType.empty() || eventNetwork.empty() || eventNetwork != network || id < 0 ||
        idFromText(*params.value(Rpc::KeyId, true)) != id)
        return false;
    if (eventType == Rpc::NotifyDataConnected)
        setStateIfChanged(ConnectionConnected);
    else if (eventType == Rpc::NotifyDataDisconnected)
        setStateIfChanged(ConnectionReleased);
    else
        return false;
    return true;
}
