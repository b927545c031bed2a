#include "DemoDevice.h"

#include "FakeDevice.h"
#include "RpcParams.h"

#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The period the device accepts for level notifications, in milliseconds.
constexpr int MinLevelPeriodMs = 50;
constexpr int MaxLevelPeriodMs = 5000;
constexpr int DefaultLevelPeriodMs = 150;

const char* const kLevelTimerName = "demoLevelTimer";

// Levels are distances below full scale (0 the loudest, 50 the quietest):
// programme on both codecs' sends and returns, a little movement each time.
FakeDevice::Values demoLevels(int tick)
{
    FakeDevice::Values values;
    const auto wobble = [tick](int meter) { return (tick * 3 + meter * 7) % 9; };
    for (int in = 1; in <= 24; ++in)
        values["in" + std::to_string(in)] = std::to_string(10 + in % 6 * 3 + wobble(in));
    for (int ou = 1; ou <= 7; ++ou)
        values["ou" + std::to_string(ou)] = std::to_string(6 + ou * 2 + wobble(30 + ou));
    return values;
}

int periodOf(const std::string& text)
{
    int period = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || period > MaxLevelPeriodMs)
            return DefaultLevelPeriodMs;
        period = period * 10 + (c - '0');
    }
    return std::clamp(period, MinLevelPeriodMs, MaxLevelPeriodMs);
}

int portOf(const std::string& text)
{
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || port > 65535)
            return 0;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : 0;
}

QTimer* levelTimer(FakeDevice& device)
{
    auto* timer = device.findChild<QTimer*>(QLatin1String(kLevelTimerName));
    if (!timer) {
        timer = new QTimer(&device);
        timer->setObjectName(QLatin1String(kLevelTimerName));
        QObject::connect(&device, &FakeDevice::clientDisconnected, timer, &QTimer::stop);
    }
    return timer;
}

// Port 1 asks for the levels over the connection itself; any other port is
// the client's local UDP port; 0 asks for none.
void sendLevelsTo(FakeDevice& device, int port, int tick)
{
    if (port == 1)
        device.sendEvent("audio_levels", demoLevels(tick));
    else
        device.sendLevels(quint16(port), demoLevels(tick));
}

void subscribeLevels(FakeDevice& device, const FakeDevice::Request& request)
{
    QTimer* timer = levelTimer(device);
    timer->stop();
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    const int port = portOf(request.value("port"));
    if (port == 0)
        return;
    auto tick = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, &device,
                     [&device, port, tick] { sendLevelsTo(device, port, (*tick)++); });
    timer->start(periodOf(request.value("period")));
    sendLevelsTo(device, port, (*tick)++);
}

} // namespace

// What the device window's start-up after a login reads and subscribes to:
// the remote numbers and relay states kept for the UI, the subscriptions, the
// audio levels sent at the subscribed period to the subscribed port, and the
// remote numbers a call page stores, announced back as the device does.
void loadDemoStartup(FakeDevice& device)
{
    static const char* const kStored[][2] = {
        {"remote_aoip1", "sip:studio1@radio.example"},
        {"remote_aoip2", "sip:newsdesk@radio.example"},
        {"remote_voice", "+44 20 7946 0958"},
        {"relay1_in", "on"},
        {"relay2_in", "off"},
        {"relay1_out", "off"},
        {"relay2_out", "on"},
    };
    for (const auto& pair : kStored)
        device.setParam("ui", "", pair[0], pair[1]);

    FakeDevice* dev = &device;
    device.on("DO", "subscribe", "event_type").compute([dev](const FakeDevice::Request& request) {
        if (request.value("event_type") == "audio_levels")
            subscribeLevels(*dev, request);
        return FakeDevice::Values{};
    });
    device.on("DO", "unsubscribe", "event_type").compute([dev](const FakeDevice::Request& request) {
        if (request.value("event_type") == "audio_levels")
            levelTimer(*dev)->stop();
        return FakeDevice::Values{};
    });

    // A number chosen on a call page: kept, and announced to every client.
    device.on("INFO", "", "info_type").compute([dev](const FakeDevice::Request& request) {
        if (request.value("info_type") != "remote_numbers")
            return FakeDevice::Values{};
        RpcParams announced(RpcParams::InfoVerb);
        announced.setValue("info_type", "remote_numbers");
        for (const char* key : {"remote_aoip1", "remote_aoip2", "remote_voice"}) {
            if (request.has(key))
                dev->setParam("ui", "", key, request.value(key));
            announced.setValue(key, dev->param("ui", "", key));
        }
        dev->sendNotification(announced);
        return FakeDevice::Values{};
    });
}
