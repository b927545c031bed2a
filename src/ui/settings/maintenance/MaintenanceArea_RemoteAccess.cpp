// The remote access menu (menu 229): the device's remote access (or remote
// assistance) service, its interface for control, server and codec password.
// Edits stay in the rows until the header's check button writes them in one
// request; the apply mark compares the rows with what the device holds at
// that moment, so undoing an edit clears it again.
#include "MaintenanceArea.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsRows.h"

#include "QSelvane.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <map>
#include <string>

namespace {

using ValueMap = TComRpcHelper::ValueMap;

// Row ids carry the area's prefix: inside the page's members a class-scope
// name would hide a same-named constant of this file.
constexpr int kRemoteMenu = QSelvaneSettingsPage::MenuRemoteAccess;
constexpr int kRemoteRowService = 230;
constexpr int kRemoteRowNetwork = 231;
constexpr int kRemoteRowServer = 232;
constexpr int kRemoteRowSerial = 233;
constexpr int kRemoteRowCodecId = 234;
constexpr int kRemoteRowPassword = 235;

// The id of the "Auto" choice: no network code has it.
constexpr int kRemoteAutoNetwork = TComDevice::NetworkInvalid;
// A stored network that names no interface at all.
constexpr int kRemoteUnknownNetwork = -1;

const std::string kRemoteSerial = "serialno";
const std::string kRemoteCodecId = "codec_id";
const std::string kRemoteService = "remote_access";
const std::string kRemoteNetwork = "remote_access_network";
const std::string kRemoteServer = "remote_access_server";
const std::string kRemotePassword = "remote_access_pwd";
const std::string kRemoteOn = "on";
const std::string kRemoteOff = "off";
const std::string kRemoteAuto = "auto";

// The device's values of the keys it gives; false when it did not answer.
bool readRemoteValues(TComRpcHelper& rpc, std::initializer_list<const std::string*> keys,
                      ValueMap& values)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    for (const std::string* key : keys)
        request.addGet(*key);
    ValueMap refused;
    return rpc.callMapProgress(request, values, refused, QSelvaneSettingsPage::RequestTimeoutMs) >=
           0;
}

// What the device last said it holds, kept on the page: a modified check
// whose read fails compares with that, so an edit is never taken for none.
const char* const kRemoteLastRead = "remoteAccessLastRead";

void remoteRemember(QSelvaneMenuItems* items, const ValueMap& values)
{
    QVariantMap kept = items->property(kRemoteLastRead).toMap();
    for (const auto& entry : values)
        kept.insert(QString::fromStdString(entry.first), QByteArray::fromStdString(entry.second));
    items->setProperty(kRemoteLastRead, kept);
}

ValueMap remoteRecall(const QSelvaneMenuItems* items)
{
    ValueMap values;
    const QVariantMap kept = items->property(kRemoteLastRead).toMap();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        values[it.key().toStdString()] = it.value().toByteArray().toStdString();
    return values;
}

const std::string* remoteFound(const ValueMap& values, const std::string& key)
{
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

QString remoteTextOf(const ValueMap& values, const std::string& key)
{
    const std::string* stored = remoteFound(values, key);
    return stored ? toQString(*stored) : QString();
}

QString remoteDeviceTextOf(const ValueMap& values, const std::string& key)
{
    const std::string* stored = remoteFound(values, key);
    return stored ? fromDeviceText(*stored) : QString();
}

// The stored network as a choice id: "Auto" when unset or "auto"; a word
// that names no interface is none of the choices, so that "Auto" chosen
// still counts as a change.
int remoteNetworkCode(const std::string& name)
{
    if (name.empty() || name == kRemoteAuto)
        return kRemoteAutoNetwork;
    const int code = TComDevice::networkCode(name);
    return code == TComDevice::NetworkInvalid ? kRemoteUnknownNetwork : code;
}

void remoteShowNetwork(QSelvaneMenuItem* row, const std::string* stored)
{
    const std::string name = stored ? *stored : std::string();
    const int code = remoteNetworkCode(name);
    if (row->setCurrentChoice(code, true, true) >= 0)
        return;
    // An interface that is gone, or a word the menu does not know: named in
    // red, no choice current, never written back unless the operator picks.
    const QString shown =
        code == kRemoteUnknownNetwork ? toQString(name) : QSelvaneLocalize::networkName(code);
    row->setValue(shown, Qt::red, true);
}

} // namespace

void MaintenanceArea::registerRemoteAccessMenu()
{
    SettingsMenuHandler remote(kRemoteMenu);
    remote.openedBy = {kRemoteMenu};
    remote.build = [this](QSelvaneMenuItem*) { return buildRemoteAccessMenu(); };
    remote.isModified = [this](QSelvaneMenuItems* items) { return isRemoteAccessModified(items); };
    remote.apply = [this](QSelvaneMenuItems* items) { return applyRemoteAccessSettings(items); };
    remote.itemChanged = [this](QSelvaneMenuItem* row) { remoteAccessItemChanged(row); };
    registerMenu(remote);
}

