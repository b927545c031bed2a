/*
 * Compares by the model's sort role, or DisplayRole without a model, and falls back to
 * QStandardItem's comparison unless this cell holds a dotted quad.
 */
#include "QStandardItemEx.h"

#include "RecentDevice.h"

#include <QStandardItemModel>

bool QStandardItemEx::operator<(const QStandardItem& other) const
{
    const int role = model() ? model()->sortRole() : int(Qt::DisplayRole);
    const QVariant mine = data(role);
    if (mine.type() != QVariant::String)
        return QStandardItem::operator<(other);
    const QHostAddress address = RecentDevice::dottedQuad(mine.toString());
    if (address.isNull())
        return QStandardItem::operator<(other);
    const QHostAddress theirs = RecentDevice::dottedQuad(other.data(role).toString());
    return address.toIPv4Address() < (theirs.isNull() ? 0u : theirs.toIPv4Address());
}
