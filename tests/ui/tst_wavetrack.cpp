// The waveform track model on peak files written by the test: the zoom
// commands and their limits, what a load copies and keeps, elements that
// share columns, the composite track, widths and the index accessors.
#include "PeakFileWriter.h"
#include "waveform/WaveTrackModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The value of field v (up, down, up2, down2) of column k of a level: every
// column and level tells itself apart.
int valueAt(int level, qint64 k, int v)
{
    // Stays within 0..250, so each value fits one byte; e.g. level 0, column 1, field 2 gives (0 +
    // 5 + 22) % 251 = 27, and level 2, column 3, field 1 gives (74 + 15 + 11) % 251 = 100.
    return int((level * 37 + k * 5 + v * 11) % 251);
}

// A peak file whose level L has columns[L] columns; with a cut, the file
// ends after that many bytes of level data.
QByteArray levelsFile(int channels, const std::vector<int>& columns, int cut = -1)
{
    // Each column holds an up and a down byte per channel, 2 bytes for mono and 4 for stereo; a
    // level's header size is its columns times that, e.g. 64 stereo columns make 256 bytes.
    const int step = 2 * channels;
    std::vector<quint32> sizes;
    QByteArray data;
    for (std::size_t level = 0; level < columns.size(); ++level) {
        sizes.push_back(quint32(columns[level] * step));
        // Level data follows level after level, column after column, with fields in the order up,
        // down, up2, down2.
        for (int k = 0; k < columns[level]; ++k) {
            for (int v = 0; v < step; ++v)
                data.append(char(valueAt(int(level), k, v)));
        }
    }
    // The cut counts bytes of level data only, since the header is added afterwards.
    if (cut >= 0)
        data.truncate(cut);
    // The header keeps the sizes of all levels even when the data was cut, so it announces bytes
    // the file lacks.
    return peakfile::header(quint16(channels), sizes) + data;
}

// Columns of a track against the level it should hold: `copied` columns of
// the chosen channel, then zero columns up to `total`.
QString columnsDiffer(const WaveTrack& t, int level, int channel, qint64 copied, qint64 total)
{
    // Returns an empty string when the track matches, else a description of the first difference,
    // so QCOMPARE against QString() prints what went wrong; both counts must equal total.
    if (t.upperCount() != total || t.lowerCount() != total)
        return QStringLiteral("%1/%2 columns, expected %3")
            .arg(t.upperCount())
            .arg(t.lowerCount())
            .arg(total);
    for (qint64 k = 0; k < total; ++k) {
        // Channel c reads fields 2c and 2c+1, e.g. channel 1 reads up2 and down2; columns from
        // copied on must be 0.
        const int up = k < copied ? valueAt(level, k, 2 * channel) : 0;
        const int down = k < copied ? valueAt(level, k, 2 * channel + 1) : 0;
        if (t.upperAt(k) != up || t.lowerAt(k) != down)
            return QStringLiteral("column %1: %2/%3, expected %4/%5")
                .arg(k)
                .arg(t.upperAt(k))
                .arg(t.lowerAt(k))
                .arg(up)
                .arg(down);
    }
    return QString();
}

// Six levels, each half as wide as the one below: level 0 has 64 columns and the highest, level 5,
// has 2.
const std::vector<int> kSixLevels{64, 32, 16, 8, 4, 2};

} // namespace

// Every test writes its peak files into one temporary directory held by the test object, so files
// stay between tests and a name written again is overwritten.
class tst_WaveTrack : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void zoomCommands_data();
    void zoomCommands();
    void failedLoadKeepsLevelAndColumns();
    void lengthIsTheSameAtEveryLevel();
    void channels_data();
    void channels();
    void columnsArePaddedToTheView_data();
    void columnsArePaddedToTheView();
    void elementsShareColumns();
    void elementsKeepTheFirstElementsLevel();
    void composeAppendsStretches();
    void refusedNamesAreNotOpened();
    void loadPastTheTracksResets();
    void widths_data();
    void widths();
    void accessorsOutsideTheLists();

