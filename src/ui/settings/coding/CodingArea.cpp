// The Coding menu (menu 2) and the codec menus of codec 1 and 2 (99, 100).
// A codec menu offers what the device lists for the codec mode, each list
// narrowed by the choices above it: algorithm, then channel mode, sampling
// rate and bit rate. Its edits are sent together, as one codec text, by the
// header's check button; codec 1 also has the relay transmission switch.
#include "CodingArea.h"

#include "QSelvaneSettingsPage.h"

#include "CodecChoiceChain.h"
#include "QSelvane.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

// The codec rows reuse the numbers of the menus they open. Rows 102 to 105 follow the
// algorithm-first order, so id minus RowAlgorithm indexes the alg, mode, samplerate and bitrate
// field arrays.
enum CodingRow : int
{
    RowCodec1 = QSelvaneSettingsPage::MenuCodec1,
    RowCodec2 = QSelvaneSettingsPage::MenuCodec2,
    RowAutoBitRate = QSelvaneSettingsPage::MenuAutoBitRate,
    RowAlgorithm = 102,
    RowChannelMode = 103,
    RowSampleRate = 104,
    RowBitRate = 105,
    RowRelay = 106,
};

// Passed as the network type argument of every list query in this file.
constexpr int AnyNetworkType = TComDevice::NetworkInvalid;

// The relay setting is read and written as "on" or "off". Any other reply counts as unreadable in
// updateCodecChoices.
const std::string kRelayKey = "relay";
const std::string kOn = "on";
const std::string kOff = "off";

// Below the algorithm; G.711 and G.722 in all their forms run at one rate,
// whatever the device lists.
const CodecChoiceChain kChain({RowChannelMode, RowSampleRate, RowBitRate}, CodecG722H221);

// The display name of an interface; the device's own word for "aoip" or a
// name of no known kind, which have no display name.
QString defaultNetworkText()
{
    const std::string& name = TComDevice::instance()->defaultNetwork;
    // The default network's name is turned into a code and then a type to decide which text to
    // show.
    const int code = TComDevice::networkCode(name);
    const int type = TComDevice::networkType(code);
    if (type == TComDevice::NetworkAoIP || type == TComDevice::NetworkInvalid)
        return toQString(name);
    return QSelvaneLocalize::networkName(code);
}

} // namespace

void CodingArea::registerMenus()
{
    using Notice = SettingsMenuHandler::Notice;
    // Menu 2 refreshes its titles and values when shown again and when the default network or
    // codec changes.
    SettingsMenuHandler coding(MenuCoding);
    coding.build = [this](QSelvaneMenuItem*) { return buildCodingMenu(); };
    coding.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        updateCodingMenu(items);
    };
    coding.notified = [this](QSelvaneMenuItems* items, Notice notice, TComAudioConnection*) {
        if (notice == Notice::DefaultNetwork || notice == Notice::DefaultCodec)
            updateCodingMenu(items);
    };
    registerMenu(coding);

    // One handler serves both codec menus; the row that opened the menu gives the menu id.
    SettingsMenuHandler codecs(MenuCodec1, MenuCodec2, SettingsMenuHandler::AnyContext);
    codecs.openedBy = {MenuCodec1, MenuCodec2};
    codecs.build = [this](QSelvaneMenuItem* row) { return buildCodecMenu(row->id); };
    codecs.isModified = [this](QSelvaneMenuItems* items) { return isCodecModified(items); };
    codecs.apply = [this](QSelvaneMenuItems* items) { return applyCodecSettings(items); };
    // Only rows 102 to 105 with a selection write into editedCodec, for example RowSampleRate 104
    // writes field 2, samplerate. The lists below are then refilled. The relay switch is excluded,
    // so its state is only read when applying.
    codecs.itemChanged = [this](QSelvaneMenuItem* row) {
        const int chosen = SettingsRow::choiceId(row);
        if (row->id < RowAlgorithm || row->id > RowBitRate || row->currentChoice() < 0)
            return;
        qint32* fields[] = {&page.editedCodec.alg, &page.editedCodec.mode,
                            &page.editedCodec.samplerate, &page.editedCodec.bitrate};
        *fields[row->id - RowAlgorithm] = chosen;
        updateCodecChoices(row->page);
    };
    registerMenu(codecs);

    // Menu 101 is registered here; its handlers live in CodingArea_AutoBitRate.cpp.
    SettingsMenuHandler autoBitRate(MenuAutoBitRate);
    autoBitRate.openedBy = {MenuAutoBitRate};
    autoBitRate.build = [this](QSelvaneMenuItem*) { return buildAutoBitRateMenu(); };
    autoBitRate.itemChanged = [this](QSelvaneMenuItem* row) { autoBitRateChanged(row); };
    registerMenu(autoBitRate);
}

