#pragma once

#include <QItemDelegate>

class QAbstractItemView;

// Paints a cell of the known-device table: the whole chosen row shaded, the
// name left-aligned and every other column centred.
class ManageDevicesDelegate : public QItemDelegate
{
public:
    explicit ManageDevicesDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QAbstractItemView* const view;
};
