#include "DemoDevice.h"

#include "FakeDevice.h"

#include <string>

// The audio settings and routing matrix of a unit set up for an outside
// broadcast: two microphones on phantom power with the limiter in, a line
// source on MIC A (padded), MIC B off; AES3 and USB feeds trimmed, and the
// streams mixed from the microphones. The page's writes land in the same
// table (the fake device keeps every value it is sent).
void loadDemoAudio(FakeDevice& device)
{
    static const char* const kAudio[][2] = {
        {"input_options", "0000000B"}, // MIC 1, MIC 2 and MIC B unlocked, MIC A locked
        {"limiter_threshold", "-9"},
        {"input1", "on"},
        {"input1_gain", "24"},
        {"input1_level", "0"},
        {"input1_power", "48V"},
        {"input1_limiter", "on"},
        {"input1_filter", "on"},
        {"input1_pad", "off"},
        {"input2", "on"},
        {"input2_gain", "-8"},
        {"input2_level", "0"},
        {"input2_power", "48V"},
        {"input2_limiter", "on"},
        {"input2_filter", "off"},
        {"input2_pad", "off"},
        {"input3", "on"},
        {"input3_gain", "0"},
        {"input3_level", "-6"},
        {"input3_power", "off"},
        {"input3_limiter", "off"},
        {"input3_pad", "on"},
        {"input4", "off"},
        {"input4_gain", "30"},
        {"input4_level", "0"},
        {"input4_power", "off"},
        {"input4_limiter", "off"},
        {"input4_pad", "off"},
        {"lineout1_level", "16"},
        {"lineout2_level", "20"},
        {"drc_state", "off"},
        {"drc_lim_threshold", "-2"},
        {"drc_threshold_cmp", "-3"},
        {"drc_ratio_cmp", "2.0"},
        {"drc_attack", "0"},
    };
    for (const auto& pair : kAudio)
        device.setParam("audio", "", pair[0], pair[1]);

    // "matrix_in<n>": gain code (dB + 32) in bits 0..5, the routes to the
    // stream and voice sends (outputs 0..4) in bits 6..10, then the name.
    static const char* const kInputs[24][2] = {
        {"07E0", "MIC 1"},         {"07E0", "MIC 2"},         {"0020", "MIC A"},
        {"0020", "MIC B"},         {"0020", "AES3 L"},        {"001D", "AES3 R"},
        {"0022", "AES67 1"},       {"0020", "AES67 2"},       {"0020", "AES67 3"},
        {"0020", "AES67 4"},       {"0020", "AES67 5"},       {"0020", "AES67 6"},
        {"0020", "AES67 7"},       {"0020", "AES67 8"},       {"001A", "USB L"},
        {"001A", "USB R"},         {"0020", "Player L"},      {"0020", "Player R"},
        {"0020", "Spare"},         {"0020", "Voice Rx"},      {"0020", "Stream 1 Rx L"},
        {"0020", "Stream 1 Rx R"}, {"0020", "Stream 2 Rx L"}, {"0020", "Stream 2 Rx R"},
    };
    for (int n = 0; n < 24; ++n)
        device.setParam("audio", "", "matrix_in" + std::to_string(n + 1),
                        std::string(kInputs[n][0]) + "," + kInputs[n][1]);
    for (int n = 13; n <= 24; ++n)
        device.setParam("audio", "", "matrix_ou" + std::to_string(n), "00000000");
    for (int n = 1; n <= 3; ++n) {
        device.setParam("audio", "", "matrix_hp" + std::to_string(n), std::string(60, '0'));
        device.setParam("audio", "", "matrix_ba" + std::to_string(n), "0006");
    }
    device.setParam("audio", "", "matrix_rec1", "00000000");
    device.setParam("audio", "", "matrix_rec2", "00000000");
    device.setParam("audio", "", "matrix_opt", "00000000");
    // Master gains, gain + 128 per byte: Stream 1 -2 dB, Stream 2 0 dB, Voice +3 dB.
    device.setParam("audio", "", "matrix_mgn", "8083807E");
}
