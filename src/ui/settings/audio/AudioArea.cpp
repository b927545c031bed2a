// The Audio menu (menu 3): the program limiter and compressor, the run state
// of the AES67 module and the link to its menu. Every row acts at once
// through the process-wide models; a refusal puts the row back to the
// model's value. Also the intercom menu (111), which no row opens.
#include "AudioArea.h"

#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsRows.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

// Ids of the Audio menu's rows. The link row takes the AES67 menu's own id, just as the Book rows
// take their lists' ids.
enum AudioRow : int
{
    RowDrcState = 113,
    RowLimiterThreshold = 114,
    RowCompressorThreshold = 115,
    RowCompressorRatio = 116,
    RowAttackTime = 117,
    RowAes67State = 118,
    RowAes67Link = QSelvaneSettingsPage::MenuAes67,
};

// The intercom menu and its only row, a switch.
constexpr int MenuIntercom = 111;
constexpr int RowIntercom = 112;

// The limiter wheel runs from -20 to -2 dBFS inclusive, which gives 19 choices. The compressor
// wheel starts at -40 and ends one step below the current limiter, so a limiter at -10 gives
// compressor choices from -40 to -11.
constexpr int LimiterLowest = -20;
constexpr int LimiterHighest = -2;
constexpr int CompressorLowest = -40;

// One choice of a row: the id the model uses and an untranslated text, which tr() translates when
// the row is built.
struct ChoiceText
{
    int id;
    const char* text;
};

// Only marks texts for the translation tool. The plain ratio texts are not marked, so tr() gives
// them back as they are.
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
// Ids are the ratio times ten.
const ChoiceText kRatios[] = {
    {10, TR("1:1 (Off)")}, {15, "1.5:1"}, {20, "2:1"}, {30, "3:1"}, {60, "6:1"},
};
// Attack ids 0..2 are the values that drcAttack() reports. AES67 state 0 stands for a module held
// in reset, 1 for a running one.
const ChoiceText kAttackTimes[] = {{0, TR("Fast")}, {1, TR("Medium")}, {2, TR("Slow")}};
const ChoiceText kAes67States[] = {{0, TR("Disabled")}, {1, TR("Active")}};
const ChoiceText kIntercomModes[] = {
    {0, TR("Fade non-relevant signals")},
    {1, TR("Mute non-relevant signals")},
};
#undef TR

// For example, -12 gives "-12 dBFS".
QString levelText(int dbfs)
{
    return QStringLiteral("%1 dBFS").arg(dbfs);
}

// arg(double) uses the shortest form, so 1.5 gives "1.5:1" and 2.0 gives "2:1".
QString ratioText(float ratio)
{
    return QStringLiteral("%1:1").arg(double(ratio));
}

// Truncates toward zero, so 1.5f gives 15, the id of the "1.5:1" choice.
int ratioId(float ratio)
{
    return static_cast<int>(ratio * 10.0f);
}

void indent(QSelvaneMenuItem* row, int top = 0)
{
    SettingsRow::setIndented(row, top);
}

// Any controller state other than closed counts as started.
bool moduleStarted()
{
    return TComRavennaController::instance()->state() != TComController::StateClosed;
}

} // namespace

void AudioArea::registerMenus()
{
    // The Audio menu has no apply step, because each row sends its change in itemChanged. A notice
    // of any kind re-reads the models into the rows.
    SettingsMenuHandler audio(MenuAudio);
    audio.build = [this](QSelvaneMenuItem*) { return buildAudioMenu(); };
    audio.itemChanged = [this](QSelvaneMenuItem* row) { audioRowChanged(row); };
    audio.notified = [this](QSelvaneMenuItems* items, SettingsMenuHandler::Notice,
                            TComAudioConnection*) { updateAudioMenu(items); };
    registerMenu(audio);

    // Menu 111 works the other way: the switch only changes page.intercomOptions, isModified
    // compares that word with the matrix, and apply writes it.
    SettingsMenuHandler intercom(MenuIntercom);
    intercom.openedBy = {MenuIntercom};
    intercom.build = [this](QSelvaneMenuItem*) { return buildIntercomMenu(); };
    intercom.itemChanged = [this](QSelvaneMenuItem* row) {
        // Ignores any other row, and a row that has no switch.
        if (row->id != RowIntercom || !row->switchButton)
            return;
        // Sets or clears only the mute bit and keeps the other option bits.
        if (row->switchButton->isChecked())
            page.intercomOptions |= int(TMatrixSettings::OptIntercomMute);
        else
            page.intercomOptions &= ~int(TMatrixSettings::OptIntercomMute);
    };
    intercom.isModified = [this](QSelvaneMenuItems* items) { return isIntercomModified(items); };
    intercom.apply = [this](QSelvaneMenuItems* items) { return applyIntercomSettings(items); };
    registerMenu(intercom);
}

