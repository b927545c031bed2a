/*
 * Builds the message panel and runs its auto-close timer. The constructor lays out the wrapped
 * label and whichever of the two buttons the bits ask for; duration is moved into the timer either
 * at the first non-spontaneous show or when setText gets a different text, then reset to 0. Every
 * way out (time-out, either button, a release on the panel) ends in close(), and only the OK
 * button sets result to 0 before it.
 */
#include "QSelvaneMessage.h"

#include "QSelvaneButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int PopupWidth = 600;
constexpr int PopupHeight = 280;
constexpr int FontPixels = 34;
constexpr int ButtonHeight = 80;
constexpr int ButtonMaxWidth = 180;

} // namespace

QSelvaneMessage::QSelvaneMessage(const QString& text, int buttons, QWidget* parent)
    : QSelvanePopup(parent), m_buttons(buttons), m_text(text)
{
    setFixedSize(PopupWidth, PopupHeight);
    setPopupPanelLook(this);
    QFont big = font();
    big.setPixelSize(FontPixels);
    setFont(big);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(big);
    m_label->setText(m_text);
    // With buttons the label takes all spare height above the button row; without, its centred
    // alignment keeps the text in the middle of the panel.
    column->addWidget(m_label, m_buttons != 0 ? 1 : 0);

    if (m_buttons != 0) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(20);
        column->addLayout(row, 0);
        if (m_buttons & CancelButton) {
            m_cancelButton = makeButton(tr("Cancel"));
            row->addWidget(m_cancelButton);
            connect(m_cancelButton, &QAbstractButton::clicked, this,
                    &QSelvaneMessage::button1Clicked);
        }
        if (m_buttons & OkButton) {
            m_okButton = makeButton(tr("OK"));
            row->addWidget(m_okButton);
            connect(m_okButton, &QAbstractButton::clicked, this, &QSelvaneMessage::button2Clicked);
        }
    }
    connect(&m_timer, &QTimer::timeout, this, &QSelvaneMessage::timeout);
}

QSelvaneMessage::~QSelvaneMessage()
{
    // Cuts the timer's connections so no time-out reaches timeout while the popup is being torn
    // down.
    m_timer.disconnect();
}

QSelvaneButton* QSelvaneMessage::makeButton(const QString& text)
{
    auto* button = new QSelvaneButton(this);
    button->setFixedHeight(ButtonHeight);
    button->setMaximumWidth(ButtonMaxWidth);
    button->setText(text);
    button->setFont(font());
    button->setPalette(popupButtonColours(this));
    return button;
}

void QSelvaneMessage::setText(const QString& text)
{
    // An identical text changes nothing: the timer keeps running and a pending duration stays
    // pending.
    if (text == m_text)
        return;
    m_text = text;
    m_label->setText(m_text);
    // With duration 3000, a new text restarts the timer at 3 s and duration drops to 0; a later
    // change of text with duration 0 stops the timer, so the message stays open.
    if (duration > 0) {
        m_timer.start(duration);
        duration = 0;
    } else {
        m_timer.stop();
    }
}

void QSelvaneMessage::showEvent(QShowEvent* event)
{
    QSelvanePopup::showEvent(event);
    // Spontaneous show events, sent by the window system, start nothing, and duration is consumed,
    // so the timer starts at most once per duration written.
    if (duration > 0 && !event->spontaneous()) {
        m_timer.start(duration);
        duration = 0;
    }
}

void QSelvaneMessage::mouseReleaseEvent(QMouseEvent* event)
{
    // A release on the panel itself closes it and leaves result unchanged, so it counts as no
    // confirmation.
    event->accept();
    close();
}

void QSelvaneMessage::timeout()
{
    hide();
    close();
}

void QSelvaneMessage::button1Clicked()
{
    hide();
    close();
}

void QSelvaneMessage::button2Clicked()
{
    // result is set before close, so it already reads 0 when the popup closes.
    result = 0;
    hide();
    close();
}
