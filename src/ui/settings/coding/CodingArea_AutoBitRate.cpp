// The auto bit rate menu (menu 101): how the device adapts the bit rate of
// Opus calls. Every row is sent on its own as soon as it changes; a row the
// device refuses, or a minimum above the maximum, goes back to what the
// device holds.
#include "CodingArea.h"

#include "QSelvaneSettingsPage.h"

#include "Conversions.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

namespace {

enum AutoBitRateRow : int
{
    RowAutoAdapt = 107,
    RowPolicy = 108,
    RowMinimum = 109,
    RowMaximum = 110,
};

const std::string kCalls = "abr_calls";
const std::string kProfile = "abr_profile";
const std::string kMinimum = "abr_minbr";
const std::string kMaximum = "abr_maxbr";
const std::string kOn = "on";
const std::string kOff = "off";

enum Policy : int
{
    PolicySafe = 0,
    PolicyStandard = 1,
    PolicyPunchy = 2,
    PolicyUnknown = -1,
};

// The device's value that a choice row stands for, kept on the row so that
// a refused change can be taken back: its id and how it is shown.
const char* const kHeldId = "heldId";
const char* const kHeldText = "heldText";

int policyOf(const std::string& word)
{
    if (word.empty() || word == "standard")
        return PolicyStandard;
    if (word == "safe")
        return PolicySafe;
    if (word == "punchy")
        return PolicyPunchy;
    return PolicyUnknown;
}

std::string policyWord(int policy)
{
    return policy == PolicySafe ? "safe" : policy == PolicyPunchy ? "punchy" : "standard";
}

QString rateText(int bitRate)
{
    return QSelvaneSettingsPage::tr("%1 kbit/s").arg(bitRate / 1000);
}

void rememberHeld(QSelvaneMenuItem* row, int deviceId)
{
    int id = deviceId;
    SettingsRow::choiceId(row, id);
    row->setProperty(kHeldId, id);
    row->setProperty(kHeldText, row->valueLabel->text());
}

int heldId(const QSelvaneMenuItem* row)
{
    return row ? row->property(kHeldId).toInt() : 0;
}

void showHeld(QSelvaneMenuItem* row)
{
    SettingsRow::showDeviceChoice(row, heldId(row), row->property(kHeldText).toString());
}

// A bit rate row: the device's list as choices and its value selected; a
// value the list does not hold is shown as it is; none selects the first.
void fillRateRow(QSelvaneMenuItem* row, const std::vector<std::string>& list,
                 const std::string& value)
{
    for (const std::string& item : list) {
        const int rate = toInt(item);
        if (rate > 0)
            row->addChoice(rate, rateText(rate));
    }
    const int rate = toInt(value);
    if (rate > 0)
        SettingsRow::showDeviceChoice(row, rate, rateText(rate));
    else
        row->setCurrentChoice(rate, true, false);
    rememberHeld(row, rate);
}

} // namespace

bool CodingArea::buildAutoBitRateMenu()
{
    RpcParams read(RpcParams::ParamVerb);
    read.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
    for (const std::string* key : {&kCalls, &kProfile, &kMinimum, &kMaximum})
        read.addGet(*key);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    page.rpcHelper.callMapProgress(read, values, refused, RequestTimeoutMs);
    const auto valueOf = [&values](const std::string& key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };

    std::map<std::string, std::vector<std::string>> lists;
    for (const std::string* key : {&kProfile, &kMinimum, &kMaximum}) {
        RpcParams request(RpcParams::ParamVerb);
        request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
        request.addList(*key);
        page.rpcHelper.callList(request, lists[*key], RequestTimeoutMs);
    }
    // Decided once: a call that starts later does not lock the open menu.
    const bool locked = QSelvaneSettingsPage::callOnCodec(1) ||
                        QSelvaneSettingsPage::callOnCodec(2) ||
                        TComDevice::instance()->dualStream == 1;

    auto* items = new QSelvaneMenuItems(MenuAutoBitRate, &page);
    QSelvaneMenuItem* adapt =
        SettingsRow::addMenuRow(items, RowAutoAdapt, QSelvaneMenuItem::Switch, tr("Auto Adapt"));
    adapt->setChecked(valueOf(kCalls) == kOn);

    QSelvaneMenuItem* policy =
        SettingsRow::addMenuRow(items, RowPolicy, QSelvaneMenuItem::Choice, tr("Adapt Policy"));
    policy->addChoice(PolicySafe, tr("Safe"));
    policy->addChoice(PolicyStandard, tr("Standard"));
    policy->addChoice(PolicyPunchy, tr("Punchy"));
    const std::string word = valueOf(kProfile);
    SettingsRow::showDeviceChoice(policy, policyOf(word), toQString(word));
    rememberHeld(policy, policyOf(word));

    QSelvaneMenuItem* minimum = SettingsRow::addMenuRow(items, RowMinimum, QSelvaneMenuItem::Choice,
                                                        tr("Minimum Bit Rate"));
    fillRateRow(minimum, lists[kMinimum], valueOf(kMinimum));
    QSelvaneMenuItem* maximum = SettingsRow::addMenuRow(items, RowMaximum, QSelvaneMenuItem::Choice,
                                                        tr("Maximum Bit Rate"));
    fillRateRow(maximum, lists[kMaximum], valueOf(kMaximum));

    for (QSelvaneMenuItem* row : {adapt, policy, minimum, maximum})
        row->setDisabled(locked);
    page.pushPage(items);
    return true;
}

void CodingArea::autoBitRateChanged(QSelvaneMenuItem* row)
{
    if (!row || !row->page)
        return;
    const bool isSwitch = row->id == RowAutoAdapt;
    if (!isSwitch && row->currentChoice() < 0)
        return;
    const int chosen = isSwitch ? 0 : SettingsRow::choiceId(row);
    std::string key;
    std::string value;
    switch (row->id) {
    case RowAutoAdapt:
        key = kCalls;
        value = row->switchButton->isChecked() ? kOn : kOff;
        break;
    case RowPolicy:
        key = kProfile;
        value = policyWord(chosen);
        break;
    case RowMinimum:
    case RowMaximum: {
        key = row->id == RowMinimum ? kMinimum : kMaximum;
        value = toString(chosen);
        const bool isMinimum = row->id == RowMinimum;
        const int low = isMinimum ? chosen : heldId(row->page->findItem(RowMinimum));
        const int high = isMinimum ? heldId(row->page->findItem(RowMaximum)) : chosen;
        // The device would adapt within an empty range.
        if (low > 0 && high > 0 && low > high) {
            showHeld(row);
            page.refuseTypedValue(row);
            return;
        }
        break;
    }
    default:
        return;
    }

    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetAudio);
    request.setValue(key, value);
    QPointer<QSelvaneMenuItem> guard(row);
    const bool applied = page.rpcHelper.callCount(request, RequestTimeoutMs) == 2;
    if (!guard)
        return;
    if (applied) {
        if (!isSwitch)
            rememberHeld(row, chosen);
        return;
    }
    if (isSwitch)
        row->setChecked(!row->switchButton->isChecked());
    else
        showHeld(row);
    page.showMessage(tr("Failed to apply changes!"), 0);
}
