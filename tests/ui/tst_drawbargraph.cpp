// The waveform view: what it paints (checked on grab() at the pixels that
// matter), how it loads and zooms, the signals of a press and a wheel turn,
// and the queries the editor page asks of it.
#include "PeakFileWriter.h"
#include "waveform/DrawBarGraph.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// The colours are compared with the alpha masked off, so only their red, green and blue values
// matter.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(202, 202, 202);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);

// An expected colour at one view coordinate, on the 1000 by 150 image that render produces.
struct Pixel
{
    int x;
    int y;
    QRgb colour;
};
using Pixels = QVector<Pixel>;

// Extents that do not change along the recording: up 20 and down 30 on the
// first channel, up 40 and down 10 on the second.
QByteArray flatFile(qint64 lengthMs, int levels)
{
    // Each level gets columnsAt columns of four bytes each, one byte per extent, and the same four
    // bytes repeat in every column.
    std::vector<quint32> sizes;
    QByteArray data;
    for (int level = 0; level < levels; ++level) {
        const qint64 columns = peakfile::columnsAt(lengthMs, level);
        sizes.push_back(quint32(columns * 4));
        for (qint64 k = 0; k < columns; ++k)
            data.append("\x14\x1e\x28\x0a", 4);
    }
    // The header is built from the per-level byte sizes and prepended, so the level data follow it
    // in order from level 0 upward.
    return peakfile::header(2, sizes) + data;
}

// Extents that tell every column, level and channel apart (and stay below
// y = 10 of the view).
int smallValue(int level, qint64 k, int v)
{
    // For example, level 2, column 1 and value 3 give (14 + 3 + 15) % 60 = 32. Results for
    // non-negative inputs always fall between 0 and 59.
    return int((level * 7 + k * 3 + v * 5) % 60);
}

QByteArray varyingFile(qint64 lengthMs, int levels)
{
    std::vector<quint32> sizes;
    QByteArray data;
    for (int level = 0; level < levels; ++level) {
        const qint64 columns = peakfile::columnsAt(lengthMs, level);
        sizes.push_back(quint32(columns * 4));
        for (qint64 k = 0; k < columns; ++k) {
            // The four bytes per column are indexed 0 to 3. paintProject reads indices 0 and 1 as
            // the first channel's upper and lower extents, and 2 and 3 as the second channel's.
            for (int v = 0; v < 4; ++v)
                data.append(char(smallValue(level, k, v)));
        }
    }
    return peakfile::header(2, sizes) + data;
}

QString colourName(QRgb c)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The pixels that differ from what is expected, as text.
QString wrongPixels(const QImage& image, const Pixels& pixels)
{
    QStringList wrong;
    for (const Pixel& p : pixels) {
        // The alpha byte is masked off on both sides, so only red, green and blue are compared.
        const QRgb actual = image.pixel(p.x, p.y) & 0xffffff;
        if (actual != (p.colour & 0xffffff))
            wrong << QStringLiteral("%1,%2 is %3 not %4")
                         .arg(p.x)
                         .arg(p.y)
                         .arg(colourName(actual), colourName(p.colour));
    }
    // The result is empty when every pixel matches, so QCOMPARE against an empty QString prints
    // the list of wrong pixels when it fails.
    return wrong.join(QStringLiteral("; "));
}

QImage render(DrawBarGraph& view)
{
    // Every pixel table assumes this size. Converting to RGB32 gives image.pixel the same format
    // for every grab.
    view.resize(1000, 150);
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A parent with the editor page's receivers.
class Receiver : public QWidget
{
    Q_OBJECT
public:
    // clicks gets one view id per click report, and wheels gets one list of view id, steps and
    // factor per wheel report.
    QList<int> clicks;
    QList<QList<int>> wheels;
public slots:
    // pressReportsTheView and wheel check these lists, so these slot names and signatures are what
    // the view must reach on its parent.
    void receiveCustomMessage_ChildIsClic(int viewId) { clicks << viewId; }
    void receiveCustomMessage_ChildIsWheeled(int viewId, int steps, int factor)
    {
        wheels << QList<int>{viewId, steps, factor};
    }
};

} // namespace

// These declarations let QTest::addColumn and QFETCH hold the pixel tables and the mark texts of
// addMark_data.
Q_DECLARE_METATYPE(Pixels)
Q_DECLARE_METATYPE(std::string)

