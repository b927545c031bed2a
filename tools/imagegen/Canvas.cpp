/*
 * Renders theme icons into a transparent premultiplied image in a single ink colour. breeze()
 * looks up an icon's SVG under the theme root by context folder and design size, and draws it
 * scaled and rotated about its centre into a scratch layer. It then recolours the icon's coverage
 * with the ink and composites the layer onto the image. Each distinct path, together with its
 * angle, is recorded once in m_sources. An icon that cannot be found only sets m_error.
 */
#include "Canvas.h"

#include <QFileInfo>
#include <QSvgRenderer>

namespace {

// Where the theme keeps its sized icons, searched in this order.
const char* const contexts[] = {"actions", "devices", "places", "status", "apps", "emblems"};

} // namespace

Canvas::Canvas(const QSize& size, const QColor& ink, const QString& breezeRoot)
    : m_image(size, QImage::Format_ARGB32_Premultiplied), m_ink(ink), m_root(breezeRoot)
{
    // Filled because a new QImage's pixels are not initialised.
    m_image.fill(Qt::transparent);
}

// Returns the first match in the contexts' order, relative to the root; for size 22 the
// actions/22/ folder is tried first. Returns an empty string when no context has the icon.
QString Canvas::findIcon(const QString& icon, int design) const
{
    for (const char* context : contexts) {
        const QString relative =
            QStringLiteral("%1/%2/%3.svg").arg(QLatin1String(context)).arg(design).arg(icon);
        if (QFileInfo::exists(m_root + QLatin1Char('/') + relative))
            return relative;
    }
    return QString();
}

void Canvas::breeze(const QString& icon, int design, qreal scale, const QPointF& topLeft,
                    qreal degrees, const QColor& ink)
{
    const QString relative = findIcon(icon, design);
    QSvgRenderer renderer(m_root + QLatin1Char('/') + relative);
    if (relative.isEmpty() || !renderer.isValid()) {
        m_error = QStringLiteral("Breeze icon %1 (%2 px) not found under %3")
                      .arg(icon)
                      .arg(design)
                      .arg(m_root);
        return;
    }
    const QString source =
        degrees == 0 ? relative : QStringLiteral("%1 (turned %2\u00b0)").arg(relative).arg(degrees);
    if (!m_sources.contains(source))
        m_sources.append(source);

    // The icons carry the theme's text colour (and sometimes a highlight
    // colour); keep only their coverage and paint that in our ink.
    QImage glyph(m_image.size(), QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing);
        // The size in pixels is the design size times the scale; for example 22 × 2 is 44. The
        // icon is rotated about its centre.
        const qreal side = design * scale;
        const QPointF centre = topLeft + QPointF(side / 2, side / 2);
        painter.translate(centre);
        painter.rotate(degrees);
        renderer.render(&painter, QRectF(-side / 2, -side / 2, side, side));
        // The transform is reset so the fill covers the whole layer, not a rotated square.
        painter.resetTransform();
        // SourceIn keeps the rendered alpha and replaces the colour. An invalid ink falls back to
        // the canvas ink.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(glyph.rect(), ink.isValid() ? ink : m_ink);
    }
    // Drawn through a separate layer so that the SourceIn fill does not recolour what is already
    // on the canvas.
    QPainter painter(&m_image);
    painter.drawImage(0, 0, glyph);
}

void Canvas::breezeCentred(const QString& icon, int design, qreal scale, qreal degrees)
{
    const qreal side = design * scale;
    breeze(icon, design, scale, QPointF((width() - side) / 2, (height() - side) / 2), degrees);
}

void Canvas::grid(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps a 22-unit drawing at scale 3 onto a 66-pixel square centred on the canvas.
    painter.translate((width() - 66) / 2, (height() - 66) / 2);
    painter.scale(3, 3);
}
