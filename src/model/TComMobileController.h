/*
 * Declares the controller that mirrors one cellular modem of the device. Its public fields are the
 * cache, and most of them have a setter, a parser and a one-key fetch. The cache is filled by
 * readAll, by the info and event notifications, and by open, which also reads the SIM state and
 * the offered choices into supportedOptions. Setters with send ask the device first, while parsers
 * store what the device reports; both pass through one private parameter table, which also drives
 * reset.
 */
#pragma once

#include "TComNetworkController.h"

#include <QtGlobal>

#include <map>
#include <string>
#include <vector>

class RpcParams;

namespace zel {
class CCom;
}

// Mirror of one cellular modem of the device ("mobile.0", "mobile.1").
// Every setter stores silently: listeners follow controllerStateChanged and
// read the public fields after an operation returns.
class TComMobileController : public TComNetworkController
{
    Q_OBJECT
    Q_DISABLE_COPY(TComMobileController)

public:
    enum Mode
    {
        ModeGsmVoice = 0,
        ModeData = 1
    };

    // The values index the RAT word table and give the shift of each OptionRat bit, so they must
    // stay 0 to 8 in this order.
    enum Rat
    {
        RatAuto = 0,
        RatOnlyUmts = 1,
        RatOnlyGsm = 2,
        RatUmtsFirst = 3,
        RatGsmFirst = 4,
        RatOnlyGsmUmts = 5,
        RatOnlyLte = 6,
        RatOnlyLte5g = 7,
        RatOnly5g = 8
    };

    enum Authentication
    {
        AuthNone = 0,
        AuthPap = 1,
        AuthChap = 2
    };

    // Derived from the modem's technology word; -1 until a word arrives or after an empty one.
    enum Technology
    {
        TechnologyUnknown = -1,
        Technology2g = 0,
        Technology3g = 1,
        TechnologyLte = 2,
        Technology5g = 3
    };

    // The controller states passed to setState. readPinState and handleInfo derive them from the
    // device's cause texts.
    enum MobileState
    {
        MobileUnknown = -1,
        MobileReady = 0,
        MobileError = 1,
        MobileNotRegistered = 2,
        MobileNotAllowed = 3,
        MobileSimMissing = 4,
        MobileSimLocked = 5,
        MobilePinRequired = 6
    };

    // Bits of supportedOptions. The first three mark option keys the modem answers; the rest mark
    // the offered mode, RAT and authentication choices. The RAT bits must stay equal to
    // OptionRatAuto shifted by the Rat value.
    enum Option : quint32
    {
        OptionEchoCancel = 0x1,
        OptionNoiseGate = 0x2,
        OptionDiversity = 0x8,
        OptionModeGsmVoice = 0x10,
        OptionModeData = 0x20,
        OptionRatAuto = 0x40,
        OptionRatOnlyUmts = 0x80,
        OptionRatOnlyGsm = 0x100,
        OptionRatUmtsFirst = 0x200,
        OptionRatGsmFirst = 0x400,
        OptionRatOnlyGsmUmts = 0x800,
        OptionRatOnlyLte = 0x1000,
        OptionRatOnlyLte5g = 0x2000,
        OptionRatOnly5g = 0x4000,
        OptionAuthPap = 0x8000,
        OptionAuthChap = 0x10000
    };

    // Bits that describe what the device offers to choose from.
    static constexpr quint32 ChoiceOptions = 0x1FFF0;

    // Time-outs (milliseconds) of the requests that the modem answers slowly.
    static constexpr int PinTimeoutMs = 15000;
    // Used by setPlmn for a single operator selection.
    static constexpr int PlmnTimeoutMs = 6000;
    // Used by writeParams for a whole write whenever its keys include plmn.
    static constexpr int PlmnWriteTimeoutMs = 60000;

    static const std::string keyMode;
    static const std::string keyManufacturer;
    static const std::string keyModel;
    static const std::string keyRevision;
    static const std::string keyImei;
    static const std::string keyImsi;
    static const std::string keyEchoCancel;
    static const std::string keyNoiseGate;
    static const std::string keyDiversity;
    static const std::string keyRat;
    static const std::string keyPlmn;
    static const std::string keyPinPersistent;
    static const std::string keyApn;
    static const std::string keyMsisdn;
    static const std::string keyDataConnection;
    static const std::string keyDataConnectionState;
    static const std::string keyUsername;
    static const std::string keyPassword;
    static const std::string keyAuthentication;
    // Has no table entry. It is read only by readPinState and taken from info notifications.
    static const std::string keyRegistrationState;
    static const std::string keyOperatorLong;
    static const std::string keyOperatorShort;
    static const std::string keySignalQuality;
    // Stores into signalQuality, the same field as keySignalQuality.
    static const std::string keySignalQualityDbm;
    static const std::string keyTechnology;

    explicit TComMobileController(zel::CCom* com);
    ~TComMobileController() override;

    // Virtual operations of the controller.
    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    bool writeParams(const std::vector<std::string>& keys) override;
    bool handleInfo(const RpcParams& params) override;
    bool handleEvent(const RpcParams& params) override;
    bool open(const std::string& networkName, int readFlags, bool makeDefault) override;