private:
    QTemporaryDir dir;
    // Ends with a slash, so tests can append a subdirectory such as "sub/" directly.
    std::string folder() const { return QDir(dir.path()).path().toStdString() + "/"; }
    void write(const QString& name, const QByteArray& bytes)
    {
        QVERIFY(peakfile::writeFile(QDir(dir.path()).filePath(name), bytes));
    }
};

void tst_WaveTrack::init()
{
    // Checked before each test, since every test works in this directory.
    QVERIFY(dir.isValid());
}

void tst_WaveTrack::zoomCommands_data()
{
    // Each row starts the model at a level, applies a zoom command or, where command is -1, a
    // level request, and gives the level expected after loading a six-level file.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("command"); // -1: a level request instead
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("expected");
    // Fit goes to the highest level, 5; in and out step by one level and stop at 0 and 5.
    QTest::newRow("fit") << 0 << int(WaveTrackModel::ZoomFit) << 0 << 5;
    QTest::newRow("in") << 3 << int(WaveTrackModel::ZoomIn) << 0 << 2;
    QTest::newRow("in at 0") << 0 << int(WaveTrackModel::ZoomIn) << 0 << 0;
    QTest::newRow("out") << 2 << int(WaveTrackModel::ZoomOut) << 0 << 3;
    QTest::newRow("out at the highest") << 5 << int(WaveTrackModel::ZoomOut) << 0 << 5;
    // A start above the highest level is brought back to 5, so zooming out from 9 or keeping 15
    // both end at 5.
    QTest::newRow("out above the highest") << 9 << int(WaveTrackModel::ZoomOut) << 0 << 5;
    QTest::newRow("finest") << 4 << int(WaveTrackModel::ZoomFinest) << 0 << 0;
    QTest::newRow("keep") << 3 << int(WaveTrackModel::ZoomKeep) << 0 << 3;
    QTest::newRow("keep above the highest") << 15 << int(WaveTrackModel::ZoomKeep) << 0 << 5;
    // Command 7 is no known command and acts as fit.
    QTest::newRow("unknown command fits") << 2 << 7 << 0 << 5;
    QTest::newRow("request") << 0 << -1 << 3 << 3;
    // Requests are clamped too: 15 becomes 5.
    QTest::newRow("request above the highest") << 1 << -1 << 15 << 5;
}

void tst_WaveTrack::zoomCommands()
{
    QFETCH(int, start);
    QFETCH(int, command);
    QFETCH(int, request);
    QFETCH(int, expected);
    // Each run writes a stereo file with the six levels of kSixLevels.
    write(QStringLiteral("six.dat"), levelsFile(2, kSixLevels));

    WaveTrackModel model;
    model.setFolder(folder());
    model.setFile("six.dat");
    model.setZoomLevel(start);
    if (command >= 0)
        model.setZoomCommand(command);
    else
        model.requestZoomLevel(request);
    // The load applies the pending command or request and then resets the command to ZoomKeep.
    model.loadTrack(0);

    QCOMPARE(model.zoomLevel(), expected);
    QCOMPARE(model.zoomCommand(), int(WaveTrackModel::ZoomKeep));
    QCOMPARE(model.track(0)->highestLevel(), 5);
    // The track holds the chosen level's channel-0 columns plus one zero column, and fileColumns
    // is one less than the level's columns; e.g. level 2 gives 16 copied columns, 17 in all and
    // fileColumns 15.
    const int columns = kSixLevels[std::size_t(expected)];
    QCOMPARE(columnsDiffer(*model.track(0), expected, 0, columns, columns + 1), QString());
    QCOMPARE(model.fileColumns(), qint64(columns - 1));
}

