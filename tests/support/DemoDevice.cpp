#include "DemoDevice.h"

#include "FakeDevice.h"

void loadDemoDevice(FakeDevice& device)
{
    loadDemoSoftkeys(device);
    loadDemoAudio(device);
}
