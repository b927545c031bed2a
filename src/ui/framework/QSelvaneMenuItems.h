#pragma once

#include "QSelvaneSlideWidget.h"

class QSelvaneMenuItem;
class QSelvaneMenuWidget;

// One page of a menu: a touch-scrolled list of rows, known by a menu id and a
// context id. A tap on a row's texts opens the keyboard (text, password and
// number rows) or the choice popup (Choice rows) and writes the confirmed
// result back into the row, reporting it with the menu's itemChanged; every
// other tap goes to the menu's itemActivated.
//
// Rows are found by their exact class name "QSelvaneMenuItem": widgets of
// other classes in the page (headings, spacers) are skipped, and so would be
// subclasses of the row that declare Q_OBJECT.
class QSelvaneMenuItems : public QSelvaneSlideWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuItems)

public:
    // The parent is the menu widget; it becomes `menu`.
    QSelvaneMenuItems(int menuId, QWidget* parent);
    QSelvaneMenuItems(int menuId, int contextId, QWidget* parent);
    ~QSelvaneMenuItems() override;

    // Only rows created for this page (row->page == this) are taken.
    void addItem(QSelvaneMenuItem* row);
    // Takes the row out of the layout; the caller hides or deletes it.
    void removeItem(QSelvaneMenuItem* row);

    // The first row, in layout order, with that id (and index); null if none.
    QSelvaneMenuItem* findItem(int id) const;
    QSelvaneMenuItem* findItem(int id, int index) const;

    const int menuId;
    // A second key; -1 unless given.
    const int contextId;
    QSelvaneMenuWidget* const menu;

protected:
    void childClicked(QWidget* child) override;

private slots:
    void editionClosed();
    void selectionClosed();

private:
    void openKeyboard(QSelvaneMenuItem* row);
    void openSelection(QSelvaneMenuItem* row);
    // The row a popup was opened for, while it is still on this page.
    QSelvaneMenuItem* rowOf(void* context) const;
};
