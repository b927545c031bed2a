#include "QSelvaneAudioPadlock.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Where an image of the given length goes along a side of the widget: the
// whole side when the image is at least as long, else centred at its own
// length.
std::pair<int, int> centredSpan(int side, int image)
{
    if (image >= side)
        return {0, side};
    const int start = (side - image) / 2;
    return {start, side - 2 * start};
}

} // namespace

QSelvaneAudioPadlock::QSelvaneAudioPadlock(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
}

QSelvaneAudioPadlock::~QSelvaneAudioPadlock() = default;

void QSelvaneAudioPadlock::paintEvent(QPaintEvent*)
{
    const QPixmap image(isChecked() ? QStringLiteral(":/images/padlock_open.png")
                                    : QStringLiteral(":/images/padlock_close.png"));
    if (image.isNull())
        return;
    const auto [x, w] = centredSpan(width(), image.width());
    const auto [y, h] = centredSpan(height(), image.height());
    QPainter painter(this);
    painter.drawPixmap(QRect(x, y, w, h), image);
}
