// The AES67 module's streams: the list of the eight input stream slots with
// the receiver delay (menu 133), the choice of stream and channel for one
// slot (menus 134..141), and the output stream (menu 146). The slot and
// output menus are written by the check button.
#include "Aes67Area.h"

#include "QSelvaneSettingsPage.h"

#include "Aes67MenuSupport.h"
#include "QSelvane.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

namespace {

using C = TComRavennaController;

// Row ids of a slot menu (142..144) and of menu 133's delay row (145). findItem and the change
// handlers compare against these numbers.
enum StreamRow : int
{
    RowStreamId = 142,
    RowChannel = 143,
    RowMode = 144,
    RowReceiverDelay = 145,
};

// Row ids of menu 146. Rows 151..153 and 155..157 form one group per interface, paired through
// kOutputInterfaces. The interface 2 rows and the titles exist only on a dual module.
enum OutputRow : int
{
    RowName = 147,
    RowState = 148,
    RowInterfaces = 149,
    RowInterface1Title = 150,
    RowAutoconf1 = 151,
    RowAddress1 = 152,
    RowPort1 = 153,
    RowInterface2Title = 154,
    RowAutoconf2 = 155,
    RowAddress2 = 156,
    RowPort2 = 157,
    RowChannelCount = 158,
    RowPacketTime = 159,
};

// The choice id of "Interfaces 1&2", and the netifOu value that shows both interfaces' rows. Ids 0
// and 1 stand for a single interface.
constexpr int BothInterfaces = 2;

// Turns a slot menu id into a 0-based slot, e.g. MenuInputStream1 + 3 gives 3. Any id outside the
// slot range gives slot 0, so indexing streamsIn and KeyStreamIn stays in range.
unsigned slotOf(int menuId)
{
    if (menuId < Aes67::MenuInputStream1 || menuId > Aes67::MenuInputStream8)
        return 0;
    return unsigned(menuId - Aes67::MenuInputStream1);
}

// The offered stream the edited slot stands for: the one with its id, else
// (the stream came back under a new id) the first with its name.
const C::StreamIn* matchingStream(const std::vector<C::StreamIn>& offered,
                                  const C::StreamIn& edited)
{
    // The id is tried first, so a stream with the same id wins even when another stream carries
    // the edited name.
    for (const C::StreamIn& stream : offered) {
        if (stream.id == edited.id)
            return &stream;
    }
    // The name fallback takes the first stream in list order. Where names repeat, later streams
    // with that name are never matched here.
    for (const C::StreamIn& stream : offered) {
        if (stream.name == edited.name)
            return &stream;
    }
    // Null when neither id nor name is offered, e.g. on an empty list. The caller then shows the
    // edited name and offers no channels.
    return nullptr;
}

// The choice texts: the names, and where two streams share one, the id
// beside it, so that the operator can tell them apart.
QString streamChoiceText(const C::StreamIn& stream, const std::map<std::string, int>& names)
{
    const QString name = toQString(stream.name);
    // names must contain stream.name, or at() throws. The caller counts names over the same
    // offered list. Example: two streams named "Mix" with ids 5 and 9 read "Mix [ ID 5 ]" and "Mix
    // [ ID 9 ]".
    if (names.at(stream.name) < 2)
        return name;
    return QSelvaneSettingsPage::tr("%1 [ ID %2 ]").arg(name).arg(stream.id);
}

// The output rows of one interface: the switch, the address and the port.
struct OutputInterface
{
    int autoconfRow;
    int addressRow;
    int portRow;
};
// Index 0 holds interface 1's rows and index 1 holds interface 2's. The loops index this table by
// interface number.
const OutputInterface kOutputInterfaces[] = {{RowAutoconf1, RowAddress1, RowPort1},
                                             {RowAutoconf2, RowAddress2, RowPort2}};

// A missing or disabled row never counts. So a locked row is neither reported as modified nor
// written.
bool usable(const QSelvaneMenuItem* row)
{
    return row && !row->disabled();
}

} // namespace

// ---- Menu 133 ----

