#pragma once

#include "TComNetworkController.h"

#include <string>
#include <vector>

// Mirrors the device's ISDN interface ("isdn.0"): D-channel protocol, SPID,
// the local number and sub-address of each B channel, and the "5as" flag.
// The device keeps that flag under its audio target, not under the network,
// so it always travels in a request of its own with "target" = "audio".
// Every change of a cached value is announced with controllerParamChanged.
// The controller follows no notification.
class TComIsdnController : public TComNetworkController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComIsdnController)

public:
    enum Protocol
    {
        ProtocolUdss1 = 0, // Euro ISDN
        ProtocolNi2 = 1,   // NI-1 / NI-2: read from either word, written as NI-2
        ProtocolNtt = 2,
    };
    enum CtlrParam
    {
        Param5as = 0,
        ParamProtocol = 1,
        ParamSpid = 2,
        ParamAddrB1 = 3,
        ParamAddrB2 = 4,
        ParamSubaddrB1 = 5,
        ParamSubaddrB2 = 6,
    };

    static inline const std::string Key5as = "5as";
    static inline const std::string KeyProtocol = "protocol";
    static inline const std::string KeySpid = "spid";
    static inline const std::string KeyAddrB1 = "addr_sb0_ch0";
    static inline const std::string KeyAddrB2 = "addr_sb0_ch1";
    static inline const std::string KeySubaddrB1 = "subaddr_sb0_ch0";
    static inline const std::string KeySubaddrB2 = "subaddr_sb0_ch1";

    explicit TComIsdnController(zel::CCom* com);
    ~TComIsdnController() override;

    // The cache. Read freely; change it through the setters. The strings
    // travel unchanged in both directions.
    bool flag5as = false;
    int protocol = ProtocolUdss1;
    std::string spid;
    std::string addrB1;
    std::string addrB2;
    std::string subaddrB1;
    std::string subaddrB2;

    static int protocolFromString(const std::string& text);
    static std::string protocolToString(int protocol);

    // Setters: a value equal to the cache succeeds at once. With send the
    // device is asked first; a refusal leaves the cache untouched, emits
    // nothing and answers false.
    bool set5as(bool value, bool send);
    bool setProtocol(int value, bool send);
    bool setSpid(const std::string& value, bool send);
    bool setAddrB1(const std::string& value, bool send);
    bool setAddrB2(const std::string& value, bool send);
    bool setSubaddrB1(const std::string& value, bool send);
    bool setSubaddrB2(const std::string& value, bool send);

    // Parsers of the device's texts; they store without sending.
    bool parse5as(const std::string& text);
    bool parseProtocol(const std::string& text);
    bool parseSpid(const std::string& text);
    bool parseAddrB1(const std::string& text);
    bool parseAddrB2(const std::string& text);
    bool parseSubaddrB1(const std::string& text);
    bool parseSubaddrB2(const std::string& text);

    // Read one key from the device and store it.
    bool fetch5as();
    bool fetchProtocol();
    bool fetchSpid();
    bool fetchAddrB1();
    bool fetchAddrB2();
    bool fetchSubaddrB1();
    bool fetchSubaddrB2();

    // The flag's own request on the audio target; true only when applied.
    bool write5as(bool value);

    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    bool writeParams(const std::vector<std::string>& keys) override;
    bool handleInfo(const RpcParams& params) override;
    bool handleEvent(const RpcParams& params) override;
    bool open(const std::string& networkName, int readFlags, bool makeDefault) override;

private:
    friend class ParamTable<TComIsdnController>;
    static const ParamTable<TComIsdnController>& params();
    bool send5as(const std::string& key, const std::string& wire);
};
