#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The compiled-in pictures (":/images/..."), each decoded once for the whole
// run. Many widgets show the same few pictures (the home key alone is on
// a dozen pages); decoding a PNG again for each of them made up a large part
// of the program's start. Pixmaps and icons are implicitly shared, so every
// widget that shows a picture holds the one decoded copy.
namespace QSelvaneImages {

// A path that names no picture gives a null pixmap, as QPixmap(path) would.
QPixmap pixmap(const QString& path);
QPixmap pixmap(const char* path);

// The icon of one picture; a path that names no picture gives an icon
// without pixmaps, as QIcon(path) would.
QIcon icon(const QString& path);
QIcon icon(const char* path);

} // namespace QSelvaneImages
