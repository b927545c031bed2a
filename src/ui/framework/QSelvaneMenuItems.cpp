/*
 * Holds one menu page's rows in its content layout and turns taps on them into edits or
 * activations. childClicked sends edit kinds to a keyboard popup, Choice rows to a selection
 * popup, and every other kind to the menu's itemActivated. Each popup carries its row as a bare
 * context pointer. On close, rowOf finds the row again before the confirmed text is written and
 * reported with itemChanged. Rows are recognised by exact class name, so other widgets in the
 * layout are skipped.
 */
#include "QSelvaneMenuItems.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneMenuWidget.h"
#include "QSelvaneVirtual.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Rows are recognised by their exact class, as the menus have always done.
bool isMenuRow(const QObject* object)
{
    // A null object is never a row. A subclass that declares Q_OBJECT reports its own class name
    // and fails this test.
    return object && std::strcmp(object->metaObject()->className(), "QSelvaneMenuItem") == 0;
}

QSelvaneMenuItem* rowAt(const QVBoxLayout* layout, int i)
{
    // Spacer and nested layout items have no widget, so they yield null and are skipped.
    QWidget* widget = layout->itemAt(i)->widget();
    return isMenuRow(widget) ? static_cast<QSelvaneMenuItem*>(widget) : nullptr;
}

} // namespace

QSelvaneMenuItems::QSelvaneMenuItems(int menuId, QWidget* parent)
    : QSelvaneMenuItems(menuId, -1, parent)
{
}

// `menu` is null when the parent is not a QSelvaneMenuWidget, and childClicked then ignores every
// tap.
QSelvaneMenuItems::QSelvaneMenuItems(int menuId, int contextId, QWidget* parent)
    : QSelvaneSlideWidget(parent), menuId(menuId), contextId(contextId),
      menu(qobject_cast<QSelvaneMenuWidget*>(parent))
{
}

QSelvaneMenuItems::~QSelvaneMenuItems() = default;

void QSelvaneMenuItems::addItem(QSelvaneMenuItem* row)
{
    // Null rows and rows made for another page are ignored.
    if (row && row->page == this)
        contentLayout->addWidget(row);
}

void QSelvaneMenuItems::removeItem(QSelvaneMenuItem* row)
{
    // removeWidget only takes the row out of the layout; the row stays a child of the page.
    if (row && row->page == this)
        contentLayout->removeWidget(row);
}

QSelvaneMenuItem* QSelvaneMenuItems::findItem(int id) const
{
    for (int i = 0; i < contentLayout->count(); ++i) {
        QSelvaneMenuItem* row = rowAt(contentLayout, i);
        if (row && row->id == id)
            return row;
    }
    return nullptr;
}

QSelvaneMenuItem* QSelvaneMenuItems::findItem(int id, int index) const
{
    for (int i = 0; i < contentLayout->count(); ++i) {
        QSelvaneMenuItem* row = rowAt(contentLayout, i);
        if (row && row->id == id && row->index == index)
            return row;
    }
    return nullptr;
}

QSelvaneMenuItem* QSelvaneMenuItems::rowOf(void* context) const
{
    // A popup keeps its row as a bare pointer; the page may have dropped or
    // deleted the row while the popup was open (a refresh rebuilding the
    // list), so the pointer is only compared, never followed, until found.
    if (!context)
        return nullptr;
    for (int i = 0; i < contentLayout->count(); ++i) {
        QSelvaneMenuItem* row = rowAt(contentLayout, i);
        // Only pointer values are compared here, so a deleted row is never dereferenced.
        if (row && row == static_cast<QSelvaneMenuItem*>(context))
            return row;
    }
    return nullptr;
}

