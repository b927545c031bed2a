#pragma once

#include "TComController.h"

#include <map>
#include <string>
#include <vector>

class RpcParams;
namespace zel {
class CCom;
}

// Mirrors the device's AES67 audio-over-IP module: identity and versions, its
// one or two network interfaces, the clock, eight input stream slots and the
// output stream. The module is configured through the device's audio target,
// so every request carries "target" = "audio".
//
// One instance per process (instance()). It follows no notification: the
// cache changes only through its own reads, its setters and reset(). The only
// signal is the inherited controllerStateChanged.
class TComRavennaController : public TComController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComRavennaController)

public:
    enum StreamStatus
    {
        StreamUnknown = -1,
        StreamDisabled = 0,
        StreamIdle = 1,
        StreamWaiting = 2,
        StreamTransmitting = 3,
        StreamReceiving = 4,
        StreamReceivingWarning = 5,
        StreamReceivingNoSync = 6,
        StreamReceivingSyncErr = 7,
        StreamAddrCollision = 8,
        StreamNotEnoughDec = 9,
    };
    enum PtpState
    {
        PtpUnknown = -1,
        PtpNotDefined = 0,
        PtpInitializing = 1,
        PtpFaulty = 2,
        PtpDisabled = 3,
        PtpListening = 4,
        PtpPreMaster = 5,
        PtpMaster = 6,
        PtpPassive = 7,
        PtpNotCalibrated = 8,
        PtpSlave = 9,
    };
    enum LockState
    {
        LockUnknown = 0,
        LockUnlocked = 1,
        LockLocking = 2,
        LockLocked = 3,
    };
    enum DhcpMode
    {
        DhcpOff = 0,
        DhcpOn = 1,
        DhcpZeroconf = 2, // reported only; we write "on" or "off"
    };
    enum NetMode
    {
        NetModeSwitch = 0,
        NetModeRedundant = 1,
    };

    static constexpr int InterfaceCount = 2;
    static constexpr unsigned StreamSlotCount = 8;
    static constexpr int NoStreamId = 0xffff;
    // The most channels an offered stream may announce: 64, the largest
    // stream of the AES67 and ST 2110-30 conformance levels. The count sizes
    // the channel choices, so a larger one is no stream's; nor is a slot's
    // channel beyond it.
    static constexpr int MaxStreamChannels = 64;
    static constexpr int RequestTimeoutMs = 5000;

    // One module network interface.
    struct NetInterface
    {
        bool linkState = false;
        int dhcp = DhcpOn;
        int vlanId = 1;
        int ptpState = PtpUnknown;
        std::string ipAddr;
        std::string subnet;
        std::string gateway;
        std::string hwAddr;
    };

    // The output stream's destination on one interface.
    struct StreamOut
    {
        bool autoconfOu = false;
        int mcPortOu = 5004;
        std::string mcAddrOu;
    };

    // One input stream slot, and one item of the list of streams the network
    // offers. Its text form is "id/channel/name".
    struct StreamIn
    {
        int id = NoStreamId;
        int channel = 0;
        int status = StreamUnknown;
        int statusDetail = StreamUnknown;
        std::string name = "None"; // Latin-1

        // Takes id, channel and name from the text form (the name folded from
        // UTF-8). A text without that form fails and changes nothing; the
        // status fields are never touched.
        bool parse(const std::string& text);
        // The text form with the name as stored (Latin-1).
        std::string toString() const;
        // The same network stream and channel under the same name; the
        // status does not count.
        bool sameStream(const StreamIn& other) const;
    };

    // The key table. Interface keys: index 0 for interface 1, 1 for
    // interface 2 (suffix "1").
    static inline const std::string KeyModeOu = "rav_mode_ou";
    static inline const std::string KeyIfCount = "rav_if_count";
    static inline const std::string KeyNetMode = "rav_net_mode";
    static inline const std::string KeySampleRate = "rav_sample_rate";
    static inline const std::string KeyResolution = "rav_resolution";
    static inline const std::string KeyPtpDomain = "rav_ptp_domain";
    static inline const std::string KeyDelayMinIn = "rav_delay_min_in";
    static inline const std::string KeyDelayMaxIn = "rav_delay_max_in";
    static inline const std::string KeyDelayIn = "rav_delay_in";
    static inline const std::string KeyNetifOu = "rav_netif_ou";
    static inline const std::string KeyChCountOu = "rav_ch_count_ou";
    static inline const std::string KeyPtimeOu = "rav_ptime_ou";
    static inline const std::string KeySyncState = "rav_sync_state";
    static inline const std::string KeyLockState = "rav_lock_state";
    static inline const std::string KeyManufacturer = "rav_manufacturer";
    static inline const std::string KeyHardwareName = "rav_hardware_name";
    static inline const std::string KeyDeviceName = "rav_device_name";
    static inline const std::string KeyNameOu = "rav_name_ou";
    static inline const std::string KeyHardwareRev = "rav_hardware_rev";
    static inline const std::string KeyFirmwareVer = "rav_firmware_ver";
    static inline const std::string KeyFirmwareRev = "rav_firmware_rev";
    static inline const std::string KeyRescueosRev = "rav_rescueos_rev";
    static inline const std::string KeyLinkState[InterfaceCount] = {"rav_link_state",
                                                                    "rav_link_state1"};
    static inline const std::string KeyDhcp[InterfaceCount] = {"rav_dhcp", "rav_dhcp1"};
    static inline const std::string KeyVlanId[InterfaceCount] = {"rav_vlan_id", "rav_vlan_id1"};
    static inline const std::string KeyPtpState[InterfaceCount] = {"rav_ptp_state",
                                                                   "rav_ptp_state1"};
    static inline const std::string KeyIpAddr[InterfaceCount] = {"rav_ip_addr", "rav_ip_addr1"};
    static inline const std::string KeySubnet[InterfaceCount] = {"rav_subnet", "rav_subnet1"};
    static inline const std::string KeyGateway[InterfaceCount] = {"rav_gateway", "rav_gateway1"};
    static inline const std::string KeyHwAddr[InterfaceCount] = {"rav_hw_addr", "rav_hw_addr1"};
    static inline const std::string KeyAutoconfOu[InterfaceCount] = {"rav_autoconf_ou",
                                                                     "rav_autoconf_ou1"};
    static inline const std::string KeyMcPortOu[InterfaceCount] = {"rav_mc_port_ou",
                                                                   "rav_mc_port_ou1"};
    static inline const std::string KeyMcAddrOu[InterfaceCount] = {"rav_mc_addr_ou",
                                                                   "rav_mc_addr_ou1"};
    static inline const std::string KeyStreamIn[StreamSlotCount] = {
        "rav_stream_in0", "rav_stream_in1", "rav_stream_in2", "rav_stream_in3",
        "rav_stream_in4", "rav_stream_in5", "rav_stream_in6", "rav_stream_in7"};
    static inline const std::string KeyStatusIn[StreamSlotCount] = {
        "rav_status_in0", "rav_status_in1", "rav_status_in2", "rav_status_in3",
        "rav_status_in4", "rav_status_in5", "rav_status_in6", "rav_status_in7"};
    // Only listed: the streams the network offers.
    static inline const std::string KeyStreamInList = "rav_stream_in";

    static TComRavennaController* instance();

    explicit TComRavennaController(zel::CCom* com);
    ~TComRavennaController() override;

    // The cache. Read freely; change it through the setters.
    bool modeOu = false;
    int ifCount = 1; // never below 1
    int netMode = NetModeSwitch;
    int sampleRate = 48000;
    int resolution = 24;
    int ptpDomain = 0;
    int delayMinIn = 1;
    int delayMaxIn = 24000;
    int delayIn = 512; // below 1: chosen by the module
    int netifOu = 0;   // 0 interface 1, 1 interface 2, 2 both
    int chCountOu = 2;
    float ptimeOu = 1.0f;
    int syncState = 0;
    int lockState = LockUnknown;
    std::string manufacturer; // Latin-1
    std::string hardwareName; // Latin-1
    std::string deviceName;   // Latin-1
    std::string nameOu;       // Latin-1
    std::string hardwareRev;
    std::string firmwareVer;
    std::string firmwareRev;
    std::string rescueosRev;
    NetInterface interfaces[InterfaceCount];
    StreamOut outputs[InterfaceCount];
    StreamIn streamsIn[StreamSlotCount];

    static int streamStatusFromString(const std::string& text);
    static int ptpStateFromString(const std::string& text);

    // Resets a started controller, then reads the keys with the signals
    // blocked; ends in state 0 with one state signal. An empty list starts
    // without a request.
    bool start(const std::vector<std::string>& keys);

    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    bool writeParams(const std::vector<std::string>& keys) override;

    // Requests, all with "target" = "audio".
    int getParams(const std::vector<std::string>& keys, std::map<std::string, std::string>& values,
                  std::map<std::string, std::string>& refused);
    bool setParam(const std::string& key, const std::string& value);
    bool setIntParam(const std::string& key, int value);
    bool setParams(const std::map<std::string, std::string>& values);
    bool getValueList(const std::string& key, std::vector<std::string>& items);
    // The offered streams; an item whose channel count is above
    // MaxStreamChannels is malformed and skipped (one log line per list).
    bool fetchStreamInList(std::vector<StreamIn>& streams);
    bool fetchSampleRateList(std::vector<int>& rates);
    bool fetchResolutionList(std::vector<int>& resolutions);

    // Applies received values key by key, in ascending key order; keys that
    // are not read are skipped. False when a stream slot text was malformed.
    bool applyValues(const std::map<std::string, std::string>& values);
    bool applyParams(const RpcParams& params);

    // Setters: a value equal to the cache succeeds at once. With send, and
    // when the key's own guard allows it, the device is asked first; a
    // refusal leaves the cache untouched and answers false. An interface
    // argument selects interface 1 when even and interface 2 when odd.
    bool setDeviceName(const std::string& name, bool send);
    bool setNetMode(int mode, bool send);
    bool setSampleRate(int hz, bool send);
    bool setResolution(int bits, bool send);
    bool setPtpDomain(int domain, bool send);
    bool setDhcp(int iface, bool on, bool send);
    bool setIpAddr(int iface, const std::string& address, bool send);
    bool setSubnet(int iface, const std::string& mask, bool send);
    bool setGateway(int iface, const std::string& gateway, bool send);
    bool setVlanId(int iface, int id, bool send);
    bool setStreamIn(unsigned slot, const StreamIn& stream, bool send);
    bool setDelayIn(int samples, bool send);
    bool setNameOu(const std::string& name, bool send);
    bool setModeOu(bool on, bool send);
    bool setNetifOu(int ifaces, bool send);
    bool setAutoconfOu(int iface, bool on, bool send);
    bool setMcAddrOu(int iface, const std::string& address, bool send);
    bool setMcPortOu(int iface, int port, bool send);

    // Parsers of the device's texts; they store without sending.
    bool parseManufacturer(const std::string& text);
    bool parseHardwareName(const std::string& text);
    bool parseDeviceName(const std::string& text);
    bool parseIfCount(const std::string& text);
    bool parseNetMode(const std::string& text);
    bool parseSampleRate(const std::string& text);
    bool parseResolution(const std::string& text);
    bool parsePtpDomain(const std::string& text);
    bool parseDhcp(int iface, const std::string& text);
    bool parseIpAddr(int iface, const std::string& text);
    bool parseSubnet(int iface, const std::string& text);
    bool parseGateway(int iface, const std::string& text);
    bool parseHwAddr(int iface, const std::string& text);
    bool parseVlanId(int iface, const std::string& text);
    // A channel above MaxStreamChannels is malformed: the slot stays, one
    // log line, false.
    bool parseStreamIn(unsigned slot, const std::string& text);
    bool parseStatusIn(unsigned slot, const std::string& text);
    // which: 0 lowest, 1 highest, 2 current receiver delay.
    bool parseDelay(int which, const std::string& text);
    bool parseNameOu(const std::string& text);
    bool parseModeOu(const std::string& text);
    bool parseNetifOu(const std::string& text);
    bool parseAutoconfOu(int iface, const std::string& text);
    bool parseMcAddrOu(int iface, const std::string& text);
    bool parseMcPortOu(int iface, const std::string& text);
    bool parseChCountOu(const std::string& text);
    bool parsePtimeOu(const std::string& text);
    bool parseSyncState(const std::string& text);
    bool parseLockState(const std::string& text);
    bool parseLinkState(int iface, const std::string& text);
    bool parsePtpState(int iface, const std::string& text);
    bool parseHardwareRev(const std::string& text);
    bool parseFirmwareVer(const std::string& text);
    bool parseFirmwareRev(const std::string& text);
    bool parseRescueosRev(const std::string& text);

private:
    RpcParams audioRequest() const;
    template <typename T>
    bool store(T& field, const T& value, bool sendIt, const std::string& key,
               const std::string& wire);
    bool setFlag(bool& field, bool value, bool sendIt, const std::string& key);
    bool fetchIntList(const std::string& key, std::vector<int>& values);
    bool wireOf(const std::string& key, std::string& wire) const;
};
