#include "DemoDevice.h"

#include "FakeDevice.h"

#include <initializer_list>
#include <string>
#include <utility>

// The audio settings and routing matrix of a unit set up for an outside
// broadcast: two microphones on phantom power with the limiter in, a line
// source on MIC A (padded), MIC B off; AES3 and USB feeds trimmed, and the
// streams mixed from the microphones. The page's writes land in the same
// table (the fake device keeps every value it is sent).
void loadDemoAudio(FakeDevice& device)
{
    static const char* const kAudio[][2] = {
        // MIC 1, MIC 2 and MIC B unlocked, MIC A locked; the balance of
        // headphone "2 / B" unlocked, of "A" locked.
        {"input_options", "0000002B"},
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
    // Routes: the microphones to every send, AES3 L to stream 1 left, USB
    // and stream 1's receive to stream 2, the player to the voice call and
    // the voice caller to stream 1.
    static const char* const kInputs[24][2] = {
        {"07E0", "MIC 1"},         {"07E0", "MIC 2"},         {"0020", "MIC A"},
        {"0020", "MIC B"},         {"0060", "AES3 L"},        {"001D", "AES3 R"},
        {"0022", "AES67 1"},       {"0020", "AES67 2"},       {"0020", "AES67 3"},
        {"0020", "AES67 4"},       {"0020", "AES67 5"},       {"0020", "AES67 6"},
        {"0020", "AES67 7"},       {"0020", "AES67 8"},       {"011A", "USB L"},
        {"021A", "USB R"},         {"0420", "Player L"},      {"0420", "Player R"},
        {"0020", "Spare"},         {"00E0", "Voice Rx"},      {"0120", "Stream 1 Rx L"},
        {"0220", "Stream 1 Rx R"}, {"0020", "Stream 2 Rx L"}, {"0020", "Stream 2 Rx R"},
    };
    for (int n = 0; n < 24; ++n)
        device.setParam("audio", "", "matrix_in" + std::to_string(n + 1),
                        std::string(kInputs[n][0]) + "," + kInputs[n][1]);
    // "matrix_ou<n>": the inputs routed to output n - 1, bit i for input i.
    // The line outputs carry the far end (stream 1 and the voice caller),
    // AES67 1..4 the microphones and the stream 1 send, USB the microphones
    // and stream 1's receive.
    static const char* const kOutputMasks[12] = {
        "00180000", "00280000",                         // LINE 1, LINE 2
        "00000001", "00000002", "01000000", "02000000", // AES67 1..4
        "00000000", "00000000", "00000000", "00000000", // AES67 5..8
        "00100001", "00200002",                         // USB L, USB R
    };
    for (int n = 13; n <= 24; ++n)
        device.setParam("audio", "", "matrix_ou" + std::to_string(n), kOutputMasks[n - 13]);
    // "matrix_ba<n>": the selection mode of headphone pair n (in use while
    // the headphone mixer is off): balance in bits 0..3, the left sources
    // in 4..9 and the right ones in 10..15 (Stream 1 Tx, Stream 1 Rx,
    // Stream 2 Tx, Stream 2 Rx, Voice Tx, Voice Rx). "1" hears stream 1
    // towards its receive, "2 / B" the voice call, "A" stream 2.
    device.setParam("audio", "", "matrix_ba1", "0C34");
    device.setParam("audio", "", "matrix_ba2", "C306");
    device.setParam("audio", "", "matrix_ba3", "30C8");
    // "matrix_hp<n>": the full mix of pair n, a byte per input 0..29: gain
    // + 32 in bits 0..5 (0 is off), left on in bit 6, right on in bit 7.
    const auto mix = [](std::initializer_list<std::pair<int, int>> bytes) {
        std::string text(60, '0');
        static const char digits[] = "0123456789ABCDEF";
        for (const auto& [input, byte] : bytes) {
            text[size_t(2 * input)] = digits[(byte >> 4) & 0xF];
            text[size_t(2 * input + 1)] = digits[byte & 0xF];
        }
        return text;
    };
    // "1": MIC 1 -6 dB on both sides, MIC 2 -10 dB left, USB set to -20 dB
    // but off, the voice caller -3 dB, stream 1's receive 0 dB and its send
    // -12 dB, each side to its side.
    device.setParam("audio", "", "matrix_hp1",
                    mix({{0, 0xDA},
                         {1, 0x56},
                         {14, 0x0C},
                         {15, 0x0C},
                         {19, 0xDD},
                         {20, 0x60},
                         {21, 0xA0},
                         {24, 0x54},
                         {25, 0x94}}));
    // "2 / B": MIC 1 0 dB, the voice call's send -6 dB and its receive 0 dB.
    device.setParam("audio", "", "matrix_hp2", mix({{0, 0xE0}, {28, 0xDA}, {19, 0xE0}}));
    // "A": AES3 -4 dB (L left, R right), stream 2's receive +3 dB.
    device.setParam("audio", "", "matrix_hp3", mix({{4, 0x5C}, {5, 0x9C}, {22, 0x63}, {23, 0xA3}}));
    device.setParam("audio", "", "matrix_rec1", "00000000");
    device.setParam("audio", "", "matrix_rec2", "00000000");
    device.setParam("audio", "", "matrix_opt", "00000000");
    // Master gains, gain + 128 per byte: Stream 1 -2 dB, Stream 2 0 dB, Voice +3 dB.
    device.setParam("audio", "", "matrix_mgn", "8083807E");
}
