// The ISDN controller against the fake device over loopback sockets.
#include "CCom.h"
#include "DeviceRig.h"
#include "TComIsdnController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Isdn = TComIsdnController;

// The expected network payloads below contain "network:isdn.0", so they must change together with
// this name.
const std::string kNet = "isdn.0";

} // namespace

// Each case drives a TComIsdnController on m_com against the fake device m_dev. Its keys sit under
// target "network", except the 5as flag, which lives under target "audio" with no interface name.
class tst_IsdnController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void protocolFromString_data();
    void protocolFromString();
    void protocolToString_data();
    void protocolToString();
    void openReadsNetworkKeysThenFlag();
    void flagAloneIsOneAudioRequest();
    void refusedNetworkKeyStillWritesFlag();
    void refusedFlagFailsWrite();
    void flagReadWhenNetworkReadFails();
    void settersSendAndSignal();
    void refusedSetterKeepsCache();
    void nothingToDo();
    void resetSignalsOnlyTheState();

private:
};

// A fresh fake device for every case, so each request count starts at zero.
void tst_IsdnController::init()
{
    START_FAKE_DEVICE();
}

void tst_IsdnController::cleanup()
{
    stopDevice();
}

// Both "isdn_ni1" and "isdn_ni2" read as ProtocolNi2. Matching is case-sensitive, and unknown or
// empty words fall back to ProtocolUdss1.
void tst_IsdnController::protocolFromString_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("protocol");
    QTest::newRow("udss1") << QByteArray("isdn_udss1") << int(Isdn::ProtocolUdss1);
    QTest::newRow("ni1") << QByteArray("isdn_ni1") << int(Isdn::ProtocolNi2);
    QTest::newRow("ni2") << QByteArray("isdn_ni2") << int(Isdn::ProtocolNi2);
    QTest::newRow("ntt") << QByteArray("isdn_ntt") << int(Isdn::ProtocolNtt);
    QTest::newRow("case matters") << QByteArray("isdn_NTT") << int(Isdn::ProtocolUdss1);
    QTest::newRow("empty") << QByteArray() << int(Isdn::ProtocolUdss1);
}

void tst_IsdnController::protocolFromString()
{
    QFETCH(QByteArray, word);
    QFETCH(int, protocol);
    QCOMPARE(Isdn::protocolFromString(word.toStdString()), protocol);
}

// 0, 1 and 2 have their own words. Any other value, including -1 and 5, is written as
// "isdn_udss1".
void tst_IsdnController::protocolToString_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("0") << 0 << QByteArray("isdn_udss1");
    QTest::newRow("1") << 1 << QByteArray("isdn_ni2");
    QTest::newRow("2") << 2 << QByteArray("isdn_ntt");
    QTest::newRow("5") << 5 << QByteArray("isdn_udss1");
    QTest::newRow("-1") << -1 << QByteArray("isdn_udss1");
}

void tst_IsdnController::protocolToString()
{
    QFETCH(int, protocol);
    QFETCH(QByteArray, word);
    QCOMPARE(Isdn::protocolToString(protocol), word.toStdString());
}

// With read flags 3 the open sends two requests, the network keys first and the audio flag second.
// No per-parameter signals are emitted during the open.
void tst_IsdnController::openReadsNetworkKeysThenFlag()
{
    const FakeDevice::Values table = {
        {"protocol", "isdn_ni1"},    {"spid", "01234567890101"}, {"addr_sb0_ch0", "5551001"},
        {"addr_sb0_ch1", "5551002"}, {"subaddr_sb0_ch0", "11"},  {"subaddr_sb0_ch1", "12"},
    };
    for (const auto& pair : table)
        m_dev->setParam("network", kNet, pair.first, pair.second);
    // The flag is stored under "audio" with an empty interface name, matching the request that has
    // no network key.
    m_dev->setParam("audio", "", "5as", "on");

    Isdn isdn(m_com.get());
    std::vector<int> seen;
    connect(&isdn, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { seen.push_back(sender->state()); });
    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);

    QVERIFY(isdn.open(kNet, 3, false));
    QCOMPARE(seen, (std::vector<int>{1, 0}));
    QCOMPARE(params.size(), 0); // read with the signals blocked
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
    // The B-channel fields map to key names: addrB1 to addr_sb0_ch0, addrB2 to addr_sb0_ch1, and
    // likewise for the subaddresses.
    QCOMPARE(payloadOf(m_dev->requests()[0]),
             std::string("PARAM;network:isdn.0;target:network;GET:protocol;GET:spid;"
                         "GET:addr_sb0_ch0;GET:addr_sb0_ch1;GET:subaddr_sb0_ch0;"
                         "GET:subaddr_sb0_ch1;"));
    QCOMPARE(payloadOf(m_dev->requests()[1]), std::string("PARAM;target:audio;GET:5as;"));

    QCOMPARE(isdn.flag5as, true);
    QCOMPARE(isdn.protocol, int(Isdn::ProtocolNi2));
    QCOMPARE(isdn.spid, std::string("01234567890101"));
    QCOMPARE(isdn.addrB1, std::string("5551001"));
    QCOMPARE(isdn.addrB2, std::string("5551002"));
    QCOMPARE(isdn.subaddrB1, std::string("11"));
    QCOMPARE(isdn.subaddrB2, std::string("12"));

    // NI-1 read back is written as NI-2.
    m_dev->clearRequests();
    // The ni1 read was cached as ProtocolNi2, so writing it back sends "isdn_ni2".
    QVERIFY(isdn.writeParams({"protocol"}));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:isdn.0;protocol:isdn_ni2;target:network;"));
}

