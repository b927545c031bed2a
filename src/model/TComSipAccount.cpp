/*
 * Keeps one SIP account's five texts and its registration state, and moves the texts between
 * Latin-1 storage and the device's UTF-8 wire form. A per-account parameter table ties each text
 * to its device key and converters. Setters go through that table and, with a linked controller,
 * out through sendParam, or sendProtected for the password. Device texts come back through
 * parseKey, which the fetch methods also use after a controller read. The registration flag and
 * cause are set separately by setRegistrationState and parseState.
 */
#include "TComSipAccount.h"

#include "Conversions.h"
#include "CredentialProtection.h"
#include "TComAoIPController.h"

#include <limits>

namespace {

// Compared exactly, so a different case or surrounding spaces make a state that is neither word.
const std::string RegisteredWord = "registered";
const std::string UnregisteredWord = "unregistered";

using AoIP = TComAoIPController;

} // namespace

TComSipAccount::TComSipAccount(int number) : number(number) {}

void TComSipAccount::clear()
{
    registered = false;
    cause.clear();
    registrar.clear();
    user.clear();
    displayName.clear();
    authUser.clear();
    password.clear();
}

namespace {

using Sip = TComSipAccount;

// The send condition of every row; it ignores the key. An account without a controller link stores
// values locally and sends nothing.
bool linked(const Sip& account, const std::string&)
{
    return account.controller != nullptr;
}

// Reading direction of the password row: unprotect first, then fold the UTF-8 result to Latin-1. A
// text that cannot be unprotected passes through unchanged.
std::string clearPassword(const std::string& text)
{
    return utf8ToLatin1(decryptSipPassword(text));
}

} // namespace

// The rows in the order of Field; the texts are held in Latin-1 and travel
// as UTF-8, the password protected. Without a controller link nothing is sent.
const ParamTable<Sip>& TComSipAccount::params() const
{
    // Builds one account's table from its five keys, so both accounts share the same converters
    // and send rules. Only the password row goes out through sendProtected.
    const auto tableOf = [](const std::string& registrar, const std::string& user,
                            const std::string& displayName, const std::string& authUser,
                            const std::string& password) -> ParamTable<Sip> {
        return {
            param(registrar, &Sip::registrar, latin1ToUtf8, utf8ToLatin1).sendWhen(linked),
            param(user, &Sip::user, latin1ToUtf8, utf8ToLatin1).sendWhen(linked),
            param(displayName, &Sip::displayName, latin1ToUtf8, utf8ToLatin1).sendWhen(linked),
            param(authUser, &Sip::authUser, latin1ToUtf8, utf8ToLatin1).sendWhen(linked),
            param(password, &Sip::password, latin1ToUtf8, clearPassword)
                .sendWhen(linked)
                .sentBy(&Sip::sendProtected),
        };
    };
    // Function-local statics, built once on first use and shared by every account with the same
    // number.
    static const ParamTable<Sip> first =
        tableOf(AoIP::KeySipRegistrar, AoIP::KeySipUser, AoIP::KeySipDisplayName,
                AoIP::KeySipAuthUser, AoIP::KeySipPassword);
    static const ParamTable<Sip> second =
        tableOf(AoIP::KeySipRegistrar2, AoIP::KeySipUser2, AoIP::KeySipDisplayName2,
                AoIP::KeySipAuthUser2, AoIP::KeySipPassword2);
    // Number 2 selects the second key set; every other number, 1 included, uses the first.
    return number == 2 ? second : first;
}

const std::string& TComSipAccount::key(Field field) const
{
    // Relies on the table rows being in Field order, so the enum value is the row index.
    return params().keyAt(std::size_t(field));
}

bool TComSipAccount::hasKey(const std::string& key) const
{
    return params().contains(key);
}

bool TComSipAccount::parseKey(const std::string& key, const std::string& text)
{
    return params().parse(*this, key, text);
}

const std::string& TComSipAccount::text(Field field) const
{
    switch (field) {
    case FieldRegistrar:
        return registrar;
    case FieldUser:
        return user;
    case FieldDisplayName:
        return displayName;
    case FieldAuthUser:
        return authUser;
    case FieldPassword:
        break;
    }
    // FieldPassword, and any value outside the enum, falls through to the password.
    return password;
}

std::optional<std::string> TComSipAccount::wireText(Field field) const
{
    return wireOf(field, text(field));
}

std::optional<std::string> TComSipAccount::wireOf(Field field, const std::string& latin1)
{
    const std::string utf8 = latin1ToUtf8(latin1);
    // The Latin-1 text is converted to UTF-8 before protection, so a password is protected in its
    // wire encoding, not its stored one.
    if (field == FieldPassword)
        return encryptSipPassword(utf8);
    return utf8;
}

