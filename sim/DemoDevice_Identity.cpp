#include "DemoDevice.h"

#include "CredentialProtection.h"
#include "FakeDevice.h"

#include <QByteArray>

namespace {

// The UI's own record store on the device holds each password protected, as
// the device keeps it.
std::string protectedPassword(const std::string& clear)
{
    QByteArray text;
    if (encryptPassword(clear.data(), int(clear.size()), &text) <= 0)
        return std::string();
    return text.toStdString();
}

} // namespace

// What the login reads: a Brindlemor with the firmware this program was made
// for, and a password on each of the three access levels.
void loadDemoIdentity(FakeDevice& device)
{
    device.setParam("general", "", "device", "brindlemor");
    device.setParam("general", "", "version", DemoFirmwareVersion);
    device.setParam("general", "", "builddate", "2024-03-18");

    device.setParam("db", "", "tabname", "Brindlemor Demo");
    device.setParam("db", "", "password_ol", protectedPassword(DemoOperatorPassword));
    device.setParam("db", "", "password_el", protectedPassword(DemoExpertPassword));
    device.setParam("db", "", "password_al", protectedPassword(DemoAdministratorPassword));
}
