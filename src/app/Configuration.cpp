#include "Configuration.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>

namespace {

// "A decimal integer": digits only, no sign, no blanks. Ten digits is the
// most a 32-bit value can need; longer texts are refused before converting.
bool parseDecimal(const QStringRef& text, qint64* value)
{
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *value = text.toLongLong();
    return true;
}

// Replaces `field` only with a valid value from the attribute.
void takePositive(const QXmlStreamAttributes& attributes, QLatin1String name, qint64 maximum,
                  int* field)
{
    qint64 value = 0;
    if (parseDecimal(attributes.value(name), &value) && value >= 1 && value <= maximum)
        *field = static_cast<int>(value);
}

// A port attribute; a non-number, or a number no socket can use, counts as 0.
qint32 portValue(const QStringRef& text)
{
    qint64 value = 0;
    if (!parseDecimal(text, &value) || !RecentDevice::isValidPort(value))
        return 0;
    return static_cast<qint32>(value);
}

// Only a dotted quad is kept: QHostAddress would also take short forms
// ("192.13" is 192.0.0.13) and IPv6, which the link cannot open and which
// would be written back as another text than the file held.
QHostAddress addressValue(const QStringRef& text)
{
    return RecentDevice::dottedQuad(text.toString());
}

// A name may come from the device. Characters that XML 1.0 cannot carry would
// make the file unreadable on the next start, so they are left out.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                   (u >= 0xE000 && u <= 0xFFFD)) {
            out += c;
        }
    }
    return out;
}

void logFileError(const char* operation, const QString& path, const char* verb,
                  const QString& error)
{
    qCritical() << QStringLiteral("%1(filename=%2) failed to %3 file with error %4")
                       .arg(QLatin1String(operation), path, QLatin1String(verb), error);
}

QString describeXmlError(const QXmlStreamReader& xml)
{
    return QStringLiteral("line %1, column %2: %3")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

const QLatin1String kDevice("device");

} // namespace

Configuration::Configuration(const QString& filePath) : filePath(filePath) {}

bool Configuration::readConfiguration()
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logFileError("readConfiguration", filePath, "open", file.errorString());
        return false;
    }
    QString error;
    if (readFrom(file, &error) != ReadStatus::Ok) {
        logFileError("readConfiguration", filePath, "read", error);
        return false;
    }
    return true;
}

Configuration::ReadStatus Configuration::readFrom(QIODevice& device, QString* error)
{
    knownDevices.clear();
    recentDevices.clear();
    unusableEntries = 0;

    QXmlStreamReader xml(&device);
    if (!xml.readNextStartElement()) {
        if (error)
            *error = describeXmlError(xml);
        return ReadStatus::Malformed;
    }
    if (xml.name() != QLatin1String("settings")) {
        if (error)
            *error = QStringLiteral("root element %1 is not settings").arg(xml.name());
        return ReadStatus::ForeignVersion;
    }
    const QXmlStreamAttributes rootAttributes = xml.attributes();
    const QStringRef version = rootAttributes.value(QLatin1String("version"));
    if (version != QLatin1String("1")) {
        if (error)
            *error = QStringLiteral("unsupported settings version '%1'").arg(version);
        return ReadStatus::ForeignVersion;
    }

    while (xml.readNextStartElement()) {
        const QStringRef section = xml.name();
        if (section == QLatin1String("applicationSettings"))
            readApplicationSettings(xml);
        else if (section == QLatin1String("knownDevices"))
            readKnownDevices(xml);
        else if (section == QLatin1String("recentDevices"))
            readRecentDevices(xml);
        else
            xml.skipCurrentElement();
    }
    // Whatever follows the root must still be well-formed: a file cut short
    // or with garbage appended is not one this program wrote.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        if (error)
            *error = describeXmlError(xml);
        return ReadStatus::Malformed;
    }
    if (unusableEntries > 0) {
        if (error)
            *error = QStringLiteral("%1 device entries with an address or port that cannot be "
                                    "used were left out")
                         .arg(unusableEntries);
        return ReadStatus::UnusableEntries;
    }
    return ReadStatus::Ok;
}

