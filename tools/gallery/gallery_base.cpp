// Gallery screens of the device UI's base: buttons and switches in every
// state, and the message, keyboard, confirm and count-down popups.
#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvaneButton.h"
#include "QSelvaneConfirmAction.h"
#include "QSelvaneCountDownPopup.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"

#include <QLabel>
#include <QPainter>

namespace {

// A black 1280 x 720 stand-in for the device window, in the device's font.
QWidget* deviceScreen()
{
    // Built without a parent; each screen function below hands it back as the widget to show, with
    // its buttons, captions and popups made over it.
    auto* screen = new QWidget;
    screen->resize(1280, 720);
    QPalette pal = screen->palette();
    pal.setBrush(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    screen->setPalette(pal);
    // Without auto-fill the black Window brush would not be painted behind the children.
    screen->setAutoFillBackground(true);
    // Children take this font unless they set their own; the buttons copy it and change only the
    // pixel size to 22.
    screen->setFont(galleryDeviceFont());
    return screen;
}

// Shows the screen first and only then centres the popup over it, and returns the popup unchanged
// so a caller can keep working on it.
template <class Popup> Popup* showOver(QWidget* screen, Popup* popup)
{
    screen->show();
    popup->showCentredOver(screen);
    return popup;
}

// Adds a wrapping, top-centred 16 px label as a child of parent, placed in the given rectangle;
// the screens put one under each sample to name the state shown.
void caption(QWidget* parent, const QString& text, const QRect& where)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(where);
}

// The setters without a group fill every colour group, so fill and text reach the active and
// inactive looks; the Disabled group is then overwritten with grey, which is why those two calls
// come last: in the other order the general calls would replace them.
QPalette buttonPalette(const QColor& fill, const QColor& text)
{
    QPalette pal;
    pal.setBrush(QPalette::Window, fill);
    pal.setColor(QPalette::WindowText, text);
    pal.setBrush(QPalette::Disabled, QPalette::Window, QColor(127, 127, 127));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 200, 200));
    return pal;
}

// A plain pictogram for the icon button: a white house outline.
QIcon houseIcon()
{
    // Filled transparent first, so only the strokes below show over the button's own fill.
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    // The roof runs from the left eave up to the apex at the top centre and down to the right
    // eave; the wall rectangle spans x 12 to 36 and y 22 to 42, so its top edge meets the eaves at
    // y 24 within the 4 px pen.
    painter.drawPolyline(QPolygon({QPoint(6, 24), QPoint(24, 6), QPoint(42, 24)}));
    painter.drawRect(12, 22, 24, 20);
    return QIcon(picture);
}

// One button to show: caption names the state under it, text and icon go on the face, fill and ink
// feed buttonPalette, border and radius go to borderWidth and cornerRadius, and checked sets both
// checkable and checked.
struct ButtonSample
{
    const char* caption;
    const char* text;
    QColor fill;
    QColor ink;
    int border;
    float radius;
    bool icon;
    bool enabled;
    bool checked;
};

// One switch to show; each flag goes to the setter of the same name.
struct SwitchSample
{
    const char* caption;
    bool checkable;
    bool checked;
    bool enabled;
    bool disabledLook;
};

} // namespace

