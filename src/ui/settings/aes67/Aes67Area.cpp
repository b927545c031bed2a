// The AES67 module menu (menu 119): the module's name, clock and
// networking mode, each sent at once; links to its interfaces and streams;
// and its synchronisation state and identity for reading. Everything comes
// from and goes to the process-wide module controller, which the device
// window starts after login. Also the registration of every AES67 menu.
#include "Aes67Area.h"

#include "QSelvaneSettingsPage.h"

#include "Aes67MenuSupport.h"
#include "QSelvane.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "SettingsRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <iterator>
#include <vector>

namespace {

using Aes67::Module;

// Row ids of menu 119. The four link rows reuse the ids of the AES67 menus they open, because a
// Submenu row carries the id of its menu and registerMenus opens those menus by that id.
enum Aes67Row : int
{
    RowDeviceName = 120,
    RowSampleRate = 121,
    RowResolution = 122,
    RowPtpDomain = 123,
    RowNetMode = 124,
    RowInterface1 = Aes67::MenuInterface1,
    RowInterface2 = Aes67::MenuInterface2,
    RowInputStreams = Aes67::MenuInputStreams,
    RowOutputStream = Aes67::MenuOutputStream,
    RowLinkState = 161,
    RowSyncState = 162,
    RowPtpState = 163,
    RowManufacturer = 164,
    RowModel = 165,
    RowFirmwareVersion = 166,
    RowHardwareRevision = 167,
    RowSoftwareRevision = 168,
    RowMaintenanceRevision = 169,
};

// Which module kinds get a row; present() decides from the flags of Aes67::module().
enum class Presence
{
    Always,
    NotAudinate,
    Audinate,
    Merging,
    TwoInterfaces,
    OneInterface,
};

// The rows of menu 119 in the order built. Locked rows are built locked
// and stay so; the others follow the module in the refill.
struct ModuleRow
{
    int id;
    const char* title;
    int kind;
    Presence presence;
    // 10 is the side margin; 60 indents the rows under the Status and Information titles.
    int leftMargin;
    // 20 separates a group title from the rows above it.
    int topMargin;
    // Built disabled; updateAes67Menu may still lock or unlock a bound row.
    bool locked;
};

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
// RowInterface1 appears twice with different titles. TwoInterfaces and OneInterface exclude each
// other, so only one of the two is built. Title rows have id -1, so findItem never reaches them.
const ModuleRow kModuleRows[] = {
    {RowDeviceName, TR("Device Name"), QSelvaneMenuItem::TextEdit, Presence::Always, 10, 0, true},
    {RowSampleRate, TR("Sampling Frequency"), QSelvaneMenuItem::Choice, Presence::Always, 10, 0,
     false},
    {RowResolution, TR("Sample Resolution"), QSelvaneMenuItem::Choice, Presence::Always, 10, 0,
     false},
    {RowPtpDomain, TR("PTP Domain Number"), QSelvaneMenuItem::NumberEdit, Presence::NotAudinate, 10,
     0, false},
    {RowNetMode, TR("Networking Mode"), QSelvaneMenuItem::Choice, Presence::Merging, 10, 0, false},
    {RowInterface1, TR("IP Addressing (Interface 1)"), QSelvaneMenuItem::Submenu,
     Presence::TwoInterfaces, 10, 0, false},
    {RowInterface2, TR("IP Addressing (Interface 2)"), QSelvaneMenuItem::Submenu,
     Presence::TwoInterfaces, 10, 0, false},
    {RowInterface1, TR("IP Addressing"), QSelvaneMenuItem::Submenu, Presence::OneInterface, 10, 0,
     false},
    {RowInputStreams, TR("Input Streams"), QSelvaneMenuItem::Submenu, Presence::NotAudinate, 10, 0,
     false},
    {RowOutputStream, TR("Output Stream"), QSelvaneMenuItem::Submenu, Presence::NotAudinate, 10, 0,
     false},
    {-1, TR("Status"), QSelvaneMenuItem::Title, Presence::Always, 10, 20, true},
    {RowSyncState, TR("Sync State"), QSelvaneMenuItem::TextEdit, Presence::Always, 60, 0, true},
    {RowLinkState, TR("Link State"), QSelvaneMenuItem::TextEdit, Presence::Always, 60, 0, true},
    {RowPtpState, TR("PTP State"), QSelvaneMenuItem::TextEdit, Presence::Always, 60, 0, true},
    {-1, TR("Information"), QSelvaneMenuItem::Title, Presence::Always, 10, 20, true},
    {RowManufacturer, TR("Manufacturer"), QSelvaneMenuItem::TextEdit, Presence::Always, 60, 0,
     true},
    {RowModel, TR("Model"), QSelvaneMenuItem::TextEdit, Presence::Always, 60, 0, true},
    {RowFirmwareVersion, TR("Firmware Version"), QSelvaneMenuItem::TextEdit, Presence::Audinate, 60,
     0, true},
    {RowSoftwareRevision, TR("Software Revision"), QSelvaneMenuItem::TextEdit, Presence::Always, 60,
     0, true},
    {RowMaintenanceRevision, TR("Maintenance Mode Revision"), QSelvaneMenuItem::TextEdit,
     Presence::Merging, 60, 0, true},
    {RowHardwareRevision, TR("Hardware Revision"), QSelvaneMenuItem::TextEdit, Presence::Always, 60,
     0, true},
};

// The index is the mode value, used as the choice id when buildAes67Menu fills the Networking Mode
// row.
const char* const kNetModes[] = {TR("Switch (same network)"), TR("Redundancy (separate networks)")};

// Indexed by a stream status value; aes67StreamStateText bounds the index.
const char* const kStreamStateTexts[] = {
    TR("Disabled"),
    TR("Idle"),
    TR("Waiting"),
    TR("Transmitting"),
    TR("Receiving"),
    TR("Receiving (Warning)"),
    TR("Receiving (No Sync)"),
    TR("Receiving (Sync Error)"),
    TR("Address Collision"),
    TR("Not Enough Decoders"),
};
const char* const kPtpStateTexts[] = {
    TR("Not Defined"), TR("Initializing"), TR("Faulty"),  TR("Disabled"),       TR("Listening"),
    TR("Pre-master"),  TR("Master"),       TR("Passive"), TR("Not Calibrated"), TR("Slave"),
};
const char* const kLockStateTexts[] = {TR("Unknown State"), TR("Unlocked"), TR("Locking"),
                                       TR("Locked")};
#undef TR

bool present(Presence presence, const Module& module)
{
    // An Audinate module, for example, gets Firmware Version but no PTP Domain, Input Streams or
    // Output Stream rows.
    switch (presence) {
    case Presence::Always:
        return true;
    case Presence::NotAudinate:
        return !module.audinate;
    case Presence::Audinate:
        return module.audinate;
    case Presence::Merging:
        return module.merging;
    case Presence::TwoInterfaces:
        return module.twoInterfaces;
    case Presence::OneInterface:
        return !module.twoInterfaces;
    }
    // Reached only for a value outside the enum's cases; such a row is left out.
    return false;
}

// 48000 reads "48 kHz", 44100 "44.1 kHz".
QString rateText(int hz)
{
    // 88200 is not a multiple of 1000, so it takes the second branch and reads "88.2 kHz".
    if (hz % 1000 == 0)
        return QStringLiteral("%1 kHz").arg(hz / 1000);
    return QStringLiteral("%1 kHz").arg(hz / 1000.0, 0, 'f', 1);
}

QString bitsText(int bits)
{
    return QStringLiteral("%1 bits").arg(bits);
}

// The keys menu 119 reads, in the order the device is asked for them.
std::vector<std::string> moduleKeys(const Module& module)
{
    using C = TComRavennaController;
    // Index 0 of the per-interface key arrays is the first interface. Keys of rows a module lacks
    // are left out, e.g. no PTP domain or stream keys for an Audinate module.
    std::vector<std::string> keys{C::KeyDeviceName, C::KeySampleRate, C::KeyResolution};
    if (!module.audinate)
        keys.push_back(C::KeyPtpDomain);
    if (module.merging)
        keys.push_back(C::KeyNetMode);
    keys.push_back(C::KeyDhcp[0]);
    keys.push_back(C::KeyIpAddr[0]);
    if (!module.audinate) {
        for (const std::string& key : C::KeyStatusIn)
            keys.push_back(key);
        keys.push_back(C::KeyNameOu);
        keys.push_back(C::KeyModeOu);
    }
    keys.push_back(C::KeyLockState);
    if (module.merging)
        keys.push_back(C::KeyRescueosRev);
    if (module.audinate)
        keys.push_back(C::KeyFirmwareVer);
    keys.push_back(C::KeyLinkState[0]);
    keys.push_back(C::KeyPtpState[0]);
    // An ArchWave module is not asked for its firmware revision.
    if (!module.archWave)
        keys.push_back(C::KeyFirmwareRev);
    if (module.twoInterfaces) {
        // Each entry points at a two-element key array; key[1] is the second interface's key.
        // These keys come last, and only for two-interface modules.
        for (const std::string* key : {C::KeyDhcp, C::KeyIpAddr, C::KeyLinkState, C::KeyPtpState})
            keys.push_back(key[1]);
    }
    return keys;
}

} // namespace

