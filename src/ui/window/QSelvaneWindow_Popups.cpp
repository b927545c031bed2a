// The one message popup of the device window: a notice (of the device, the
// login page or a call page) that a newer notice reuses, or a question that
// nothing replaces until it is answered.
#include "QSelvaneWindow.h"

#include "QSelvaneMessage.h"

#include <QCoreApplication>

namespace {

// Shows the popup over the window and paints it at once: callers often go on
// into a synchronous request. Socket notifiers wait, so no reply or
// notification is taken in here.
void showOver(QSelvaneMessage* popup, QWidget* window)
{
    popup->setWindowModality(Qt::ApplicationModal);
    popup->centreOver(window);
    popup->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

} // namespace

void QSelvaneWindow::showMessagePopup(const QString& message)
{
    showMessagePopup(message, 0);
}

void QSelvaneWindow::showMessagePopup(const QString& message, int milliseconds)
{
    if (pendingAction != NoAction)
        return;
    if (messagePopup) {
        messagePopup->duration = milliseconds;
        messagePopup->setText(message);
        return;
    }
    messagePopup = new QSelvaneMessage(message, QSelvaneMessage::NoButton, this);
    connect(messagePopup, &QSelvanePopup::popupClosed, this, &QSelvaneWindow::messagePopupClosed);
    messagePopup->duration = milliseconds;
    showOver(messagePopup, this);
}

void QSelvaneWindow::hideMessagePopup()
{
    if (!messagePopup)
        return;
    messagePopup->hide();
    messagePopup->close();
}

void QSelvaneWindow::showConfirmPopup(int action, const QString& text)
{
    hideMessagePopup();
    messagePopup = new QSelvaneMessage(text, QSelvaneMessage::CancelAndOk, this);
    connect(messagePopup, &QSelvanePopup::popupClosed, this, &QSelvaneWindow::messagePopupClosed);
    pendingAction = action;
    showOver(messagePopup, this);
}

void QSelvaneWindow::messagePopupClosed()
{
    auto* popup = qobject_cast<QSelvaneMessage*>(sender());
    // Only the popup the window holds speaks for it.
    if (!popup || popup != messagePopup)
        return;
    const int result = popup->result;
    const int action = pendingAction;
    pendingAction = NoAction;
    messagePopup = nullptr;
    if (result != 0)
        return;
    if (action == ActionShutdown && !TComDevice::instance()->shutdown())
        showMessagePopup(tr("Failed to proceed!"), 0);
}
