#pragma once

// The rig of the call pages: the demo device on loopback with the
// process-wide facade (identity set) and device model, a black 1280 x 720
// screen for the page, what the page's signals carried, and the delivery of
// the device's call events to the model the way the device window hands
// them on.
//
//   CallRig rig;                       // in init(): QVERIFY2(rig.start(), ...)
//   auto* page = rig.mount(new QSelvaneAoIPCallPage(QSelvane::CodecStream1));
//   QVERIFY(rig.initialise());             // DeviceInitialized reaches the page
//   rig.showScreen();
//   rig.watch(page);                       // records messages, numbers, calls, pages
//   QVERIFY(rig.callEvent("1000-call active", {{"id", "7"}, {"network", "eth.0"}}));

#include "CCom.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "ProcessDeviceRig.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// The exact values of the last request of that verb and action; empty when
// there was none.
inline FakeDevice::Values lastRequest(FakeDevice& device, const std::string& verb,
                                      const std::string& action)
{
    const auto& all = device.requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->verb == verb && it->action == action)
            return {it->params.values.begin(), it->params.values.end()};
    }
    return {};
}

class CallRig
{
public:
    struct Number
    {
        int codec;
        QString value;
        int family;
    };

    ~CallRig() { stop(); }

    bool start()
    {
        QSelvane::accessLevel = QSelvane::OperatorLevel;
        if (!m_device.start())
            return false;
        zel::CCom::instance()->setIdentity("ui", "brindlemor_ui");
        return true;
    }

    // Popups first (they belong to the page), then the page, then the device.
    void stop()
    {
        PopupHelper::closeAllPopups();
        m_screen.reset();
        m_device.stop();
        messages.clear();
        hides = 0;
        numbers.clear();
        calls.clear();
        pages.clear();
    }

    // The page on a black screen of the device's size, not shown yet: the
    // device window shows its pages after the login has initialised the model.
    template <class Page> Page* mount(Page* page)
    {
        m_screen = std::make_unique<QWidget>();
        m_screen->setFixedSize(1280, 720);
        QPalette colours = m_screen->palette();
        colours.setBrush(QPalette::Window, Qt::black);
        colours.setColor(QPalette::WindowText, Qt::white);
        m_screen->setPalette(colours);
        m_screen->setAutoFillBackground(true);
        page->setParent(m_screen.get());
        page->setGeometry(0, 0, 1280, 720);
        return page;
    }

    void showScreen()
    {
        m_screen->show();
        (void)QTest::qWaitForWindowExposed(m_screen.get());
    }

    template <class Page> void watch(Page* page)
    {
        QObject::connect(page, &Page::showMessagePopup, page, [this](const QString& text, int ms) {
            messages.push_back({text, ms});
        });
        QObject::connect(page, &Page::hideMessagePopup, page, [this] { ++hides; });
        QObject::connect(page, &Page::remoteNumberChanged, page,
                         [this](QSelvane::CodecIndex codec, const QString& value,
                                TComDevice::NetworkFamily family) {
                             numbers.push_back({codec, value, family});
                         });
        QObject::connect(page, &Page::audioCallStatusChanged, page,
                         [this](TComAudioConnection* call) { calls.push_back(call); });
        QObject::connect(page, &Page::pageActivated, page,
                         [this](QSelvane::Page wanted) { pages.push_back(wanted); });
    }

    bool initialise() { return TComDevice::instance()->initialize(); }

    // A notification from the device, handed to take once the facade has
    // finished receiving it (as the device window does: a handler may send
    // requests of its own, whose replies the facade cannot read from inside
    // its own receiving).
    bool deliver(const RpcParams& notification, const ProcessDeviceRig::Take& take)
    {
        RpcParams received;
        const bool arrived = m_device.deliver(
            notification, [&received](const RpcParams& params) { received = params; });
        if (arrived)
            take(received);
        return arrived;
    }

    // A call event from the device, handed to the device model.
    bool callEvent(const std::string& type, const FakeDevice::Values& values)
    {
        RpcParams event(RpcParams::EventVerb);
        event.setValue("event_type", type);
        for (const auto& pair : values)
            event.setValue(pair.first, pair.second);
        return deliver(
            event, [](const RpcParams& params) { TComDevice::instance()->handleEvent(params); });
    }

    bool networkInfo(const std::string& source, const FakeDevice::Values& values,
                     const ProcessDeviceRig::Take& take)
    {
        RpcParams info(RpcParams::InfoVerb);
        info.setValue("info_type", "network_info");
        info.setValue("info_source", source);
        for (const auto& pair : values)
            info.setValue(pair.first, pair.second);
        return deliver(info, take);
    }

    FakeDevice& fake() { return m_device.fake(); }
    ProcessDeviceRig& device() { return m_device; }
    const QString& error() const { return m_device.error(); }
    QWidget* screen() const { return m_screen.get(); }

    std::vector<std::pair<QString, int>> messages;
    int hides = 0;
    std::vector<Number> numbers;
    std::vector<TComAudioConnection*> calls;
    std::vector<QSelvane::Page> pages;

private:
    ProcessDeviceRig m_device;
    std::unique_ptr<QWidget> m_screen;
};
