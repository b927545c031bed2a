#pragma once

// Probes shared by the widget-toolkit tests: a host window in the device
// UI's colours, a paint counter, the keys that reach the device window, and
// mouse events delivered the way the window system delivers them (with
// propagation to parents that take what a child ignores).

#include "QSelvane.h"
#include "QSelvaneEvent.h"
#include "QSelvaneWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <vector>

// A shown top-level in the device window's colours (white on black, 22-pixel
// Arial) that the widget under test is placed on.
class Host : public QWidget
{
public:
    explicit Host(QSize size = QSize(400, 300))
    {
        QPalette colours = palette();
        colours.setBrush(QPalette::Window, Qt::black);
        colours.setBrush(QPalette::WindowText, Qt::white);
        setPalette(colours);
        setAutoFillBackground(true);
        QFont text(QStringLiteral("Arial"));
        text.setPixelSize(22);
        setFont(text);
        resize(size);
    }

    // Shows the host and waits until it is on screen.
    bool showExposed()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }
};

// Counts the events of one type that a widget receives.
class EventCounter : public QObject
{
public:
    EventCounter(QWidget* widget, QEvent::Type type) : m_type(type)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    const QEvent::Type m_type;
};

// Counts the paint events a widget receives.
class PaintCounter : public EventCounter
{
public:
    explicit PaintCounter(QWidget* widget) : EventCounter(widget, QEvent::Paint) {}
};

// Counts the palette changes a widget receives (a changed colour).
class PaletteCounter : public EventCounter
{
public:
    explicit PaletteCounter(QWidget* widget) : EventCounter(widget, QEvent::PaletteChange) {}
};

// Runs every repaint pending in the widget's window: a probe in the same
// window is repainted and waited for; the window paints all its dirty
// widgets in the same pass.
inline bool flushPaints(QWidget* widget)
{
    QWidget* window = widget->window();
    QWidget probe(window);
    // Opaque and in a corner, so that it repaints nothing but itself.
    probe.setAttribute(Qt::WA_OpaquePaintEvent);
    probe.setGeometry(window->width() - 1, window->height() - 1, 1, 1);
    probe.show();
    PaintCounter counter(&probe);
    probe.update();
    return QTest::qWaitFor([&] { return counter.count > 0; });
}

// A key that a control passed on to the device window.
struct PostedKey
{
    int kind;
    int key;
    int flag;
};

// A device window that records the keys posted to it instead of acting on
// them. Installed as the process-wide window while it lives.
class KeyRecorder : public QObject
{
public:
    KeyRecorder()
    {
        window.installEventFilter(this);
        QSelvane::window = &window;
    }
    ~KeyRecorder() override { QSelvane::window = nullptr; }

    // Delivers what is posted and returns everything recorded so far.
    const std::vector<PostedKey>& keys()
    {
        QCoreApplication::sendPostedEvents(&window, QSelvaneEvent::EventType);
        return recorded;
    }

    QSelvaneWindow window;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QSelvaneEvent::EventType)
            return false;
        const auto* posted = static_cast<QSelvaneEvent*>(event);
        recorded.push_back({posted->kind, posted->key, posted->flag});
        return true;
    }

private:
    std::vector<PostedKey> recorded;
};

// A mouse event sent to target as the window system sends it: unaccepted
// events travel on to the parents. Moves carry the left button, as during
// a drag.
inline void sendMouse(QWidget* target, QEvent::Type type, QPointF position,
                      Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                     : Qt::MouseButtons(button);
    QMouseEvent event(type, position, target->mapToGlobal(position.toPoint()),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// One wheel event with the given angle delta.
inline void sendWheel(QWidget* target, QPoint angleDelta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at.toPoint()), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The colour of a pixel of the widget's grab.
inline QColor pixelAt(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}
