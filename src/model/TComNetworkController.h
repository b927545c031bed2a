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
    // The shape of every parser of a device text: stores without sending.
    template <typename Controller> using ParserOf = bool (Controller::*)(const std::string&);
    template <typename Controller> using ParserTable = std::map<std::string, ParserOf<Controller>>;

    static const std::string& flagText(bool on);

    // Signal texts come either as a bare figure or with a unit behind it;
    // only the figure counts.
    static bool hasSignalUnit(const std::string& text);
    static int signalFigure(const std::string& text);
    static bool isOn(const std::string& text);

    // The setter pattern above for a controller that stores silently.
    template <typename T>
    bool storeParam(T& field, const T& value, bool send, const std::string& key,
                    const std::string& wire)
    {
        if (field == value)
            return true;
        if (send && !setParam(key, wire, true))
            return false;
        field = value;
        return true;
    }

    // The same for a controller that announces every stored change.
    template <typename T>
    bool storeAndAnnounce(T& field, const T& value, bool send, const std::string& key,
                          const std::string& wire, int parameter)
    {
        if (field == value)
            return true;
        if (!storeParam(field, value, send, key, wire))
            return false;
        emit controllerParamChanged(this, parameter);
        return true;
    }

    // A one-key read through the key's parser; false only when the device
    // gave no value (what the parser makes of it does not count).
    template <typename Controller>
    bool fetchKey(const std::string& key, ParserOf<Controller> parser)
    {
        std::string value;
        if (!getParam(key, value, true))
            return false;
        (static_cast<Controller*>(this)->*parser)(value);
        return true;
    }

    // The same through the controller's parameter table.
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

    // The parser's result for a key of the table, true for any other key
    // (it is skipped).
    template <typename Controller>
    bool parseByTable(const ParserTable<Controller>& table, const std::string& key,
                      const std::string& value)
    {
        const auto found = table.find(key);
        if (found == table.end())
            return true;
        return (static_cast<Controller*>(this)->*(found->second))(value);
    }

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
