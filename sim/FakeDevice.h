#pragma once

// FakeDevice: a device peer for tests, on real loopback sockets, in the test's
// own thread (a synchronous request spins a nested event loop, which serves the
// fake device's sockets too). It speaks the frame format through the link's own
// server connection; tst_fakedevice checks its bytes once against hand-written
// frames. It is a test peer, not a copy of any real device software.
//
// Start and connect
//   FakeDevice dev;
//   FAKE_DEVICE_START(dev);                    // 127.0.0.1, ephemeral port; the test
//                                              // FAILS (never skips) when it cannot bind
//                                              // (DeviceRig.h, with the tests)
//   zel::CCom com;                             // or *zel::CCom::instance()
//   QVERIFY(dev.connectClient(com));           // open + wait for state 3 (audio port 0)
//   QVERIFY(dev.connectClient(com, udpPort));  // ... with an audio-level port
//   QVERIFY(dev.connectClient(rpcClientConnection)); // a bare connection
//   dev.start(7001, QHostAddress::Any)         // fixed port/address (the stand-alone tool)
//
// Parameter table, one per (target, network); network "" for none
//   dev.setParam("network", "eth.0", "mode", "dhcp");
//   dev.param("network", "eth.0", "mode")      // "" when absent; hasParam() tells
//   dev.refuseKey("network", "eth.0", "local_addr", "103-parameter set error");
//   dev.setUnknownText("102-unknown parameter") // served for names not in the table
//                                               // (default "101-parameter not set")
// Default answers (no script matches), always with the request's verb and id:
//   PARAM with GET names: each name -> its value, refusal text or the unknown text;
//   PARAM with LIST names: the same per LIST name (store a list as one joined value);
//     with GET or LIST names the other values only address/qualify, nothing is written;
//   PARAM without names: every value except target, network, cat, type and
//     controller_id is written to the table; a refused key is echoed with its text;
//   "return" is "ERROR" when something was refused, else "OK";
//   DO, INFO, EVENT: "return:OK".
//
// Scripted replies: on(verb, action, key) matches a verb ("" any), the value of
// "action" ("" any) and a key present as a value, GET name or LIST name ("" any).
// The newest matching script wins; times(n) limits how many requests it serves.
//   dev.on("DO", "con").reply({{"id", "5"}});            // return:OK, id:5
//   dev.on("DO", "reboot").fail("115-resource busy");    // return:ERROR, cause:...
//   dev.on("PARAM", "", "codec").partial({{"codec", "a"}}).partial({{"codec", "b"}})
//       .ext().reply({{"codec", "c"}});                  // PROGRESS x2 then OK, returnFmt:EXT
//   dev.on("DO", "x").reply({}, "NOK");                  // any "return" word; "" = none
//   dev.on("DO", "x").replyParams(params);               // exactly these params
//   dev.on("DO", "x").compute([](const FakeDevice::Request& r) { return Values{...}; });
//                                                        // values made per request ("return"
//                                                        // among them wins; else OK)
//   FakeDevice::refusal("105-invalid value")            // return:ERROR, cause:... (from compute)
//   dev.on("DO", "x").errorReply(27);                    // type-3 reply, code 27
//   dev.on("DO", "x").noReply();  .delay(1500)           // silent / late (all frames)
//   dev.on("DO", "x").garbage(bytes) .badMagic() .oversized() .drop()
//   dev.on("DO", "x").notifyBefore(params)               // a notification, then the reply
//
// Log and counters
//   dev.requests()            every request in order: id, verb, params (values, gets,
//                             lists), action/target/network, receivedMs. The wire
//                             carries no time-out; measure with receivedMs.
//   dev.lastRequest(), dev.clearRequests(), dev.waitForRequests(n, ms)
//   dev.count("PARAM"), dev.count("DO", "subscribe"), dev.resetCounters()
//   dev.badRequests()         frames the fake device could not read as a request
//
// Injection
//   dev.sendEvent("1000-call active", {{"id", "7"}});
//   dev.sendInfo("network_info", "mobile.0", {{"signal_quality", "20"}});
//   dev.sendNotification(params), dev.sendRaw(bytes)     // to every client
//   signal notificationSent(params)                      // after each notification
//   dev.sendLevels(udpPort, {{"in1", "-20"}}), dev.sendDatagram(udpPort, bytes)
//
// Connections
//   dev.connectionCount(), dev.acceptedCount(), signals clientConnected/clientDisconnected
//   dev.setAccepting(false)   accept and close at once; dev.dropConnections()
//   dev.stopListening()       refuse connections; start(dev.port()) listens again
//
// Whole-device failures
//   dev.setHung(true)         keeps every connection open and still accepts new ones,
//                             logs requests but answers none and sends nothing at all
//   dev.startFlood(400, 32768) notifications at that rate to every client, "reinit"
//                             events and INFOs padded to that size in turn; a client
//                             that does not read is skipped once 8 MB wait for it
//   dev.startCallFlood(400)   call and data-link events at that rate, each under an id
//                             never used before and never released
//   dev.stopFlood(), dev.floodSent(), dev.floodSkipped()

