#include "DemoDevice.h"

#include "FakeDevice.h"

// Ten assignments that a field engineer might well have: page shortcuts on
// the first keys, a contact and an info key, talkback on the lower keys (each
// to a destination its position allows) and one key left free.
void loadDemoSoftkeys(FakeDevice& device)
{
    static const char* const kKeys[][2] = {
        {"softkey1", "C00F01B03"},  // Shortcuts: Home
        {"softkey2", "C00F02B03"},  // Shortcuts: Mixer
        {"softkey3", "C01F01B02"},  // Contacts: Contact 1
        {"softkey4", "C02F01B00"},  // Info: Info 1
        {"softkey5", "C03F01B01"},  // Talk to Stream: 1 Talk Stream1R
        {"softkey6", "C04F05B01"},  // Talk to Speaker: A Talk 1
        {"softkey7", "C00F09B03"},  // Shortcuts: Status
        {"softkey8", ""},           // not assigned
        {"softkey9", "C03F09B01"},  // Talk to Stream: A Talk Stream1R
        {"softkey10", "C03F0DB01"}, // Talk to Stream: B Talk Stream1R
    };
    for (const auto& key : kKeys)
        device.setParam("general", "", key[0], key[1]);
}