// ---- The module, as every AES67 menu sees it ----

Module Aes67::module()
{
    // Read fresh from the controller on each call, so a menu sees a module that started after the
    // menu was built.
    const TComRavennaController* controller = TComRavennaController::instance();
    const QString maker = toQString(controller->manufacturer);
    Module found;
    // Any state other than closed counts as started.
    found.started = controller->state() != TComController::StateClosed;
    found.merging = maker.startsWith(QLatin1String("Merging"));
    found.audinate = maker.startsWith(QLatin1String("Audinate"));
    found.archWave = maker.startsWith(QLatin1String("ArchWave"));
    // Only exactly two interfaces count; any other count is treated as one interface.
    found.twoInterfaces = controller->ifCount == 2;
    return found;
}

QString Aes67::interfaceSummary(int iface)
{
    // The & 1 keeps the index at 0 or 1: an iface of 2 reads interface 0.
    const TComRavennaController::NetInterface& net =
        TComRavennaController::instance()->interfaces[iface & 1];
    QString mode;
    if (net.dhcp == TComRavennaController::DhcpOn)
        mode = QSelvaneSettingsPage::tr("DHCP");
    else if (net.dhcp == TComRavennaController::DhcpZeroconf)
        mode = QSelvaneSettingsPage::tr("ZeroConf");
    else
        mode = QSelvaneSettingsPage::tr("Static");
    const QString address =
        net.ipAddr.empty() ? QSelvaneSettingsPage::tr("No Address") : toQString(net.ipAddr);
    // An interface without an address and with neither DHCP nor ZeroConf reads "No Address [
    // Static ]".
    return QStringLiteral("%1 [ %2 ]").arg(address, mode);
}