bool Aes67Area::buildAes67InputStreamsMenu()
{
    auto* items = new QSelvaneMenuItems(Aes67::MenuInputStreams, &page);
    // Each slot row's id is that slot's menu id (MenuInputStream1 + slot). This is how the row
    // stands for menus 134..141.
    for (int slot = 0; slot < int(C::StreamSlotCount); ++slot)
        SettingsRow::addMenuRow(items, Aes67::MenuInputStream1 + slot, QSelvaneMenuItem::Submenu,
                                tr("Input Stream %1").arg(slot + 1));
    // The title is left empty here; the update fills it with the delay range it has just read.
    SettingsRow::addMenuRow(items, RowReceiverDelay, QSelvaneMenuItem::NumberEdit, QString());
    // The update can block in readParams while the page is destroyed. QPointer then becomes null,
    // and the menu is not pushed.
    QPointer<QSelvaneMenuItems> guard = items;
    updateAes67InputStreamsMenu(items);
    if (!guard)
        return false;
    page.pushPage(items);
    return true;
}

void Aes67Area::updateAes67InputStreamsMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    C* controller = C::instance();
    const bool started = Aes67::module().started;
    if (started) {
        // The keys are every slot's stream key, then the minimum, maximum and current receiver
        // delay. They are read only while the module runs; otherwise the cached values are shown.
        std::vector<std::string> keys(std::begin(C::KeyStreamIn), std::end(C::KeyStreamIn));
        keys.insert(keys.end(), {C::KeyDelayMinIn, C::KeyDelayMaxIn, C::KeyDelayIn});
        QPointer<QSelvaneMenuItems> guard = items;
        controller->readParams(keys);
        // The rows may be gone after the read, so nothing below may touch them.
        if (!guard)
            return;
    }
    for (unsigned slot = 0; slot < C::StreamSlotCount; ++slot) {
        QSelvaneMenuItem* row = items->findItem(Aes67::MenuInputStream1 + int(slot));
        if (!row)
            continue;
        const C::StreamIn& stream = controller->streamsIn[slot];
        const QString name = toQString(stream.name);
        // An empty slot (NoStreamId) shows only its name. Otherwise the channel is shown 1-based:
        // channel 0 of "Mix" reads "Mix [ Channel 1 ]".
        row->setValue(stream.id == C::NoStreamId
                          ? name
                          : tr("%1 [ Channel %2 ]").arg(name).arg(stream.channel + 1));
        row->setDisabled(!started);
    }
    if (QSelvaneMenuItem* row = items->findItem(RowReceiverDelay)) {
        // The range shown in the title comes from the minimum and maximum just read.
        row->titleLabel->setText(tr("Receiver Delay (%1..%2 samples)")
                                     .arg(controller->delayMinIn)
                                     .arg(controller->delayMaxIn));
        // A delay of zero or below is shown as "Automatic"; the same rule restores the value after
        // a failure.
        row->setValue(controller->delayIn <= 0 ? tr("Automatic")
                                               : QString::number(controller->delayIn));
        row->setDisabled(true);
    }
}

// Returns at once for any row other than 145, so this handler can be called for other rows too.
void Aes67Area::aes67ReceiverDelayChanged(QSelvaneMenuItem* row)
{
    if (row->id != RowReceiverDelay)
        return;
    C* controller = C::instance();
    // setDelayIn is called with true, so it sends at once. The row may be deleted while that runs,
    // hence the guard.
    QPointer<QSelvaneMenuItem> guard = row;
    int delay = 0;
    // The steps short-circuit: parse, then an inclusive range check, then the send. Example with
    // range 16..4800: "5000" fails the range check, and setDelayIn is never called.
    const bool applied = SettingsRow::readNumber(row->valueLabel->text(), 9, delay) &&
                         delay >= controller->delayMinIn && delay <= controller->delayMaxIn &&
                         controller->setDelayIn(delay, true);
    if (applied)
        return;
    // Puts back the cached delay. The failure message is shown even if the row is gone.
    if (guard)
        guard->setValue(controller->delayIn <= 0 ? tr("Automatic")
                                                 : QString::number(controller->delayIn));
    page.showMessage(tr("Failed to apply changes!"), 0);
}

// ---- Menus 134..141 ----

bool Aes67Area::buildAes67InputStreamMenu(int menuId)
{
    auto* items = new QSelvaneMenuItems(menuId, &page);
    // The page holds a copy of the slot's stream. The slot menu edits this copy, and
    // modified/apply compare it with streamsIn[slot].
    page.editedStreamIn = C::instance()->streamsIn[slotOf(menuId)];
    SettingsRow::addMenuRow(items, RowStreamId, QSelvaneMenuItem::Choice, tr("Stream ID"));
    SettingsRow::addMenuRow(items, RowChannel, QSelvaneMenuItem::Choice, tr("Channel"));
    QSelvaneMenuItem* mode =
        SettingsRow::addMenuRow(items, RowMode, QSelvaneMenuItem::Choice, tr("Mode"));
    // Mode is fixed to Multicast and disabled. It takes no part in modified or apply.
    mode->addChoice(0, tr("Multicast"));
    mode->addChoice(1, tr("Unicast/SIP"));
    mode->setCurrentChoice(0, true, false);
    mode->setDisabled(true);
    QPointer<QSelvaneMenuItems> guard = items;
    updateAes67InputStreamMenu(items);
    if (!guard)
        return false;
    page.pushPage(items);
    return true;
}

