/*
 * Implements the shared connection parts: listener attachment, reset of id and network, the
 * comm-link words and strict id parsing. LifeWatch objects form a chain from the connection's
 * innermost watch outward, which the destructor walks to tell nested change handlers that the
 * object is gone.
 */
#include "TComBaseConnection.h"

#include <climits>

namespace {

const std::string kCommLinkAudio = "audio";
const std::string kCommLinkAudio2 = "audio2";
const std::string kCommLinkCoordLine = "coord_line";
const std::string kCommLinkData = "data";

} // namespace

TComBaseConnection::TComBaseConnection(zel::CCom* com, int type) : com(com), type(type) {}

TComBaseConnection::~TComBaseConnection()
{
    // Marks every watch on the chain dead, so their destructors do not write into the freed
    // connection.
    for (LifeWatch* watch = m_watch; watch; watch = watch->m_outer)
        watch->m_alive = false;
}

TComBaseConnection::LifeWatch::LifeWatch(TComBaseConnection* connection)
    : m_connection(connection), m_outer(connection->m_watch)
{
    connection->m_watch = this;
}

// Only a live watch restores the chain head. Watches must end in reverse order of creation, as
// scoped locals do.
TComBaseConnection::LifeWatch::~LifeWatch()
{
    if (m_alive)
        m_connection->m_watch = m_outer;
}

void TComBaseConnection::attach(TComDevice* newListener)
{
    listener = newListener;
}

void TComBaseConnection::detach()
{
    listener = nullptr;
}

void TComBaseConnection::reset()
{
    id = -1;
    network.clear();
}

bool TComBaseConnection::isAudioType(int connectionType)
{
    return connectionType >= AudioCodec1 && connectionType <= AudioCoordLine;
}

const std::string& TComBaseConnection::commLinkWord(int connectionType)
{
    switch (connectionType) {
    case AudioCodec1:
        return kCommLinkAudio;
    case AudioCodec2:
        return kCommLinkAudio2;
    case AudioCoordLine:
        return kCommLinkCoordLine;
    default:
        return kCommLinkData;
    }
}

// The bound is checked after each digit, so long inputs stop before the long long can overflow:
// "2147483648" gives -1, "007" gives 7, and "-1" or "+5" give -1.
int TComBaseConnection::idFromText(const std::string& text)
{
    if (text.empty())
        return -1;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return -1;
    }
    return static_cast<int>(value);
}