// ---- Menu 2 ----

bool CodingArea::buildCodingMenu()
{
    auto* items = new QSelvaneMenuItems(MenuCoding, &page);
    SettingsRow::addMenuRow(items, RowCodec1, QSelvaneMenuItem::Submenu, QString());
    SettingsRow::addMenuRow(items, RowCodec2, QSelvaneMenuItem::Submenu, QString());
    // The auto bit rate adapts calls over IP interfaces only.
    const std::string& network = TComDevice::instance()->defaultNetwork;
    // Whether the auto bit rate row exists is decided at build time. updateCodingMenu, run on
    // notices, neither adds nor removes it.
    if (TComDevice::networkFamilyOfName(network) == TComDevice::IpFamily) {
        QSelvaneMenuItem* row = SettingsRow::addMenuRow(
            items, RowAutoBitRate, QSelvaneMenuItem::Submenu, tr("Auto Bit Rate (Opus)"),
            tr("Configure the auto bitrate for Opus algorithm"));
        SettingsRow::setSideMargins(row, SettingsRow::SpacerTop);
        // Operators see the row but cannot open it.
        row->setDisabled(QSelvane::accessLevel == QSelvane::OperatorLevel);
    }
    updateCodingMenu(items);
    page.pushPage(items);
    return true;
}

void CodingArea::updateCodingMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    const TComDevice* device = TComDevice::instance();
    const bool operatorLevel = QSelvane::accessLevel == QSelvane::OperatorLevel;
    // Titles show the default network, and values show the device's current codec text.
    if (QSelvaneMenuItem* row = items->findItem(RowCodec1)) {
        row->titleLabel->setText(tr("Codec 1 [ %1 ]").arg(defaultNetworkText()));
        row->setValue(QSelvaneLocalize::codingText(device->codecInfo(1)));
        row->setDisabled(operatorLevel);
    }
    if (QSelvaneMenuItem* row = items->findItem(RowCodec2)) {
        // Outside two-codec mode, the codec 2 row is disabled at every access level.
        if (device->codecMode == 1) {
            row->titleLabel->setText(tr("Codec 2 [ %1 ]").arg(defaultNetworkText()));
            row->setValue(QSelvaneLocalize::codingText(device->codecInfo(2)));
            row->setDisabled(operatorLevel);
        } else {
            row->titleLabel->setText(tr("Codec 2"));
            row->setValue(tr("Not applicable in single codec mode"));
            row->setDisabled(true);
        }
    }
}

// ---- Menus 99 and 100 ----

bool CodingArea::buildCodecMenu(int menuId)
{
    // Only menus 99 and 100 are built.
    if (menuId != MenuCodec1 && menuId != MenuCodec2)
        return false;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    // Editing starts from the device's current codec: codec 2 for menu 100, codec 1 otherwise.
    page.editedCodec = TComDevice::instance()->codecInfo(menuId == MenuCodec2 ? 2 : 1);
    SettingsRow::addMenuRow(items, RowAlgorithm, QSelvaneMenuItem::Choice, tr("Algorithm"));
    SettingsRow::addMenuRow(items, RowChannelMode, QSelvaneMenuItem::Choice, tr("Channel Mode"));
    SettingsRow::addMenuRow(items, RowSampleRate, QSelvaneMenuItem::Choice, tr("Sampling Rate"));
    SettingsRow::addMenuRow(items, RowBitRate, QSelvaneMenuItem::Choice, tr("Bit Rate"));
    // Only codec 1 has the relay row.
    if (menuId == MenuCodec1)
        SettingsRow::addMenuRow(items, RowRelay, QSelvaneMenuItem::Switch,
                                tr("Relay transmission"));
    // updateCodecChoices may fit editedCodec to what the device offers before the snapshot below.
    updateCodecChoices(items);
    // What the menu shows as it opens is no edit.
    page.openedCodec = page.editedCodec;
    page.pushPage(items);
    return true;
}