void Aes67Area::updateAes67InputStreamMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    // The refresh button is hidden on every update. Apply shows it again when a stream has no
    // channel list yet.
    page.header->setRefreshVisible(false);
    QPointer<QSelvaneMenuItems> guard = items;
    std::vector<C::StreamIn> offered;
    // Fetching the offered list can take long enough for the page to be deleted.
    C::instance()->fetchStreamInList(offered);
    if (!guard)
        return;
    const bool started = Aes67::module().started;

    std::map<std::string, int> names;
    // The name counts must come from this same list before streamChoiceText is called, or its at()
    // lookup throws.
    for (const C::StreamIn& stream : offered)
        ++names[stream.name];
    const C::StreamIn* match = matchingStream(offered, page.editedStreamIn);
    if (match) {
        // The list's channel field is the stream's channel count.
        const int count = match->channel;
        // Takes over the match's id and name, so a stream found by name now carries its new id.
        page.editedStreamIn.id = match->id;
        page.editedStreamIn.name = match->name;
        if (page.editedStreamIn.channel >= count)
            page.editedStreamIn.channel = count > 0 ? count - 1 : 0;
    }
    if (QSelvaneMenuItem* row = items->findItem(RowStreamId)) {
        row->clearChoices();
        for (const C::StreamIn& stream : offered)
            row->addChoice(stream.id, streamChoiceText(stream, names));
        // Without a match, the edited stream's own name is shown, even though it is not among the
        // choices.
        const QString shown =
            match ? streamChoiceText(*match, names) : toQString(page.editedStreamIn.name);
        SettingsRow::showDeviceChoice(row, page.editedStreamIn.id, shown);
        row->setDisabled(!started);
    }
    if (QSelvaneMenuItem* row = items->findItem(RowChannel)) {
        row->clearChoices();
        // The value is cleared before refilling. Without a match, the loop adds nothing and the
        // row stays blank.
        row->setValue(QString());
        for (int channel = 0; match && channel < match->channel; ++channel)
            row->addChoice(channel, QString::number(channel + 1));
        row->setCurrentChoice(page.editedStreamIn.channel, true, false);
        row->setDisabled(!started);
    }
}

void Aes67Area::aes67InputStreamRowChanged(QSelvaneMenuItem* row)
{
    int id = 0;
    // Does nothing when the row has no valid choice.
    if (!SettingsRow::choiceId(row, id))
        return;
    if (row->id == RowStreamId) {
        // A stream is the one with the chosen id, whatever its name.
        page.editedStreamIn.id = id;
        // Re-runs the update: matchingStream now finds the chosen id, clamps the channel to that
        // stream's count, and refills the channel choices.
        updateAes67InputStreamMenu(row->page);
    } else if (row->id == RowChannel) {
        // The channel choice id is the 0-based channel index.
        page.editedStreamIn.channel = id;
    }
}

bool Aes67Area::isAes67InputStreamModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    // Compares against the slot's cached stream, not against the page's edited copy.
    const C::StreamIn& slot = C::instance()->streamsIn[slotOf(items->menuId)];
    QSelvaneMenuItem* stream = items->findItem(RowStreamId);
    if (usable(stream) && stream->currentChoice() >= 0) {
        const int id = stream->choices().at(stream->currentChoice()).id;
        // A new name counts as a change too; this covers a stream adopted by name that kept its
        // id.
        if (id != slot.id || page.editedStreamIn.name != slot.name)
            return true;
    }
    QSelvaneMenuItem* channel = items->findItem(RowChannel);
    return usable(channel) && SettingsRow::choiceDiffers(channel, slot.channel);
}

