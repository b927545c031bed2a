#include "DemoDevice.h"

#include "FakeDevice.h"

void loadDemoDevice(FakeDevice& device)
{
    Q_UNUSED(device);
}