#include "RpcMessage.h"
#include "RpcParams.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTimer;
class QUdpSocket;
class FakeDeviceLink;
class RpcClientConnection;
namespace zel {
class CCom;
}

class FakeDevice : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(FakeDevice)

public:
    using Values = std::map<std::string, std::string>;

    // The values of a refused request, for scripts that compute their reply.
    static Values refusal(const std::string& cause);

    struct Request
    {
        qint32 id = -1;
        std::string verb;
        RpcParams params;
        std::string action;
        std::string target;
        std::string network;
        qint64 receivedMs = 0;

        std::string value(const std::string& key) const { return *params.value(key, true); }
        bool has(const std::string& key) const { return params.value(key, false) != nullptr; }
    };

    class Script
    {
    public:
        enum Kind
        {
            Answer,
            Silent,
            ErrorFrame,
            RawBytes,
            Drop
        };

        Script& reply(const Values& values = {}, const std::string& ret = "OK");
        Script& replyParams(const RpcParams& params);
        Script& compute(std::function<Values(const Request&)> make);
        Script& fail(const std::string& cause);
        Script& partial(const Values& values);
        Script& ext(bool on = true);
        Script& errorReply(qint32 code);
        Script& noReply();
        Script& delay(int ms);
        Script& garbage(const QByteArray& bytes = QByteArray());
        Script& badMagic();
        Script& oversized(quint32 length = 0x7ffffff0u);
        Script& drop();
        Script& notifyBefore(const RpcParams& notification);
        Script& times(int count);

    private:
        friend class FakeDevice;
        bool matches(const Request& request) const;

        std::string m_verb;
        std::string m_action;
        std::string m_key;
        Kind m_kind = Answer;
        RpcParams m_final;
        bool m_finalExact = false;
        std::vector<RpcParams> m_partials;
        bool m_ext = false;
        qint32 m_code = 0;
        int m_delayMs = 0;
        QByteArray m_raw;
        std::vector<RpcParams> m_before;
        int m_times = -1;
        std::function<Values(const Request&)> m_compute;
    };

    explicit FakeDevice(QObject* parent = nullptr);
    ~FakeDevice() override;

    bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    void stopListening();
    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }
    QString host() const { return m_address.toString(); }
    bool connectClient(zel::CCom& com, quint16 audioPort = 0, int timeoutMs = 5000);
    bool connectClient(RpcClientConnection& connection, int timeoutMs = 5000);

    void setParam(const std::string& target, const std::string& network, const std::string& key,
                  const std::string& value);
    std::string param(const std::string& target, const std::string& network,
                      const std::string& key) const;
    bool hasParam(const std::string& target, const std::string& network,
                  const std::string& key) const;
    void refuseKey(const std::string& target, const std::string& network, const std::string& key,
                   const std::string& errorText = "103-parameter set error");
    void clearRefusals() { m_refusals.clear(); }
    void setUnknownText(const std::string& text) { m_unknownText = text; }

    Script& on(const std::string& verb, const std::string& action = std::string(),
               const std::string& key = std::string());
    void clearScripts() { m_scripts.clear(); }

    const std::vector<Request>& requests() const { return m_requests; }
    Request lastRequest() const { return m_requests.empty() ? Request() : m_requests.back(); }
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs = 5000);
    int count(const std::string& verb, const std::string& action = std::string()) const;
    void resetCounters() { m_counts.clear(); }
    int badRequests() const { return m_badRequests; }

    bool sendNotification(const RpcParams& params, qint32 id = -1);
    bool sendEvent(const std::string& eventType, const Values& values = {});
    bool sendInfo(const std::string& infoType, const std::string& infoSource,
                  const Values& values = {});
    bool sendRaw(const QByteArray& bytes);
    bool sendDatagram(quint16 port, const QByteArray& bytes);
    bool sendLevels(quint16 port, const Values& levels);

    int connectionCount() const;
    int acceptedCount() const { return m_accepted; }
    void setAccepting(bool accepting) { m_accepting = accepting; }
    void dropConnections();

    void setHung(bool hung) { m_hung = hung; }
    bool isHung() const { return m_hung; }
    void startFlood(int perSecond, int notificationBytes = 32768);
    void startCallFlood(int perSecond);
    void stopFlood();
    qint64 floodSent() const { return m_floodSent; }
    qint64 floodSkipped() const { return m_floodSkipped; }

    // The frame a fake device writes for these params (tests compare bytes).
    static QByteArray frame(qint32 id, RpcMessage::Type type, const RpcParams& params,
                            qint32 code = 0);

