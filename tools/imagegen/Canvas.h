#pragma once

// One image being made: a transparent canvas of a fixed size, the ink its
// pictogram is drawn in, and the Breeze icon theme its icons come from.
//
// Breeze draws its monochrome action icons on a 22-pixel grid with 1-pixel
// lines. The images here show those icons at three times that size, so every
// line is 3 pixels wide and falls on whole pixels; the drawn pictograms use the
// same grid (`Canvas::grid`) so that the whole set has one weight.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

class Canvas
{
public:
    Canvas(const QSize& size, const QColor& ink, const QString& breezeRoot);

    QImage& image() { return m_image; }
    const QColor& ink() const { return m_ink; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    // Draws the Breeze icon `icon` of the given design size (22 or 16) scaled by
    // `scale` with its top-left corner at `topLeft`, turned by `degrees` about
    // its centre and flattened to `ink` (the canvas ink when invalid).
    void breeze(const QString& icon, int design, qreal scale, const QPointF& topLeft,
                qreal degrees = 0, const QColor& ink = QColor());
    // The same, centred on the canvas.
    void breezeCentred(const QString& icon, int design = 22, qreal scale = 3, qreal degrees = 0);

    // Sets up `painter` on the canvas, antialiased, with one unit of the
    // 22-pixel design grid drawn at 3x and centred on the canvas.
    void grid(QPainter& painter);

    // Drawings call this, so the README can tell drawn images and marks apart.
    void markDrawn() { m_drawn = true; }
    bool drawn() const { return m_drawn; }

    // The Breeze files used ("actions/22/go-home.svg"), for the README.
    const QStringList& breezeSources() const { return m_sources; }
    // Empty unless an icon was missing from the theme.
    const QString& error() const { return m_error; }

private:
    QString findIcon(const QString& icon, int design) const;

    QImage m_image;
    QColor m_ink;
    QString m_root;
    QStringList m_sources;
    QString m_error;
    bool m_drawn = false;
};
