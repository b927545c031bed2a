// The AoIP call page: entering and picking the remote number, placing and
// ending the call, and the transmit bit rate of a running Opus call.
#include "QSelvaneAoIPCallPage.h"

#include "CCom.h"
#include "CallPageParts.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneVirtual.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"

#include <QLabel>

namespace {

// The wait limit passed with the bit-rate request that codingPopupClosed sends.
constexpr int kRequestTimeoutMs = 5000;
// Name of the stored list that CallPageParts::fillNumberHistory reads to fill the history popup.
const std::string kHistoryList = "addr-history";

// The row's id is the value read back through current()->id when the popup closes, for example a
// bit rate in bits per second.
QSelvaneMenuSelectable* addRow(QSelvaneMenuSelect* popup, int id, const QString& text)
{
    auto* row = new QSelvaneMenuSelectable(id);
    row->label->setText(text);
    popup->addSelectable(row);
    return row;
}

// Whole kilobits through integer division: 64000 gives "64 kbit/s" and 95999 gives "95 kbit/s".
QString rateText(int bitsPerSecond)
{
    return QStringLiteral("%1 kbit/s").arg(bitsPerSecond / 1000);
}

// Fills %1, %2 and %3 of format with the codec name, the channel mode name and the bit rate in
// whole kbit/s, so a bitrate of 128000 ends in "128kbit/s".
QString codecLine(const char* format, const CodecDescriptor& codec)
{
    return QString::fromLatin1(format).arg(QSelvaneLocalize::codecName(codec.alg),
                                           QSelvaneLocalize::channelModeName(codec.mode),
                                           QString::number(codec.bitrate / 1000));
}

} // namespace

// Gates every action that starts a new number or call. A default network whose name maps to
// NetworkInvalid counts as not ready, even after initialisation.
bool QSelvaneAoIPCallPage::modelReady() const
{
    const TComDevice* model = TComDevice::instance();
    return model->initialised &&
           TComDevice::networkTypeOfName(model->defaultNetwork) != TComDevice::NetworkInvalid;
}

// Null while this codec has no connection in the device model; the dial, history and call handlers
// read non-null as "a call exists, the number is locked".
TComAudioConnection* QSelvaneAoIPCallPage::codecCall() const
{
    return TComDevice::instance()->audioConnectionForCodec(codecIndex);
}

TComDevice::NetworkFamily QSelvaneAoIPCallPage::numberFamily() const
{
    return TComDevice::instance()->networkFamilyForCodec(codecIndex);
}

// The panel and the tile colour are updated before the signal, so listeners find the page already
// showing the number. An empty text returns the tile to idle rather than ready.
void QSelvaneAoIPCallPage::takeNumber(const QString& text)
{
    const TComDevice::NetworkFamily family = numberFamily();
    setRemoteNumber(codecIndex, text, family);
    setCallState(codecIndex, text.isEmpty() ? CallIndicationIdle : CallIndicationReady);
    emit remoteNumberChanged(codecIndex, text, family);
}

// ---- dial keyboard ----

void QSelvaneAoIPCallPage::dialButtonClicked()
{
    // No keyboard before the model is ready or while a call runs, so the number of a running call
    // cannot be changed from here.
    if (!modelReady() || codecCall())
        return;
    auto* keyboard = new QSelvaneVirtual(0, this);
    keyboard->label.setText(tr("Dial Number"));
    // Prefilled with the number stored for the family this codec currently dials in.
    keyboard->lineEdit.setText(callPanel->remoteNumber(numberFamily()));
    connect(keyboard, &QSelvanePopup::popupClosed, this, &QSelvaneAoIPCallPage::dialPopupClosed);
    openPopup(keyboard);
}

void QSelvaneAoIPCallPage::dialPopupClosed()
{
    auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    // Checked again on close because a call may have come up while the popup was open; a result of
    // 0 is taken as acceptance.
    if (!keyboard || keyboard->result != 0 || !modelReady() || codecCall())
        return;
    takeNumber(keyboard->lineEdit.text());
}

// ---- number history ----

void QSelvaneAoIPCallPage::historyButtonClicked()
{
    if (!modelReady() || codecCall())
        return;
    auto* popup = new QSelvaneMenuSelect(this);
    // The current number is passed in together with the list so fillNumberHistory can use it when
    // filling the popup.
    CallPageParts::fillNumberHistory(popup, kHistoryList, remoteNumber(codecIndex, numberFamily()));
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneAoIPCallPage::historyPopupClicked);
    openPopup(popup);
}

void QSelvaneAoIPCallPage::historyPopupClicked()
{
    auto* popup = qobject_cast<QSelvaneMenuSelect*>(sender());
    if (!popup || popup->result != 0 || !popup->current() || !modelReady() || codecCall())
        return;
    // The chosen row's label text is the number itself.
    takeNumber(popup->current()->label->text());
}

// ---- placing and ending the call ----

