// A synchronous call through the facade against the fake device on loopback,
// measured against a bare QTcpSocket ping-pong of the same bytes in the same run.
// Both sides wait the same way (the event loop, woken by socket readiness), so
// the ratio is the cost of our call path: framing, call registry, watcher,
// reply sorting, and the fake device's request handling.
#include "BenchRatio.h"
#include "CCom.h"
#include "FakeDevice.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

RpcParams request()
{
    RpcParams params(RpcParams::ParamVerb);
    params.setValue("target", "general");
    params.addGet("name");
    return params;
}

RpcParams reply()
{
    RpcParams params(RpcParams::ParamVerb);
    params.setValue("name", "Brindlemor");
    params.setValue("return", "OK");
    return params;
}

void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

void BM_FacadeSyncCall(benchmark::State& state)
{
    FakeDevice dev;
    if (!dev.start()) {
        state.SkipWithError("fake device cannot listen");
        return;
    }
    dev.setParam("general", "", "name", "Brindlemor");
    zel::CCom com;
    if (!dev.connectClient(com)) {
        state.SkipWithError("cannot connect");
        return;
    }
    const RpcParams params = request();
    for (auto _ : state) {
        RpcParams answer;
        if (com.sendSyncMsg(params, answer, 1000, 5000) != 0) {
            state.SkipWithError("call failed");
            break;
        }
        benchmark::DoNotOptimize(answer);
        // Requests are logged by the fake device; keep the log from growing.
        dev.clearRequests();
    }
}

void BM_BareSocketPingPong(benchmark::State& state)
{
    const QByteArray requestFrame = FakeDevice::frame(1, RpcMessage::RequestMessage, request());
    const QByteArray replyFrame = FakeDevice::frame(1, RpcMessage::ReplyMessage, reply());
    QTcpServer server;
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    QTcpSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
    QTcpSocket* peer = nullptr;
    waitFor([&] {
        if (!peer && server.hasPendingConnections())
            peer = server.nextPendingConnection();
        return peer && client.state() == QAbstractSocket::ConnectedState;
    });
    peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    QByteArray atPeer;
    QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] {
        atPeer += peer->readAll();
        if (atPeer.size() >= requestFrame.size()) {
            atPeer.remove(0, requestFrame.size());
            peer->write(replyFrame);
        }
    });
    int received = 0;
    QObject::connect(&client, &QTcpSocket::readyRead, &client,
                     [&] { received += int(client.readAll().size()); });

    for (auto _ : state) {
        received = 0;
        client.write(requestFrame);
        waitFor([&] { return received >= replyFrame.size(); });
    }
}

BENCHMARK(BM_FacadeSyncCall)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_BareSocketPingPong)->UseRealTime()->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchratio::Arguments arguments(argc, argv, benchratio::DefaultRepetitions);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    if (benchmark::ReportUnrecognizedArguments(arguments.argc(), arguments.argv()))
        return 1;
    benchratio::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall-clock time is what the operator waits; CPU time (both ends run in
    // this one thread) is what the call path costs, and is far less disturbed
    // by other programs on a shared machine.
    const std::string facade = "BM_FacadeSyncCall/min_time:0.500/real_time";
    const std::string bare = "BM_BareSocketPingPong/min_time:0.500/real_time";
    std::printf("\nsynchronous call / bare ping-pong, fastest and median of the repetitions "
                "(target: within 1.1x)\n");
    for (const auto clock : {benchratio::Clock::Real, benchratio::Clock::Cpu}) {
        const benchratio::Summary ours = benchratio::summaryOf(reporter, facade, clock);
        const benchratio::Summary reference = benchratio::summaryOf(reporter, bare, clock);
        if (ours.runs == 0 || reference.runs == 0 || reference.fastest <= 0)
            continue;
        std::printf("  %-10s %.2fx, %.2fx  (call %.1f us, ping-pong %.1f us, fastest)\n",
                    clock == benchratio::Clock::Real ? "wall-clock" : "CPU",
                    ours.fastest / reference.fastest, ours.median / reference.median,
                    ours.fastest / 1000.0, reference.fastest / 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}