QString Aes67::inputStreamsSummary()
{
    QStringList lines;
    const TComRavennaController* controller = TComRavennaController::instance();
    // One line per slot, e.g. "Stream 1 [ Receiving / Receiving (Warning) ]". The detail is added
    // only when it differs from StreamDisabled.
    for (unsigned slot = 0; slot < TComRavennaController::StreamSlotCount; ++slot) {
        const TComRavennaController::StreamIn& stream = controller->streamsIn[slot];
        QString state = Aes67Area::aes67StreamStateText(stream.status);
        if (stream.statusDetail != TComRavennaController::StreamDisabled)
            state += QStringLiteral(" / ") + Aes67Area::aes67StreamStateText(stream.statusDetail);
        lines << QSelvaneSettingsPage::tr("Stream %1 [ %2 ]").arg(slot + 1).arg(state);
    }
    return lines.join(QLatin1Char('\n'));
}

QString Aes67::outputStreamSummary()
{
    const TComRavennaController* controller = TComRavennaController::instance();
    const QString name = controller->nameOu.empty() ? QSelvaneSettingsPage::tr("No Name")
                                                    : toQString(controller->nameOu);
    // An unnamed stream whose mode is zero reads "No Name [ Disabled ]".
    return QStringLiteral("%1 [ %2 ]")
        .arg(name, controller->modeOu ? QSelvaneSettingsPage::tr("Transmitting")
                                      : QSelvaneSettingsPage::tr("Disabled"));
}

