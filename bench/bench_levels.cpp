// The path of one audio-level datagram, from the loopback socket to the
// current page's setAudioLevels: the facade's datagram socket reads and parses
// it, the device window fills its level array and hands it to the home page,
// which sets its stream meters. The reference, in the same run, is a bare
// QUdpSocket that receives the same datagram through the same event loop and
// only reads it. Both sides send with the same QUdpSocket over 127.0.0.1.
//
// The device window stays hidden, so that nothing is painted: the figure is
// the level path itself. Run a Release build without sanitizers:
//   build/bench/bench/bench_levels
// It prints how many times the bare receive the level path takes, in
// wall-clock and in CPU time.

#include "BenchRatio.h"
#include "CCom.h"
#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "QSelvaneWindow.h"
#include "RpcMessage.h"
#include "RpcParams.h"

#include <QApplication>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// A full report, as the device sends it every 150 ms: 24 inputs and 7
// outputs. Output 1 is `send1`, which the home page shows on its first
// stream's transmit meter.
QByteArray levelDatagram(int send1)
{
    RpcParams params(RpcParams::EventVerb);
    params.setValue("event_type", "audio_levels");
    for (int i = 1; i <= 24; ++i)
        params.setValue("in" + std::to_string(i), std::to_string(10 + i % 7));
    params.setValue("ou1", std::to_string(send1));
    for (int i = 2; i <= 7; ++i)
        params.setValue("ou" + std::to_string(i), std::to_string(12 + i));
    return FakeDevice::frame(-1, RpcMessage::NotificationMessage, params);
}

// Two reports that differ in output 1, sent in turn so that each one changes
// what the meter shows.
struct Reports
{
    QByteArray bytes[2] = {levelDatagram(11), levelDatagram(23)};
    int shown[2] = {11, 23};
};

quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return 0;
    return probe.localPort();
}

void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_LevelPath(benchmark::State& state)
{
    FakeDevice device;
    if (!device.start()) {
        state.SkipWithError("the fake device cannot listen");
        return;
    }
    zel::CCom* com = zel::CCom::instance();
    const quint16 port = freeUdpPort();
    if (port == 0 || !device.connectClient(*com, port)) {
        state.SkipWithError("the facade does not connect");
        return;
    }
    auto window = std::make_unique<QSelvaneWindow>();
    window->pageActivated(QSelvane::PageMain);
    QSelvaneBars* meter = window->mainPage->statusPanel()->stream(1)->bars()->upper;

    const Reports reports;
    QUdpSocket sender;
    int turn = 0;
    for (auto _ : state) {
        const int shown = reports.shown[turn];
        sender.writeDatagram(reports.bytes[turn], QHostAddress(QHostAddress::LocalHost), port);
        waitFor([&] { return meter->level1() == shown; });
        turn ^= 1;
    }
    window.reset();
    com->close();
}

void BM_BareReceive(benchmark::State& state)
{
    QUdpSocket receiver;
    if (!receiver.bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        state.SkipWithError("cannot bind");
        return;
    }
    const quint16 port = receiver.localPort();
    bool received = false;
    QByteArray datagram;
    QObject::connect(&receiver, &QUdpSocket::readyRead, [&] {
        while (receiver.hasPendingDatagrams()) {
            datagram.resize(int(receiver.pendingDatagramSize()));
            receiver.readDatagram(datagram.data(), datagram.size());
            received = true;
        }
    });

    const Reports reports;
    QUdpSocket sender;
    int turn = 0;
    for (auto _ : state) {
        received = false;
        sender.writeDatagram(reports.bytes[turn], QHostAddress(QHostAddress::LocalHost), port);
        waitFor([&] { return received; });
        turn ^= 1;
    }
}

BENCHMARK(BM_LevelPath)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_BareReceive)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchratio::Arguments arguments(argc, argv, benchratio::DefaultRepetitions);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    if (benchmark::ReportUnrecognizedArguments(arguments.argc(), arguments.argv()))
        return 1;
    benchratio::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string path = "BM_LevelPath/min_time:0.300/real_time";
    const std::string bare = "BM_BareReceive/min_time:0.300/real_time";
    bool complete = false;
    std::printf("\nOne level datagram to the home page's meters against a bare receive, "
                "fastest and median of the repetitions (target: within 1.5x)\n");
    // Wall-clock time includes the wake-ups of the event loop; CPU time (all
    // in this one thread) is the work alone and the steadier figure on a
    // shared machine.
    for (const auto clock : {benchratio::Clock::Real, benchratio::Clock::Cpu}) {
        const benchratio::Summary ours = benchratio::summaryOf(reporter, path, clock);
        const benchratio::Summary reference = benchratio::summaryOf(reporter, bare, clock);
        if (ours.runs == 0 || reference.runs == 0 || reference.fastest <= 0 ||
            reference.median <= 0)
            continue;
        complete = true;
        std::printf("  %-10s %.2fx, %.2fx  (level path %.1f us, bare receive %.1f us, "
                    "fastest)\n",
                    clock == benchratio::Clock::Real ? "wall-clock" : "CPU",
                    ours.fastest / reference.fastest, ours.median / reference.median,
                    ours.fastest, reference.fastest);
    }
    benchmark::Shutdown();
    if (!complete) {
        std::fprintf(stderr, "bench_levels: a run did not complete\n");
        return 1;
    }
    return 0;
}
