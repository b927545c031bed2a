#pragma once

#include "ParamTable.h"

#include <optional>
#include <string>

class TComAoIPController;

// One SIP account of the AoIP interface: what the device is told to register
// with, and whether it is registered. A plain record that the UI reads
// directly; the AoIP controller reads and writes its keys together with its
// own and feeds it the registration infos. Texts are held in Latin-1.
class TComSipAccount
{
public:
    // The five account texts, in the order of the fields below.
    enum Field
    {
        FieldRegistrar = 0,
        FieldUser = 1,
        FieldDisplayName = 2,
        FieldAuthUser = 3,
        FieldPassword = 4,
    };

    static constexpr int DefaultSipPort = 5060;

    explicit TComSipAccount(int number);

    // Not registered, the five texts and the cause empty; number and
    // controller link stay.
    void clear();

    // With send and a controller link the value is set on the device first
    // (a refusal leaves the field as it was); without a link nothing is sent.
    bool setRegistrar(const std::string& value, bool send);
    bool setUser(const std::string& value, bool send);
    bool setDisplayName(const std::string& value, bool send);
    bool setAuthUser(const std::string& value, bool send);
    bool setPassword(const std::string& value, bool send);

    // The device's UTF-8 text folded to Latin-1 and stored without sending;
    // a password is unprotected first.
    bool parseRegistrar(const std::string& text);
    bool parseUser(const std::string& text);
    bool parseDisplayName(const std::string& text);
    bool parseAuthUser(const std::string& text);
    bool parsePassword(const std::string& text);

    // Read one text through the controller link; false without one.
    bool fetchRegistrar();
    bool fetchUser();
    bool fetchDisplayName();
    bool fetchAuthUser();
    bool fetchPassword();

    // From a registration info: registered only for exactly "registered";
    // the cause is the info's cause text as it came.
    bool setRegistrationState(const std::string& state, const std::string& cause);
    // From a read of the state key: the cause is the state word itself unless
    // it is "registered" or "unregistered".
    bool parseState(const std::string& state);

    // The registrar split at its last ':'; the port is 5060 when there is no
    // colon or no positive number after it.
    std::string registrarHost() const;
    int registrarPort() const;

    // The device key of a field for this account ("sip_user" or "sip_user2").
    const std::string& key(Field field) const;
    // True for one of the five keys of this account.
    bool hasKey(const std::string& key) const;
    // The device's text of one of the account's keys into its field, as the
    // parsers above; true for any other key (it is skipped).
    bool parseKey(const std::string& key, const std::string& text);
    // The text the device is sent for a field: UTF-8, and the password
    // protected. Empty when the password cannot be protected; it is then never
    // to be sent.
    std::optional<std::string> wireText(Field field) const;

    TComAoIPController* controller = nullptr;
    int number;
    bool registered = false;
    std::string cause;
    std::string registrar;
    std::string user;
    std::string displayName;
    std::string authUser;
    std::string password;

private:
    friend class ParamTable<TComSipAccount>;
    const ParamTable<TComSipAccount>& params() const;
    static std::optional<std::string> wireOf(Field field, const std::string& latin1);
    const std::string& text(Field field) const;
    bool fetch(Field field);
    // The hooks of the parameter table: values go out through the controller
    // link; an account announces nothing.
    bool sendParam(const std::string& key, const std::string& wire);
    bool sendProtected(const std::string& key, const std::string& wire);
    void announceParam(int) {}
};

// Protects a password text for the wire. Empty when it cannot be protected:
// the caller must then not send the password at all, rather than in clear.
std::optional<std::string> encryptSipPassword(const std::string& text);
// Unprotects a password text from the device; a text that is not in
// protected form is taken as the clear password and returned unchanged.
std::string decryptSipPassword(const std::string& text);