void CodingArea::updateCodecChoices(QSelvaneMenuItems* items)
{
    // Each list is a request of its own; the page may go meanwhile.
    QPointer<QSelvaneMenuItems> guard(items);
    if (!guard)
        return;
    TComDevice* device = TComDevice::instance();
    // The device's codec mode is reduced to 1 for two codecs and 0 otherwise for the list queries.
    const int mode = device->codecMode == 1 ? 1 : 0;

    if (QSelvaneMenuItem* row = guard->findItem(RowAlgorithm)) {
        std::vector<int> offered;
        device->queryAlgorithms(mode, offered, AnyNetworkType);
        if (!guard)
            return;
        // The lists below are asked for the algorithm shown, never for one
        // the device no longer offers.
        CodecChoiceChain::offer(row, offered, 0, page.editedCodec.alg,
                                &QSelvaneLocalize::codecName);
    }
    // When the chain's refill returns false, the relay row is not read again.
    if (!kChain.refill(guard, page.editedCodec, mode, AnyNetworkType))
        return;
    if (QSelvaneMenuItem* row = guard->findItem(RowRelay)) {
        // The relay value is read alone; keys the device refuses land in refused and are ignored.
        RpcParams request(RpcParams::ParamVerb);
        request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
        request.addGet(kRelayKey);
        TComRpcHelper::ValueMap values;
        TComRpcHelper::ValueMap refused;
        page.rpcHelper.callMapProgress(request, values, refused, RequestTimeoutMs);
        if (!guard)
            return;
        const auto relay = values.find(kRelayKey);
        const bool readable =
            relay != values.end() && (relay->second == kOn || relay->second == kOff);
        // relayTransmission is true only when the device answered "on".
        page.relayTransmission = readable && relay->second == kOn;
        row->clearChoices();
        // When unreadable, the off choice reads "Not available" and the row is disabled, so
        // isCodecModified and applyCodecSettings ignore it.
        row->addChoice(0, readable ? tr("Disabled") : tr("Not available"));
        row->addChoice(1, tr("Active"));
        row->setChecked(page.relayTransmission);
        row->setDisabled(!readable);
    }
}

// Compares the shown rows with the snapshot taken when the menu opened or was last applied. Rows
// without a selection never count as changed.
bool CodingArea::isCodecModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    const auto differs = [items](int rowId, int opened) {
        QSelvaneMenuItem* row = items->findItem(rowId);
        return row && row->currentChoice() >= 0 && SettingsRow::choiceId(row) != opened;
    };
    if (differs(RowAlgorithm, page.openedCodec.alg) ||
        differs(RowChannelMode, page.openedCodec.mode) ||
        differs(RowSampleRate, page.openedCodec.samplerate) ||
        differs(RowBitRate, page.openedCodec.bitrate))
        return true;
    QSelvaneMenuItem* relay = items->findItem(RowRelay);
    return relay && !relay->disabled() && SettingsRow::switchOn(relay) != page.relayTransmission;
}

bool CodingArea::applyCodecSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    QPointer<QSelvaneMenuItems> guard(items);
    qint32* fields[] = {&page.editedCodec.alg, &page.editedCodec.mode, &page.editedCodec.samplerate,
                        &page.editedCodec.bitrate};
    // Rows without a selection keep the value editedCodec already holds.
    for (int id = RowAlgorithm; id <= RowBitRate; ++id) {
        QSelvaneMenuItem* row = items->findItem(id);
        if (row && row->currentChoice() >= 0)
            *fields[id - RowAlgorithm] = SettingsRow::choiceId(row);
    }
    const int codec = items->menuId == MenuCodec2 ? 2 : 1;
    // Read before the request: the switch is the operator's, the guard may go.
    QSelvaneMenuItem* relay = items->findItem(RowRelay);
    const bool relayChanged =
        relay && !relay->disabled() && SettingsRow::switchOn(relay) != page.relayTransmission;
    const bool relayOn = relay && SettingsRow::switchOn(relay);
    // All four fields are sent as one codec text. On failure openedCodec is left alone, so the
    // menu still reports changes.
    if (!TComDevice::instance()->setCodec(codec, codecToString(page.editedCodec), true)) {
        page.showMessage(tr("Failed to apply changes!"), 0);
        return false;
    }
    // The relay change is sent only after the codec was accepted, and its count is not checked
    // here.
    if (relayChanged) {
        // What the device made of it shows when the switch is read back below.
        RpcParams request(RpcParams::ParamVerb);
        request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
        request.setValue(kRelayKey, relayOn ? kOn : kOff);
        page.rpcHelper.callCount(request, RequestTimeoutMs);
    }
    // guard.data() is null if the page went during the requests, and updateCodecChoices then
    // returns at once.
    updateCodecChoices(guard.data());
    // The applied codec becomes the new baseline for isCodecModified.
    page.openedCodec = page.editedCodec;
    return true;
}
