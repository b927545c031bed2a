#pragma once

// PopupHelper: finding and answering the popups of the device UI in widget
// tests, without sleeping. Popups are shown without blocking, so a test drives
// the widget, waits for the popup, answers it and checks what followed:
//
//   QTest::mouseClick(page->deleteButton, Qt::LeftButton);
//   auto* ask = PopupHelper::waitForPopup<QSelvaneConfirmAction>();
//   QVERIFY(ask);
//   QCOMPARE(PopupHelper::labelTexts(ask).value(0), QString("Delete file"));
//   QVERIFY(PopupHelper::clickButton(ask, "OK"));      // or closePopup(ask, 0)
//   QVERIFY(PopupHelper::waitForNoPopup());
//
// The open popup is QApplication::activePopupWidget(), else
// activeModalWidget(), else a visible top-level QSelvanePopup. Waiting runs the
// event loop (timers, sockets, posted events) until the condition holds or
// the time-out passes, like QTRY_VERIFY.
//
// A press outside a popup (which closes any Qt::Popup window) must go through
// the window system, not straight to the widget:
//   QTest::mouseClick(owner->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));

#include <QStringList>
#include <QTest>
#include <QWidget>

class QAbstractButton;

namespace PopupHelper {

constexpr int DefaultTimeoutMs = 5000;

// The popup open now; null when none.
QWidget* openPopup();

// The popup open now if it is a T; null otherwise.
template <class T> T* openPopup()
{
    return qobject_cast<T*>(openPopup());
}

// Waits until a popup is open; null after timeoutMs.
QWidget* waitForPopup(int timeoutMs = DefaultTimeoutMs);

// Waits until a popup of class T is open; null after timeoutMs.
template <class T> T* waitForPopup(int timeoutMs = DefaultTimeoutMs)
{
    T* popup = nullptr;
    (void)QTest::qWaitFor([&popup] { return (popup = openPopup<T>()) != nullptr; }, timeoutMs);
    return popup;
}

// Waits until no popup is open; false after timeoutMs.
bool waitForNoPopup(int timeoutMs = DefaultTimeoutMs);

// Sets the result of a QSelvanePopup (0 confirmed, 1 cancelled) and closes
// it, as its own buttons do: popupClosed() runs before this returns and the
// popup is deleted on the next return to the event loop. False when popup is
// null or not a QSelvanePopup.
bool closePopup(QWidget* popup, int result);

// Closes every open popup (result unchanged) until none is left, for a test's
// cleanup; false when one stays open.
bool closeAllPopups(int timeoutMs = DefaultTimeoutMs);

// The visible button (any QAbstractButton) of popup with exactly this text;
// null when there is none.
QAbstractButton* findButton(QWidget* popup, const QString& text);

// Clicks that button with the mouse at its centre (a programmatic click when
// the popup is not shown). False when there is no such visible, enabled button.
bool clickButton(QWidget* popup, const QString& text);

// Waits for a popup, then clicks its button. False when no popup opened in
// time or it has no such button.
bool clickPopupButton(const QString& text, int timeoutMs = DefaultTimeoutMs);

// The texts of the popup's visible labels, top to bottom, then left to right.
QStringList labelTexts(QWidget* popup);

} // namespace PopupHelper
