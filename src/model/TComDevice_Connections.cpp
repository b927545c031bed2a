// The registry of the calls and data links the device runs.
#include "TComDevice.h"

#include "TComAudioConnection.h"
#include "TComDataConnection.h"

bool TComDevice::addConnection(TComBaseConnection* connection)
{
    // Ids are the device's non-negative numbers; -1 stands for none.
    if (!connection || connection->id < 0 || connection->network.empty() ||
        connections.count(connection->id) != 0)
        return false;
    connections.emplace(connection->id, connection);
    connection->attach(this);
    emit connectionAdded(connection);
    return true;
}

void TComDevice::removeConnection(int id)
{
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    TComBaseConnection* connection = found->second;
    // Detached first: receivers still see the object, but it no longer emits.
    connection->detach();
    connections.erase(found);
    emit connectionRemoved(connection);
    delete connection;
}

void TComDevice::removeAllConnections()
{
    // One at a time from the front: a receiver of connectionRemoved may change
    // the registry.
    while (!connections.empty())
        removeConnection(connections.begin()->first);
}

TComBaseConnection* TComDevice::findConnectionById(int id) const
{
    const auto found = connections.find(id);
    return found == connections.end() ? nullptr : found->second;
}

TComBaseConnection* TComDevice::findConnectionByType(int type) const
{
    for (const auto& entry : connections) {
        if (entry.second->type == type)
            return entry.second;
    }
    return nullptr;
}

TComBaseConnection* TComDevice::findConnection(int type, const std::string& network) const
{
    for (const auto& entry : connections) {
        if (entry.second->type == type && entry.second->network == network)
            return entry.second;
    }
    return nullptr;
}

TComAudioConnection* TComDevice::findAudioConnectionByNetwork(const std::string& network) const
{
    for (const auto& entry : connections) {
        if (entry.second->isAudio() && entry.second->network == network)
            return static_cast<TComAudioConnection*>(entry.second);
    }
    return nullptr;
}

TComAudioConnection* TComDevice::findAudioConnectionByFamily(NetworkFamily family) const
{
    for (const auto& entry : connections) {
        if (!entry.second->isAudio())
            continue;
        auto* audio = static_cast<TComAudioConnection*>(entry.second);
        if (connectionNetworkFamily(audio) == family)
            return audio;
    }
    return nullptr;
}

bool TComDevice::hasAudioConnection() const
{
    for (const auto& entry : connections) {
        if (entry.second->isAudio())
            return true;
    }
    return false;
}

TComAudioConnection* TComDevice::audioConnectionForCodec(int codecIndex) const
{
    if (codecIndex < 1 || codecIndex > 3)
        return nullptr;
    // Codec index 1..3 are the connection types 0..2.
    return static_cast<TComAudioConnection*>(findConnectionByType(codecIndex - 1));
}

TComDevice::NetworkFamily TComDevice::connectionNetworkFamily(const TComAudioConnection* connection)
{
    if (!connection || connection->id < 0 || connection->network.empty())
        return InvalidFamily;
    if (connection->txCodec.alg == CodecGSM)
        return VoiceFamily;
    return static_cast<NetworkFamily>(networkFamilyOfName(connection->network));
}

void TComDevice::emitDataConnectionStateChanged(TComDataConnection* connection)
{
    emit dataConnectionStateChanged(connection);
}

void TComDevice::emitAudioConnectionStateChanged(TComAudioConnection* connection)
{
    emit audioConnectionStateChanged(connection);
}

void TComDevice::emitAudioCallStatusChanged(TComAudioConnection* connection)
{
    emit audioCallStatusChanged(connection);
}

void TComDevice::emitAudioCallStatisticChanged(TComAudioConnection* connection)
{
    emit audioCallStatisticChanged(connection);
}

void TComDevice::emitAudioCallRelayChanged(TComAudioConnection* connection)
{
    emit audioCallRelayChanged(connection);
}
