#include "TComWifiController.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QtGlobal>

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

TComWifiController::TComWifiController(zel::CCom* com) : TComNetworkController(com, TypeWifi) {}

TComWifiController::~TComWifiController() = default;

// ---------------------------------------------------------------------------
// Wire words

std::string TComWifiController::authenticationToString(int value)
{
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
    if (hasSignalUnit(text))
        return signalFigure(text);
    // A bare figure is dBm from -113 to -51; the signal bars want 0..31.
    // Computed wide: the device may send any number, up to the int limits.
    const qint64 dbm = toInt(text);
    if (dbm == 0)
        return 0;
    return int((dbm + 113) / 2);
}

// ---------------------------------------------------------------------------
// Setters

bool TComWifiController::setSsid(const std::string& value, bool send)
{
    return storeParam(ssid, value, send, keySsid, latin1ToUtf8(value));
}

bool TComWifiController::setSsidCustom(const std::string& value, bool send)
{
    return storeParam(ssidCustom, value, send, keySsidCustom, latin1ToUtf8(value));
}

bool TComWifiController::setPassphrase(const std::string& value, bool send)
{
    return storeParam(passphrase, value, send, keyPassphrase, latin1ToUtf8(value));
}

bool TComWifiController::setAuthentication(int value, bool send)
{
    return storeParam(authentication, value, send, keyAuthentication,
                      authenticationToString(value));
}

bool TComWifiController::setAuthenticationCustom(int value, bool send)
{
    return storeParam(authenticationCustom, value, send, keyAuthenticationCustom,
                      authenticationToString(value));
}

bool TComWifiController::setScan(bool value, bool send)
{
    return storeParam(scan, value, send, keyScan, flagText(value));
}

bool TComWifiController::setDataConnection(bool value, bool send)
{
    return storeParam(dataConnection, value, send, keyDataConnection, flagText(value));
}

bool TComWifiController::setNetworkQuality(int value, bool send)
{
    return storeParam(networkQuality, value, send && value != -1, KeyNetworkQuality,
                      networkQualityToString(value));
}

bool TComWifiController::setAjbProfile(int value, bool send)
{
    return storeParam(ajbProfile, value, send && value != -1, KeyAjbProfile,
                      ajbProfileToString(value));
}

// ---------------------------------------------------------------------------
// Parsers

bool TComWifiController::parseSsid(const std::string& text)
{
    return setSsid(utf8ToLatin1(text), false);
}

bool TComWifiController::parseSsidCustom(const std::string& text)
{
    return setSsidCustom(utf8ToLatin1(text), false);
}

bool TComWifiController::parsePassphrase(const std::string& text)
{
    return setPassphrase(utf8ToLatin1(text), false);
}

bool TComWifiController::parseAuthentication(const std::string& text)
{
    return setAuthentication(authenticationFromString(text), false);
}

bool TComWifiController::parseAuthenticationCustom(const std::string& text)
{
    return setAuthenticationCustom(authenticationFromString(text), false);
}

bool TComWifiController::parseScan(const std::string& text)
{
    return setScan(isOn(text), false);
}

bool TComWifiController::parseDataConnection(const std::string& text)
{
    return setDataConnection(isOn(text), false);
}

bool TComWifiController::parseNetworkQuality(const std::string& text)
{
    return setNetworkQuality(networkQualityFromString(text), false);
}

bool TComWifiController::parseAjbProfile(const std::string& text)
{
    return setAjbProfile(ajbProfileFromString(text), false);
}

bool TComWifiController::parseLocalAddr(const std::string& text)
{
    localAddr = text;
    return true;
}

bool TComWifiController::parseDataConnectionState(const std::string& text)
{
    dataConnectionState = dataConnectionStateFromString(text);
    return true;
}

bool TComWifiController::parseSignalQuality(const std::string& text)
{
    signalQuality = signalQualityFromString(text);
    return true;
}

const std::map<std::string, TComWifiController::Parser>& TComWifiController::parsers()
{
    static const std::map<std::string, Parser> table = {
        {keySsid, &TComWifiController::parseSsid},
        {keySsidCustom, &TComWifiController::parseSsidCustom},
        {keyPassphrase, &TComWifiController::parsePassphrase},
        {keyAuthentication, &TComWifiController::parseAuthentication},
        {keyAuthenticationCustom, &TComWifiController::parseAuthenticationCustom},
        {keyScan, &TComWifiController::parseScan},
        {keyDataConnection, &TComWifiController::parseDataConnection},
        {KeyNetworkQuality, &TComWifiController::parseNetworkQuality},
        {KeyAjbProfile, &TComWifiController::parseAjbProfile},
        {keyLocalAddr, &TComWifiController::parseLocalAddr},
        {keyDataConnectionState, &TComWifiController::parseDataConnectionState},
        {keySignalQuality, &TComWifiController::parseSignalQuality},
        {keySignalQualityDbm, &TComWifiController::parseSignalQuality},
    };
    return table;
}

