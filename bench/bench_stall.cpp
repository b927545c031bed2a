// What a device that hangs or floods costs the operator, in the whole main
// window logged in to the demo device.
//
// ThreePagesOnHungDevice: the device stops answering (it keeps the connection
// open and reads, but answers and sends nothing) right after the login; the
// operator then opens three pages from the home page in a row. The figure is
// the time during which input was blocked, summed over the three clicks (a
// click returns only when the requests of its page have ended). Today's
// reference is one time-out per request, about 5 s each.
//
// FloodThenClick: the stand-alone fake device (tools/fakedevice, in its own
// process so that its send buffers do not count) floods the window with
// "reinit" events and 32 KB notifications, 400 a second for 40 s. The figures
// are the growth of this process's resident memory during the flood and 10 s
// after it, and how long a click on a home tile, posted when the flood ends,
// waits until its page is shown, counted from the flood's end (a window that
// has not served it a minute after the end is given up on), and how many
// calls and data links the device model holds after it. Targets: growth
// under 20 MB, the click served within 1 s.
//
// CallFloodThenClick: the same with a flood of call and data-link events, each
// under an id never used before and never released (a device stuck announcing
// calls), 400 a second for 40 s. Target: the memory as flat as for the first
// flood, since the device model keeps a bounded number of connections.
//
// Run a Release build without sanitizers (each run takes about a minute):
//   build/release/bench/bench_stall [--benchmark_filter=Hung|BM_Flood|BM_CallFlood]
// FAKEDEVICE names the fake device program when it is not at
// ../tools/fakedevice/fakedevice from this program.

#include "Brindlemor.h"
#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr quint16 FloodPort = 7112;
constexpr int FloodAfterMs = 8000;
constexpr int FloodMs = 40000;
constexpr int AfterFloodMs = 10000;

constexpr int GiveUpMs = 60000;

