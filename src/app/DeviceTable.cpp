#include "DeviceTable.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace DeviceTable {

void setUp(QTableView* view, QStandardItemModel* model, const QStringList& headers,
           std::initializer_list<int> widths)
{
    model->setColumnCount(headers.size());
    for (int column = 0; column < headers.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
    view->setModel(model);
    view->setShowGrid(false);
    // The delegate paints the selection itself, leaving thin gaps between
    // the cells; the view's own highlight would show in them as stripes.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
    view->setPalette(palette);

    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(true);
    int section = 0;
    for (const int width : widths)
        header->resizeSection(section++, width);
    // The stretched section never gets narrower than it was before it
    // stretched (100 pixels by default), which in the narrowest dialog leaves
    // it wider than the space left and adds a needless scroll bar.
    header->setMinimumSectionSize(30);
    header->resizeSection(headers.size() - 1, 30);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);

    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(19);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A device is chosen as a whole row, with the arrow keys or a click: Tab
    // leaves the table for the dialog's buttons instead of walking its cells.
    view->setTabKeyNavigation(false);
    view->setSortingEnabled(true);
}

void fill(QTableView* view, QStandardItemModel* model, const QList<QList<QStandardItem*>>& rows)
{
    model->removeRows(0, model->rowCount());
    if (rows.isEmpty())
        return;
    model->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        const QList<QStandardItem*>& items = rows.at(row);
        for (int column = 0; column < items.size(); ++column)
            model->setItem(row, column, items.at(column));
    }
    const QHeaderView* header = view->horizontalHeader();
    model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

namespace {

bool isRowSelected(const QAbstractItemView* view, int row)
{
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return false;
    const QModelIndexList rows = selection->selectedRows(0);
    for (const QModelIndex& index : rows) {
        if (index.row() == row)
            return true;
    }
    return false;
}

} // namespace

void paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
               const QAbstractItemView* view, Highlight highlight)
{
    const auto* model = qobject_cast<const QStandardItemModel*>(index.model());
    const QStandardItem* item = model ? model->item(index.row(), index.column()) : nullptr;
    if (!item)
        return;
    const bool highlighted = (highlight == Highlight::WholeRow || index.column() == 0) &&
                             isRowSelected(view, index.row());
    const Qt::Alignment alignment =
        index.column() == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;

    const QRect& cell = option.rect;
    const QRect ground(cell.x(), cell.y() + 1, cell.width() - 2, cell.height() - 2);
    const QRect textArea(cell.x() + 3, cell.y() + 1, cell.width() - 11, cell.height() - 2);
    QFont font = option.font;
    font.setWeight(QFont::Bold);

    painter->save();
    painter->fillRect(ground, highlighted ? QColor(239, 228, 176) : QColor(Qt::white));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(textArea, int(alignment), item->text());
    painter->restore();
}

} // namespace DeviceTable
