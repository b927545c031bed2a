/*
 * Drives the device's AoIP interface. After the base open succeeds it subscribes to both SIP
 * registration notifications. A read splits its keys into settings and status keys, sends the two
 * groups in separate requests, and routes each answer to the parameter table or to one of the two
 * SIP accounts. A write gathers wire text from the table first and the accounts second, then sends
 * it in one setParams call. Registration notifications update the accounts directly, and reset
 * unsubscribes and clears everything with signals blocked before the base reset runs.
 */
#include "TComAoIPController.h"

#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <iterator>

namespace {

using AoIP = TComAoIPController;

const std::string& valueOf(const RpcParams& params, const std::string& key)
{
    // Returns a reference into params with no check on the pointer that value returns.
    return *params.value(key, true);
}

// Read with "target" = "network" alone: the device answers these for the
// interface as a whole, not for the network "aoip".
bool isStatusKey(const std::string& key)
{
    return key == AoIP::KeySipState || key == AoIP::KeySipState2 || key == AoIP::KeyStunNatType ||
           key == AoIP::KeyPublicAddr || key == AoIP::KeyAoipVersion;
}

} // namespace

TComAoIPController::TComAoIPController(zel::CCom* com) : TComNetworkController(com, TypeAoIP) {}

// Nothing is sent here: the device drops the subscriptions with the connection.
TComAoIPController::~TComAoIPController() = default;

std::string TComAoIPController::audioModeToString(int mode)
{
    // Any value other than 1 or 2 is written as "SIP", so an out-of-range mode such as 7 still
    // yields valid wire text.
    return mode == AudioModeRtp ? "RTP" : mode == AudioModeMulticast ? "MC" : "SIP";
}

std::string TComAoIPController::streamPatternToString(int pattern)
{
    // StreamDiversity and any unknown pattern both fall to "1-1".
    switch (pattern) {
    case StreamBonding5050:
        return "1-2";
    case StreamBonding6633:
        return "2-3";
    case StreamBonding3366:
        return "1-3";
    default:
        return "1-1";
    }
}

std::string TComAoIPController::mpEcmBfShiftToString(int replication)
{
    // ReplicationNone and any unknown value both give "0".
    return replication == ReplicationShortDelay    ? "1"
           : replication == ReplicationInterleaved ? "2"
                                                   : "0";
}

std::string TComAoIPController::onOffString(bool on)
{
    return flagText(on);
}

TComSipAccount* TComAoIPController::accountOf(const std::string& key, TComSipAccount::Field& field)
{
    // Searches account1 before account2, and in each every field from FieldRegistrar to
    // FieldPassword inclusive. The first match wins, and field is written only then, so on a null
    // return it keeps whatever the caller had in it.
    for (TComSipAccount* account : {&account1, &account2}) {
        for (int f = TComSipAccount::FieldRegistrar; f <= TComSipAccount::FieldPassword; ++f) {
            if (account->key(TComSipAccount::Field(f)) == key) {
                field = TComSipAccount::Field(f);
                return account;
            }
        }
    }
    return nullptr;
}

bool TComAoIPController::open(const std::string& name, int readFlags, bool makeDefault)
{
    if (!TComNetworkController::open(name, readFlags, makeDefault))
        return false;
    // The state is set and the subscriptions made only after the base open succeeded, so a failed
    // open leaves no subscriptions behind.
    setState(StateReady);
    // Registration still works without them; the window just learns of it later.
    rpc().subscribe(Rpc::NotifySipRegistration);
    rpc().subscribe(Rpc::NotifySipRegistration2);
    return true;
}

void TComAoIPController::reset()
{
    // A closed controller has no connection to unsubscribe on.
    if (state() != StateClosed) {
        rpc().unsubscribe(Rpc::NotifySipRegistration);
        rpc().unsubscribe(Rpc::NotifySipRegistration2);
    }
    // blockSignals returns the previous state, so restoring wasBlocked keeps any outer blocking in
    // force. The cache reset and the account clears emit nothing, and the base reset runs last
    // with signals as they were.
    const bool wasBlocked = blockSignals(true);
    params().reset(*this);
    account1.clear();
    account2.clear();
    blockSignals(wasBlocked);
    TComController::reset();
}

