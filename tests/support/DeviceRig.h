#pragma once

// DeviceRig: the start of most model tests, a fake device on loopback and
// a facade connected to it. A test class derives from it beside QObject
// (QObject first), calls START_FAKE_DEVICE() in init() and stopDevice() in
// cleanup(), and uses m_dev and m_com in between:
//
//   class tst_Foo : public QObject, protected DeviceRig { ... };
//   void tst_Foo::init() { START_FAKE_DEVICE(); }
//   void tst_Foo::cleanup() { stopDevice(); }
//
// A test that keeps its device and facade by value connects them with
// CONNECT_FAKE_DEVICE(dev, com).

#include "CCom.h"
#include "FakeDevice.h"
#include "TestParams.h"

#include <QSignalSpy>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RpcParams;

// Starts dev on loopback and connects com to it; false with the reason in
// error when the device cannot bind or the facade does not connect.
bool connectFakeDevice(FakeDevice& dev, zel::CCom& com, QString& error);

// The parameter ids a spy on controllerParamChanged caught, in order.
std::vector<int> announcedParams(const QSignalSpy& spy);

// Fails (never skips) the test when the device is not reachable.
#define CONNECT_FAKE_DEVICE(dev, com)                                                              \
    do {                                                                                           \
        QString fakeDeviceError;                                                                   \
        QVERIFY2(connectFakeDevice((dev), (com), fakeDeviceError), qPrintable(fakeDeviceError));   \
    } while (false)

// Starts dev on 127.0.0.1 at an ephemeral port; the test fails (never skips)
// when it cannot bind.
#define FAKE_DEVICE_START(dev) QVERIFY2((dev).start(), qPrintable((dev).errorString()))

#define START_FAKE_DEVICE() QVERIFY2(startDevice(), qPrintable(deviceError()))

class DeviceRig
{
protected:
    // A new fake device and a new facade connected to it.
    bool startDevice();
    // The facade goes first: it must never outlive the device it talks to.
    void stopDevice();
    const QString& deviceError() const { return m_deviceError; }

    // Sends a "network_info" notification from the device and hands it, as
    // the facade received it, to take; false when it did not arrive in time.
    bool deliverNetworkInfo(const std::string& source, const FakeDevice::Values& values,
                            const std::function<void(const RpcParams&)>& take);
    // The same for a controller: handled holds what its handleInfo answered.
    template <typename Controller>
    bool deliverInfo(Controller& controller, const std::string& source,
                     const FakeDevice::Values& values, bool& handled)
    {
        return deliverNetworkInfo(source, values, [&](const RpcParams& params) {
            handled = controller.handleInfo(params);
        });
    }

    std::unique_ptr<FakeDevice> m_dev;
    std::unique_ptr<zel::CCom> m_com;

private:
    QString m_deviceError;
};
