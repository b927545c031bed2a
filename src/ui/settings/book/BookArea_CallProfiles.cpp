// The call-profile list (menu 170) and what happens to a call profile
// outside its editor: reading one from the device into editedProfile, and
// loading one into a codec or the voice call. Loading sends no book request:
// it sets the device's default network and codec, then hands the profile's
// remote addresses to the device window (menuItemChanges with the call
// page's number, 26, 27 or 28).
#include "BookArea.h"

#include "QSelvaneSettingsPage.h"

#include "Conversions.h"
#include "QSelvane.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TComDevice.h"

namespace {

// Each profile row's id is FirstItemRow plus the device's item id, and openRequest subtracts it
// again. readCallProfile treats any row id below FirstItemRow as a new profile.
constexpr int FirstItemRow = QSelvaneSettingsPage::FirstListRowId;

// What the list is opened for and what runs now, read once per list.
struct ListContext
{
    // The call page the list was opened for, copied from page.openTarget.
    int target;
    // This is 1 when the device runs two codecs and 0 otherwise. CodingArea greys out codec 2 as
    // single codec mode when codecMode is not 1.
    int codecMode;
    std::string defaultNetwork;
    // call1, call2 and voiceCall start false and are set after the network refresh in
    // buildCallProfilesMenu. They record whether streamer 1, streamer 2 or the voice codec has a
    // connection up.
    bool call1;
    bool call2;
    bool voiceCall;
};

// One list row: the two-line text under the profile's name, and whether an operator may load the
// profile now.
struct ListedProfile
{
    QString summary;
    bool loadable;
};

// A call counts as running when the device holds an audio connection for that codec.
bool callOn(int codec)
{
    return TComDevice::instance()->audioConnectionForCodec(codec) != nullptr;
}

// Returns a pointer into reply, or null when the key is missing, so callers can tell a missing key
// from an empty value. The pointer is only valid while reply lives.
const std::string* replyValue(const TComRpcHelper::ValueMap& reply, const std::string& key)
{
    const auto found = reply.find(key);
    return found != reply.end() ? &found->second : nullptr;
}

// Whether a kind of profile is offered for what the list was opened for
// (step by step as the device's rules go), and whether it can be loaded now.
bool offeredFor(int kind, const std::string& network, const ListContext& context, bool& loadable)
{
    // An IP profile on a network other than the default one is hidden from the streamer 2 list in
    // two-codec mode. It also cannot be loaded while either streamer has a call, because
    // loadCallProfile changes the default network when loading into streamer 1.
    if (kind == TComDevice::IpFamily && network != context.defaultNetwork) {
        if (context.codecMode == 1 && context.target == QSelvane::PageCallProfiles2)
            return false;
        if (context.call1 || context.call2)
            loadable = false;
    }
    // A voice profile is never listed for a streamer page and cannot be loaded during a voice
    // call. Returning here skips the streamer rules below.
    if (kind == TComDevice::VoiceFamily) {
        if (context.target == QSelvane::PageCallProfiles1 ||
            context.target == QSelvane::PageCallProfiles2)
            return false;
        if (context.voiceCall)
            loadable = false;
        return true;
    }
    // What is left is an IP profile, and the voice page does not list those.
    if (context.target == QSelvane::PageCallProfilesVoice)
        return false;
    // With one codec, only a streamer 1 call blocks loading. With two codecs, calls on both
    // streamers block it, and a list opened for one streamer page is blocked by that page's own
    // call. For example, with two codecs, a call only on streamer 1 and the list opened for page
    // 2, the profile stays loadable.
    if (context.codecMode != 1) {
        if (context.call1)
            loadable = false;
    } else if (context.call1 && context.call2) {
        loadable = false;
    } else if ((context.target == QSelvane::PageCallProfiles1 && context.call1) ||
               (context.target == QSelvane::PageCallProfiles2 && context.call2)) {
        loadable = false;
    }
    return true;
}

// The list row of one profile from the device's answer to "open"; false
// when the profile is not listed.
bool listProfile(const TComRpcHelper::ValueMap& reply, const ListContext& context,
                 ListedProfile& listed)
{
    const TComDevice* device = TComDevice::instance();
    const std::string* network = replyValue(reply, Rpc::KeyNetwork);
    // A profile with no network in the reply is not listed.
    if (!network)
        return false;
    const int family = TComDevice::networkFamilyOfName(*network);
    // Profiles of a network family the device lacks are hidden. Profiles whose exact network is
    // missing stay listed, but as not loadable.
    if (!device->hasNetworkOfFamily(static_cast<TComDevice::NetworkFamily>(family)))
        return false;
    bool loadable = device->hasNetwork(*network);
    const std::string* codecText = replyValue(reply, Rpc::KeyCodec);
    const CodecDescriptor codec = codecText ? parseCodec(*codecText) : CodecDescriptor();
    // A GSM codec makes the profile a voice profile whatever its network. For example, an IP
    // network with GSM coding is listed as "Voice".
    const int kind = codecText && codec.alg == CodecGSM ? int(TComDevice::VoiceFamily) : family;
    // ISDN and unknown families are not listed.
    if (kind != TComDevice::IpFamily && kind != TComDevice::VoiceFamily)
        return false;
    if (!offeredFor(kind, *network, context, loadable))
        return false;
    // A codec the program cannot name could not be loaded as it is stored.
    if (codecText && codec.alg == CodecNone)
        return false;

    // The summary reads "[ AoIP ] addr,addr2" then, on a new line, "network - coding". The second
    // address is added only when the first one is not empty.
    QString summary = QStringLiteral("[ %1 ]").arg(BookArea::networkKindText(kind));
    const std::string* remote = replyValue(reply, Rpc::KeyRemoteAddr);
    if (remote && !remote->empty()) {
        summary += QLatin1Char(' ') + toQString(*remote);
        const std::string* remote2 = replyValue(reply, Rpc::KeyRemoteAddr2);
        if (remote2 && !remote2->empty())
            summary += QLatin1Char(',') + toQString(*remote2);
    }
    summary += QLatin1Char('\n') +
               QSelvaneLocalize::networkName(TComDevice::networkCode(*network)) +
               QStringLiteral(" - ");
    summary += codecText ? QSelvaneLocalize::codingText(codec)
                         : QSelvaneSettingsPage::tr("No coding algorithm set");
    listed = {summary, loadable};
    return true;
}

// Asks the device to open one call-profile book item. The id sent is the row id minus
// FirstItemRow, so row FirstItemRow+3 sends "3".
RpcParams openRequest(int listRowId)
{
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, Rpc::ActionOpen);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.setValue(Rpc::KeyType, BookArea::bookTypeWord(QSelvaneSettingsPage::MenuCallProfiles));
    request.setValue(Rpc::KeyId, toString(listRowId - FirstItemRow));
    return request;
}

} // namespace

