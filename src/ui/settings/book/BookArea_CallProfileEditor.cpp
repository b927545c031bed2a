// The call-profile editor (menu 175 in the context of list 170): name,
// network, the codec chain (algorithm, channel mode, sampling rate, bit
// rate, each offered by the device for the choice before it) and the remote
// numbers of editedProfile. The check button stores the profile (create, or
// update while the name is the stored one); a stored profile can also be
// loaded into a codec or deleted from here.
#include "BookArea.h"

#include "QSelvaneSettingsPage.h"

#include "CodecChoiceChain.h"
#include "Conversions.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

using Page = BookArea;

constexpr int FirstItemRow = QSelvaneSettingsPage::FirstListRowId;

struct EditorRow
{
    int id;
    int kind;
    const char* title;
};

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
// Rows 178..183, built with their titles only; the record fills them.
const EditorRow kCodecRows[] = {
    {Page::RowProfileAlgorithm, QSelvaneMenuItem::Choice, TR("Algorithm")},
    {Page::RowProfileChannelMode, QSelvaneMenuItem::Choice, TR("Channel Mode")},
    {Page::RowProfileSampleRate, QSelvaneMenuItem::Choice, TR("Sampling Rate")},
    {Page::RowProfileBitRate, QSelvaneMenuItem::Choice, TR("Bit Rate")},
    {Page::RowProfileRemote, QSelvaneMenuItem::NumberEdit, TR("Remote Number")},
    {Page::RowProfileRemote2, QSelvaneMenuItem::NumberEdit, TR("Second Remote Number")},
};
#undef TR

// Below the algorithm; G.711 and G.722 run at one rate, G.722's other forms
// at the rates the device lists.
const CodecChoiceChain kChain({Page::RowProfileChannelMode, Page::RowProfileSampleRate,
                               Page::RowProfileBitRate},
                              CodecG722);

bool isCodecOff(int alg)
{
    return alg == CodecNone || alg == CodecGSM;
}

// The rows below the algorithm have nothing to offer for "None" and
// "Voice", and are hidden; for any other algorithm they are shown.
void showCodecRows(QSelvaneMenuItems* items, bool shown)
{
    for (int id :
         {Page::RowProfileChannelMode, Page::RowProfileSampleRate, Page::RowProfileBitRate}) {
        QSelvaneMenuItem* row = items->findItem(id);
        if (!row)
            continue;
        if (!shown) {
            row->clearChoices();
            row->setValue(QString());
            row->setDisabled(true);
        }
        row->setVisible(shown);
    }
}

bool callOn(int codec)
{
    return TComDevice::instance()->audioConnectionForCodec(codec) != nullptr;
}

} // namespace

bool BookArea::buildCallProfileMenu(int listRowId, const QString& name)
{
    auto* items = new QSelvaneMenuItems(MenuBookItem, MenuCallProfiles, &page);
    // The editor opens even when the read failed, on the defaults.
    readCallProfile(listRowId, name);

    SettingsRow::addListRow(items, RowBookItemName, -1, QSelvaneMenuItem::TextEdit,
                            tr("Call Profile Name"), name);
    SettingsRow::addSpacer(items, SettingsRow::ListSpacerTop);
    QSelvaneMenuItem* network = SettingsRow::addListRow(items, RowProfileNetwork, -1,
                                                        QSelvaneMenuItem::Choice, tr("Network"));
    for (const auto& entry : TComDevice::instance()->networks) {
        if (entry.first != TComDevice::NetworkAoIP)
            network->addChoice(entry.first, QSelvaneLocalize::networkName(entry.first));
    }
    // A network the device no longer has is named in red.
    if (network->setCurrentChoice(page.editedProfile.networkCode, true, true) < 0)
        network->setValue(QSelvaneLocalize::networkName(page.editedProfile.networkCode), Qt::red,
                          true);
    for (const EditorRow& row : kCodecRows)
        SettingsRow::addListRow(items, row.id, -1, row.kind, tr(row.title));
    if (QSelvaneMenuItem* remote = items->findItem(RowProfileRemote))
        remote->setValue(page.editedProfile.remoteAddress);
    if (QSelvaneMenuItem* remote = items->findItem(RowProfileRemote2))
        remote->setValue(page.editedProfile.remoteAddress2);
    if (listRowId >= FirstItemRow) {
        SettingsRow::addSpacer(items, SettingsRow::ListSpacerTop);
        SettingsRow::addListRow(items, RowBookItemLoad, listRowId, QSelvaneMenuItem::Action,
                                tr("Load"), tr("Load the call profile"));
        SettingsRow::addListRow(items, RowBookItemDelete, listRowId, QSelvaneMenuItem::Action,
                                tr("Delete"), tr("Delete the call profile"));
    }
    updateCallProfileChoices(items);
    // What the choices made of the record is the state to compare with.
    page.savedProfile = page.editedProfile;
    updateCallProfileActions(items);
    page.pushPage(items);
    return true;
}

