#include "DemoDevice.h"

#include "FakeDevice.h"

// What the status bar and the home page read after login: a portable codec
// in its docking station, charging, with two AoIP codecs, the recorder, a
// mobile modem and Wi-Fi, both carrying a data link, and Ethernet as the
// default network with its cable plugged in (the second port unplugged).
// Docked, it offers every page: the mixer's AES67 page and inputs, the docked
// soft keys. A parameter line "general - docking_detected no" shows it in the
// field instead.
void loadDemoStatus(FakeDevice& device)
{
    static const char* const kGeneral[][2] = {
        {"device_opts", "ip_dcodec,mobile_1,wifi,record_1"},
        {"docking_detected", "yes"},
        {"battery_level", "76"},
        {"battery_status", "charging"},
        {"battery_remaining", "185"},
    };
    for (const auto& pair : kGeneral)
        device.setParam("general", "", pair[0], pair[1]);

    static const char* const kNetworks[][3] = {
        {"", "network", "aoip,eth.0,eth.1,mobile.0,wifi.0"},
        {"", "default_network", "eth.0"},
        {"", "secondary_network", "aoip"},
        {"aoip", "jitterab", "on"},
        {"eth.0", "mode", "dhcp"},
        {"eth.0", "cable", "plugged"},
        {"eth.0", "local_addr", "192.168.10.24"},
        {"eth.1", "mode", "dhcp"},
        {"eth.1", "cable", "unplugged"},
        {"mobile.0", "pin", "ready"},
        {"mobile.0", "registration_state", "registered"},
        {"mobile.0", "signal_quality", "21"},
        {"mobile.0", "technology", "LTE"},
        {"mobile.0", "data_connection_state", "active"},
        {"mobile.0", "id", "41"}, // the running data link
        {"wifi.0", "signal_quality", "-62"},
        {"wifi.0", "data_connection_state", "active"},
        {"wifi.0", "id", "42"},
    };
    for (const auto& row : kNetworks)
        device.setParam("network", row[0], row[1], row[2]);

    static const char* const kCodecs[][2] = {
        {"codec_mode", "cmode_double"},
        {"coord_mode", "disabled"},
        {"codec", "OPUS/48000/mono/64000"},
        {"dcodec_1", "MPA2/48000/stereo/128000/0"},
        {"dcodec_2", "G722"},
        {"dstream_mode", "disabled"},
        {"aes67_reset", "off"},
    };
    for (const auto& pair : kCodecs)
        device.setParam("audio", "", pair[0], pair[1]);
}