bool AudioArea::buildAudioMenu()
{
    // Throws away intercom edits from an earlier visit that were never applied.
    page.intercomOptions = int(TMatrixSettings::instance()->matrixOpts());
    const int options = TComDevice::instance()->options;
    // Without this option there is no state row and the link row is not indented.
    const bool aes67 = (options & TComDevice::OptRavenna) != 0;
    auto* items = new QSelvaneMenuItems(MenuAudio, &page);

    SettingsRow::addMenuRow(items, -1, QSelvaneMenuItem::Title, tr("Program Limiter / Compressor"));
    indent(SettingsRow::addMenuRow(items, RowDrcState, QSelvaneMenuItem::Switch,
                                   tr("Dynamic Processing")));
    QSelvaneMenuItem* limiter = SettingsRow::addMenuRow(
        items, RowLimiterThreshold, QSelvaneMenuItem::Wheel, tr("Limiter Threshold"));
    indent(limiter);
    for (int level = LimiterLowest; level <= LimiterHighest; ++level)
        limiter->addChoice(level, levelText(level));
    indent(SettingsRow::addMenuRow(items, RowCompressorThreshold, QSelvaneMenuItem::Wheel,
                                   tr("Compressor Threshold")));
    QSelvaneMenuItem* ratio = SettingsRow::addMenuRow(
        items, RowCompressorRatio, QSelvaneMenuItem::Choice, tr("Compressor Ratio"));
    indent(ratio);
    for (const ChoiceText& choice : kRatios)
        ratio->addChoice(choice.id, tr(choice.text));
    QSelvaneMenuItem* attack =
        SettingsRow::addMenuRow(items, RowAttackTime, QSelvaneMenuItem::Choice, tr("Attack Time"));
    indent(attack);
    for (const ChoiceText& choice : kAttackTimes)
        attack->addChoice(choice.id, tr(choice.text));

    // Without the module the heading stays as an empty gap.
    QSelvaneMenuItem* heading = SettingsRow::addMenuRow(items, -1, QSelvaneMenuItem::Title,
                                                        aes67 ? tr("AES67") : QString());
    // The heading is added even when its title is empty, so the gap above the link row stays.
    SettingsRow::setSideMargins(heading, SettingsRow::SpacerTop);
    if (aes67) {
        QSelvaneMenuItem* state =
            SettingsRow::addMenuRow(items, RowAes67State, QSelvaneMenuItem::Choice, tr("State"));
        indent(state);
        for (const ChoiceText& choice : kAes67States)
            state->addChoice(choice.id, tr(choice.text));
    }
    // Chosen apart from OptRavenna. The link row exists even without the module, and
    // updateAudioMenu then disables it.
    const bool dante = (options & TComDevice::OptRavenna2) != 0;
    QSelvaneMenuItem* link = SettingsRow::addMenuRow(
        items, RowAes67Link, QSelvaneMenuItem::Submenu, dante ? tr("DANTE") : tr("RAVENNA"),
        dante ? tr("Configure the DANTE interface") : tr("Configure the RAVENNA interface"));
    if (aes67)
        indent(link);

    // Fills the rows from the models before the page is shown.
    updateAudioMenu(items);
    page.pushPage(items);
    return true;
}

void AudioArea::updateAudioMenu(QSelvaneMenuItems* items)
{
    // Each row is looked up by its id and skipped when it is absent, so a menu without the AES67
    // rows is handled too.
    if (!items)
        return;
    const TAudioSettings* audio = TAudioSettings::instance();
    const TComDevice* device = TComDevice::instance();
    if (QSelvaneMenuItem* row = items->findItem(RowDrcState))
        row->setChecked(audio->drcState());
    // Read once, because it sets both the limiter row and the top of the compressor range.
    const int limiter = audio->drcLimThreshold();
    if (QSelvaneMenuItem* row = items->findItem(RowLimiterThreshold))
        SettingsRow::showDeviceChoice(row, limiter, levelText(limiter));
    if (QSelvaneMenuItem* row = items->findItem(RowCompressorThreshold)) {
        // The compressor always stays below the limiter.
        row->clearChoices();
        // The choices are rebuilt on every update, so the range follows the limiter. A limiter at
        // -5 gives 35 choices, from -40 to -6.
        for (int level = CompressorLowest; level < limiter; ++level)
            row->addChoice(level, levelText(level));
        SettingsRow::showDeviceChoice(row, audio->drcThresholdCmp(),
                                      levelText(audio->drcThresholdCmp()));
    }
    if (QSelvaneMenuItem* row = items->findItem(RowCompressorRatio))
        SettingsRow::showDeviceChoice(row, ratioId(audio->drcRatioCmp()),
                                      ratioText(audio->drcRatioCmp()));
    if (QSelvaneMenuItem* row = items->findItem(RowAttackTime))
        SettingsRow::showDeviceChoice(row, audio->drcAttack(), QString::number(audio->drcAttack()));
    // A module held in reset shows "Disabled" (0), otherwise the row shows "Active" (1).
    if (QSelvaneMenuItem* row = items->findItem(RowAes67State))
        row->setCurrentChoice(device->aes67Reset ? 0 : 1, true, false);
    if (QSelvaneMenuItem* row = items->findItem(RowAes67Link)) {
        // The link is usable only with the module option, no reset held and a controller that is
        // not closed.
        const bool usable =
            (device->options & TComDevice::OptRavenna) && !device->aes67Reset && moduleStarted();
        row->setDisabled(!usable);
    }
}

