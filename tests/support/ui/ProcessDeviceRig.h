#pragma once

// The rig of the status displays and the home page: the demo device on
// loopback with the process-wide facade connected to it (the network
// indicators, the device model and the soft keys all talk through that one),
// and the delivery of a device notification the way the device window hands
// it on. Call start() in init() and stop() in cleanup():
//
//   QVERIFY2(m_device.start(), qPrintable(m_device.error()));
//   m_device.fake().setParam("network", "eth.0", "cable", "unplugged");
//   QVERIFY(TComDevice::instance()->initialize());
//   QVERIFY(m_device.deliverEvent("config info", {{"network", "eth.0"}},
//                                 [&](const RpcParams& p) { bar.handleEvent(p); }));

#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "RpcMessage.h"
#include "RpcParams.h"
#include "TComDevice.h"

#include <QTest>

#include <functional>
#include <memory>

class ProcessDeviceRig
{
public:
    using Take = std::function<void(const RpcParams&)>;

    ~ProcessDeviceRig() { stop(); }

    // A new demo device, and the process-wide facade connected to it.
    bool start()
    {
        stop();
        m_fake = std::make_unique<FakeDevice>();
        loadDemoDevice(*m_fake);
        m_error.clear();
        if (!m_fake->start())
            m_error = m_fake->errorString();
        else if (!m_fake->connectClient(*zel::CCom::instance()))
            m_error = QStringLiteral("the process-wide facade did not connect");
        return m_error.isEmpty();
    }

    // The model forgets the device before the facade closes; the device goes
    // last, so that nothing talks to a peer that is gone.
    void stop()
    {
        if (!m_fake)
            return;
        TComDevice* model = TComDevice::instance();
        model->reset(true);
        // What reset keeps belongs to the device that is going.
        model->options = 0;
        model->batteryLevel = 0;
        model->batteryStatus = TComDevice::BatteryNotDetected;
        model->batteryRemaining = -1;
        zel::CCom::instance()->close();
        m_fake.reset();
    }

    FakeDevice& fake() { return *m_fake; }
    const FakeDevice& fake() const { return *m_fake; }
    const QString& error() const { return m_error; }

    // Sends the notification from the device and hands it, as the facade
    // received it, to take; false when it did not arrive in time.
    bool deliver(const RpcParams& notification, const Take& take)
    {
        bool received = false;
        zel::CCom* com = zel::CCom::instance();
        const QMetaObject::Connection link =
            QObject::connect(com, &zel::CCom::messageReceived, com, [&](const RpcMessage& message) {
                received = true;
                take(message.params());
            });
        const bool delivered = m_fake->sendNotification(notification) &&
                               QTest::qWaitFor([&] { return received; }, 5000);
        QObject::disconnect(link);
        return delivered;
    }

    bool deliverInfo(const std::string& type, const std::string& source,
                     const FakeDevice::Values& values, const Take& take)
    {
        RpcParams info(RpcParams::InfoVerb);
        info.setValue("info_type", type);
        info.setValue("info_source", source);
        for (const auto& pair : values)
            info.setValue(pair.first, pair.second);
        return deliver(info, take);
    }

    bool deliverEvent(const std::string& type, const FakeDevice::Values& values, const Take& take)
    {
        RpcParams event(RpcParams::EventVerb);
        event.setValue("event_type", type);
        for (const auto& pair : values)
            event.setValue(pair.first, pair.second);
        return deliver(event, take);
    }

private:
    std::unique_ptr<FakeDevice> m_fake;
    QString m_error;
};
