
#include <QCoreApplication>
#include <QHash>

#include "QSelvaneImages.h"

namespace QSelvaneImages {

namespace {

// Kept for the whole run: the pictures are few (about a hundred, 2.5 MB
// decoded) and any of them may be shown again at any time.
struct Caches
{
    QHash<QString, QPixmap> pixmaps;
    QHash<QString, QIcon> icons;
};

Caches& caches()
{
    static Caches* const instance = [] {
        // Pixmaps must go while the application still exists, not with the
        // static objects after it.
        qAddPostRoutine([] {
            caches().pixmaps.clear();
            caches().icons.clear();
        });
        return new Caches;
    }();
    return *instance;
}

QHash<QString, QPixmap>& pixmaps()
{
    return caches().pixmaps;
}

QHash<QString, QIcon>& icons()
{
    return caches().icons;
}

} // namespace

QPixmap pixmap(const QString& path)
{
    auto& cache = pixmaps();
    const auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    const QPixmap loaded(path);
    cache.insert(path, loaded);
    return loaded;
}

QPixmap pixmap(const char* path)
{
    return pixmap(QString::fromLatin1(path));
}

QIcon icon(const QString& path)
{
    auto& cache = icons();
    const auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    // Built from the file name, as before, so that the icon is the same in
    // every respect; only the decoding is shared.
    const QIcon loaded(path);
    cache.insert(path, loaded);
    return loaded;
}

QIcon icon(const char* path)
{
    return icon(QString::fromLatin1(path));
}

} // namespace QSelvaneImages
