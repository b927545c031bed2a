#include "DemoDevice.h"

#include "FakeDevice.h"

#include <string>

// What the demo device offers for coding: the one answer to every codec list
// question, whoever asks (the codec menus, the call-profile editor, the call
// pages' Opus bit rates). The algorithms depend on the network asked for
// (ISDN carries the telephone codecs and MPEG only); each algorithm has its
// channel modes and sampling rates, and its bit rates per channel mode and
// sampling rate. An algorithm the network does not carry has no lists there.
// Opus bit rates are the table's "bitrate", which the call pages' tests set.
namespace {

struct Coding
{
    const char* alg;
    bool overIsdn;
    const char* modes;
    const char* rates;
};

const Coding kCodings[] = {
    {"PCMA", true, "mono", "48000"},
    {"PCMU", true, "mono", "48000"},
    {"G722", true, "mono", "48000"},
    {"MPA2", true, "mono,dmono,stereo,jstereo", "32000,48000"},
    {"AAC-ld", false, "mono,stereo", "32000,48000"},
    {"OPUS", false, "mono,stereo", "48000"},
    {"L16", false, "mono,stereo", "32000,44100,48000"},
};

// The bit rates of an algorithm for a channel mode and sampling rate ("*":
// any); the first that fits holds. No list: the table's "bitrate".
struct BitRates
{
    const char* alg;
    const char* mode;
    const char* rate;
    const char* list;
};

const BitRates kBitRates[] = {
    {"PCMA", "*", "*", "64000"},
    {"PCMU", "*", "*", "64000"},
    {"G722", "*", "*", "64000"},
    {"MPA2", "mono", "*", "64000,96000,128000"},
    {"MPA2", "*", "*", "128000,192000,256000"},
    {"AAC-ld", "mono", "*", "64000,96000,128000"},
    {"AAC-ld", "*", "*", "128000,192000,256000"},
    {"OPUS", "*", "*", nullptr},
    // Linear PCM at 16 bits: the rate the channels and sampling rate make.
    {"L16", "mono", "44100", "705600"},
    {"L16", "stereo", "44100", "1411200"},
    {"L16", "mono", "32000", "512000"},
    {"L16", "mono", "*", "768000"},
    {"L16", "stereo", "32000", "1024000"},
    {"L16", "*", "*", "1536000"},
};

bool fits(const char* pattern, const std::string& value)
{
    return std::string(pattern) == "*" || value == pattern;
}

// "ip" or no network: every coding; "isdn": the ones ISDN carries.
bool carried(const Coding& coding, const std::string& network)
{
    return network != "isdn" || coding.overIsdn;
}

const Coding* codingOf(const std::string& alg, const std::string& network)
{
    for (const Coding& coding : kCodings) {
        if (alg == coding.alg)
            return carried(coding, network) ? &coding : nullptr;
    }
    return nullptr;
}

std::string algorithms(const std::string& network)
{
    std::string joined;
    for (const Coding& coding : kCodings) {
        if (carried(coding, network))
            joined += (joined.empty() ? "" : ",") + std::string(coding.alg);
    }
    return joined;
}

std::string bitRates(const FakeDevice& device, const FakeDevice::Request& request)
{
    const std::string alg = request.value("alg");
    for (const BitRates& rates : kBitRates) {
        if (alg == rates.alg && fits(rates.mode, request.value("mode")) &&
            fits(rates.rate, request.value("samplerate")))
            return rates.list ? rates.list : device.param("audio", "", "bitrate");
    }
    return std::string();
}

// The list named by a capability question, narrowed by what it names.
std::string offered(const FakeDevice& device, const FakeDevice::Request& request,
                    const std::string& list)
{
    if (list == "alg")
        return algorithms(request.network);
    const Coding* coding = codingOf(request.value("alg"), request.network);
    if (!coding)
        return std::string();
    if (list == "mode")
        return coding->modes;
    if (list == "samplerate")
        return coding->rates;
    if (list == "bitrate")
        return bitRates(device, request);
    return std::string();
}

} // namespace

void loadDemoCodecs(FakeDevice& device)
{
    // The transmit bit rates the device offers an Opus call.
    device.setParam("audio", "", "bitrate", "32000,48000,64000,96000,128000");
    // Only the capability questions carry "alg".
    const FakeDevice* served = &device;
    device.on("PARAM", "", "alg").compute([served](const FakeDevice::Request& request) {
        FakeDevice::Values values;
        for (const std::string& list : request.params.lists)
            values[list] = offered(*served, request, list);
        return values;
    });
}
