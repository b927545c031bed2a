// The one message popup of the device window: a notice (of the device, the
// login page or a call page) that a newer notice reuses, or a question that
// nothing replaces until it is answered.
#include "QSelvaneWindow.h"

#include "QSelvaneConfirmAction.h"
#include "QSelvaneCountDownPopup.h"
#include "QSelvaneMessage.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Shows the popup over the window and paints it at once: callers often go on
// into a synchronous request. Socket notifiers wait, so no reply or
// notification is taken in here.
void showOver(QSelvaneMessage* popup, QWidget* window)
{
    popup->showCentredOver(window);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

// A popup whose OK would make a request of the device: a question, or the
// confirmation of a page. The waiting dialog of a drive operation is not one:
// its operation ends with the connection by itself.
bool asksTheDevice(const QSelvanePopup* popup)
{
    if (const auto* message = qobject_cast<const QSelvaneMessage*>(popup))
        return (message->buttons() & QSelvaneMessage::OkButton) != 0;
    return qobject_cast<const QSelvaneConfirmAction*>(popup) &&
           !qobject_cast<const QSelvaneCountDownPopup*>(popup);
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
    questionDrops = dropCount;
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
    // An answer never reaches a later connection than the one it was asked on.
    if (result != 0 || questionDrops != dropCount)
        return;
    if (action == ActionShutdown && !TComDevice::instance()->shutdown())
        showMessagePopup(tr("Failed to proceed!"), 0);
}

void QSelvaneWindow::closeQuestions()
{
    QList<QPointer<QSelvanePopup>> open;
    for (QSelvanePopup* popup : findChildren<QSelvanePopup*>())
        if (popup->isVisible() && asksTheDevice(popup))
            open << popup;
    // Closed as cancelled; an earlier close may already have taken a later one.
    for (const QPointer<QSelvanePopup>& popup : open) {
        if (!popup)
            continue;
        popup->result = 1;
        popup->hide();
        popup->close();
    }
}
