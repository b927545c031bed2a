// Buttons and switches: what they paint, checked on grab().
#include "ImageProbes.h"
#include "QSelvaneButton.h"
#include "QSelvaneSwitch.h"
#include "ToolkitProbes.h"

#include <QPainter>
#include <QtTest>

namespace {

// Tests for QSelvaneButton and QSelvaneSwitch that check their defaults, then render them with
// grab() and compare single pixels against known palette colours. Stage puts a widget at the
// origin of a parent filled with Back, so any pixel the widget leaves unpainted reads as Back.
// inkRows finds the rows that hold text pixels, which lets the tests measure where text lands.
// Each data-driven test has a _data function whose rows are read back with QFETCH. The switch
// tests check which image path follows from checkable, checked, enabled and disabledLook, and
// count paint events to show that only a real change repaints.
const QColor Fill(0, 120, 200);
const QColor Ink(Qt::black);
const QColor DisabledFill(90, 90, 90);

// The button takes its fill from Window and its text from WindowText, with a separate Disabled
// Window brush. A single centre pixel is then enough to tell an enabled button from a disabled
// one.
QPalette buttonPalette()
{
    QPalette pal;
    pal.setBrush(QPalette::Window, Fill);
    pal.setColor(QPalette::WindowText, Ink);
    pal.setBrush(QPalette::Disabled, QPalette::Window, DisabledFill);
    return pal;
}

// Back differs from Fill, DisabledFill, Ink and red, so a pixel the widget never touched can be
// told apart from any of them.
const QColor Back(10, 20, 30);

QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A widget's picture where it stands: over a parent of colour Back, so what
// the widget leaves unpainted shows as Back.
class Stage : public QWidget
{
public:
    Stage()
    {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, Back);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    // Sizing the stage to the child and moving the child to 0,0 makes image coordinates equal
    // child coordinates. The grab includes the stage's autofilled Back under the child, which is
    // what exposes clear corners.
    QImage shot(QWidget& child)
    {
        resize(child.size());
        child.move(0, 0);
        return grab().toImage();
    }
};

// Rows of the image (in the band x0..x1) that hold a pixel of colour ink.
QList<int> inkRows(const QImage& image, const QColor& ink, int x0, int x1)
{
    // The inner loop stops at the first match, so each row is added at most once and in ascending
    // order. first() and last() are therefore the top and bottom inked rows. The band is
    // half-open: x1 itself is not scanned.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.pixelColor(x, y) == ink) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace

class tst_SelvaneButton : public QObject
{
    Q_OBJECT

private slots:
    void buttonDefaults();
    void buttonFillAndCorners_data();
    void buttonFillAndCorners();
    void buttonIconInsetByBorder_data();
    void buttonIconInsetByBorder();
    void buttonTextWraps();
    void buttonDisabledTakesDisabledColours();
    void buttonLooksSamePressedOrChecked();
    void switchImage_data();
    void switchImage();
    void switchPaintsItsImage();
    void switchDisabledLookRepaintsOnChange();
};

void tst_SelvaneButton::buttonDefaults()
{
    QSelvaneButton button;
    // Pins the constructor defaults: a 1-pixel border, a radius of 15 and no keyboard focus. The
    // switch starts non-checkable with disabledLook already on.
    QCOMPARE(button.borderWidth, 1);
    QCOMPARE(button.cornerRadius, 15.0f);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QVERIFY(!button.isCheckable());
    QSelvaneSwitch toggle;
    QCOMPARE(toggle.focusPolicy(), Qt::NoFocus);
    QVERIFY(!toggle.isCheckable());
    QVERIFY(toggle.disabledLook());
}

void tst_SelvaneButton::buttonFillAndCorners_data()
{
    QTest::addColumn<float>("radius");
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("cornerFilled");

    // Only a radius of 0 gives a filled corner. A radius of 4 with a 4-pixel border still leaves
    // pixel 0,0 as Back.
    QTest::newRow("rounded") << 15.0f << 1 << false;
    QTest::newRow("square") << 0.0f << 1 << true;
    QTest::newRow("square wide border") << 0.0f << 4 << true;
    QTest::newRow("small radius wide border") << 4.0f << 4 << false;
    QTest::newRow("rounded border 2") << 10.0f << 2 << false;
}

void tst_SelvaneButton::buttonFillAndCorners()
{
    QFETCH(float, radius);
    QFETCH(int, border);
    QFETCH(bool, cornerFilled);

    Stage stage;
    QSelvaneButton button(&stage);
    button.resize(120, 60);
    button.setPalette(buttonPalette());
    button.cornerRadius = radius;
    button.borderWidth = border;
    // The button is grabbed through the stage and not by itself, so the area outside its rounded
    // shape shows Back.
    const QImage image = stage.shot(button);

    // Without icon or text only the filled frame shows: one colour inside.
    for (const QPoint& p : {QPoint(60, 30), QPoint(10, 30), QPoint(110, 30), QPoint(60, 3)})
        QCOMPARE(pixelAt(image, p.x(), p.y()), Fill);
    // The outline has the fill's colour and widens the shape: an even width
    // covers the outermost pixels fully.
    if (border % 2 == 0) {
        for (const QPoint& p : {QPoint(60, 0), QPoint(60, 59), QPoint(0, 30), QPoint(119, 30)})
            QCOMPARE(pixelAt(image, p.x(), p.y()), Fill);
    }
    // Square corners are filled close to the corner; round ones leave it clear.
    if (cornerFilled)
        QCOMPARE(pixelAt(image, 2, 2), Fill);
    else
        QCOMPARE(pixelAt(image, 0, 0), Back);
}

void tst_SelvaneButton::buttonIconInsetByBorder_data()
{
    QTest::addColumn<int>("border");
    QTest::newRow("border 1") << 1;
    QTest::newRow("border 2") << 2;
    QTest::newRow("border 4") << 4;
}

void tst_SelvaneButton::buttonIconInsetByBorder()
{
    QFETCH(int, border);

    Stage stage;
    QSelvaneButton button(&stage);
    button.resize(100, 50);
    button.setPalette(buttonPalette());
    button.cornerRadius = 0;
    button.borderWidth = border;
    // An icon of exactly the inner area's size fills it to its edges.
    QPixmap red(100 - 2 * border, 50 - 2 * border);
    red.fill(Qt::red);
    button.setIcon(QIcon(red));
    const QImage image = stage.shot(button);

    const QColor icon(Qt::red);
    // For border 2 the icon covers x 2..97 and y 2..47 of the 100x50 button. The edge pixels of
    // that span must be red and the pixel just past each edge must not be.
    QCOMPARE(pixelAt(image, border, 25), icon);
    QCOMPARE(pixelAt(image, 99 - border, 25), icon);
    QCOMPARE(pixelAt(image, 50, border), icon);
    QCOMPARE(pixelAt(image, 50, 49 - border), icon);
    QVERIFY(pixelAt(image, border - 1, 25) != icon);
    QVERIFY(pixelAt(image, 100 - border, 25) != icon);
    QVERIFY(pixelAt(image, 50, 50 - border) != icon);
}

void tst_SelvaneButton::buttonTextWraps()
{
    QSelvaneButton button;
    button.resize(120, 120);
    button.setPalette(buttonPalette());
    // A fixed pixel size keeps the glyph height in pixels the same on any screen, so the row
    // limits below can be fixed numbers.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    button.setFont(font);

    button.setText(QStringLiteral("Save"));
    // Only columns 10 to 109 are scanned, which keeps the button's edge columns out of the row
    // search.
    const QList<int> oneLine = inkRows(button.grab().toImage(), Ink, 10, 110);
    QVERIFY(!oneLine.isEmpty());
    // A single word is centred vertically.
    QVERIFY(oneLine.first() > 40 && oneLine.last() < 80);

    button.setText(QStringLiteral("Apply all of these settings now"));
    const QList<int> wrapped = inkRows(button.grab().toImage(), Ink, 10, 110);
    QVERIFY(!wrapped.isEmpty());
    // Wrapped over several lines, still inside the button and centred.
    QVERIFY2(wrapped.last() - wrapped.first() > 2 * (oneLine.last() - oneLine.first()),
             "the text was not wrapped");
    QVERIFY(wrapped.first() > 1 && wrapped.last() < 118);
    // The midpoint of the inked rows, using integer halving, must lie within 8 pixels of row 60,
    // the middle of the 120-pixel button.
    QVERIFY(qAbs((wrapped.first() + wrapped.last()) / 2 - 60) < 8);
}

void tst_SelvaneButton::buttonDisabledTakesDisabledColours()
{
    QWidget parent;
    auto* button = new QSelvaneButton(&parent);
    button->resize(80, 40);
    button->setPalette(buttonPalette());
    // Disabling switches the palette group, so Window resolves to DisabledFill. Re-enabling must
    // bring Fill back, which shows that each paint reads the current state.
    button->setEnabled(false);
    QCOMPARE(pixelAt(button->grab().toImage(), 40, 20), DisabledFill);
    button->setEnabled(true);
    QCOMPARE(pixelAt(button->grab().toImage(), 40, 20), Fill);
}

void tst_SelvaneButton::buttonLooksSamePressedOrChecked()
{
    QSelvaneButton button;
    button.resize(100, 50);
    button.setPalette(buttonPalette());
    button.setText(QStringLiteral("OK"));
    // QImage equality compares every pixel, so the checked grab and the pressed grab must match
    // this one exactly.
    const QImage normal = button.grab().toImage();
    button.setCheckable(true);
    button.setChecked(true);
    QCOMPARE(button.grab().toImage(), normal);
    button.setDown(true);
    QCOMPARE(button.grab().toImage(), normal);
}

void tst_SelvaneButton::switchImage_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("disabledLook");
    QTest::addColumn<QString>("image");

    const QString on = QStringLiteral(":/images/switch_on.png");
    const QString off = QStringLiteral(":/images/switch_off.png");
    const QString onDisabled = QStringLiteral(":/images/switch_on_disabled.png");
    const QString offDisabled = QStringLiteral(":/images/switch_off_disabled.png");
    // The disabled images appear only when enabled is false and disabledLook is true. In every
    // other row the path follows checked alone, except that a non-checkable switch always gives
    // off.
    QTest::newRow("off") << true << false << true << true << off;
    QTest::newRow("on") << true << true << true << true << on;
    // A switch that cannot be checked never shows "on".
    QTest::newRow("not checkable") << false << true << true << true << off;
    QTest::newRow("disabled off") << true << false << false << true << offDisabled;
    QTest::newRow("disabled on") << true << true << false << true << onDisabled;
    QTest::newRow("disabled on, plain look") << true << true << false << false << on;
    QTest::newRow("disabled off, plain look") << true << false << false << false << off;
    QTest::newRow("enabled ignores look") << true << true << true << false << on;
}

void tst_SelvaneButton::switchImage()
{
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, disabledLook);
    QFETCH(QString, image);

