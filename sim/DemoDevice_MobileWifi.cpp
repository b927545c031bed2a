#include "DemoDevice.h"

#include "FakeDevice.h"

#include <string>

// What the settings page's mobile and Wi-Fi menus read and write: the modem's
// setting and identity (the PIN-locked second modem of the calls included),
// the radio technologies it offers, the operators a scan finds, and the
// Wi-Fi networks in reach. A LIST of "rat", "plmn" or "ssid" answers the
// offered items, kept in the table under the target "list" (a test changes
// them with setParam("list", network, key, items)); a GET answers the
// setting, and writes go into the table as the device's own defaults do.
namespace {

const std::string kListTarget = "list";

const char* const kMobileValues[][3] = {
    {"mobile.0", "mode", "data"},
    {"mobile.0", "rat", "auto"},
    {"mobile.0", "plmn", "auto"},
    {"mobile.0", "pin_persistent", "on"},
    {"mobile.0", "data_connection", "on"},
    {"mobile.0", "apn", "live.vastel.example"},
    {"mobile.0", "authentication", "CHAP"},
    {"mobile.0", "username", "brindlemor"},
    {"mobile.0", "password", "field-2031"},
    {"mobile.0", "network_quality", "high"},
    {"mobile.0", "ajb_profile", "standard"},
    {"mobile.0", "manufacturer", "Telvance"},
    {"mobile.0", "model", "TX-560 LTE"},
    {"mobile.0", "revision", "TX560.02.14.03"},
    {"mobile.0", "imei", "356938035643809"},
    {"mobile.0", "imsi", "234159876543210"},
    {"mobile.1", "mode", "gsm_voice"},
    {"mobile.1", "rat", "only LTE"},
    {"mobile.1", "plmn", "Orvane"},
    {"mobile.1", "pin_persistent", "off"},
    {"mobile.1", "data_connection", "off"},
    {"mobile.1", "authentication", ""},
    {"mobile.1", "network_quality", "middle"},
    {"mobile.1", "ajb_profile", "safe"},
    {"mobile.1", "manufacturer", "Telvance"},
    {"mobile.1", "model", "TX-580 5G"},
    {"mobile.1", "revision", "TX580.01.03.00"},
    {"mobile.1", "imei", "352099001761481"},
    {"mobile.1", "imsi", "208019876012345"},
    {"wifi.0", "scan", "on"},
    {"wifi.0", "data_connection", "on"},
    {"wifi.0", "ssid", "Brindlemor-Field"},
    {"wifi.0", "authentication", "WPA2-PSK"},
    {"wifi.0", "authentication_custom", "WPA2-PSK"},
    {"wifi.0", "passphrase", "gale-force-9"},
    {"wifi.0", "network_quality", "middle"},
    {"wifi.0", "ajb_profile", "standard"},
};

// The offered items of the keys that are also settings (UTF-8, as the
// device sends them), by network.
const char* const kLists[][3] = {
    {"mobile.0", "rat", "auto,only GSM,only UMTS,only LTE,only LTE 5G"},
    {"mobile.0", "plmn", "Vastel Mobile,Orvane,Kestrel Net"},
    {"mobile.1", "rat", "auto,only GSM,only UMTS,only LTE,only LTE 5G,only 5G"},
    {"mobile.1", "plmn", "Orvane,Vastel Mobile"},
    {"wifi.0", "ssid", "Brindlemor-Field,OB-Van 3,Caf\xC3\xA9 Central,Press Room"},
};

bool isAddressing(const std::string& key)
{
    return key == "target" || key == "network" || key == "cat" || key == "type" ||
           key == "controller_id";
}

// A request naming one of the listed keys, answered as the table would,
// except that a LIST gets the offered items.
FakeDevice::Values serve(FakeDevice& device, const FakeDevice::Request& request)
{
    FakeDevice::Values values;
    const auto table = [&](const std::string& name) {
        return device.hasParam(request.target, request.network, name)
                   ? device.param(request.target, request.network, name)
                   : std::string("101-parameter not set");
    };
    if (!request.params.gets.empty() || !request.params.lists.empty()) {
        for (const std::string& name : request.params.gets)
            values[name] = table(name);
        for (const std::string& name : request.params.lists) {
            const bool listed = device.hasParam(kListTarget, request.network, name);
            values[name] = listed ? device.param(kListTarget, request.network, name) : table(name);
        }
        return values;
    }
    for (const auto& pair : request.params.values) {
        if (!isAddressing(pair.first))
            device.setParam(request.target, request.network, pair.first, pair.second);
    }
    return values;
}

} // namespace

void loadDemoMobileWifi(FakeDevice& device)
{
    for (const auto& row : kMobileValues)
        device.setParam("network", row[0], row[1], row[2]);
    for (const auto& row : kLists)
        device.setParam(kListTarget, row[0], row[1], row[2]);
    FakeDevice* served = &device;
    for (const char* key : {"rat", "plmn", "ssid"}) {
        device.on("PARAM", "", key).compute([served](const FakeDevice::Request& request) {
            return serve(*served, request);
        });
    }
}