void Configuration::readApplicationSettings(QXmlStreamReader& xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("logger")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            takePositive(attributes, QLatin1String("logMaxSize"), INT_MAX, &logMaxSize);
            takePositive(attributes, QLatin1String("logMaxFiles"), INT_MAX, &logMaxFiles);
        }
        xml.skipCurrentElement();
    }
}

void Configuration::readKnownDevices(QXmlStreamReader& xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == kDevice) {
            const QXmlStreamAttributes attributes = xml.attributes();
            KnownDevice device;
            device.address = addressValue(attributes.value(QLatin1String("address")));
            device.port = portValue(attributes.value(QLatin1String("port")));
            device.name = attributes.value(QLatin1String("name")).toString();
            device.audioLevelsTcp =
                attributes.value(QLatin1String("audioLevels")) == QLatin1String("TCP");
            // Of several entries with one address the first wins.
            if (device.address.isNull() || !RecentDevice::isValidPort(device.port))
                ++unusableEntries;
            else if (!knownDevices.contains(device.address.toString()))
                knownDevices.insert(device.address.toString(), device);
        }
        xml.skipCurrentElement();
    }
}

void Configuration::readRecentDevices(QXmlStreamReader& xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    takePositive(attributes, QLatin1String("maxDevices"), INT_MAX, &maxDevices);
    // A later section may lower the capacity below what an earlier one filled;
    // the entries read first are the most recent ones and stay. A capacity of
    // none (an owner's 0) took no entry and, as in addRecent, trims nothing.
    while (maxDevices > 0 && recentDevices.size() > maxDevices)
        recentDevices.removeLast();
    takePositive(attributes, QLatin1String("defaultPort"), 65535, &defaultPort);
    takePositive(attributes, QLatin1String("baseDatagramPort"), 65535, &baseDatagramPort);
    while (xml.readNextStartElement()) {
        if (xml.name() == kDevice) {
            const QXmlStreamAttributes device = xml.attributes();
            RecentDevice recent;
            recent.address = addressValue(device.value(QLatin1String("address")));
            recent.port = portValue(device.value(QLatin1String("port")));
            recent.datagramPort = portValue(device.value(QLatin1String("datagramPort")));
            if (!recent.isValid())
                ++unusableEntries;
            else if (recentDevices.size() < maxDevices && !findRecent(recent.address).isValid())
                recentDevices.append(recent);
        }
        xml.skipCurrentElement();
    }
}

QByteArray Configuration::toXml() const
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("settings"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));

    xml.writeStartElement(QStringLiteral("applicationSettings"));
    xml.writeEmptyElement(QStringLiteral("logger"));
    xml.writeAttribute(QStringLiteral("logMaxSize"), QString::number(logMaxSize));
    xml.writeAttribute(QStringLiteral("logMaxFiles"), QString::number(logMaxFiles));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("knownDevices"));
    for (const KnownDevice& device : knownDevices) {
        xml.writeEmptyElement(QStringLiteral("device"));
        xml.writeAttribute(QStringLiteral("address"), device.address.toString());
        xml.writeAttribute(QStringLiteral("port"), QString::number(device.port));
        xml.writeAttribute(QStringLiteral("name"), xmlSafe(device.name));
        xml.writeAttribute(QStringLiteral("audioLevels"),
                           device.audioLevelsTcp ? QStringLiteral("TCP") : QStringLiteral("UDP"));
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("recentDevices"));
    xml.writeAttribute(QStringLiteral("maxDevices"), QString::number(maxDevices));
    xml.writeAttribute(QStringLiteral("defaultPort"), QString::number(defaultPort));
    xml.writeAttribute(QStringLiteral("baseDatagramPort"), QString::number(baseDatagramPort));
    for (const RecentDevice& device : recentDevices) {
        xml.writeEmptyElement(QStringLiteral("device"));
        xml.writeAttribute(QStringLiteral("address"), device.address.toString());
        xml.writeAttribute(QStringLiteral("port"), QString::number(device.port));
        xml.writeAttribute(QStringLiteral("datagramPort"), QString::number(device.datagramPort));
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}