// A level whose bytes are not there: the command is used up, but the level
// and the columns stay those of the last load that succeeded.
void tst_WaveTrack::failedLoadKeepsLevelAndColumns()
{
    // Stereo columns take 4 bytes, so (64 + 32 + 16) * 4 = 448 bytes end the data right after
    // level 2; levels 3 to 5 are announced by the header but absent.
    const int levelTwoEnds = (64 + 32 + 16) * 4;
    write(QStringLiteral("cut.dat"), levelsFile(2, kSixLevels, levelTwoEnds));
    WaveTrackModel model;
    model.setFolder(folder());
    model.setFile("cut.dat");

    // Fit asks for level 5, which is missing: the level stays 0 and the track has no columns.
    model.setZoomFit();
    model.loadTrack(0);
    QCOMPARE(model.zoomLevel(), 0);
    QCOMPARE(model.track(0)->upperCount(), qint64(0));

    // Level 2 is whole and loads.
    model.requestZoomLevel(2);
    model.loadTrack(0);
    QCOMPARE(model.zoomLevel(), 2);
    const quint64 before = model.changeCount();
    // Out would need level 3 and fit level 5; both fail, each command is still reset to ZoomKeep,
    // level 2 with its 16 columns (17 with padding) stays, and changeCount shows no change.
    for (const int command : {int(WaveTrackModel::ZoomOut), int(WaveTrackModel::ZoomFit)}) {
        model.setZoomCommand(command);
        model.loadTrack(0);
        QCOMPARE(model.zoomLevel(), 2);
        QCOMPARE(model.zoomCommand(), int(WaveTrackModel::ZoomKeep));
        QCOMPARE(columnsDiffer(*model.track(0), 2, 0, 16, 17), QString());
    }
    QCOMPARE(model.changeCount(), before);

    // With the file gone, finest fails too, but unlike missing bytes this leaves ZoomFinest
    // pending while level and columns stay.
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("cut.dat")));
    model.setZoomFinest();
    model.loadTrack(0);
    QCOMPARE(model.zoomLevel(), 2);
    QCOMPARE(model.zoomCommand(), int(WaveTrackModel::ZoomFinest));
    QCOMPARE(columnsDiffer(*model.track(0), 2, 0, 16, 17), QString());
}

void tst_WaveTrack::lengthIsTheSameAtEveryLevel()
{
    for (const int channels : {1, 2}) {
        // For a mono and a stereo file, the length reported is 0 before any load and 1001 after a
        // load at each of the 12 levels.
        QVERIFY(writeSyntheticPeakFile(dir.path(), QStringLiteral("odd.dat"), 1001, 12, nullptr,
                                       channels));
        WaveTrackModel model;
        model.setFolder(folder());
        model.setFile("odd.dat");
        QCOMPARE(model.fileLengthMs(), qint64(0));
        for (int level = 0; level < 12; ++level) {
            model.requestZoomLevel(level);
            model.loadTrack(0);
            QCOMPARE(model.zoomLevel(), level);
            QCOMPARE(model.fileLengthMs(), qint64(1001));
        }
    }
}

void tst_WaveTrack::channels_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("fileMode");
    QTest::addColumn<int>("shown");   // shownChannel before the load
    QTest::addColumn<int>("channel"); // the track's channel
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("shownAfter");
    // In file mode the shown channel picks the data and the track's channel is ignored; a mono
    // file brings the shown channel back to 0.
    QTest::newRow("stereo, first shown") << 2 << true << 0 << 1 << 0 << 0;
    QTest::newRow("stereo, second shown") << 2 << true << 1 << 0 << 1 << 1;
    QTest::newRow("mono, second shown") << 1 << true << 1 << 1 << 0 << 0;
    // In project mode the track's channel picks the data and the shown channel stays as set on a
    // stereo file; a mono file again gives channel 0 with shown channel 0.
    QTest::newRow("project: stereo, channel 1") << 2 << false << 0 << 1 << 1 << 0;
    QTest::newRow("project: stereo, channel 0") << 2 << false << 1 << 0 << 0 << 1;
    QTest::newRow("project: mono, channel 1") << 1 << false << 0 << 1 << 0 << 0;
}

void tst_WaveTrack::channels()
{
    QFETCH(int, channels);
    QFETCH(bool, fileMode);
    QFETCH(int, shown);
    QFETCH(int, channel);
    QFETCH(int, expected);
    QFETCH(int, shownAfter);
    // One level of 40 columns, so the track holds 40 copied columns plus one zero column.
    write(QStringLiteral("ch.dat"), levelsFile(channels, {40}));

    WaveTrackModel model;
    if (!fileMode)
        model.resetToProjectMode();
    model.setFolder(folder());
    // A track from 0 to 0 in the file, reading the row's channel.
    model.addTrack("ch.dat", 0, 0, channel);
    model.setTrackShownChannel(0, shown);
    model.loadTrack(0);
    QCOMPARE(model.isTrackStereo(0), channels == 2);
    QCOMPARE(model.trackShownChannel(0), shownAfter);
    QCOMPARE(columnsDiffer(*model.track(0), 0, expected, 40, 41), QString());
}

