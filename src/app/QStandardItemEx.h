#pragma once

#include <QStandardItem>

// An address cell that sorts as a 32-bit IPv4 number, so 192.168.1.9 comes
// before 192.168.1.10. A text that is not a dotted quad sorts as 0 against an
// address; between two such texts the usual comparison holds.
class QStandardItemEx : public QStandardItem
{
public:
    using QStandardItem::QStandardItem;

    bool operator<(const QStandardItem& other) const override;
};
