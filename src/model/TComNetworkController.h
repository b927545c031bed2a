#pragma once

#include "TComController.h"

#include "RpcParams.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Base of the controllers that mirror one network interface of the device
// ("aoip", "eth.N", "isdn.N", "mobile.N", "wifi.N"). Every request goes with
// "target" = "network" and, when withNetwork is set, "network" = networkName.
//
// Subclasses keep one cached field per device parameter and give each a
// setter (value, bool send), a parser of the wire text (calls the setter
// without sending) and a fetch (getParam + parser). A setter given the cached
// value does nothing and succeeds; a set request counts as applied only when
// the device applied every key of it, "target" and "network" included.
//
// A subclass in short (TComEthernetController is the full example):
//   bool setFoo(int value, bool send) {
//       if (value == foo) return true;
//       if (send && value != -1 && !setParam(KeyFoo, fooToString(value), true)) return false;
//       foo = value;            // then emit controllerParamChanged, or store silently
//       return true;
//   }
//   bool parseFoo(const std::string& text) { return setFoo(fooFromString(text), false); }
//   bool readParams(const KeyList& keys) override {
//       return readParamsWith(keys, [this](const std::string& key, const std::string& value) {
//           return key == KeyFoo ? parseFoo(value) : true; });
//   }
//   bool writeParams(const KeyList& keys) override {
//       return writeParamsWith(keys, [this](const std::string& key, std::string& wire) {
//           if (key != KeyFoo) return false;
//           wire = fooToString(foo);
//           return true; });
//   }
//   reset(): blockSignals(true), every setter with its initial value and send
//   false, restore the previous blocking state, then TComController::reset().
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
    bool setParams(const ValueMap& values, bool withNetwork);
    int getParams(const KeyList& keys, ValueMap& values, ValueMap& refused, bool withNetwork);
    bool getValueList(const std::string& key, std::vector<std::string>& items, bool withNetwork);

    static std::string ajbProfileToString(int profile);
    static int ajbProfileFromString(const std::string& text);
    static std::string networkQualityToString(int quality);
    static int networkQualityFromString(const std::string& text);

signals:
    // One cached parameter changed; parameter is the subclass's own
    // parameter enumeration. Only some subclasses emit it.
    void controllerParamChanged(TComController* sender, int parameter);

protected:
    // A "PARAM" request addressed to target "network" and, with withNetwork,
    // to this controller's network.
    RpcParams networkRequest(bool withNetwork) const;

    // Hands a key and its wire text to the subclass's parser. For readParams:
    // answer the parser's result, or true for a key the controller does not
    // handle (it is skipped).
    using ParseFn = std::function<bool(const std::string& key, const std::string& value)>;
    // For writeParams: put the wire text of the key's cached value into wire
    // and answer true, or answer false for a key the controller does not write.
    using WireFn = std::function<bool(const std::string& key, std::string& wire)>;

    // The common body of readParams: false for an empty list or when nothing
    // came back; otherwise every returned pair in ascending key order through
    // parse, and the AND of the results. Refused keys are ignored.
    bool readParamsWith(const KeyList& keys, const ParseFn& parse);
    // The common body of writeParams: the listed keys that the controller
    // writes go into one set request (a key listed twice is written once);
    // false for an empty list or when no listed key is written.
    bool writeParamsWith(const KeyList& keys, const WireFn& wireOf);
};