GALLERY_SCREEN(base_buttons, "base-buttons")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor accent(0, 162, 232);
    // Eight samples in one row: the loop starts at x 20 and steps 155, so the last button spans x
    // 1105 to 1245 inside the 1280 px screen; a ninth would run off it.
    const ButtonSample buttons[] = {
        {"default (border 1, radius 15)", "OK", white, black, 1, 15.0f, false, true, false},
        {"accent fill", "Call", accent, white, 1, 15.0f, false, true, false},
        {"radius 0", "Apply", white, black, 1, 0.0f, false, true, false},
        {"border 4, radius 10", "Home", QColor(Qt::gray), white, 4, 10.0f, false, true, false},
        {"icon", "", QColor(60, 60, 60), white, 2, 6.0f, true, true, false},
        {"long text wraps", "Reset all audio settings", white, black, 1, 5.0f, false, true, false},
        {"disabled", "Dial", white, black, 1, 15.0f, false, false, false},
        {"checked (same look)", "Mute", accent, white, 1, 15.0f, false, true, true},
    };
    int x = 20;
    for (const ButtonSample& sample : buttons) {
        auto* button = new QSelvaneButton(screen);
        // Every button sits at y 60 and is 80 high, so it ends at y 140 and the caption at y 148
        // leaves an 8 px gap.
        button->setGeometry(x, 60, 140, 80);
        button->borderWidth = sample.border;
        button->cornerRadius = sample.radius;
        button->setPalette(buttonPalette(sample.fill, sample.ink));
        QFont font = screen->font();
        font.setPixelSize(22);
        button->setFont(font);
        button->setText(QString::fromLatin1(sample.text));
        if (sample.icon)
            button->setIcon(houseIcon());
        // Only the sample with checked set is made checkable, and checkable goes first so that
        // setChecked has a checkable button to act on.
        button->setCheckable(sample.checked);
        button->setChecked(sample.checked);
        button->setEnabled(sample.enabled);
        caption(screen, QString::fromLatin1(sample.caption), QRect(x, 148, 140, 44));
        x += 155;
    }

    // Six switches; the loop below counts to 6 by hand, so adding a sample here also means
    // changing that bound.
    const SwitchSample switches[] = {
        {"off", true, false, true, true},
        {"on", true, true, true, true},
        {"disabled off", true, false, false, true},
        {"disabled on", true, true, false, true},
        {"disabled on, plain look", true, true, false, false},
        {"not checkable (always off)", false, true, true, true},
    };
    for (int i = 0; i < 6; ++i) {
        const SwitchSample& sample = switches[i];
        // Four per row: i % 4 picks a column 310 px apart and i / 4 a row 200 px apart, so i = 5
        // lands at x 330, y 430, and the first row's last switch ends at x 1194.
        const QPoint at(20 + (i % 4) * 310, 230 + (i / 4) * 200);
        auto* toggle = new QSelvaneSwitch(screen);
        toggle->setGeometry(QRect(at, QSize(244, 102)));
        // Checkable is set before checked, so the last sample passes checked = true to a switch
        // already made non-checkable; its caption expects it to stay off.
        toggle->setCheckable(sample.checkable);
        toggle->setChecked(sample.checked);
        toggle->setEnabled(sample.enabled);
        // Only the fifth sample passes false here, beside the otherwise equal disabled, on switch
        // before it.
        toggle->setDisabledLook(sample.disabledLook);
        caption(screen, QString::fromLatin1(sample.caption),
                QRect(at + QPoint(0, 110), QSize(244, 44)));
    }
    return screen;
}

GALLERY_SCREEN(base_message_notice, "base-message-notice")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    showOver(screen, new QSelvaneMessage(QStringLiteral("Applying changes..."), 0, screen));
    return screen;
}

GALLERY_SCREEN(base_message_question, "base-message-question")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    showOver(screen, new QSelvaneMessage(
                         QStringLiteral("Are you sure to reset all settings of the device?"),
                         QSelvaneMessage::CancelAndOk, screen));
    return screen;
}

GALLERY_SCREEN(base_message_ok, "base-message-ok")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    showOver(screen, new QSelvaneMessage(QStringLiteral("Failed to apply changes!"),
                                         QSelvaneMessage::OkButton, screen));
    return screen;
}

namespace {

// Builds one keyboard screen; full goes to the constructor and layout to selectLayout, and the
// keyboard screens below differ only in these arguments, the texts and the two flags.
QWidget* keyboardScreen(int full, int layout, const QString& prompt, const QString& text,
                        bool password = false, bool pressMode = false)
{
    QWidget* screen = deviceScreen();
    auto* keyboard = new QSelvaneVirtual(full, screen);
    keyboard->label.setText(prompt);
    keyboard->lineEdit.setText(text);
    if (password)
        keyboard->lineEdit.setEchoMode(QLineEdit::Password);
    // pressMode clicks the mode key once before the layout is chosen, so selectLayout always runs
    // after that click.
    if (pressMode)
        keyboard->key(QSelvaneVirtual::KeyMode)->click();
    keyboard->selectLayout(layout);
    showOver(screen, keyboard);
    return screen;
}

} // namespace

