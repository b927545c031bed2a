#pragma once

// The demo device: a complete, consistent device for trying the application
// (tools/fakedevice --demo) and for the gallery. Each area of the device UI
// adds what its pages read and answers what they send.

#include <QString>

class FakeDevice;

void loadDemoDevice(FakeDevice& device);

// The areas' parts of the demo device, called by loadDemoDevice.
void loadDemoSoftkeys(FakeDevice& device);
void loadDemoStatus(FakeDevice& device);
void loadDemoSettings(FakeDevice& device);
void loadDemoRecorder(FakeDevice& device);
void loadDemoAudio(FakeDevice& device);
void loadDemoEditor(FakeDevice& device);
void loadDemoIdentity(FakeDevice& device);
void loadDemoCalls(FakeDevice& device);
void loadDemoBook(FakeDevice& device);
void loadDemoSipCoding(FakeDevice& device);
// The codec lists (algorithms, channel modes, sampling rates, bit rates)
// for every page that asks, and the Opus bit rates of the call pages.
void loadDemoCodecs(FakeDevice& device);
void loadDemoTools(FakeDevice& device);
void loadDemoStartup(FakeDevice& device);
void loadDemoStatusMenus(FakeDevice& device);
void loadDemoAes67(FakeDevice& device);
// The networks' offered items (a modem's RATs, the operators a scan finds,
// the Wi-Fi networks in reach) are kept under the target "list".
void loadDemoMobileWifi(FakeDevice& device);
void loadDemoLanIsdn(FakeDevice& device);
void loadDemoMaintenance(FakeDevice& device);

// The local folder that stands for the demo device's drives (drive, then
// project folder, below it): the recordings' paths point into it and the
// editor's peak files are written there, so that the waveform views read
// them. One per process, removed at exit.
QString demoMediaRoot();

// The demo device's identity and access-level passwords (README names them).
constexpr const char* DemoFirmwareVersion = "1.01.04";
constexpr const char* DemoOperatorPassword = "operator";
constexpr const char* DemoExpertPassword = "expert";
constexpr const char* DemoAdministratorPassword = "admin";
