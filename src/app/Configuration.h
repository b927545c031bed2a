#pragma once

#include "KnownDevice.h"
#include "RecentDevice.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class QIODevice;
class QXmlStreamReader;

// The persistent settings (log limits, recent and known devices) kept in one
// XML file. Several owners hold a copy each; they agree only through the file,
// so an owner reads it before using the lists and writes right after a change.
class Configuration
{
public:
    enum class ReadStatus
    {
        Ok,
        Malformed,      // not well-formed XML (an empty file included)
        ForeignVersion, // another root element, or a version this program does not know
        // Well-formed, but device entries whose address or port cannot be
        // used (not a dotted quad, a port outside 1..65535) were left out.
        // The file is then kept as a backup before it is overwritten.
        UnusableEntries,
    };

    explicit Configuration(const QString& filePath);

    // True only when the file was opened and holds a well-formed document of
    // this program's version; anything else is logged at critical level.
    bool readConfiguration();
    // Writes through a temporary file that replaces the old one only when it
    // is complete. A file that could not be read back is first kept as
    // filePath + ".bak", so nothing it held is lost.
    bool writeConfiguration();

    // The document reader behind readConfiguration, also used on the file
    // that a write is about to replace. Empties both lists first; settings
    // keep their values unless the document has valid ones. On failure
    // `error` (when given) describes what was wrong. Whatever the status, what
    // is kept obeys the lists' rules (at most maxDevices recent devices, one
    // entry per address, dotted-quad addresses, ports 1..65535), so a later
    // write cannot carry a broken file's content into a good one.
    ReadStatus readFrom(QIODevice& device, QString* error = nullptr);
    // The exact bytes writeConfiguration puts into the file.
    QByteArray toXml() const;

    RecentDevice findRecent(const QHostAddress& address) const;
    KnownDevice findKnown(const QHostAddress& address) const;
    // The lowest UDP port from baseDatagramPort up that no recent device uses;
    // 0 when every port up to 65535 is taken.
    int nextDatagramPort() const;
    bool addRecent(const RecentDevice& device);
    bool updateKnown(const RecentDevice& device);

    // The size limit of one log file in bytes, -1 for none. Kilobytes times
    // 1024 does not fit 32 bits for large settings, hence the 64-bit result.
    qint64 logMaxBytes() const;

    QString filePath;
    int logMaxSize = 512;
    int logMaxFiles = 25;
    int maxDevices = 10;
    int defaultPort = 7001;
    int baseDatagramPort = 3000;
    QList<RecentDevice> recentDevices;       // most recent first
    QMap<QString, KnownDevice> knownDevices; // keyed by QHostAddress::toString()

private:
    void readApplicationSettings(QXmlStreamReader& xml);
    void readKnownDevices(QXmlStreamReader& xml);
    void readRecentDevices(QXmlStreamReader& xml);
    bool keepBackupOfUnreadableFile();

    // Device entries of the last read that were left out as unusable.
    int unusableEntries = 0;
};