class tst_DrawBarGraph : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void paintFile_data();
    void paintFile();
    void paintProject();
    void projectIsComposedOnlyWhenItChanges();
    void emptyViews();
    void longRecordingOpensAtItsHighestLevel();
    void initialZoom_data();
    void initialZoom();
    void zoomOperations();
    void levelForSeconds_data();
    void levelForSeconds();
    void zoomFactorOf();
    void pressReportsTheView();
    void wheel_data();
    void wheel();
    void addMark_data();
    void addMark();
    void boundaries_data();
    void boundaries();
    void marksAndPositions();
    void lengthsAndElements();
    void names();
    void channels();

private:
    // One temporary directory serves every test function, because QtTest makes one test object.
    // Later writes of the same name overwrite earlier files.
    QTemporaryDir dir;
    // The folder passed to the views always ends in '/'.
    std::string folder() const { return dir.path().toStdString() + "/"; }
    void write(const QString& name, const QByteArray& bytes)
    {
        // A failing QVERIFY here returns only from write, and the calling test then goes on to its
        // next line.
        QVERIFY(peakfile::writeFile(QDir(dir.path()).filePath(name), bytes));
    }
    std::unique_ptr<DrawBarGraph> fileView(const std::string& name)
    {
        // Folder, mode, id and source are set first, and reload then loads the file and picks its
        // zoom level.
        auto view = std::make_unique<DrawBarGraph>();
        view->setFolder(folder());
        view->setFileMode();
        view->setViewId(1);
        view->setSource(name);
        view->reload();
        return view;
    }
};

void tst_DrawBarGraph::init()
{
    QVERIFY(dir.isValid());
}

void tst_DrawBarGraph::paintFile_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QList<int>>("marks"); // ms
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("unselected");
    QTest::addColumn<int>("fileStart");
    QTest::addColumn<Pixels>("pixels");

    // In every row, fileStart equals 500 minus the cursor divided by the level's zoom factor. For
    // example, a cursor of 400 ms at level 1 (factor 2) is column 200, so fileStart is 300. At
    // level 3 a cursor of 8000 is column 1000, giving -500.
    QTest::newRow("cursor 0 at level 1")
        << qint64(1000) << 2 << 1 << 0 << QList<int>() << false << false << 500
        << Pixels{{1, 75, kMagenta}, {495, 75, kMagenta}, {300, 74, kWhite},  {300, 76, kWhite},
                  {496, 10, kRed},   {498, 10, kRed},     {500, 140, kRed},   {501, 75, kBlack},
                  {501, 55, kBlack}, {501, 54, kWhite},   {700, 105, kBlack}, {700, 106, kWhite},
                  {995, 75, kBlack}, {995, 10, kWhite},   {996, 10, kBlue},   {999, 140, kBlue}};
    QTest::newRow("start, end and a mark")
        << qint64(1000) << 2 << 1 << 400 << QList<int>{200} << false << false << 300
        << Pixels{{250, 75, kMagenta}, {250, 74, kWhite}, {296, 10, kBlue},  {300, 10, kBlue},
                  {301, 10, kWhite},   {302, 55, kBlack}, {302, 54, kWhite}, {398, 10, kBlue},
                  {398, 140, kBlue},   {498, 10, kRed},   {798, 10, kBlue},  {802, 75, kBlack},
                  {802, 74, kWhite},   {900, 75, kBlack}, {999, 75, kBlack}};
    QTest::newRow("second channel")
        << qint64(1000) << 2 << 1 << 0 << QList<int>() << true << false << 500
        << Pixels{{600, 35, kBlack}, {600, 34, kWhite}, {600, 85, kBlack}, {600, 86, kWhite}};
    // A fileStart of -500 puts columns 500 to 1499 of this 16000 ms file at view x 0 to 999.
    QTest::newRow("level 3, cursor 8000: columns 500 to 1499")
        << qint64(16000) << 4 << 3 << 8000 << QList<int>{4000, 7000} << false << false << -500
        << Pixels{{1, 75, kBlack},   {1, 54, kWhite},  {298, 10, kWhite}, {498, 10, kRed},
                  {873, 10, kWhite}, {373, 10, kBlue}, {998, 10, kWhite}};
    QTest::newRow("300 columns drawn to column 1001")
        << qint64(300) << 1 << 0 << 900 << QList<int>() << false << false << -400
        << Pixels{{1, 75, kBlack},   {1, 74, kWhite},     {601, 75, kBlack},
                  {601, 74, kWhite}, {602, 75, kMagenta}, {999, 75, kMagenta}};
    QTest::newRow("unselected look")
        << qint64(1000) << 2 << 1 << 0 << QList<int>() << false << true << 500
        << Pixels{{300, 74, kGrey}, {700, 10, kGrey}, {300, 75, kMagenta}, {700, 75, kBlack}};
}

