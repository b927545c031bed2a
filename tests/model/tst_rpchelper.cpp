// The request helper against the fake device over loopback sockets.
#include "CCom.h"
#include "DeviceRig.h"
#include "TComRpcHelper.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// Interface name that every request below carries; setParam and refuseKey use the same name so the
// fake device's table answers these requests.
const std::string kNet = "eth.0";

// A "PARAM" request addressed like the network controllers address theirs.
RpcParams networkRequest()
{
    // Holds only the target and network values, with no GET or LIST, so on its own it is a shape
    // that callGet and callMapProgress must reject (rows get-none and progress-none).
    RpcParams request(RpcParams::ParamVerb);
    request.setValue("target", "network");
    request.setValue("network", kNet);
    return request;
}

// Adds one GET per name in the order given; the payloads compared below show GETs and LISTs
// written after the values, and the values sorted by key.
RpcParams getRequest(const std::vector<std::string>& names)
{
    RpcParams request = networkRequest();
    for (const std::string& name : names)
        request.addGet(name);
    return request;
}

RpcParams doRequest(const std::string& action)
{
    // DO requests carry no target or network; the fake device matches them by their action value,
    // as in m_dev->on("DO", "reboot").
    RpcParams request(RpcParams::DoVerb);
    request.setValue("action", action);
    return request;
}

} // namespace

// Each test runs between init, which starts the fake device, and cleanup, which stops it, so
// scripts, refusals and the request log start empty in every test.
class tst_RpcHelper : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusesWithoutSending_data();
    void refusesWithoutSending();
    void callKeepsCauseOfLastFailure();
    void callGet_data();
    void callGet();
    void callCountCountsAppliedKeys_data();
    void callCountCountsAppliedKeys();
    void callMapKeepsExistingKeys();
    void callMapProgressSortsRefusals();
    void callListAppends();
    void callListKeepsExtendedItemsWhole();
    void callListFailsOnRefusal();
    void subscribeSendsOneRequestAndWaitsFiveSeconds();
    void stringHelpers();

private:
};

void tst_RpcHelper::init()
{
    START_FAKE_DEVICE();
}

void tst_RpcHelper::cleanup()
{
    stopDevice();
}

// Malformed requests and a missing facade fail at once: nothing reaches the
// device (a request that was sent would have been logged before the
// synchronous call returned).
void tst_RpcHelper::refusesWithoutSending_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("withFacade");

    QTest::newRow("call with GET names only") << "call-gets" << true;
    QTest::newRow("callGet with two names") << "get-two" << true;
    QTest::newRow("callGet without a name") << "get-none" << true;
    QTest::newRow("callCount without values") << "count-empty" << true;
    QTest::newRow("callMap without values") << "map-empty" << true;
    QTest::newRow("callMapProgress without GET") << "progress-none" << true;
    QTest::newRow("callList without values") << "list-novalues" << true;
    QTest::newRow("callList with two names") << "list-two" << true;
    QTest::newRow("call without facade") << "call" << false;
    QTest::newRow("callGet without facade") << "get" << false;
    QTest::newRow("callCount without facade") << "count" << false;
    QTest::newRow("callMap without facade") << "map" << false;
    QTest::newRow("callMapProgress without facade") << "progress" << false;
    QTest::newRow("callList without facade") << "list" << false;
    QTest::newRow("subscribe without facade") << "subscribe" << false;
}