void tst_WaveTrack::columnsArePaddedToTheView_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("trackColumns");
    QTest::addColumn<int>("elementColumns");
    // The track is padded to the larger of view width and level columns, plus one zero column; the
    // element to the larger of the two without it: width 1000 gives 1001 and 1000, width 100 or
    // none gives 301 and 300.
    QTest::newRow("view wider than the level") << 1000 << 1001 << 1000;
    QTest::newRow("level wider than the view") << 100 << 301 << 300;
    QTest::newRow("no view width") << 0 << 301 << 300;
}

void tst_WaveTrack::columnsArePaddedToTheView()
{
    QFETCH(int, width);
    QFETCH(int, trackColumns);
    QFETCH(int, elementColumns);
    write(QStringLiteral("300.dat"), levelsFile(2, {300}));

    WaveTrackModel model;
    model.setFolder(folder());
    model.setWidth(width);
    model.setFile("300.dat");
    model.addElement("300.dat", 0, 48000, 0);
    model.loadTrack(0);
    model.loadElement(0);
    QCOMPARE(columnsDiffer(*model.track(0), 0, 0, 300, trackColumns), QString());
    QCOMPARE(columnsDiffer(*model.element(0), 0, 0, 300, elementColumns), QString());
}

void tst_WaveTrack::elementsShareColumns()
{
    // a.dat is stereo with 50 columns, b.dat mono with 30.
    write(QStringLiteral("a.dat"), levelsFile(2, {50}));
    write(QStringLiteral("b.dat"), levelsFile(1, {30}));
    WaveTrackModel model;
    model.resetToProjectMode();
    model.setFolder(folder());
    // Elements share by file and channel, not by range: element 1 reuses element 0 and holds no
    // columns itself, element 4 reuses element 2, while elements 2 (channel 1) and 3 (another
    // file) load their own.
    model.addElement("a.dat", 0, 4800, 0);
    model.addElement("a.dat", 9600, 14400, 0);
    model.addElement("a.dat", 0, 4800, 1);
    model.addElement("b.dat", 0, 4800, 0);
    model.addElement("a.dat", 0, 4800, 1);
    model.loadElements();

    QCOMPARE(model.element(0)->sharedWith(), -1);
    QCOMPARE(columnsDiffer(*model.element(0), 0, 0, 50, 50), QString());
    QCOMPARE(model.element(1)->sharedWith(), 0);
    QCOMPARE(model.element(1)->upperCount(), qint64(0));
    QCOMPARE(model.element(2)->sharedWith(), -1);
    QCOMPARE(model.element(2)->shownChannel(), 1);
    QCOMPARE(columnsDiffer(*model.element(2), 0, 1, 50, 50), QString());
    QCOMPARE(model.element(3)->sharedWith(), -1);
    QCOMPARE(columnsDiffer(*model.element(3), 0, 0, 30, 30), QString());
    QCOMPARE(model.element(4)->sharedWith(), 2);
    // findSharedElement gives 2 for index 4 and nothing for index 0, although element 0 itself has
    // that file and channel.
    QCOMPARE(model.findSharedElement(4, 1, "a.dat"), 2);
    QCOMPARE(model.findSharedElement(0, 0, "a.dat"), -1);
    QCOMPARE(model.findSharedElement(5, 0, "c.dat"), -1);

    // The composite takes a shared element's columns from the one it shares.
    model.addTrack();
    // Element 1 shares element 0, so columns 10 to 14 of a.dat channel 0 are appended; element 4
    // shares element 2, so columns 0 and 1 of channel 1 follow, 7 columns in all.
    model.compose(1, 10, 5);
    model.compose(4, 0, 2);
    const WaveTrack& composite = *model.track(0);
    QCOMPARE(composite.upperCount(), qint64(7));
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(composite.upperAt(c), valueAt(0, 10 + c, 0));
        QCOMPARE(composite.lowerAt(c), valueAt(0, 10 + c, 1));
    }
    QCOMPARE(composite.upperAt(5), valueAt(0, 0, 2));
    // Composite columns 5 and 6 are columns 0 and 1 of channel 1, read from fields up2 and down2.
    QCOMPARE(composite.lowerAt(6), valueAt(0, 1, 3));
}

