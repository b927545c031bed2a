#pragma once

#include <QFrame>

// The swipe handle at the left or right edge of the home page: it lights up
// while dragged inwards by more than 9 pixels and goes dark when dragged back
// outwards by as much.
class QSelvaneToolbar : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneToolbar)

public:
    explicit QSelvaneToolbar(bool leftSide, QWidget* parent = nullptr);
    ~QSelvaneToolbar() override;

    bool leftSide() const { return m_leftSide; }
    bool active() const { return m_active; }
    // Where the current drag was first seen; -1 when none.
    int startX() const { return m_startX; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const bool m_leftSide;
    bool m_active = false;
    int m_startX = -1;
};
