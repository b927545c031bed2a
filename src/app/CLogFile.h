#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QFile;

// The program's log: plain text files named by the local time at which each
// was started ("yyMMddThhmmss-<name>.log"), rotated by size and pruned by
// count. It never logs by itself: its only writer is the message handler, so
// a line of its own would come straight back to it.
class CLogFile
{
public:
    explicit CLogFile(const QString& name);
    ~CLogFile();

    // Creates the directory when needed and starts a new file in it.
    bool open(const QString& directory);
    void close();
    bool isOpen() const { return file != nullptr; }
    // Writes the bytes and starts a new file once the current one has grown
    // past maxSize; the line that crossed the limit stays in the old file.
    void write(const QByteArray& data);
    // Number of files kept, the current one included; 0 or less keeps all.
    void setMaxFiles(int count);

    // Size limit of one file in bytes; -1 (or 0) for none. Set before open.
    qint64 maxSize = -1;

private:
    Q_DISABLE_COPY(CLogFile)

    void scanFiles(const QString& directory);
    bool openNewFile(const QString& directory);
    void removeOldFiles();

    int maxFiles = -1;
    QFile* file = nullptr;
    QString name;
    QString directory;
    QStringList files; // oldest first; the current file is the last one
};
