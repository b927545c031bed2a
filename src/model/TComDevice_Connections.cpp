// The registry of the calls and data links the device runs.
#include "TComDevice.h"

#include "TComAudioConnection.h"
#include "TComDataConnection.h"

#include <QDebug>

namespace {

// Which connections a full registry drops first, lowest first; within a rank
// the one with the oldest news.
enum DropRank
{
    DropReleased,
    DropIdle,
    // Not the one the pages show and act on for its codec or network (they
    // take the first by id), so the screen does not change when it goes.
    DropHidden,
    DropShown,
};

} // namespace

bool TComDevice::addConnection(TComBaseConnection* connection)
{
    // Ids are the device's non-negative numbers; -1 stands for none.
    if (!connection || connection->id < 0 || connection->network.empty() ||
        connections.count(connection->id) != 0)
        return false;
    makeRoomForConnection();
    // A receiver of connectionRemoved may have registered the id meanwhile.
    if (connections.count(connection->id) != 0)
        return false;
    connections.emplace(connection->id, connection);
    markAnnounced(connection);
    connection->attach(this);
    emit connectionAdded(connection);
    return true;
}

void TComDevice::markAnnounced(TComBaseConnection* connection)
{
    connection->announced = ++m_announcements;
}

void TComDevice::makeRoomForConnection()
{
    if (connections.size() < MaxConnections) {
        m_registryFull = false;
        return;
    }
    if (!m_registryFull)
        qWarning() << "Device connections: the device announces more connections than the "
                      "registry holds; the stalest make room";
    m_registryFull = true;
    // A receiver of connectionRemoved may register connections of its own.
    while (connections.size() >= MaxConnections)
        removeConnection(stalestConnectionId());
}

int TComDevice::stalestConnectionId() const
{
    // By the registry's key: a connection's own id may have been reset since.
    const TComBaseConnection* stalest = nullptr;
    int stalestId = -1;
    int stalestRank = DropShown;
    for (const auto& entry : connections) {
        const TComBaseConnection* connection = entry.second;
        const int rank = dropRank(connection);
        if (!stalest || rank < stalestRank ||
            (rank == stalestRank && connection->announced < stalest->announced)) {
            stalest = connection;
            stalestId = entry.first;
            stalestRank = rank;
        }
    }
    return stalestId;
}

int TComDevice::dropRank(const TComBaseConnection* connection) const
{
    if (connection->state == TComBaseConnection::ConnectionReleased)
        return DropReleased;
    if (connection->state == TComBaseConnection::ConnectionIdle)
        return DropIdle;
    const TComBaseConnection* shown = connection->isAudio()
                                          ? findConnectionByType(connection->type)
                                          : findConnection(connection->type, connection->network);
    return shown == connection ? DropShown : DropHidden;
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
    m_registryFull = false;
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
