/*
 * Finds the popup the device UI has open and answers it for widget tests. openPopup is the single
 * lookup that every waiting, closing and clicking helper polls while QTest::qWaitFor runs the
 * event loop. The button and label helpers search only the given popup's children.
 */
#include "PopupHelper.h"

#include "QSelvanePopup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace PopupHelper {

QWidget* openPopup()
{
    // The first match wins, so a Qt::Popup window hides a modal dialog behind it, and a modal
    // dialog hides a plain QSelvanePopup.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QSelvanePopup*>(top))
            return top;
    }
    return nullptr;
}

QWidget* waitForPopup(int timeoutMs)
{
    QWidget* popup = nullptr;
    (void)QTest::qWaitFor([&popup] { return (popup = openPopup()) != nullptr; }, timeoutMs);
    return popup;
}

bool waitForNoPopup(int timeoutMs)
{
    return QTest::qWaitFor([] { return openPopup() == nullptr; }, timeoutMs);
}

bool closePopup(QWidget* popup, int result)
{
    auto* selvane = qobject_cast<QSelvanePopup*>(popup);
    if (!selvane)
        return false;
    selvane->result = result;
    selvane->close();
    return true;
}

bool closeAllPopups(int timeoutMs)
{
    return QTest::qWaitFor(
        [] {
            QWidget* popup = openPopup();
            if (popup)
                popup->close();
            return popup == nullptr;
        },
        timeoutMs);
}

QAbstractButton* findButton(QWidget* popup, const QString& text)
{
    if (!popup)
        return nullptr;
    for (QAbstractButton* button : popup->findChildren<QAbstractButton*>()) {
        if (button->text() == text && button->isVisibleTo(popup))
            return button;
    }
    return nullptr;
}

bool clickButton(QWidget* popup, const QString& text)
{
    QAbstractButton* button = findButton(popup, text);
    if (!button || !button->isEnabled())
        return false;
    // QTest mouse events need a shown widget, so a hidden popup's button gets click() instead,
    // which still emits clicked.
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    else
        button->click();
    return true;
}

bool clickPopupButton(const QString& text, int timeoutMs)
{
    return clickButton(waitForPopup(timeoutMs), text);
}

QStringList labelTexts(QWidget* popup)
{
    if (!popup)
        return {};
    QList<QLabel*> labels;
    for (QLabel* label : popup->findChildren<QLabel*>()) {
        if (label->isVisibleTo(popup))
            labels.append(label);
    }
    // Each label's position is mapped into popup coordinates, so labels in nested layouts compare.
    // For example, labels at (100, 10) and (0, 40) come out in that order. The stable sort keeps
    // child order when positions tie.
    const auto place = [popup](const QLabel* label) { return label->mapTo(popup, QPoint(0, 0)); };
    std::stable_sort(labels.begin(), labels.end(), [&place](const QLabel* a, const QLabel* b) {
        const QPoint pa = place(a);
        const QPoint pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (const QLabel* label : labels)
        texts.append(label->text());
    return texts;
}

} // namespace PopupHelper
