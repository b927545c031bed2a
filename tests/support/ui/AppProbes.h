#pragma once

// Reading the desktop windows from tests: the rows of a table as text, and
// the main window's own widgets by object name.

#include "QSelvaneWindow.h"

#include <QAbstractItemModel>
#include <QLatin1String>
#include <QStringList>

namespace AppProbes {

// Each row of the model as its cells' display texts joined by '|'.
inline QStringList rowTexts(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The window's own child of that name, passing over the device UI inside it:
// its pages name their widgets after their fields too ("statusLabel" on a
// call page). Null when there is none.
template <class T> T* ownChild(const QWidget* window, const char* name)
{
    for (T* found : window->findChildren<T*>(QLatin1String(name))) {
        QObject* up = found->parent();
        while (up && up != window && !qobject_cast<QSelvaneWindow*>(up))
            up = up->parent();
        if (up == window)
            return found;
    }
    return nullptr;
}

} // namespace AppProbes
