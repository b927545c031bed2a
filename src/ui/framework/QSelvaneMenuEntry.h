#pragma once

#include "QSelvaneMenuBase.h"

// A top-level entry of a menu's left column: an icon and a title. A Current
// entry shows its title in the accent colour; a Disabled one in grey, and it
// cannot be selected by tap, by the column or by id.
class QSelvaneMenuEntry : public QSelvaneMenuBase
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuEntry)

public:
    enum State : int
    {
        Normal = 0,
        Current = 1,
        Disabled = 2
    };

    QSelvaneMenuEntry(int id, QWidget* parent = nullptr);
    ~QSelvaneMenuEntry() override;

    // Nothing when unchanged; otherwise the title colour follows.
    void setState(int state);
    int state() const { return m_state; }

    // The entry column the entry belongs to: the constructor's parent until
    // the column takes it.
    QWidget* column = nullptr;
    // Callers set its pixmap.
    QLabel* iconLabel = nullptr;

private:
    int m_state = Normal;
};
