/*
 * Turns SIGTERM, SIGINT and SIGHUP into a normal event-loop quit: the handler writes one byte into
 * a socket pair, and a notifier on the other end reads it inside the loop and calls quit.
 */
#include "QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Index 0 is watched by the notifier, index 1 is written by the handler.
int quitSockets[2] = {-1, -1};

void onQuitSignal(int)
{
    // Only what a signal handler may do: the event loop reads the byte.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitSockets[1], &byte, 1);
    // Restored so that code the signal interrupted does not see write's errno.
    errno = savedErrno;
}

} // namespace

void quitOnSignals(QCoreApplication& app)
{
    // Without the pair no handler is installed and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, quitSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitSockets[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // Fires once; the byte is drained before quitting.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(quitSockets[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action, so a second signal ends the process directly.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction inherited = {};
        // A signal the process started with ignored is left ignored.
        if (::sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}
