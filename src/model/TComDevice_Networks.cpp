// Network names and codes, the network table, the default and secondary
// network and the signal bars.
#include "TComDevice.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

namespace {

// One row of the prefix table. It is read both ways: from a name to its type, and from a type back
// to the prefix that rebuilds the name.
struct NetworkPrefix
{
    const char* prefix;
    int type;
};

// Tested in this order; "aoip" is a whole name, not a prefix.
const NetworkPrefix kPrefixes[] = {
    {"eth.", TComDevice::NetworkEthernet},
    {"isdn.", TComDevice::NetworkIsdn},
    {"mobile.", TComDevice::NetworkMobile},
    {"wifi.", TComDevice::NetworkWifi},
};

// An interface number must fit in the low byte of a code; the type sits in the bits that
// networkType masks with 0xF00.
constexpr int kMaxInterface = 0xFF;

// What the device window needs of an interface the moment it becomes the default.
const std::string kCable = "cable";
const std::string kSignalQuality = "signal_quality";

// Compares only the first length(prefix) characters. A text shorter than the prefix compares
// unequal, so it never matches.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Upper bounds of the quality for 0 to 4 bars; above the last, 5 bars.
const int kMobileBarLimits[] = {0, 5, 13, 19, 25};
const int kWifiBarLimits[] = {11, 16, 20, 22, 28};

// Counts the limits the quality exceeds, stopping at the first it does not. With the mobile limits
// {0, 5, 13, 19, 25}, quality 14 passes 0, 5 and 13 and stops at 19, giving 3 bars; 30 passes all
// five and gives 5; 0 or a negative gives 0.
int barsOf(int quality, const int (&limits)[5])
{
    int bars = 0;
    while (bars < 5 && quality > limits[bars])
        ++bars;
    return bars;
}

// The common base of every network request. Each caller adds its own list, set or get entries to
// it.
RpcParams networkRequest()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetNetwork);
    return request;
}

} // namespace

// Exact match on the AoIP name first, then the first prefix in the table that the name starts
// with. Because every prefix ends in a dot, "eth.2" gives NetworkEthernet, but a bare "eth" or
// "Eth.2" gives NetworkInvalid.
int TComDevice::networkTypeOfName(const std::string& name)
{
    if (name == NetworkNameAoIP)
        return NetworkAoIP;
    for (const NetworkPrefix& entry : kPrefixes) {
        if (startsWith(name, entry.prefix))
            return entry.type;
    }
    return NetworkInvalid;
}

// A code is the type plus the number after the dot. "wifi.3" gives NetworkWifi + 3. A name with no
// dot ("aoip") or ending in a dot ("wifi.") gives the bare type.
int TComDevice::networkCode(const std::string& name)
{
    const int type = networkTypeOfName(name);
    if (type == NetworkInvalid)
        return NetworkInvalid;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return type;
    // The interface number is the low byte of the code: a larger or negative
    // one would land in another network's type.
    const int number = toInt(name.substr(dot + 1));
    if (number < 0 || number > kMaxInterface)
        return NetworkInvalid;
    return type + number;
}

// The interface number from the name's code. A name without a number gives the low byte of its
// bare type.
int TComDevice::networkIndex(const std::string& name)
{
    return networkCode(name) & 0xFF;
}

// The inverse of networkCode, so "eth.2" survives the round trip. AoIP is tested before the table
// because it has no prefix row, and it drops any number. A type with no row gives an empty string.
std::string TComDevice::networkName(int code)
{
    const int type = code & 0xF00;
    if (type == NetworkAoIP)
        return NetworkNameAoIP;
    for (const NetworkPrefix& entry : kPrefixes) {
        if (entry.type == type)
            return entry.prefix + toString(code & 0xFF);
    }
    return std::string();
}

// Any masked type above NetworkWifi counts as invalid.
int TComDevice::networkType(int code)
{
    const int type = code & 0xF00;
    return type <= NetworkWifi ? type : NetworkInvalid;
}

TComDevice::NetworkFamily TComDevice::networkFamily(int code)
{
    return static_cast<NetworkFamily>(networkFamilyOfType(networkType(code)));
}

int TComDevice::networkFamilyOfName(const std::string& name)
{
    return networkFamilyOfType(networkTypeOfName(name));
}

// Ethernet, mobile and WiFi share the IP family and ISDN has its own. AoIP and every unknown type
// fall to InvalidFamily.
int TComDevice::networkFamilyOfType(int type)
{
    switch (type) {
    case NetworkEthernet:
    case NetworkMobile:
    case NetworkWifi:
        return IpFamily;
    case NetworkIsdn:
        return IsdnFamily;
    default:
        return InvalidFamily;
    }
}

int TComDevice::networkIndexOfCode(int code)
{
    return code & 0xFF;
}

int TComDevice::mobileBarsOfQuality(int quality)
{
    return barsOf(quality, kMobileBarLimits);
}

int TComDevice::wifiBarsOfQuality(int quality)
{
    return barsOf(quality, kWifiBarLimits);
}

// Reads the quality that the mobile controller last stored, so it must run after that controller
// has read or received it.
void TComDevice::updateMobileBars()
{
    mobileBars = mobileBarsOfQuality(mobile.signalQuality);
}

void TComDevice::updateWifiBars()
{
    wifiBars = wifiBarsOfQuality(wifi.signalQuality);
}

