#pragma once

#include <QEvent>

// The event that widgets, popups and the device window post to the device
// window: keys typed where nothing uses them, and the deferred processing of
// device notifications.
class QSelvaneEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::User; // 1000

    enum Kind : int
    {
        KeyPress = 6,
        KeyRelease = 7,
        DeferredMessage = 1000
    };

    QSelvaneEvent(int kind, int key, int flag)
        : QEvent(EventType), kind(kind), key(key), flag(flag)
    {
    }
    ~QSelvaneEvent() override;

    int kind;
    // The Qt key code of a key kind; -1 for a deferred message.
    int key;
    // 0 from the device window and popups, 1 from knobs.
    int flag;
};
