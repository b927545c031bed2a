#pragma once

#include <QScrollBar>

// The thin bar of the matrix grid's scroll area: a grey groove and an
// accent-coloured handle a fifth of its length that only shows the position.
class QSelvaneMatrixScrollBar : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMatrixScrollBar)

public:
    explicit QSelvaneMatrixScrollBar(bool vertical, QWidget* parent = nullptr);
    ~QSelvaneMatrixScrollBar() override;

    bool vertical() const { return m_vertical; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool m_vertical;
};