Aes67::StateTexts Aes67::interfaceStateTexts(bool twoInterfaces)
{
    const TComRavennaController* controller = TComRavennaController::instance();
    StateTexts texts;
    // With two interfaces the texts are joined, e.g. "Active / Disconnected"; otherwise only
    // interface 0 is read.
    for (int iface = 0; iface < (twoInterfaces ? 2 : 1); ++iface) {
        const TComRavennaController::NetInterface& net = controller->interfaces[iface];
        const QString link = net.linkState ? QSelvaneSettingsPage::tr("Active")
                                           : QSelvaneSettingsPage::tr("Disconnected");
        const QString ptp = Aes67Area::ptpStateText(net.ptpState);
        texts.link = iface == 0 ? link : QStringLiteral("%1 / %2").arg(texts.link, link);
        texts.ptp = iface == 0 ? ptp : QStringLiteral("%1 / %2").arg(texts.ptp, ptp);
    }
    return texts;
}

// ---- Registration ----

void Aes67Area::registerMenus()
{
    // Menu 119 is opened by a row carrying its own id. shownAgain and refresh both re-read the
    // module. It has no isModified, so each change goes out at once through itemChanged.
    SettingsMenuHandler module(MenuAes67);
    module.openedBy = {MenuAes67};
    module.build = [this](QSelvaneMenuItem*) { return buildAes67Menu(); };
    module.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        updateAes67Menu(items);
    };
    module.refresh = [this](QSelvaneMenuItems* items) { updateAes67Menu(items); };
    module.itemChanged = [this](QSelvaneMenuItem* row) { aes67RowChanged(row); };
    registerMenu(module);

    // One record serves both interface menus; build gets the activated row, whose id tells which
    // interface to show. isModified makes these menus deferred until the check button.
    SettingsMenuHandler interfaces(Aes67::MenuInterface1, Aes67::MenuInterface2,
                                   SettingsMenuHandler::AnyContext);
    interfaces.openedBy = {Aes67::MenuInterface1, Aes67::MenuInterface2};
    interfaces.build = [this](QSelvaneMenuItem* row) { return buildAes67InterfaceMenu(row->id); };
    interfaces.itemChanged = [this](QSelvaneMenuItem* row) { aes67InterfaceRowChanged(row); };
    interfaces.isModified = [this](QSelvaneMenuItems* items) {
        return isAes67InterfaceModified(items);
    };
    interfaces.apply = [this](QSelvaneMenuItems* items) {
        return applyAes67InterfaceSettings(items);
    };
    registerMenu(interfaces);

    SettingsMenuHandler streams(Aes67::MenuInputStreams);
    streams.openedBy = {Aes67::MenuInputStreams};
    streams.build = [this](QSelvaneMenuItem*) { return buildAes67InputStreamsMenu(); };
    streams.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        updateAes67InputStreamsMenu(items);
    };
    streams.itemChanged = [this](QSelvaneMenuItem* row) { aes67ReceiverDelayChanged(row); };
    registerMenu(streams);

    // The eight input stream menus share one record, each opened by the row that carries its id.
    SettingsMenuHandler stream(Aes67::MenuInputStream1, Aes67::MenuInputStream8,
                               SettingsMenuHandler::AnyContext);
    for (int id = Aes67::MenuInputStream1; id <= Aes67::MenuInputStream8; ++id)
        stream.openedBy << id;
    stream.build = [this](QSelvaneMenuItem* row) { return buildAes67InputStreamMenu(row->id); };
    stream.refresh = [this](QSelvaneMenuItems* items) { updateAes67InputStreamMenu(items); };
    stream.itemChanged = [this](QSelvaneMenuItem* row) { aes67InputStreamRowChanged(row); };
    stream.isModified = [this](QSelvaneMenuItems* items) {
        return isAes67InputStreamModified(items);
    };
    stream.apply = [this](QSelvaneMenuItems* items) {
        return applyAes67InputStreamSettings(items);
    };
    registerMenu(stream);

    SettingsMenuHandler output(Aes67::MenuOutputStream);
    output.openedBy = {Aes67::MenuOutputStream};
    output.build = [this](QSelvaneMenuItem*) { return buildAes67OutputStreamMenu(); };
    output.itemChanged = [this](QSelvaneMenuItem* row) { aes67OutputStreamRowChanged(row); };
    output.isModified = [this](QSelvaneMenuItems* items) {
        return isAes67OutputStreamModified(items);
    };
    output.apply = [this](QSelvaneMenuItems* items) {
        // Held as a QPointer, so a page deleted during the apply reaches the update as null rather
        // than dangling.
        QPointer<QSelvaneMenuItems> shown = items;
        if (!applyAes67OutputStreamSettings(items))
            return false;
        // A new output interface shows or hides the second interface's rows.
        updateAes67OutputStreamMenu(shown);
        return true;
    };
    registerMenu(output);
}

