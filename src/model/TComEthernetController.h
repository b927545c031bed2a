#pragma once

#include "TComNetworkController.h"

#include <string>
#include <vector>

// Mirrors one Ethernet interface of the device ("eth.0" for the first):
// addressing, link modes, cable, hardware address, jitter-buffer profile and
// network quality. Every change of a cached value is announced with
// controllerParamChanged and the parameter's CtlrParam.
class TComEthernetController : public TComNetworkController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComEthernetController)

public:
    enum Mode
    {
        ModeDhcp = 0,
        ModeManual = 1,
        ModePppoe = 2,
        ModeBgan = 3
    };
    enum LinkMode
    {
        LinkAutonegotiation = 0,
        Link10000baseTFD = 1,
        Link2500baseTFD = 2,
        Link1000baseTFD = 3,
        Link1000baseTHD = 4,
        Link100baseTFD = 5,
        Link100baseTHD = 6,
        Link10baseTFD = 7,
        Link10baseTHD = 8,
    };
    enum CtlrParam
    {
        ParamMode = 0,
        ParamLocalAddr = 1,
        ParamSubnet = 2,
        ParamGateway = 3,
        ParamDns1 = 4,
        ParamDns2 = 5,
        ParamLinkMode = 6,
        ParamLinkModeNeg = 7,
        ParamHwAddr = 8,
        ParamCable = 9,
        ParamNetworkQuality = 10,
        ParamAjbProfile = 11,
        // A "config info" event for this interface was taken, changed or not.
        ParamConfig = 12,
    };

    static inline const std::string KeyMode = "mode";
    static inline const std::string KeyLocalAddr = "local_addr";
    static inline const std::string KeySubnet = "subnet";
    static inline const std::string KeyGateway = "gateway";
    static inline const std::string KeyDns1 = "dns1";
    static inline const std::string KeyDns2 = "dns2";
    static inline const std::string KeyLinkMode = "link_mode";
    static inline const std::string KeyLinkModeNeg = "link_mode_neg";
    static inline const std::string KeyHwAddr = "hw_addr";
    static inline const std::string KeyCable = "cable";

    explicit TComEthernetController(zel::CCom* com);
    ~TComEthernetController() override;

    // The cache. Read freely; change only through the setters, which keep
    // the device and the listeners in step. -1 means "not learnt yet".
    int mode = -1;
    int linkMode = -1;
    int linkModeNeg = -1; // read only: what the interface negotiated
    bool cable = false;   // read only
    int networkQuality = -1;
    int ajbProfile = -1;
    std::string localAddr;
    std::string subnet;
    std::string gateway;
    std::string dns1;
    std::string dns2;
    std::string hwAddr; // read only

    static std::string modeToString(int mode);
    static int modeFromString(const std::string& text);
    static std::string linkModeToString(int linkMode);
    static int linkModeFromString(const std::string& text);

    // Setters: a value equal to the cache succeeds at once. With send, and
    // when the parameter's guard allows it, the value is set on the device
    // first; a refusal leaves the cache untouched and answers false.
    bool setMode(int value, bool send);
    bool setModeText(const std::string& word, bool send);
    // Addresses are only sent in manual mode; local address and subnet are
    // never sent empty.
    bool setLocalAddr(const std::string& value, bool send);
    bool setSubnet(const std::string& value, bool send);
    bool setGateway(const std::string& value, bool send);
    bool setDns1(const std::string& value, bool send);
    bool setDns2(const std::string& value, bool send);
    bool setLinkMode(int value, bool send);
    bool setNetworkQuality(int value, bool send);
    bool setAjbProfile(int value, bool send);
    // Read-only parameters: stored (and announced) only.
    void setLinkModeNeg(int value);
    bool setHwAddr(const std::string& value);
    void setCable(bool value);

    // Parsers of the device's wire text; they store without sending.
    bool parseMode(const std::string& text);
    bool parseLocalAddr(const std::string& text);
    bool parseSubnet(const std::string& text);
    bool parseGateway(const std::string& text);
    bool parseDns1(const std::string& text);
    bool parseDns2(const std::string& text);
    bool parseLinkMode(const std::string& text);
    bool parseLinkModeNeg(const std::string& text);
    bool parseHwAddr(const std::string& text);
    bool parseCable(const std::string& text);
    bool parseNetworkQuality(const std::string& text);
    bool parseAjbProfile(const std::string& text);

    // Read one key from the device and store it.
    bool fetchMode();
    bool fetchLocalAddr();
    bool fetchSubnet();
    bool fetchGateway();
    bool fetchDns1();
    bool fetchDns2();
    bool fetchLinkMode();
    bool fetchLinkModeNeg();
    bool fetchHwAddr();
    bool fetchCable();
    bool fetchNetworkQuality();
    bool fetchAjbProfile();

    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    bool writeParams(const std::vector<std::string>& keys) override;
    bool handleInfo(const RpcParams& params) override;
    bool handleEvent(const RpcParams& params) override;
    bool open(const std::string& networkName, int readFlags, bool makeDefault) override;

private:
    friend class ParamTable<TComEthernetController>;
    static const ParamTable<TComEthernetController>& params();
    void takeConfigInfo(const RpcParams& params);
};
