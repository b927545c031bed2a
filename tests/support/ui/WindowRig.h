#pragma once

// The rig of the device window: the window as the main window makes it
// (QSelvane::window set), shown, with the process-wide facade connected to
// the demo device. Call start() in init() and stop() in cleanup():
//
//   QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
//   QVERIFY(m_rig.logIn(QSelvane::ExpertLevel, DemoExpertPassword));
//   QCOMPARE(m_rig.window()->currentPage, int(QSelvane::PageMain));
//
// Popups are found through PopupHelper, never by sleeping.

#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "ProcessDeviceRig.h"

#include <QTest>

#include <memory>

class WindowRig
{
public:
    ~WindowRig() { stop(); }

    bool start()
    {
        stop();
        QSelvane::accessLevel = QSelvane::OperatorLevel;
        QSelvane::firmwareVersion = QSelvane::UnknownFirmwareVersion;
        m_window = std::make_unique<QSelvaneWindow>();
        QSelvane::window = m_window.get();
        if (!m_device.start()) {
            m_error = m_device.error();
            return false;
        }
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            m_error = QStringLiteral("the device window is not shown");
            return false;
        }
        return true;
    }

    // The window closes the link as it goes; the device goes last.
    void stop()
    {
        PopupHelper::closeAllPopups();
        if (QSelvane::window == m_window.get())
            QSelvane::window = nullptr;
        m_window.reset();
        m_device.stop();
        QSelvane::accessLevel = QSelvane::OperatorLevel;
        QSelvane::firmwareVersion = QSelvane::UnknownFirmwareVersion;
    }

    // The window goes as the main window lets it go; the device stays.
    void destroyWindow()
    {
        PopupHelper::closeAllPopups();
        QSelvane::window = nullptr;
        m_window.reset();
    }

    QSelvaneWindow* window() const { return m_window.get(); }
    QSelvaneLoginPage* loginPage() const { return m_window->loginPage; }
    FakeDevice& fake() { return m_device.fake(); }
    ProcessDeviceRig& device() { return m_device; }
    const QString& error() const { return m_error; }

    // Chooses the level on the login page and presses "Log in"; the login's
    // requests run before this returns.
    void pressLogIn(int level)
    {
        QSelvaneSwitch* chosen = loginPage()->levelSwitch(level);
        if (chosen->isEnabled())
            QTest::mouseClick(chosen, Qt::LeftButton);
        QTest::mouseClick(loginPage()->button(), Qt::LeftButton);
    }

    // Types the password into the open keyboard and confirms it; false when
    // no keyboard is open.
    static bool typePassword(const QString& text)
    {
        auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
        if (!keyboard)
            return false;
        keyboard->lineEdit.setText(text);
        return PopupHelper::closePopup(keyboard, 0);
    }

    // A whole login; true when the home page came.
    bool logIn(int level, const QString& password)
    {
        pressLogIn(level);
        if (!password.isNull() && !typePassword(password))
            return false;
        return m_window->currentPage == QSelvane::PageMain;
    }

    // The text of the open notice, or a null text when none opened in time.
    static QString messageText(int timeoutMs = PopupHelper::DefaultTimeoutMs)
    {
        auto* message = PopupHelper::waitForPopup<QSelvaneMessage>(timeoutMs);
        return message ? message->text() : QString();
    }

    // A new connection to the same device: the link is closed and opened
    // again (the states go down and up as after a drop).
    bool reconnect()
    {
        zel::CCom* com = zel::CCom::instance();
        com->close();
        return fake().connectClient(*com);
    }

private:
    ProcessDeviceRig m_device;
    std::unique_ptr<QSelvaneWindow> m_window;
    QString m_error;
};