// The zoom command applies at the first element; the others load that
// level, and one whose file lacks it keeps its columns.
void tst_WaveTrack::elementsKeepTheFirstElementsLevel()
{
    // Both files are mono; three.dat has only levels 0 to 2, with 16, 8 and 4 columns.
    write(QStringLiteral("six.dat"), levelsFile(1, kSixLevels));
    write(QStringLiteral("three.dat"), levelsFile(1, {16, 8, 4}));
    WaveTrackModel model;
    model.resetToProjectMode();
    model.setFolder(folder());
    model.addElement("six.dat", 0, 4800, 0);
    model.addElement("three.dat", 0, 4800, 0);
    // Finest sets level 0, which both files have, so element 1 gets its 16 columns.
    model.setZoomFinest();
    model.loadElements();
    QCOMPARE(model.zoomLevel(), 0);
    QCOMPARE(columnsDiffer(*model.element(1), 0, 0, 16, 16), QString());

    // Fit takes element 0's highest level, 5; three.dat has no level 5, so element 1 keeps its
    // level-0 columns.
    model.setZoomFit();
    model.loadElements();
    QCOMPARE(model.zoomLevel(), 5);
    QCOMPARE(model.highestElementLevel(), 5);
    QCOMPARE(columnsDiffer(*model.element(0), 5, 0, 2, 2), QString());
    QCOMPARE(columnsDiffer(*model.element(1), 0, 0, 16, 16), QString());

    // Zooming in from 5 gives 4, still missing from three.dat, so element 1 is left as it was.
    model.setZoomIn();
    model.loadElements();
    QCOMPARE(model.zoomLevel(), 4);
    QCOMPARE(columnsDiffer(*model.element(0), 4, 0, 4, 4), QString());
    // Level 2 exists in three.dat, so element 1 finally gets its 4 columns of that level.
    model.requestZoomLevel(2);
    model.loadElements();
    QCOMPARE(model.zoomLevel(), 2);
    QCOMPARE(columnsDiffer(*model.element(1), 2, 0, 4, 4), QString());
}

void tst_WaveTrack::composeAppendsStretches()
{
    // One stereo level of 20 columns.
    write(QStringLiteral("a.dat"), levelsFile(2, {20}));
    WaveTrackModel model;
    model.resetToProjectMode();
    model.setFolder(folder());
    model.addElement("a.dat", 0, 4800, 0);
    model.loadElement(0);

    model.compose(0, 0, 3); // no track 0 yet: nothing
    model.addTrack();
    model.compose(0, 18, 4); // the last two columns, then two the element lacks
    model.compose(0, -2, 3); // two before the first column, then column 0
    // A zero or negative count, element 1 that does not exist and element -1 all append nothing.
    model.compose(0, 0, 0);
    model.compose(0, 0, -5);
    model.compose(1, 0, 3);
    model.compose(-1, 0, 3);
    const WaveTrack& composite = *model.track(0);
    // Columns 18 and 19, two zeros past the end, two zeros before the start, then column 0: 7
    // columns.
    const std::vector<int> expected{valueAt(0, 18, 0), valueAt(0, 19, 0), 0, 0, 0, 0,
                                    valueAt(0, 0, 0)};
    QCOMPARE(composite.upperCount(), qint64(expected.size()));
    QCOMPARE(composite.lowerCount(), qint64(expected.size()));
    for (std::size_t c = 0; c < expected.size(); ++c)
        QCOMPARE(composite.upperAt(qint64(c)), expected[c]);

    // A range no recording has is cut short instead of exhausting memory.
    model.compose(0, 0, qint64(1) << 40);
    QCOMPARE(composite.lowerCount(), WaveTrackModel::kMaxCompositeColumns);
    // At the cap a further stretch appends nothing.
    model.compose(0, 0, 10);
    QCOMPARE(composite.lowerCount(), WaveTrackModel::kMaxCompositeColumns);
}