GALLERY_SCREEN(base_keyboard_numeric, "base-keyboard-numeric")
{
    Q_UNUSED(context);
    return keyboardScreen(0, 0, QStringLiteral("Number"), QStringLiteral("+49301234"));
}

GALLERY_SCREEN(base_keyboard_numeric_abc, "base-keyboard-numeric-after-abc")
{
    Q_UNUSED(context);
    return keyboardScreen(0, 0, QStringLiteral("Number"), QStringLiteral("+49301234"), false, true);
}

GALLERY_SCREEN(base_keyboard_lower, "base-keyboard-lower")
{
    Q_UNUSED(context);
    return keyboardScreen(1, 0, QStringLiteral("Device name"), QStringLiteral("Studio 1"));
}

GALLERY_SCREEN(base_keyboard_upper, "base-keyboard-upper")
{
    Q_UNUSED(context);
    return keyboardScreen(1, 1, QStringLiteral("Device name"), QStringLiteral("Studio 1"));
}

GALLERY_SCREEN(base_keyboard_symbols1, "base-keyboard-symbols1")
{
    Q_UNUSED(context);
    return keyboardScreen(1, 2, QStringLiteral("SIP user"), QStringLiteral("reporter@sip"));
}

GALLERY_SCREEN(base_keyboard_symbols2, "base-keyboard-symbols2")
{
    Q_UNUSED(context);
    return keyboardScreen(1, 3, QStringLiteral("SIP user"), QStringLiteral("reporter@sip"));
}

GALLERY_SCREEN(base_keyboard_password, "base-keyboard-password")
{
    Q_UNUSED(context);
    return keyboardScreen(1, 0, QStringLiteral("Password"), QStringLiteral("secret"), true);
}

GALLERY_SCREEN(base_confirm, "base-confirm")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    // The message and the label/value lines are set before setupUi, and setupUi runs before
    // showOver; the one-line screen below keeps the same order with only the first line.
    auto* confirm = new QSelvaneConfirmAction(screen);
    confirm->setMessage(QStringLiteral("Delete file"));
    confirm->setLine1(QStringLiteral("Media"), QStringLiteral("usb"));
    confirm->setLine2(QStringLiteral("Project"), QStringLiteral("Interview"));
    confirm->setLine3(QStringLiteral("File"), QStringLiteral("001_take.wav"));
    confirm->setupUi();
    showOver(screen, confirm);
    return screen;
}

GALLERY_SCREEN(base_confirm_one_line, "base-confirm-one-line")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    auto* confirm = new QSelvaneConfirmAction(screen);
    confirm->setMessage(QStringLiteral("Delete this selection."));
    confirm->setLine1(QStringLiteral("Please confirm"), QString());
    confirm->setupUi();
    showOver(screen, confirm);
    return screen;
}

namespace {

// Shared by the three count-down screens: content and seconds go in before setupUi, the buttons
// are hidden, the popup is shown over the screen and only then started; it is returned so a screen
// can move it on to done or failed.
QSelvaneCountDownPopup* countDown(QWidget* screen)
{
    auto* popup = new QSelvaneCountDownPopup(screen);
    popup->setMessage(QStringLiteral("Formating"));
    popup->setLine1(QStringLiteral("Please wait"), QStringLiteral("00:00"));
    popup->setSeconds(1);
    popup->setupUi();
    popup->hideButtons();
    showOver(screen, popup);
    popup->start(32);
    return popup;
}

} // namespace

GALLERY_SCREEN(base_countdown_waiting, "base-countdown-waiting")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    countDown(screen);
    return screen;
}

GALLERY_SCREEN(base_countdown_done, "base-countdown-done")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    // showDone is called on the popup that countDown has already started.
    countDown(screen)->showDone();
    return screen;
}

GALLERY_SCREEN(base_countdown_failed, "base-countdown-failed")
{
    Q_UNUSED(context);
    QWidget* screen = deviceScreen();
    countDown(screen)->showFailed();
    return screen;
}
