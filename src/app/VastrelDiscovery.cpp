#include "VastrelDiscovery.h"

#include <QNetworkInterface>
#include <QPointer>
#include <QUdpSocket>

namespace {

const QLatin1String kRequest("KwelDiscoveryRequest;");
const QLatin1String kResponseTag("KwelDiscoveryResponse;");

// The device types a device may report in "device:". Discovery keeps only
// this product's own type, so the maker's other models are not listed.
struct DeviceType
{
    const char* key;
    const char* displayName;
};
constexpr DeviceType kDeviceTypes[] = {
    {"brindlemor", "Brindlemor"},
};

bool isLinkLocal(const QHostAddress& address)
{
    return address.isInSubnet(QHostAddress(QStringLiteral("169.254.0.0")), 16);
}

} // namespace

VastrelDiscovery::Endpoints VastrelDiscovery::Endpoints::system()
{
    Endpoints endpoints;
    endpoints.localAddresses = usableAddresses(QNetworkInterface::allAddresses());
    return endpoints;
}

QList<QHostAddress> VastrelDiscovery::Endpoints::usableAddresses(const QList<QHostAddress>& all)
{
    QList<QHostAddress> usable;
    for (const QHostAddress& address : all) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if (address == QHostAddress(QHostAddress::LocalHost) || isLinkLocal(address))
            continue;
        usable.append(address);
    }
    return usable;
}

VastrelDiscovery::VastrelDiscovery(QObject* parent) : VastrelDiscovery(Endpoints::system(), parent)
{
}

VastrelDiscovery::VastrelDiscovery(const Endpoints& endpoints, QObject* parent)
    : QObject(parent), endpoints(endpoints)
{
    qRegisterMetaType<VastrelDiscovery::DeviceInfo>();
    openSockets();
}

VastrelDiscovery::~VastrelDiscovery()
{
    closeSockets();
}

void VastrelDiscovery::openSockets()
{
    quint16 port = endpoints.localPort;
    for (const QHostAddress& address : qAsConst(endpoints.localAddresses)) {
        auto* socket = new QUdpSocket(this);
        // A failed bind is not fatal: that network simply finds nothing.
        if (socket->bind(address, port, QAbstractSocket::ReuseAddressHint) && port == 0)
            port = socket->localPort();
        sockets.append(socket);
        connect(socket, &QUdpSocket::readyRead, this, &VastrelDiscovery::readPendingDatagrams);
    }
    if (sockets.isEmpty() || port == 0)
        return;
    boundPort = port;
    broadcastReceiver = new QUdpSocket(this);
    if (!broadcastReceiver->bind(QHostAddress::AnyIPv4, port,
                                 QAbstractSocket::ShareAddress |
                                     QAbstractSocket::ReuseAddressHint)) {
        delete broadcastReceiver;
        broadcastReceiver = nullptr;
        return;
    }
    connect(broadcastReceiver, &QUdpSocket::readyRead, this,
            &VastrelDiscovery::readPendingDatagrams);
}

void VastrelDiscovery::broadcast()
{
    devices.clear();
    // A listener may delete this object from either signal.
    const QPointer<VastrelDiscovery> self(this);
    emit changed();
    if (self)
        emit logString(QStringLiteral("Broadcasting discovery request."));
    if (!self)
        return;
    const QByteArray request(kRequest.data(), kRequest.size());
    for (QUdpSocket* socket : qAsConst(sockets))
        socket->writeDatagram(request, endpoints.requestAddress, endpoints.requestPort);
}

void VastrelDiscovery::closeSockets()
{
    QList<QUdpSocket*> open = sockets;
    sockets.clear();
    if (broadcastReceiver)
        open.append(broadcastReceiver);
    broadcastReceiver = nullptr;
    // Deleted later: this may run from a slot reached from one of their own
    // readyRead signals, which must not return into a deleted socket.
    for (QUdpSocket* socket : qAsConst(open)) {
        disconnect(socket, nullptr, this, nullptr);
        socket->close();
        socket->deleteLater();
    }
}

QString VastrelDiscovery::deviceTypeName(const QString& key)
{
    for (const DeviceType& type : kDeviceTypes) {
        if (key == QLatin1String(type.key))
            return QLatin1String(type.displayName);
    }
    return QStringLiteral("Unknown");
}

QString VastrelDiscovery::decodeDatagram(const QByteArray& datagram)
{
    const int zero = datagram.indexOf('\0');
    return QString::fromLatin1(datagram.constData(), zero < 0 ? datagram.size() : zero);
}

void VastrelDiscovery::readPendingDatagrams()
{
    // A receiver of our signals may close the sockets, or delete this object.
    const QPointer<VastrelDiscovery> self(this);
    QList<QUdpSocket*> open = sockets;
    if (broadcastReceiver)
        open.append(broadcastReceiver);
    for (QUdpSocket* socket : qAsConst(open)) {
        if (!self)
            return;
        readFrom(socket, self);
    }
}

void VastrelDiscovery::readFrom(QUdpSocket* socket, const QPointer<VastrelDiscovery>& self)
{
    // Datagrams left over stay in the socket; Qt signals readyRead again on
    // the next pass of the event loop, so nothing is stranded.
    for (int handled = 0; handled < kMaxDatagramsPerRead; ++handled) {
        // A socket whose bind failed, or one closed by a listener meanwhile,
        // has nothing to read; asking it anyway makes Qt log a warning, and
        // discovery must stay out of the log file.
        if (!self || socket->state() != QAbstractSocket::BoundState ||
            !socket->hasPendingDatagrams())
            return;
        const qint64 size = socket->pendingDatagramSize();
        QByteArray datagram(int(qMax<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 read =
            socket->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
        if (read < 0)
            return;
        datagram.truncate(int(read));
        bool isIPv4 = false;
        const quint32 ipv4 = sender.toIPv4Address(&isIPv4);
        if (isIPv4)
            parseResponse(QHostAddress(ipv4).toString(), senderPort, decodeDatagram(datagram));
    }
}

void VastrelDiscovery::parseResponse(const QString& address, quint16 port, const QString& text)
{
    if (!text.startsWith(kResponseTag))
        return;
    DeviceInfo device;
    device.address = address;
    const QVector<QStringRef> fields = text.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 1; i < fields.size(); ++i) {
        const QStringRef& field = fields.at(i);
        auto valueAfter = [&field](QLatin1String key) {
            return field.mid(key.size()).trimmed().toString();
        };
        if (field.startsWith(QLatin1String("sw_version:")))
            device.firmware = valueAfter(QLatin1String("sw_version:"));
        else if (field.startsWith(QLatin1String("hw_addr:")))
            device.macAddress = valueAfter(QLatin1String("hw_addr:")).toUpper();
        else if (field.startsWith(QLatin1String("device:")))
            device.typeName = deviceTypeName(valueAfter(QLatin1String("device:")));
        else if (field.startsWith(QLatin1String("serialno:")))
            device.serialNumber = valueAfter(QLatin1String("serialno:"));
    }
    if (device.typeName != QLatin1String("Brindlemor"))
        return;
    // The first answer from an address stands until the next broadcast.
    if (devices.contains(address) || devices.size() >= kMaxDevices)
        return;
    QString shown = text;
    shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // A listener may delete this object from any of these signals.
    const QPointer<VastrelDiscovery> self(this);
    emit logString(QStringLiteral("Discovery<%1:%2> Received <%3>.")
                       .arg(address, QString::number(port), shown));
    if (!self)
        return;
    devices.insert(address, device);
    emit deviceAdded(device);
    if (self)
        emit changed();
}
