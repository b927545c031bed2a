/*
 * Builds a fixed 52 by 94 panel: a flat "SIP" button across the top, and below it two network
 * quality indicators, transmit on the left and receive on the right. setAccountState recolours the
 * button through applyAccountColour. setAccountEnabled enables both indicators, and setQuality
 * passes each value to its indicator. The two state setters skip values that have not changed.
 */
#include "QSelvaneSipPanel.h"

#include "ISelvaneStatusPanel.h"
#include "QSelvaneButton.h"
#include "QSelvaneNetQuality.h"

QSelvaneSipPanel::QSelvaneSipPanel(QWidget* parent) : QWidget(parent)
{
    setFixedSize(52, 94);

    m_sipButton = new QSelvaneButton(this);
    m_sipButton->setGeometry(0, 0, 52, 24);
    m_sipButton->borderWidth = 1;
    m_sipButton->cornerRadius = 0;
    QFont buttonFont = m_sipButton->font();
    buttonFont.setPixelSize(22);
    m_sipButton->setFont(buttonFont);
    m_sipButton->setText(QStringLiteral("SIP"));
    // Gives the button the colour of the starting account state before any setAccountState call.
    applyAccountColour();

    m_txQuality = new QSelvaneNetQuality(this);
    m_txQuality->move(3, 28);
    m_txQuality->setArrowDown(0);
    // Both indicators stay disabled until setAccountEnabled(true).
    m_txQuality->setEnabled(false);
    m_rxQuality = new QSelvaneNetQuality(this);
    m_rxQuality->move(29, 28);
    m_rxQuality->setArrowDown(1);
    m_rxQuality->setEnabled(false);
}

QSelvaneSipPanel::~QSelvaneSipPanel() = default;

void QSelvaneSipPanel::setAccountEnabled(bool enabled)
{
    if (enabled == m_accountEnabled)
        return;
    m_accountEnabled = enabled;
    m_txQuality->setEnabled(enabled);
    m_rxQuality->setEnabled(enabled);
}

void QSelvaneSipPanel::setQuality(int tx, int rx)
{
    m_txQuality->setQuality(tx);
    m_rxQuality->setQuality(rx);
}

void QSelvaneSipPanel::setAccountState(int state)
{
    if (state == m_accountState)
        return;
    m_accountState = state;
    applyAccountColour();
}

void QSelvaneSipPanel::applyAccountColour()
{
    // Grey for any state not listed below; the text stays black in every case.
    QColor colour(127, 127, 127);
    switch (m_accountState) {
    case ISelvaneStatusPanel::SipAccountRegisteredIp:
        colour = Qt::green;
        break;
    case ISelvaneStatusPanel::SipAccountRegisteredOther:
        colour = QColor(0, 146, 64);
        break;
    case ISelvaneStatusPanel::SipAccountRefused:
        colour = Qt::red;
        break;
    default:
        break;
    }
    QPalette colours = m_sipButton->palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::WindowText, Qt::black);
    m_sipButton->setPalette(colours);
}
