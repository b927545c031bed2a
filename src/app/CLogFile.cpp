/*
 * Writes log bytes to a series of text files in one directory and keeps their paths in a sorted
 * list, oldest first. open scans for existing '-<name>.log' files, then openNewFile creates the
 * next one and prunes the list. write rotates through openNewFile once a file passes maxSize, so
 * open must come before write.
 */
#include "CLogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Files started within one second share a time stamp; a counter after it
// keeps the names distinct and still in age order when sorted as text
// ("...T142530-" < "...T142530.001-" < "...T142531-").
constexpr int kMaxSameSecondFiles = 999;
} // namespace

CLogFile::CLogFile(const QString& name) : name(name) {}

CLogFile::~CLogFile()
{
    close();
}

bool CLogFile::open(const QString& directory)
{
    if (file)
        return false;
    if (!QDir(directory).exists() && !QDir().mkpath(directory))
        return false;
    if (!QDir(directory).exists())
        return false;
    this->directory = directory;
    scanFiles(directory);
    return openNewFile(directory);
}

void CLogFile::close()
{
    files.clear();
    delete file;
    file = nullptr;
}

void CLogFile::write(const QByteArray& data)
{
    if (!file)
        return;
    file->write(data);
    // The size is checked after the write, so a rotated file ends somewhat above maxSize. If the
    // next file cannot be opened, file stays null and later writes are dropped.
    if (maxSize > 0 && file->size() > maxSize) {
        delete file;
        file = nullptr;
        openNewFile(directory);
    }
}

void CLogFile::setMaxFiles(int count)
{
    if (count == maxFiles)
        return;
    if (count <= 0) {
        maxFiles = -1;
        return;
    }
    maxFiles = count;
    if (file)
        removeOldFiles();
}

void CLogFile::scanFiles(const QString& directory)
{
    files.clear();
    const QString suffix = QLatin1Char('-') + name + QStringLiteral(".log");
    const QFileInfoList entries =
        QDir(directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && entry.fileName().endsWith(suffix, Qt::CaseSensitive))
            files.append(entry.absoluteFilePath());
    }
    // Each name starts with its stamp, so sorting as text puts the files in age order.
    files.sort(Qt::CaseSensitive);
}

bool CLogFile::openNewFile(const QString& directory)
{
    if (file)
        return false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddThhmmss"));
    const QString tail = QLatin1Char('-') + name + QStringLiteral(".log");
    for (int n = 0; n <= kMaxSameSecondFiles; ++n) {
        // n = 7 gives ".007". n = 0 adds nothing, so the first file of a second keeps the plain
        // stamp.
        const QString counter =
            n == 0 ? QString() : QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
        const QString path =
            QFileInfo(directory + QLatin1Char('/') + stamp + counter + tail).absoluteFilePath();
        // A name that is already listed or already on disk is passed over. Once all 1000 names of
        // one second are taken, no file is opened.
        if (files.contains(path) || QFileInfo::exists(path))
            continue;
        // NewOnly: even if another process created the name meanwhile, its
        // lines are never truncated away.
        auto* candidate = new QFile(path);
        if (!candidate->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text |
                             QIODevice::Unbuffered)) {
            delete candidate;
            return false;
        }
        file = candidate;
        files.append(path);
        removeOldFiles();
        return true;
    }
    return false;
}

void CLogFile::removeOldFiles()
{
    if (maxFiles <= 0)
        return;
    // With maxFiles 3 and four listed paths, the oldest is deleted from disk and dropped from the
    // list.
    while (files.size() > maxFiles)
        QFile::remove(files.takeFirst());
}
