#include "DemoDevice.h"

#include "FakeDevice.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QTimer>

#include <map>
#include <memory>
#include <string>

// What the settings page's status menus read on the demo device: the
// device's identity, the remote access service, the battery pack, the
// interfaces' addressing, link and radio state, the AoIP controller's NAT
// and public address; and, during an AoIP call, the quality reports the
// device sends every two seconds. Call after loadDemoStatus and
// loadDemoCalls.
namespace {

constexpr int ReportIntervalMs = 2000;

// One call being reported: its running totals.
struct ReportedCall
{
    std::string id;
    std::string network;
    int seconds = 0;
    int packets = 0;
    int lost = 0;
    std::unique_ptr<QTimer> timer;
};

struct ReportState
{
    // Calls dialled per network that the device has not brought in sync yet.
    std::map<std::string, int> dialled;
    std::map<std::string, std::unique_ptr<ReportedCall>> calls;
};

void loadValues(FakeDevice& device)
{
    static const char* const kGeneral[][2] = {
        {"serialno", "BM-2403-0117"},
        {"remote_access", "on"},
        {"remote_access_status", "connected"},
        {"battery_manufacturer", "Ferrovolt"},
        {"battery_model", "FV-4S2P"},
        {"battery_serial", "FV24A0613"},
        {"battery_voltage", "15.42"},
        {"battery_current", "-1.26"},
        {"battery_cycles", "137"},
        {"battery_temperature", "31"},
        {"lpc824_version", "1.07"},
    };
    for (const auto& pair : kGeneral)
        device.setParam("general", "", pair[0], pair[1]);
    const std::string options = device.param("general", "", "device_opts");
    if (options.find("remote_access_") == std::string::npos)
        device.setParam("general", "", "device_opts",
                        options.empty() ? "remote_access_1" : options + ",remote_access_1");

    static const char* const kNetworks[][3] = {
        {"aoip", "audio_mode", "SIP"},
        // The AoIP controller's status keys are asked without a network.
        {"", "stun_nat_type", "nat-port-restricted"},
        {"", "public_addr", "203.0.113.45"},
        {"eth.0", "link_mode_neg", "1000baseT-FD"},
        {"mobile.0", "signal_quality_dbm", "-71 dBm"},
        {"wifi.0", "ssid", "Newsroom-5G"},
        {"wifi.0", "local_addr", "172.20.10.4"},
        {"wifi.0", "data_connection", "on"},
        {"wifi.0", "signal_quality_dbm", "-62 dBm"},
    };
    for (const auto& row : kNetworks)
        device.setParam("network", row[0], row[1], row[2]);
}

// Transmit and receive reports of the call's one stream, as the device
// sends them: totals since the call began.
void sendReports(FakeDevice& device, ReportedCall& call)
{
    call.seconds += ReportIntervalMs / 1000;
    call.packets += 100 * ReportIntervalMs / 1000;
    call.lost += call.seconds % 6 == 0 ? 2 : 0;
    const std::string quality = std::to_string(96 - call.seconds % 5);
    const FakeDevice::Values common{{"id", call.id},
                                    {"network", call.network},
                                    {"net-quality", quality},
                                    {"duration", std::to_string(call.seconds)},
                                    {"pkts-total", std::to_string(call.packets)},
                                    {"pkts-lost", std::to_string(call.lost)}};
    FakeDevice::Values tx = common;
    tx["jtr-avg"] = "3";
    tx["jtr-max"] = "11";
    device.sendEvent(Rpc::NotifyTxQualityReport, tx);
    FakeDevice::Values rx = common;
    rx["net-quality"] = std::to_string(98 - call.seconds % 3);
    rx["pkts-discarded"] = "1";
    rx["pkts-duplicated"] = "0";
    rx["pkts-reorderd"] = "2";
    rx["jtr-avg"] = "4";
    rx["jtr-max"] = "14";
    rx["jb-curr"] = "62";
    rx["jb-mark"] = "80";
    device.sendEvent(Rpc::NotifyRxQualityReport, rx);
}

// Follows the calls the client dials and the device's events about them: a
// dialled AoIP call in sync gets reports until the device releases it or the
// client goes. Events a test sends on its own, for calls nobody dialled, get
// none.
void followCalls(FakeDevice& device, const std::shared_ptr<ReportState>& state)
{
    QObject::connect(&device, &FakeDevice::requestReceived, &device, [&device, state](qint32) {
        const FakeDevice::Request request = device.lastRequest();
        if (request.verb == "DO" && request.action == "con" &&
            request.value("comm_link") != "coord_line")
            ++state->dialled[request.network];
    });
    QObject::connect(
        &device, &FakeDevice::notificationSent, &device, [&device, state](const RpcParams& params) {
            if (params.verb != RpcParams::EventVerb)
                return;
            const std::string type = *params.value(Rpc::KeyEventType, true);
            const std::string id = *params.value(Rpc::KeyId, true);
            if (id.empty())
                return;
            if (type == Rpc::NotifyCallDisconnected || type == Rpc::NotifyCallReleased ||
                type == Rpc::NotifyCallLost || type == Rpc::NotifyCallError) {
                state->calls.erase(id);
                return;
            }
            const std::string network = *params.value(Rpc::KeyNetwork, true);
            if (type != Rpc::NotifyDspStatus || *params.value(Rpc::KeyState, true) != "sync" ||
                state->calls.count(id) != 0 || state->dialled[network] <= 0)
                return;
            --state->dialled[network];
            auto call = std::make_unique<ReportedCall>();
            call->id = id;
            call->network = network;
            call->timer = std::make_unique<QTimer>();
            call->timer->setInterval(ReportIntervalMs);
            ReportedCall* reported = call.get();
            QObject::connect(call->timer.get(), &QTimer::timeout, &device,
                             [&device, reported] { sendReports(device, *reported); });
            call->timer->start();
            state->calls[id] = std::move(call);
        });
    QObject::connect(&device, &FakeDevice::clientDisconnected, &device, [state] {
        state->calls.clear();
        state->dialled.clear();
    });
}

} // namespace

void loadDemoStatusMenus(FakeDevice& device)
{
    loadValues(device);
    followCalls(device, std::make_shared<ReportState>());
}
