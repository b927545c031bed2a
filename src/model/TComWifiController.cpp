/*
 * Mirrors the settings and status of one Wi-Fi client interface and translates them to and from
 * the device's words. A single static parameter table lists each key with its field, converters
 * and reset value. The setters, parsers, one-key fetches and the bulk readParams and writeParams
 * all go through that table, while the base network controller performs the requests. Incoming
 * infos change the signal quality only after the base class confirms they concern this network.
 * reset returns every tabled field to its reset value without signalling each field.
 */
#include "TComWifiController.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QtGlobal>

// Device key names; the table below pairs each with its field.
const std::string TComWifiController::keySsid = "ssid";
const std::string TComWifiController::keySsidCustom = "ssid_custom";
const std::string TComWifiController::keyAuthentication = "authentication";
const std::string TComWifiController::keyAuthenticationCustom = "authentication_custom";
const std::string TComWifiController::keyPassphrase = "passphrase";
const std::string TComWifiController::keyScan = "scan";
const std::string TComWifiController::keyLocalAddr = "local_addr";
const std::string TComWifiController::keyDataConnection = "data_connection";
const std::string TComWifiController::keyDataConnectionState = "data_connection_state";
const std::string TComWifiController::keySignalQuality = "signal_quality";
const std::string TComWifiController::keySignalQualityDbm = "signal_quality_dbm";

// The base controller is created with the Wi-Fi type.
TComWifiController::TComWifiController(zel::CCom* com) : TComNetworkController(com, TypeWifi) {}

TComWifiController::~TComWifiController() = default;

// ---------------------------------------------------------------------------
// Wire words

std::string TComWifiController::authenticationToString(int value)
{
    // WifiAuthNone and any unknown number both become "none".
    switch (value) {
    case WifiAuthAuto:
        return "auto";
    case WifiAuthWep:
        return "WEP";
    case WifiAuthWpaPsk:
        return "WPA-PSK";
    case WifiAuthWpa2Psk:
        return "WPA2-PSK";
    default:
        return "none";
    }
}

int TComWifiController::authenticationFromString(const std::string& text)
{
    // Exact, case-sensitive match; any other word, "none" included, maps to WifiAuthNone.
    if (text == "auto")
        return WifiAuthAuto;
    if (text == "WEP")
        return WifiAuthWep;
    if (text == "WPA-PSK")
        return WifiAuthWpaPsk;
    if (text == "WPA2-PSK")
        return WifiAuthWpa2Psk;
    return WifiAuthNone;
}

int TComWifiController::signalQualityFromString(const std::string& text)
{
    // A text that carries a unit is handed to signalFigure and its result is not rescaled.
    if (hasSignalUnit(text))
        return signalFigure(text);
    // A bare figure is dBm from -113 to -51; the signal bars want 0..31.
    // Computed wide: the device may send any number, up to the int limits.
    const qint64 dbm = toInt(text);
    // A zero figure gives 0, not the 56 the formula below would give.
    if (dbm == 0)
        return 0;
    // Example: -51 dBm gives 62/2 = 31, -113 gives 0, and -80 gives 33/2, which truncates to 16.
    return int((dbm + 113) / 2);
}

// ---------------------------------------------------------------------------
// The keys

namespace {

using Wifi = TComWifiController;

bool isKnown(const Wifi&, const int& value)
{
    // -1 is the reset value of the two rows that use this rule, so a value never read or set is
    // not sent.
    return value != -1;
}

} // namespace

