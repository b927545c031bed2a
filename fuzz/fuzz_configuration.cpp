// The configuration reader on arbitrary bytes. Whatever it keeps, accepted or
// not, must obey the lists' rules; whatever it accepts must be written back as
// a file that reads to exactly the same settings and lists.
#include "Configuration.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

Configuration::ReadStatus readBytes(Configuration& configuration, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return configuration.readFrom(buffer);
}

// The link opens IPv4 only, and the file keeps nothing else.
bool isIpv4(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

bool listsAreSound(const Configuration& c)
{
    if (c.recentDevices.size() > c.maxDevices)
        return false;
    for (int i = 0; i < c.recentDevices.size(); ++i) {
        if (!c.recentDevices.at(i).isValid() || !isIpv4(c.recentDevices.at(i).address))
            return false;
        for (int j = 0; j < i; ++j) {
            if (c.recentDevices.at(j).address == c.recentDevices.at(i).address)
                return false;
        }
    }
    for (auto it = c.knownDevices.cbegin(); it != c.knownDevices.cend(); ++it) {
        if (!isIpv4(it->address) || it.key() != it->address.toString() ||
            !RecentDevice::isValidPort(it->port))
            return false;
    }
    return RecentDevice::isValidPort(c.defaultPort) &&
           RecentDevice::isValidPort(c.baseDatagramPort) && c.logMaxSize > 0 && c.logMaxFiles > 0 &&
           c.maxDevices > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    Configuration first(QStringLiteral("fuzz.xml"));
    const Configuration::ReadStatus status = readBytes(first, bytes);
    if (!listsAreSound(first))
        abort();
    if (status != Configuration::ReadStatus::Ok)
        return 0;

    const QByteArray written = first.toXml();
    Configuration second(QStringLiteral("fuzz.xml"));
    if (readBytes(second, written) != Configuration::ReadStatus::Ok)
        abort();
    if (second.toXml() != written)
        abort();
    return 0;
}