    QSelvaneSwitch toggle;
    toggle.setCheckable(checkable);
    toggle.setChecked(checked);
    toggle.setEnabled(enabled);
    toggle.setDisabledLook(disabledLook);
    // The chosen path is checked directly, without painting anything.
    QCOMPARE(toggle.imagePath(), image);
    // A click toggles only a checkable switch.
    if (enabled) {
        toggle.click();
        // QAbstractButton ignores setChecked on a button that is not checkable, so the
        // not-checkable row expects false both before and after the click.
        QCOMPARE(toggle.isChecked(), checkable ? !checked : false);
    }
}

void tst_SelvaneButton::switchPaintsItsImage()
{
    Stage stage;
    QSelvaneSwitch toggle(&stage);
    toggle.setCheckable(true);
    toggle.setChecked(true);
    toggle.resize(300, 140);
    const QImage shown = stage.shot(toggle);
    // Drawn from the pixmap a widget holds, so its edges round as the switch's do.
    const QPixmap image = ImageProbes::filePixmap(toggle.imagePath());
    if (image.isNull()) {
        // Without the image nothing is painted, and nothing breaks.
        for (const QPoint& p : {QPoint(150, 70), QPoint(0, 0), QPoint(299, 139)})
            QCOMPARE(shown.pixelColor(p), Back);
        return;
    }
    // The image stands centred at its natural size.
    const QPoint offset((300 - image.width()) / 2, (140 - image.height()) / 2);
    QVERIFY(offset.x() >= 0 && offset.y() >= 0);
    // The expected picture is built the same way, Back first and then the pixmap at the offset, so
    // semi-transparent edges blend onto Back just as they do on screen.
    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Back);
    QPainter(&expected).drawPixmap(offset, image);
    for (const QPoint& p : {QPoint(150, 70), QPoint(0, 0), QPoint(offset.x() + 5, 70),
                            QPoint(offset.x() + image.width() - 5, 70)})
        QCOMPARE(shown.pixelColor(p), expected.pixelColor(p));
}

void tst_SelvaneButton::switchDisabledLookRepaintsOnChange()
{
    QSelvaneSwitch toggle;
    toggle.resize(244, 102);
    toggle.setEnabled(false);
    PaintCounter counter(&toggle);
    toggle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toggle));
    QTRY_VERIFY(counter.count > 0);
    QCoreApplication::processEvents();
    // The baseline is taken after exposure and after draining pending events, so it includes every
    // paint caused by showing the window.
    const int before = counter.count;

    toggle.setDisabledLook(true); // unchanged
    QCoreApplication::processEvents();
    // Setting the value the switch already holds must schedule no repaint.
    QCOMPARE(counter.count, before);

    toggle.setDisabledLook(false);
    QVERIFY(!toggle.disabledLook());
    // A real change must repaint. QTRY waits because the update is delivered later through the
    // event loop.
    QTRY_VERIFY(counter.count > before);
}

QTEST_MAIN(tst_SelvaneButton)
#include "tst_selvanebutton.moc"