bool TComAoIPController::readAll()
{
    // Built once on the first call; readParams sorts the status keys in it apart from the
    // settings.
    static const std::vector<std::string> keys = {
        KeyAudioMode,    KeyDoubleCodec,   KeyDoubleStream,  KeySipMode,        KeySipAccCalls,
        KeySipProxy,     KeySipKaInterval, KeySipReRegTo,    KeySipUdpPort,     KeyRtpStartPort,
        KeyDrtpAccCalls, KeyDrtpSendOnly,  KeyDrtpRtpPort,   KeyDrtpRelTimeout, KeyRtpTos,
        KeyStunMode,     KeyStunServer,    KeyStunNatType,   KeyPublicAddr,     KeyMpEcmBfShift,
        KeySipUseUport2, KeySipChkCalls,   KeySipDefAccount, KeyStreamPattern,  KeySipSessTimers,
        KeySipKaTarget,  KeySipState,      KeySipRegistrar,  KeySipUser,        KeySipDisplayName,
        KeySipAuthUser,  KeySipPassword,   KeySipState2,     KeySipUser2,       KeySipDisplayName2,
        KeySipAuthUser2, KeySipPassword2,  KeySipRegistrar2,
    };
    return readParams(keys);
}

bool TComAoIPController::parseSetting(const std::string& key, const std::string& value)
{
    // A status key has no place among the settings.
    if (isStatusKey(key))
        return true;
    if (params().contains(key))
        return params().parse(*this, key, value);
    for (TComSipAccount* account : {&account1, &account2}) {
        if (account->hasKey(key))
            return account->parseKey(key, value);
    }
    return true;
}

bool TComAoIPController::parseStatus(const std::string& key, const std::string& value)
{
    if (key == KeySipState)
        return account1.parseState(value);
    if (key == KeySipState2)
        return account2.parseState(value);
    return params().parse(*this, key, value);
}

bool TComAoIPController::readParams(const std::vector<std::string>& keys)
{
    // An empty list sends nothing and counts as failure.
    if (keys.empty())
        return false;
    KeyList settingKeys;
    KeyList statusKeys;
    for (const std::string& key : keys)
        (isStatusKey(key) ? statusKeys : settingKeys).push_back(key);

    bool outcome = true;
    ValueMap settings;
    ValueMap refused;
    // Settings and status keys go out in separate getParams calls, with the last argument true for
    // settings and false for status. A result of zero counts as failure, and once the settings
    // request fails the status request is skipped.
    if (!settingKeys.empty())
        outcome = getParams(settingKeys, settings, refused, true) > 0;
    ValueMap status;
    if (!statusKeys.empty() && outcome)
        outcome = getParams(statusKeys, status, refused, false) > 0;

    // What did arrive is kept even when a read failed.
    for (const auto& [key, value] : settings)
        outcome = parseSetting(key, value) && outcome;
    // The parse call sits left of && so that it runs for every value even after outcome has turned
    // false.
    for (const auto& [key, value] : status)
        outcome = parseStatus(key, value) && outcome;
    return outcome;
}

bool TComAoIPController::writeParams(const std::vector<std::string>& keys)
{
    if (keys.empty())
        return false;
    ValueMap wire;
    for (const std::string& key : keys) {
        std::string text;
        // The table is tried first, then the accounts; a key that neither wires is skipped without
        // failing the write.
        if (params().wire(*this, key, text)) {
            wire[key] = text;
            continue;
        }
        TComSipAccount::Field field;
        if (const TComSipAccount* account = accountOf(key, field)) {
            const std::optional<std::string> text = account->wireText(field);
            // A password that cannot be protected is not sent in clear: the
            // whole write fails and nothing goes out.
            if (!text)
                return false;
            wire[key] = *text;
        }
    }
    // If nothing is wireable, for example when only unknown keys were given, no request is made
    // and the answer is false.
    if (wire.empty())
        return false;
    return setParams(wire, true);
}

bool TComAoIPController::handleInfo(const RpcParams& params)
{
    const std::string& type = valueOf(params, Rpc::KeyInfoType);
    // Each notification type carries the state and cause keys of its own account; any other type
    // answers false.
    if (type == Rpc::NotifySipRegistration)
        return account1.setRegistrationState(valueOf(params, KeySipState),
                                             valueOf(params, KeySipStateCause));
    if (type == Rpc::NotifySipRegistration2)
        return account2.setRegistrationState(valueOf(params, KeySipState2),
                                             valueOf(params, KeySipStateCause2));
    return false;
}

bool TComAoIPController::handleEvent(const RpcParams&)
{
    // No events are handled; every event answers false.
    return false;
}
