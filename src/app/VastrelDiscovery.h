#pragma once

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

class QUdpSocket;

// Finds devices on the local IPv4 networks: one broadcast request from every
// usable local address, text answers collected by sender address.
class VastrelDiscovery : public QObject
{
    Q_OBJECT
public:
    struct DeviceInfo
    {
        QString address;
        QString typeName = QStringLiteral("Unknown");
        QString name; // never filled by discovery; the dialog takes it from the known devices
        QString serialNumber;
        QString macAddress = QStringLiteral("00:00:00:00:00:00");
        QString firmware;
    };

    // Where requests go and answers arrive. The real network uses the
    // defaults; tests point both ends at loopback and ephemeral ports.
    struct Endpoints
    {
        QList<QHostAddress> localAddresses;
        quint16 localPort = 2382; // 0: the first socket picks one, the others share it
        QHostAddress requestAddress = QHostAddress(QHostAddress::Broadcast);
        quint16 requestPort = 2382;

        // The usable IPv4 addresses of this host: neither 127.0.0.1 nor link-local.
        static Endpoints system();
        static QList<QHostAddress> usableAddresses(const QList<QHostAddress>& all);
    };

    // A flood from many senders must not grow the list, or keep the only
    // thread reading, without bound.
    static constexpr int kMaxDevices = 256;
    static constexpr int kMaxDatagramsPerRead = 64;

    explicit VastrelDiscovery(QObject* parent = nullptr);
    VastrelDiscovery(const Endpoints& endpoints, QObject* parent);
    ~VastrelDiscovery() override;

    void broadcast();
    void closeSockets();
    static QString deviceTypeName(const QString& key);
    void parseResponse(const QString& address, quint16 port, const QString& text);
    // The datagram as text: Latin-1, up to the first zero byte.
    static QString decodeDatagram(const QByteArray& datagram);

    // The port the sockets are bound to (the chosen one when asked for 0).
    quint16 localPort() const { return boundPort; }

    QMap<QString, DeviceInfo> devices;
    QList<QUdpSocket*> sockets;

signals:
    void logString(QString value);
    void deviceAdded(VastrelDiscovery::DeviceInfo device);
    void changed();

private slots:
    void readPendingDatagrams();

private:
    Q_DISABLE_COPY(VastrelDiscovery)

    void openSockets();
    void readFrom(QUdpSocket* socket, const QPointer<VastrelDiscovery>& self);

    Endpoints endpoints;
    quint16 boundPort = 0;
    // On Linux a socket bound to an interface address never sees datagrams
    // sent to a broadcast address; answers that come back by broadcast
    // arrive on this one, bound to the any-address on the same port.
    QUdpSocket* broadcastReceiver = nullptr;
};

Q_DECLARE_METATYPE(VastrelDiscovery::DeviceInfo)