// On a failed call the table is left as it was. On success it is rebuilt from the names that
// parse, and it returns false when none do.
bool TComDevice::refreshNetworks()
{
    RpcParams request = networkRequest();
    request.addList(Rpc::KeyNetwork);
    TComRpcHelper::ValueList items;
    if (!rpc.callList(request, items, RequestTimeoutMs))
        return false;
    networks.clear();
    for (const std::string& item : items) {
        const int code = networkCode(item);
        if (code != NetworkInvalid)
            networks.emplace(code, item); // the first name of a code wins
    }
    return !networks.empty();
}

// Looks up by code rather than by text. An unparsable name looks up NetworkInvalid, which
// refreshNetworks never stores, so the answer is false.
bool TComDevice::hasNetwork(const std::string& name) const
{
    return networks.count(networkCode(name)) != 0;
}

bool TComDevice::hasNetworkOfFamily(NetworkFamily family) const
{
    for (const auto& entry : networks) {
        if (networkFamily(entry.first) == family)
            return true;
    }
    return false;
}

// Codec index 3 is always the voice family, whatever the network. Any other index takes the family
// of the current default network's name.
TComDevice::NetworkFamily TComDevice::networkFamilyForCodec(int codecIndex) const
{
    if (codecIndex == 3)
        return VoiceFamily;
    return static_cast<NetworkFamily>(networkFamilyOfName(defaultNetwork));
}

void TComDevice::openDefaultController(TComNetworkController& controller,
                                       const std::vector<std::string>& keys)
{
    controller.open(defaultNetwork, 0, false);
    controller.readParams(keys);
}

// An unchanged name returns true with no request and no signal. With send, the device must accept
// every value set, otherwise false is returned before any local state changes. Without send, the
// name is only recorded.
bool TComDevice::setDefaultNetwork(const std::string& name, bool send)
{
    if (name == defaultNetwork)
        return true;
    if (send) {
        RpcParams request = networkRequest();
        request.setValue(KeyDefaultNetwork, name);
        if (rpc.callCount(request, RequestTimeoutMs) != static_cast<int>(request.values.size()))
            return false;
    }
    defaultNetwork = name;
    emit deviceStateChanged(DefaultNetworkChanged);

    // The controller's own state changes during the open would announce the
    // interface half read; one signal after the read says it once.
    const int type = networkTypeOfName(name);
    if (type == NetworkEthernet) {
        // blockSignals returns the earlier setting, and restoring it rather than unblocking keeps
        // any outer blocking in force.
        const bool wasBlocked = blockSignals(true);
        openDefaultController(ethernet, {Rpc::KeyMode, kCable});
        blockSignals(wasBlocked);
        emit deviceStateChanged(EthernetChanged);
    } else if (type == NetworkMobile) {
        const bool wasBlocked = blockSignals(true);
        openDefaultController(mobile, {Rpc::KeyMode, kSignalQuality});
        // The bars are computed while signals are still blocked, so the single MobileChanged
        // already carries them.
        updateMobileBars();
        blockSignals(wasBlocked);
        emit deviceStateChanged(MobileChanged);
    } else if (type == NetworkWifi) {
        const bool wasBlocked = blockSignals(true);
        openDefaultController(wifi, {kSignalQuality});
        updateWifiBars();
        blockSignals(wasBlocked);
        emit deviceStateChanged(WifiChanged);
    }
    return true;
}

// Follows setDefaultNetwork, but no controller is opened for the secondary interface.
bool TComDevice::setSecondaryNetwork(const std::string& name, bool send)
{
    if (name == secondaryNetwork)
        return true;
    if (send) {
        RpcParams request = networkRequest();
        request.setValue(KeySecondaryNetwork, name);
        if (rpc.callCount(request, RequestTimeoutMs) != static_cast<int>(request.values.size()))
            return false;
    }
    secondaryNetwork = name;
    emit deviceStateChanged(SecondaryNetworkChanged);
    return true;
}

// The secondary network is asked for only with OptDualStream. Every get must be answered, and a
// reply without the default network gives false. Both setters run with send false, so they only
// record.
bool TComDevice::readNetworks()
{
    RpcParams request = networkRequest();
    request.addGet(KeyDefaultNetwork);
    if (options & OptDualStream)
        request.addGet(KeySecondaryNetwork);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    if (rpc.callMapProgress(request, values, refused, RequestTimeoutMs) !=
        static_cast<int>(request.gets.size()))
        return false;
    const auto primary = values.find(KeyDefaultNetwork);
    if (primary == values.end())
        return false;
    bool result = setDefaultNetwork(primary->second, false);
    const auto secondary = values.find(KeySecondaryNetwork);
    if (secondary != values.end())
        result = setSecondaryNetwork(secondary->second, false) && result;
    return result;
}

// Any key other than KeyDefaultNetwork is stored as the secondary network.
bool TComDevice::readSingleNetwork(const std::string& key)
{
    RpcParams request = networkRequest();
    request.addGet(key);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    if (rpc.callMapProgress(request, values, refused, RequestTimeoutMs) != 1)
        return false;
    const auto found = values.find(key);
    if (found == values.end())
        return false;
    if (key == KeyDefaultNetwork)
        return setDefaultNetwork(found->second, false);
    return setSecondaryNetwork(found->second, false);
}

bool TComDevice::readDefaultNetwork()
{
    return readSingleNetwork(KeyDefaultNetwork);
}

bool TComDevice::readSecondaryNetwork()
{
    return readSingleNetwork(KeySecondaryNetwork);
}
