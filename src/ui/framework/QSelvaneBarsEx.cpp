/*
 * Stacks two 325 by 25 meters, transmit above and receive below, with four scale labels in the
 * 17-pixel row between them, inside a fixed 325 by 67 widget. The channel mode goes to both meters
 * at once, and each level update is split between them.
 */
#include "QSelvaneBarsEx.h"

#include "QSelvaneBars.h"

#include <QLabel>

namespace {

struct ScaleLabel
{
    const char* text;
    int x;
    Qt::Alignment alignment;
};

// The scale between the meters; "-12" and "-3" stand over the zone ticks.
const ScaleLabel scaleLabels[] = {
    {"-50", 0, Qt::AlignLeft | Qt::AlignVCenter},
    {"-12", 230, Qt::AlignCenter},
    {"-3", 287, Qt::AlignCenter},
    {"0", 294, Qt::AlignRight | Qt::AlignVCenter},
};

} // namespace

QSelvaneBarsEx::QSelvaneBarsEx(QWidget* parent)
    : QWidget(parent), upper(new QSelvaneBars(this)), lower(new QSelvaneBars(this))
{
    setFixedSize(325, 67);
    QFont scaleFont = font();
    scaleFont.setPixelSize(16);

    upper->setGeometry(0, 0, 325, 25);
    for (const ScaleLabel& scale : scaleLabels) {
        auto* label = new QLabel(QString::fromLatin1(scale.text), this);
        // Each label is 30 by 17 at its x in the row under the upper meter, so "0" at x 294 ends
        // at x 324.
        label->setGeometry(scale.x, 25, 30, 17);
        label->setAlignment(scale.alignment);
        label->setFont(scaleFont);
    }
    lower->setGeometry(0, 42, 325, 25);
}

QSelvaneBarsEx::~QSelvaneBarsEx() = default;

void QSelvaneBarsEx::setChannelMode(int channelLayout)
{
    if (channelLayout == m_channelLayout)
        return;
    m_channelLayout = channelLayout;
    const bool stereo = channelLayout == 1 || channelLayout == 2;
    // Both meters switch together, so transmit and receive always show the same number of
    // channels.
    upper->setStereo(stereo);
    lower->setStereo(stereo);
}

void QSelvaneBarsEx::setLevels(int upperLeft, int upperRight, int lowerLeft, int lowerRight,
                               bool force)
{
    upper->setLevels(upperLeft, upperRight, force);
    lower->setLevels(lowerLeft, lowerRight, force);
}
