#include "DemoDevice.h"

#include "CredentialProtection.h"
#include "FakeDevice.h"

#include <algorithm>
#include <string>
#include <vector>

// What the AoIP/SIP settings, the SIP account menus, the codec menus and the
// auto bit rate menu read and change on the demo device: the AoIP module's
// settings and the accounts' names and password (the password kept
// protected, as the device keeps it), the codecs the device offers for each
// algorithm, channel mode and sampling rate, the relay switch, and the Opus
// bit-rate adaptation with its lists. Call after loadDemoStatus and
// loadDemoCalls (their accounts and Opus bit rates are kept).
namespace {

constexpr const char* kDemoSipPassword = "studio-a-secret";

void loadAoIP(FakeDevice& device)
{
    static const char* const kAoIP[][2] = {
        {"audio_mode", "SIP"},
        {"double_codec", "on"},
        {"double_stream", "off"},
        {"stream_pattern", "1-1"},
        {"stun_mode", "on"},
        {"stun_server", "stun.brindlemor.net"},
        {"sip_mode", "on"},
        {"sip_acc_calls", "on"},
        {"sip_chk_calls", "off"},
        {"sip_def_account", "1"},
        {"sip_proxy", ""},
        {"SIP_KA_INTERVAL", "15"},
        {"SIP_KA_TARGET", "1"},
        {"SIP_RE_REG_TO", "300"},
        {"sip_sess_timers", "off"},
        {"drtp_acc_calls", "on"},
        {"drtp_send_only", "off"},
        {"drtp_rtp_port", "9000"},
        {"drtp_rel_timeout", "30"},
        {"rtp_tos", "46"},
        {"MP_ECM_BF_SHIFT", "0"},
        {"sip_use_uport2", "off"},
        {"SIP_UDP_PORT", "5060"},
        {"RTP_START_PORT", "5004"},
        {"sip_display_name", "Studio A"},
        {"sip_auth_user", "studio-a"},
        {"sip_display_name2", "Reporter 2"},
        {"sip_auth_user2", "reporter-2"},
    };
    for (const auto& pair : kAoIP)
        device.setParam("network", "aoip", pair[0], pair[1]);
    QByteArray protectedText;
    const std::string clear = kDemoSipPassword;
    if (encryptPassword(clear.data(), int(clear.size()), &protectedText) > 0)
        device.setParam("network", "aoip", "sip_password", protectedText.toStdString());
}

// One coding the demo device offers: an algorithm with its channel modes,
// sampling rates and bit rates ("*" in a mode or rate: any).
struct Offer
{
    const char* alg;
    const char* modes;
    const char* rates;
    const char* mode;
    const char* rate;
    const char* bitrates;
};

const Offer kOffers[] = {
    {"PCMA", "mono", "48000", "*", "*", "64000"},
    {"PCMU", "mono", "48000", "*", "*", "64000"},
    {"G722", "mono", "48000", "*", "*", "64000"},
    {"MPA2", "mono,dmono,stereo,jstereo", "32000,48000", "mono", "*", "64000,96000,128000"},
    {"MPA2", "", "", "*", "*", "128000,192000,256000"},
    {"AAC-ld", "mono,stereo", "32000,48000", "mono", "*", "64000,96000,128000"},
    {"AAC-ld", "", "", "*", "*", "128000,192000,256000"},
    // Opus bit rates are the ones the call pages offer (loadDemoCalls).
    {"OPUS", "mono,stereo", "48000", "*", "*", nullptr},
    {"L16", "mono,stereo", "32000,48000", "mono", "32000", "512000"},
    {"L16", "", "", "mono", "*", "768000"},
    {"L16", "", "", "stereo", "32000", "1024000"},
    {"L16", "", "", "*", "*", "1536000"},
};

bool fits(const char* pattern, const std::string& value)
{
    return std::string(pattern) == "*" || value == pattern;
}

// The list named by a capability question, narrowed by what it names.
std::string offered(const FakeDevice& device, const FakeDevice::Request& request,
                    const std::string& list)
{
    if (list == "alg") {
        std::vector<std::string> names;
        std::string joined;
        for (const Offer& offer : kOffers) {
            if (std::find(names.begin(), names.end(), offer.alg) != names.end())
                continue;
            names.emplace_back(offer.alg);
            joined += (joined.empty() ? "" : ",") + std::string(offer.alg);
        }
        return joined;
    }
    const std::string alg = request.value("alg");
    for (const Offer& offer : kOffers) {
        if (alg != offer.alg)
            continue;
        if (list == "mode" && *offer.modes)
            return offer.modes;
        if (list == "samplerate" && *offer.rates)
            return offer.rates;
        if (list == "bitrate" && fits(offer.mode, request.value("mode")) &&
            fits(offer.rate, request.value("samplerate")))
            return offer.bitrates ? offer.bitrates : device.param("audio", "", "bitrate");
    }
    return std::string();
}

// Only the capability questions carry "alg".
void loadCodecOffers(FakeDevice& device)
{
    device.setParam("audio", "", "relay", "off");
    const FakeDevice* served = &device;
    device.on("PARAM", "", "alg").compute([served](const FakeDevice::Request& request) {
        FakeDevice::Values values;
        for (const std::string& list : request.params.lists)
            values[list] = offered(*served, request, list);
        return values;
    });
}

// The adaptation's values and the lists of what it may take. A list and a
// value share their name, so the lists are answered here; reads and writes
// of the values go to the table as any other.
void loadAutoBitRate(FakeDevice& device)
{
    static const char* const kValues[][2] = {
        {"abr_calls", "on"},
        {"abr_profile", "standard"},
        {"abr_minbr", "24000"},
        {"abr_maxbr", "128000"},
    };
    for (const auto& pair : kValues)
        device.setParam("audio", "", pair[0], pair[1]);
    FakeDevice* served = &device;
    const auto answer = [served](const FakeDevice::Request& request) {
        static const char* const kLists[][2] = {
            {"abr_profile", "safe,standard,punchy"},
            {"abr_minbr", "12000,16000,24000,32000,48000"},
            {"abr_maxbr", "64000,96000,128000,192000,256000"},
        };
        FakeDevice::Values values;
        for (const std::string& list : request.params.lists) {
            for (const auto& pair : kLists) {
                if (list == pair[0])
                    values[list] = pair[1];
            }
        }
        for (const std::string& name : request.params.gets) {
            values[name] = served->hasParam("audio", "", name) ? served->param("audio", "", name)
                                                               : "101-parameter not set";
        }
        if (request.params.lists.empty() && request.params.gets.empty()) {
            for (const auto& pair : request.params.values) {
                if (pair.first != "target")
                    served->setParam("audio", "", pair.first, pair.second);
            }
        }
        return values;
    };
    for (const char* key : {"abr_profile", "abr_minbr", "abr_maxbr"})
        device.on("PARAM", "", key).compute(answer);
}

} // namespace

void loadDemoSipCoding(FakeDevice& device)
{
    loadAoIP(device);
    loadCodecOffers(device);
    loadAutoBitRate(device);
}
