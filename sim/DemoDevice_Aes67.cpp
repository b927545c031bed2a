#include "DemoDevice.h"

#include "FakeDevice.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The module's keys, all with target "audio": a two-interface Merging module,
// locked to the network's clock, receiving three of its eight input slots.
// The addresses are documentation addresses: nothing is ever sent to them.
const std::pair<const char*, const char*> kModuleValues[] = {
    {"rav_manufacturer", "Merging Technologies"},
    {"rav_hardware_name", "RAV-IO OEM Board"},
    {"rav_if_count", "2"},
    {"rav_device_name", "brindlemor-aes67"},
    {"rav_hardware_rev", "C"},
    {"rav_firmware_rev", "1.4.2"},
    {"rav_firmware_ver", "4.2.1"},
    {"rav_rescueos_rev", "1.0.7"},
    {"rav_sample_rate", "48000"},
    {"rav_resolution", "24"},
    {"rav_ptp_domain", "0"},
    {"rav_net_mode", "switch"},
    {"rav_sync_state", "1"},
    {"rav_lock_state", "locked"},
    {"rav_dhcp", "on"},
    {"rav_ip_addr", "192.0.2.41"},
    {"rav_subnet", "255.255.255.0"},
    {"rav_gateway", "192.0.2.1"},
    {"rav_hw_addr", "00:0A:35:00:41:07"},
    {"rav_vlan_id", "1"},
    {"rav_link_state", "on"},
    {"rav_ptp_state", "slave"},
    {"rav_dhcp1", "off"},
    {"rav_ip_addr1", "198.51.100.41"},
    {"rav_subnet1", "255.255.255.0"},
    {"rav_gateway1", ""},
    {"rav_hw_addr1", "00:0A:35:00:41:08"},
    {"rav_vlan_id1", "1"},
    {"rav_link_state1", "off"},
    {"rav_ptp_state1", "disabled"},
    {"rav_delay_min_in", "1"},
    {"rav_delay_max_in", "24000"},
    {"rav_delay_in", "0"},
    {"rav_name_ou", "brindlemor-out"},
    {"rav_mode_ou", "on"},
    {"rav_netif_ou", "0"},
    {"rav_autoconf_ou", "off"},
    {"rav_mc_addr_ou", "239.69.41.1"},
    {"rav_mc_port_ou", "5004"},
    {"rav_autoconf_ou1", "on"},
    {"rav_mc_addr_ou1", "239.69.41.2"},
    {"rav_mc_port_ou1", "5004"},
    {"rav_ch_count_ou", "2"},
    {"rav_ptime_ou", "1.0"},
    // The streams the network offers: id / number of channels / name. Two
    // newsrooms share a name, as two devices of one make often do.
    {"rav_stream_in", "101/2/Studio A,205/8/OB Van 2,310/2/Newsroom,311/2/Newsroom"},
};

// The input slots: id / channel / name, and what the module receives there.
const std::pair<const char*, const char*> kSlots[] = {
    {"101/0/Studio A", "receiving"},
    {"101/1/Studio A", "receiving"},
    {"205/4/OB Van 2", "receiving,receiving warning"},
    {"65535/0/None", "disabled"},
    {"65535/0/None", "disabled"},
    {"65535/0/None", "disabled"},
    {"65535/0/None", "disabled"},
    {"65535/0/None", "disabled"},
};

const std::string kAudio = "audio";
const std::string kNotSet = "101-parameter not set";

// The device keeps the values it offers for a setting apart from the
// setting: a LIST of the key answers the offered values, a GET or a write
// the setting itself, as the table does for every other key.
void offerValues(FakeDevice& device, const std::string& key, const std::string& offered)
{
    FakeDevice* served = &device;
    device.on("PARAM", "", key).compute([served, key, offered](const FakeDevice::Request& request) {
        FakeDevice::Values values;
        const RpcParams& params = request.params;
        for (const std::string& name : params.lists)
            values[name] = name == key ? offered : served->param(kAudio, "", name);
        for (const std::string& name : params.gets)
            values[name] =
                served->hasParam(kAudio, "", name) ? served->param(kAudio, "", name) : kNotSet;
        if (params.lists.empty() && params.gets.empty()) {
            for (const auto& pair : params.values) {
                if (pair.first != "target")
                    served->setParam(kAudio, "", pair.first, pair.second);
            }
        }
        return values;
    });
}

} // namespace

// The AES67 module of the demo device: the option, the module's settings and
// states, the lists it offers, and a slot that starts receiving the stream it
// is given. Call after the areas that set the device's options.
void loadDemoAes67(FakeDevice& device)
{
    const std::string options = device.param("general", "", "device_opts");
    if (options.find("ravenna") == std::string::npos)
        device.setParam("general", "", "device_opts",
                        options.empty() ? "ravenna" : options + ",ravenna");
    for (const auto& value : kModuleValues)
        device.setParam(kAudio, "", value.first, value.second);
    for (std::size_t slot = 0; slot < std::size(kSlots); ++slot) {
        const std::string n = std::to_string(slot);
        device.setParam(kAudio, "", "rav_stream_in" + n, kSlots[slot].first);
        device.setParam(kAudio, "", "rav_status_in" + n, kSlots[slot].second);
        // A slot given a stream receives it; a slot given none is idle.
        FakeDevice* served = &device;
        device.on("PARAM", "", "rav_stream_in" + n)
            .compute([served, n](const FakeDevice::Request& request) {
                if (!request.params.gets.empty()) {
                    FakeDevice::Values values;
                    for (const std::string& name : request.params.gets)
                        values[name] = served->hasParam(kAudio, "", name)
                                           ? served->param(kAudio, "", name)
                                           : kNotSet;
                    return values;
                }
                const std::string stream = request.value("rav_stream_in" + n);
                served->setParam(kAudio, "", "rav_stream_in" + n, stream);
                served->setParam(kAudio, "", "rav_status_in" + n,
                                 stream.rfind("65535/", 0) == 0 ? "disabled" : "receiving");
                return FakeDevice::Values{};
            });
    }
    offerValues(device, "rav_sample_rate", "44100,48000,88200,96000");
    offerValues(device, "rav_resolution", "16,24");
}