QString BookArea::networkKindText(int family)
{
    switch (family) {
    case TComDevice::IpFamily:
        return tr("AoIP");
    case TComDevice::IsdnFamily:
        return tr("ISDN");
    case TComDevice::VoiceFamily:
        return tr("Voice");
    default:
        return tr("Unknown");
    }
}

// Builds menu 170 by opening every stored profile one by one. Operators get action rows that load
// the profile; other levels get submenus that open the editor.
bool BookArea::buildCallProfilesMenu()
{
    // Clears the page's callProfilesChanged flag before the list is rebuilt.
    page.callProfilesChanged = false;
    TComDevice* device = TComDevice::instance();
    // The call flags are filled only after the item query and network refresh below.
    ListContext context{page.openTarget,
                        device->codecMode == 1 ? 1 : 0,
                        device->defaultNetwork,
                        false,
                        false,
                        false};
    auto* items = new QSelvaneMenuItems(MenuCallProfiles, &page);
    const bool operatorLevel = QSelvane::accessLevel == QSelvane::OperatorLevel;
    // Operators cannot create profiles, so they get no "new" row or spacer.
    if (!operatorLevel) {
        SettingsRow::addListRow(items, RowNewBookItem, -1, QSelvaneMenuItem::Submenu,
                                tr("New Call Profile"), tr("Create a new call profile"));
        SettingsRow::addSpacer(items, SettingsRow::ListSpacerTop);
    }
    const QList<BookItem> profiles = queryBookItems(MenuCallProfiles);
    // Networks are refreshed before listProfile checks hasNetworkOfFamily and hasNetwork against
    // them.
    device->refreshNetworks();
    context.call1 = callOn(QSelvane::CodecStream1);
    context.call2 = callOn(QSelvane::CodecStream2);
    context.voiceCall = callOn(QSelvane::CodecVoice);

    // A profile whose open request fails, or which listProfile rejects, is skipped without a
    // message. The list can therefore be shorter than the book.
    for (const BookItem& profile : profiles) {
        const int rowId = FirstItemRow + profile.deviceId;
        TComRpcHelper::ValueMap reply;
        ListedProfile listed;
        if (!page.rpcHelper.callMap(openRequest(rowId), reply, RequestTimeoutMs) ||
            !listProfile(reply, context, listed))
            continue;
        QSelvaneMenuItem* row = SettingsRow::addListRow(items, rowId, MenuCallProfiles,
                                                        operatorLevel ? QSelvaneMenuItem::Action
                                                                      : QSelvaneMenuItem::Submenu,
                                                        profile.name, listed.summary);
        // Only operator rows are disabled when not loadable; at other levels the row still opens
        // the editor.
        if (operatorLevel)
            row->setDisabled(!listed.loadable);
    }
    page.pushPage(items);
    return true;
}