void tst_RpcHelper::refusesWithoutSending()
{
    QFETCH(QString, shape);
    QFETCH(bool, withFacade);
    // A null facade drives the "without facade" rows: the helper has to refuse before it can send
    // anything.
    TComRpcHelper rpc(withFacade ? m_com.get() : nullptr);

    // This request passes every shape check (target, network, one GET, one LIST), so in the facade
    // rows the only reason to fail is the missing facade.
    RpcParams valid = getRequest({"mode"});
    valid.addList("modes");
    // Seeded with "stale" so the rows that check it prove that a refused callGet clears the output
    // instead of leaving it untouched.
    std::string value = "stale";
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    TComRpcHelper::ValueList items;

    if (shape == "call-gets") {
        // No target or network values: a request made only of GET names counts as malformed.
        RpcParams request(RpcParams::ParamVerb);
        request.addGet("mode");
        QVERIFY(!rpc.call(request, 5000));
    } else if (shape == "get-two") {
        // callGet takes exactly one GET name, so two are refused before sending.
        QVERIFY(!rpc.callGet(getRequest({"mode", "cable"}), value, 5000));
        QCOMPARE(value, std::string());
    } else if (shape == "get-none") {
        QVERIFY(!rpc.callGet(networkRequest(), value, 5000));
    } else if (shape == "count-empty") {
        // A PARAM with no values has nothing to count; -1 is the failure result, distinct from a
        // count of zero.
        QCOMPARE(rpc.callCount(RpcParams(RpcParams::ParamVerb), 5000), -1);
    } else if (shape == "map-empty") {
        // A DO with no action value gives callMap nothing to send.
        QVERIFY(!rpc.callMap(RpcParams(RpcParams::DoVerb), values, 5000));
    } else if (shape == "progress-none") {
        QCOMPARE(rpc.callMapProgress(networkRequest(), values, refused, 5000), -1);
    } else if (shape == "list-novalues") {
        RpcParams request(RpcParams::ParamVerb);
        request.addList("modes");
        // The LIST name is present, but without target and network values the request is still
        // refused.
        QVERIFY(!rpc.callList(request, items, 5000));
    } else if (shape == "list-two") {
        RpcParams request = networkRequest();
        request.addList("modes");
        // callList, like callGet, accepts only one name.
        request.addList("codecs");
        QVERIFY(!rpc.callList(request, items, 5000));
    } else if (shape == "call") {
        QVERIFY(!rpc.call(valid, 5000));
    } else if (shape == "get") {
        QVERIFY(!rpc.callGet(getRequest({"mode"}), value, 5000));
        QCOMPARE(value, std::string());
    } else if (shape == "count") {
        QCOMPARE(rpc.callCount(valid, 5000), -1);
    } else if (shape == "map") {
        QVERIFY(!rpc.callMap(valid, values, 5000));
    } else if (shape == "progress") {
        QCOMPARE(rpc.callMapProgress(valid, values, refused, 5000), -1);
    } else if (shape == "list") {
        RpcParams request = networkRequest();
        request.addList("modes");
        QVERIFY(!rpc.callList(request, items, 5000));
    } else if (shape == "subscribe") {
        QVERIFY(!rpc.subscribe("battery_level"));
    } else {
        QFAIL("unknown shape");
    }
    // The device logs each request it receives and the synchronous call has already returned, so
    // an empty log proves nothing went out; the empty outputs show that a refusal writes nothing.
    QCOMPARE(m_dev->requests().size(), std::size_t(0));
    QVERIFY(values.empty() && refused.empty() && items.empty());
}

void tst_RpcHelper::callKeepsCauseOfLastFailure()
{
    TComRpcHelper rpc(m_com.get());
    // A scripted refusal whose cause text must come back through lastCause.
    m_dev->on("DO", "reboot").fail("115-resource busy");

    QVERIFY(!rpc.call(doRequest("reboot"), 5000));
    QCOMPARE(rpc.lastCause(), std::string("115-resource busy"));

    // The next request starts with a clean cause, whatever its outcome.
    QVERIFY(rpc.call(doRequest("display"), 5000));
    QCOMPARE(rpc.lastCause(), std::string());

    // Leaves a cause behind, so the call on the closed link below shows that even a call that
    // sends nothing starts with a clean cause.
    QVERIFY(!rpc.call(doRequest("reboot"), 5000));
    m_com->close();
    QVERIFY(!rpc.call(doRequest("reboot"), 5000));
    QCOMPARE(rpc.lastCause(), std::string());
    // Two reboots reached the device, not three: after close the last call failed without sending.
    QCOMPARE(m_dev->count("DO", "reboot"), 2);
}

void tst_RpcHelper::callGet_data()
{
    // Rows: table answers from the device table; absent scripts an OK reply without the key;
    // notset leaves the table without the key; refused gives the key a cause; errorframe scripts
    // an error reply.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("value");

    QTest::newRow("value from the table") << "table" << true << "dhcp";
    QTest::newRow("OK without the name") << "absent" << true << "";
    QTest::newRow("parameter not set") << "notset" << true << "";
    QTest::newRow("refused: cause in value") << "refused" << false << "105-invalid value";
    QTest::newRow("error reply") << "errorframe" << false << "";
}

void tst_RpcHelper::callGet()
{
    QFETCH(QString, setup);
    QFETCH(bool, result);
    QFETCH(QString, value);

    if (setup == "table")
        m_dev->setParam("network", kNet, "mode", "dhcp");
    else if (setup == "absent")
        m_dev->on("PARAM", "", "mode").reply({});
    else if (setup == "refused")
        m_dev->refuseKey("network", kNet, "mode", "105-invalid value");
    else if (setup == "errorframe")
        m_dev->on("PARAM", "", "mode").errorReply(27);

    TComRpcHelper rpc(m_com.get());
    std::string out = "stale";
    QCOMPARE(rpc.callGet(getRequest({"mode"}), out, 5000), result);
    QCOMPARE(QString::fromStdString(out), value);
    // A key-level refusal goes into the value, not into lastCause, which stays empty in every row.
    QCOMPARE(rpc.lastCause(), std::string());
    // One request per callGet whatever the outcome, so refusals and error replies are not retried.
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
}

