// The four popups that the menu widget opens for its subclasses, and what
// their confirmation reports.
#include "QSelvaneMenuWidget.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMessage.h"
#include "QSelvaneVirtual.h"

#include <QCoreApplication>
#include <QLabel>

// The popup's size must be final before this call, as the centring uses it; a 600-wide popup over
// a shown page at global x 301 and 724 wide lands at x 301 + (724 - 600) / 2 = 363, and down it is
// centred on the whole menu, not on the page.
void QSelvaneMenuWidget::place(QWidget* popup)
{
    popup->setWindowModality(Qt::ApplicationModal);
    const QWidget* across = currentPage() ? static_cast<QWidget*>(currentPage()) : this;
    const int left = across->mapToGlobal(QPoint(0, 0)).x();
    const int top = mapToGlobal(QPoint(0, 0)).y();
    popup->move(left + (across->width() - popup->width()) / 2,
                top + (height() - popup->height()) / 2);
}

void QSelvaneMenuWidget::showAndPaint(QWidget* popup)
{
    popup->show();
    // Callers go on into synchronous device requests: the popup must be on
    // screen first. Socket notifiers wait, so no reply is handled here.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

// Costs one search through all rows under this widget; a row outside this widget never matches,
// even if it is still alive.
QSelvaneMenuItem* QSelvaneMenuWidget::liveRow(void* context) const
{
    // The row may have gone with its page while the popup was open; the
    // bare pointer is compared with the rows that exist, never followed.
    if (!context)
        return nullptr;
    const auto rows = findChildren<QSelvaneMenuItem*>();
    for (QSelvaneMenuItem* row : rows) {
        if (row == static_cast<QSelvaneMenuItem*>(context))
            return row;
    }
    return nullptr;
}

void QSelvaneMenuWidget::showMessage(const QString& text, int milliseconds)
{
    // duration is written before setText because setText consumes it only when the text differs;
    // an identical text leaves the timer running and the new duration pending.
    if (messagePopup) {
        messagePopup->duration = milliseconds;
        messagePopup->setText(text);
        return;
    }
    auto* popup = new QSelvaneMessage(text, QSelvaneMessage::NoButton, this);
    // Recorded before showAndPaint, so a showMessage reached while events are processed updates
    // this popup instead of opening a second one.
    messagePopup = popup;
    place(popup);
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneMenuWidget::messagePopupClosed);
    popup->duration = milliseconds;
    showAndPaint(popup);
}

void QSelvaneMenuWidget::messagePopupClosed()
{
    // Reached however the message closed (time-out, tap, closePopup), so the next showMessage
    // builds a new popup.
    messagePopup = nullptr;
}

void QSelvaneMenuWidget::closePopup()
{
    if (!messagePopup)
        return;
    QSelvaneMessage* popup = messagePopup;
    // Cleared before hide and close, so from here on showMessage no longer reaches this popup.
    messagePopup = nullptr;
    popup->hide();
    popup->close();
}

QSelvaneMessage* QSelvaneMenuWidget::showAction(const QString& question, QSelvaneMenuItem* row)
{
    auto* popup = new QSelvaneMessage(question, QSelvaneMessage::CancelAndOk, this);
    place(popup);
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneMenuWidget::actionPopupClosed);
    // Kept as a bare pointer; liveRow checks it against the existing rows before anything uses it.
    popup->context = row;
    showAndPaint(popup);
    return popup;
}

void QSelvaneMenuWidget::actionPopupClosed()
{
    auto* popup = qobject_cast<QSelvanePopup*>(sender());
    // Only OK leaves result 0; Cancel and any other close report nothing.
    if (!popup || popup->result != 0)
        return;
    if (QSelvaneMenuItem* row = liveRow(popup->context))
        itemChanged(row);
}

QSelvaneMenuSelect* QSelvaneMenuWidget::showSelection(const QString& title, QSelvaneMenuItem* row,
                                                      bool fill)
{
    auto* popup = new QSelvaneMenuSelect(this);
    place(popup);
    popup->setTitle(title);
    popup->context = row;
    // Without a row nothing is listed and prepareSelection is not run, though with fill the empty
    // popup is still shown.
    if (row && fill) {
        popup->addChoices(*row);
        prepareSelection(row, popup);
    }
    // Connected even when unshown, so a popup the caller fills and shows later still reports its
    // OK through choiceMade.
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneMenuWidget::selectionPopupClosed);
    if (fill)
        showAndPaint(popup);
    return popup;
}

void QSelvaneMenuWidget::selectionPopupClosed()
{
    auto* popup = qobject_cast<QSelvaneMenuSelect*>(sender());
    if (!popup || popup->result != 0)
        return;
    if (QSelvaneMenuItem* row = liveRow(popup->context))
        choiceMade(row, popup);
}

QSelvaneVirtual* QSelvaneMenuWidget::showKeyboard(int mode, QSelvaneMenuItem* row, bool show)
{
    auto* keyboard = new QSelvaneVirtual(mode, this);
    keyboard->setWindowModality(Qt::ApplicationModal);
    // Centred over the whole menu with the keyboard's own centreOver, not through place.
    keyboard->centreOver(this);
    if (row) {
        keyboard->context = row;
        keyboard->label.setText(row->titleLabel->text());
        // A row without a value label starts the keyboard with empty text.
        keyboard->lineEdit.setText(row->valueLabel ? row->valueLabel->text() : QString());
        if (show)
            prepareKeyboard(row, keyboard);
    }
    connect(keyboard, &QSelvanePopup::popupClosed, this, &QSelvaneMenuWidget::keyboardPopupClosed);
    if (show)
        showAndPaint(keyboard);
    return keyboard;
}

void QSelvaneMenuWidget::keyboardPopupClosed()
{
    auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    if (!keyboard || keyboard->result != 0)
        return;
    if (QSelvaneMenuItem* row = liveRow(keyboard->context))
        textEntered(row, keyboard);
}
