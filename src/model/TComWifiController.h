#pragma once

#include "TComNetworkController.h"

#include <string>
#include <vector>

class RpcParams;

namespace zel {
class CCom;
}

// Mirror of one Wi-Fi client interface of the device ("wifi.0"). The texts
// the user edits are kept as Latin-1; the device speaks UTF-8. Every setter
// stores silently.
class TComWifiController : public TComNetworkController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComWifiController)

public:
    enum Authentication
    {
        WifiAuthNone = 0,
        WifiAuthAuto = 1,
        WifiAuthWep = 2,
        WifiAuthWpaPsk = 3,
        WifiAuthWpa2Psk = 4
    };

    static const std::string keySsid;
    static const std::string keySsidCustom;
    static const std::string keyAuthentication;
    static const std::string keyAuthenticationCustom;
    static const std::string keyPassphrase;
    static const std::string keyScan;
    static const std::string keyLocalAddr;
    static const std::string keyDataConnection;
    static const std::string keyDataConnectionState;
    static const std::string keySignalQuality;
    static const std::string keySignalQualityDbm;

    explicit TComWifiController(zel::CCom* com);
    ~TComWifiController() override;

    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    bool writeParams(const std::vector<std::string>& keys) override;
    bool handleInfo(const RpcParams& params) override;
    bool handleEvent(const RpcParams& params) override;
    bool open(const std::string& networkName, int readFlags, bool makeDefault) override;

    // The networks the device sees; the cached list changes only when the
    // device answered.
    bool fetchSsidList();

    // Setters (value, send); texts are given and compared as Latin-1.
    bool setSsid(const std::string& value, bool send);
    bool setSsidCustom(const std::string& value, bool send);
    bool setPassphrase(const std::string& value, bool send);
    bool setAuthentication(int value, bool send);
    bool setAuthenticationCustom(int value, bool send);
    bool setScan(bool value, bool send);
    bool setDataConnection(bool value, bool send);
    bool setNetworkQuality(int value, bool send);
    bool setAjbProfile(int value, bool send);

    // Parsers of device texts; they store without sending.
    bool parseSsid(const std::string& text);
    bool parseSsidCustom(const std::string& text);
    bool parsePassphrase(const std::string& text);
    bool parseAuthentication(const std::string& text);
    bool parseAuthenticationCustom(const std::string& text);
    bool parseScan(const std::string& text);
    bool parseDataConnection(const std::string& text);
    bool parseNetworkQuality(const std::string& text);
    bool parseAjbProfile(const std::string& text);
    bool parseLocalAddr(const std::string& text);
    bool parseDataConnectionState(const std::string& text);
    bool parseSignalQuality(const std::string& text);

    // One-key reads.
    bool fetchSsid();
    bool fetchSsidCustom();
    bool fetchPassphrase();
    bool fetchAuthentication();
    bool fetchAuthenticationCustom();
    bool fetchScan();
    bool fetchDataConnection();
    bool fetchNetworkQuality();
    bool fetchAjbProfile();
    bool fetchDataConnectionState();

    static std::string authenticationToString(int authentication);
    static int authenticationFromString(const std::string& text);
    // The signal on the 0..31 scale for a bare dBm figure, or the figure
    // itself when the text carries its unit.
    static int signalQualityFromString(const std::string& text);

    std::string ssid;
    std::string ssidCustom;
    std::string localAddr;
    int authentication = WifiAuthNone;
    int authenticationCustom = WifiAuthNone;
    std::string passphrase;
    bool dataConnection = false;
    bool scan = false;
    int dataConnectionState = 0;
    int signalQuality = 0;
    int networkQuality = -1;
    int ajbProfile = -1;
    std::vector<std::string> ssidList;

private:
    friend class ParamTable<TComWifiController>;
    static const ParamTable<TComWifiController>& params();
};