// Fills editedProfile for the editor or for loading. A row id below FirstItemRow starts a new
// profile with itemId -1 and sends no request.
bool BookArea::readCallProfile(int rowId, const QString& name)
{
    const TComDevice* device = TComDevice::instance();
    page.editedProfile.clear();
    page.editedProfile.itemId = rowId < FirstItemRow ? -1 : rowId;
    page.editedProfile.name = name;
    page.editedProfile.openedFrom = page.openTarget;
    // The codec mode is kept only when the list was opened for a streamer page; otherwise it is 0.
    page.editedProfile.codecMode = page.openTarget == QSelvane::PageCallProfiles1 ||
                                           page.openTarget == QSelvane::PageCallProfiles2
                                       ? device->codecMode
                                       : 0;
    if (rowId < FirstItemRow)
        return true;
    TComRpcHelper::ValueMap reply;
    // On a failed request the name and origin set above stay in editedProfile.
    if (!page.rpcHelper.callMap(openRequest(rowId), reply, RequestTimeoutMs))
        return false;
    const std::string* network = replyValue(reply, Rpc::KeyNetwork);
    // A reply without a network falls back to the device's default network. A missing codec or
    // address leaves the value clear() gave it.
    page.editedProfile.networkCode =
        TComDevice::networkCode(network ? *network : device->defaultNetwork);
    if (const std::string* codec = replyValue(reply, Rpc::KeyCodec))
        page.editedProfile.codec = parseCodec(*codec);
    if (const std::string* remote = replyValue(reply, Rpc::KeyRemoteAddr))
        page.editedProfile.remoteAddress = toQString(*remote);
    if (const std::string* remote = replyValue(reply, Rpc::KeyRemoteAddr2))
        page.editedProfile.remoteAddress2 = toQString(*remote);
    return true;
}

// For a non-voice profile with two codecs and no streamer page to fill, the operator picks the
// streamer, with streamer 1 preselected. Otherwise a plain confirmation follows, and
// confirmCallProfileLoad picks the codec.
void BookArea::startCallProfileLoad(QSelvaneMenuItem* row)
{
    const int target = page.openTarget;
    if (page.editedProfile.codec.alg != CodecGSM && TComDevice::instance()->codecMode == 1 &&
        target != QSelvane::PageCallProfiles1 && target != QSelvane::PageCallProfiles2) {
        // Two codecs and no call page to fill: the operator says which.
        row->clearChoices();
        row->addChoice(QSelvane::CodecStream1, tr("Streamer 1"));
        row->addChoice(QSelvane::CodecStream2, tr("Streamer 2"));
        row->setCurrentChoice(QSelvane::CodecStream1, false);
        page.showSelection(tr("Load the call profile?"), row, true);
        return;
    }
    page.showAction(tr("Load the call profile?"), row);
}

// GSM coding goes to the voice codec and page 2 goes to streamer 2. Everything else goes to
// streamer 1, including page 1 and a list opened for no page.
void BookArea::confirmCallProfileLoad(QSelvaneMenuItem* row)
{
    int codec = QSelvane::CodecStream1;
    if (page.editedProfile.codec.alg == CodecGSM)
        codec = QSelvane::CodecVoice;
    else if (page.openTarget == QSelvane::PageCallProfiles2)
        codec = QSelvane::CodecStream2;
    loadCallProfile(row, codec);
}

void BookArea::loadCallProfile(QSelvaneMenuItem* row, int codec)
{
    TComDevice* device = TComDevice::instance();
    int target = 0;
    // Maps the codec to the call page that menuItemChanges announces; any other codec fails before
    // anything is sent.
    switch (codec) {
    case QSelvane::CodecVoice:
        target = QSelvane::PageCallProfilesVoice;
        break;
    case QSelvane::CodecStream2:
        target = QSelvane::PageCallProfiles2;
        break;
    case QSelvane::CodecStream1:
        target = QSelvane::PageCallProfiles1;
        break;
    default:
        page.showMessage(tr("Failed to load the call profile!"), 0);
        return;
    }
    // A codec with a connection up is not touched.
    if (callOn(codec)) {
        page.showMessage(tr("Cannot load the profile\n(a connection is established)"), 0);
        return;
    }
    const std::string codecText = codecToString(page.editedProfile.codec);
    bool loaded = true;
    // Streamer 1 sets the default network first, and && skips the codec when that fails. Streamer
    // 2 sets only its codec. The voice codec sets neither and only passes the addresses on.
    if (codec == QSelvane::CodecStream1)
        loaded = device->setDefaultNetwork(TComDevice::networkName(page.editedProfile.networkCode),
                                           true) &&
                 device->setCodec(codec, codecText, true);
    else if (codec == QSelvane::CodecStream2)
        loaded = device->setCodec(codec, codecText, true);
    if (!loaded) {
        page.showMessage(tr("Failed to load the call profile!"), 0);
        return;
    }
    // The addresses go onto the page before the signal, which itself carries only the row and the
    // target page.
    page.profileAddress = page.editedProfile.remoteAddress;
    page.profileAddress2 = page.editedProfile.remoteAddress2;
    emit page.menuItemChanges(row, target);
    // Leaves the list once the load is announced.
    page.back();
}
