/*
 * One column of menu entries inside a slide widget. Entries join through addEntry, which also
 * marks the entry's column, and at most one of them at a time is Current. A click on an entry's
 * child reaches the owning menu, which selects that entry unless it is already current or
 * disabled.
 */
#include "QSelvaneMenuEntries.h"

#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuWidget.h"

#include <QVBoxLayout>

#include <cstring>

namespace {

QSelvaneMenuEntry* entryOf(QObject* object)
{
    // className is the most-derived class's name, so only objects of exactly QSelvaneMenuEntry
    // match; null and anything else give null.
    if (!object || std::strcmp(object->metaObject()->className(), "QSelvaneMenuEntry") != 0)
        return nullptr;
    return static_cast<QSelvaneMenuEntry*>(object);
}

} // namespace

QSelvaneMenuEntries::QSelvaneMenuEntries(QSelvaneMenuWidget* menu)
    : QSelvaneSlideWidget(menu), menu(menu)
{
}

QSelvaneMenuEntries::~QSelvaneMenuEntries() = default;

void QSelvaneMenuEntries::addEntry(QSelvaneMenuEntry* entry)
{
    // An entry already in another column is refused.
    if (!entry || (entry->column && entry->column != this))
        return;
    contentLayout->addWidget(entry);
    entry->column = this;
}

void QSelvaneMenuEntries::setCurrentEntry(QSelvaneMenuEntry* entry)
{
    if (entry == m_currentEntry)
        return;
    if (m_currentEntry)
        m_currentEntry->setState(QSelvaneMenuEntry::Normal);
    if (entry && entry->column == this && entry->state() != QSelvaneMenuEntry::Disabled) {
        m_currentEntry = entry;
        entry->setState(QSelvaneMenuEntry::Current);
    }
}

QSelvaneMenuEntry* QSelvaneMenuEntries::findEntry(int id) const
{
    for (int i = 0; i < contentLayout->count(); ++i) {
        QSelvaneMenuEntry* entry = entryOf(contentLayout->itemAt(i)->widget());
        if (entry && entry->id == id)
            return entry;
    }
    return nullptr;
}

void QSelvaneMenuEntries::childClicked(QWidget* child)
{
    if (!menu || !child)
        return;
    QSelvaneMenuEntry* entry = entryOf(child->parentWidget());
    if (entry && entry->id != menu->currentEntryId && entry->state() != QSelvaneMenuEntry::Disabled)
        menu->selectEntry(entry);
}
