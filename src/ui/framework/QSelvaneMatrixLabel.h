#pragma once

#include <QLabel>

// A label whose text is drawn turned clockwise by an angle about the
// widget's centre (the slanted column titles of the matrix grid). Text, font,
// alignment and word wrap are the label's.
class QSelvaneMatrixLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMatrixLabel)

public:
    explicit QSelvaneMatrixLabel(float angle, QWidget* parent = nullptr);
    ~QSelvaneMatrixLabel() override;

    float angle() const { return m_angle; }

    // For the owning page (matrix input and output); never read here.
    int index = 0;
    int input = -1;
    int output = -1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const float m_angle;
};