bool TComSipAccount::sendParam(const std::string& key, const std::string& wire)
{
    // The link is checked again here. The result tells the table whether the device applied the
    // value, and a false result leaves the field unchanged.
    return controller != nullptr && controller->setParam(key, wire, true);
}

// A password that cannot be protected is not sent in clear: the change fails.
bool TComSipAccount::sendProtected(const std::string& key, const std::string& wire)
{
    // The table has already turned the Latin-1 text into UTF-8, so only the protection is added
    // here.
    const std::optional<std::string> protectedText = encryptSipPassword(wire);
    return protectedText && sendParam(key, *protectedText);
}

bool TComSipAccount::fetch(Field field)
{
    if (!controller)
        return false;
    std::string value;
    // The key is looked up for this account, so account 2 reads its own keys. A failed read leaves
    // the field untouched.
    if (!controller->getParam(key(field), value, true))
        return false;
    // Goes through the same table path as the parsers, so texts are folded to Latin-1 and the
    // password is unprotected.
    return parseKey(key(field), value);
}

// clang-format off
bool Sip::setRegistrar(const std::string& v, bool send) { return params().set(*this, &Sip::registrar, v, send); }
bool Sip::setUser(const std::string& v, bool send) { return params().set(*this, &Sip::user, v, send); }
bool Sip::setDisplayName(const std::string& v, bool send) { return params().set(*this, &Sip::displayName, v, send); }
bool Sip::setAuthUser(const std::string& v, bool send) { return params().set(*this, &Sip::authUser, v, send); }
bool Sip::setPassword(const std::string& v, bool send) { return params().set(*this, &Sip::password, v, send); }

bool Sip::parseRegistrar(const std::string& t) { return parseKey(key(FieldRegistrar), t); }
bool Sip::parseUser(const std::string& t) { return parseKey(key(FieldUser), t); }
bool Sip::parseDisplayName(const std::string& t) { return parseKey(key(FieldDisplayName), t); }
bool Sip::parseAuthUser(const std::string& t) { return parseKey(key(FieldAuthUser), t); }
bool Sip::parsePassword(const std::string& t) { return parseKey(key(FieldPassword), t); }

bool Sip::fetchRegistrar() { return fetch(FieldRegistrar); }
bool Sip::fetchUser() { return fetch(FieldUser); }
bool Sip::fetchDisplayName() { return fetch(FieldDisplayName); }
bool Sip::fetchAuthUser() { return fetch(FieldAuthUser); }
bool Sip::fetchPassword() { return fetch(FieldPassword); }
// clang-format on

bool TComSipAccount::setRegistrationState(const std::string& state, const std::string& newCause)
{
    // The cause is stored even when registered, so a registered account can carry a non-empty
    // cause.
    registered = state == RegisteredWord;
    cause = newCause;
    return true;
}

bool TComSipAccount::parseState(const std::string& state)
{
    registered = state == RegisteredWord;
    // Example: "registering" leaves registered false and the cause "registering"; "unregistered"
    // clears the cause.
    if (registered || state == UnregisteredWord)
        cause.clear();
    else
        cause = state;
    return true;
}

std::string TComSipAccount::registrarHost() const
{
    // The split is at the last colon: "host:5070" gives "host", and a registrar without a colon is
    // returned whole.
    const std::size_t colon = registrar.rfind(':');
    return colon == std::string::npos ? registrar : registrar.substr(0, colon);
}

int TComSipAccount::registrarPort() const
{
    const std::size_t colon = registrar.rfind(':');
    if (colon == std::string::npos)
        return DefaultSipPort;
    // Leading digits only; a run too long for an int is no port either.
    long long port = 0;
    // Example: "host:5070/udp" stops at '/' and yields 5070. "host:", "host:0" and "host:abc" all
    // leave 0 and give 5060.
    for (std::size_t i = colon + 1; i < registrar.size(); ++i) {
        const char c = registrar[i];
        if (c < '0' || c > '9')
            break;
        port = port * 10 + (c - '0');
        // Checked after each digit, so the long long never grows far past the int range.
        if (port > std::numeric_limits<int>::max())
            return DefaultSipPort;
    }
    return port > 0 ? int(port) : DefaultSipPort;
}

std::optional<std::string> encryptSipPassword(const std::string& text)
{
    // The encryption call takes an int length, so a longer text cannot be passed and is refused.
    if (text.size() > std::size_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    QByteArray protectedText;
    // A result of zero or below counts as failure.
    if (encryptPassword(text.data(), int(text.size()), &protectedText) <= 0)
        return std::nullopt;
    return protectedText.toStdString();
}

std::string decryptSipPassword(const std::string& text)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max()))
        return text;
    QByteArray clear;
    // Only a negative result is failure here; zero counts as success, unlike in encryption.
    if (decryptPassword(text.data(), int(text.size()), &clear) < 0)
        return text;
    return clear.toStdString();
}
