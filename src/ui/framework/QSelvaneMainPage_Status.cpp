// The home page: what the device window and the models feed it (levels,
// status, indicators, microphones) and the captions of F1..F4.
#include "QSelvaneMainPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"

#include <QLabel>

namespace {

// Keys 1..4 sit on F1..F4 while the device is undocked, keys 5..8 while it
// is docked; 9 and 10 never show here.
constexpr int kDockedKeyOffset = 4;
// Highest soft-key index handled. A null key, or an index outside 0..kLastKeyIndex, is dropped
// before the page is touched.
constexpr int kLastKeyIndex = 9;

// A talk category picks the press-and-hold twin of a soft-key slot instead of the click twin.
bool isTalkCategory(int category)
{
    return category == QSelvaneSoftkey::CategoryTalkToStream ||
           category == QSelvaneSoftkey::CategoryTalkToSpeaker ||
           category == QSelvaneSoftkey::CategoryTalkToOutput;
}

} // namespace

// Brings the page to its idle look: the voice tile is hidden and both info and both contact
// indicators are white.
void QSelvaneMainPage::resetView()
{
    ensureContents();
    setTileVisible(TileVoice, false);
    setInfoActive(0, false);
    setInfoActive(1, false);
    setContactActive(0, false);
    setContactActive(1, false);
}

// Any value of which other than 1, including out-of-range ones, drives the first info button.
void QSelvaneMainPage::setInfoActive(int which, bool active)
{
    ensureContents();
    setIndicator(which == 1 ? m_info2Button : m_info1Button, active);
}

// As with the info buttons, only 1 selects the second contact button.
void QSelvaneMainPage::setContactActive(int which, bool active)
{
    ensureContents();
    setIndicator(which == 1 ? m_contact2Button : m_contact1Button, active);
}

// Red marks active and white inactive. The button's WindowText colour is compared first, so
// repeating the same state leaves the palette untouched. Otherwise the palette is rebuilt through
// linePalette from the button's current one.
void QSelvaneMainPage::setIndicator(QSelvaneButton* button, bool active)
{
    const QColor colour = active ? QColor(Qt::red) : QColor(Qt::white);
    if (button->palette().color(QPalette::WindowText) == colour)
        return;
    button->setPalette(linePalette(button->palette(), colour));
}

void QSelvaneMainPage::setVoiceVisible(bool visible)
{
    ensureContents();
    setTileVisible(TileVoice, visible);
}

// ---- ISelvaneAudioLevels ----

void QSelvaneMainPage::setAudioLevels(const int* levels, int count, bool force)
{
    // The window always hands its whole array; anything shorter is not
    // read past its end.
    if (!levels || count < LevelCount)
        return;
    ensureContents();
    // Only indices 20 to 27 are read. Indices 24, 25, 20 and 21 go to stream 1, and 26, 27, 22 and
    // 23 to stream 2; both calls pass the same force flag.
    m_statusPanel->setLevels(QSelvane::CodecStream1, levels[24], levels[25], levels[20], levels[21],
                             force);
    m_statusPanel->setLevels(QSelvane::CodecStream2, levels[26], levels[27], levels[22], levels[23],
                             force);
}

// ---- ISelvaneStatusPanel ----

void QSelvaneMainPage::setBattery(int percent, int status, int remainingMinutes)
{
    ensureContents();
    m_statusPanel->setBattery(percent, status, remainingMinutes);
}

void QSelvaneMainPage::setNetwork(int networkType, int detail)
{
    ensureContents();
    m_statusPanel->setNetwork(networkType, detail);
}

void QSelvaneMainPage::setChannelMode(int codec, int layout)
{
    ensureContents();
    // Stream 2 visibility is updated before the panel receives the new mode.
    showStream2ByCodecMode();
    m_statusPanel->setChannelMode(codec, layout);
}

void QSelvaneMainPage::setCodingText(int codec, const QString& text)
{
    ensureContents();
    m_statusPanel->setCodingText(codec, text);
}

void QSelvaneMainPage::setLinkState(int linked)
{
    ensureContents();
    m_statusPanel->setLinkState(linked);
}

void QSelvaneMainPage::setAuxState(int controllerState, int bars)
{
    ensureContents();
    m_statusPanel->setAuxState(controllerState, bars);
}

void QSelvaneMainPage::setLevels(int, int, int, int, int, bool) {}

void QSelvaneMainPage::setStatusText(int codec, const QString& text)
{
    ensureContents();
    m_statusPanel->setStatusText(codec, text);
}

void QSelvaneMainPage::setCallState(int codec, int indication)
{
    ensureContents();
    // The call state goes to the panel and, when one exists, also to the status bar; a null status
    // bar is skipped.
    m_statusPanel->setCallState(codec, indication);
    if (m_statusBar)
        m_statusBar->setCallState(codec, indication);
}

