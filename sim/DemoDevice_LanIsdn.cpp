#include "DemoDevice.h"

#include "FakeDevice.h"

// What the LAN and ISDN menus read and write on the demo device: the whole
// addressing of both Ethernet ports (the first on DHCP, the second set by
// hand), their link modes and jitter-buffer settings, and an ISDN line on
// Euro ISDN with its local numbers, served once "isdn.0" is listed among the
// networks. The demo lists no ISDN line, as its pages are shown without one;
// fakedevice --demo --params FILE lists it with the line
// "network - network aoip,eth.0,eth.1,isdn.0,mobile.0,wifi.0".
// The device takes every write as it comes.
void loadDemoLanIsdn(FakeDevice& device)
{
    static const char* const kInterfaces[][3] = {
        {"eth.0", "subnet", "255.255.255.0"},
        {"eth.0", "gateway", "192.168.10.1"},
        {"eth.0", "dns1", "192.168.10.1"},
        {"eth.0", "dns2", "9.9.9.9"},
        {"eth.0", "link_mode", "autonegotiation"},
        {"eth.0", "link_mode_neg", "1000baseT-FD"},
        {"eth.0", "hw_addr", "00:1D:C1:0A:4E:21"},
        {"eth.0", "network_quality", "high"},
        {"eth.0", "ajb_profile", "standard"},
        {"eth.1", "mode", "manual"},
        {"eth.1", "local_addr", "10.20.0.15"},
        {"eth.1", "subnet", "255.255.0.0"},
        {"eth.1", "gateway", "10.20.0.1"},
        {"eth.1", "dns1", "10.20.0.1"},
        {"eth.1", "dns2", ""},
        {"eth.1", "link_mode", "autonegotiation"},
        {"eth.1", "hw_addr", "00:1D:C1:0A:4E:22"},
        {"eth.1", "network_quality", "middle"},
        {"eth.1", "ajb_profile", "safe"},
        {"isdn.0", "protocol", "isdn_udss1"},
        {"isdn.0", "addr_sb0_ch0", "0301234567"},
        {"isdn.0", "addr_sb0_ch1", "0301234568"},
        {"isdn.0", "subaddr_sb0_ch0", "1"},
        {"isdn.0", "subaddr_sb0_ch1", "2"},
        {"isdn.0", "spid", ""},
    };
    for (const auto& row : kInterfaces)
        device.setParam("network", row[0], row[1], row[2]);
    device.setParam("audio", "", "5as", "off");
}
