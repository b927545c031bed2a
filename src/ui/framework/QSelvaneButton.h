#pragma once

#include <QAbstractButton>

// The push button of every page, panel and popup of the device UI: a filled
// rounded rectangle in the palette's colours (Window fills and outlines,
// WindowText writes), with an optional icon and an optional word-wrapped
// text. Owners set the geometry, palette, font, text and icon, and may change
// borderWidth and cornerRadius right after construction. It never takes the
// keyboard focus; the look does not change while pressed or checked.
class QSelvaneButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneButton)

public:
    explicit QSelvaneButton(QWidget* parent = nullptr);
    ~QSelvaneButton() override;

    // Outline width in pixels; also the inset of the icon and text area.
    int borderWidth = 1;
    // Radius of the corners in pixels; 0 draws square corners.
    float cornerRadius = 15.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};
