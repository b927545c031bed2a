#pragma once

#include <QList>
#include <QStringList>
#include <Qt>

#include <initializer_list>

class QAbstractItemView;
class QModelIndex;
class QPainter;
class QStandardItem;
class QStandardItemModel;
class QStyleOptionViewItem;
class QTableView;

// What the managed-device and discovered-device tables share: their set-up,
// their refill and the look of a cell.
namespace DeviceTable {

// No grid, rows of 19 pixels without a vertical header, single whole-row
// selection without editing, sorted by the first column until the operator
// clicks another header. `widths` are those of the leading sections; the
// last section stretches.
void setUp(QTableView* view, QStandardItemModel* model, const QStringList& headers,
           std::initializer_list<int> widths);

// Replaces every row and sorts as the header's indicator shows.
void fill(QTableView* view, QStandardItemModel* model, const QList<QList<QStandardItem*>>& rows);

enum class Highlight
{
    WholeRow,       // every cell of the view's selected row is shaded
    FirstColumnOnly // only the address shows the selection
};

// Paints the item of a QStandardItemModel at `index` (nothing where there is
// none): the ground one pixel inside the cell, light yellow when highlighted,
// else white, and the text in bold black, the name column (1) left-aligned
// and every other centred. Only the text is drawn, never as markup.
void paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
               const QAbstractItemView* view, Highlight highlight);

} // namespace DeviceTable