void QSelvaneMenuItems::childClicked(QWidget* child)
{
    if (!menu || !child)
        return;
    // Taps arrive from a row's own children, such as its labels or icon. Anything whose direct
    // parent is not a row is ignored.
    QWidget* parent = child->parentWidget();
    if (!isMenuRow(parent))
        return;
    auto* row = static_cast<QSelvaneMenuItem*>(parent);
    if (row->disabled())
        return;
    // Value, Switch, Wheel, Submenu, Action and Title rows all fall to the default and go to the
    // menu.
    switch (row->kind) {
    case QSelvaneMenuItem::TextEdit:
    case QSelvaneMenuItem::PasswordEdit:
    case QSelvaneMenuItem::NumberEdit:
    case QSelvaneMenuItem::MaskedNumberEdit:
        openKeyboard(row);
        break;
    case QSelvaneMenuItem::Choice:
        openSelection(row);
        break;
    default:
        menu->itemActivated(row);
        break;
    }
}

void QSelvaneMenuItems::openKeyboard(QSelvaneMenuItem* row)
{
    // Text and password rows get keyboard mode 1, and the number kinds get mode 0.
    const bool letters =
        row->kind == QSelvaneMenuItem::TextEdit || row->kind == QSelvaneMenuItem::PasswordEdit;
    auto* keyboard = new QSelvaneVirtual(letters ? 1 : 0, this);
    if (row->kind == QSelvaneMenuItem::PasswordEdit ||
        row->kind == QSelvaneMenuItem::MaskedNumberEdit)
        keyboard->lineEdit.setEchoMode(QLineEdit::Password);
    keyboard->context = row;
    keyboard->label.setText(row->titleLabel->text());
    // Edit kinds are never Title, so valueLabel exists here.
    keyboard->lineEdit.setText(row->valueLabel->text());
    // The menu can adjust the keyboard before it is shown.
    menu->prepareKeyboard(row, keyboard);
    connect(keyboard, &QSelvanePopup::popupClosed, this, &QSelvaneMenuItems::editionClosed);
    keyboard->showCentredOver(menu);
}

void QSelvaneMenuItems::openSelection(QSelvaneMenuItem* row)
{
    // A Choice row without choices opens nothing, so the tap has no effect.
    if (row->choices().isEmpty())
        return;
    auto* popup = new QSelvaneMenuSelect(this);
    popup->setWindowModality(Qt::ApplicationModal);
    const QPoint pageOrigin = mapToGlobal(QPoint(0, 0));
    const QPoint menuOrigin = menu->mapToGlobal(QPoint(0, 0));
    // The popup is centred across the page and vertically on the menu. For example, an 800-pixel
    // page and the 600-pixel popup give x = page left + 100.
    popup->move(pageOrigin.x() + (width() - popup->width()) / 2,
                menuOrigin.y() + (menu->height() - popup->height()) / 2);
    popup->context = row;
    popup->addChoices(*row);
    menu->prepareSelection(row, popup);
    connect(popup, &QSelvanePopup::popupClosed, this, &QSelvaneMenuItems::selectionClosed);
    popup->show();
}

void QSelvaneMenuItems::editionClosed()
{
    auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    // Only a close with result 0 is written back.
    if (!keyboard || keyboard->result != 0)
        return;
    QSelvaneMenuItem* row = rowOf(keyboard->context);
    if (!row || !row->valueLabel)
        return;
    const QString text = keyboard->lineEdit.text();
    // Confirming the unchanged text reports nothing.
    if (text == row->valueLabel->text())
        return;
    row->setValue(text, false);
    if (menu)
        menu->itemChanged(row);
}

void QSelvaneMenuItems::selectionClosed()
{
    auto* popup = qobject_cast<QSelvaneMenuSelect*>(sender());
    if (!popup || popup->result != 0 || !popup->current())
        return;
    QSelvaneMenuItem* row = rowOf(popup->context);
    if (!row || !row->valueLabel)
        return;
    // The row is updated by text, so with duplicate texts the first matching choice becomes
    // current.
    const QString text = popup->current()->label->text();
    if (text == row->valueLabel->text())
        return;
    row->setCurrentChoiceText(text, true, false);
    if (menu)
        menu->itemChanged(row);
}
