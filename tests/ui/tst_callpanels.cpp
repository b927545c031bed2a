// The call tiles and the SIP account row: colours and pictograms by state
// (checked on the painted pixels), the numbers kept per network family, the
// module tile's outline, and device texts shown as plain text.

#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneButton.h"
#include "QSelvaneSipAccountPanel.h"
#include "QSelvaneVoiceCallPanel.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

// Counts the palette changes a widget receives.
class PaletteCounter : public QObject
{
public:
    explicit PaletteCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++count;
        return false;
    }
};

// Pixels of the area that differ from the colour.
int pixelsOtherThan(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != colour ? 1 : 0;
    }
    return count;
}

// Pixels of the text drawn in one line, in black on the colour, with nothing
// cut: what a label showing all of it must draw too.
int inkOfWholeLine(const QString& text, const QFont& font, const QColor& colour)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20,
                 QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 10 + metrics.ascent(), text);
    painter.end();
    return pixelsOtherThan(image, image.rect(), colour);
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The first and last rows of the area that hold a pixel other than the colour.
std::pair<int, int> inkRows(const QImage& image, const QRect& area, const QColor& colour)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (pixelsOtherThan(image, QRect(area.left(), y, area.width(), 1), colour) > 0) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

class tst_CallPanels : public QObject
{
    Q_OBJECT

private slots:
    void aoipTileColourAndPictogramFollowTheState_data();
    void aoipTileColourAndPictogramFollowTheState();
    void aoipTileRecoloursOnlyOnAChange();
    void aoipTileKeepsOneNumberPerFamily();
    void aoipTileShowsALongNumberWhole_data();
    void aoipTileShowsALongNumberWhole();
    void moduleTileDrawsItsOutlineOnly();
    void sipRowColourFollowsTheRegistration_data();
    void sipRowColourFollowsTheRegistration();
};

void tst_CallPanels::aoipTileColourAndPictogramFollowTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("pictogram");
    QTest::newRow("no call, no number") << 1 << QColor(170, 255, 170) << false;
    QTest::newRow("number ready") << 2 << QColor(Qt::green) << true;
    QTest::newRow("setting up") << 3 << QColor(Qt::yellow) << true;
    QTest::newRow("established") << 4 << QColor(Qt::red) << true;
    QTest::newRow("sync lost") << 5 << QColor(240, 101, 101) << true;
    QTest::newRow("releasing") << 6 << QColor(234, 177, 102) << false;
    QTest::newRow("off") << 0 << QColor(127, 127, 127) << false;
    QTest::newRow("unknown") << 9 << QColor(127, 127, 127) << false;
}

void tst_CallPanels::aoipTileColourAndPictogramFollowTheState()
{
    QFETCH(int, state);
    QFETCH(QColor, colour);
    QFETCH(bool, pictogram);
    QSelvaneAoIPCallPanel tile;
    tile.resize(620, 230);
    // From another state, so that every row is a change.
    tile.setCallState(state == 1 ? 2 : 1);
    tile.setCallState(state);
    QCOMPARE(tile.callState, state);

    const QImage image = tile.grab().toImage();
    QCOMPARE(image.pixelColor(310, 200), colour);
    QCOMPARE(image.pixelColor(600, 20), colour);
    // The pictogram sits in the top-left corner, inside the rounded outline.
    QCOMPARE(pixelsOtherThan(image, QRect(20, 20, 60, 60), colour) > 0, pictogram);
    QCOMPARE(tile.palette().color(QPalette::WindowText), QColor(Qt::black));
}

void tst_CallPanels::aoipTileRecoloursOnlyOnAChange()
{
    QSelvaneAoIPCallPanel tile;
    PaletteCounter counter(&tile);
    tile.setCallState(3);
    const int once = counter.count;
    QVERIFY(once > 0);
    tile.setCallState(3);
    QCOMPARE(counter.count, once);
}

void tst_CallPanels::aoipTileKeepsOneNumberPerFamily()
{
    QSelvaneAoIPCallPanel tile;
    tile.setRemoteNumber(QStringLiteral("sip:a@b"), 0);
    tile.setRemoteNumber(QStringLiteral("0612"), 1);
    tile.setRemoteNumber(QStringLiteral("+33 6"), 2);
    QCOMPARE(tile.remoteNumber(0), QStringLiteral("sip:a@b"));
    QCOMPARE(tile.remoteNumber(1), QStringLiteral("0612"));
    QCOMPARE(tile.remoteNumber(2), QStringLiteral("+33 6"));

    // A running call's number is shown, not kept.
    tile.setRemoteNumber(QStringLiteral("<b>caller</b>"), -1);
    QCOMPARE(tile.numberLabel->text(), QStringLiteral("<b>caller</b>"));
    QCOMPARE(tile.numberLabel->textFormat(), Qt::PlainText);
    QCOMPARE(tile.codingLabel->textFormat(), Qt::PlainText);
    QVERIFY(tile.remoteNumber(-1).isEmpty());
    QCOMPARE(tile.remoteNumber(0), QStringLiteral("sip:a@b"));

    tile.clearNumbers();
    for (int family = 0; family < 3; ++family)
        QVERIFY(tile.remoteNumber(family).isEmpty());
    QVERIFY(tile.numberLabel->text().isEmpty());
}

