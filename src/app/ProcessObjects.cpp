#include "ProcessObjects.h"

#include "CCom.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

namespace {
// How long a closing link may take to say goodbye to the device.
const int kCloseGraceMs = 1000;
} // namespace

void tearDownProcessObjects()
{
    zel::CCom* com = zel::CCom::instance();
    // Whoever still listens is about to go; the close must reach nobody.
    com->disconnect();
    // Stops the link's tick and reconnect and closes the audio-level socket.
    com->close();
    // A socket that still flushes its last bytes needs the event loop that
    // has just ended; give it a short, bounded one.
    const QDeadlineTimer deadline(kCloseGraceMs);
    while (com->connectionState() != RpcConnection::UnconnectedState && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // The closed audio-level socket only waits to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
