/*
 * Builds the whole demo device by calling each area's loader in turn on one fake device;
 * loadDemoAes67 runs late because it extends the device options that earlier areas write.
 */
#include "DemoDevice.h"

#include "FakeDevice.h"

void loadDemoDevice(FakeDevice& device)
{
    loadDemoSoftkeys(device);
    loadDemoStatus(device);
    loadDemoSettings(device);
    loadDemoRecorder(device);
    loadDemoAudio(device);
    loadDemoEditor(device);
    loadDemoIdentity(device);
    loadDemoCalls(device);
    loadDemoBook(device);
    loadDemoSipCoding(device);
    loadDemoCodecs(device);
    loadDemoTools(device);
    loadDemoStartup(device);
    loadDemoStatusMenus(device);
    loadDemoAes67(device);
    loadDemoMobileWifi(device);
    loadDemoLanIsdn(device);
    loadDemoMaintenance(device);
}