void QSelvaneMainPage::setSipAccountEnabled(int codec, int account, bool enabled)
{
    ensureContents();
    m_statusPanel->setSipAccountEnabled(codec, account, enabled);
}

void QSelvaneMainPage::setSipQuality(int codec, int account, int txQuality, int rxQuality)
{
    ensureContents();
    m_statusPanel->setSipQuality(codec, account, txQuality, rxQuality);
}

void QSelvaneMainPage::setSipAccountState(int codec, int account, int indication)
{
    ensureContents();
    m_statusPanel->setSipAccountState(codec, account, indication);
}

const QString& QSelvaneMainPage::remoteNumber(int, int)
{
    return noRemoteNumber();
}

void QSelvaneMainPage::setRemoteNumber(int, const QString&, int) {}

void QSelvaneMainPage::resetCall(int) {}

// ---- Microphones ----

void QSelvaneMainPage::showMic(int mic, bool on)
{
    // A page without a status bar ignores microphone changes.
    if (m_statusBar)
        m_statusBar->setMicState(mic, on);
}

void QSelvaneMainPage::audioControllerStateChanged(TComController* sender)
{
    // qobject_cast yields null for a sender that is not a TAudioSettings, so other controllers are
    // ignored.
    const auto* audio = qobject_cast<const TAudioSettings*>(sender);
    // The inputs are read only once the controller reports StateReady; then microphones 0 and 1
    // are refreshed together.
    if (!audio || audio->state() != TComController::StateReady)
        return;
    showMic(0, audio->input1On());
    showMic(1, audio->input2On());
}

void QSelvaneMainPage::audioControllerParamChanged(TComController* sender,
                                                   TAudioSettings::CtlrParam parameter)
{
    const auto* audio = qobject_cast<const TAudioSettings*>(sender);
    if (!audio)
        return;
    // Only the input that changed is refreshed; any other parameter is ignored.
    if (parameter == TAudioSettings::ParamInput1)
        showMic(0, audio->input1On());
    else if (parameter == TAudioSettings::ParamInput2)
        showMic(1, audio->input2On());
}

void QSelvaneMainPage::matrixAudioConfigChanged(QSelvane::Inputs) {}

void QSelvaneMainPage::matrixInputNameChanged(QSelvane::Inputs) {}

// ---- Soft keys ----

void QSelvaneMainPage::softKeyFunctionChanged(QSelvaneSoftkey* softKey)
{
    if (!softKey || softKey->index < 0 || softKey->index > kLastKeyIndex)
        return;
    ensureContents();
    const bool docked = TComDevice::instance()->docked;
    const bool dockedKey = softKey->index >= kDockedKeyOffset;
    // A key updates F1..F4 only when its half (index below kDockedKeyOffset, or at or above it)
    // matches the current dock state.
    if (docked != dockedKey)
        return;
    // Example: docked, index 6 gives slot 2 and, with no function name, the caption F3. Undocked,
    // index 6 counts as a docked key and is dropped above.
    const int slot = dockedKey ? softKey->index - kDockedKeyOffset : softKey->index;
    // Slots without an entry in m_softKeyButtons are left alone, such as slots 4 and 5 from docked
    // indices 8 and 9.
    if (!m_softKeyButtons.contains(slot))
        return;

    // Talk keys act while held, the others on a click: each has its own twin.
    const bool talk = isTalkCategory(softKey->category);
    QSelvaneButton* shown = talk ? m_pressButtons[slot] : m_clickButtons[slot];
    QSelvaneButton* hidden = talk ? m_clickButtons[slot] : m_pressButtons[slot];
    // The twin that does not match is disabled as well as hidden, so it takes no clicks.
    // m_softKeyButtons then records the visible one for the slot.
    hidden->setEnabled(false);
    hidden->hide();
    shown->setEnabled(true);
    shown->show();
    m_softKeyButtons[slot] = shown;

    QString caption;
    // FunctionNone skips the name lookup. An empty name from functionName also falls back to the
    // plain F-number caption.
    if (softKey->function != QSelvaneSoftkey::FunctionNone)
        caption = QSelvaneSoftkeys::functionName(softKey->category, softKey->function);
    if (caption.isEmpty())
        caption = QStringLiteral("F%1").arg(slot + 1);
    shown->setText(caption);
}

void QSelvaneMainPage::function11Clicked() {}
void QSelvaneMainPage::function12Clicked() {}
void QSelvaneMainPage::function13Clicked() {}
void QSelvaneMainPage::function14Clicked() {}
void QSelvaneMainPage::function21Pressed() {}
void QSelvaneMainPage::function22Pressed() {}
void QSelvaneMainPage::function23Pressed() {}
void QSelvaneMainPage::function24Pressed() {}
void QSelvaneMainPage::function21Released() {}
void QSelvaneMainPage::function22Released() {}
void QSelvaneMainPage::function23Released() {}
void QSelvaneMainPage::function24Released() {}
