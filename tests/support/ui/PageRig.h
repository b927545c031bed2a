#pragma once

// PageRig: one page of the device window, tested without the window.
//
// The pages talk to the device through the process-wide model objects
// (TComDevice, TAudioSettings, TMatrixSettings), which talk through the
// process-wide facade. The rig connects that facade, with the UI's
// identity and a datagram port for audio levels, to a fake device on
// loopback, and does for the page what the device window does:
//   - routes "audio_changeset" information to the audio settings and the
//     routing matrix (handleInfo), and the device's other notifications to
//     the device model;
//   - turns "audio_levels" events into the 31 levels and hands them to the
//     page it feeds (ISelvaneAudioLevels::setAudioLevels);
//   - shows the page in a 1280 x 720 host in the window's font (Arial, 22
//     pixels) and colours (white on black).
//
//   PageRig rig;
//   QVERIFY2(rig.start(), qPrintable(rig.error()));
//   rig.device().setParam("audio", "", "input1_gain", "12");
//   auto* page = new QSelvaneAudioPage(rig.host());
//   rig.show(page);
//   rig.feedLevels(page);
//   QVERIFY(rig.startAudio());
//   ...
//   rig.stop();      // also in the destructor: resets the model objects
//
// initializeDevice() runs the device model's initialisation against the
// fake device (the parameters of setDeviceEquipment make it succeed), which
// ends with DeviceInitialized as after a login.

#include "FakeDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <string>

class ISelvaneAudioLevels;
class QWidget;
class RpcMessage;

class PageRig : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(PageRig)

public:
    static constexpr int LevelCount = 31;

    explicit PageRig(QObject* parent = nullptr);
    ~PageRig() override;

    // A new fake device and the process-wide facade connected to it.
    bool start();
    // Deletes the host (and the page), resets the model objects and closes
    // the facade, so that the next test starts from scratch.
    void stop();
    const QString& error() const { return m_error; }

    FakeDevice& device() { return *m_device; }
    quint16 levelPort() const { return m_levelPort; }

    // What TComDevice::initialize reads: the options list, the networks, the
    // docking flag and the AoIP module's values.
    static void setDeviceEquipment(FakeDevice& device, bool docked, const std::string& options);
    bool initializeDevice();
    bool startAudio();
    bool startMatrix();

    // The parent for the page under test, built on first use.
    QWidget* host();
    // Shows the host with the page filling it; waits until it is exposed.
    bool show(QWidget* page);
    // From now on, audio-level events go to page.
    void feedLevels(ISelvaneAudioLevels* page) { m_levelsTarget = page; }
    // The last levels taken from an event.
    const std::array<int, LevelCount>& levels() const { return m_levels; }
    int levelEvents() const { return m_levelEvents; }

    // Sends an "audio_levels" event as a datagram; absent values are 99.
    bool sendLevels(const FakeDevice::Values& values);
    // Sends an "audio_changeset" information from the device.
    bool sendAudioChangeset(const FakeDevice::Values& values);

    // The 31 levels of an "audio_levels" event (99 for a missing or
    // malformed value), as the device window reads them.
    static std::array<int, LevelCount> levelsOf(const RpcMessage& message);

private:
    void messageReceived(const RpcMessage& message);

    std::unique_ptr<FakeDevice> m_device;
    QPointer<QWidget> m_host;
    ISelvaneAudioLevels* m_levelsTarget = nullptr;
    std::array<int, LevelCount> m_levels{};
    int m_levelEvents = 0;
    quint16 m_levelPort = 0;
    QString m_error;
    QMetaObject::Connection m_routing;
};
