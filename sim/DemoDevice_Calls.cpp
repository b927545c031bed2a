/*
 * Fills the fake device's parameter table with call-page data, then installs compute handlers that
 * answer PIN reads and writes and call set-up and hang-up requests. The PIN handler and the call
 * handlers share one DemoCallState through a shared_ptr that each lambda holds, so the state lives
 * as long as the handlers do. Call progress is not part of the reply: it arrives later as events,
 * sent from single-shot timers that use the device as their context object. Because of that
 * context, a timer still pending when the device is destroyed never fires.
 */
#include "DemoDevice.h"

#include "Conversions.h"
#include "FakeDevice.h"

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

// What the call pages read and what they send: the dialled-number histories,
// the SIP accounts, the Opus bit rates, a second mobile module that asks for
// its PIN (1234), and calls that the device accepts and then reports
// (proceeding, active, negotiating, in sync; released after a hang-up).
namespace {

constexpr const char* kDemoPin = "1234";
constexpr const char* kLockedModule = "mobile.1";

// Holds the state that changes while the demo runs, owned jointly by the handlers installed in
// loadPin and loadCalls.
struct DemoCallState
{
    // Each DO con takes the current value and then increments it, so the first call is "101", the
    // second "102", and so on.
    int nextId = 101;
    // Set once, when the right PIN is written to the locked module, and never cleared, so the
    // module stays unlocked for the rest of the run.
    bool pinAccepted = false;
};

// Builds a list value in the format that joinList produces, which is the format the histories are
// stored in.
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    joinList(items, text);
    return text;
}

void loadHistories(FakeDevice& device)
{
    // The last entry carries the wire's own separators and an escape.
    device.setParam("db", "", "addr-history",
                    joined({"sip:studio-a@sip.brindlemor.net", "sip:newsdesk@10.20.0.14:5062",
                            "sip:remote;transport=tcp@sip.brindlemor.net", "sip:o\\b@host"}));
    device.setParam("db", "", "phone-addr-history",
                    joined({"+441632960123", "+33155550147", "0612345678"}));
}

void loadAccountsAndModules(FakeDevice& device)
{
    // Two streams: the device has a secondary network for the second one.
    const std::string options = device.param("general", "", "device_opts");
    // Appends the stream option only when no ip_dstream_ option is present yet. For example, ""
    // becomes "ip_dstream_1" and "foo" becomes "foo,ip_dstream_1".
    if (options.find("ip_dstream_") == std::string::npos)
        device.setParam("general", "", "device_opts",
                        options.empty() ? "ip_dstream_1" : options + ",ip_dstream_1");
    // Each row gives the network section, then the parameter name, then the value, in the argument
    // order that setParam takes after "network".
    static const char* const kNetworks[][3] = {
        {"", "secondary_network", "wifi.0"},
        {"aoip", "sip_user", "studio-a"},
        {"aoip", "sip_registrar", "sip.brindlemor.net"},
        {"aoip", "sip_user2", "reporter-2"},
        {"aoip", "sip_registrar2", ""},
        {"mobile.0", "operator_long", "Vastel Mobile"},
        {"mobile.0", "operator_short", "VASTEL"},
        {"mobile.0", "msisdn", "+447700900461"},
        {"mobile.1", "registration_state", "registered"},
        {"mobile.1", "operator_long", "Orvane"},
        {"mobile.1", "operator_short", "ORV"},
        {"mobile.1", "msisdn", "+33612345098"},
    };
    for (const auto& row : kNetworks)
        device.setParam("network", row[0], row[1], row[2]);
}

