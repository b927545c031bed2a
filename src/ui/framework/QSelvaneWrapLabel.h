#pragma once

#include <QLabel>

// A word-wrapped plain-text label that also breaks a word too long for its
// width, at any character, instead of growing wider than its place: a list
// built of such labels never needs to scroll sideways. Text whose words all
// fit is laid out and drawn by QLabel itself.
class QSelvaneWrapLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneWrapLabel)

public:
    explicit QSelvaneWrapLabel(QWidget* parent = nullptr);
    ~QSelvaneWrapLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Pixels the frame, contents margins and margin take across and down.
    QSize chrome() const;
    // Whether every word of the text fits into textWidth pixels.
    bool wordsFit(int textWidth) const;
    // The height of the text broken into lines of textWidth pixels.
    int brokenHeight(int textWidth) const;
};
