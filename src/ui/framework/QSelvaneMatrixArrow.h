#pragma once

#include <QWidget>

// A white triangle filling the widget, pointing left (0), right (1), up (2)
// or down (3); any other direction draws nothing.
class QSelvaneMatrixArrow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMatrixArrow)

public:
    explicit QSelvaneMatrixArrow(int direction, QWidget* parent = nullptr);
    ~QSelvaneMatrixArrow() override;

    int direction() const { return m_direction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const int m_direction;
};
