#include "DemoDevice.h"

#include "FakeDevice.h"

#include <string>

// What the settings page's Network menu reads and changes on the demo
// device: the networks and interfaces come with the status (loadDemoStatus);
// here the device offers double streaming on its secondary IP network, and a
// codec-mode change takes effect the way the device's own setting reads it
// back ("codec_mode"). Call after loadDemoStatus.
void loadDemoSettings(FakeDevice& device)
{
    const std::string options = device.param("general", "", "device_opts");
    device.setParam("general", "", "device_opts",
                    options.empty() ? "ip_dstream_2" : options + ",ip_dstream_2");
    device.setParam("audio", "", "dstream_mode", "enabled");

    // The network menu switches the AoIP module ("double_codec"), then the
    // device's mode; the device reports the new mode as "codec_mode".
    FakeDevice* served = &device;
    device.on("PARAM", "", "ip-codec_mode").compute([served](const FakeDevice::Request& request) {
        const std::string mode = request.value("ip-codec_mode");
        served->setParam("audio", "", "ip-codec_mode", mode);
        served->setParam("audio", "", "codec_mode", mode);
        if (request.has("isdn-codec_mode"))
            served->setParam("audio", "", "isdn-codec_mode", request.value("isdn-codec_mode"));
        return FakeDevice::Values{};
    });
}