void tst_DrawBarGraph::paintFile()
{
    QFETCH(qint64, length);
    QFETCH(int, levels);
    QFETCH(int, level);
    QFETCH(int, cursor);
    QFETCH(QList<int>, marks);
    QFETCH(bool, second);
    QFETCH(bool, unselected);
    QFETCH(int, fileStart);
    QFETCH(Pixels, pixels);
    write(QStringLiteral("rec.dat"), flatFile(length, levels));

    auto view = fileView("rec.dat");
    // The level is set before refresh, so the tracks are loaded at that level rather than at the
    // initial one.
    view->setZoomLevel(level);
    QCOMPARE(view->zoomLevel(), level);
    view->setFirstChannel(!second);
    view->refresh();
    for (const int ms : marks)
        QVERIFY(view->addMark(std::to_string(ms * 48)));
    if (unselected)
        view->markUnselected();
    view->setCursorPosition(cursor);
    const QImage image = render(*view);
    // fileStart is checked only after render, once the grab has painted the view.
    QCOMPARE(view->fileStart(), fileStart);
    QCOMPARE(wrongPixels(image, pixels), QString());
}

// Two elements, the second from the other channel and further into the
// recording, at level 2: 250 and 125 columns after the cursor column.
void tst_DrawBarGraph::paintProject()
{
    write(QStringLiteral("src.dat"), varyingFile(4000, 4));
    DrawBarGraph view(0, nullptr);
    view.setProjectMode();
    view.setViewId(2);
    view.setFolder(folder());
    // Both elements are given as start and end samples and a channel. The first covers 0 to 1000
    // ms of channel 0 and the second 2000 to 2500 ms of channel 1, which at 4 ms per column (level
    // 2) are 250 and 125 columns.
    view.addElement("src.dat", 0, 48000, 0);
    view.addElement("src.dat", 96000, 120000, 1);
    view.reload();
    // reload picked level 1 for this 1500 ms project by itself, so setZoomLevel below is what
    // makes it level 2.
    QCOMPARE(view.zoomLevel(), 1);
    view.setZoomLevel(2);
    QCOMPARE(view.zoomLevel(), 2);
    // 24000 samples is 500 ms, which is column 125 at level 2.
    QVERIFY(view.addMark("24000"));
    const QImage image = render(view);

    QCOMPARE(view.projectStart(), 500);
    QCOMPARE(view.projectOrigin(), 500);
    QCOMPARE(view.tracks().separatorCount(), 2);
    QCOMPARE(view.tracks().separatorStart(0), qint64(250));
    QCOMPARE(view.tracks().separatorStart(1), qint64(125));
    const WaveTrack& composite = *view.tracks().track(0);
    QCOMPARE(composite.upperCount(), qint64(375));
    for (qint64 c = 0; c < 250; ++c) {
        QCOMPARE(composite.upperAt(c), smallValue(2, c, 0));
        QCOMPARE(composite.lowerAt(c), smallValue(2, c, 1));
    }
    for (qint64 c = 0; c < 125; ++c) {
        // The second element starts 2000 ms into the source, which is column 500 at level 2. That
        // is why its columns read smallValue at 500 + c, with bytes 2 and 3 for the other channel.
        QCOMPARE(composite.upperAt(250 + c), smallValue(2, 500 + c, 2));
        QCOMPARE(composite.lowerAt(250 + c), smallValue(2, 500 + c, 3));
    }
    const Pixels pixels{{300, 75, kMagenta}, {300, 10, kWhite},   {498, 10, kRed},
                        {623, 10, kBlue},    {750, 10, kMagenta}, {750, 140, kMagenta},
                        {749, 10, kWhite},   {751, 10, kWhite},   {872, 10, kBlue},
                        {875, 75, kBlue},    {876, 75, kMagenta}, {999, 75, kMagenta}};
    QCOMPARE(wrongPixels(image, pixels), QString());
}

// The composite track is derived data: rebuilt when the project or the zoom
// level changed, never because of a paint alone.
void tst_DrawBarGraph::projectIsComposedOnlyWhenItChanges()
{
    write(QStringLiteral("src.dat"), varyingFile(4000, 4));
    DrawBarGraph view(0, nullptr);
    view.setProjectMode();
    view.setFolder(folder());
    view.addElement("src.dat", 0, 48000, 0);
    view.reload();
    render(view);
    // changeCount is recorded once the first render has composed the project. Moving the cursor
    // and painting twice must leave it unchanged.
    const quint64 composed = view.tracks().changeCount();
    view.setCursorPosition(700);
    render(view);
    render(view);
    QCOMPARE(view.tracks().changeCount(), composed);
    // One second of source at level 1 (2 ms per column) gives 500 columns.
    QCOMPARE(view.tracks().columnCount(), qint64(500));

    view.addElement("src.dat", 48000, 96000, 0);
    view.refresh();
    render(view);
    // A second one-second element doubles this to 1000 columns and adds a second separator.
    QCOMPARE(view.tracks().columnCount(), qint64(1000));
    QCOMPARE(view.tracks().separatorCount(), 2);

    view.setZoomLevel(3);
    render(view);
    // The same 2000 ms at level 3 (8 ms per column) gives 250 columns.
    QCOMPARE(view.tracks().columnCount(), qint64(250));

    view.clearTracks();
    render(view);
    // The test expects 250 columns again after clearTracks and a render, since the project's
    // elements and level are unchanged.
    QCOMPARE(view.tracks().columnCount(), qint64(250));
}