// ---------------------------------------------------------------------------
// One-key reads

bool TComWifiController::fetchSsid()
{
    return fetchKey(keySsid, &TComWifiController::parseSsid);
}

bool TComWifiController::fetchSsidCustom()
{
    return fetchKey(keySsidCustom, &TComWifiController::parseSsidCustom);
}

bool TComWifiController::fetchPassphrase()
{
    return fetchKey(keyPassphrase, &TComWifiController::parsePassphrase);
}

bool TComWifiController::fetchAuthentication()
{
    return fetchKey(keyAuthentication, &TComWifiController::parseAuthentication);
}

bool TComWifiController::fetchAuthenticationCustom()
{
    return fetchKey(keyAuthenticationCustom, &TComWifiController::parseAuthenticationCustom);
}

bool TComWifiController::fetchScan()
{
    return fetchKey(keyScan, &TComWifiController::parseScan);
}

bool TComWifiController::fetchDataConnection()
{
    return fetchKey(keyDataConnection, &TComWifiController::parseDataConnection);
}

bool TComWifiController::fetchNetworkQuality()
{
    return fetchKey(KeyNetworkQuality, &TComWifiController::parseNetworkQuality);
}

bool TComWifiController::fetchAjbProfile()
{
    return fetchKey(KeyAjbProfile, &TComWifiController::parseAjbProfile);
}

bool TComWifiController::fetchDataConnectionState()
{
    return fetchKey(keyDataConnectionState, &TComWifiController::parseDataConnectionState);
}

bool TComWifiController::fetchSsidList()
{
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
    static const std::vector<std::string> keys = {
        keySsid, keySsidCustom,     keyAuthentication,      keyAuthenticationCustom, keyPassphrase,
        keyScan, keyDataConnection, keyDataConnectionState, KeyNetworkQuality,       KeyAjbProfile,
    };
    return readParams(keys);
}

bool TComWifiController::readParams(const std::vector<std::string>& keys)
{
    return readParamsWith(keys, [this](const std::string& key, const std::string& value) {
        return parseByTable(parsers(), key, value);
    });
}

bool TComWifiController::writtenText(const std::string& key, std::string& text) const
{
    if (key == keySsid)
        text = latin1ToUtf8(ssid);
    else if (key == keySsidCustom)
        text = latin1ToUtf8(ssidCustom);
    else if (key == keyPassphrase)
        text = latin1ToUtf8(passphrase);
    else if (key == keyAuthentication)
        text = authenticationToString(authentication);
    else if (key == keyAuthenticationCustom)
        text = authenticationToString(authenticationCustom);
    else if (key == keyDataConnection)
        text = flagText(dataConnection);
    else if (key == keyScan)
        text = flagText(scan);
    else if (key == KeyNetworkQuality)
        text = networkQualityToString(networkQuality);
    else if (key == KeyAjbProfile)
        text = ajbProfileToString(ajbProfile);
    else
        return false;
    return true;
}

bool TComWifiController::writeParams(const std::vector<std::string>& keys)
{
    return writeParamsWith(
        keys, [this](const std::string& key, std::string& wire) { return writtenText(key, wire); });
}

// ---------------------------------------------------------------------------
// Opening, closing and notifications

bool TComWifiController::open(const std::string& name, int readFlags, bool makeDefault)
{
    const bool opened = TComNetworkController::open(name, readFlags, makeDefault);
    if (opened)
        setState(0);
    return opened;
}

void TComWifiController::reset()
{
    const bool wasBlocked = blockSignals(true);
    ssid.clear();
    ssidCustom.clear();
    localAddr.clear();
    passphrase.clear();
    authentication = WifiAuthNone;
    authenticationCustom = WifiAuthNone;
    dataConnection = false;
    scan = false;
    dataConnectionState = DataInactive;
    signalQuality = 0;
    networkQuality = -1;
    ajbProfile = -1;
    blockSignals(wasBlocked);
    TComController::reset();
}

bool TComWifiController::handleInfo(const RpcParams& params)
{
    if (!isOwnNetworkInfo(params))
        return false;
    parseSignalQuality(*params.value(keySignalQualityDbm, true));
    return true;
}

bool TComWifiController::handleEvent(const RpcParams& params)
{
    const std::string& eventType = ownNetworkEvent(params);
    return eventType == Rpc::NotifyDefaultNetwork || eventType == Rpc::NotifyConfigInfo;
}
