#pragma once

#include <QAbstractButton>

// A cell of the routing matrix grid: a switchable cross-point (a circle,
// with a red dot while routed) or a plain junction of lines, with the lines
// to its neighbours that it should show.
class QSelvaneMatrixNode : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMatrixNode)

public:
    enum Direction : int
    {
        AllDirections = 0,
        Left = 1,
        Right = 2,
        Up = 4,
        Down = 8
    };

    // crossPoint: the node can be switched (checkable) and draws a circle.
    explicit QSelvaneMatrixNode(bool crossPoint, QWidget* parent = nullptr);
    ~QSelvaneMatrixNode() override;

    // The lines to draw, a combination of Direction bits; 0 draws all four.
    void setState(int directions);
    int directions() const { return m_directions; }

    // For the owning page (matrix input and output); never read here.
    int index = 0;
    int input = -1;
    int output = -1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_directions = AllDirections;
};
