#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QSelvaneButton;
class QSelvaneSwitch;
class QWidget;

// The pieces the project, drive and export popups are built from: the dark
// framed panel, labels and buttons at fixed geometry, and palettes that change
// only the window and window-text colours. Every label shows plain text:
// project, drive and file names come from the device.
namespace RecorderPopupParts {

// The dark grey of every popup and of the icon buttons' ground.
inline const QColor PanelGrey(50, 50, 50);

// A copy of base with the window and window-text colours set for all groups.
QPalette tinted(const QPalette& base, const QColor& window, const QColor& text);
// A copy of base with only the pixel size changed.
QFont sized(const QFont& base, int pixels);

// Fixed size, a 4-pixel plain panel frame, dark grey with white text.
void framePanel(QFrame* popup, int width, int height);

QLabel* label(QWidget* parent, const QRect& geometry, const QString& text, int pixels,
              Qt::Alignment alignment);
// A square-cornered button showing only an icon, on dark grey.
QSelvaneButton* iconButton(QWidget* parent, const QRect& geometry, const QString& icon);
// The caption under an icon button: as wide as the button, 45 pixels high,
// centred, 28-pixel text.
QLabel* captionUnder(QWidget* parent, const QRect& button, const QString& text);
// The icon's image in grey: a button paints its icon the same whether
// enabled or not, and white images stay white in Qt's disabled look.
QIcon greyedIcon(const QString& path);
// A white button with black text and corners of radius 5.
QSelvaneButton* textButton(QWidget* parent, const QRect& geometry, const QString& text, int pixels);
// The disk and project managers' frame (570 x 500), title and the name line
// under it, named "title" and "nameLine".
void managerHeading(QFrame* popup, const QString& title, const QString& nameLine);
struct CaptionedButton
{
    QSelvaneButton* button;
    QLabel* caption;
};
// An icon button with its caption under it, named name and name + "Caption".
CaptionedButton captionedButton(QWidget* parent, const QRect& geometry, const char* icon,
                                const QString& caption, const char* name);
// A switch the operator toggles.
QSelvaneSwitch* checkableSwitch(QWidget* parent, const QRect& geometry);

} // namespace RecorderPopupParts