// Reads answer from the table, except the locked module's PIN state; a PIN
// written to the locked module is checked, and once accepted the module
// registers a moment later.
void loadPin(FakeDevice& device, const std::shared_ptr<DemoCallState>& state)
{
    device.on("PARAM", "", "pin").compute([&device, state](const FakeDevice::Request& request) {
        FakeDevice::Values values;
        // Only the module named by kLockedModule can be locked, and only until a PIN has been
        // accepted; every other module always reads as ready.
        const bool locked = request.network == kLockedModule && !state->pinAccepted;
        if (request.has("pin")) {
            // Writing a PIN to a module that needs none is refused with the same answer as a wrong
            // PIN.
            if (!locked)
                return FakeDevice::Values{{"return", "ERROR"}, {"pin", "100-wrong password"}};
            if (request.value("pin") != kDemoPin)
                return FakeDevice::Values{{"return", "ERROR"}, {"pin", "100-wrong password"}};
            state->pinAccepted = true;
            // Registration is reported 1.5 s after the reply. The module's table values are not
            // changed here; only an info message is sent.
            QTimer::singleShot(1500, &device, [&device] {
                device.sendInfo("network_info", kLockedModule,
                                {{"registration_state", "registered"},
                                 {"operator_long", "Orvane"},
                                 {"technology", "LTE"},
                                 {"signal_quality", "18"}});
            });
            return FakeDevice::Values{{"pin", "OK"}};
        }
        bool refused = false;
        for (const std::string& name : request.params.gets) {
            if (name == "pin") {
                values[name] = locked ? "122-pin required" : "ready";
                // A single locked PIN read makes the whole answer ERROR, while the other names
                // still get their values.
                refused = refused || locked;
            } else if (device.hasParam("network", request.network, name)) {
                values[name] = device.param("network", request.network, name);
            } else {
                values[name] = "101-parameter not set";
            }
        }
        values["return"] = refused ? "ERROR" : "OK";
        return values;
    });
}

// The events of a call the device set up, one after the other.
void reportCall(FakeDevice& device, const std::string& id, const std::string& network,
                const std::string& remote, bool voice)
{
    struct Step
    {
        int ms;
        const char* event;
        const char* dspState;
    };
    // Each time counts in ms from when the call was set up, not from the step before, because
    // every timer starts in the same loop.
    static const Step kAoIP[] = {{400, "0100-call proceeding", nullptr},
                                 {1200, "1000-call active", nullptr},
                                 {1600, "dsp_status", "negotiating"},
                                 {2400, "dsp_status", "sync"}};
    static const Step kVoice[] = {{400, "0100-call proceeding", nullptr},
                                  {1600, "1000-call active", nullptr}};
    const auto run = [&](const Step* steps, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const Step step = steps[i];
            // The lambda copies step and the strings, because reportCall returns long before the
            // timers fire.
            QTimer::singleShot(step.ms, &device, [&device, step, id, network, remote] {
                FakeDevice::Values values{
                    {"id", id}, {"network", network}, {"remote_addr", remote}};
                if (step.dspState)
                    values["state"] = step.dspState;
                else if (std::string(step.event) == "1000-call active") {
                    values["codec_tx"] = "OPUS/48000/mono/64000";
                    values["codec_rx"] = "OPUS/48000/mono/64000";
                    values["auto_bitrate"] = "off";
                }
                device.sendEvent(step.event, values);
            });
        }
    };
    // A voice call (comm_link "coord_line") is reported as proceeding and then active, with no
    // dsp_status events.
    if (voice)
        run(kVoice, sizeof kVoice / sizeof kVoice[0]);
    else
        run(kAoIP, sizeof kAoIP / sizeof kAoIP[0]);
}

void loadCalls(FakeDevice& device, const std::shared_ptr<DemoCallState>& state)
{
    device.on("DO", "con").compute([&device, state](const FakeDevice::Request& request) {
        // The reply carries the new id at once; the events for that id follow later from timers.
        const std::string id = std::to_string(state->nextId++);
        reportCall(device, id, request.network, request.value("remote_addr"),
                   request.value("comm_link") == "coord_line");
        return FakeDevice::Values{{"id", id}};
    });
    // The hang-up reply is empty and comes at once; the release event follows 500 ms later with
    // the id and network the request named. The id is not looked up.
    device.on("DO", "dcon").compute([&device](const FakeDevice::Request& request) {
        const FakeDevice::Values values{{"id", request.value("id")}, {"network", request.network}};
        QTimer::singleShot(500, &device,
                           [&device, values] { device.sendEvent("1900-call released", values); });
        return FakeDevice::Values{};
    });
}

} // namespace

void loadDemoCalls(FakeDevice& device)
{
    // One state object is shared by both handlers.
    auto state = std::make_shared<DemoCallState>();
    loadHistories(device);
    loadAccountsAndModules(device);
    loadPin(device, state);
    loadCalls(device, state);
}
