/*
 * Lays out two stream panels side by side at fixed positions, with "Tx" and "Rx" labels between
 * them, and routes the stream-related calls of the status interface to the panel for the given
 * codec. stream maps the two codec constants to the panels and returns null otherwise, and each
 * forwarding method drops calls for which it returned null. The remaining interface methods have
 * empty bodies here, and remoteNumber always returns noRemoteNumber().
 */
#include "QSelvaneStatusPanel.h"

#include "QSelvane.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneStreamerPanel.h"

#include <QLabel>

namespace {

// The labels keep no pointer in the panel; the parent widget owns them and deletes them with
// itself.
QLabel* sideLabel(const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont labelFont = label->font();
    labelFont.setPixelSize(26);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

} // namespace

QSelvaneStatusPanel::QSelvaneStatusPanel(QWidget* parent) : QWidget(parent)
{
    // Widths add up: stream 1 is 437 wide at x 0, the labels fill x 437 to 477, and stream 2
    // starts at 478, so 478 + 437 = 915.
    setFixedSize(PanelWidth, PanelHeight);

    m_stream1 = new QSelvaneStreamerPanel(this);
    m_stream1->move(0, 0);
    m_stream1->setTitle(tr("Stream 1"));
    // Tx sits beside the upper meters and Rx beside the lower ones (y 28 and y 69).
    sideLabel(QStringLiteral("Tx"), QRect(437, 28, 40, 26), this);
    sideLabel(QStringLiteral("Rx"), QRect(437, 69, 40, 26), this);
    m_stream2 = new QSelvaneStreamerPanel(this);
    m_stream2->move(478, 0);
    // Stream 2 is mirrored, so its SIP panels sit at its outer right end and its meters face
    // stream 1.
    m_stream2->setRightSide(true);
    m_stream2->setTitle(tr("Stream 2"));
}

QSelvaneStatusPanel::~QSelvaneStatusPanel() = default;

QSelvaneStreamerPanel* QSelvaneStatusPanel::stream(int codec) const
{
    if (codec == QSelvane::CodecStream1)
        return m_stream1;
    if (codec == QSelvane::CodecStream2)
        return m_stream2;
    return nullptr;
}

void QSelvaneStatusPanel::setChannelMode(int codec, int layout)
{
    QSelvaneStreamerPanel* panel = stream(codec);
    // The mode is applied only when the meters' layout differs, so repeated identical calls do
    // nothing.
    if (panel && panel->bars()->channelLayout() != layout)
        panel->setChannelMode(layout);
}

void QSelvaneStatusPanel::setLevels(int codec, int txLeft, int txRight, int rxLeft, int rxRight,
                                    bool force)
{
    // force is passed on unchanged to both meter pairs of the stream.
    if (QSelvaneStreamerPanel* panel = stream(codec))
        panel->setLevels(txLeft, txRight, rxLeft, rxRight, force);
}

void QSelvaneStatusPanel::setSipAccountEnabled(int codec, int account, bool enabled)
{
    if (QSelvaneStreamerPanel* panel = stream(codec))
        panel->setSipEnabled(account, enabled);
}

void QSelvaneStatusPanel::setSipQuality(int codec, int account, int txQuality, int rxQuality)
{
    if (QSelvaneStreamerPanel* panel = stream(codec))
        panel->setSipQuality(account, txQuality, rxQuality);
}

void QSelvaneStatusPanel::setSipAccountState(int codec, int account, int indication)
{
    if (QSelvaneStreamerPanel* panel = stream(codec))
        panel->setSipState(account, indication);
}

// Both arguments are ignored; every codec gets the same reference.
const QString& QSelvaneStatusPanel::remoteNumber(int, int)
{
    return noRemoteNumber();
}

// These interface calls have no effect on this panel.
void QSelvaneStatusPanel::setBattery(int, int, int) {}
void QSelvaneStatusPanel::setNetwork(int, int) {}
void QSelvaneStatusPanel::setCodingText(int, const QString&) {}
void QSelvaneStatusPanel::setLinkState(int) {}
void QSelvaneStatusPanel::setAuxState(int, int) {}
void QSelvaneStatusPanel::setStatusText(int, const QString&) {}
void QSelvaneStatusPanel::setCallState(int, int) {}
void QSelvaneStatusPanel::setRemoteNumber(int, const QString&, int) {}
void QSelvaneStatusPanel::resetCall(int) {}
