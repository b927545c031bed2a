/*
 * Runs the call pages' shared steps against the device and its model. The history popup is filled
 * from one synchronous list request. A new call is first offered to the device, then handed to the
 * device model. The model is then searched by the call's id before the pointer is returned,
 * because a receiver of the model's connectionAdded may already have dropped the call. The hang-up
 * helpers only read a call's state or the closed question's result.
 */
#include "CallPageParts.h"

#include "CCom.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"
#include "TComRpcHelper.h"

#include <QLabel>

#include <vector>

namespace {

constexpr int kRequestTimeoutMs = 5000;

} // namespace

namespace CallPageParts {

void openOver(QSelvanePopup* popup, QWidget* page)
{
    popup->showCentredOver(page);
}

void fillNumberHistory(QSelvaneMenuSelect* popup, const std::string& list, const QString& current)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, "db");
    request.addList(list);
    std::vector<std::string> items;
    TComRpcHelper helper(zel::CCom::instance());
    // This blocks for up to kRequestTimeoutMs while the device answers.
    helper.callList(request, items, kRequestTimeoutMs);

    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = new QSelvaneMenuSelectable(static_cast<int>(i));
        row->label->setText(toQString(items[i]));
        popup->addSelectable(row);
        // Only the first row whose text equals current is chosen; a later row with the same text
        // is not.
        if (!popup->current() && row->label->text() == current)
            popup->setCurrent(row);
    }
    // Row id 0 is the first item, because each row's id is its list position.
    if (!items.empty() && !popup->current())
        popup->setCurrent(popup->findSelectable(0));
}

bool canHangUp(const TComAudioConnection* call)
{
    return call->state == TComBaseConnection::ConnectionSettingUp ||
           call->state == TComBaseConnection::ConnectionConnected;
}

bool hangUpConfirmed(QObject* sender)
{
    const auto* ask = qobject_cast<QSelvaneMessage*>(sender);
    return ask && ask->result == 0;
}

Placed placeCall(int codecNumber, const std::string& network, const QString& number)
{
    TComDevice* model = TComDevice::instance();
    auto* call = new TComAudioConnection(model->rpc.com(), codecNumber);
    Placed placed;
    placed.cause = call->connectCall(network, toStdString(number));
    // A call the device refused never reaches the model, so this function deletes it and returns
    // only the cause.
    if (placed.cause != 0) {
        delete call;
        return placed;
    }
    // The id is taken before addConnection, because the model's connectionAdded receivers may
    // delete the call during that call.
    const int id = call->id;
    // If the model refuses the call, it was never handed over, so it is deleted here; cause stays
    // 0 and call stays null.
    if (!model->addConnection(call)) {
        delete call;
        return placed;
    }
    // The pointer is only compared, never dereferenced: if a receiver removed the call, the id
    // lookup no longer yields it and call stays null.
    if (model->findConnectionById(id) == call)
        placed.call = call;
    return placed;
}

} // namespace CallPageParts
