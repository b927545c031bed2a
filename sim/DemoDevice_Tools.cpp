#include "DemoDevice.h"

#include "Conversions.h"
#include "FakeDevice.h"

#include <map>
#include <string>
#include <vector>

namespace {

// A few regions with some of their cities, as the device lists its zones.
const std::map<std::string, std::vector<std::string>>& demoZones()
{
    static const std::map<std::string, std::vector<std::string>> zones{
        {"Africa", {"Africa/Cairo", "Africa/Johannesburg", "Africa/Lagos", "Africa/Nairobi"}},
        {"America",
         {"America/Argentina/Buenos_Aires", "America/Chicago", "America/Los_Angeles",
          "America/New_York", "America/Sao_Paulo", "America/Toronto"}},
        {"Asia", {"Asia/Dubai", "Asia/Hong_Kong", "Asia/Kolkata", "Asia/Singapore", "Asia/Tokyo"}},
        {"Australia", {"Australia/Melbourne", "Australia/Perth", "Australia/Sydney"}},
        {"Europe",
         {"Europe/Amsterdam", "Europe/Berlin", "Europe/Brussels", "Europe/Lisbon", "Europe/London",
          "Europe/Madrid", "Europe/Paris", "Europe/Rome", "Europe/Stockholm", "Europe/Zurich"}},
        {"Pacific", {"Pacific/Auckland", "Pacific/Honolulu"}},
    };
    return zones;
}

// As the device sends its lists: escaped, ','-separated.
std::string join(const std::vector<std::string>& items)
{
    std::string text;
    joinList(items, text);
    return text;
}

bool isDemoZone(const std::string& zone)
{
    if (zone == "UTC")
        return true;
    for (const auto& region : demoZones()) {
        for (const std::string& city : region.second) {
            if (city == zone)
                return true;
        }
    }
    return false;
}

const char* const kInputEvents =
    "input_event_none,input_event_r1,input_event_r2,input_event_redial,input_event_release,"
    "input_event_redrel,input_event_redial2,input_event_release2,input_event_redrel2,"
    "input_event_progsoff,input_event_coord1on,input_event_coord2on";
const char* const kRelayStates =
    "relay_state_none,relay_state_r1,relay_state_r2,relay_state_line,relay_state_sync,"
    "relay_state_line2,relay_state_sync2,relay_state_onair";

// A GPIO key is both a value (GET, write) and a list of allowed values
// (LIST): the list is answered here, everything else as the table would.
FakeDevice::Values gpioAnswer(FakeDevice& device, const FakeDevice::Request& request)
{
    const RpcParams& params = request.params;
    FakeDevice::Values answer;
    for (const std::string& name : params.lists)
        answer[name] = name.compare(0, 9, "ext_input") == 0 ? kInputEvents : kRelayStates;
    for (const std::string& name : params.gets) {
        answer[name] = device.hasParam("general", "", name) ? device.param("general", "", name)
                                                            : "101-parameter not set";
    }
    if (params.gets.empty() && params.lists.empty()) {
        for (const auto& pair : params.values) {
            if (pair.first != "target")
                device.setParam("general", "", pair.first, pair.second);
        }
    }
    return answer;
}

} // namespace

// What the Tools and Miscellaneous menus read and change: the GPIO inputs
// and relays with the values each accepts, automatic redialing, the NTP
// server, and the time zones, of which the device takes only those it lists.
// The restart and the access-level passwords need nothing more (the DO is
// answered "OK"; the passwords come with the identity).
void loadDemoTools(FakeDevice& device)
{
    device.setParam("general", "", "ext_input1", "input_event_redial");
    device.setParam("general", "", "ext_input2", "input_event_none");
    device.setParam("general", "", "ext_relay1", "relay_state_onair");
    device.setParam("general", "", "ext_relay2", "relay_state_line");
    FakeDevice* served = &device;
    for (const char* key : {"ext_input1", "ext_input2", "ext_relay1", "ext_relay2"}) {
        device.on("PARAM", "", key).compute([served](const FakeDevice::Request& request) {
            return gpioAnswer(*served, request);
        });
    }

    device.setParam("network", "", "auto_redial_link1", "on");
    device.setParam("network", "", "auto_redial_link2", "off");
    device.setParam("network", "", "auto_redial_attempts", "5");
    device.setParam("network", "", "auto_redial_time", "10");

    device.setParam("general", "", "ntp_addr", "pool.ntp.org");
    device.setParam("general", "", "ntp_addr_custom", "ntp.studio.lan");

    std::vector<std::string> regions;
    for (const auto& region : demoZones())
        regions.push_back(region.first);
    regions.push_back("UTC");
    device.setParam("general", "", "timezone_region_list", join(regions));
    device.setParam("general", "", "timezone", "Europe/Paris");
    device.setParam("db", "", "timezone", "Europe/Paris");
    device.on("PARAM", "", "timezone_city_list").compute([](const FakeDevice::Request& request) {
        const auto region = demoZones().find(request.value("timezone_param"));
        const std::string cities = region == demoZones().end() ? "" : join(region->second);
        return FakeDevice::Values{{"timezone_city_list", cities}};
    });
    device.on("DO", "set_timezone").compute([served](const FakeDevice::Request& request) {
        const std::string zone = request.value("timezone_param");
        if (!isDemoZone(zone))
            return FakeDevice::refusal("105-invalid value");
        served->setParam("general", "", "timezone", zone);
        return FakeDevice::Values{};
    });
}