void tst_RpcHelper::callCountCountsAppliedKeys_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("count");

    // Five values go out (local_addr, subnet, gateway, network, target), and each refused key
    // lowers the count by one: 5, 4, 3.
    QTest::newRow("all applied") << "ok" << 5;
    QTest::newRow("one key refused") << "refuse" << 4;
    QTest::newRow("two keys refused") << "refuse2" << 3;
    // An "ERROR" that names no refused key must not read as "all applied".
    QTest::newRow("bare ERROR") << "bare" << -1;
    QTest::newRow("error reply") << "errorframe" << -1;
    // NOK, a return word that is neither OK nor ERROR, also yields -1.
    QTest::newRow("unknown return word") << "nok" << -1;
}

void tst_RpcHelper::callCountCountsAppliedKeys()
{
    QFETCH(QString, setup);
    QFETCH(int, count);

    if (setup == "refuse" || setup == "refuse2")
        m_dev->refuseKey("network", kNet, "subnet", "105-invalid value");
    // The refusals stack: refuse2 adds gateway on top of subnet.
    if (setup == "refuse2")
        m_dev->refuseKey("network", kNet, "gateway", "200-unknown error");
    if (setup == "bare")
        m_dev->on("PARAM").reply({}, "ERROR");
    if (setup == "errorframe")
        m_dev->on("PARAM").errorReply(27);
    if (setup == "nok")
        m_dev->on("PARAM").reply({}, "NOK");

    RpcParams request = networkRequest();
    request.setValue("local_addr", "10.0.0.2");
    request.setValue("subnet", "255.0.0.0");
    request.setValue("gateway", "10.0.0.1");

    TComRpcHelper rpc(m_com.get());
    QCOMPARE(rpc.callCount(request, 5000), count);
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    // Values are written sorted by key, not in the order setValue added them.
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;gateway:10.0.0.1;local_addr:10.0.0.2;network:eth.0;"
                         "subnet:255.0.0.0;target:network;"));
}

void tst_RpcHelper::callMapKeepsExistingKeys()
{
    // The reply carries size 12 as well as path; the caller's own size entry must survive it.
    m_dev->on("DO", "get_project_path").reply({{"path", "/media/a"}, {"size", "12"}});
    m_dev->on("DO", "get_file_size").fail("112-file not found");
    TComRpcHelper rpc(m_com.get());

    // Only keys the map does not hold yet are added, so the reply's "size" does not overwrite
    // "kept".
    TComRpcHelper::ValueMap values = {{"size", "kept"}};
    QVERIFY(rpc.callMap(doRequest("get_project_path"), values, 5000));
    const TComRpcHelper::ValueMap expected = {{"path", "/media/a"}, {"size", "kept"}};
    QCOMPARE(values, expected);

    // A refused DO leaves the map as it was and records the cause.
    QVERIFY(!rpc.callMap(doRequest("get_file_size"), values, 5000));
    QCOMPARE(rpc.lastCause(), std::string("112-file not found"));
    QCOMPARE(values, expected);
}

void tst_RpcHelper::callMapProgressSortsRefusals()
{
    m_dev->setParam("network", kNet, "mode", "manual");
    m_dev->refuseKey("network", kNet, "subnet", "105-invalid value");
    // "dns1" is not in the table: the device answers "101-parameter not set".
    TComRpcHelper rpc(m_com.get());

    TComRpcHelper::ValueMap values = {{"earlier", "x"}};
    TComRpcHelper::ValueMap refused;
    // All three names count as answered: mode with its value, dns1 as an empty value, subnet moved
    // into refused with its cause; "earlier" from before the call is kept.
    QCOMPARE(rpc.callMapProgress(getRequest({"mode", "subnet", "dns1"}), values, refused, 5000), 3);
    const TComRpcHelper::ValueMap expectedValues = {
        {"dns1", ""}, {"earlier", "x"}, {"mode", "manual"}};
    const TComRpcHelper::ValueMap expectedRefused = {{"subnet", "105-invalid value"}};
    QCOMPARE(values, expectedValues);
    QCOMPARE(refused, expectedRefused);

    // All answered: "return" never lands among the values.
    values.clear();
    refused.clear();
    QCOMPARE(rpc.callMapProgress(getRequest({"mode"}), values, refused, 5000), 1);
    QCOMPARE(values, (TComRpcHelper::ValueMap{{"mode", "manual"}}));
    QVERIFY(refused.empty());
}