void tst_DrawBarGraph::emptyViews()
{
    for (const bool fileMode : {true, false}) {
        DrawBarGraph view;
        if (fileMode)
            view.setFileMode();
        else
            view.setProjectMode();
        view.resetPositions();
        // A mark added to a view with no content is not drawn: x 548 stays white, and only the
        // cursor's red at 498 shows.
        view.addMark("48000");
        view.reload();
        const QImage image = render(view);
        QCOMPARE(wrongPixels(image, {{100, 75, kWhite}, {548, 10, kWhite}, {498, 10, kRed}}),
                 QString());
        QCOMPARE(view.positionKind(0), int(DrawBarGraph::StartWithoutContent));
        QCOMPARE(view.totalLength(), qint64(0));
    }
}

// Longer than 8192 s asks for level 15, which no peak file has: the view
// stays at the file's highest level and keeps the recording's real length.
void tst_DrawBarGraph::longRecordingOpensAtItsHighestLevel()
{
    // Three hours is 10,800,000 ms. Levels 0 to 14, fifteen in all, are described in the header
    // below.
    const qint64 length = 3 * 3600 * 1000;
    std::vector<quint32> sizes;
    // The running total starts at the header's size and adds each level's bytes, so it ends as the
    // size of a complete file.
    qint64 total = peakfile::kDataOffset;
    for (int level = 0; level < 15; ++level) {
        sizes.push_back(quint32(peakfile::columnsAt(length, level) * 4));
        total += sizes.back();
    }
    // Sparse: only the header is written; the levels read as zeros.
    QFile file(QDir(dir.path()).filePath(QStringLiteral("long.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(peakfile::header(2, sizes)), qint64(peakfile::kDataOffset));
    // resize extends the file with zero bytes up to the full size, so every level reads as
    // silence.
    QVERIFY(file.resize(total));
    file.close();

    auto view = fileView("long.dat");
    QCOMPARE(view->initialZoomLevel(), 14);
    QCOMPARE(view->zoomLevel(), 14);
    QVERIFY(view->isAtHighestLevel());
    QCOMPARE(view->fileLength(), length);
    // The numbers checked in file mode are one more than the level's columns (level 13 below), or
    // 1001 when that would be fewer, as at level 14 here.
    QCOMPARE(view->tracks().columnCount(), qint64(1001));
    view->zoomIn();
    QCOMPARE(view->zoomLevel(), 13);
    QCOMPARE(view->fileLength(), length);
    QCOMPARE(view->tracks().columnCount(), peakfile::columnsAt(length, 13) + 1);
    view->zoomOut();
    view->zoomOut();
    QCOMPARE(view->zoomLevel(), 14);
    // Asking for a level beyond the file's last one leaves the view at 14, and its length is
    // unchanged.
    view->setZoomLevel(15);
    QCOMPARE(view->zoomLevel(), 14);
    QCOMPARE(view->fileLength(), length);
}

void tst_DrawBarGraph::initialZoom_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("level");
    // In every row, level is initial plus one, capped at the file's last level. For example, one
    // minute gives initial 6, so 7 with 15 levels but 3 with four.
    QTest::newRow("one second") << qint64(1000) << 15 << 0 << 1;
    QTest::newRow("one minute") << qint64(60000) << 15 << 6 << 7;
    QTest::newRow("one minute, four levels") << qint64(60000) << 4 << 6 << 3;
    QTest::newRow("100 ms, one level") << qint64(100) << 1 << 0 << 0;
}

void tst_DrawBarGraph::initialZoom()
{
    QFETCH(qint64, length);
    QFETCH(int, levels);
    QFETCH(int, initial);
    QFETCH(int, level);
    QVERIFY(writeSyntheticPeakFile(dir.path(), QStringLiteral("rec.dat"), length, levels));
    auto view = fileView("rec.dat");
    QCOMPARE(view->initialZoomLevel(), initial);
    QCOMPARE(view->zoomLevel(), level);
    QCOMPARE(view->fileLength(), length);

    // Later reloads keep the level until the initial zoom is asked again.
    view->setZoomLevel(0);
    view->refresh();
    QCOMPARE(view->zoomLevel(), 0);
    view->clearInitialZoom();
    view->refresh();
    QCOMPARE(view->zoomLevel(), level);
}

void tst_DrawBarGraph::zoomOperations()
{
    QVERIFY(writeSyntheticPeakFile(dir.path(), QStringLiteral("rec.dat"), 20000, 6));
    auto view = fileView("rec.dat");
    // Twenty seconds gives an initial level of 5, which is also the last of six levels, so the
    // view starts at its highest level.
    QCOMPARE(view->zoomLevel(), 5);
    QVERIFY(view->isAtHighestLevel());
    QVERIFY(!view->isAtLowestLevel());
    // Zooming out at the highest level and zooming in at level 0 both leave the level unchanged.
    view->zoomOut();
    QCOMPARE(view->zoomLevel(), 5);
    view->zoomIn();
    QCOMPARE(view->zoomLevel(), 4);
    // The factor at level 4 is 2 to the power 4.
    QCOMPARE(view->zoomFactor(), 16);
    QVERIFY(!view->isAtHighestLevel());
    view->setZoomLevel(1);
    QCOMPARE(view->zoomLevel(), 1);
    // At level 1, 20000 ms is 10000 columns, plus one.
    QCOMPARE(view->tracks().columnCount(), qint64(10001));
    view->zoomIn();
    QCOMPARE(view->zoomLevel(), 0);
    QVERIFY(view->isAtLowestLevel());
    view->zoomIn();
    QCOMPARE(view->zoomLevel(), 0);
    view->zoomToFit();
    QCOMPARE(view->zoomLevel(), 5);
    QCOMPARE(view->tracks().columnCount(), qint64(1001));
    QCOMPARE(view->fileLength(), qint64(20000));

    // The file goes away: the view keeps what it showed.
    QVERIFY(QFile::remove(QDir(dir.path()).filePath(QStringLiteral("rec.dat"))));
    view->setZoomLevel(0);
    QCOMPARE(view->zoomLevel(), 5);
    QCOMPARE(view->tracks().columnCount(), qint64(1001));
}

void tst_DrawBarGraph::levelForSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("level");
    // Each row expects the smallest level whose factor, 2 to the level, reaches the seconds.
    // Values up to 1 give 0. For example, 65 s needs 128, level 7, while 64 s fits level 6.
    const QList<QPair<int, int>> rows{{-5, 0},    {0, 0},      {1, 0},     {2, 1},     {3, 2},
                                      {4, 2},     {5, 3},      {8, 3},     {9, 4},     {60, 6},
                                      {64, 6},    {65, 7},     {4096, 12}, {4097, 13}, {8192, 13},
                                      {8193, 14}, {10000, 14}, {10800, 14}};
    for (const auto& row : rows)
        QTest::addRow("%d s", row.first) << row.first << row.second;
}

void tst_DrawBarGraph::levelForSeconds()
{
    QFETCH(int, seconds);
    QFETCH(int, level);
    QCOMPARE(DrawBarGraph::levelForSeconds(seconds), level);
}

void tst_DrawBarGraph::zoomFactorOf()
{
    // The factor is 2 to the level from 0 to 17. Below 0 or above 17 it is 1.
    QCOMPARE(DrawBarGraph::zoomFactorOf(0), 1);
    QCOMPARE(DrawBarGraph::zoomFactorOf(1), 2);
    QCOMPARE(DrawBarGraph::zoomFactorOf(14), 16384);
    QCOMPARE(DrawBarGraph::zoomFactorOf(17), 131072);
    QCOMPARE(DrawBarGraph::zoomFactorOf(18), 1);
    QCOMPARE(DrawBarGraph::zoomFactorOf(-3), 1);
}

void tst_DrawBarGraph::pressReportsTheView()
{
    Receiver page;
    auto* view = new DrawBarGraph(&page);
    view->setViewId(2);
    view->resize(1000, 150);
    QSignalSpy spy(view, &DrawBarGraph::sendCustomMessage_IsClic);
    // Both buttons and any position report the click, each with the view's id.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(990, 140));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
    // Both clicks reached the parent's slot as well as the spy.
    QCOMPARE(page.clicks, (QList<int>{2, 2}));

    // A parent without the receivers gets no connection and no complaint.
    QWidget plain;
    DrawBarGraph orphan(&plain);
    QSignalSpy orphanSpy(&orphan, &DrawBarGraph::sendCustomMessage_IsClic);
    QTest::mousePress(&orphan, Qt::LeftButton);
    QCOMPARE(orphanSpy.count(), 1);
}

void tst_DrawBarGraph::wheel_data()
{
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("steps");
    // Angle deltas are in eighths of a degree, 120 per notch. Half a notch still counts as one
    // step, a sideways turn as none, and any pixel delta, as from a touchpad, gives 0 steps.
    QTest::newRow("one notch up") << QPoint() << QPoint(0, 120) << 1;
    QTest::newRow("one notch down") << QPoint() << QPoint(0, -120) << -1;
    QTest::newRow("half a notch") << QPoint() << QPoint(0, 60) << 1;
    QTest::newRow("three notches") << QPoint() << QPoint(0, 360) << 3;
    QTest::newRow("sideways") << QPoint() << QPoint(120, 0) << 0;
    QTest::newRow("touchpad") << QPoint(0, 5) << QPoint(0, 120) << 0;
}

void tst_DrawBarGraph::wheel()
{
    QFETCH(QPoint, pixels);
    QFETCH(QPoint, angle);
    QFETCH(int, steps);
    Receiver page;
    auto* view = new DrawBarGraph(&page);
    view->setViewId(1);
    // The QWheelEvent arguments are position, global position, pixel delta, angle delta, buttons,
    // modifiers, scroll phase and whether the direction is inverted.
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
    // The event is accepted even when it yields 0 steps, and exactly one report reaches the
    // parent, always with factor 1.
    QVERIFY(event.isAccepted());
    QCOMPARE(page.wheels, (QList<QList<int>>{{1, steps, 1}}));
}

void tst_DrawBarGraph::addMark_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("added");
    QTest::addColumn<qint64>("position");
    QTest::newRow("plain") << std::string("96000") << true << qint64(96000);
    // Leading blanks and one sign are allowed, and trailing text is ignored. A value outside the
    // int range, an empty text, a text with no digits or a second sign all leave no mark.
    QTest::newRow("trailing text") << std::string("96000x") << true << qint64(96000);
    QTest::newRow("leading blanks and sign") << std::string(" \t+48") << true << qint64(48);
    QTest::newRow("negative") << std::string("-48") << true << qint64(-48);
    QTest::newRow("int maximum") << std::string("2147483647") << true << qint64(2147483647);
    QTest::newRow("int minimum") << std::string("-2147483648") << true << qint64(-2147483648LL);
    QTest::newRow("beyond int") << std::string("2147483648") << false << qint64(0);
    QTest::newRow("far beyond") << std::string("99999999999999999999999") << false << qint64(0);
    QTest::newRow("empty") << std::string() << false << qint64(0);
    QTest::newRow("no digits") << std::string("abc") << false << qint64(0);
    QTest::newRow("lone sign") << std::string("-") << false << qint64(0);
    QTest::newRow("two signs") << std::string("+-5") << false << qint64(0);
}

