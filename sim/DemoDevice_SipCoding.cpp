#include "DemoDevice.h"

#include "CredentialProtection.h"
#include "FakeDevice.h"
#include "RpcParams.h"

#include <QTimer>

#include <string>

// What the AoIP/SIP settings, the SIP account menus, the codec menus and the
// auto bit rate menu read and change on the demo device: the AoIP module's
// settings and the accounts' names and password (the password kept
// protected, as the device keeps it), the accounts' registration, the relay
// switch, and the Opus bit-rate adaptation with its lists. The codecs
// offered are loadDemoCodecs'. Call after loadDemoStatus and loadDemoCalls
// (their accounts are kept).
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

// The module's status: its version and each account's registration state
// word (with the cause of a failed one, when there is one). The device
// answers these without a network, and announces an account's registration
// to a client as soon as it subscribes to that account's news.
const char* const kStatusNetwork = "";

void announceRegistration(FakeDevice& device, const std::string& info, const std::string& suffix)
{
    RpcParams news(RpcParams::InfoVerb);
    news.setValue("info_type", info);
    news.setValue("sip_state" + suffix,
                  device.param("network", kStatusNetwork, "sip_state" + suffix));
    const std::string cause = device.param("network", kStatusNetwork, "sip_state_cause" + suffix);
    if (!cause.empty())
        news.setValue("sip_state_cause" + suffix, cause);
    device.sendNotification(news);
}

void loadRegistration(FakeDevice& device)
{
    static const char* const kStatus[][2] = {
        {"aoip_version", "2.4"},
        {"sip_state", "registered"},
        {"sip_state2", "unregistered"},
    };
    for (const auto& pair : kStatus)
        device.setParam("network", kStatusNetwork, pair[0], pair[1]);

    FakeDevice* dev = &device;
    device.on("DO", "subscribe", "info").compute([dev](const FakeDevice::Request& request) {
        const std::string info = request.value("info");
        const char* suffix = info == "sip_registration"    ? ""
                             : info == "sip_registration2" ? "2"
                                                           : nullptr;
        // The news follows the subscription's answer.
        if (suffix) {
            const std::string keySuffix = suffix;
            QTimer::singleShot(
                0, dev, [dev, info, keySuffix] { announceRegistration(*dev, info, keySuffix); });
        }
        return FakeDevice::Values{};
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
    loadRegistration(device);
    device.setParam("audio", "", "relay", "off");
    loadAutoBitRate(device);
}