void tst_WaveTrack::refusedNamesAreNotOpened()
{
    // a.dat has two levels and lies beside the subdirectory "sub", so names climbing out of "sub"
    // would reach it.
    write(QStringLiteral("a.dat"), levelsFile(2, {20, 10}));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    WaveTrackModel model;
    model.setFolder(folder() + "sub/");
    // Each of these names is refused: neither track 0 nor element 0 gets columns or a level, and
    // the fit command stays pending.
    for (const char* name : {"../a.dat", "..", "", "x/../../a.dat"}) {
        // reset also empties the folder, so it is set again each round.
        model.reset();
        model.setFolder(folder() + "sub/");
        model.setFile(name);
        model.addElement(name, 0, 4800, 0);
        model.loadTrack(0);
        model.loadElement(0);
        QCOMPARE(model.track(0)->upperCount(), qint64(0));
        QCOMPARE(model.track(0)->highestLevel(), 0);
        QCOMPARE(model.element(0)->upperCount(), qint64(0));
        QCOMPARE(model.zoomCommand(), int(WaveTrackModel::ZoomFit));
    }
    // The same file, named plainly from its own folder, loads and shows two levels (highest 1).
    model.setFolder(folder());
    model.setTrackPath(0, "a.dat");
    model.loadTrack(0);
    QCOMPARE(model.track(0)->highestLevel(), 1);
}

void tst_WaveTrack::loadPastTheTracksResets()
{
    for (const bool fileMode : {true, false}) {
        WaveTrackModel model;
        if (!fileMode)
            model.resetToProjectMode();
        model.setFolder(folder());
        model.addTrack("a.dat", 0, 10, 0);
        model.addElement("a.dat", 0, 10, 0);
        model.addSeparatorWidth(3);
        model.setZoomLevel(3);
        model.setWidth(1000);
        model.setSelectedElement(1);
        // Loading track 1 when only track 0 exists resets the model: lists, zoom level, width,
        // selection, zoom command and folder return to their starting values, while file or
        // project mode stays as it was.
        model.loadTrack(1);
        QCOMPARE(model.trackCount(), 0);
        QCOMPARE(model.elementCount(), 0);
        QCOMPARE(model.separatorCount(), 0);
        QCOMPARE(model.isFileMode(), fileMode);
        QCOMPARE(model.zoomLevel(), 0);
        QCOMPARE(model.width(), 0);
        QCOMPARE(model.selectedElement(), 0);
        QCOMPARE(model.zoomCommand(), int(WaveTrackModel::ZoomFit));
        QCOMPARE(model.folder(), std::string());
    }
}

void tst_WaveTrack::widths_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("level");
    QTest::addColumn<qint64>("width");
    // A width is the range divided by 48 times 2 to the level, rounded down: 480000 gives 1250 at
    // level 3 and 10000 at level 0, 95 gives 1, 48000 at level 2 gives 250, and 518400000 at level
    // 14 gives 659.
    QTest::newRow("10 s at level 3") << qint64(0) << qint64(480000) << 3 << qint64(1250);
    QTest::newRow("10 s at level 0") << qint64(0) << qint64(480000) << 0 << qint64(10000);
    QTest::newRow("part of a column") << qint64(0) << qint64(95) << 0 << qint64(1);
    QTest::newRow("offset range") << qint64(48000) << qint64(96000) << 2 << qint64(250);
    QTest::newRow("empty") << qint64(100) << qint64(100) << 1 << qint64(0);
    QTest::newRow("3 hours at level 14") << qint64(0) << qint64(518400000) << 14 << qint64(659);
    // A level below 0 acts as level 0 (4800 gives 100), and level 40 gives no width.
    QTest::newRow("below level 0") << qint64(0) << qint64(4800) << -1 << qint64(100);
    QTest::newRow("far beyond any level") << qint64(0) << qint64(4800) << 40 << qint64(0);
}

