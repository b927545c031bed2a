/*
 * Forwards every cell paint of the discovered-device table to DeviceTable::paintItem with
 * first-column highlighting and the view stored at construction.
 */
#include "VastrelDiscoveryDelegate.h"

#include "DeviceTable.h"

#include <QAbstractItemView>

VastrelDiscoveryDelegate::VastrelDiscoveryDelegate(QAbstractItemView* view)
    : QItemDelegate(view), view(view)
{
}

void VastrelDiscoveryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    DeviceTable::paintItem(painter, option, index, view, DeviceTable::Highlight::FirstColumnOnly);
}
