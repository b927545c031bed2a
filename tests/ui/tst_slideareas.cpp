// The sliding list: a press and release is one tap on the deepest widget
// under the pointer; a drag is no tap and scrolls in steps of at least 10
// pixels; the thin bar shows no handle for an empty range.

#include "QSelvaneSlideScroll.h"
#include "QSelvaneSlideWidget.h"
#include "ToolkitProbes.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The colours the slide bar paints: black wherever there is no handle and the accent for the
// handle, as scrollPixels checks pixel by pixel.
const QColor black(Qt::black);
const QColor accent(0, 162, 232);

// A list that records its taps, with rows of 60 pixels, each a frame holding
// a label, as the menu rows are built.
class TapList : public QSelvaneSlideWidget
{
public:
    // With 20 rows the content is 20 * 60 = 1200 pixels high. In row i the label covers x from 10
    // to 210 and y from 60*i+10 to 60*i+50.
    explicit TapList(int rows, QWidget* parent) : QSelvaneSlideWidget(parent)
    {
        for (int i = 0; i < rows; ++i) {
            auto* row = new QFrame;
            row->setFixedHeight(60);
            auto* text = new QLabel(QStringLiteral("Row %1").arg(i), row);
            text->setGeometry(10, 10, 200, 40);
            text->setObjectName(QStringLiteral("label%1").arg(i));
            contentLayout->addWidget(row);
        }
    }

    // Every widget passed to childClicked, in order, so a test can count taps and see which widget
    // each one hit.
    QList<QWidget*> taps;

protected:
    void childClicked(QWidget* child) override { taps << child; }
};

} // namespace

class TestSlideAreas : public QObject
{
    Q_OBJECT

private slots:
    void build();
    void gestures_data();
    void gestures();
    void tapFindsTheDeepestWidget();
    void contentThatFitsDoesNotScroll();
    void scrollPixels_data();
    void scrollPixels();
};

