#pragma once

#include <QFrame>

class QScrollArea;
class QSelvaneMatrixScrollBar;

// The frame that holds a part of the routing matrix grid and scrolls it in
// one direction by dragging, one fixed step (a grid cell) at a time, however
// far the pointer moved in one event. Its thin bar only shows the position.
class QSelvaneMatrixScrollArea : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMatrixScrollArea)

public:
    explicit QSelvaneMatrixScrollArea(bool vertical, QWidget* parent = nullptr);
    ~QSelvaneMatrixScrollArea() override;

    // The grid; the scroll area takes it over.
    void setWidget(QWidget* widget);
    QWidget* widget() const;

    bool vertical() const { return m_vertical; }
    // Pointer positions of the last scroll step; -1 when none.
    int lastX() const { return m_lastX; }
    int lastY() const { return m_lastY; }
    QSelvaneMatrixScrollBar* scrollBar() const { return m_scrollBar; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // How far a drag must go for one step, and the size of that step (the
    // pages set it to the size of one grid cell).
    int dragStep = 10;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const bool m_vertical;
    int m_lastX = -1;
    int m_lastY = -1;
    QSelvaneMatrixScrollBar* m_scrollBar = nullptr;
    QScrollArea* m_scrollArea = nullptr;
};
