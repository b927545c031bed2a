/*
 * Starts a fake device and connects a facade to it, either for objects a test owns or for a rig
 * that owns both. It also collects the parameter ids a spy caught, and delivers a device
 * notification to a test callback by waiting on the facade's messageReceived signal.
 */
#include "DeviceRig.h"

#include "RpcMessage.h"
#include "RpcParams.h"

bool connectFakeDevice(FakeDevice& dev, zel::CCom& com, QString& error)
{
    if (!dev.start()) {
        error = dev.errorString();
        return false;
    }
    if (!dev.connectClient(com)) {
        error = QStringLiteral("the facade did not connect to the fake device");
        return false;
    }
    return true;
}

std::vector<int> announcedParams(const QSignalSpy& spy)
{
    std::vector<int> ids;
    // Argument 1 of each caught emission is read as the parameter id.
    for (const QList<QVariant>& args : spy)
        ids.push_back(args.at(1).toInt());
    return ids;
}

bool DeviceRig::startDevice()
{
    m_deviceError.clear();
    m_dev = std::make_unique<FakeDevice>();
    m_com = std::make_unique<zel::CCom>();
    return connectFakeDevice(*m_dev, *m_com, m_deviceError);
}

void DeviceRig::stopDevice()
{
    m_com.reset();
    m_dev.reset();
}

bool DeviceRig::deliverNetworkInfo(const std::string& source, const FakeDevice::Values& values,
                                       const std::function<void(const RpcParams&)>& take)
{
    bool received = false;
    // The connection is made before sending so the message cannot arrive unseen; the lambda holds
    // locals by reference, so it is disconnected before returning.
    const QMetaObject::Connection link = QObject::connect(
        m_com.get(), &zel::CCom::messageReceived, m_com.get(), [&](const RpcMessage& message) {
            received = true;
            take(message.params());
        });
    // No wait when the device could not send; otherwise the wait lasts up to 5000 ms.
    const bool delivered = m_dev->sendInfo("network_info", source, values) &&
                           QTest::qWaitFor([&] { return received; }, 5000);
    QObject::disconnect(link);
    return delivered;
}