void tst_DrawBarGraph::addMark()
{
    QFETCH(std::string, text);
    QFETCH(bool, added);
    QFETCH(qint64, position);
    DrawBarGraph view;
    QCOMPARE(view.addMark(text), added);
    QCOMPARE(view.markCount(), added ? 1 : 0);
    if (added)
        QCOMPARE(view.markPosition(0), position);
}

void tst_DrawBarGraph::boundaries_data()
{
    QTest::addColumn<QList<int>>("marks");    // ms, in the order added
    QTest::addColumn<QList<int>>("elements"); // lengths in samples
    QTest::addColumn<int>("from");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("previous");
    const QList<int> twoMarks{1000, 3000};
    QTest::newRow("before the first mark")
        << twoMarks << QList<int>() << 500 << qint64(1000) << qint64(0);
    QTest::newRow("on the first mark")
        << twoMarks << QList<int>() << 1000 << qint64(3000) << qint64(0);
    QTest::newRow("between") << twoMarks << QList<int>() << 2000 << qint64(3000) << qint64(1000);
    QTest::newRow("on the last mark")
        << twoMarks << QList<int>() << 3000 << qint64(3000) << qint64(1000);
    QTest::newRow("after the last mark")
        << twoMarks << QList<int>() << 5000 << qint64(3000) << qint64(3000);
    QTest::newRow("nothing") << QList<int>() << QList<int>() << 500 << qint64(0) << qint64(0);
    // Element ends are boundaries too: the elements end at 1000 and 3000 ms. From 1000, an end at
    // exactly 1000 is neither next nor previous, so the marks at 2500 and 500 are returned.
    QTest::newRow("marks and element ends")
        << QList<int>{2500, 500} << QList<int>{48000, 96000} << 1000 << qint64(2500) << qint64(500);
    QTest::newRow("a mark on an element end")
        << QList<int>{1000} << QList<int>{48000, 96000} << 1000 << qint64(3000) << qint64(0);
}

