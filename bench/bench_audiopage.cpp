// What the audio page costs while it shows the device's audio levels: the
// fake device on loopback sends an "audio_levels" datagram every 150 ms, with
// every meter moving, and the process's CPU time per level message is taken
// with the page shown and fed (handing the levels to its 20 meters and
// painting them) and with the page hidden and not fed (as the device window
// leaves a page that is not current). Both carry the same device, facade and
// datagram work, so the difference is the page's share.
//
// A shared machine's load comes and goes, and a busy neighbour makes a round
// of wall-clock time worth anything. So the figure is CPU time (which other
// programs do not add to), per message actually sent (a late timer does not
// count as idle time), in short rounds that alternate between shown and
// hidden (ABBA order, so that a slow drift cancels), and the page's cost is
// the median of the differences of neighbouring rounds, with the lowest
// beside it. Run a Release build without sanitizers:
//   build/bench/bench/bench_audiopage
// It runs for about 50 s and prints the share of one core the page costs
// (the target is under 1 %) and how it was taken.

#include "DemoDevice.h"
#include "PageRig.h"
#include "QSelvaneAudioPage.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int PeriodMs = 150;
// Messages per round, and pairs of rounds (one shown, one hidden).
constexpr int Messages = 16;
constexpr int Pairs = 8;
// After the page is shown or hidden: its first full paint, and the meters
// catching up with the levels, are not what it costs per message.
constexpr int SettleMessages = 3;

// Every meter wanders like programme material: a few steps up or down per
// report, between full scale (0) and silence (50).
class MovingLevels
{
public:
    FakeDevice::Values next()
    {
        FakeDevice::Values values;
        for (int i = 0; i < PageRig::LevelCount; ++i) {
            int& level = m_levels[i];
            level += m_random.bounded(-6, 7);
            level = level < 0 ? 0 : level > 50 ? 50 : level;
            const bool input = i < 24;
            values[(input ? "in" : "ou") + std::to_string(input ? i + 1 : i - 23)] =
                std::to_string(level);
        }
        return values;
    }

private:
    QRandomGenerator m_random{150};
    std::array<int, PageRig::LevelCount> m_levels{};
};

double processCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The page on its rig, the datagram sender, and the rounds.
class Rig
{
public:
    bool start(QString& error)
    {
        if (!m_rig.start()) {
            error = m_rig.error();
            return false;
        }
        loadDemoDevice(m_rig.device());
        PageRig::setDeviceEquipment(m_rig.device(), true, "ravenna,record_1");
        m_page = new QSelvaneAudioPage(m_rig.host());
        if (!m_rig.show(m_page)) {
            error = QStringLiteral("the page is not shown");
            return false;
        }
        m_page->resetView();
        if (!m_rig.initializeDevice() || !m_rig.startMatrix() || !m_rig.startAudio()) {
            error = QStringLiteral("the device model does not start");
            return false;
        }
        m_sender.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_sender, &QTimer::timeout, [this] { tick(); });
        m_sender.start(PeriodMs);
        return true;
    }

    void stop()
    {
        m_sender.stop();
        m_rig.stop();
    }

    // One round: switch the page, let it settle, then the CPU time of the
    // next Messages periods over the messages sent in them, in us.
    double round(bool shown)
    {
        if (shown) {
            m_rig.host()->show();
            m_rig.feedLevels(m_page);
        } else {
            m_rig.feedLevels(nullptr);
            m_rig.host()->hide();
        }
        waitForTicks(SettleMessages);
        const int sentBefore = m_sent;
        const int receivedBefore = m_rig.levelEvents();
        const double before = processCpuMicroseconds();
        waitForTicks(Messages);
        const double cpu = processCpuMicroseconds() - before;
        m_lost += (m_sent - sentBefore) - (m_rig.levelEvents() - receivedBefore);
        return cpu / (m_sent - sentBefore);
    }

    int lost() const { return m_lost; }

private:
    void tick()
    {
        m_rig.sendLevels(m_levels.next());
        ++m_sent;
        if (m_sent >= m_until)
            m_loop.quit();
    }

    // Returns right after the count-th message from now has been sent.
    void waitForTicks(int count)
    {
        m_until = m_sent + count;
        m_loop.exec();
    }

    PageRig m_rig;
    QSelvaneAudioPage* m_page = nullptr;
    MovingLevels m_levels;
    QTimer m_sender;
    QEventLoop m_loop;
    int m_sent = 0;
    int m_until = 0;
    int m_lost = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Rig rig;
    QString error;
    if (!rig.start(error)) {
        std::fprintf(stderr, "bench_audiopage: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> shown;
    std::vector<double> hidden;
    std::vector<double> differences;
    for (int pair = 0; pair < Pairs; ++pair) {
        // ABBA: shown first in even pairs, hidden first in odd ones.
        const bool shownFirst = pair % 2 == 0;
        const double first = rig.round(shownFirst);
        const double second = rig.round(!shownFirst);
        const double onShown = shownFirst ? first : second;
        const double onHidden = shownFirst ? second : first;
        shown.push_back(onShown);
        hidden.push_back(onHidden);
        differences.push_back(onShown - onHidden);
        std::printf("pair %2d: CPU per level message, page shown %7.1f us, hidden %7.1f us\n",
                    pair + 1, onShown, onHidden);
    }
    rig.stop();

    // A share of one core: CPU time per message over the 150 ms between two.
    const auto share = [](double microseconds) { return microseconds / (PeriodMs * 10.0); };
    std::printf("\nProcess CPU time per level message (levels every %d ms), %d interleaved pairs "
                "of rounds of %d messages each, after %d messages to settle:\n",
                PeriodMs, Pairs, Messages, SettleMessages);
    std::printf("  page shown:  fastest %.1f us, median %.1f us\n",
                *std::min_element(shown.begin(), shown.end()), median(shown));
    std::printf("  page hidden: fastest %.1f us, median %.1f us\n",
                *std::min_element(hidden.begin(), hidden.end()), median(hidden));
    if (rig.lost() > 0)
        std::printf("  (%d level datagrams were sent but not received)\n", rig.lost());
    std::printf("The audio page costs %.2f %% of one core: the median of the pairs' differences "
                "(lowest %.2f %%; target: under 1 %%)\n",
                share(median(differences)),
                share(*std::min_element(differences.begin(), differences.end())));
    return 0;
}