void tst_WaveTrack::widths()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(int, level);
    QFETCH(qint64, width);
    WaveTrackModel model;
    model.setZoomLevel(level);
    model.addTrack("x", start, end, 0);
    model.addTrack("y", start, end, 0);
    model.addElement("x", start, end, 0);
    // Track and element widths agree for the same range; widths before a track add up track by
    // track, an index past the list gives the whole total before it and a width of 0.
    QCOMPARE(model.trackWidth(0), width);
    QCOMPARE(model.elementWidth(0), width);
    QCOMPARE(model.totalTrackWidth(), 2 * width);
    QCOMPARE(model.trackWidthBefore(1), width);
    QCOMPARE(model.trackWidthBefore(0), qint64(0));
    QCOMPARE(model.trackWidthBefore(9), 2 * width);
    QCOMPARE(model.trackWidth(2), qint64(0));
    // Element length is end minus start and its length in ms that divided by 48, e.g. 480000 gives
    // 10000.
    QCOMPARE(model.elementLength(0), end - start);
    QCOMPARE(model.elementLengthMs(0), (end - start) / 48);
}

void tst_WaveTrack::accessorsOutsideTheLists()
{
    // Accessors on an empty model answer with defaults or with the fallback they are given, e.g.
    // trackStart(0, 77) gives 77, and the setters below are called on indices that do not exist.
    WaveTrackModel model;
    QCOMPARE(model.columnCount(), qint64(0));
    QCOMPARE(model.trackStart(0, 77), qint64(77));
    QCOMPARE(model.elementEnd(-1, 5), qint64(5));
    QCOMPARE(model.separatorStart(3), qint64(0));
    QVERIFY(!model.isTrackStereo(0));
    QVERIFY(!model.isElementStereo(2));
    QCOMPARE(model.trackPath(1), std::string());
    QCOMPARE(model.elementName(0), std::string());
    QCOMPARE(model.trackUpperAt(0, 0), 0);
    QCOMPARE(model.highestTrackLevel(), 0);
    model.setTrackName(4, "nobody");
    model.setElementPath(0, "nothing");

    // addTrackAt returns the new index and makes it current; hasTrackAt and trackNumberAt take a
    // position 48 times smaller and trackNumberAt answers index plus one: the track added at 48000
    // is number 2 at 1000, the one at 96000 is found at 2000, and 1500 matches none.
    QCOMPARE(model.addTrackAt(96000), 0);
    QCOMPARE(model.addTrackAt(48000), 1);
    QCOMPARE(model.current(), 1);
    QVERIFY(model.hasTrackAt(2000));
    QCOMPARE(model.trackNumberAt(1000), 2);
    QCOMPARE(model.trackNumberAt(1500), -1);
    // setFile makes track 0 the file's track, starting at 0 with end -1, and makes it current.
    QCOMPARE(model.setFile("rec.dat"), 2);
    QCOMPARE(model.current(), 0);
    QCOMPARE(model.trackPath(0), std::string("rec.dat"));
    QCOMPARE(model.trackEnd(0), qint64(-1));
    QCOMPARE(model.trackStart(0), qint64(0));
    // Separators and elements are indexed from 0 as well; the separator added with width 12 starts
    // at 12.
    QCOMPARE(model.addSeparatorWidth(12), 0);
    QCOMPARE(model.separatorStart(0), qint64(12));
    QCOMPARE(model.addElement(), 0);
    QCOMPARE(model.current(), 0);
    QCOMPARE(model.track(0)->sharedWith(), -1);
    QCOMPARE(model.trackPath(3), std::string());
    // A position beyond what 32 bits of samples hold.
    QCOMPARE(model.addTrackAt(qint64(50000000) * 48), 3);
    QCOMPARE(model.trackNumberAt(50000000), 4);
}

// QTEST_MAIN runs every slot of tst_WaveTrack; the moc output for the class declared in this file
// is included below.
QTEST_MAIN(tst_WaveTrack)
#include "tst_wavetrack.moc"