void tst_RpcHelper::callListAppends()
{
    // In the stored text a backslash escapes the second comma, so the list holds two items: a and
    // b,c.
    m_dev->setParam("network", kNet, "modes", "a,b\\,c");
    TComRpcHelper rpc(m_com.get());

    RpcParams request = networkRequest();
    request.addList("modes");
    TComRpcHelper::ValueList items = {"x"};
    QVERIFY(rpc.callList(request, items, 5000));
    // Items are appended after the caller's "x", with the escaped comma kept inside one item.
    QCOMPARE(items, (TComRpcHelper::ValueList{"x", "a", "b,c"}));
    // The LIST name follows the sorted values.
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:eth.0;target:network;LIST:modes;"));

    // A list the device keeps empty is a success without items.
    m_dev->setParam("network", kNet, "modes", "");
    QVERIFY(rpc.callList(request, items, 5000));
    // Still the three earlier items: nothing appended and nothing cleared.
    QCOMPARE(items.size(), std::size_t(3));
}

void tst_RpcHelper::callListKeepsExtendedItemsWhole()
{
    // Partial replies in the extended format are joined with 0x1D, which is
    // not a list separator: the helper hands the joined text on as one item.
    m_dev->on("PARAM", "", "ssids").partial({{"ssids", "one"}}).ext().reply({{"ssids", "two"}});
    // Plain partial replies split normally: each part becomes its own item, in arrival order.
    m_dev->on("PARAM", "", "codecs").partial({{"codecs", "g711"}}).reply({{"codecs", "opus"}});
    TComRpcHelper rpc(m_com.get());

    RpcParams request = networkRequest();
    request.addList("ssids");
    TComRpcHelper::ValueList items;
    QVERIFY(rpc.callList(request, items, 5000));
    QCOMPARE(items, (TComRpcHelper::ValueList{std::string("one\x1Dtwo")}));

    RpcParams plain = networkRequest();
    plain.addList("codecs");
    items.clear();
    QVERIFY(rpc.callList(plain, items, 5000));
    QCOMPARE(items, (TComRpcHelper::ValueList{"g711", "opus"}));
}

void tst_RpcHelper::callListFailsOnRefusal()
{
    m_dev->refuseKey("network", kNet, "modes", "109-not supported");
    TComRpcHelper rpc(m_com.get());
    RpcParams request = networkRequest();
    request.addList("modes");
    TComRpcHelper::ValueList items;
    // A refused LIST key fails the call and appends nothing.
    QVERIFY(!rpc.callList(request, items, 5000));
    QVERIFY(items.empty());
}

void tst_RpcHelper::subscribeSendsOneRequestAndWaitsFiveSeconds()
{
    TComRpcHelper rpc(m_com.get());
    QVERIFY(rpc.subscribe("battery_level"));
    QVERIFY(rpc.unsubscribe("battery_level"));
    // Each call sends exactly one DO, carrying the info name and the matching action.
    QCOMPARE(m_dev->requests().size(), std::size_t(2));
    QCOMPARE(payloadOf(m_dev->requests()[0]),
             std::string("DO;action:subscribe;info:battery_level;"));
    QCOMPARE(payloadOf(m_dev->requests()[1]),
             std::string("DO;action:unsubscribe;info:battery_level;"));

    // A silent device: the request gives up after five seconds (the call
    // layer ticks once a second, so between five and six, plus slack).
    m_dev->on("DO", "subscribe").noReply();
    QElapsedTimer clock;
    clock.start();
    // No reply ever comes, so only the timeout can end this call.
    QVERIFY(!rpc.subscribe("network_info"));
    // The elapsed milliseconds are printed when the bound check fails, to show how far off the
    // timeout was.
    QVERIFY2(clock.elapsed() >= 4900 && clock.elapsed() < 7500,
             qPrintable(QString::number(clock.elapsed())));
}

void tst_RpcHelper::stringHelpers()
{
    // fromDeviceText and toDeviceText treat device text as UTF-8, while toQString and toStdString
    // treat std::string as Latin-1: the same é is two bytes one way and one byte the other.
    const std::string eAcuteUtf8 = "\xC3\xA9";
    const QString eAcute(QChar(0xE9));
    QCOMPARE(fromDeviceText(eAcuteUtf8), eAcute);
    QCOMPARE(toDeviceText(eAcute), eAcuteUtf8);
    QCOMPARE(toQString(std::string("\xE9")), eAcute);
    QCOMPARE(toStdString(eAcute), std::string("\xE9"));
    // Characters Latin-1 cannot hold become '?' on the way in.
    QCOMPARE(toStdString(QString(QChar(0x20AC))), std::string("?"));
    QCOMPARE(toDeviceText(QStringLiteral("a") + QChar(0x20AC)), std::string("a?"));
    // A UTF-8 sequence beyond Latin-1 from the device stays as its bytes.
    QCOMPARE(fromDeviceText("\xE2\x82\xAC").size(), 3);
    // Texts with NUL bytes keep their length.
    QCOMPARE(toQString(std::string("a\0b", 3)).size(), 3);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(tst_RpcHelper)
#include "tst_rpchelper.moc"
