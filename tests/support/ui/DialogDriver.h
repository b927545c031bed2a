#pragma once

// Drives the desktop dialogs from tests: answers a dialog, message box or
// menu that blocks the call that opened it, by polling from whatever event
// loop runs meanwhile (the modal exec() included), never by sleeping. What
// opens without blocking is found with PopupHelper.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace DialogDriver {

// Calls `act` once with the first widget that `find` returns, as soon as it
// is visible. The returned flag says whether it ran. After `timeoutMs` it
// gives up and rejects the modal dialog in the way, so a test fails instead
// of hanging in exec().
template <typename T>
std::shared_ptr<bool> whenShown(std::function<T*()> find, std::function<void(T*)> act,
                                int timeoutMs = 10000)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        T* widget = find();
        if (widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            act(widget);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    });
    timer->start(5);
    return ran;
}

// The modal dialog of type T on top.
template <typename T> std::shared_ptr<bool> whenModal(std::function<void(T*)> act)
{
    return whenShown<T>([] { return qobject_cast<T*>(QApplication::activeModalWidget()); }, act);
}

inline std::shared_ptr<bool> whenMenu(std::function<void(QMenu*)> act)
{
    return whenShown<QMenu>([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                            act);
}

// Texts that are not a dotted-quad IPv4 address, each with a part of the
// message that refuses it.
inline void addBadAddressRows(const QString& validPort)
{
    struct Row
    {
        const char* name;
        const char* address;
        const char* says;
    };
    const Row rows[] = {
        {"empty address", "", "is empty"},
        {"short form", "192.13", "\"192.13\" is not an IPv4 address"},
        {"three parts", "192.168.1", "not an IPv4"},
        {"five parts", "1.2.3.4.5", "not an IPv4"},
        {"part above 255", "192.168.1.256", "not an IPv4"},
        {"negative part", "192.168.1.-1", "not an IPv4"},
        {"hexadecimal", "0x7f.0.0.1", "not an IPv4"},
        {"host name", "studio-a.example.net", "not an IPv4"},
        {"localhost", "localhost", "not an IPv4"},
        {"IPv6 loopback", "::1", "not an IPv4"},
        {"IPv6 with scope", "fe80::1%eth0", "not an IPv4"},
        {"IPv4-mapped IPv6", "::ffff:192.168.1.10", "not an IPv4"},
        {"blank inside", "192.168. 1.10", "not an IPv4"},
        {"full-width digits", "\xef\xbc\x91\x39\x32.168.1.10", "not an IPv4"},
        {"markup", "<b>10.0.0.1</b>", "\"<b>10.0.0.1</b>\""},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf8(row.address) << validPort
                                << QString::fromUtf8(row.says);
    }
}

// Port texts outside 1..65535, with the address given.
inline void addBadPortRows(const QString& validAddress)
{
    struct Row
    {
        const char* name;
        const char* port;
        const char* says;
    };
    const Row rows[] = {
        {"empty port", "", "is empty"},
        {"port 0", "0", "\"0\" is not a port number"},
        {"port 65536", "65536", "not a port number"},
        {"port 70001", "70001", "not a port number"},
        {"negative port", "-1", "not a port number"},
        {"letters", "abc", "not a port number"},
        {"trailing letter", "7001x", "not a port number"},
        {"beyond 32 bits", "99999999999", "not a port number"},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << validAddress << QString::fromLatin1(row.port)
                                << QString::fromLatin1(row.says);
    }
}

} // namespace DialogDriver
