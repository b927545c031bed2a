#pragma once

// The device window against the demo device, as after a connect from the main
// window: the process-wide facade with a UDP port for audio levels, and the
// main window's part in a drop (after a login the window announced, the login
// page comes back 1 ms later). Call
// start() in init() and stop() in cleanup():
//
//   QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
//   QVERIFY(m_rig.logIn());                 // the start-up has run when it returns
//   m_rig.fake().sendLevels(m_rig.levelPort(), {{"in3", "-12"}});

#include "TComRavennaController.h"
#include "TMatrixSettings.h"
#include "WindowRig.h"

#include <QTimer>
#include <QUdpSocket>

class StartupRig
{
public:
    ~StartupRig() { stop(); }

    bool start()
    {
        returnToLogin = true;
        forgetModels();
        if (!m_rig.start()) {
            m_error = m_rig.error();
            return false;
        }
        zel::CCom* com = zel::CCom::instance();
        followMainWindow(m_rig.window());
        m_levelPort = freeUdpPort();
        com->close();
        if (m_levelPort == 0 || !fake().connectClient(*com, m_levelPort)) {
            m_error = QStringLiteral("the facade did not connect with a level port");
            return false;
        }
        return true;
    }

    void stop()
    {
        m_bottomBarShown = false;
        m_rig.stop();
        forgetModels();
    }

    // Logs in as operator with the demo password; true on the home page.
    bool logIn() { return m_rig.logIn(QSelvane::OperatorLevel, DemoOperatorPassword); }

    // The link closed and opened again with the same ports.
    bool reconnect()
    {
        zel::CCom* com = zel::CCom::instance();
        com->close();
        return fake().connectClient(*com, m_levelPort);
    }

    // The models the start-up loads are process-wide: each test begins
    // with none of them loaded.
    static void forgetModels()
    {
        TComDevice* device = TComDevice::instance();
        device->reset(true);
        device->options = 0;
        device->batteryLevel = 0;
        device->batteryStatus = TComDevice::BatteryNotDetected;
        device->batteryRemaining = -1;
        TAudioSettings::instance()->reset();
        TMatrixSettings::instance()->reset();
        TComRavennaController::instance()->reset();
    }

    // Whether the main window would show its bottom bar now: from the
    // window's loginClicked until the return to the login page after a drop.
    bool bottomBarShown() const { return m_bottomBarShown; }
    // How often the window has announced a login since start().
    int loginsAnnounced() const { return m_loginsAnnounced; }

    QSelvaneWindow* window() const { return m_rig.window(); }
    FakeDevice& fake() { return m_rig.fake(); }
    WindowRig& rig() { return m_rig; }
    quint16 levelPort() const { return m_levelPort; }
    const QString& error() const { return m_error; }

    // The requests the fake device received since it was last cleared with
    // this verb and the key as a GET or LIST name or a value key (holding
    // that value, when one is given).
    int countRequests(const std::string& verb, const std::string& key,
                      const std::string& value = std::string())
    {
        int count = 0;
        for (const FakeDevice::Request& request : fake().requests()) {
            if (request.verb != verb)
                continue;
            if (value.empty())
                count += hasName(request, key) || request.has(key) ? 1 : 0;
            else
                count += request.value(key) == value ? 1 : 0;
        }
        return count;
    }

    static bool hasName(const FakeDevice::Request& request, const std::string& name)
    {
        for (const auto* names : {&request.params.gets, &request.params.lists})
            for (const std::string& each : *names)
                if (each == name)
                    return true;
        return false;
    }

private:
    // The main window's part, as it does it: a login announced by the window
    // shows the bottom bar; a drop while the bar is shown brings the login
    // page back 1 ms later, once every receiver has seen the change. A drop
    // before the announcement leaves the page to the window.
    void followMainWindow(QSelvaneWindow* window)
    {
        m_bottomBarShown = false;
        m_loginsAnnounced = 0;
        QObject::connect(window, &QSelvaneWindow::loginClicked, window, [this] {
            ++m_loginsAnnounced;
            m_bottomBarShown = true;
        });
        QObject::connect(zel::CCom::instance(), &zel::CCom::stateChanged, window,
                         [this, window](RpcConnection::ConnectionState state) {
                             if (state == RpcConnection::ConnectedState || !returnToLogin ||
                                 !m_bottomBarShown)
                                 return;
                             QTimer::singleShot(1, window, [this, window] {
                                 if (!m_bottomBarShown)
                                     return;
                                 m_bottomBarShown = false;
                                 window->pageActivated(QSelvane::PageLogin);
                             });
                         });
    }

    static quint16 freeUdpPort()
    {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
            return 0;
        return probe.localPort();
    }

public:
    // False: the window stays where it is after a drop, as without a main
    // window.
    bool returnToLogin = true;

private:
    WindowRig m_rig;
    bool m_bottomBarShown = false;
    int m_loginsAnnounced = 0;
    quint16 m_levelPort = 0;
    QString m_error;
};
