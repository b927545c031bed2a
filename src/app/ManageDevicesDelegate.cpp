/*
 * Hands every cell paint of the known-device table to DeviceTable::paintItem with whole-row
 * highlighting, passing along the view stored at construction.
 */
#include "ManageDevicesDelegate.h"

#include "DeviceTable.h"

#include <QAbstractItemView>

ManageDevicesDelegate::ManageDevicesDelegate(QAbstractItemView* view)
    : QItemDelegate(view), view(view)
{
}

void ManageDevicesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    DeviceTable::paintItem(painter, option, index, view, DeviceTable::Highlight::WholeRow);
}