// A key list holding only 5as sends a single audio request, both for reading and for writing.
void tst_IsdnController::flagAloneIsOneAudioRequest()
{
    m_dev->setParam("audio", "", "5as", "on");
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);

    QVERIFY(isdn.readParams({"5as"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadOf(m_dev->lastRequest()), std::string("PARAM;target:audio;GET:5as;"));
    QCOMPARE(isdn.flag5as, true);
    QCOMPARE(announcedParams(params), (std::vector<int>{Isdn::Param5as}));

    m_dev->clearRequests();
    QVERIFY(isdn.set5as(false, false));
    // The duplicated key is written once, and the request carries no network key.
    QVERIFY(isdn.writeParams({"5as", "5as"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadOf(m_dev->lastRequest()), std::string("PARAM;5as:off;target:audio;"));
    QVERIFY(!m_dev->lastRequest().has("network"));
    QCOMPARE(m_dev->param("audio", "", "5as"), std::string("off"));
}

// A refused network write does not stop the audio write. writeParams still returns false, and the
// cache keeps every edit.
void tst_IsdnController::refusedNetworkKeyStillWritesFlag()
{
    m_dev->refuseKey("network", kNet, "spid", "105-invalid value");
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QVERIFY(isdn.setSpid("0123", false));
    QVERIFY(isdn.setAddrB1("5551001", false));
    QVERIFY(isdn.set5as(true, false));
    QVERIFY(m_dev->requests().empty());

    QVERIFY(!isdn.writeParams({"spid", "addr_sb0_ch0", "5as"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
    QCOMPARE(payloadOf(m_dev->requests()[0]),
             std::string("PARAM;addr_sb0_ch0:5551001;network:isdn.0;spid:0123;target:network;"));
    QCOMPARE(payloadOf(m_dev->requests()[1]), std::string("PARAM;5as:on;target:audio;"));
    // Each request applied what it could; the cache keeps the edits.
    QCOMPARE(m_dev->param("audio", "", "5as"), std::string("on"));
    QCOMPARE(m_dev->param("network", kNet, "addr_sb0_ch0"), std::string("5551001"));
    // The fake device applied addr_sb0_ch0 but not the refused spid, while the controller's cached
    // spid keeps "0123".
    QVERIFY(!m_dev->hasParam("network", kNet, "spid"));
    QCOMPARE(isdn.spid, std::string("0123"));
}

// A refused flag makes writeParams return false even though the network request was accepted. Both
// requests are still sent.
void tst_IsdnController::refusedFlagFailsWrite()
{
    m_dev->refuseKey("audio", "", "5as", "103-parameter set error");
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QVERIFY(isdn.setSubaddrB2("42", false));
    QVERIFY(isdn.set5as(true, false));
    QVERIFY(!isdn.writeParams({"5as", "subaddr_sb0_ch1"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
    QCOMPARE(m_dev->param("network", kNet, "subaddr_sb0_ch1"), std::string("42"));

    // The flag's own setter reports the refusal and keeps the cache.
    QVERIFY(isdn.set5as(false, false));
    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);
    // With sending on, the refused 5as leaves flag5as false and emits no signal.
    QVERIFY(!isdn.set5as(true, true));
    QCOMPARE(isdn.flag5as, false);
    QCOMPARE(params.size(), 0);
}

// readParams succeeds when either request returns data. The refused spid keeps its cached "old",
// and only Param5as is signalled.
void tst_IsdnController::flagReadWhenNetworkReadFails()
{
    m_dev->refuseKey("network", kNet, "spid", "102-unknown parameter");
    m_dev->setParam("audio", "", "5as", "on");
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QVERIFY(isdn.setSpid("old", false));
    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);

    QVERIFY(isdn.readParams({"spid", "5as"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
    QCOMPARE(isdn.spid, std::string("old"));
    QCOMPARE(isdn.flag5as, true);
    QCOMPARE(announcedParams(params), (std::vector<int>{Isdn::Param5as}));

    // Neither read brings anything back: false, nothing changed.
    m_dev->refuseKey("audio", "", "5as", "102-unknown parameter");
    // With both requests refused, readParams and fetch5as return false and the flag keeps its last
    // value.
    QVERIFY(!isdn.readParams({"spid", "5as"}));
    QCOMPARE(isdn.flag5as, true);
    QVERIFY(!isdn.fetch5as());
}

void tst_IsdnController::settersSendAndSignal()
{
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);

    QVERIFY(isdn.setProtocol(Isdn::ProtocolNtt, true));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:isdn.0;protocol:isdn_ntt;target:network;"));
    // 7 is not a known protocol. It is sent as "isdn_udss1", yet the cache keeps 7 as given.
    QVERIFY(isdn.setProtocol(7, true));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:isdn.0;protocol:isdn_udss1;target:network;"));
    QCOMPARE(isdn.protocol, 7);
    QVERIFY(isdn.set5as(true, true));
    QCOMPARE(payloadOf(m_dev->lastRequest()), std::string("PARAM;5as:on;target:audio;"));
    // Both fields are already empty, so these calls send nothing and signal nothing. That is why
    // the count below is four.
    QVERIFY(isdn.setAddrB2("", true)); // already empty: nothing to do
    QVERIFY(isdn.setSpid("", true));
    QVERIFY(isdn.setSubaddrB1("7", true));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:isdn.0;subaddr_sb0_ch0:7;target:network;"));
    QCOMPARE(m_dev->requests().size(), std::size_t(4));
    QCOMPARE(announcedParams(params), (std::vector<int>{Isdn::ParamProtocol, Isdn::ParamProtocol,
                                                        Isdn::Param5as, Isdn::ParamSubaddrB1}));

    // The fetches read one key each and store it.
    m_dev->setParam("network", kNet, "addr_sb0_ch0", "5550100");
    QVERIFY(isdn.fetchAddrB1());
    QCOMPARE(isdn.addrB1, std::string("5550100"));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:isdn.0;target:network;GET:addr_sb0_ch0;"));
}

void tst_IsdnController::refusedSetterKeepsCache()
{
    m_dev->refuseKey("network", kNet, "protocol", "105-invalid value");
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);
    QVERIFY(!isdn.setProtocol(Isdn::ProtocolNi2, true));
    QCOMPARE(isdn.protocol, int(Isdn::ProtocolUdss1));
    QCOMPARE(params.size(), 0);

    // Makes the fake device fail any PARAM request touching spid with this error. The setter
    // returns false and spid stays empty.
    m_dev->on("PARAM", "", "spid").fail("115-resource busy");
    QVERIFY(!isdn.setSpid("9", true));
    QCOMPARE(isdn.spid, std::string());
    QCOMPARE(params.size(), 0);
}

// Empty or unwritable key lists send nothing and return false. This controller also takes no event
// or info, even ones naming its own interface.
void tst_IsdnController::nothingToDo()
{
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    QVERIFY(!isdn.readParams({}));
    QVERIFY(!isdn.writeParams({}));
    QVERIFY(!isdn.writeParams({"no_such_key", "network"}));
    QVERIFY(m_dev->requests().empty());

    RpcParams event(RpcParams::EventVerb);
    event.setValue("event_type", "config info");
    event.setValue("network", kNet);
    event.setValue("spid", "x");
    QVERIFY(!isdn.handleEvent(event));
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("info_type", "network_info");
    info.setValue("info_source", kNet);
    QVERIFY(!isdn.handleInfo(info));
    QCOMPARE(isdn.spid, std::string());
}

// reset emits one state change and no parameter signals. protocol goes to 0, not -1, and the name
// is kept.
void tst_IsdnController::resetSignalsOnlyTheState()
{
    Isdn isdn(m_com.get());
    QVERIFY(isdn.open(kNet, 0, false));
    isdn.set5as(true, false);
    isdn.setProtocol(Isdn::ProtocolNtt, false);
    isdn.setSpid("1", false);
    isdn.setAddrB1("2", false);
    isdn.setSubaddrB2("3", false);

    QSignalSpy params(&isdn, &TComNetworkController::controllerParamChanged);
    QSignalSpy states(&isdn, &TComController::controllerStateChanged);
    isdn.reset();
    QCOMPARE(params.size(), 0);
    QCOMPARE(states.size(), 1);
    QCOMPARE(isdn.state(), -1);
    QCOMPARE(isdn.flag5as, false);
    QCOMPARE(isdn.protocol, 0);
    QCOMPARE(isdn.spid, std::string());
    QCOMPARE(isdn.addrB1, std::string());
    QCOMPARE(isdn.subaddrB2, std::string());
    QCOMPARE(isdn.networkName, kNet);
    QVERIFY(!isdn.signalsBlocked());
    QVERIFY(m_dev->requests().empty());

    // The state is already -1, so a second reset emits no further state change.
    isdn.reset();
    QCOMPARE(states.size(), 1);
}

QTEST_GUILESS_MAIN(tst_IsdnController)
#include "tst_isdncontroller.moc"
