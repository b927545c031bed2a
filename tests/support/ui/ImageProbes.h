#pragma once

// Probes that compare a picture a widget shows with an image file.
//
// A shown picture has been through a pixmap, which stores semi-transparent
// pixels premultiplied. Reading them back in straight alpha rounds the way
// the installed Qt and the CPU happen to (0xc07f7f7f may come back as
// 0xc0808080), so a file's pixels read directly never match reliably. The
// file is therefore put through the same trip as the shown picture (decoded
// into a pixmap, through an icon at the same size), and both are compared
// as the pixmap stores them, premultiplied, never converted back.

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ImageProbes {

// The file as a widget holds it: decoded into a pixmap (null if no file).
inline QPixmap filePixmap(const QString& path)
{
    return QPixmap(path);
}

// A pixmap's pixels as it stores them.
inline QImage storedPixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Whether the pixmap holds the file's picture.
inline bool pixmapShows(const QPixmap& pixmap, const QString& path)
{
    const QPixmap expected = filePixmap(path);
    return !expected.isNull() && storedPixels(pixmap) == storedPixels(expected);
}

// Whether the icon, asked for a pixmap of the given size (the file's own
// size if none), gives what an icon made from the file gives at that size.
inline bool iconShows(const QIcon& icon, const QString& path, QSize size = QSize())
{
    if (!size.isValid())
        size = QImageReader(path).size();
    const QPixmap expected = QIcon(filePixmap(path)).pixmap(size);
    return !expected.isNull() && storedPixels(icon.pixmap(size)) == storedPixels(expected);
}

} // namespace ImageProbes
