#pragma once

#include <QItemDelegate>

class QAbstractItemView;

// Paints a cell of the discovered-device table: the chosen row shows in the
// address column only; the name is left-aligned, every other column centred.
class VastrelDiscoveryDelegate : public QItemDelegate
{
public:
    explicit VastrelDiscoveryDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QAbstractItemView* const view;
};
