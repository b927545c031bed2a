#pragma once

#include "TComController.h"

#include "ParamTable.h"
#include "RpcParams.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Base of the controllers that mirror one network interface of the device
// ("aoip", "eth.N", "isdn.N", "mobile.N", "wifi.N"). Every request goes with
// "target" = "network" and, when withNetwork is set, "network" = networkName.
//
// Subclasses keep one cached field per device parameter and describe each
// key once, in their ParamTable: the field, its text conversions, the signal
// id that announces a change and the guard that decides whether a change is
// sent. Their named setters (value, bool send), parsers of the wire text
// (store without sending) and one-key fetches forward to the table. A setter
// given the cached value does nothing and succeeds; a set request counts as
// applied only when the device applied every key of it, "target" and
// "network" included.
//
// A subclass in short (TComEthernetController is the full example):
//   static const ParamTable<Foo>& params() {
//       static const ParamTable<Foo> table = {
//           param(KeyFoo, &Foo::foo, fooToString, fooFromString)
//               .announce(ParamFoo).sendWhen(isKnown).resetTo(-1),
//       };
//       return table;
//   }
//   bool setFoo(int v, bool send) { return params().set(*this, &Foo::foo, v, send); }
//   bool parseFoo(const std::string& t) { return params().parse(*this, KeyFoo, t); }
//   bool fetchFoo() { return fetchKey(params(), KeyFoo); }
//   readParams: readParamsWith(keys, ... params().parse(*this, key, value))
//   writeParams: writeParamsWith(keys, ... params().wire(*this, key, wire))
//   reset(): blockSignals(true), params().reset(*this), restore the previous
//   blocking state, then TComController::reset().
class TComNetworkController : public TComController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComNetworkController)

public:
    using ValueMap = std::map<std::string, std::string>;
    using KeyList = std::vector<std::string>;

    enum AjbProfile
    {
        AjbSafe = 0,
        AjbStandard = 1,
        AjbPunchy = 2
    };
    enum NetworkQuality
    {
        QualityVeryBad = 0,
        QualityBad = 1,
        QualityLow = 2,
        QualityMiddle = 3,
        QualityHigh = 4,
        QualityVeryHigh = 5,
    };
    enum ReadFlag
    {
        ReadFlagAll = 0x1,
        ReadFlagChoices = 0x2
    };
    enum DataConnectionState
    {
        DataInactive = 0,
        DataFailure = 1,
        DataProcessing = 2,
        DataActive = 3,
    };

    static constexpr int RequestTimeoutMs = 5000;

    // Keys shared by the IP interface controllers.
    static inline const std::string KeyNetworkQuality = "network_quality";
    static inline const std::string KeyAjbProfile = "ajb_profile";

    TComNetworkController(zel::CCom* com, int controllerType);
    ~TComNetworkController() override;

    // The device network this controller mirrors; empty until the first
    // successful open, kept by reset.
    std::string networkName;

    // Resets a controller that is open, optionally makes the network the
    // default one, stores the name and, with ReadFlagAll, reads everything
    // with the controller's signals blocked. Ends in state 1 on success.
    virtual bool open(const std::string& networkName, int readFlags, bool makeDefault);

    bool setDefaultNetwork(const std::string& name);
    bool makeDefault();
    bool reinit(const std::string& name, bool resetIfOwn);

    bool getParam(const std::string& key, std::string& value, bool withNetwork);
    bool setParam(const std::string& key, const std::string& value, bool withNetwork);
    bool setParams(const ValueMap& values, bool withNetwork, int timeoutMs = RequestTimeoutMs);
    int getParams(const KeyList& keys, ValueMap& values, ValueMap& refused, bool withNetwork);
    bool getValueList(const std::string& key, std::vector<std::string>& items, bool withNetwork);

    static std::string ajbProfileToString(int profile);
    static int ajbProfileFromString(const std::string& text);
    static std::string networkQualityToString(int quality);
    static int networkQualityFromString(const std::string& text);
    static int dataConnectionStateFromString(const std::string& text);

signals:
    // One cached parameter changed; parameter is the subclass's own
    // parameter enumeration. Only some subclasses emit it.
    void controllerParamChanged(TComController* sender, int parameter);

protected:
    static const std::string& flagText(bool on);

    // Signal texts come either as a bare figure or with a unit behind it;
    // only the figure counts.
    static bool hasSignalUnit(const std::string& text);
    static int signalFigure(const std::string& text);
    static bool isOn(const std::string& text);

    // A one-key read through the key's row; false only when the device gave
    // no value (what the parser makes of it does not count).
    template <typename Controller>
    bool fetchKey(const ParamTable<Controller>& table, const std::string& key)
    {
        std::string value;
        if (!getParam(key, value, true))
            return false;
        table.parse(*static_cast<Controller*>(this), key, value);
        return true;
    }

    // The hooks of the parameter tables: a change goes to the device as a
    // one-key set request on this network, and is announced with
    // controllerParamChanged.
    bool sendParam(const std::string& key, const std::string& wire)
    {
        return setParam(key, wire, true);
    }
    void announceParam(int parameter) { emit controllerParamChanged(this, parameter); }

    // A "network_info" notification about this controller's network.
    bool isOwnNetworkInfo(const RpcParams& params) const;
    // The type of an event about this controller's network; empty for an
    // event about another network or without a type.
    const std::string& ownNetworkEvent(const RpcParams& params) const;

    // A "PARAM" request addressed to target "network" and, with withNetwork,
    // to this controller's network.
    RpcParams networkRequest(bool withNetwork) const;

    // Hands a key and its wire text to the subclass's parser. For readParams:
    // answer the parser's result, or true for a key the controller does not
    // handle (it is skipped).
    using ParseFn = std::function<bool(const std::string& key, const std::string& value)>;

    // The common body of readParams: false for an empty list or when nothing
    // came back; otherwise every returned pair in ascending key order through
    // parse, and the AND of the results. Refused keys are handed back in
    // refused when it is given, otherwise ignored.
    bool readParamsWith(const KeyList& keys, const ParseFn& parse, ValueMap* refused = nullptr);
    // The common body of writeParams: the listed keys that the controller
    // writes go into one set request (a key listed twice is written once);
    // false for an empty list or when no listed key is written.
    bool writeParamsWith(const KeyList& keys, const WireFn& wireOf,
                         int timeoutMs = RequestTimeoutMs);
};
