/*
 * Fills a fake device with the demo's softkeys, recorder and audio settings.
 */
#include "DemoDevice.h"

#include "FakeDevice.h"

void loadDemoDevice(FakeDevice& device)
{
    loadDemoSoftkeys(device);
    loadDemoRecorder(device);
    loadDemoAudio(device);
}