bool MaintenanceArea::buildRemoteAccessMenu()
{
    auto* items = new QSelvaneMenuItems(kRemoteMenu, &page);
    QPointer<QSelvaneMenuItems> guard(items);
    ValueMap values;
    readRemoteValues(page.rpcHelper,
                     {&kRemoteSerial, &kRemoteCodecId, &kRemoteService, &kRemoteNetwork,
                      &kRemoteServer, &kRemotePassword},
                     values);
    TComDevice* device = TComDevice::instance();
    device->refreshNetworks();
    if (!guard)
        return false;
    const bool option = device->options & TComDevice::OptRemoteAccess;
    const bool level3 = device->options & TComDevice::OptRemoteAccess3;
    const bool administrator = QSelvane::accessLevel == QSelvane::AdministratorLevel;

    QSelvaneMenuItem* service =
        SettingsRow::addMenuRow(items, kRemoteRowService, QSelvaneMenuItem::Switch,
                                option ? tr("Remote Access") : tr("Remote Assistance"));
    const std::string* serviceValue = remoteFound(values, kRemoteService);
    service->setChecked(serviceValue && *serviceValue == kRemoteOn);

    QSelvaneMenuItem* network = SettingsRow::addMenuRow(
        items, kRemoteRowNetwork, QSelvaneMenuItem::Choice, tr("Interface for Control"));
    network->addChoice(kRemoteAutoNetwork, tr("Auto"));
    for (const auto& entry : device->networks) {
        if (TComDevice::networkFamily(entry.first) == TComDevice::IpFamily)
            network->addChoice(entry.first, QSelvaneLocalize::networkName(entry.first));
    }
    remoteShowNetwork(network, remoteFound(values, kRemoteNetwork));

    if (option) {
        QSelvaneMenuItem* server = SettingsRow::addMenuRow(
            items, kRemoteRowServer, QSelvaneMenuItem::TextEdit, tr("Remote Access Server"),
            remoteDeviceTextOf(values, kRemoteServer));
        server->setDisabled(!(administrator && level3));
    }
    SettingsRow::addMenuRow(items, kRemoteRowSerial, QSelvaneMenuItem::TextEdit,
                            tr("Serial Number"), remoteTextOf(values, kRemoteSerial))
        ->setDisabled(true);
    SettingsRow::addMenuRow(items, kRemoteRowCodecId, QSelvaneMenuItem::TextEdit,
                            tr("Codec Identifier"), remoteTextOf(values, kRemoteCodecId))
        ->setDisabled(true);
    if (option) {
        // A secret: shown as stars, typed in password echo.
        QSelvaneMenuItem* password = SettingsRow::addMenuRow(
            items, kRemoteRowPassword, QSelvaneMenuItem::PasswordEdit, tr("Codec Password"),
            remoteDeviceTextOf(values, kRemotePassword));
        password->setDisabled(!administrator);
    }
    remoteRemember(items, values);
    page.pushPage(items);
    return true;
}

void MaintenanceArea::remoteAccessItemChanged(QSelvaneMenuItem* row)
{
    // A choice made: the red of a network that is gone goes with it.
    if (row->id == kRemoteRowNetwork)
        row->setDisabled(row->disabled());
}

bool MaintenanceArea::isRemoteAccessModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    QPointer<QSelvaneMenuItems> guard(items);
    ValueMap read;
    readRemoteValues(page.rpcHelper,
                     {&kRemoteService, &kRemoteNetwork, &kRemoteServer, &kRemotePassword}, read);
    if (!guard)
        return false;
    // A key the device does not give this time is compared with what it gave
    // last; one it never gave is not compared.
    remoteRemember(items, read);
    const ValueMap values = remoteRecall(items);
    bool modified = false;
    if (const std::string* stored = remoteFound(values, kRemoteService)) {
        if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowService))
            modified |= row->switchButton->isChecked() != (*stored == kRemoteOn);
    }
    if (const std::string* stored = remoteFound(values, kRemoteNetwork)) {
        if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowNetwork))
            modified |= SettingsRow::choiceDiffers(row, remoteNetworkCode(*stored));
    }
    if (const std::string* stored = remoteFound(values, kRemoteServer)) {
        if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowServer))
            modified |= row->valueLabel->text() != fromDeviceText(*stored);
    }
    if (const std::string* stored = remoteFound(values, kRemotePassword)) {
        if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowPassword))
            modified |= row->valueLabel->text() != fromDeviceText(*stored);
    }
    return modified;
}

bool MaintenanceArea::applyRemoteAccessSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    RpcParams request(RpcParams::ParamVerb);
    if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowService))
        request.setValue(kRemoteService, row->switchButton->isChecked() ? kRemoteOn : kRemoteOff);
    if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowNetwork)) {
        const int current = row->currentChoice();
        if (current >= 0) {
            const int code = row->choices().at(current).id;
            request.setValue(kRemoteNetwork, code == kRemoteAutoNetwork
                                                 ? kRemoteAuto
                                                 : TComDevice::networkName(code));
        }
    }
    if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, kRemoteRowServer))
        request.setValue(kRemoteServer, toDeviceText(row->valueLabel->text()));
    QSelvaneMenuItem* password = SettingsRow::editableRow(items, kRemoteRowPassword);
    if (password)
        request.setValue(kRemotePassword, toDeviceText(password->valueLabel->text()));
    if (request.values.empty())
        return true;

    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    QPointer<QSelvaneMenuItems> guard(items);
    const int applied = page.rpcHelper.callCount(request, RequestTimeoutMs);
    if (applied != int(request.values.size())) {
        page.showMessage(tr("Failed to apply changes!"), 0);
        return false;
    }
    if (!guard)
        return true;
    ValueMap written(request.values.begin(), request.values.end());
    written.erase(Rpc::KeyTarget);
    remoteRemember(guard, written);
    if (password) {
        // The row shows what the device now keeps; when the device does not
        // say, the row keeps what it just took rather than an empty text.
        ValueMap values;
        readRemoteValues(page.rpcHelper, {&kRemotePassword}, values);
        const std::string* kept = remoteFound(values, kRemotePassword);
        if (guard && kept) {
            remoteRemember(guard, values);
            if (QSelvaneMenuItem* row = guard->findItem(kRemoteRowPassword))
                row->setValue(fromDeviceText(*kept));
        }
    }
    return true;
}
