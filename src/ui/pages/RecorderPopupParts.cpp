/*
 * Helper functions that build the recorder popups' pieces at fixed geometry. tinted and sized
 * return modified copies of a palette or font. label, iconButton, textButton, captionUnder and
 * checkableSwitch each create a child of the given parent and take its font or palette from that
 * parent, so the parent's look must be set before they are called. managerHeading and
 * captionedButton combine these helpers and give the pieces object names by which popups can find
 * them. greyedIcon repaints an image as a grey silhouette.
 */
#include "RecorderPopupParts.h"

#include "QSelvaneButton.h"
#include "QSelvaneImages.h"
#include "QSelvaneSwitch.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace RecorderPopupParts {

QPalette tinted(const QPalette& base, const QColor& window, const QColor& text)
{
    QPalette pal = base;
    // Setting the brush and colour for QPalette::All makes the same colours apply whether the
    // widget is active, inactive or disabled.
    pal.setBrush(QPalette::All, QPalette::Window, window);
    pal.setColor(QPalette::All, QPalette::WindowText, text);
    return pal;
}

QFont sized(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

void framePanel(QFrame* popup, int width, int height)
{
    popup->setFixedSize(width, height);
    popup->setFrameStyle(QFrame::Panel | QFrame::Plain);
    // The 4-pixel line width is the popup's visible border.
    popup->setLineWidth(4);
    popup->setPalette(tinted(popup->palette(), PanelGrey, Qt::white));
}

QLabel* label(QWidget* parent, const QRect& geometry, const QString& text, int pixels,
              Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    // The font is the parent's font with only the pixel size overridden, so the family and weight
    // follow the parent.
    label->setFont(sized(parent->font(), pixels));
    label->setText(text);
    return label;
}

QSelvaneButton* iconButton(QWidget* parent, const QRect& geometry, const QString& icon)
{
    auto* button = new QSelvaneButton(parent);
    button->borderWidth = 1;
    button->cornerRadius = 0.0f;
    button->setGeometry(geometry);
    button->setPalette(tinted(parent->palette(), PanelGrey, Qt::black));
    button->setIcon(QSelvaneImages::icon(icon));
    return button;
}

QLabel* captionUnder(QWidget* parent, const QRect& button, const QString& text)
{
    constexpr int Height = 45;
    constexpr int Pixels = 28;
    // QRect::bottom() is y + height − 1, so adding 1 starts the caption on the first row under the
    // button. For example, a button at (10, 20, 100×80) has bottom 99, so its caption is placed at
    // y 100.
    return label(parent, QRect(button.x(), button.bottom() + 1, button.width(), Height), text,
                 Pixels, Qt::AlignCenter);
}

void managerHeading(QFrame* popup, const QString& title, const QString& nameLine)
{
    framePanel(popup, 570, 500);
    label(popup, {50, 25, 500, 44}, title, 32, Qt::AlignCenter)
        ->setObjectName(QStringLiteral("title"));
    label(popup, {50, 75, 500, 44}, nameLine, 28, Qt::AlignLeft | Qt::AlignVCenter)
        ->setObjectName(QStringLiteral("nameLine"));
}

CaptionedButton captionedButton(QWidget* parent, const QRect& geometry, const char* icon,
                                const QString& caption, const char* name)
{
    // Value-initialised so that both pointers start out null before they are filled in.
    CaptionedButton made{};
    made.button = iconButton(parent, geometry, QLatin1String(icon));
    made.button->setObjectName(QLatin1String(name));
    made.caption = captionUnder(parent, geometry, caption);
    // For example, the name "delete" yields "delete" for the button and "deleteCaption" for its
    // label.
    made.caption->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
    return made;
}

QIcon greyedIcon(const QString& path)
{
    const QPixmap image(path);
    QPixmap grey(image.size());
    grey.fill(Qt::transparent);
    QPainter painter(&grey);
    painter.drawPixmap(0, 0, image);
    // With SourceIn, the grey fill survives only where the drawn image has alpha, so the image's
    // shape and transparency are kept while every colour becomes gray.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(grey.rect(), Qt::gray);
    painter.end();
    return QIcon(grey);
}

QSelvaneButton* textButton(QWidget* parent, const QRect& geometry, const QString& text, int pixels)
{
    auto* button = new QSelvaneButton(parent);
    button->borderWidth = 1;
    button->cornerRadius = 5.0f;
    button->setGeometry(geometry);
    button->setPalette(tinted(parent->palette(), Qt::white, Qt::black));
    button->setFont(sized(parent->font(), pixels));
    button->setText(text);
    return button;
}

QSelvaneSwitch* checkableSwitch(QWidget* parent, const QRect& geometry)
{
    auto* toggle = new QSelvaneSwitch(parent);
    toggle->setGeometry(geometry);
    toggle->setCheckable(true);
    // Every switch starts unchecked.
    toggle->setChecked(false);
    return toggle;
}

} // namespace RecorderPopupParts
