/*
 * Declares the AoIP controller: a cache of public fields and two SIP accounts, filled from device
 * wire text and written back through a static parameter table. Each row of that table ties a key
 * to a member, a wire formatter, a parser and a reset value. Callers change a field through its
 * set function, which may send it first. Parse functions store wire text, and fetch functions read
 * one key. The overrides hook the cache into the base controller's open, reset, read, write and
 * notification paths, and the private helpers route keys between the table and the accounts.
 */
#pragma once

#include "TComNetworkController.h"
#include "TComSipAccount.h"

#include <string>
#include <vector>

// Mirrors the device's audio-over-IP interface (the network "aoip"): SIP and
// direct-RTP settings, STUN, the double-codec and double-streaming settings,
// the jitter-buffer mode, packet replication, the AoIP version and two SIP
// accounts. Values are stored silently: listeners follow
// controllerStateChanged and read the fields. The status keys (registration
// states, NAT type, public address, version) are read without the "network"
// key; SIP passwords travel only in protected form.
class TComAoIPController : public TComNetworkController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComAoIPController)

public:
    // Wire text is "SIP", "RTP" and "MC" for 0, 1 and 2; unknown text or values map to
    // AudioModeSip.
    enum AudioMode
    {
        AudioModeSip = 0,
        AudioModeRtp = 1,
        AudioModeMulticast = 2,
    };
    // Wire text is "1-1", "1-2", "2-3" and "1-3" in this order; anything else maps to
    // StreamDiversity.
    enum StreamPattern
    {
        StreamDiversity = 0,
        StreamBonding5050 = 1,
        StreamBonding6633 = 2,
        StreamBonding3366 = 3,
    };
    // Sent under MP_ECM_BF_SHIFT as "0", "1" and "2".
    enum PacketReplication
    {
        ReplicationNone = 0,
        ReplicationShortDelay = 1,
        ReplicationInterleaved = 2,
    };
    // NatFailure to NatPortRestricted must stay consecutive and in the order of the word table in
    // natTypeFromString, which returns NatFailure plus the index of the matching word. Text that
    // matches no word gives NatUnknown.
    enum NatType
    {
        NatUnknown = 0,
        NatFailure = 1,
        NatOpen = 2,
        NatBlocked = 3,
        NatSymmetricUdp = 4,
        NatFullCone = 5,
        NatSymmetric = 6,
        NatRestricted = 7,
        NatPortRestricted = 8,
    };

    // Keys are compared exactly here, and some are upper case on the wire. Keys ending in 2 belong
    // to the second account.
    static inline const std::string KeySipState = "sip_state";
    // The cause keys are read only from registration notifications in handleInfo and are not in
    // the readAll list.
    static inline const std::string KeySipStateCause = "sip_state_cause";
    static inline const std::string KeySipRegistrar = "sip_registrar";
    static inline const std::string KeySipUser = "sip_user";
    static inline const std::string KeySipDisplayName = "sip_display_name";
    static inline const std::string KeySipAuthUser = "sip_auth_user";
    static inline const std::string KeySipPassword = "sip_password";
    static inline const std::string KeySipState2 = "sip_state2";
    static inline const std::string KeySipStateCause2 = "sip_state_cause2";
    static inline const std::string KeySipRegistrar2 = "sip_registrar2";
    static inline const std::string KeySipUser2 = "sip_user2";
    static inline const std::string KeySipDisplayName2 = "sip_display_name2";
    static inline const std::string KeySipAuthUser2 = "sip_auth_user2";
    static inline const std::string KeySipPassword2 = "sip_password2";
    static inline const std::string KeyAudioMode = "audio_mode";
    static inline const std::string KeyDoubleCodec = "double_codec";
    static inline const std::string KeyDoubleStream = "double_stream";
    static inline const std::string KeyStreamPattern = "stream_pattern";
    static inline const std::string KeySipMode = "sip_mode";
    static inline const std::string KeySipAccCalls = "sip_acc_calls";
    static inline const std::string KeySipChkCalls = "sip_chk_calls";
    static inline const std::string KeySipUseUport2 = "sip_use_uport2";
    static inline const std::string KeySipProxy = "sip_proxy";
    // Upper-case keys like this one must keep their case, since every comparison of keys is exact.
    static inline const std::string KeySipKaInterval = "SIP_KA_INTERVAL";
    static inline const std::string KeySipKaTarget = "SIP_KA_TARGET";
    static inline const std::string KeySipDefAccount = "sip_def_account";
    static inline const std::string KeySipReRegTo = "SIP_RE_REG_TO";
    static inline const std::string KeySipUdpPort = "SIP_UDP_PORT";
    static inline const std::string KeyRtpStartPort = "RTP_START_PORT";
    static inline const std::string KeySipSessTimers = "sip_sess_timers";
    static inline const std::string KeyRtpTos = "rtp_tos";
    static inline const std::string KeyStunMode = "stun_mode";
    static inline const std::string KeyStunServer = "stun_server";
    static inline const std::string KeyStunNatType = "stun_nat_type";
    static inline const std::string KeyPublicAddr = "public_addr";
    static inline const std::string KeyDrtpAccCalls = "drtp_acc_calls";
    static inline const std::string KeyDrtpSendOnly = "drtp_send_only";
    static inline const std::string KeyDrtpRtpPort = "drtp_rtp_port";
    static inline const std::string KeyDrtpRelTimeout = "drtp_rel_timeout";
    static inline const std::string KeyMpEcmBfShift = "MP_ECM_BF_SHIFT";
    static inline const std::string KeyAoipVersion = "aoip_version";
    static inline const std::string KeyJitterab = "jitterab";

    // Registers with the base network controller as TypeAoIP.
    explicit TComAoIPController(zel::CCom* com);
    ~TComAoIPController() override;

    // The cache. Read freely; change through the setters.
    int audioMode = AudioModeSip;
    int streamPattern = StreamDiversity;
    bool doubleCodec = false;
    bool doubleStream = false;
    bool jitterab = false; // adaptive jitter buffer; false: fixed latency
    bool sipMode = false;  // SIP registration on
    bool sipAccCalls = false;
    bool sipChkCalls = false; // incoming calls only from the SIP server
    bool sipUseUport2 = false;
    bool sipSessTimers = false;
    bool drtpAccCalls = false;
    bool drtpSendOnly = false;
    bool stunMode = false;
    // Account numbers start at 1; the setter ignores 0 and negatives.
    int sipDefAccount = 1;
    // An empty SIP_KA_INTERVAL answer reads as 15, matching this default.
    int sipKaInterval = 15; // seconds
    int sipKaTarget = 0;    // 0 user agent, 1 SIP server
    int sipReRegTo = 300;   // seconds
    // An empty SIP_UDP_PORT answer reads back as 5060.
    int sipUdpPort = 5060;
    int rtpStartPort = 5004;
    int drtpRtpPort = 9000;
    int drtpRelTimeout = 30; // seconds
    int rtpTos = 0;
    // Holds a PacketReplication value.
    int mpEcmBfShift = ReplicationNone;
    int stunNatType = NatUnknown; // read only
    // account1 receives sip_state and the first registration notification; account2 receives the
    // keys ending in 2 and the second notification.
    TComSipAccount account1{1};
    TComSipAccount account2{2};
    // It has no setter; only reads and parses fill it.
    std::string aoipVersion; // read only
    std::string stunServer;
    std::string publicAddr; // read only
    std::string sipProxy;

    // Wire formatters used by the parameter table. Each of the three enum formatters maps unknown
    // values to the text of the enum's zero value.
    static std::string audioModeToString(int mode);
    static std::string streamPatternToString(int pattern);
    static std::string mpEcmBfShiftToString(int replication);
    // Gives the on/off wire text used by every bool parameter.
    static std::string onOffString(bool on);

    // Setters: a value equal to the cache, or one the parameter never takes,
    // succeeds at once. With send the value is set on the device first; a
    // refusal leaves the cache untouched and answers false.
    bool setAudioMode(int value, bool send);
    // The two int enum setters accept any value, because their rows carry no takes check.
    bool setStreamPattern(int value, bool send);
    bool setDoubleCodec(bool value, bool send);
    bool setDoubleStream(bool value, bool send);
    bool setJitterab(bool value, bool send);
    bool setSipMode(bool value, bool send);
    bool setSipAccCalls(bool value, bool send);
    bool setSipChkCalls(bool value, bool send);
    bool setSipUseUport2(bool value, bool send);
    bool setSipSessTimers(bool value, bool send);
    bool setDrtpAccCalls(bool value, bool send);
    bool setDrtpSendOnly(bool value, bool send);
    bool setStunMode(bool value, bool send);
    bool setSipDefAccount(int value, bool send); // ignores values <= 0
    bool setSipKaInterval(int value, bool send); // ignores values <= 0
    // Only 1 reads back as 1, so any other value sent, such as 2, reads back as 0.
    bool setSipKaTarget(int value, bool send);
    bool setSipReRegTo(int value, bool send);     // ignores values <= 0
    bool setSipUdpPort(int value, bool send);     // ignores values <= 0
    bool setRtpStartPort(int value, bool send);   // ignores values <= 0
    bool setDrtpRtpPort(int value, bool send);    // ignores values <= 0
    bool setDrtpRelTimeout(int value, bool send); // ignores values <= 0
    bool setRtpTos(int value, bool send);         // ignores values < 0
    // Not screened; values other than 1 and 2 go out as "0".
    bool setMpEcmBfShift(int value, bool send);
    // An empty string is accepted; it is also the reset value.
    bool setStunServer(const std::string& value, bool send);
    bool setSipProxy(const std::string& value, bool send);

    // Parsers of the device's wire text; they store without sending.
    bool parseAudioMode(const std::string& text);
    bool parseStreamPattern(const std::string& text);
    bool parseDoubleCodec(const std::string& text);
    bool parseDoubleStream(const std::string& text);
    bool parseJitterab(const std::string& text);
    bool parseSipMode(const std::string& text);
    bool parseSipAccCalls(const std::string& text);
    bool parseSipChkCalls(const std::string& text);
    bool parseSipUseUport2(const std::string& text);
    bool parseSipSessTimers(const std::string& text);
    bool parseDrtpAccCalls(const std::string& text);
    bool parseDrtpSendOnly(const std::string& text);
    bool parseStunMode(const std::string& text);
    bool parseSipDefAccount(const std::string& text);
    bool parseSipKaInterval(const std::string& text);
    bool parseSipKaTarget(const std::string& text);
    // Empty text stores 300, the row's empty default.
    bool parseSipReRegTo(const std::string& text);
    bool parseSipUdpPort(const std::string& text);
    bool parseRtpStartPort(const std::string& text);
    bool parseDrtpRtpPort(const std::string& text);
    bool parseDrtpRelTimeout(const std::string& text);
    bool parseRtpTos(const std::string& text);
    bool parseMpEcmBfShift(const std::string& text);
    bool parseStunServer(const std::string& text);
    bool parseSipProxy(const std::string& text);
    // These status parsers have no setter counterpart, because the table holds no wire formatter
    // for their rows.
    bool parseStunNatType(const std::string& text);
    bool parsePublicAddr(const std::string& text);

    // Read one key from the device and store it.
    bool fetchAudioMode();
    bool fetchStreamPattern();
    bool fetchDoubleCodec();
    bool fetchDoubleStream();
    bool fetchJitterab();
    bool fetchSipMode();
    bool fetchSipAccCalls();
    bool fetchSipChkCalls();
    bool fetchSipUseUport2();
    bool fetchSipSessTimers();
    bool fetchDrtpAccCalls();
    bool fetchDrtpSendOnly();
    bool fetchStunMode();
    bool fetchSipDefAccount();
    bool fetchSipKaInterval();
    bool fetchSipKaTarget();
    bool fetchSipReRegTo();
    bool fetchSipUdpPort();
    bool fetchRtpStartPort();
    bool fetchDrtpRtpPort();
    bool fetchDrtpRelTimeout();
    bool fetchRtpTos();
    bool fetchMpEcmBfShift();
    bool fetchStunServer();
    bool fetchSipProxy();
    bool fetchStunNatType();
    bool fetchPublicAddr();

    void reset() override;
    bool readAll() override;
    // Splits the keys into a settings read and a status read. Values that arrive are stored even
    // when the read as a whole fails.
    bool readParams(const std::vector<std::string>& keys) override;
    // Sends all wireable keys in one request, or nothing at all if a SIP password has no protected
    // form.
    bool writeParams(const std::vector<std::string>& keys) override;
    // Only the two SIP registration notifications are handled.
    bool handleInfo(const RpcParams& params) override;
    // Handles no events.
    bool handleEvent(const RpcParams& params) override;
    // Subscribes to the registration notifications only after the base open succeeds.
    bool open(const std::string& networkName, int readFlags, bool makeDefault) override;

private:
    // The friendship gives ParamTable access to the private members.
    friend class ParamTable<TComAoIPController>;
    // A function-local static, built once on first use and shared by every instance.
    static const ParamTable<TComAoIPController>& params();

    // Finds which account owns a key and which field it is; returns null when neither account has
    // the key.
    TComSipAccount* accountOf(const std::string& key, TComSipAccount::Field& field);
    // Stores one answered setting. Status keys are skipped, and unknown keys are accepted so that
    // they do not fail a read.
    bool parseSetting(const std::string& key, const std::string& value);
    // Sends each registration state to its account and every other status key to the table.
    bool parseStatus(const std::string& key, const std::string& value);
};