// The keys in the order a full read asks for them. The texts the user edits
// are held as Latin-1 and travel as UTF-8. The status keys are only read.
const ParamTable<Wifi>& TComWifiController::params()
{
    // Built once and shared by every instance. Rows with a null to-wire converter (data connection
    // state, local address and both signal keys) can only be parsed. Both signal rows write
    // signalQuality, so a plain reading and a dBm reading land in the same field. Only the first
    // of those two rows has a reset value, 0.
    static const ParamTable<Wifi> table = {
        param(keySsid, &Wifi::ssid, latin1ToUtf8, utf8ToLatin1).resetTo(std::string()),
        param(keySsidCustom, &Wifi::ssidCustom, latin1ToUtf8, utf8ToLatin1).resetTo(std::string()),
        param(keyAuthentication, &Wifi::authentication, authenticationToString,
              authenticationFromString)
            .resetTo(WifiAuthNone),
        param(keyAuthenticationCustom, &Wifi::authenticationCustom, authenticationToString,
              authenticationFromString)
            .resetTo(WifiAuthNone),
        param(keyPassphrase, &Wifi::passphrase, latin1ToUtf8, utf8ToLatin1).resetTo(std::string()),
        param(keyScan, &Wifi::scan, flagText, isOn).resetTo(false),
        param(keyDataConnection, &Wifi::dataConnection, flagText, isOn).resetTo(false),
        param(keyDataConnectionState, &Wifi::dataConnectionState, nullptr,
              dataConnectionStateFromString)
            .resetTo(DataInactive),
        param(KeyNetworkQuality, &Wifi::networkQuality, networkQualityToString,
              networkQualityFromString)
            .sendWhen(isKnown)
            .resetTo(-1),
        param(KeyAjbProfile, &Wifi::ajbProfile, ajbProfileToString, ajbProfileFromString)
            .sendWhen(isKnown)
            .resetTo(-1),
        param(keyLocalAddr, &Wifi::localAddr, nullptr, sameText)
            .notInFullRead()
            .resetTo(std::string()),
        param(keySignalQuality, &Wifi::signalQuality, nullptr, signalQualityFromString)
            .notInFullRead()
            .resetTo(0),
        param(keySignalQualityDbm, &Wifi::signalQuality, nullptr, signalQualityFromString)
            .notInFullRead(),
    };
    return table;
}

// clang-format off
bool Wifi::setSsid(const std::string& v, bool send) { return params().set(*this, &Wifi::ssid, v, send); }
bool Wifi::setSsidCustom(const std::string& v, bool send) { return params().set(*this, &Wifi::ssidCustom, v, send); }
bool Wifi::setPassphrase(const std::string& v, bool send) { return params().set(*this, &Wifi::passphrase, v, send); }
bool Wifi::setAuthentication(int v, bool send) { return params().set(*this, &Wifi::authentication, v, send); }
bool Wifi::setAuthenticationCustom(int v, bool send) { return params().set(*this, &Wifi::authenticationCustom, v, send); }
bool Wifi::setScan(bool v, bool send) { return params().set(*this, &Wifi::scan, v, send); }
bool Wifi::setDataConnection(bool v, bool send) { return params().set(*this, &Wifi::dataConnection, v, send); }
bool Wifi::setNetworkQuality(int v, bool send) { return params().set(*this, &Wifi::networkQuality, v, send); }
bool Wifi::setAjbProfile(int v, bool send) { return params().set(*this, &Wifi::ajbProfile, v, send); }

bool Wifi::parseSsid(const std::string& t) { return params().parse(*this, keySsid, t); }
bool Wifi::parseSsidCustom(const std::string& t) { return params().parse(*this, keySsidCustom, t); }
bool Wifi::parsePassphrase(const std::string& t) { return params().parse(*this, keyPassphrase, t); }
bool Wifi::parseAuthentication(const std::string& t) { return params().parse(*this, keyAuthentication, t); }
bool Wifi::parseAuthenticationCustom(const std::string& t) { return params().parse(*this, keyAuthenticationCustom, t); }
bool Wifi::parseScan(const std::string& t) { return params().parse(*this, keyScan, t); }
bool Wifi::parseDataConnection(const std::string& t) { return params().parse(*this, keyDataConnection, t); }
bool Wifi::parseNetworkQuality(const std::string& t) { return params().parse(*this, KeyNetworkQuality, t); }
bool Wifi::parseAjbProfile(const std::string& t) { return params().parse(*this, KeyAjbProfile, t); }
bool Wifi::parseLocalAddr(const std::string& t) { return params().parse(*this, keyLocalAddr, t); }
bool Wifi::parseDataConnectionState(const std::string& t) { return params().parse(*this, keyDataConnectionState, t); }
bool Wifi::parseSignalQuality(const std::string& t) { return params().parse(*this, keySignalQuality, t); }

