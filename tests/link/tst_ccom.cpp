// The facade against the fake device over loopback sockets.
#include "CCom.h"
#include "FakeDevice.h"
#include "RpcVocabulary.h"

#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

RpcParams makeParams(int verb, const FakeDevice::Values& values,
                     const std::vector<std::string>& gets = {})
{
    RpcParams params(verb);
    for (const auto& pair : values)
        params.setValue(pair.first, pair.second);
    for (const std::string& name : gets)
        params.addGet(name);
    return params;
}

} // namespace

class tst_CCom : public QObject
{
    Q_OBJECT

private slots:
    void connectReportsStateSequence();
    void syncCallReadsTable();
    void syncCallWhenNotConnected();
};

void tst_CCom::connectReportsStateSequence()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    zel::CCom com;
    std::vector<int> states;
    connect(&com, &zel::CCom::stateChanged, this,
            [&](RpcConnection::ConnectionState state) { states.push_back(state); });
    QVERIFY(com.open(dev.host(), dev.port(), 0));
    QTRY_COMPARE(com.connectionState(), RpcConnection::ConnectedState);
    QCOMPARE(states, (std::vector<int>{2, 0, 3}));
    QCOMPARE(com.connection().reconnectCountdown(), -1);
}

void tst_CCom::syncCallReadsTable()
{
    FakeDevice dev;
    FAKE_DEVICE_START(dev);
    dev.setParam("network", "eth.0", "mode", "dhcp");
    zel::CCom com;
    QVERIFY(dev.connectClient(com));
    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    QSignalSpy completed(&com, &zel::CCom::sendSyncMsgCompleted);

    RpcParams reply;
    const RpcParams request =
        makeParams(RpcParams::ParamVerb, {{"target", "network"}, {"network", "eth.0"}}, {"mode"});
    QCOMPARE(com.sendSyncMsg(request, reply, 1000, 5000), 0);
    QCOMPARE(*reply.value("mode"), std::string("dhcp"));
    QCOMPARE(*reply.value("return"), std::string("OK"));
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(completed.size(), 1);
    QVERIFY(com.isIdle());

    const FakeDevice::Request logged = dev.lastRequest();
    QCOMPARE(logged.id, 1);
    QCOMPARE(logged.network, std::string("eth.0"));
    QCOMPARE(logged.params.gets, std::vector<std::string>{"mode"});
}

void tst_CCom::syncCallWhenNotConnected()
{
    zel::CCom com;
    QSignalSpy busy(&com, &zel::CCom::busyStateChanged);
    RpcParams reply(RpcParams::DoVerb);
    reply.setValue("untouched", "yes");
    QCOMPARE(com.sendSyncMsg(makeParams(RpcParams::DoVerb, {{"action", "x"}}), reply, 1000, 5000),
             int(RpcConnection::NotConnectedError));
    QCOMPARE(busy.size(), 0);
    QCOMPARE(*reply.value("untouched"), std::string("yes"));
}

QTEST_GUILESS_MAIN(tst_CCom)
#include "tst_ccom.moc"