void tst_DrawBarGraph::boundaries()
{
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, elements);
    QFETCH(int, from);
    QFETCH(qint64, next);
    QFETCH(qint64, previous);
    DrawBarGraph view;
    view.setProjectMode();
    for (const int ms : marks)
        view.addMark(std::to_string(ms * 48));
    // The elements are laid end to end, each starting at the previous one's end sample.
    qint64 at = 0;
    for (const int length : elements) {
        view.addElement("x.dat", at, at + length, 0);
        at += length;
    }
    QCOMPARE(view.nextBoundary(from), next);
    QCOMPARE(view.previousBoundary(from), previous);
}

void tst_DrawBarGraph::marksAndPositions()
{
    DrawBarGraph view;
    view.setProjectMode();
    view.addElement("a.dat", 0, 96000, 0);
    // a.dat lasts 2000 ms and b.dat 3000 ms, so the project ends at 5000.
    view.addElement("b.dat", 0, 144000, 0); // the project is 5000 ms
    view.addMark("144000");                 // 3000 ms, added first
    view.addMark("48000");                  // 1000 ms
    view.addMark("0");
    view.addMark("48000");

    QCOMPARE(view.positionKind(0), int(DrawBarGraph::StartWithContent));
    QCOMPARE(view.positionKind(5000), int(DrawBarGraph::EndPosition));
    QCOMPARE(view.positionKind(1000), int(DrawBarGraph::MarkPosition));
    QCOMPARE(view.positionKind(1001), int(DrawBarGraph::PlainPosition));
    QCOMPARE(view.markNumberAt(0), -1);
    QCOMPARE(view.markNumberAt(5000), -1);
    // markNumberAt counts from 1 in the order the marks were added. The mark at 1000 is the second
    // one added, so it gives 2, and the repeated 48000 does not change this.
    QCOMPARE(view.markNumberAt(1000), 2);
    QCOMPARE(view.markNumberAt(3000), 1);
    QCOMPARE(view.markNumberAt(2000), -1);

    // The marks are walked in the order they were added.
    QCOMPARE(view.nextMarkIndex(2000), 0);
    // 4 is the mark count. Here it means that no mark was found after the position.
    QCOMPARE(view.nextMarkIndex(3000), 4);
    QCOMPARE(view.nextMarkIndex(4000), 4);
    QCOMPARE(view.previousMarkIndex(3000, true), 0);
    QCOMPARE(view.previousMarkIndex(3000, false), 0);
    QCOMPARE(view.previousMarkIndex(500, true), 0);
    QCOMPARE(view.markIndexAfter(1000, 1), 0);
    QCOMPARE(view.markPosition(1), qint64(48000));
    QCOMPARE(view.markPosition(4), qint64(-1));
    QCOMPARE(view.markPosition(-1), qint64(-1));
    // This is the position of mark 0, the one added first at 144000. Index 0 has no mark before
    // it, and index 5 is out of range.
    QCOMPARE(view.markPositionBefore(1), qint64(144000));
    QCOMPARE(view.markPositionBefore(0), qint64(-1));
    QCOMPARE(view.markPositionBefore(5), qint64(-1));

    std::vector<qint64> boundaries{7, 8, 9};
    view.collectBoundaries(boundaries);
    // The earlier contents 7, 8 and 9 are replaced, not appended to. The result is ascending and
    // keeps the repeated mark at 1000 twice.
    QCOMPARE(boundaries, (std::vector<qint64>{0, 1000, 1000, 2000, 3000, 5000}));

    view.clearMarks();
    QCOMPARE(view.markCount(), 0);
    QCOMPARE(view.positionKind(3000), int(DrawBarGraph::PlainPosition));

    DrawBarGraph empty;
    empty.setFileMode();
    QCOMPARE(empty.positionKind(0), int(DrawBarGraph::StartWithoutContent));
    empty.setSource("rec.dat");
    QCOMPARE(empty.positionKind(0), int(DrawBarGraph::StartWithContent));
}

