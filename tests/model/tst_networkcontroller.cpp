// The controller bases: state and its signal, the cause-to-state table, and
// the requests every network controller makes, against the fake device. The
// network requests are driven through the Ethernet controller, the simplest
// concrete network controller.
#include "CCom.h"
#include "DeviceRig.h"
#include "TComEthernetController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The base has pure operations; this is the least a controller must add.
class PlainController : public TComController
{
public:
    // The controller has no connection and the type TypeGeneric. All three overrides report
    // failure, so these tests exercise only base-class behaviour.
    PlainController() : TComController(nullptr, TypeGeneric) {}
    bool readAll() override { return false; }
    bool readParams(const std::vector<std::string>&) override { return false; }
    bool writeParams(const std::vector<std::string>&) override { return false; }
};

} // namespace

// init starts a fresh fake device before each test and cleanup stops it, so each test sees only
// its own request log.
class tst_NetworkController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stateChangesSignalOnce();
    void baseIgnoresNotifications();
    void causeToState_data();
    void causeToState();
    void enumerationWords_data();
    void enumerationWords();

    void openWithoutNameDoesNothing();
    void openRefusedDefaultNetworkKeepsOldName();
    void openWithFailedReadStaysClosed();
    void openMakesDefaultThenReads();
    void makeDefaultNeedsAnOpenController();
    void reinit_data();
    void reinit();
    void setParamsKeepsOwnAddress();
    void setParamWithoutNetwork();
    void getParamsSortsRefusals();
    void getValueListAppendsOffers();

private:
};

void tst_NetworkController::init()
{
    START_FAKE_DEVICE();
}

void tst_NetworkController::cleanup()
{
    stopDevice();
}

// The state starts at -1. reset() from -1 and setState() with the current value emit nothing. Each
// real change emits exactly once and passes the controller itself as the argument. reset() returns
// the state to -1.
void tst_NetworkController::stateChangesSignalOnce()
{
    PlainController controller;
    QSignalSpy spy(&controller, &TComController::controllerStateChanged);
    QCOMPARE(controller.state(), -1);
    QCOMPARE(controller.controllerType(), int(TComController::TypeGeneric));

    controller.reset();
    QCOMPARE(spy.size(), 0);
    controller.setState(0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<TComController*>(), &controller);
    controller.setState(0);
    QCOMPARE(spy.size(), 1);
    controller.reset();
    QCOMPARE(spy.size(), 2);
    QCOMPARE(controller.state(), -1);
}

// The base class declines both an event and an info message, even when they name a network.
void tst_NetworkController::baseIgnoresNotifications()
{
    PlainController controller;
    RpcParams event(RpcParams::EventVerb);
    event.setValue("event_type", "config info");
    event.setValue("network", "eth.0");
    QVERIFY(!controller.handleEvent(event));
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("info_type", "network_info");
    QVERIFY(!controller.handleInfo(info));
}

// Causes are device texts of the form number-dash-text. "011-sim locked" and "124-puk required"
// both give state 5. The bare text "sim locked" gives 0, so the words alone do not select a state.
// Unknown or empty causes give 0.
void tst_NetworkController::causeToState_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("state");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown error") << "200-unknown error" << 0;
    QTest::newRow("not a device text") << "sim locked" << 0;
    QTest::newRow("sim locked") << "011-sim locked" << 5;
    QTest::newRow("puk required") << "124-puk required" << 5;
    QTest::newRow("pin required") << "122-pin required" << 6;
    QTest::newRow("not registered") << "123-not registered" << 2;
    QTest::newRow("not allowed") << "015-not allowed" << 3;
    QTest::newRow("sim missing") << "010-sim missing" << 4;
    QTest::newRow("wrong password") << "100-wrong password" << 1;
    QTest::newRow("timeout") << "117-timeout" << 1;
}

void tst_NetworkController::causeToState()
{
    QFETCH(QString, cause);
    QFETCH(int, state);
    QCOMPARE(TComController::causeToState(cause.toStdString()), state);
}

void tst_NetworkController::enumerationWords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("word");

    // kind "q>"/"a>": value to word; "q<"/"a<": word to value.
    QTest::newRow("quality -1") << "q>" << -1 << "low";
    QTest::newRow("quality 2") << "q>" << 2 << "low";
    QTest::newRow("quality 0") << "q>" << 0 << "very_bad";
    QTest::newRow("quality 5") << "q>" << 5 << "very_high";
    QTest::newRow("quality 9") << "q>" << 9 << "low";
    // An empty or unrecognised quality word gives 2. Matching is case-sensitive, as "High" shows.
    QTest::newRow("quality empty") << "q<" << 2 << "";
    QTest::newRow("quality middle") << "q<" << 3 << "middle";
    QTest::newRow("quality High") << "q<" << 2 << "High";
    // An out-of-range profile value gives "standard".
    QTest::newRow("profile -1") << "a>" << -1 << "standard";
    QTest::newRow("profile 0") << "a>" << 0 << "safe";
    QTest::newRow("profile 2") << "a>" << 2 << "punchy";
    // "Safe" does not match "safe" (value 0), so it falls back to 1, the same value as the empty
    // word.
    QTest::newRow("profile Safe") << "a<" << 1 << "Safe";
    QTest::newRow("profile punchy") << "a<" << 2 << "punchy";
    QTest::newRow("profile empty") << "a<" << 1 << "";
}

