/*
 * Builds one stream's panel from a title label, two SIP panels and a pair of level meters, placed
 * by one of two fixed position tables. The meters' index records which table is applied: rightSide
 * reads it back, and setRightSide lays the children out again only when the side changes. Level
 * calls send transmit values to the upper meter and receive values to the lower one; SIP calls
 * pick a panel by account number and pass the value on.
 */
#include "QSelvaneStreamerPanel.h"

#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneSipPanel.h"

#include <QLabel>

namespace {

// Positions of the two layouts; the meters keep which one is applied in
// their index.
struct SideLayout
{
    QRect title;
    Qt::Alignment titleAlignment;
    QPoint sip1;
    QPoint sip2;
    QPoint bars;
};

// Left: SIP panels at x 0 and 56, title and meters from x 112, and 112 + 325 = 437, the panel's
// width. Right: title and meters from x 0, SIP panels at x 329 and 385.
const SideLayout kLeftSide{QRect(112, 0, 325, 24), Qt::AlignLeft | Qt::AlignVCenter, QPoint(0, 0),
                           QPoint(56, 0), QPoint(112, 28)};
const SideLayout kRightSide{QRect(0, 0, 325, 24), Qt::AlignRight | Qt::AlignVCenter, QPoint(329, 0),
                            QPoint(385, 0), QPoint(0, 28)};

constexpr int kLeftIndex = 0;
constexpr int kRightIndex = 1;

} // namespace

QSelvaneStreamerPanel::QSelvaneStreamerPanel(QWidget* parent) : QWidget(parent)
{
    // 437 wide, the width the status panel reserves for each stream.
    setFixedSize(437, 95);

    m_titleLabel = new QLabel(QStringLiteral("Streamer"), this);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(26);
    m_titleLabel->setFont(titleFont);
    m_sipPanel1 = new QSelvaneSipPanel(this);
    m_sipPanel2 = new QSelvaneSipPanel(this);
    m_bars = new QSelvaneBarsEx(this);
    m_bars->setIndex(kLeftIndex);
    // Applied directly: the index is already left, so setRightSide(false) would return early and
    // never position the children.
    applyLayout(false);
}

QSelvaneStreamerPanel::~QSelvaneStreamerPanel() = default;

void QSelvaneStreamerPanel::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

bool QSelvaneStreamerPanel::rightSide() const
{
    return m_bars->index() == kRightIndex;
}

void QSelvaneStreamerPanel::setRightSide(bool rightSide)
{
    if (rightSide == this->rightSide())
        return;
    applyLayout(rightSide);
}

void QSelvaneStreamerPanel::applyLayout(bool rightSide)
{
    const SideLayout& side = rightSide ? kRightSide : kLeftSide;
    m_titleLabel->setGeometry(side.title);
    m_titleLabel->setAlignment(side.titleAlignment);
    m_sipPanel1->move(side.sip1);
    m_sipPanel2->move(side.sip2);
    m_bars->move(side.bars);
    // Set last, so rightSide() reports the new side only once every child has moved.
    m_bars->setIndex(rightSide ? kRightIndex : kLeftIndex);
}

void QSelvaneStreamerPanel::setChannelMode(int layout)
{
    m_bars->setChannelMode(layout);
}

void QSelvaneStreamerPanel::setLevels(int txLeft, int txRight, int rxLeft, int rxRight, bool force)
{
    // The upper meter is transmit and the lower receive; force goes to both.
    m_bars->upper->setLevels(txLeft, txRight, force);
    m_bars->lower->setLevels(rxLeft, rxRight, force);
}

QSelvaneSipPanel* QSelvaneStreamerPanel::sipPanel(int account) const
{
    // Account 1 selects the first panel; any other value, 0 included, selects the second.
    return account == 1 ? m_sipPanel1 : m_sipPanel2;
}

void QSelvaneStreamerPanel::setSipEnabled(int account, bool enabled)
{
    QSelvaneSipPanel* panel = sipPanel(account);
    // The account state is written only on a change.
    if (panel->accountEnabled() != enabled)
        panel->setAccountEnabled(enabled);
}

void QSelvaneStreamerPanel::setSipQuality(int account, int tx, int rx)
{
    sipPanel(account)->setQuality(tx, rx);
}

void QSelvaneStreamerPanel::setSipState(int account, int state)
{
    sipPanel(account)->setAccountState(state);
}