void AudioArea::audioRowChanged(QSelvaneMenuItem* row)
{
    TAudioSettings* audio = TAudioSettings::instance();
    // The guard turns null if the page is deleted during a device call, and updateAudioMenu
    // returns early on null.
    QPointer<QSelvaneMenuItems> guard = row->page;
    int id = 0;
    bool applied = true;
    if (row->id == RowDrcState) {
        applied = audio->setDrcState(row->switchButton && row->switchButton->isChecked(), true);
    } else if (!SettingsRow::choiceId(row, id)) {
        return;
    } else if (row->id == RowLimiterThreshold) {
        // A limiter moved to or below the compressor takes the compressor
        // along first, to one below it.
        if (id <= audio->drcThresholdCmp())
            applied = audio->setDrcThresholdCmp(id - 1, true);
        // Example: with the compressor at -12 and the limiter moved to -12, the compressor is set
        // to -13 first, then the limiter to -12. If the compressor step fails, the limiter is not
        // sent.
        applied = applied && audio->setDrcLimThreshold(id, true);
    } else if (row->id == RowCompressorThreshold) {
        applied = audio->setDrcThresholdCmp(id, true);
    } else if (row->id == RowCompressorRatio) {
        // Choice id 15 becomes a ratio of 1.5.
        applied = audio->setDrcRatioCmp(float(id) / 10.0f, true);
    } else if (row->id == RowAttackTime) {
        applied = audio->setDrcAttack(id, true);
    } else if (row->id == RowAes67State) {
        TComDevice* device = TComDevice::instance();
        // While an audio connection exists, the change is refused and the row shows the model's
        // state again.
        if (device->hasAudioConnection()) {
            updateAudioMenu(guard);
            page.showMessage(QSelvaneSettingsPage::refusalText(), 0);
            return;
        }
        // "Disabled" holds the module in reset; either way it starts anew.
        applied = device->setAes67Reset(id == 0, true, false);
        // The controller is restarted only once the device has taken the new state.
        if (applied)
            TComRavennaController::instance()->reset();
    } else {
        return;
    }
    // Shows the model: the new values, or the old ones after a refusal.
    updateAudioMenu(guard);
    if (!applied)
        page.showMessage(tr("Failed to apply changes!"), 0);
}

// ---- Intercom menu 111 ----

bool AudioArea::buildIntercomMenu()
{
    // Reloads the pending options from the matrix, so edits left unapplied on an earlier visit are
    // dropped.
    page.intercomOptions = int(TMatrixSettings::instance()->matrixOpts());
    auto* items = new QSelvaneMenuItems(MenuIntercom, &page);
    QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, RowIntercom, QSelvaneMenuItem::Switch,
                                                    tr("Intercom Functions"));
    // The two texts name what the switch turns on; its checked state comes from the mute bit.
    for (const ChoiceText& choice : kIntercomModes)
        row->addChoice(choice.id, tr(choice.text));
    updateIntercomMenu(items);
    page.pushPage(items);
    return true;
}

void AudioArea::updateIntercomMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    if (QSelvaneMenuItem* row = items->findItem(RowIntercom))
        row->setChecked((quint32(page.intercomOptions) & TMatrixSettings::OptIntercomMute) != 0);
}

bool AudioArea::isIntercomModified(QSelvaneMenuItems* items)
{
    // Holds only for a menu-111 page, and compares the whole option word, not just the mute bit.
    return items && items->menuId == MenuIntercom &&
           quint32(page.intercomOptions) != TMatrixSettings::instance()->matrixOpts();
}

bool AudioArea::applyIntercomSettings(QSelvaneMenuItems* items)
{
    TMatrixSettings* matrix = TMatrixSettings::instance();
    // Nothing has changed, so the call succeeds without touching the device.
    if (quint32(page.intercomOptions) == matrix->matrixOpts())
        return true;
    page.showMessage(tr("Applying changes..."), MessageMs);
    QPointer<QSelvaneMenuItems> guard = items;
    // On failure the pending word falls back to the device's value and the switch is read again.
    if (matrix->setMatrixOptions(quint32(page.intercomOptions), true))
        return true;
    page.intercomOptions = int(matrix->matrixOpts());
    updateIntercomMenu(guard);
    page.showMessage(tr("Failed to apply changes!"), 0);
    return false;
}