void BookArea::updateCallProfileChoices(QSelvaneMenuItems* items)
{
    // Each list is a request of its own; the page may go meanwhile.
    QPointer<QSelvaneMenuItems> guard(items);
    if (!guard)
        return;
    TComDevice* device = TComDevice::instance();
    CallProfileRecord& profile = page.editedProfile;
    CodecDescriptor& codec = profile.codec;
    const int networkType = TComDevice::networkType(profile.networkCode);

    if (QSelvaneMenuItem* row = guard->findItem(RowProfileAlgorithm)) {
        std::vector<int> algs;
        device->queryAlgorithms(profile.codecMode, algs, networkType);
        if (!guard)
            return;
        row->clearChoices();
        row->addChoice(CodecNone, tr("None"));
        if (networkType == TComDevice::NetworkMobile)
            row->addChoice(CodecGSM, tr("Voice"));
        // An algorithm the program cannot name is no choice.
        algs.erase(std::remove(algs.begin(), algs.end(), int(CodecNone)), algs.end());
        for (int alg : algs)
            row->addChoice(alg, QSelvaneLocalize::codecName(alg));
        // An algorithm no longer offered stays in the record and is shown
        // by its name, so that the row never claims "None" for what a store
        // would send; the lists below are asked for it.
        SettingsRow::showDeviceChoice(row, codec.alg, QSelvaneLocalize::codecName(codec.alg));
        row->setDisabled(algs.size() < 2);
    }
    showCodecRows(guard, !isCodecOff(codec.alg));
    if (!isCodecOff(codec.alg) && !kChain.refill(guard, codec, profile.codecMode, networkType))
        return;
    if (QSelvaneMenuItem* row = guard->findItem(RowProfileRemote2)) {
        const bool ipNetwork =
            TComDevice::networkFamily(profile.networkCode) == TComDevice::IpFamily;
        if (ipNetwork && codec.alg != CodecGSM && (device->options & TComDevice::OptDualStream)) {
            profile.remoteAddress2 = row->valueLabel->text();
            row->titleLabel->setText(tr("Secondary Number (for Double Streaming)"));
            row->setVisible(true);
        } else {
            row->setVisible(false);
            profile.remoteAddress2.clear();
        }
    }
}

bool BookArea::isCallProfileModified() const
{
    return page.editedProfile.isValid() && page.editedProfile != page.savedProfile;
}

void BookArea::updateCallProfileActions(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    // The same test as the apply mark's, which the page sets after this.
    const bool modified = isCallProfileModified();
    if (QSelvaneMenuItem* row = items->findItem(RowBookItemDelete))
        row->setDisabled(modified);
    QSelvaneMenuItem* load = items->findItem(RowBookItemLoad);
    if (!load)
        return;
    const TComDevice* device = TComDevice::instance();
    const std::string network = TComDevice::networkName(page.editedProfile.networkCode);
    const int target = page.openTarget;
    const bool c1 = callOn(QSelvane::CodecStream1);
    const bool c2 = callOn(QSelvane::CodecStream2);
    bool loadable = false;
    if (!device->hasNetwork(network))
        loadable = false;
    else if (page.editedProfile.codec.alg == CodecGSM)
        loadable = target != QSelvane::PageCallProfiles1 && target != QSelvane::PageCallProfiles2 &&
                   !callOn(QSelvane::CodecVoice);
    else if (device->codecMode != 1)
        loadable = target != QSelvane::PageCallProfilesVoice && !c1;
    else if (target == QSelvane::PageCallProfilesVoice || (c1 && c2))
        loadable = false;
    else if (network == device->defaultNetwork)
        loadable = true;
    else
        loadable = target != QSelvane::PageCallProfiles2 && !c1 && !c2;
    load->setDisabled(modified || !page.editedProfile.isValid() || !loadable);
}

bool BookArea::isRemoteAddress(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF || c.unicode() < 0x20 ||
            (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c == QLatin1Char(','))
            return false;
    }
    return true;
}