void QSelvaneAoIPCallPage::callPanelClicked()
{
    TComDevice* model = TComDevice::instance();
    // With a call present, the tile becomes the hang-up control: confirmation is asked only when
    // canHangUp allows it, and otherwise the click does nothing.
    if (TComAudioConnection* call = codecCall()) {
        if (CallPageParts::canHangUp(call))
            CallPageParts::askHangUp(this, tr("Are you sure you want to hang up?"),
                                     &QSelvaneAoIPCallPage::callPopupClosed);
        return;
    }
    if (!modelReady())
        return;
    // The number is read for the family of the default network, which is also the network
    // placeCall is given.
    const QString number =
        callPanel->remoteNumber(TComDevice::networkFamilyOfName(model->defaultNetwork));
    if (number.isEmpty())
        return;

    // Stream 1 maps to index 0 and any other codec to 1. A non-zero cause shows an untimed failure
    // message; on success a null call emits nothing.
    const CallPageParts::Placed placed = CallPageParts::placeCall(
        codecIndex == QSelvane::CodecStream1 ? 0 : 1, model->defaultNetwork, number);
    if (placed.cause != 0)
        emit showMessagePopup(tr("Failed to initiate call\n(%1)")
                                  .arg(QSelvaneLocalize::instance().causeText(placed.cause)),
                              0);
    else if (placed.call)
        emit audioCallStatusChanged(placed.call);
}

// The connection is looked up again rather than remembered, so a call that ended during the
// confirmation is not touched.
void QSelvaneAoIPCallPage::callPopupClosed()
{
    if (!CallPageParts::hangUpConfirmed(sender()))
        return;
    if (TComAudioConnection* call = codecCall())
        call->disconnectCall();
}

// ---- transmit bit rate ----

void QSelvaneAoIPCallPage::codingButtonClicked()
{
    // Without a call, the button opens the codec settings page at every access level except the
    // operator level.
    TComAudioConnection* call = codecCall();
    if (!call) {
        if (QSelvane::accessLevel != QSelvane::OperatorLevel)
            emit pageActivated(codecIndex == QSelvane::CodecStream1 ? QSelvane::PageCodec1
                                                                    : QSelvane::PageCodec2);
        return;
    }
    // Only Opus calls can change their rate; any other algorithm ignores the click.
    if (call->txCodec.alg != CodecOPUS)
        return;
    // With auto bit rate, both directions are only shown and no choice is offered.
    if (call->autoBitrate) {
        emit showMessagePopup(
            tr("Auto bit rate is active\n\n") + codecLine("Tx: %1 %2 %3kbit/s", call->txCodec) +
                QStringLiteral("\n") + codecLine("Rx: %1 %2 %3kbit/s", call->rxCodec),
            0);
        return;
    }

    // Copied: the request below runs a nested event loop in which the call
    // may end and its connection be deleted.
    const CodecDescriptor tx = call->txCodec;
    TComDevice* model = TComDevice::instance();
    std::vector<int> rates;
    // Rates are asked for the running algorithm, mode and sample rate; an empty answer opens no
    // popup.
    model->queryBitrates(model->codecMode, tx.alg, tx.mode, tx.samplerate, rates,
                         TComDevice::NetworkInvalid);
    if (rates.empty())
        return;

    // The running rate is always listed once, in order, even when the
    // device does not offer it.
    auto* popup = new QSelvaneMenuSelect(this);
    const int current = tx.bitrate;
    int previous = 0;
    // Rates {32000, 64000, 128000} with current 96000 give rows 32, 64, 96, 128. If current equals
    // an offered rate, the strict comparisons add no extra row, and a current rate above the last
    // one is appended below.
    for (const int rate : rates) {
        if (previous < current && current < rate)
            addRow(popup, current, rateText(current));
        addRow(popup, rate, rateText(rate));
        previous = rate;
    }
    if (rates.back() < current)
        addRow(popup, current, rateText(current));
    // A rate of 0 or less is not preselected; findSelectable returns either the inserted row or
    // the matching offered one.
    if (current > 0)
        popup->setCurrent(popup->findSelectable(current));
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneAoIPCallPage::codingPopupClosed);
    openPopup(popup);
}

void QSelvaneAoIPCallPage::codingPopupClosed()
{
    auto* popup = qobject_cast<QSelvaneMenuSelect*>(sender());
    if (!popup || popup->result != 0 || !popup->current())
        return;
    TComAudioConnection* call = codecCall();
    if (!call)
        return;
    // The chosen row id, which is the rate in bits per second, goes inside the info string
    // addressed to the connection by its id; helper.call waits up to kRequestTimeoutMs.
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, Rpc::ActionSendUserInfo);
    request.setValue(Rpc::KeyId, std::to_string(call->id));
    request.setValue(Rpc::KeyInfo, "AT#AVTXBITRATE=" + std::to_string(popup->current()->id) + ";");
    TComRpcHelper helper(zel::CCom::instance());
    helper.call(request, kRequestTimeoutMs);
}