// A fresh list is idle: lastY is -1 and no click is pending. Its scrolled widget is the content
// widget, and its vertical bar is the slide bar, 10 pixels wide and without focus.
void TestSlideAreas::build()
{
    Host host;
    TapList list(3, &host);
    QCOMPARE(list.lastY(), -1);
    QVERIFY(!list.clickPending());
    QCOMPARE(list.widget(), list.contentWidget);
    QVERIFY(list.widgetResizable());
    QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(list.focusPolicy(), Qt::NoFocus);
    QVERIFY(qobject_cast<QSelvaneSlideScroll*>(list.verticalScrollBar()));
    QCOMPARE(list.verticalScrollBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 10);
    QCOMPARE(list.verticalScrollBar()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(list.contentLayout->count(), 3);
}

// The press is always at y=155. The first move only sets where the drag starts. Later moves scroll
// once they are 10 or more pixels from the last scroll point, and then by the whole distance: 150
// to 135 scrolls 15, while 150 to 125 in 1-pixel steps scrolls 10 at 140 and 10 at 130, leaves 5
// unscrolled and ends at 20.
void TestSlideAreas::gestures_data()
{
    QTest::addColumn<int>("start");        // the scroll value before the gesture
    QTest::addColumn<QList<int>>("moves"); // y of each move after the press at moves[0]
    QTest::addColumn<int>("value");        // the scroll value after the gesture
    QTest::addColumn<bool>("tap");

    QTest::newRow("press and release is a tap") << 0 << QList<int>{} << 0 << true;
    QTest::newRow("one move of any distance is still a tap") << 0 << QList<int>{150} << 0 << true;
    QTest::newRow("a second move of 1 pixel is a drag") << 0 << QList<int>{150, 149} << 0 << false;
    QTest::newRow("9 pixels scroll nothing") << 0 << QList<int>{150, 141} << 0 << false;
    QTest::newRow("10 pixels scroll 10") << 0 << QList<int>{150, 140} << 10 << false;
    QList<int> slow{150};
    for (int y = 149; y >= 125; --y)
        slow << y;
    QTest::newRow("25 pixels in 1-pixel moves scroll 10 twice") << 0 << slow << 20 << false;
    // From 100, a drag 60 pixels down scrolls back to 40. From 0 the same drag would leave the
    // range, so the value stays 0.
    QTest::newRow("dragging down scrolls back") << 100 << QList<int>{100, 160} << 40 << false;
    QTest::newRow("the range is kept") << 0 << QList<int>{100, 160} << 0 << false;
    // The area is 250 high, so y=-30 and y=300 lie outside it; such moves neither scroll nor let
    // the release count as a tap.
    QTest::newRow("above the area: no scroll, no tap") << 0 << QList<int>{150, -30} << 0 << false;
    QTest::newRow("below the area: no scroll, no tap") << 0 << QList<int>{150, 300} << 0 << false;
    QTest::newRow("the last position stays while outside")
        << 0 << QList<int>{150, 300, 135} << 15 << false;
}

void TestSlideAreas::gestures()
{
    QFETCH(int, start);
    QFETCH(QList<int>, moves);
    QFETCH(int, value);
    QFETCH(bool, tap);

    Host host;
    TapList list(20, &host);
    list.setGeometry(0, 0, 300, 250);
    QVERIFY(host.showExposed());
    QScrollBar* bar = list.verticalScrollBar();
    // The range ends where the last row meets the bottom: 1200 - 250 = 950.
    QCOMPARE(bar->maximum(), 20 * 60 - 250);
    bar->setValue(start);

    // The finger lands on a row's label, which passes the events on.
    QWidget* pressed = list.childAt(20, 155);
    QVERIFY(qobject_cast<QLabel*>(pressed));
    // Events go to the label itself, so list positions are mapped into its coordinates. At x=20,
    // y=155 the pointer is on row 2's label, which spans y 130 to 170.
    const auto inPressed = [&](int y) { return QPointF(pressed->mapFrom(&list, QPoint(20, y))); };
    sendMouse(pressed, QEvent::MouseButtonPress, inPressed(155));
    QVERIFY(list.clickPending());
    for (int y : moves)
        sendMouse(pressed, QEvent::MouseMove, inPressed(y));
    QCOMPARE(bar->value(), value);
    sendMouse(pressed, QEvent::MouseButtonRelease, inPressed(moves.isEmpty() ? 155 : moves.last()));
    // After any release the list is idle again, whether or not the gesture was a tap.
    QCOMPARE(list.lastY(), -1);
    QVERIFY(!list.clickPending());
    QCOMPARE(list.taps.size(), tap ? 1 : 0);
}

// Taps go to the deepest widget under the pointer as the viewport sees it, with the content at
// scroll 0.
void TestSlideAreas::tapFindsTheDeepestWidget()
{
    Host host;
    TapList list(2, &host);
    list.setGeometry(0, 0, 300, 250);
    QVERIFY(host.showExposed());

    // On a row's label: the label.
    sendMouse(list.viewport(), QEvent::MouseButtonPress, QPointF(20, 85));
    // A release half a pixel from the press is still a tap; y=85 lies in row 1's label, which
    // spans y 70 to 110.
    sendMouse(list.viewport(), QEvent::MouseButtonRelease, QPointF(20.4, 84.5));
    QCOMPARE(list.taps.size(), 1);
    QCOMPARE(list.taps[0]->objectName(), QStringLiteral("label1"));

    // On a row beside its label: the row; on empty content: the content.
    sendMouse(list.viewport(), QEvent::MouseButtonPress, QPointF(250, 30));
    sendMouse(list.viewport(), QEvent::MouseButtonRelease, QPointF(250, 30));
    sendMouse(list.viewport(), QEvent::MouseButtonPress, QPointF(100, 200));
    sendMouse(list.viewport(), QEvent::MouseButtonRelease, QPointF(100, 200));
    QCOMPARE(list.taps.size(), 3);
    QCOMPARE(list.taps[1]->parentWidget(), list.contentWidget);
    QCOMPARE(list.taps[2], list.contentWidget);

    // Any button taps.
    sendMouse(list.viewport(), QEvent::MouseButtonPress, QPointF(20, 25), Qt::RightButton);
    sendMouse(list.viewport(), QEvent::MouseButtonRelease, QPointF(20, 25), Qt::RightButton);
    QCOMPARE(list.taps.size(), 4);
    QCOMPARE(list.taps[3]->objectName(), QStringLiteral("label0"));
}

// Two rows make 120 pixels, less than the 250-pixel area, so the range is empty and the bar
// hidden. The 100-pixel drag moves nothing, and being a drag it is no tap either.
void TestSlideAreas::contentThatFitsDoesNotScroll()
{
    Host host;
    TapList list(2, &host);
    list.setGeometry(0, 0, 300, 250);
    QVERIFY(host.showExposed());
    QVERIFY(!list.verticalScrollBar()->isVisible());
    sendMouse(list.viewport(), QEvent::MouseButtonPress, QPointF(20, 200));
    for (int y : {200, 150, 100})
        sendMouse(list.viewport(), QEvent::MouseMove, QPointF(20, y));
    sendMouse(list.viewport(), QEvent::MouseButtonRelease, QPointF(20, 100));
    QCOMPARE(list.verticalScrollBar()->value(), 0);
    QVERIFY(list.taps.isEmpty());
}

void TestSlideAreas::scrollPixels_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("handleTop"); // -1: no handle

    // A bar 100 high: the handle is 20 high, its top at 80 * value / maximum.
    QTest::newRow("empty range: no handle") << 0 << 0 << -1;
    QTest::newRow("top") << 50 << 0 << 0;
    // For the middle, 80 * 25 / 50 = 40, so rows 40 to 59 show the handle.
    QTest::newRow("middle") << 50 << 25 << 40;
    QTest::newRow("end") << 50 << 50 << 80;
}

void TestSlideAreas::scrollPixels()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, handleTop);

    Host host;
    QSelvaneSlideScroll bar(&host);
    bar.setGeometry(0, 0, 10, 100);
    bar.setRange(0, maximum);
    bar.setValue(value);
    // grab() paints the bar into an image, and the column x=5 is read for each of its 100 rows.
    const QImage image = bar.grab().toImage();
    for (int y = 0; y < 100; ++y) {
        // Rows from handleTop up to, but not including, handleTop + 20 are the handle; with
        // handleTop -1 no row is.
        const bool handle = handleTop >= 0 && y >= handleTop && y < handleTop + 20;
        QCOMPARE(image.pixelColor(5, y), handle ? accent : black);
    }
}

QTEST_MAIN(TestSlideAreas)
#include "tst_slideareas.moc"
