#pragma once

// Probes of the drop-downs that the recording and folder pages lock while
// the device is busy: a locked drop-down must still be readable.

#include <QColor>
#include <QComboBox>
#include <QImage>

namespace ComboProbes {

// The darkest grey (0 black .. 255 white) drawn in the text part of the combo,
// left of its arrow: the current item's text, as the operator sees it.
inline int darkestTextGrey(QComboBox* combo)
{
    const QImage image = combo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int textRight = image.width() * 3 / 4;
    int darkest = 255;
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < textRight; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Darker than this on the light field reads at a glance (the style's own
// disabled grey is about 190, nearly the field's 245).
constexpr int kReadableGrey = 140;

} // namespace ComboProbes
