#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

// What menu rows and the top-level entries of a menu share: the caller's id,
// a grid without margins or spacing, and a title label that the subclass
// creates and the caller writes.
class QSelvaneMenuBase : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuBase)

public:
    QSelvaneMenuBase(int id, QWidget* parent = nullptr);
    ~QSelvaneMenuBase() override;

    const int id;
    QGridLayout* const gridLayout;
    // Null until a subclass builds it.
    QLabel* titleLabel = nullptr;
};
