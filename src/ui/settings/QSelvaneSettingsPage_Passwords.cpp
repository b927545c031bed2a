// The access-level passwords. The device keeps them enciphered in the UI's
// own record store; the program reads them into a cache and compares what the
// operator types with it. They stay in memory: never logged, never stored.
#include "QSelvaneSettingsPage.h"

#include "CCom.h"
#include "TComRpcHelper.h"
#include "TComSipAccount.h"

#include <map>
#include <vector>

namespace {

const std::string AdministratorKey = "password_al";
const std::string ExpertKey = "password_el";
const std::string OperatorKey = "password_ol";
constexpr int PasswordTimeoutMs = 10000;

QString clearPassword(const std::map<std::string, std::string>& values, const std::string& key)
{
    const auto found = values.find(key);
    if (found == values.end() || found->second.empty())
        return QString();
    return toQString(decryptSipPassword(found->second));
}

} // namespace

bool QSelvaneSettingsPage::readPasswords()
{
    const std::vector<std::string> names{AdministratorKey, ExpertKey, OperatorKey};
    std::map<std::string, std::string> values;
    // Anything but 0 failed: an error reply comes back as its (positive) code.
    if (zel::CCom::instance()->getParams(names, values, PasswordTimeoutMs) != 0)
        return false;
    setAdministratorPassword(clearPassword(values, AdministratorKey), false);
    setExpertPassword(clearPassword(values, ExpertKey), false);
    setOperatorPassword(clearPassword(values, OperatorKey), false);
    m_passwordsKnown = true;
    return true;
}

const QString& QSelvaneSettingsPage::password(int level) const
{
    switch (level) {
    case QSelvane::AdministratorLevel:
        return m_administratorPassword;
    case QSelvane::ExpertLevel:
        return m_expertPassword;
    default:
        return m_operatorPassword;
    }
}

bool QSelvaneSettingsPage::setAdministratorPassword(const QString& password, bool write)
{
    return setPassword(m_administratorPassword, AdministratorKey, password, write);
}

bool QSelvaneSettingsPage::setExpertPassword(const QString& password, bool write)
{
    return setPassword(m_expertPassword, ExpertKey, password, write);
}

bool QSelvaneSettingsPage::setOperatorPassword(const QString& password, bool write)
{
    return setPassword(m_operatorPassword, OperatorKey, password, write);
}

bool QSelvaneSettingsPage::setPassword(QString& cached, const std::string& key,
                                       const QString& password, bool write)
{
    if (password == cached)
        return true;
    if (write) {
        std::string stored;
        if (!password.isEmpty()) {
            // A password that cannot be protected is not written at all:
            // never in clear.
            const std::optional<std::string> wire = encryptSipPassword(toStdString(password));
            if (!wire)
                return false;
            stored = *wire;
        }
        if (zel::CCom::instance()->setParams({{key, stored}}, PasswordTimeoutMs) != 0)
            return false;
    }
    cached = password;
    return true;
}

void QSelvaneSettingsPage::forgetPasswords()
{
    m_administratorPassword.clear();
    m_expertPassword.clear();
    m_operatorPassword.clear();
    m_passwordsKnown = false;
}