bool Aes67Area::applyAes67InputStreamSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return true;
    C* controller = C::instance();
    const unsigned slot = slotOf(items->menuId);
    // Keeps the slot as it was, so a refused write can restore it.
    const C::StreamIn saved = controller->streamsIn[slot];
    // An unchanged stream skips the write and goes straight to the channel check.
    if (!saved.sameStream(page.editedStreamIn)) {
        // false stores the stream in the cache only. The write below sends it.
        controller->setStreamIn(slot, page.editedStreamIn, false);
        QPointer<QSelvaneMenuItems> guard = items;
        page.showMessage(tr("Applying changes..."), MessageMs);
        // On a refused write, the cache returns to the saved slot. Then the slot and status keys
        // are read again, so the cache follows what the device still reports.
        if (!controller->writeParams({C::KeyStreamIn[slot]})) {
            // The slot goes back to what the device holds.
            controller->streamsIn[slot] = saved;
            controller->readParams({C::KeyStreamIn[slot], C::KeyStatusIn[slot]});
            page.showMessage(tr("Failed to apply changes!"), 0);
            return false;
        }
        // A page deleted during the write still counts as applied; its rows are not touched.
        if (!guard)
            return true;
    }
    // A stream whose channels the list did not give yet: ask for a refresh.
    QSelvaneMenuItem* channel = items->findItem(RowChannel);
    // A chosen stream with no channel choice shows a red prompt and the refresh button. Apply
    // still returns true.
    if (usable(channel) && channel->currentChoice() < 0 &&
        page.editedStreamIn.id != C::NoStreamId) {
        channel->setValue(tr("Press refresh before selecting a channel"), Qt::red);
        page.header->setRefreshVisible(true);
    }
    return true;
}

// ---- Menu 146 ----

bool Aes67Area::buildAes67OutputStreamMenu()
{
    auto* items = new QSelvaneMenuItems(Aes67::MenuOutputStream, &page);
    const Aes67::Module module = Aes67::module();
    // dual decides which rows exist. Single-interface menus have no interface choice, no titles
    // and no interface 2 rows, so findItem returns null for them later.
    const bool dual = module.merging && module.twoInterfaces;
    SettingsRow::addMenuRow(items, RowName, QSelvaneMenuItem::TextEdit, tr("Stream ID"));
    SettingsRow::addMenuRow(items, RowState, QSelvaneMenuItem::Switch, tr("State"));
    if (dual) {
        QSelvaneMenuItem* row = SettingsRow::addMenuRow(
            items, RowInterfaces, QSelvaneMenuItem::Choice, tr("Output Interface(s)"));
        row->addChoice(0, tr("Interface 1"));
        row->addChoice(1, tr("Interface 2"));
        // The choice ids 0, 1 and 2 are compared directly with netifOu.
        row->addChoice(BothInterfaces, tr("Interfaces 1&2"));
        SettingsRow::addMenuRow(items, RowInterface1Title, QSelvaneMenuItem::Title,
                                tr("Interface 1"))
            ->setDisabled(true);
    }
    SettingsRow::addMenuRow(items, RowAutoconf1, QSelvaneMenuItem::Switch,
                            tr("Auto Configuration"));
    SettingsRow::addMenuRow(items, RowAddress1, QSelvaneMenuItem::NumberEdit,
                            tr("Multicast Address"));
    SettingsRow::addMenuRow(items, RowPort1, QSelvaneMenuItem::NumberEdit, tr("Multicast Port"));
    if (dual) {
        SettingsRow::addMenuRow(items, RowInterface2Title, QSelvaneMenuItem::Title,
                                tr("Interface 2"))
            ->setDisabled(true);
        SettingsRow::addMenuRow(items, RowAutoconf2, QSelvaneMenuItem::Switch,
                                tr("Auto Configuration"));
        SettingsRow::addMenuRow(items, RowAddress2, QSelvaneMenuItem::NumberEdit,
                                tr("Multicast Address"));
        SettingsRow::addMenuRow(items, RowPort2, QSelvaneMenuItem::NumberEdit,
                                tr("Multicast Port"));
    }
    // Channel count and packet time are read-only rows.
    SettingsRow::addMenuRow(items, RowChannelCount, QSelvaneMenuItem::NumberEdit,
                            tr("Channel Count"))
        ->setDisabled(true);
    SettingsRow::addMenuRow(items, RowPacketTime, QSelvaneMenuItem::NumberEdit, tr("Packet Time"))
        ->setDisabled(true);
    QPointer<QSelvaneMenuItems> guard = items;
    updateAes67OutputStreamMenu(items);
    if (!guard)
        return false;
    page.pushPage(items);
    return true;
}

