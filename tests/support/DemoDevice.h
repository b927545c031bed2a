#pragma once

// The demo device: a complete, consistent device for trying the application
// (tools/fakedevice --demo) and for the gallery. Each area of the device UI
// adds what its pages read and answers what they send.

class FakeDevice;

void loadDemoDevice(FakeDevice& device);

// The areas' parts of the demo device, called by loadDemoDevice.
void loadDemoSoftkeys(FakeDevice& device);
void loadDemoStatus(FakeDevice& device);
void loadDemoRecorder(FakeDevice& device);
void loadDemoCalls(FakeDevice& device);