// ---- Menu 119 ----

bool Aes67Area::buildAes67Menu()
{
    TComRavennaController* controller = TComRavennaController::instance();
    // Owned by the page as its parent until pushed. The refresh button is made visible for this
    // menu.
    auto* items = new QSelvaneMenuItems(MenuAes67, &page);
    page.header->setRefreshVisible(true);

    // The list fetches may let the page delete items. In that case nothing is built or pushed, and
    // false makes the page take the breadcrumb back.
    QPointer<QSelvaneMenuItems> built = items;
    std::vector<int> rates;
    std::vector<int> resolutions;
    controller->fetchSampleRateList(rates);
    controller->fetchResolutionList(resolutions);
    if (!built)
        return false;

    const Module module = Aes67::module();
    // Rows come in table order, filtered by the module's kind. The table's margins replace the
    // side margins that addMenuRow set.
    for (const ModuleRow& entry : kModuleRows) {
        if (!present(entry.presence, module))
            continue;
        QSelvaneMenuItem* row =
            SettingsRow::addMenuRow(items, entry.id, entry.kind, tr(entry.title));
        row->gridLayout->setContentsMargins(entry.leftMargin, entry.topMargin,
                                            SettingsRow::SideMargin, 0);
        if (entry.locked)
            row->setDisabled(true);
    }
    // Rows this module kind lacks, such as Networking Mode without a Merging module, give null and
    // are skipped.
    if (QSelvaneMenuItem* row = items->findItem(RowSampleRate)) {
        for (int rate : rates)
            row->addChoice(rate, rateText(rate));
    }
    if (QSelvaneMenuItem* row = items->findItem(RowResolution)) {
        for (int bits : resolutions)
            row->addChoice(bits, bitsText(bits));
    }
    if (QSelvaneMenuItem* row = items->findItem(RowNetMode)) {
        for (int mode = 0; mode < 2; ++mode)
            row->addChoice(mode, tr(kNetModes[mode]));
    }

    // Values are filled before the push. The guard is checked again because the update reads from
    // the device.
    updateAes67Menu(items);
    if (!built)
        return false;
    page.pushPage(items);
    return true;
}

SettingsBindings Aes67Area::moduleBindings()
{
    using C = TComRavennaController;
    using B = SettingsBinding;
    C& controller = *C::instance();
    // Built again on each call. The indices below depend on this order: 1 is the sample rate, 2
    // the resolution, 4 the networking mode.
    SettingsBindings bindings{
        B::text(RowDeviceName, C::KeyDeviceName, controller, &C::deviceName, &C::setDeviceName,
                B::Check::Required),
        B::number(RowSampleRate, C::KeySampleRate, B::Value::Choice, B::Check::None, controller,
                  &C::sampleRate, &C::setSampleRate),
        B::number(RowResolution, C::KeyResolution, B::Value::Choice, B::Check::None, controller,
                  &C::resolution, &C::setResolution),
        B::number(RowPtpDomain, C::KeyPtpDomain, B::Value::Number, B::Check::Digits, controller,
                  &C::ptpDomain, &C::setPtpDomain),
        B::number(RowNetMode, C::KeyNetMode, B::Value::Choice, B::Check::None, controller,
                  &C::netMode, &C::setNetMode),
    };
    // A module may report a rate or resolution no choice holds: shown in
    // its unit, not as a bare number.
    bindings[1].showValue = [&controller](QSelvaneMenuItem* row) {
        SettingsRow::showDeviceChoice(row, controller.sampleRate, rateText(controller.sampleRate));
    };
    bindings[2].showValue = [&controller](QSelvaneMenuItem* row) {
        SettingsRow::showDeviceChoice(row, controller.resolution, bitsText(controller.resolution));
    };
    bindings[4].showValue = [&controller](QSelvaneMenuItem* row) {
        // The mode value, 0 or 1, is also the choice id that buildAes67Menu gave it.
        row->setCurrentChoice(controller.netMode, true, false);
    };
    // The mode is taken at the next start of the module, chosen again or not.
    bindings[4].send = [this, &controller](const B::Held& held) {
        // A refused mode sends no message here; aes67RowChanged reports the false.
        if (!controller.setNetMode(held.number, true))
            return false;
        page.showMessage(tr("Changes take effect after\nthe next power cycle"), 0);
        return true;
    };
    return bindings;
}