void Aes67Area::updateAes67OutputStreamMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    C* controller = C::instance();
    const Aes67::Module module = Aes67::module();
    const bool dual = module.merging && module.twoInterfaces;
    if (module.started) {
        std::vector<std::string> keys{C::KeyNameOu,      C::KeyModeOu,      C::KeyAutoconfOu[0],
                                      C::KeyMcAddrOu[0], C::KeyMcPortOu[0], C::KeyChCountOu,
                                      C::KeyPtimeOu};
        // Interface 2 keys and the interface choice are read only on a dual module.
        if (dual)
            keys.insert(keys.end(),
                        {C::KeyNetifOu, C::KeyAutoconfOu[1], C::KeyMcAddrOu[1], C::KeyMcPortOu[1]});
        QPointer<QSelvaneMenuItems> guard = items;
        controller->readParams(keys);
        if (!guard)
            return;
    }
    // While the module is stopped, every editable row is locked.
    const bool locked = !module.started;
    const bool both = controller->netifOu == BothInterfaces;

    if (QSelvaneMenuItem* row = items->findItem(RowName)) {
        row->setValue(toQString(controller->nameOu));
        // The stream name is editable only at administrator level.
        row->setDisabled(locked || QSelvane::accessLevel != QSelvane::AdministratorLevel);
    }
    if (QSelvaneMenuItem* row = items->findItem(RowState)) {
        row->setChecked(controller->modeOu);
        row->setDisabled(locked);
    }
    if (QSelvaneMenuItem* row = items->findItem(RowInterfaces)) {
        SettingsRow::showDeviceChoice(row, controller->netifOu,
                                      QString::number(controller->netifOu));
        row->setDisabled(locked);
    }
    // The titles appear only when both interfaces are in use. On a single-interface menu, findItem
    // returns null and they are skipped.
    for (int id : {RowInterface1Title, RowInterface2Title}) {
        if (QSelvaneMenuItem* row = items->findItem(id))
            row->setVisible(both);
    }
    for (int iface = 0; iface < C::InterfaceCount; ++iface) {
        const OutputInterface& rows = kOutputInterfaces[iface];
        const C::StreamOut& out = controller->outputs[iface];
        // Interface 1's rows always show; interface 2's rows show only when both are in use.
        const bool visible = iface == 0 || both;
        // Rows are indented to 60 under a title when both interfaces show, and to 10 otherwise.
        const int margin = both ? 60 : 10;
        QSelvaneMenuItem* autoconf = items->findItem(rows.autoconfRow);
        if (autoconf) {
            autoconf->setChecked(out.autoconfOu);
            autoconf->setDisabled(locked);
        }
        const std::pair<int, QString> typed[] = {
            {rows.addressRow, toQString(out.mcAddrOu)},
            {rows.portRow, QString::number(out.mcPortOu)},
        };
        for (const auto& entry : typed) {
            if (QSelvaneMenuItem* row = items->findItem(entry.first)) {
                row->setValue(entry.second);
                // Address and port are locked while auto configuration is on.
                row->setDisabled(locked || out.autoconfOu);
            }
        }
        for (int id : {rows.autoconfRow, rows.addressRow, rows.portRow}) {
            if (QSelvaneMenuItem* row = items->findItem(id)) {
                row->setVisible(visible);
                row->gridLayout->setContentsMargins(margin, 0, SettingsRow::SideMargin, 0);
            }
        }
    }
    if (QSelvaneMenuItem* row = items->findItem(RowChannelCount))
        row->setValue(QString::number(controller->chCountOu));
    if (QSelvaneMenuItem* row = items->findItem(RowPacketTime))
        row->setValue(QStringLiteral("%1 ms").arg(double(controller->ptimeOu), 0, 'f', 3));
}

void Aes67Area::aes67OutputStreamRowChanged(QSelvaneMenuItem* row)
{
    QSelvaneMenuItems* items = row->page;
    const bool started = Aes67::module().started;
    // Looks for the interface group the row belongs to; rows outside every group do nothing.
    for (int iface = 0; iface < C::InterfaceCount; ++iface) {
        const OutputInterface& rows = kOutputInterfaces[iface];
        const C::StreamOut& out = C::instance()->outputs[iface];
        if (row->id == rows.autoconfRow) {
            for (int id : {rows.addressRow, rows.portRow}) {
                if (QSelvaneMenuItem* typed = items->findItem(id))
                    typed->setDisabled(!started || SettingsRow::switchOn(row));
            }
        } else if (row->id == rows.addressRow) {
            // Empty is no change; anything else must be an address.
            if (SettingsRow::isIpv4Address(row->valueLabel->text(), true))
                return;
            // The refused text returns to the cached address, and the page names the refusal.
            row->setValue(toQString(out.mcAddrOu));
            page.refuseTypedValue(row);
        } else if (row->id == rows.portRow) {
            if (SettingsRow::isPortNumber(row->valueLabel->text()))
                return;
            row->setValue(QString::number(out.mcPortOu));
            page.refuseTypedValue(row);
        }
    }
}