void tst_DrawBarGraph::lengthsAndElements()
{
    DrawBarGraph view;
    view.setProjectMode();
    view.addElement("a.dat", 0, 48000, 0);
    view.addElement("b.dat", 1000, 97100, 1);
    view.addElement("c.dat", 4800, 9600, 0);
    QCOMPARE(view.elementEndTime(0), qint64(1000));
    // Each element adds its whole milliseconds: 48000 samples is 1000 ms, 96100 is 2002 and 4800
    // is 100, so the end of element 2 is 3102 ms.
    QCOMPARE(view.elementEndTime(2), qint64(3102));
    QCOMPARE(view.elementEndTime(3), qint64(0));
    QCOMPARE(view.elementEndTime(-1), qint64(0));
    QCOMPARE(view.projectLength(), qint64(3102));
    QCOMPARE(view.totalLength(), qint64(3102));
    QCOMPARE(view.elementLength(1), qint64(96100));
    QCOMPARE(view.elementLength(3), qint64(0));

    view.setCurrentElement(1);
    QCOMPARE(view.currentElement(), 1);
    QCOMPARE(view.elementStart(), qint64(1000));
    QCOMPARE(view.elementEnd(), qint64(97100));
    QVERIFY(!view.isElementFirstChannel());
    view.setSelectedElement(2);
    QCOMPARE(view.selectedElement(), 2);
    // An out-of-range index gives an element start of 0.
    view.setCurrentElement(7);
    QCOMPARE(view.elementStart(), qint64(0));

    // Elements whose sum of samples is beyond 32 bits.
    view.clearAll();
    for (int i = 0; i < 3; ++i)
        view.addElement("a.dat", 0, 2000000000, 0);
    // The six billion samples would not fit in 32 bits. Each element is divided by 48 before the
    // lengths are added, giving 3 × 41,666,666 ms.
    QCOMPARE(view.projectLength(), qint64(3) * (2000000000 / 48));

    DrawBarGraph file;
    file.setFileMode();
    file.setSource("rec.dat");
    file.addElement("a.dat", 0, 48000, 0);
    file.setCurrentElement(0);
    // In file mode, the out-of-range index 3 leaves both the view and its tracks at element 0.
    file.setCurrentElement(3);
    QCOMPARE(file.currentElement(), 0);
    QCOMPARE(file.tracks().current(), 0);
}

