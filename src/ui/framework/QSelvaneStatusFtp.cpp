/*
 * Drives a status-bar indicator for a device file upload from two kinds of RPC notification.
 * handleInfo accepts only progress infos and rewrites the label with the reported percentage,
 * clamped to the display range when it is numeric. handleEvent accepts only upload-state events
 * and sets the frame colour and label text for each state. Finishing, stopping and failing restart
 * one lazily created timer, whose timeout slot hides the widget. Both handlers show the widget
 * whenever a notification passes their type check, so a later upload brings it back after a hide.
 */
#include "QSelvaneStatusFtp.h"

#include "QSelvaneDisplayRange.h"
#include "QSelvaneStatusFrame.h"
#include "RpcParams.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

// Keys and values looked up in RpcParams: infos are told apart by "info_type", events by
// "event_type".
const std::string kInfoType = "info_type";
const std::string kEventType = "event_type";
const std::string kUploadProgress = "upload_progress";
const std::string kUploadState = "upload_state";
const std::string kPercent = "percent";
const std::string kState = "state";

// An error stays on screen twice as long as a normal end before the timer hides the widget.
constexpr int kHideAfterEndMs = 2000;
constexpr int kHideAfterErrorMs = 4000;

} // namespace

QSelvaneStatusFtp::QSelvaneStatusFtp(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignLeft);
    // The percentage comes from the device: never read as markup.
    m_label = new QLabel(QStringLiteral("FTP"), this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    // The label becomes visible only through a "started" event; progress infos change its text but
    // never its visibility.
    m_label->hide();
    layout->addWidget(m_label);
}

QSelvaneStatusFtp::~QSelvaneStatusFtp() = default;

void QSelvaneStatusFtp::handleInfo(const RpcParams& params)
{
    // Any other info type returns here without touching the label or the widget's visibility.
    if (*params.value(kInfoType, true) != kUploadProgress)
        return;
    const std::string& percent = *params.value(kPercent, true);
    // An empty percentage keeps the previous text.
    if (percent.empty())
        return;
    QString shown = QString::fromLatin1(percent.data(), int(percent.size()));
    // A value outside 0..100 shows the end of the range; one that is no
    // number at all is shown as it came.
    bool number = false;
    const double value = shown.toDouble(&number);
    // An in-range number keeps its original text, so "07" shows "FTP 07%"; "-3" becomes "FTP 0%",
    // and "abc" shows "FTP abc%".
    if (number && (value < 0 || value > QSelvaneDisplayRange::MaxPercent))
        shown = QString::number(value < 0 ? 0 : QSelvaneDisplayRange::MaxPercent);
    m_label->setText(QStringLiteral("FTP ") + shown + QStringLiteral("%"));
    if (isHidden())
        show();
}

void QSelvaneStatusFtp::handleEvent(const RpcParams& params)
{
    if (*params.value(kEventType, true) != kUploadState)
        return;
    const std::string& state = *params.value(kState, true);
    // States are matched exactly; an unknown state changes neither colour nor text but still
    // reaches the show below.
    if (state == "started") {
        setWindowColour(Qt::green);
        m_label->setText(QStringLiteral("FTP 0%"));
        m_label->setVisible(true);
    } else if (state == "finished") {
        // Finished always shows 100%, whatever the last progress info reported.
        m_label->setText(QStringLiteral("FTP 100%"));
        startHideTimer(kHideAfterEndMs);
    } else if (state == "stopped") {
        // Stopped keeps the colour and the last percentage until the widget is hidden.
        startHideTimer(kHideAfterEndMs);
    } else if (state == "error") {
        setWindowColour(Qt::red);
        m_label->setText(QStringLiteral("FTP Error"));
        startHideTimer(kHideAfterErrorMs);
    }
    if (isHidden())
        show();
}

void QSelvaneStatusFtp::startHideTimer(int ms)
{
    // The timer is parented to the widget, so Qt deletes it with the widget, and its signal is
    // connected only once.
    if (!m_hideTimer) {
        m_hideTimer = new QTimer(this);
        connect(m_hideTimer, &QTimer::timeout, this, &QSelvaneStatusFtp::timeout);
    }
    // start() restarts a running timer with the new delay, so an end that follows an error
    // replaces the 4000 ms wait with 2000 ms.
    m_hideTimer->start(ms);
}

void QSelvaneStatusFtp::timeout()
{
    if (!m_hideTimer || !m_hideTimer->isActive())
        return;
    // A QTimer repeats unless made single-shot, so stopping it here keeps timeout from firing
    // again every interval.
    m_hideTimer->stop();
    // Not isVisible(): the bar may be hidden (login page) when an upload ends,
    // and the indicator must not come back with it.
    if (!isHidden())
        hide();
}

void QSelvaneStatusFtp::paintEvent(QPaintEvent* event)
{
    QSelvane::paintStatusFrame(this, borderWidth, cornerRadius);
    QWidget::paintEvent(event);
}

void QSelvaneStatusFtp::setWindowColour(const QColor& colour)
{
    QPalette colours = palette();
    // Only the Window role changes; every other role keeps the widget's current palette value.
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
}