// Dispatches on the row's kind to the matching conversion, in the direction the kind names.
void tst_NetworkController::enumerationWords()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(QString, word);
    const std::string text = word.toStdString();
    if (kind == "q>")
        QCOMPARE(TComNetworkController::networkQualityToString(value), text);
    else if (kind == "q<")
        QCOMPARE(TComNetworkController::networkQualityFromString(text), value);
    else if (kind == "a>")
        QCOMPARE(TComNetworkController::ajbProfileToString(value), text);
    else
        QCOMPARE(TComNetworkController::ajbProfileFromString(text), value);
}

// Opening eth.0 with no read flags and no default write sends no request at all, yet it brings the
// state to 0. The later open with an empty name returns false even with every flag set. It changes
// nothing and sends nothing.
void tst_NetworkController::openWithoutNameDoesNothing()
{
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));
    QSignalSpy states(&eth, &TComController::controllerStateChanged);
    QVERIFY(!eth.open("", TComNetworkController::ReadFlagAll, true));
    QCOMPARE(states.size(), 0);
    QCOMPARE(eth.state(), 0);
    QCOMPARE(eth.networkName, std::string("eth.0"));
    QVERIFY(m_dev->requests().empty());
}

// When the default-network write is refused, the open stops there. The state drops from 0 to -1
// with one signal, the old name stays, and no read is sent.
void tst_NetworkController::openRefusedDefaultNetworkKeepsOldName()
{
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));
    m_dev->refuseKey("network", "", "default_network", "115-resource busy");

    QSignalSpy states(&eth, &TComController::controllerStateChanged);
    QVERIFY(!eth.open("eth.1", TComNetworkController::ReadFlagAll, true));
    QCOMPARE(eth.state(), -1);
    QCOMPARE(states.size(), 1);
    QCOMPARE(eth.networkName, std::string("eth.0"));
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;default_network:eth.1;target:network;"));
}

// The read of "cable" fails. The new name is already stored, but the state stays at -1, and
// neither state nor parameter signals are emitted during the open.
void tst_NetworkController::openWithFailedReadStaysClosed()
{
    m_dev->on("PARAM", "", "cable").fail("117-timeout");
    TComEthernetController eth(m_com.get());
    QSignalSpy states(&eth, &TComController::controllerStateChanged);
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);

    QVERIFY(!eth.open("eth.1", TComNetworkController::ReadFlagAll, false));
    QCOMPARE(eth.networkName, std::string("eth.1"));
    QCOMPARE(eth.state(), -1);
    QCOMPARE(states.size(), 0);
    QCOMPARE(params.size(), 0);
    // Signals are live again after the failed open.
    QVERIFY(!eth.signalsBlocked());
    // setMode now emits a parameter signal, which shows the open unblocked signals even on
    // failure.
    eth.setMode(TComEthernetController::ModeManual, false);
    QCOMPARE(params.size(), 1);
}

// The default-network write comes first, then one read addressed to eth.1. The "manual" mode read
// from the device ends up in the mode field.
void tst_NetworkController::openMakesDefaultThenReads()
{
    m_dev->setParam("network", "eth.1", "mode", "manual");
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.1", TComNetworkController::ReadFlagAll, true));
    QCOMPARE(eth.state(), 0);
    QCOMPARE(eth.mode, int(TComEthernetController::ModeManual));
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
    QCOMPARE(payloadOf(m_dev->requests()[0]),
             std::string("PARAM;default_network:eth.1;target:network;"));
    QCOMPARE(m_dev->requests()[1].network, std::string("eth.1"));
    QCOMPARE(m_dev->param("network", "", "default_network"), std::string("eth.1"));
}

// makeDefault needs a name from open. It fails without a request before open and again after
// reset. The total of two requests is one accepted and one refused write.
void tst_NetworkController::makeDefaultNeedsAnOpenController()
{
    TComEthernetController eth(m_com.get());
    QVERIFY(!eth.makeDefault());
    QVERIFY(m_dev->requests().empty());

    QVERIFY(eth.open("eth.2", 0, false));
    QVERIFY(eth.makeDefault());
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;default_network:eth.2;target:network;"));

    m_dev->refuseKey("network", "", "default_network", "109-not supported");
    QVERIFY(!eth.makeDefault());
    eth.reset();
    QVERIFY(!eth.makeDefault());
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
}

// A reinit of the controller's own network with resetIfOwn drops the state to -1. The same reinit
// without resetIfOwn, or a reinit of another network, keeps the state at 0. A refused reinit
// returns false and keeps the state.
void tst_NetworkController::reinit_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<bool>("resetIfOwn");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("state");

    QTest::newRow("own, reset") << "eth.0" << true << false << true << -1;
    QTest::newRow("own, keep") << "eth.0" << false << false << true << 0;
    QTest::newRow("other, reset") << "eth.1" << true << false << true << 0;
    QTest::newRow("own, refused") << "eth.0" << true << true << false << 0;
}

