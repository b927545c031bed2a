// The one message popup of the device window: a notice (of the device, the
// login page or a call page) that a newer notice reuses, or a question that
// nothing replaces until it is answered; and the popups a drop cancels.
#include "QSelvaneWindow.h"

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

// The popups a drop leaves open: they only show, and nothing is chosen in
// them. The device's own notices announce the very drop that follows
// ("System is restarting...", "System update started... Do not turn off the
// unit!"), and the wait of a drive operation turns into that operation's
// failure once the lost link has ended its request; its OK sends nothing.
bool onlyShows(const QSelvanePopup* popup)
{
    if (const auto* message = qobject_cast<const QSelvaneMessage*>(popup))
        return message->buttons() == QSelvaneMessage::NoButton;
    return qobject_cast<const QSelvaneCountDownPopup*>(popup) != nullptr;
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

void QSelvaneWindow::cancelPopups()
{
    QList<QPointer<QSelvanePopup>> open;
    for (QSelvanePopup* popup : findChildren<QSelvanePopup*>())
        if (popup->isVisible() && !onlyShows(popup))
            open << popup;
    // An earlier owner's cancelled path may already have closed a later one.
    for (const QPointer<QSelvanePopup>& popup : open)
        if (popup)
            popup->cancel();
}