void BookArea::callProfileRemoteTyped(QSelvaneMenuItem* row, QString& field)
{
    const QString typed = row->valueLabel->text();
    if (!isRemoteAddress(typed)) {
        // The call page would read a comma as a further address, and the
        // device takes Latin-1: refuse rather than store something else.
        row->setValue(field);
        page.refuseTypedValue(row);
        return;
    }
    field = typed;
}

void BookArea::callProfileChanged(QSelvaneMenuItem* row)
{
    QSelvaneMenuItems* items = row->page;
    CodecDescriptor& codec = page.editedProfile.codec;
    const int current = row->currentChoice();
    const int chosen = current >= 0 ? row->choices().at(current).id : 0;
    const bool choiceRow = row->id >= RowProfileNetwork && row->id <= RowProfileBitRate;
    if (choiceRow && current < 0)
        return;
    switch (row->id) {
    case RowBookItemName:
        page.editedProfile.name = row->valueLabel->text();
        break;
    case RowProfileNetwork:
        page.editedProfile.networkCode = chosen;
        // A network named in red is no longer the row's value.
        row->setDisabled(row->disabled());
        break;
    case RowProfileAlgorithm:
        if (chosen == CodecNone)
            codec = CodecDescriptor();
        else
            codec.alg = chosen;
        break;
    case RowProfileChannelMode:
        codec.mode = chosen;
        break;
    case RowProfileSampleRate:
        codec.samplerate = chosen;
        break;
    case RowProfileBitRate:
        codec.bitrate = chosen;
        break;
    case RowProfileRemote:
        callProfileRemoteTyped(row, page.editedProfile.remoteAddress);
        break;
    case RowProfileRemote2:
        callProfileRemoteTyped(row, page.editedProfile.remoteAddress2);
        break;
    case RowBookItemLoad:
        if (row->index >= FirstItemRow)
            confirmCallProfileLoad(row);
        return;
    case RowBookItemDelete:
        if (row->index >= FirstItemRow)
            deleteBookItem(MenuCallProfiles, row->index);
        return;
    default:
        return;
    }
    // The lists are requests of their own; the editor may go meanwhile.
    QPointer<QSelvaneMenuItems> guard(items);
    updateCallProfileChoices(guard);
    updateCallProfileActions(guard);
}

bool BookArea::callProfileActivated(QSelvaneMenuItem* row)
{
    if (row->index < FirstItemRow)
        return false;
    if (row->id == RowBookItemLoad) {
        if (page.editedProfile.isValid())
            startCallProfileLoad(row);
        return true;
    }
    if (row->id == RowBookItemDelete) {
        page.showAction(tr("Delete the call profile?"), row);
        return true;
    }
    return false;
}

bool BookArea::applyCallProfile(QSelvaneMenuItems* items)
{
    if (!items || items->menuId != MenuBookItem || items->contextId != MenuCallProfiles)
        return false;
    const CallProfileRecord& profile = page.editedProfile;
    // A renamed profile is stored as a new one; the old one stays.
    const bool update = profile.itemId != -1 && profile.name == page.savedProfile.name;
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.setValue(Rpc::KeyType, bookTypeWord(MenuCallProfiles));
    if (update) {
        if (profile.itemId < FirstItemRow)
            return false;
        request.setValue(Rpc::KeyAction, Rpc::ActionUpdate);
        request.setValue(Rpc::KeyId, toString(profile.itemId - FirstItemRow));
    } else {
        request.setValue(Rpc::KeyAction, Rpc::ActionCreate);
    }
    request.setValue(Rpc::KeyName, bookNameText(profile.name));
    request.setValue(Rpc::KeyNetwork, TComDevice::networkName(profile.networkCode));
    if (profile.codec.alg != CodecNone)
        request.setValue(Rpc::KeyCodec, codecToString(profile.codec));
    // Sent also when empty: the device then keeps no first number.
    request.setValue(Rpc::KeyRemoteAddr, toStdString(profile.remoteAddress));
    if (!profile.remoteAddress2.isEmpty())
        request.setValue(Rpc::KeyRemoteAddr2, toStdString(profile.remoteAddress2));
    if (!page.rpcHelper.call(request, RequestTimeoutMs)) {
        page.showMessage(update ? tr("Failed to update the call profile!")
                                : tr("Failed to create the call profile!"),
                         0);
        return false;
    }
    return true;
}

bool BookArea::applyCallProfileMenu(QSelvaneMenuItems* items)
{
    if (!applyCallProfile(items))
        return false;
    page.callProfilesChanged = true;
    page.savedProfile = page.editedProfile;
    // The list below is read again, so that a new profile shows with its id.
    page.back();
    return true;
}