void tst_NetworkController::reinit()
{
    QFETCH(QString, network);
    QFETCH(bool, resetIfOwn);
    QFETCH(bool, refused);
    QFETCH(bool, result);
    QFETCH(int, state);

    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));
    if (refused)
        m_dev->on("DO", "reinit").fail("115-resource busy");

    // The request always carries the given network, not the controller's own, and networkName is
    // never changed.
    QCOMPARE(eth.reinit(network.toStdString(), resetIfOwn), result);
    QCOMPARE(eth.state(), state);
    QCOMPARE(eth.networkName, std::string("eth.0"));
    // lastCause holds the device's error text after a refusal and is empty after success.
    QCOMPARE(eth.rpc().lastCause(), std::string(refused ? "115-resource busy" : ""));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             "DO;action:reinit;network:" + network.toStdString() + ";target:network;");
}

// The controller writes its own target and network keys over those given: "audio" and "eth.9" are
// replaced by "network" and "eth.0".
void tst_NetworkController::setParamsKeepsOwnAddress()
{
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));
    QVERIFY(eth.setParams({{"target", "audio"}, {"network", "eth.9"}, {"dns1", "1.1.1.1"}}, true));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;dns1:1.1.1.1;network:eth.0;target:network;"));

    m_dev->refuseKey("network", "eth.0", "dns2", "105-invalid value");
    QVERIFY(!eth.setParams({{"dns1", "8.8.8.8"}, {"dns2", "x"}}, true));
    // The device applied the other key although the request reports failure.
    QCOMPARE(m_dev->param("network", "eth.0", "dns1"), std::string("8.8.8.8"));
}

// With false as the last argument, the request carries no network key, which suits settings that
// apply to the whole network target.
void tst_NetworkController::setParamWithoutNetwork()
{
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));
    QVERIFY(eth.setParam("ajb_profile", "safe", false));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;ajb_profile:safe;target:network;"));
    std::string value;
    QVERIFY(eth.getParam("ajb_profile", value, false));
    QCOMPARE(value, std::string("safe"));
    QCOMPARE(payloadOf(m_dev->lastRequest()), std::string("PARAM;target:network;GET:ajb_profile;"));
}

// getParams returns the number of keys answered (2 of 3). A key the device lacks comes back with
// an empty value. Refused keys go to the second map together with their cause.
void tst_NetworkController::getParamsSortsRefusals()
{
    m_dev->setParam("network", "eth.0", "mode", "dhcp");
    m_dev->refuseKey("network", "eth.0", "hw_addr", "109-not supported");
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));

    TComNetworkController::ValueMap values;
    TComNetworkController::ValueMap refused;
    QCOMPARE(eth.getParams({"mode", "hw_addr", "dns2"}, values, refused, true), 2);
    QCOMPARE(values, (TComNetworkController::ValueMap{{"dns2", ""}, {"mode", "dhcp"}}));
    QCOMPARE(refused, (TComNetworkController::ValueMap{{"hw_addr", "109-not supported"}}));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:eth.0;target:network;GET:mode;GET:hw_addr;GET:dns2;"));

    // An error reply to the whole request makes getParams return -1 instead of a count.
    m_dev->on("PARAM").errorReply(27);
    values.clear();
    QCOMPARE(eth.getParams({"mode"}, values, refused, true), -1);
}

// getValueList appends to the caller's vector instead of replacing it, and splits the
// comma-separated answer into separate entries.
void tst_NetworkController::getValueListAppendsOffers()
{
    m_dev->setParam("network", "eth.0", "link_mode", "autonegotiation,100baseT-FD,10baseT-HD");
    TComEthernetController eth(m_com.get());
    QVERIFY(eth.open("eth.0", 0, false));

    std::vector<std::string> offers = {"kept"};
    QVERIFY(eth.getValueList("link_mode", offers, true));
    QCOMPARE(offers,
             (std::vector<std::string>{"kept", "autonegotiation", "100baseT-FD", "10baseT-HD"}));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:eth.0;target:network;LIST:link_mode;"));

    // Offers that arrive over several partial replies end up in one list.
    m_dev->on("PARAM", "", "dns1")
        .partial({{"dns1", "a"}})
        .partial({{"dns1", "b"}})
        .reply({{"dns1", "c"}});
    offers.clear();
    QVERIFY(eth.getValueList("dns1", offers, true));
    QCOMPARE(offers, (std::vector<std::string>{"a", "b", "c"}));

    // A refused key makes the call return false and leaves the vector untouched.
    m_dev->refuseKey("network", "eth.0", "gateway", "109-not supported");
    offers.clear();
    QVERIFY(!eth.getValueList("gateway", offers, true));
    QVERIFY(offers.empty());
}

QTEST_GUILESS_MAIN(tst_NetworkController)
#include "tst_networkcontroller.moc"
