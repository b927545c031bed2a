#include "DemoDevice.h"

#include "FakeDevice.h"

#include <string>

// What the Troubleshooting, FTP server and remote access menus read and
// change on the demo device: the event-log level and syslog server (changed
// through the "change_syslog" action), the FTP server, the remote access
// service with level 3 of its option (so an administrator edits every row),
// and the resets, which the device answers at once; a settings or full reset
// puts the log settings back to the device's defaults. The access-level
// passwords come with the identity. Call after loadDemoStatusMenus.
void loadDemoMaintenance(FakeDevice& device)
{
    static const char* const kGeneral[][2] = {
        {"log_level", "6"},
        {"log_addr", "192.0.2.15"},
        {"ftp_address", "ftp.example.net"},
        {"ftp_username", "brindlemor"},
        {"ftp_password", "ftp-demo"},
        {"remote_access_network", "eth.0"},
        {"remote_access_server", "remote.example.net"},
        {"remote_access_pwd", "codec-demo"},
        {"codec_id", "BRM-0117"},
    };
    for (const auto& pair : kGeneral)
        device.setParam("general", "", pair[0], pair[1]);
    if (!device.hasParam("general", "", "remote_access"))
        device.setParam("general", "", "remote_access", "on");
    if (!device.hasParam("general", "", "serialno"))
        device.setParam("general", "", "serialno", "BM-2403-0117");
    const std::string options = device.param("general", "", "device_opts");
    device.setParam("general", "", "device_opts",
                    options.empty() ? "remote_access_3" : options + ",remote_access_3");

    FakeDevice* served = &device;
    device.on("DO", "change_syslog").compute([served](const FakeDevice::Request& request) {
        for (const char* key : {"log_level", "log_addr"}) {
            if (request.has(key))
                served->setParam("general", "", key, request.value(key));
        }
        return FakeDevice::Values{};
    });
    device.on("DO", "reset").compute([served](const FakeDevice::Request& request) {
        const std::string level = request.value("level");
        if (level == "settings" || level == "full") {
            served->setParam("general", "", "log_level", "6");
            served->setParam("general", "", "log_addr", "");
        }
        return FakeDevice::Values{};
    });
}
