// The voice call page: the mobile modules, the PIN, the number history, and
// placing and ending the voice call.
#include "QSelvaneVoiceCallPage.h"

#include "CallPageParts.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneVoiceCallPanel.h"
#include "TComAudioConnection.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Passed to enterPin as its timeout: 15 seconds.
constexpr int kPinTimeoutMs = 15000;
// Also used by resetView, which writes the same widths as literals.
constexpr int kSelectedOutline = 6;
constexpr int kOtherOutline = 2;
// The name of the stored history list used to fill the history popup.
const std::string kHistoryList = "phone-addr-history";

bool modelInitialised()
{
    return TComDevice::instance()->initialised;
}

} // namespace

// A null result means there is no call on the coordination line. The callers use it as their "a
// call is running" test.
TComAudioConnection* QSelvaneVoiceCallPage::voiceCall() const
{
    return static_cast<TComAudioConnection*>(
        TComDevice::instance()->findConnectionByType(TComBaseConnection::AudioCoordLine));
}

// Returns null for any index other than 1 or 2, and every caller checks for that.
QSelvaneVoiceCallPanel* QSelvaneVoiceCallPage::modulePanel(int index) const
{
    if (index == 1)
        return modulePanel1;
    if (index == 2)
        return modulePanel2;
    return nullptr;
}

void QSelvaneVoiceCallPage::selectModule(int index)
{
    moduleIndex = index;
    modulePanel1->setOutlineWidth(index == 1 ? kSelectedOutline : kOtherOutline);
    modulePanel2->setOutlineWidth(index == 2 ? kSelectedOutline : kOtherOutline);
}

// ---- modules ----

void QSelvaneVoiceCallPage::deviceStateChanged(TComDevice::DeviceState state)
{
    ensureContents();
    // Only the initialised state counts, and only when the OptMobile bit is set in the device
    // options.
    if (state != TComDevice::DeviceInitialized ||
        !(TComDevice::instance()->options & TComDevice::OptMobile))
        return;
    modulePanel1->openModule();
    modulePanel2->openModule();
    // Re-applies the outlines for whichever module was already selected.
    selectModule(moduleIndex);
}

void QSelvaneVoiceCallPage::callPanelClicked(int panelIndex)
{
    QSelvaneVoiceCallPanel* tile = modulePanel(panelIndex);
    if (!tile)
        return;
    const int state = tile->controller.state();
    // A tile that wants a PIN opens the PIN keyboard even during a call or when it is already
    // selected.
    if (state == TComMobileController::MobilePinRequired) {
        auto* keyboard = new QSelvaneVirtual(0, this);
        keyboard->label.setText(tr("PIN Code"));
        keyboard->lineEdit.setEchoMode(QLineEdit::Password);
        // The close slot gets the tile back through context.
        keyboard->context = tile;
        connect(keyboard, &QSelvanePopup::popupClosed, this,
                &QSelvaneVoiceCallPage::callPanelPopupClosed);
        openPopup(keyboard);
        return;
    }
    // The module cannot change while a call exists, and clicking the selected tile does nothing.
    if (panelIndex == moduleIndex || voiceCall())
        return;
    // Only a ready or unregistered module can be selected.
    if (state != TComMobileController::MobileReady &&
        state != TComMobileController::MobileNotRegistered)
        return;
    selectModule(panelIndex);
}

void QSelvaneVoiceCallPage::callPanelPopupClosed()
{
    auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    // The PIN is applied only when the popup closes with result 0 and carries a tile.
    if (!keyboard || keyboard->result != 0 || !keyboard->context)
        return;
    const QString pin = keyboard->lineEdit.text();
    if (pin.isEmpty())
        return;
    auto* tile = static_cast<QSelvaneVoiceCallPanel*>(keyboard->context);
    emit showMessagePopup(tr("Applying PIN code..."), 0);
    const int result = tile->enterPin(pin, kPinTimeoutMs);
    // A result of 0 hides the message, -2 reports a wrong PIN, and any other value reports a
    // failure.
    if (result == 0)
        emit hideMessagePopup();
    else
        emit showMessagePopup(
            result == -2 ? tr("Wrong PIN code!") : tr("Failed to apply PIN code!"), 0);
}

// ---- number history ----

void QSelvaneVoiceCallPage::historyButtonClicked()
{
    // Checked again in historyPopupClicked, since a call can start while the popup is open.
    if (!modelInitialised() || voiceCall())
        return;
    auto* popup = new QSelvaneMenuSelect(this);
    CallPageParts::fillNumberHistory(popup, kHistoryList, voiceNumber);
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneVoiceCallPage::historyPopupClicked);
    openPopup(popup);
}

void QSelvaneVoiceCallPage::historyPopupClicked()
{
    auto* popup = qobject_cast<QSelvaneMenuSelect*>(sender());
    if (!popup || popup->result != 0 || !popup->current() || !modelInitialised() || voiceCall())
        return;
    voiceNumber = popup->current()->label->text();
    numberEdit->setText(voiceNumber);
    emit remoteNumberChanged(QSelvane::CodecVoice, voiceNumber, TComDevice::VoiceFamily);
}

// ---- placing and ending the call ----

void QSelvaneVoiceCallPage::callButtonClicked()
{
    // An existing call turns the button into hang-up, but only after confirmation and only when
    // canHangUp allows it.
    if (TComAudioConnection* call = voiceCall()) {
        if (CallPageParts::canHangUp(call))
            CallPageParts::askHangUp(this, tr("Are you sure you want to hang up?"),
                                     &QSelvaneVoiceCallPage::callPopupClosed);
        return;
    }
    TComDevice* model = TComDevice::instance();
    if (!model->initialised || voiceNumber.isEmpty())
        return;
    const QSelvaneVoiceCallPanel* tile = modulePanel(moduleIndex);
    // Placing a call needs MobileReady; an unregistered module can be selected but cannot call.
    if (!tile || tile->controller.state() != TComMobileController::MobileReady)
        return;

    // Module 2 uses "mobile.1"; module 1, or any other index, uses "mobile.0".
    const std::string network = moduleIndex == 2 ? "mobile.1" : "mobile.0";
    const CallPageParts::Placed placed = CallPageParts::placeCall(2, network, voiceNumber);
    // A nonzero cause is shown as a localised message.
    if (placed.cause != 0)
        emit showMessagePopup(tr("Failed to initiate call\n(%1)")
                                  .arg(QSelvaneLocalize::instance().causeText(placed.cause)),
                              0);
    else if (placed.call)
        emit audioCallStatusChanged(placed.call);
}

void QSelvaneVoiceCallPage::callPopupClosed()
{
    // Ends the call only when the confirmation was accepted, and re-reads the call in case it has
    // already ended.
    if (!CallPageParts::hangUpConfirmed(sender()))
        return;
    if (TComAudioConnection* call = voiceCall())
        call->disconnectCall();
}
