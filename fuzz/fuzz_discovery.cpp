// The discovery answer parser on arbitrary datagrams. Answers come from a
// rotating set of sender addresses, so the device list fills up to its bound
// and is cleared again by a new broadcast now and then.
#include "VastrelDiscovery.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No local addresses: no sockets, nothing leaves the process.
    static VastrelDiscovery* discovery =
        new VastrelDiscovery(VastrelDiscovery::Endpoints(), nullptr);
    static unsigned counter = 0;

    ++counter;
    if (counter % 1000 == 0)
        discovery->broadcast();
    const QString address = QStringLiteral("10.%1.%2.%3")
                                .arg((counter >> 16) & 0xff)
                                .arg((counter >> 8) & 0xff)
                                .arg(counter & 0xff);
    const QString text = VastrelDiscovery::decodeDatagram(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (text.contains(QChar(0)))
        abort();
    const int before = discovery->devices.size();
    discovery->parseResponse(address, 2382, text);
    // A second answer from the same sender changes nothing.
    const VastrelDiscovery::DeviceInfo first = discovery->devices.value(address);
    discovery->parseResponse(address, 2382, text + QStringLiteral(";serialno:other"));
    const VastrelDiscovery::DeviceInfo again = discovery->devices.value(address);
    if (first.serialNumber != again.serialNumber)
        abort();

    const int after = discovery->devices.size();
    if (after > VastrelDiscovery::kMaxDevices || after < before || after > before + 1)
        abort();
    if (discovery->devices.contains(address)) {
        if (first.typeName != QLatin1String("Brindlemor") ||
            first.macAddress != first.macAddress.toUpper() || first.address != address ||
            first.firmware.contains(QLatin1Char(';')) ||
            first.serialNumber.contains(QLatin1Char(';')))
            abort();
    }
    return 0;
}
