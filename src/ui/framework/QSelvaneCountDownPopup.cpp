#include "QSelvaneCountDownPopup.h"

#include "QSelvaneButton.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int TickMs = 1000;
constexpr int DoneCloseMs = 3000;

} // namespace

QSelvaneCountDownPopup::QSelvaneCountDownPopup(QWidget* parent) : QSelvaneConfirmAction(parent) {}

QSelvaneCountDownPopup::~QSelvaneCountDownPopup() = default;

void QSelvaneCountDownPopup::hideButtons()
{
    if (okButton())
        okButton()->hide();
    if (cancelButton())
        cancelButton()->hide();
}

void QSelvaneCountDownPopup::start(int seconds)
{
    m_seconds = seconds;
    if (!m_timer) {
        m_timer = new QTimer(this);
    } else {
        // A second start keeps one timer and drops the close of an earlier
        // "Done".
        m_timer->disconnect(this);
    }
    connect(m_timer, &QTimer::timeout, this, &QSelvaneCountDownPopup::updateCountdown);
    m_timer->start(TickMs);
    // Called at once so that the first time shows without a one-second wait.
    updateCountdown();
}

QString QSelvaneCountDownPopup::waitingText(int elapsed)
{
    const int minutes = elapsed / 60;
    const int seconds = elapsed % 60;
    // Seconds are padded to two digits: 75 gives "Waiting : 1:15".
    return QStringLiteral("Waiting : %1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

void QSelvaneCountDownPopup::updateCountdown()
{
    // A value of 0 or below (never started, or stopped) makes a tick do nothing.
    if (m_seconds <= 0)
        return;
    ++m_elapsed;
    // Keeps m_seconds positive while the count runs.
    m_seconds = m_elapsed;
    setLine1Text(waitingText(m_elapsed));
}

void QSelvaneCountDownPopup::showDone()
{
    stopCount();
    setLine1Text(QStringLiteral("Done"));
    // Without a count there is no timer yet; the close must come all the same.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &QSelvaneCountDownPopup::updateCountdown);
    }
    connect(m_timer, &QTimer::timeout, this, &QSelvaneCountDownPopup::updateCountdown_DoneClose,
            Qt::UniqueConnection);
    m_timer->start(DoneCloseMs);
}

void QSelvaneCountDownPopup::showFailed()
{
    stopCount();
    setLine1Text(QStringLiteral("Failed: Retry or reboot"));
}

void QSelvaneCountDownPopup::updateCountdown_DoneClose()
{
    close();
}

void QSelvaneCountDownPopup::stopCount()
{
    if (okButton())
        okButton()->show();
    m_seconds = 0;
    if (m_timer)
        m_timer->stop();
}

void QSelvaneCountDownPopup::setLine1Text(const QString& text)
{
    // Without line 1 there is nowhere to show the count; nothing else breaks.
    if (line1Label())
        line1Label()->setText(text);
}
