#pragma once

#include <QScrollBar>

// The thin vertical bar of the sliding lists: only an accent-coloured handle
// a fifth of the bar's height that shows where the view stands.
class QSelvaneSlideScroll : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSlideScroll)

public:
    explicit QSelvaneSlideScroll(QWidget* parent = nullptr);
    ~QSelvaneSlideScroll() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