    // PIN entry and SIM state.
    int enterPin(const std::string& pin, int timeoutMs);
    // Derives state from the pin and registration keys. Returns false when nothing usable came
    // back, and then the state is not applied.
    bool readPinState(int& state);

    // What the device offers to choose from.
    bool fetchModeChoices();
    bool fetchRatChoices();
    bool fetchAuthenticationChoices();

    // Setters (value, send): an equal value returns true at once; with send
    // set the device must accept the key or the cache stays unchanged.
    bool setMode(int value, bool send);
    // Maps the word through modeFromString; an unknown word becomes -1.
    bool setModeText(const std::string& word, bool send);
    bool setRat(int value, bool send);
    // Not table-driven: it sends with PlmnTimeoutMs and stores an empty choice as "auto".
    bool setPlmn(const std::string& value, bool send);
    bool setApn(const std::string& value, bool send);
    bool setUsername(const std::string& value, bool send);
    bool setPassword(const std::string& value, bool send);
    bool setAuthentication(int value, bool send);
    bool setPinPersistent(bool value, bool send);
    bool setDataConnection(bool value, bool send);
    bool setEchoCancel(bool value, bool send);
    bool setNoiseGate(bool value, bool send);
    bool setDiversity(bool value, bool send);
    bool setNetworkQuality(int value, bool send);
    bool setAjbProfile(int value, bool send);

    // Parsers of device texts; they store without sending.
    bool parseMode(const std::string& text);
    bool parseRat(const std::string& text);
    bool parsePlmn(const std::string& text);
    bool parseApn(const std::string& text);
    bool parseUsername(const std::string& text);
    bool parsePassword(const std::string& text);
    bool parseAuthentication(const std::string& text);
    bool parsePinPersistent(const std::string& text);
    bool parseDataConnection(const std::string& text);
    bool parseEchoCancel(const std::string& text);
    bool parseNoiseGate(const std::string& text);
    bool parseDiversity(const std::string& text);
    bool parseNetworkQuality(const std::string& text);
    bool parseAjbProfile(const std::string& text);
    bool parseManufacturer(const std::string& text);
    bool parseModel(const std::string& text);
    bool parseRevision(const std::string& text);
    bool parseImei(const std::string& text);
    bool parseImsi(const std::string& text);
    bool parseMsisdn(const std::string& text);
    bool parseOperatorLong(const std::string& text);
    bool parseOperatorShort(const std::string& text);
    bool parseSignalQuality(const std::string& text);
    bool parseTechnology(const std::string& text);
    bool parseDataConnectionState(const std::string& text);

    // One-key reads.
    bool fetchMode();
    bool fetchRat();
    bool fetchPlmn();
    bool fetchApn();
    bool fetchUsername();
    bool fetchPassword();
    bool fetchAuthentication();
    bool fetchPinPersistent();
    bool fetchDataConnection();
    bool fetchEchoCancel();
    bool fetchNoiseGate();
    bool fetchDiversity();
    bool fetchNetworkQuality();
    bool fetchAjbProfile();
    bool fetchDataConnectionState();

    // Wire words.
    static std::string modeToString(int mode);
    static int modeFromString(const std::string& text);
    static std::string ratToString(int rat);
    static int ratFromString(const std::string& text);
    static std::string authenticationToString(int authentication);
    static int authenticationFromString(const std::string& text);
    static int technologyFromString(const std::string& text);

    // -1 means not yet known and fails the isKnown send check, as it does for rat, networkQuality
    // and ajbProfile.
    int mode = -1;
    std::string manufacturer;
    std::string model;
    std::string revision;
    std::string plmn;
    std::string operatorLong;
    std::string operatorShort;
    std::string apn;
    std::string imei;
    std::string imsi;
    std::string msisdn;
    std::string username;
    std::string password;
    // open clears these bits and rebuilds them for the modem it opens.
    quint32 supportedOptions = 0;
    // Shared by the signal_quality and signal_quality_dbm keys.
    int signalQuality = 0;
    int technology = TechnologyUnknown;
    bool diversity = false;
    bool echoCancel = false;
    bool noiseGate = false;
    bool pinPersistent = false;
    // Has no key of its own. It is set from the codec info in handleInfo and cleared by reset.
    bool hdVoice = false;
    bool dataConnection = false;
    int dataConnectionState = 0;
    int rat = -1;
    int authentication = AuthNone;
    int networkQuality = -1;
    int ajbProfile = -1;

private:
    friend class ParamTable<TComMobileController>;
    static const ParamTable<TComMobileController>& params();

    // Fetches an option key and clears its bit when the fetch fails.
    bool fetchOption(const std::string& key);
    // The option bit of an option's key, 0 for any other key.
    static quint32 optionBit(const std::string& key);
    // Adds the bit of each offered word found in bits and never clears any.
    bool fetchChoices(const std::string& key, const std::map<std::string, quint32>& bits);
};
