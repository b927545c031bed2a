#pragma once

#include <QProxyStyle>

// The style of the device UI's thin scroll bars: 10 pixels thick, sized by
// their contents alone. Give each bar its own instance as a child, so that
// it lives exactly as long as the bar:
//
//   auto* style = new QSelvaneSlideStyle;
//   style->setParent(bar);
//   bar->setStyle(style);
class QSelvaneSlideStyle : public QProxyStyle
{
public:
    QSelvaneSlideStyle();
    ~QSelvaneSlideStyle() override;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;

    // Installs a new instance on the bar, owned by the bar.
    static void install(QWidget* bar);

private:
    Q_DISABLE_COPY(QSelvaneSlideStyle)
};
