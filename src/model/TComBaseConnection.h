#pragma once

#include <QtGlobal>

#include <string>

class RpcParams;
class TComDevice;
namespace zel {
class CCom;
}

// One call or data link that the device runs, under the id the device gave
// it. Not a QObject: a connection announces its changes through the signals
// of the TComDevice it is attached to, and says nothing while detached.
class TComBaseConnection
{
    Q_DISABLE_COPY(TComBaseConnection)

public:
    enum ConnectionType
    {
        AudioCodec1 = 0,
        AudioCodec2 = 1,
        AudioCoordLine = 2,
        DataLink = 3,
    };

    enum ConnectionState
    {
        ConnectionIdle = 0,
        ConnectionSettingUp = 1,
        ConnectionConnected = 2,
        ConnectionDisconnecting = 3,
        ConnectionReleased = 4, // the device ended it; the registry then drops it
    };

    TComBaseConnection(zel::CCom* com, int type);

    virtual void attach(TComDevice* listener);
    virtual void detach();
    virtual ~TComBaseConnection();
    // Forgets the id and the network; the state and the listener stay.
    virtual void reset();
    // True when the event was meant for this connection and handled.
    virtual bool handleEvent(const RpcParams& params) = 0;

    bool isAudio() const { return isAudioType(type); }
    static bool isAudioType(int connectionType);
    // The "comm_link" word of a connection type: "audio", "audio2",
    // "coord_line" or "data".
    static const std::string& commLinkWord(int connectionType);

    // The connection id a device text names, or -1 when the text is empty or
    // not a plain decimal number within int. Device texts decide which object
    // an event reaches and under which key a new object is registered, so a
    // garbled id must never read as a valid one (a lenient conversion would
    // make "abc" or "" the id 0).
    static int idFromText(const std::string& text);

    // Ends any call or link of the device by its id; this object does not
    // change (TComBaseConnection_Calls.cpp).
    bool disconnectById(int connectionId, const std::string& linkNetwork);

    zel::CCom* com;
    TComDevice* listener = nullptr;
    int type;
    int state = ConnectionIdle;
    int id = -1;
    std::string network;
    // When the device last spoke of it, in the registry's running count of
    // registrations and events taken; a full registry drops the connection
    // with the oldest news of its rank first.
    quint64 announced = 0;

protected:
    // Tells a connection whether it outlived the signals it just raised: a
    // receiver may take it out of the registry, which deletes it, and the
    // rest of the change must then leave the object alone. Watches nest.
    class LifeWatch
    {
        Q_DISABLE_COPY(LifeWatch)

    public:
        explicit LifeWatch(TComBaseConnection* connection);
        ~LifeWatch();
        bool alive() const { return m_alive; }

    private:
        friend class TComBaseConnection;
        TComBaseConnection* m_connection;
        LifeWatch* m_outer;
        bool m_alive = true;
    };

private:
    LifeWatch* m_watch = nullptr; // the innermost watch, if any
};