// A remote address has no space to wrap at. However long, the number stays
// inside the tile below the pictogram and is never cut at both ends: it
// breaks at any character, and what does not fit even then ends in an
// ellipsis after the first lines.
void tst_CallPanels::aoipTileShowsALongNumberWhole_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("whole");
    QTest::newRow("short") << QStringLiteral("sip:desk@10.0.0.9") << true;
    QTest::newRow("no break opportunity")
        << QStringLiteral("sip:newsroomcontributionstudiofour@broadcastcentre.example.net") << true;
    QTest::newRow("breaks at hyphens")
        << QStringLiteral("sip:outside-broadcast-van-7@media-gateway.northern-region.example.net")
        << true;
    QTest::newRow("longer than the tile holds")
        << QStringLiteral("sip:") + QString(150, QLatin1Char('w')) +
               QStringLiteral("@studio.example.net")
        << false;
}

void tst_CallPanels::aoipTileShowsALongNumberWhole()
{
    QFETCH(QString, number);
    QFETCH(bool, whole);
    const QColor ready(Qt::green);
    QSelvaneAoIPCallPanel tile;
    tile.setGeometry(0, 0, 620, 230);
    tile.setCodingText(QStringLiteral("OPUS 48kHz Stereo 64kbit/s"));
    tile.setCallState(2);
    tile.setRemoteNumber(number, 0);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QCOMPARE(tile.numberLabel->text(), number);

    // Inside the tile's margins, below the pictogram's corner.
    const QRect label = tile.numberLabel->geometry();
    QVERIFY2(QRect(10, 10, 600, 210).contains(label), qPrintable(rectText(label)));
    QVERIFY2(label.top() >= 85, qPrintable(rectText(label)));

    const QImage image = tile.grab().toImage();
    const int drawn = pixelsOtherThan(image, label, ready);
    const int full = inkOfWholeLine(number, tile.numberLabel->font(), ready);
    const auto [first, last] = inkRows(image, label, ready);
    QVERIFY(first > label.top());
    QVERIFY(last < label.bottom());
    if (whole) {
        // Every character drawn, on as many lines as it takes.
        QVERIFY2(qAbs(drawn - full) <= full / 30,
                 qPrintable(QStringLiteral("%1 of %2 pixels").arg(drawn).arg(full)));
    } else {
        // The lines the label holds, from the top of the number on.
        const int line = tile.numberLabel->fontMetrics().lineSpacing();
        QVERIFY2(last - first > 2 * line,
                 qPrintable(QStringLiteral("%1 to %2").arg(first).arg(last)));
        QVERIFY(drawn < full);
    }
}

void tst_CallPanels::moduleTileDrawsItsOutlineOnly()
{
    QSelvaneVoiceCallPanel tile(2);
    tile.resize(462, 190);
    tile.showState(TComMobileController::MobileReady);
    QCOMPARE(tile.stateLabel->palette().color(QPalette::WindowText), QColor(Qt::white));

    tile.setOutlineWidth(6);
    QImage image = tile.grab().toImage();
    QCOMPARE(image.pixelColor(4, 95), QColor(Qt::green));
    // The inside stays unpainted: the page's black shows through.
    QVERIFY(image.pixelColor(20, 95) != QColor(Qt::green));

    tile.setOutlineWidth(2);
    image = tile.grab().toImage();
    QVERIFY(image.pixelColor(4, 95) != QColor(Qt::green));
    QCOMPARE(image.pixelColor(1, 95), QColor(Qt::green));

    // An unknown state: grey outline, blank labels, the module named.
    tile.showState(TComMobileController::MobileUnknown);
    QCOMPARE(tile.stateLabel->text(), QStringLiteral(" "));
    QCOMPARE(tile.palette().brush(QPalette::Window).color(), QColor(127, 127, 127));
    QCOMPARE(tile.findChildren<QLabel*>().value(0)->text(), QStringLiteral("Module 2"));
}

void tst_CallPanels::sipRowColourFollowsTheRegistration_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("registered, IP") << 1 << QColor(Qt::green);
    QTest::newRow("registered, other") << 2 << QColor(0, 146, 64);
    QTest::newRow("refused") << 3 << QColor(Qt::red);
    QTest::newRow("idle") << 0 << QColor(127, 127, 127);
    QTest::newRow("unknown") << 7 << QColor(127, 127, 127);
}

void tst_CallPanels::sipRowColourFollowsTheRegistration()
{
    QFETCH(int, state);
    QFETCH(QColor, colour);
    QSelvaneSipAccountPanel row(1);
    QCOMPARE(row.size(), QSize(1178, 60));
    QCOMPARE(row.stateButton->geometry(), QRect(1098, 10, 80, 40));
    row.setAccountState(state == 3 ? 1 : 3);
    row.setAccountState(state);
    const QImage image = row.stateButton->grab().toImage();
    QCOMPARE(image.pixelColor(8, 20), colour);
    QCOMPARE(row.stateButton->text(), QStringLiteral("SIP"));

    row.setAccountText(QStringLiteral("<i>user</i>@registrar"));
    QCOMPARE(row.accountLabel->text(), QStringLiteral("<i>user</i>@registrar"));
    QCOMPARE(row.accountLabel->textFormat(), Qt::PlainText);
}

QTEST_MAIN(tst_CallPanels)
#include "tst_callpanels.moc"