// fetchKey reads through the same table, so a fetched value is parsed just like the matching parse
// call.
bool Wifi::fetchSsid() { return fetchKey(params(), keySsid); }
bool Wifi::fetchSsidCustom() { return fetchKey(params(), keySsidCustom); }
bool Wifi::fetchPassphrase() { return fetchKey(params(), keyPassphrase); }
bool Wifi::fetchAuthentication() { return fetchKey(params(), keyAuthentication); }
bool Wifi::fetchAuthenticationCustom() { return fetchKey(params(), keyAuthenticationCustom); }
bool Wifi::fetchScan() { return fetchKey(params(), keyScan); }
bool Wifi::fetchDataConnection() { return fetchKey(params(), keyDataConnection); }
bool Wifi::fetchNetworkQuality() { return fetchKey(params(), KeyNetworkQuality); }
bool Wifi::fetchAjbProfile() { return fetchKey(params(), KeyAjbProfile); }
bool Wifi::fetchDataConnectionState() { return fetchKey(params(), keyDataConnectionState); }
// clang-format on

bool TComWifiController::fetchSsidList()
{
    // Read into a scratch list so that a failed read keeps the old ssidList.
    std::vector<std::string> items;
    if (!getValueList(keySsid, items, true))
        return false;
    ssidList.swap(items);
    return true;
}

// ---------------------------------------------------------------------------
// Reading and writing

bool TComWifiController::readAll()
{
    // Asks only for rows not marked notInFullRead, so the local address and signal quality are not
    // read here.
    return readParams(params().fullReadKeys());
}

bool TComWifiController::readParams(const std::vector<std::string>& keys)
{
    // The base class performs the request; this lambda only stores each answered key through the
    // table.
    return readParamsWith(keys, [this](const std::string& key, const std::string& value) {
        return params().parse(*this, key, value);
    });
}

bool TComWifiController::writeParams(const std::vector<std::string>& keys)
{
    // The table supplies the wire text of each key for the base class to send.
    return writeParamsWith(keys, [this](const std::string& key, std::string& wire) {
        return params().wire(*this, key, wire);
    });
}

// ---------------------------------------------------------------------------
// Opening, closing and notifications

bool TComWifiController::open(const std::string& name, int readFlags, bool makeDefault)
{
    // State 0 is set only after the base open succeeded; a failed open leaves the state alone.
    const bool opened = TComNetworkController::open(name, readFlags, makeDefault);
    if (opened)
        setState(0);
    return opened;
}

void TComWifiController::reset()
{
    // Signals are held while the fields return to their reset values. The previous blocking state
    // is then restored, so an outer block is not undone, and the base reset runs with signals as
    // they were.
    const bool wasBlocked = blockSignals(true);
    params().reset(*this);
    blockSignals(wasBlocked);
    TComController::reset();
}

bool TComWifiController::handleInfo(const RpcParams& params)
{
    // Infos about other networks are declined with false.
    if (!isOwnNetworkInfo(params))
        return false;
    // Only the dBm key is taken from the info, and it goes through the same parser as the plain
    // signal key.
    parseSignalQuality(*params.value(keySignalQualityDbm, true));
    // True once the info belongs to this network, whatever the parser returned.
    return true;
}

bool TComWifiController::handleEvent(const RpcParams& params)
{
    const std::string& eventType = ownNetworkEvent(params);
    // Only this network's default-network and config-info notifications are claimed. Nothing is
    // reread here.
    return eventType == Rpc::NotifyDefaultNetwork || eventType == Rpc::NotifyConfigInfo;
}