void Aes67Area::updateAes67Menu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    // readParams may let the page delete items; the guard stops the refill if that happens.
    QPointer<QSelvaneMenuItems> guard = items;
    TComRavennaController* controller = TComRavennaController::instance();
    const Module module = Aes67::module();
    // Only a started module is read. Otherwise the rows show the controller's last values and are
    // locked below.
    if (module.started)
        controller->readParams(moduleKeys(module));
    if (!guard)
        return;
    const bool locked = !module.started;

    // Device Name is editable only for an administrator, and only while the module runs. Every
    // other bound row follows just the module's state.
    const bool administrator = QSelvane::accessLevel == QSelvane::AdministratorLevel;
    for (const SettingsBinding& binding : moduleBindings()) {
        if (QSelvaneMenuItem* row = items->findItem(binding.rowId)) {
            row->setDisabled(locked || (binding.rowId == RowDeviceName && !administrator));
            binding.show(row);
        }
    }
    // The link rows show summaries as their values and are locked together with the bound rows.
    const std::pair<int, QString> summaries[] = {
        {RowInterface1, Aes67::interfaceSummary(0)},
        {RowInterface2, Aes67::interfaceSummary(1)},
        {RowInputStreams, Aes67::inputStreamsSummary()},
        {RowOutputStream, Aes67::outputStreamSummary()},
    };
    for (const auto& summary : summaries) {
        if (QSelvaneMenuItem* row = items->findItem(summary.first)) {
            row->setDisabled(locked);
            row->setValue(summary.second);
        }
    }

    const Aes67::StateTexts texts = Aes67::interfaceStateTexts(module.twoInterfaces);
    // These rows are built locked and only get their values here. A row this module lacks is
    // skipped by findItem.
    const std::pair<int, QString> values[] = {
        {RowSyncState, lockStateText(controller->lockState)},
        {RowLinkState, texts.link},
        {RowPtpState, texts.ptp},
        {RowManufacturer, toQString(controller->manufacturer)},
        {RowModel, toQString(controller->hardwareName)},
        {RowFirmwareVersion, toQString(controller->firmwareVer)},
        {RowSoftwareRevision, toQString(controller->firmwareRev)},
        {RowMaintenanceRevision, toQString(controller->rescueosRev)},
        {RowHardwareRevision, toQString(controller->hardwareRev)},
    };
    for (const auto& value : values) {
        if (QSelvaneMenuItem* row = items->findItem(value.first))
            row->setValue(value.second);
    }
}

void Aes67Area::aes67RowChanged(QSelvaneMenuItem* row)
{
    // Rows without a binding, such as the link rows, are ignored. A send that fails shows the
    // message, and the row is not restored here.
    const SettingsBindings bindings = moduleBindings();
    const SettingsBinding* binding = SettingsRow::bindingOf(bindings, row->id);
    if (binding && !SettingsRow::sendRow(*binding, row))
        page.showMessage(tr("Failed to apply changes!"), 0);
}

// ---- Texts ----

QString Aes67Area::aes67StreamStateText(int value)
{
    // A negative or too large status gives "Unknown Status" instead of reading outside the table.
    if (value < 0 || value >= int(std::size(kStreamStateTexts)))
        return tr("Unknown Status");
    return tr(kStreamStateTexts[value]);
}

QString Aes67Area::ptpStateText(int value)
{
    if (value < 0 || value >= int(std::size(kPtpStateTexts)))
        return tr("Unknown State");
    return tr(kPtpStateTexts[value]);
}

QString Aes67Area::lockStateText(int value)
{
    // Values 0..3 map to the lock texts; anything else reads "Unknown State".
    if (value < 0 || value >= int(std::size(kLockStateTexts)))
        return tr("Unknown State");
    return tr(kLockStateTexts[value]);
}
