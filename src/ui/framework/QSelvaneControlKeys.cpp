/*
 * Turns mouse input into the key presses that the dial controls handle, and passes keys they do
 * not use to the device window as posted events.
 */
#include "QSelvaneControlKeys.h"

#include "QSelvane.h"
#include "QSelvaneEvent.h"

#include <QWheelEvent>

namespace QSelvaneControlKeys {

QKeyEvent wheelKey(const QWheelEvent* event)
{
    const int key = event->angleDelta().y() > 0 ? Qt::Key_Plus : Qt::Key_Minus;
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier);
}

QKeyEvent enterKey()
{
    return QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
}

void forward(const QKeyEvent* event)
{
    // Any event other than a release is posted as a press.
    const int kind =
        event->type() == QEvent::KeyRelease ? QSelvaneEvent::KeyRelease : QSelvaneEvent::KeyPress;
    QSelvane::postToWindow(new QSelvaneEvent(kind, event->key(), 1));
}

} // namespace QSelvaneControlKeys
