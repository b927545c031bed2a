#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The touch-style list on which the menus and the choice popup stand: its
// content follows the pointer while dragged (in steps of at least 10 pixels),
// and a press and release without dragging is a tap, handed to childClicked
// with the deepest widget under the pointer.
class QSelvaneSlideWidget : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSlideWidget)

public:
    explicit QSelvaneSlideWidget(QWidget* parent = nullptr);
    ~QSelvaneSlideWidget() override;

    // Vertical pointer position of the last drag step; -1 while none has been
    // taken since the last press or release.
    int lastY() const { return m_lastY; }
    // From a press until the pointer has moved or the button is released.
    bool clickPending() const { return m_clickPending; }

    // The scrolled content; subclasses append their rows to its layout.
    QWidget* const contentWidget;
    QVBoxLayout* const contentLayout;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // A tap hit child, the deepest visible widget under the pointer (the
    // content widget itself over empty content). The default does nothing.
    virtual void childClicked(QWidget* child);

private:
    int m_lastY = -1;
    bool m_clickPending = false;
};