namespace {

// Walks the compared rows of menu 146 in order: each row that exists, is
// open and differs from the module adds its key; with store its value goes
// into the module's cache (without sending).
std::vector<std::string> outputChanges(QSelvaneMenuItems* items, bool store)
{
    // Keys are added in row order: name, state, interface choice, then per interface the switch,
    // address and port. The same order is sent by apply.
    C* controller = C::instance();
    std::vector<std::string> keys;
    auto text = [items](int id) {
        QSelvaneMenuItem* row = items->findItem(id);
        // A missing or disabled row reads as empty, and empty text never counts as a change.
        return usable(row) ? toStdString(row->valueLabel->text()) : std::string();
    };
    const std::string name = text(RowName);
    // An empty name is never sent.
    if (!name.empty() && name != controller->nameOu) {
        if (store)
            controller->setNameOu(name, false);
        keys.push_back(C::KeyNameOu);
    }
    QSelvaneMenuItem* state = items->findItem(RowState);
    if (usable(state) && SettingsRow::switchOn(state) != controller->modeOu) {
        if (store)
            controller->setModeOu(SettingsRow::switchOn(state), false);
        keys.push_back(C::KeyModeOu);
    }
    QSelvaneMenuItem* netif = items->findItem(RowInterfaces);
    if (usable(netif) && SettingsRow::choiceDiffers(netif, controller->netifOu)) {
        if (store)
            controller->setNetifOu(netif->choices().at(netif->currentChoice()).id, false);
        keys.push_back(C::KeyNetifOu);
    }
    for (int iface = 0; iface < C::InterfaceCount; ++iface) {
        const OutputInterface& rows = kOutputInterfaces[iface];
        const C::StreamOut& out = controller->outputs[iface];
        QSelvaneMenuItem* autoconf = items->findItem(rows.autoconfRow);
        if (usable(autoconf) && SettingsRow::switchOn(autoconf) != out.autoconfOu) {
            if (store)
                controller->setAutoconfOu(iface, SettingsRow::switchOn(autoconf), false);
            keys.push_back(C::KeyAutoconfOu[iface]);
        }
        const std::string address = text(rows.addressRow);
        if (!address.empty() && address != out.mcAddrOu) {
            if (store)
                controller->setMcAddrOu(iface, address, false);
            keys.push_back(C::KeyMcAddrOu[iface]);
        }
        const QString portText = toQString(text(rows.portRow));
        int port = 0;
        // The port must pass isPortNumber and be readable; other text adds no key. Example: "5004"
        // with a cached 5004 adds nothing.
        if (SettingsRow::isPortNumber(portText) && SettingsRow::readNumber(portText, 5, port) &&
            port != out.mcPortOu) {
            if (store)
                controller->setMcPortOu(iface, port, false);
            keys.push_back(C::KeyMcPortOu[iface]);
        }
    }
    return keys;
}

} // namespace

bool Aes67Area::isAes67OutputStreamModified(QSelvaneMenuItems* items)
{
    // store is false, so checking leaves the cache untouched.
    return items && !outputChanges(items, false).empty();
}

bool Aes67Area::applyAes67OutputStreamSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return true;
    C* controller = C::instance();
    // Snapshot of every value outputChanges may store, taken before it changes the cache.
    const std::string savedName = controller->nameOu;
    const bool savedMode = controller->modeOu;
    const int savedNetif = controller->netifOu;
    const C::StreamOut savedOutputs[C::InterfaceCount] = {controller->outputs[0],
                                                          controller->outputs[1]};
    const std::vector<std::string> keys = outputChanges(items, true);
    // Nothing changed: no message and no write.
    if (keys.empty())
        return true;
    page.showMessage(tr("Applying changes..."), MessageMs);
    // All changed keys go out in one writeParams call.
    if (controller->writeParams(keys))
        return true;
    // The module's values come back, as far as the device still tells them.
    controller->nameOu = savedName;
    controller->modeOu = savedMode;
    controller->netifOu = savedNetif;
    for (int iface = 0; iface < C::InterfaceCount; ++iface)
        controller->outputs[iface] = savedOutputs[iface];
    controller->readParams(keys);
    page.showMessage(tr("Failed to apply changes!"), 0);
    return false;
}
