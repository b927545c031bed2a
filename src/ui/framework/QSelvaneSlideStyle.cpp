/*
 * A proxy style that changes two answers of the style it wraps: scroll bars are 10 pixels thick,
 * and their size hint is their contents size with nothing added. install gives a bar its own
 * instance.
 */
#include "QSelvaneSlideStyle.h"

#include <QWidget>

namespace {

constexpr int ScrollBarExtent = 10;

} // namespace

QSelvaneSlideStyle::QSelvaneSlideStyle() = default;

QSelvaneSlideStyle::~QSelvaneSlideStyle() = default;

int QSelvaneSlideStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (metric == QStyle::PM_ScrollBarExtent)
        return ScrollBarExtent;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize QSelvaneSlideStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                           const QSize& contentsSize, const QWidget* widget) const
{
    if (type == QStyle::CT_ScrollBar)
        return contentsSize;
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

void QSelvaneSlideStyle::install(QWidget* bar)
{
    auto* style = new QSelvaneSlideStyle;
    // Parented to the bar, because setStyle does not take ownership of the style.
    style->setParent(bar);
    bar->setStyle(style);
}