void tst_DrawBarGraph::names()
{
    DrawBarGraph file;
    file.setFileMode();
    file.setSource("/media/usb/Show/007_take.dat");
    file.setTrackName("C:\\rec\\007_take.wav");
    file.setTrackName("plain.wav", 1);
    // Names keep only the part after the last '/' or '\\', so the folder and drive prefixes
    // disappear.
    QCOMPARE(file.fileName(), std::string("007_take.dat"));
    QCOMPARE(file.trackName(0), std::string("007_take.wav"));
    QCOMPARE(file.trackName(1), std::string());
    QCOMPARE(file.elementName(), std::string());
    file.setSource("second.dat");
    file.setTrackName("\\lead.wav", 1);
    // The name with a leading backslash is expected back exactly as it was given.
    QCOMPARE(file.trackName(1), std::string("\\lead.wav"));
    file.setTrackName("plain.wav", 1);
    QCOMPARE(file.trackName(1), std::string("plain.wav"));

    DrawBarGraph project;
    project.setProjectMode();
    project.addElement("a.dat", 0, 48000, 0);
    project.setElementName("/rec/Show/001_take.wav", 0);
    project.setSource("a.dat", 0, 48000, 0);
    QCOMPARE(project.elementName(), std::string("001_take.wav"));
    QCOMPARE(project.fileName(), std::string());
    QCOMPARE(project.trackName(0), std::string());
}

void tst_DrawBarGraph::channels()
{
    write(QStringLiteral("rec.dat"), flatFile(1000, 2));
    auto view = fileView("rec.dat");
    QVERIFY(view->isStereo());
    QVERIFY(view->isFirstChannel());
    view->setFirstChannel(false);
    QVERIFY(!view->isFirstChannel());
    view->refresh();
    // flatFile's second channel has an upper extent of 40, so reading 40 shows that the refresh
    // switched channels.
    QCOMPARE(view->tracks().trackUpperAt(0, 0), 40);

    QVERIFY(writeSyntheticPeakFile(dir.path(), QStringLiteral("mono.dat"), 1000, 2, nullptr, 1));
    view->clearTracks();
    view->setSource("mono.dat");
    view->setFirstChannel(false);
    view->refresh();
    QVERIFY(!view->isStereo());
    // A mono file ignores the request for the second channel and stays on the first.
    QVERIFY(view->isFirstChannel());

    DrawBarGraph project;
    project.setProjectMode();
    project.setFolder(folder());
    project.addElement("rec.dat", 0, 48000, 1);
    project.reload();
    QVERIFY(project.isElementStereo());
    QVERIFY(!project.isElementFirstChannel());
    // A project element taken from channel 1 reads the second channel's extents, so it starts with
    // an upper extent of 40.
    QCOMPARE(project.tracks().element(0)->upperAt(0), 40);
}

QTEST_MAIN(tst_DrawBarGraph)
#include "tst_drawbargraph.moc"