bool Configuration::writeConfiguration()
{
    const QByteArray document = toXml();
    if (!keepBackupOfUnreadableFile())
        return false;

    // The old file stays in place until the new one is complete on disk.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        logFileError("writeConfiguration", filePath, "write", file.errorString());
        return false;
    }
    // The explicit flush matters: QSaveFile::commit() flushes its buffer too,
    // but does not notice when that flush fails, and would put a cut-off
    // file in place of the old one.
    if (file.write(document) != document.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        logFileError("writeConfiguration", filePath, "write", error);
        return false;
    }
    if (!file.commit()) {
        logFileError("writeConfiguration", filePath, "write", file.errorString());
        return false;
    }
    return true;
}

bool Configuration::keepBackupOfUnreadableFile()
{
    QFile current(filePath);
    if (!current.exists())
        return true;
    if (!current.open(QIODevice::ReadOnly)) {
        // What cannot be read cannot be kept either: leave it alone.
        logFileError("writeConfiguration", filePath, "read", current.errorString());
        return false;
    }
    if (current.size() == 0)
        return true; // nothing in it to lose
    Configuration probe(filePath);
    if (probe.readFrom(current) == ReadStatus::Ok)
        return true;
    current.close();

    const QString backupPath = filePath + QStringLiteral(".bak");
    // QFile::copy refuses an existing target; the newest unreadable file is
    // the one worth keeping.
    if (QFile::exists(backupPath) && !QFile::remove(backupPath)) {
        logFileError("writeConfiguration", backupPath, "replace", QStringLiteral("cannot remove"));
        return false;
    }
    if (!current.copy(backupPath)) {
        logFileError("writeConfiguration", backupPath, "back up", current.errorString());
        return false;
    }
    qWarning() << QStringLiteral("writeConfiguration(filename=%1) kept the unreadable file as %2")
                      .arg(filePath, backupPath);
    return true;
}

RecentDevice Configuration::findRecent(const QHostAddress& address) const
{
    for (const RecentDevice& device : recentDevices) {
        if (device.address == address)
            return device;
    }
    return RecentDevice();
}

KnownDevice Configuration::findKnown(const QHostAddress& address) const
{
    return knownDevices.value(address.toString());
}

int Configuration::nextDatagramPort() const
{
    QSet<qint32> used;
    for (const RecentDevice& device : recentDevices)
        used.insert(device.datagramPort);
    // 1 is the marker for "levels over TCP", never a UDP port to hand out.
    for (qint32 port = qMax(baseDatagramPort, 2); port <= 65535; ++port) {
        if (!used.contains(port))
            return port;
    }
    return 0;
}

bool Configuration::addRecent(const RecentDevice& device)
{
    if (!device.isValid())
        return false;
    for (int i = recentDevices.size() - 1; i >= 0; --i) {
        if (recentDevices.at(i).address == device.address)
            recentDevices.removeAt(i);
    }
    recentDevices.prepend(device);
    while (maxDevices > 0 && recentDevices.size() > maxDevices)
        recentDevices.removeLast();
    return true;
}

bool Configuration::updateKnown(const RecentDevice& device)
{
    if (!device.isValid())
        return false;
    const auto it = knownDevices.find(device.address.toString());
    if (it == knownDevices.end())
        return false;
    it->port = device.port;
    it->audioLevelsTcp = device.datagramPort == 1;
    return true;
}

qint64 Configuration::logMaxBytes() const
{
    const qint64 bytes = qint64(logMaxSize) * 1024;
    return bytes > 0 ? bytes : -1;
}