// Resident memory of this process in bytes (safe from any thread).
qint64 residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Watches from a thread of its own, so that a window whose event loop serves
// nothing is measured all the same: the peak resident memory during the flood
// and after it, and, when the window has not served the click GiveUpMs after
// the flood's end, the figures so far and the end of the program.
class FloodWatch
{
public:
    explicit FloodWatch(qint64 fakePid) : m_fakePid(fakePid)
    {
        // Heap that an earlier run freed would take the flood's allocations
        // unseen; handed back first, every run starts from what is in use.
        malloc_trim(0);
        m_start = residentBytes();
        m_clock.start();
        m_thread = std::thread([this] { run(); });
    }
    ~FloodWatch() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    void clickServed() { m_served = true; }
    qint64 elapsed() const { return m_clock.elapsed(); }
    qint64 start() const { return m_start; }
    qint64 peakDuring() const { return m_peakDuring; }
    qint64 peakAfter() const { return m_peakAfter; }

private:
    void run()
    {
        while (!m_stop) {
            const qint64 now = m_clock.elapsed();
            std::atomic<qint64>& peak = now < FloodMs ? m_peakDuring : m_peakAfter;
            peak = std::max(peak.load(), residentBytes());
            if (!m_served && now > FloodMs + GiveUpMs) {
                const double mb = 1024.0 * 1024.0;
                std::printf("BM_FloodThenClick gave up: the click was not served %d s after the "
                            "flood ended; growth during the flood %.1f MB, after it %.1f MB\n",
                            GiveUpMs / 1000, double(m_peakDuring - m_start) / mb,
                            double(m_peakAfter - m_start) / mb);
                std::fflush(stdout);
                if (m_fakePid > 0)
                    ::kill(pid_t(m_fakePid), SIGKILL);
                std::_Exit(3);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    qint64 m_fakePid = 0;
    QElapsedTimer m_clock;
    qint64 m_start = 0;
    std::atomic<qint64> m_peakDuring{0};
    std::atomic<qint64> m_peakAfter{0};
    std::atomic<bool> m_served{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void resetProcessObjects()
{
    PopupHelper::closeAllPopups();
    TComDevice::instance()->reset(true);
    TAudioSettings::instance()->reset();
    TMatrixSettings::instance()->reset();
    TComRavennaController::instance()->reset();
    zel::CCom::instance()->close();
}

// The operator logs in; true when the home page came.
bool logIn(QSelvaneWindow* window)
{
    QSelvaneSwitch* level = window->loginPage->levelSwitch(QSelvane::OperatorLevel);
    if (level->isEnabled())
        QTest::mouseClick(level, Qt::LeftButton);
    QTest::mouseClick(window->loginPage->button(), Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    if (!keyboard)
        return false;
    keyboard->lineEdit.setText(QString::fromLatin1(DemoOperatorPassword));
    if (!PopupHelper::closePopup(keyboard, 0))
        return false;
    return window->currentPage == QSelvane::PageMain;
}

void BM_ThreePagesOnHungDevice(benchmark::State& state)
{
    const QSelvaneMainPage::Tile tiles[] = {
        QSelvaneMainPage::TileSettings, QSelvaneMainPage::TileTools, QSelvaneMainPage::TileStatus};
    for (auto _ : state) {
        QTemporaryDir dir;
        FakeDevice dev;
        loadDemoDevice(dev);
        if (!dir.isValid() || !dev.start()) {
            state.SkipWithError("no folder or no device");
            return;
        }
        Brindlemor main(dir.path());
        main.show();
        auto* window = main.findChild<QSelvaneWindow*>();
        if (!QTest::qWaitForWindowExposed(&main) || !window ||
            !dev.connectClient(*zel::CCom::instance(), 1) || !logIn(window)) {
            state.SkipWithError("no login");
            return;
        }
        dev.setHung(true);
        const std::size_t before = dev.requests().size();
        double blockedMs = 0;
        int opened = 0;
        for (QSelvaneMainPage::Tile tile : tiles) {
            window->pageActivated(QSelvane::PageMain);
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(window->mainPage->tileButton(tile), Qt::LeftButton);
            blockedMs += double(clock.nsecsElapsed()) / 1e6;
            opened += window->currentPage != QSelvane::PageMain ? 1 : 0;
        }
        state.SetIterationTime(blockedMs / 1000);
        state.counters["requests"] = double(dev.requests().size() - before);
        state.counters["pages_shown"] = opened;
        resetProcessObjects();
    }
}

QString fakeDeviceProgram()
{
    const QString named = qEnvironmentVariable("FAKEDEVICE");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/../tools/fakedevice/fakedevice")
                           : named;
}

// Waits, serving events, until the fake device's output holds text; the
// output goes to a file, so that the fake device never waits for us to read.
bool waitForOutput(const QString& path, const char* text, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
        },
        timeoutMs);
}

// The flood's counts as the fake device printed them at its end.
QByteArray floodSummary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray all = file.readAll();
    const int at = all.indexOf("flood ended");
    return at < 0 ? QByteArray("flood not ended") : all.mid(at, all.indexOf('\n', at) - at);
}

// Posted like real input, so that it waits behind whatever the window has
// queued; returns the milliseconds until the tile's page was shown, or -1.
double clickServedMs(QSelvaneWindow* window, QSelvaneMainPage::Tile tile, int timeoutMs)
{
    QWidget* button = window->mainPage->tileButton(tile);
    const QPoint at = button->rect().center();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonPress, at, Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier));
    if (!QTest::qWaitFor([&] { return window->currentPage != QSelvane::PageMain; }, timeoutMs))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// floodArgs choose the kind of flood (none: "reinit" and 32 KB notifications).
void floodThenClick(benchmark::State& state, const QStringList& floodArgs)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("fakedevice.out"));
        QProcess fake;
        fake.setStandardOutputFile(output);
        fake.setStandardErrorFile(QProcess::nullDevice());
        fake.start(fakeDeviceProgram(),
                   QStringList{QStringLiteral("--demo"), QStringLiteral("--bind"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                               QString::number(FloodPort), QStringLiteral("--flood-after"),
                               QString::number(FloodAfterMs / 1000.0),
                               QStringLiteral("--flood-for"), QString::number(FloodMs / 1000.0)} +
                       floodArgs);
        if (!dir.isValid() || !waitForOutput(output, "listening", 10000)) {
            state.SkipWithError("the fake device did not start");
            return;
        }
        Brindlemor main(dir.path());
        main.show();
        auto* window = main.findChild<QSelvaneWindow*>();
        zel::CCom* com = zel::CCom::instance();
        if (!QTest::qWaitForWindowExposed(&main) || !window ||
            !com->open(QStringLiteral("127.0.0.1"), FloodPort, 1) ||
            !QTest::qWaitFor(
                [&] { return com->connectionState() == RpcConnection::ConnectedState; }, 10000) ||
            !logIn(window)) {
            state.SkipWithError("no login");
            return;
        }
        if (!waitForOutput(output, "flood started", FloodAfterMs + 10000)) {
            state.SkipWithError("no flood");
            return;
        }
        // From here on the fake device keeps its own time: the flood ends
        // FloodMs later whatever this process is doing.
        FloodWatch watch(fake.processId());
        if (!QTest::qWaitFor([&] { return watch.elapsed() >= FloodMs; }, FloodMs + GiveUpMs)) {
            state.SkipWithError("the event loop never came back");
            return;
        }
        const bool home = window->currentPage == QSelvane::PageMain;
        const double clickMs =
            home ? clickServedMs(window, QSelvaneMainPage::TileSettings, GiveUpMs) : -2;
        watch.clickServed();
        // The click counts from the flood's end, so a window still busy with
        // it when the end came is charged for that too.
        const double servedAfterEndMs = clickMs < 0 ? clickMs : double(watch.elapsed() - FloodMs);
        if (!QTest::qWaitFor([&] { return watch.elapsed() >= FloodMs + AfterFloodMs; },
                             AfterFloodMs + GiveUpMs)) {
            state.SkipWithError("the event loop never came back");
            return;
        }
        const qint64 end = residentBytes();
        watch.stop();
        const qint64 start = watch.start();
        const double mb = 1024.0 * 1024.0;
        state.SetIterationTime(FloodMs / 1000.0);
        state.counters["rss_start_MB"] = double(start) / mb;
        state.counters["growth_during_MB"] = double(watch.peakDuring() - start) / mb;
        state.counters["growth_after_MB"] = double(std::max(watch.peakAfter(), end) - start) / mb;
        state.counters["growth_end_MB"] = double(end - start) / mb;
        // -1: not shown in time; -2: the window had left the home page.
        state.counters["click_after_end_ms"] = servedAfterEndMs;
        state.counters["connected"] = com->connectionState() == RpcConnection::ConnectedState;
        state.counters["device_connections"] = double(TComDevice::instance()->connections.size());
        std::fprintf(stderr, "bench_stall: %s\n", floodSummary(output).constData());
        resetProcessObjects();
        fake.kill();
        fake.waitForFinished(5000);
    }
}

void BM_FloodThenClick(benchmark::State& state)
{
    floodThenClick(state, {});
}

void BM_CallFloodThenClick(benchmark::State& state)
{
    floodThenClick(state, {QStringLiteral("--flood-calls")});
}

} // namespace

BENCHMARK(BM_ThreePagesOnHungDevice)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodThenClick)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_CallFloodThenClick)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
