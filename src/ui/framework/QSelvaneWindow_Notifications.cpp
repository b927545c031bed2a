// Intake, deferral and routing of the device's notifications. Audio levels go
// to the shown page at once; everything else waits in deferredMessages and is
// routed from the event loop, one message at a time, while no synchronous
// request waits.
//
// Still to be built: until then notifications reach no page and no model.
#include "QSelvaneWindow.h"

#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneEvent.h"
#include "QSelvaneVoiceCallPage.h"

void QSelvaneWindow::messageReceived(const RpcMessage& message)
{
    Q_UNUSED(message);
}

void QSelvaneWindow::sendSyncMsgCompleted() {}

void QSelvaneWindow::processDeferredMessages() {}

void QSelvaneWindow::customEvent(QEvent* event)
{
    event->accept();
}

void QSelvaneWindow::processInfoMessage(const RpcParams& info)
{
    // The call pages' share of the common step.
    aoipCallPage1->handleInfo(info);
    aoipCallPage2->handleInfo(info);
    voiceCallPage->handleInfo(info);
}

void QSelvaneWindow::processEventMessage(const RpcParams& event)
{
    // The call pages' share of the common step.
    aoipCallPage1->handleEvent(event);
    aoipCallPage2->handleEvent(event);
    voiceCallPage->handleEvent(event);
}
