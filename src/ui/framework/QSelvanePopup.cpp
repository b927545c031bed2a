/*
 * A Qt::Popup frame that records the facade's count of ended links when it is built, and compares
 * that count again on every show, so a popup built on a link that has since dropped is cancelled
 * instead of opened. Every close, whether from the popup's own controls or from cancel(), ends in
 * closeEvent, which emits popupClosed() once before Qt deletes the popup. Keys never act on the
 * popup itself; they are posted to the device window. The free helpers give popups their panel
 * look and button colours, and build project file names.
 */
#include "QSelvanePopup.h"

#include "CCom.h"
#include "QSelvane.h"
#include "QSelvaneEvent.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <cstdio>

QSelvanePopup::QSelvanePopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), m_linksEnded(zel::CCom::instance()->linksEnded())
{
    setAttribute(Qt::WA_WindowPropagation);
    setAttribute(Qt::WA_DeleteOnClose);
}

QSelvanePopup::~QSelvanePopup() = default;

void QSelvanePopup::centreOver(const QWidget* widget)
{
    if (!widget)
        return;
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    // Example: a widget at global (100, 50), 200 by 100, with an 80 by 40 popup moves the popup to
    // (160, 80); a popup larger than the widget overhangs both sides equally.
    move(origin.x() + (widget->width() - width()) / 2,
         origin.y() + (widget->height() - height()) / 2);
}

void QSelvanePopup::showCentredOver(const QWidget* widget)
{
    // Set before show(), because Qt applies a window's modality when the window is shown.
    setWindowModality(Qt::ApplicationModal);
    centreOver(widget);
    show();
}

void QSelvanePopup::setVisible(bool visible)
{
    // Whatever was chosen in it would reach a later connection, or none.
    if (visible && !isVisible() && zel::CCom::instance()->linksEnded() != m_linksEnded) {
        cancel();
        return;
    }
    QFrame::setVisible(visible);
}

void QSelvanePopup::cancel()
{
    if (m_closed)
        return;
    m_cancelled = true;
    result = 1;
    hide();
    close();
}

// The base handlers are never called: no key acts on the popup itself (Escape
// does not close it); the device window decides what a key means.
void QSelvanePopup::keyPressEvent(QKeyEvent* event)
{
    QSelvane::postToWindow(new QSelvaneEvent(QSelvaneEvent::KeyPress, event->key(), 0));
}

void QSelvanePopup::keyReleaseEvent(QKeyEvent* event)
{
    QSelvane::postToWindow(new QSelvaneEvent(QSelvaneEvent::KeyRelease, event->key(), 0));
}

void QSelvanePopup::closeEvent(QCloseEvent* event)
{
    setVisible(false);
    if (!m_closed) {
        m_closed = true;
        emit popupClosed();
    }
    QFrame::closeEvent(event);
}

void setPopupPanelLook(QFrame* frame)
{
    frame->setFrameStyle(QFrame::Panel | QFrame::Plain);
    frame->setLineWidth(4);
    QPalette pal = frame->palette();
    pal.setBrush(QPalette::Window, QColor(50, 50, 50));
    pal.setColor(QPalette::WindowText, Qt::white);
    frame->setPalette(pal);
}

QPalette popupButtonColours(const QWidget* popup)
{
    QPalette pal = popup->palette();
    pal.setBrush(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    return pal;
}

std::string formatProjectFileName(int number)
{
    char buffer[33];
    // 7 gives "007.prjt"; 1234 keeps all four digits.
    std::snprintf(buffer, sizeof buffer, "%03d.prjt", number);
    return buffer;
}
