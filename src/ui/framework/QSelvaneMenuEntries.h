#pragma once

#include "QSelvaneMenuEntry.h"
#include "QSelvaneSlideWidget.h"

#include <QPointer>

class QSelvaneMenuWidget;

// The left column of a menu widget: one entry per top-level menu. A tap on
// an entry that is neither current nor disabled asks the menu to select it.
// Entries are found by their exact class name "QSelvaneMenuEntry".
class QSelvaneMenuEntries : public QSelvaneSlideWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuEntries)

public:
    // The menu widget is both parent and `menu`.
    explicit QSelvaneMenuEntries(QSelvaneMenuWidget* menu);
    ~QSelvaneMenuEntries() override;

    // Takes an entry whose column is unset or is this column.
    void addEntry(QSelvaneMenuEntry* entry);
    // The previous current entry returns to Normal; the new one becomes
    // Current when it belongs to this column and is not Disabled (otherwise
    // currentEntry() still names the previous one, now shown Normal).
    void setCurrentEntry(QSelvaneMenuEntry* entry);
    // The first entry, in column order, with that id; null if none.
    QSelvaneMenuEntry* findEntry(int id) const;

    QSelvaneMenuEntry* currentEntry() const { return m_currentEntry; }

    QSelvaneMenuWidget* const menu;

protected:
    void childClicked(QWidget* child) override;

private:
    QPointer<QSelvaneMenuEntry> m_currentEntry;
};
