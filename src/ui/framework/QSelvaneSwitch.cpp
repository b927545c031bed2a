/*
 * Paints a button as one of four images, chosen by its checked state, its enabled state and a
 * disabled-look flag. imagePath picks the path; paintEvent loads it through QSelvaneImages and
 * draws it centred in the widget's rectangle, so the button's own text and icon are never painted.
 */
#include "QSelvaneSwitch.h"

#include "QSelvaneImages.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// Each path is a function-local static, built once on first use and then returned by reference.
const QString& switchOn()
{
    static const QString path = QStringLiteral(":/images/switch_on.png");
    return path;
}
const QString& switchOff()
{
    static const QString path = QStringLiteral(":/images/switch_off.png");
    return path;
}
const QString& switchOnDisabled()
{
    static const QString path = QStringLiteral(":/images/switch_on_disabled.png");
    return path;
}
const QString& switchOffDisabled()
{
    static const QString path = QStringLiteral(":/images/switch_off_disabled.png");
    return path;
}

} // namespace

QSelvaneSwitch::QSelvaneSwitch(QWidget* parent) : QAbstractButton(parent)
{
    // NoFocus keeps the switch from taking keyboard focus when tapped.
    setFocusPolicy(Qt::NoFocus);
}

QSelvaneSwitch::~QSelvaneSwitch() = default;

void QSelvaneSwitch::setDisabledLook(bool on)
{
    if (on == m_disabledLook)
        return;
    m_disabledLook = on;
    update();
}

QString QSelvaneSwitch::imagePath() const
{
    // The disabled images need both a disabled widget and the look flag; while enabled, the flag
    // is ignored.
    if (!isEnabled() && m_disabledLook)
        return isChecked() ? switchOnDisabled() : switchOffDisabled();
    return isChecked() ? switchOn() : switchOff();
}

void QSelvaneSwitch::paintEvent(QPaintEvent*)
{
    // QPixmap keeps loaded files in its cache, so repainting does not read
    // the image again. A missing image paints nothing.
    const QIcon image{QSelvaneImages::pixmap(imagePath())};
    QPainter painter(this);
    image.paint(&painter, rect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}