signals:
    void clientConnected();
    void clientDisconnected();
    void requestReceived(qint32 id);
    // A notification went out (the demo device's parts follow each other's
    // events through it).
    void notificationSent(const RpcParams& params);

private:
    void adopt(qintptr descriptor);
    void startFloodTimer(int perSecond);
    void floodTick();
    QByteArray floodFrame(qint64 n) const;
    void handleRequest(FakeDeviceLink* link, const RpcMessage& message);
    void answer(FakeDeviceLink* link, const Request& request);
    void runScript(FakeDeviceLink* link, const Request& request, Script& script);
    void sendFrames(FakeDeviceLink* link, const Request& request, const Script& script);
    RpcParams defaultReply(const Request& request);
    const std::string& lookup(const std::string& scope, const std::string& name) const;
    static std::string scopeOf(const std::string& target, const std::string& network);

    friend class FakeDeviceServer;
    QTcpServer* m_server = nullptr;
    QUdpSocket* m_udp = nullptr;
    QHostAddress m_address = QHostAddress(QHostAddress::LocalHost);
    quint16 m_port = 0;
    QString m_error;
    bool m_accepting = true;
    int m_accepted = 0;
    int m_badRequests = 0;
    std::vector<QPointer<FakeDeviceLink>> m_links;
    std::map<std::string, Values> m_table;
    std::map<std::string, Values> m_refusals;
    std::string m_unknownText = "101-parameter not set";
    std::list<Script> m_scripts;
    std::vector<Request> m_requests;
    // Entries cleared from the log, whose storage the next requests reuse.
    std::vector<Request> m_spareRequests;
    std::map<std::string, int> m_counts;
    QElapsedTimer m_clock;
    bool m_hung = false;
    QTimer* m_floodTimer = nullptr;
    QElapsedTimer m_floodClock;
    int m_floodRate = 0;
    QByteArray m_floodFrames[2];
    bool m_floodCalls = false;
    qint64 m_floodSent = 0;
    qint64 m_floodSkipped = 0;
};
