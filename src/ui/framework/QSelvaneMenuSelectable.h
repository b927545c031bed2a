#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QSelvaneMenuSelect;
class QSelvaneSwitch;

// One row of the choice popup: a check mark at the left and the choice's
// text. Tapping it (text, separator or switch) makes it the popup's current
// row; the current row's switch is disabled, so it cannot be unchecked.
class QSelvaneMenuSelectable : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuSelectable)

public:
    QSelvaneMenuSelectable(int id, QWidget* parent = nullptr);
    ~QSelvaneMenuSelectable() override;

    const int id;
    // The popup the row was added to; null until added (set by the popup).
    QSelvaneMenuSelect* owner = nullptr;
    QGridLayout* gridLayout = nullptr;
    // The choice text; callers set it.
    QLabel* label = nullptr;
    QSelvaneSwitch* switchButton = nullptr;

private slots:
    void switchClicked();
};
