#include "TComSipAccount.h"

#include "Conversions.h"
#include "CredentialProtection.h"
#include "TComAoIPController.h"

#include <limits>

namespace {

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

const std::string& TComSipAccount::key(Field field) const
{
    static const std::string* const keys[][2] = {
        {&AoIP::KeySipRegistrar, &AoIP::KeySipRegistrar2},
        {&AoIP::KeySipUser, &AoIP::KeySipUser2},
        {&AoIP::KeySipDisplayName, &AoIP::KeySipDisplayName2},
        {&AoIP::KeySipAuthUser, &AoIP::KeySipAuthUser2},
        {&AoIP::KeySipPassword, &AoIP::KeySipPassword2},
    };
    return *keys[field][number == 2 ? 1 : 0];
}

std::string& TComSipAccount::text(Field field)
{
    return const_cast<std::string&>(static_cast<const TComSipAccount*>(this)->text(field));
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
    return password;
}

std::optional<std::string> TComSipAccount::wireText(Field field) const
{
    return wireOf(field, text(field));
}

std::optional<std::string> TComSipAccount::wireOf(Field field, const std::string& latin1)
{
    const std::string utf8 = latin1ToUtf8(latin1);
    if (field == FieldPassword)
        return encryptSipPassword(utf8);
    return utf8;
}

bool TComSipAccount::set(Field field, const std::string& value, bool send)
{
    std::string& stored = text(field);
    if (value == stored)
        return true;
    if (send && controller) {
        const std::optional<std::string> wire = wireOf(field, value);
        if (!wire || !controller->setParam(key(field), *wire, true))
            return false;
    }
    stored = value;
    return true;
}

bool TComSipAccount::parse(Field field, const std::string& wire)
{
    const std::string clear = field == FieldPassword ? decryptSipPassword(wire) : wire;
    return set(field, utf8ToLatin1(clear), false);
}

bool TComSipAccount::fetch(Field field)
{
    if (!controller)
        return false;
    std::string value;
    if (!controller->getParam(key(field), value, true))
        return false;
    return parse(field, value);
}

bool TComSipAccount::setRegistrar(const std::string& value, bool send)
{
    return set(FieldRegistrar, value, send);
}

bool TComSipAccount::setUser(const std::string& value, bool send)
{
    return set(FieldUser, value, send);
}

bool TComSipAccount::setDisplayName(const std::string& value, bool send)
{
    return set(FieldDisplayName, value, send);
}

bool TComSipAccount::setAuthUser(const std::string& value, bool send)
{
    return set(FieldAuthUser, value, send);
}

bool TComSipAccount::setPassword(const std::string& value, bool send)
{
    return set(FieldPassword, value, send);
}

bool TComSipAccount::parseRegistrar(const std::string& text)
{
    return parse(FieldRegistrar, text);
}

bool TComSipAccount::parseUser(const std::string& text)
{
    return parse(FieldUser, text);
}

bool TComSipAccount::parseDisplayName(const std::string& text)
{
    return parse(FieldDisplayName, text);
}

bool TComSipAccount::parseAuthUser(const std::string& text)
{
    return parse(FieldAuthUser, text);
}

bool TComSipAccount::parsePassword(const std::string& text)
{
    return parse(FieldPassword, text);
}

bool TComSipAccount::fetchRegistrar()
{
    return fetch(FieldRegistrar);
}

bool TComSipAccount::fetchUser()
{
    return fetch(FieldUser);
}

bool TComSipAccount::fetchDisplayName()
{
    return fetch(FieldDisplayName);
}

bool TComSipAccount::fetchAuthUser()
{
    return fetch(FieldAuthUser);
}

bool TComSipAccount::fetchPassword()
{
    return fetch(FieldPassword);
}

bool TComSipAccount::setRegistrationState(const std::string& state, const std::string& newCause)
{
    registered = state == RegisteredWord;
    cause = newCause;
    return true;
}

bool TComSipAccount::parseState(const std::string& state)
{
    registered = state == RegisteredWord;
    if (registered || state == UnregisteredWord)
        cause.clear();
    else
        cause = state;
    return true;
}

std::string TComSipAccount::registrarHost() const
{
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
    for (std::size_t i = colon + 1; i < registrar.size(); ++i) {
        const char c = registrar[i];
        if (c < '0' || c > '9')
            break;
        port = port * 10 + (c - '0');
        if (port > std::numeric_limits<int>::max())
            return DefaultSipPort;
    }
    return port > 0 ? int(port) : DefaultSipPort;
}

std::optional<std::string> encryptSipPassword(const std::string& text)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    QByteArray protectedText;
    if (encryptPassword(text.data(), int(text.size()), &protectedText) <= 0)
        return std::nullopt;
    return protectedText.toStdString();
}

std::string decryptSipPassword(const std::string& text)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max()))
        return text;
    QByteArray clear;
    if (decryptPassword(text.data(), int(text.size()), &clear) < 0)
        return text;
    return clear.toStdString();
}
