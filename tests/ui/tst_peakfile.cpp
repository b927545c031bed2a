// The peak-file reader on files written by the test: header words, level
// sizes and offsets, short and corrupt files, and paths that are not plain
// regular files (which must fail at once, never block).
#include "PeakFileWriter.h"
#include "waveform/WaveBitmap.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Sizes = std::vector<quint32>;

// A file of the given header and data bytes.
QByteArray peakFile(quint16 channelWord, const Sizes& sizes, const QByteArray& data)
{
    // The header that peakfile::header builds from the channel word and the per-level sizes comes
    // first, and the level data follows it directly, so level n starts where the sizes of the
    // levels before it end.
    return peakfile::header(channelWord, sizes) + data;
}

// Gives n bytes counting up from `from`, each cut to 8 bits: counting(3) is 01 02 03, and
// counting(258, 0) runs 00 to ff and then 00 01.
QByteArray counting(int n, int from = 1)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char(from + i));
    return out;
}

// A null table gives an empty array, so an absent level compares equal to an empty expected table.
QByteArray tableBytes(const WaveBitmap::Table* table)
{
    return table ? QByteArray(reinterpret_cast<const char*>(table->data()), int(table->size()))
                 : QByteArray();
}

} // namespace

// Lets std::string travel in a QTest data column and through QFETCH, as errorTexts needs.
Q_DECLARE_METATYPE(std::string)

class tst_PeakFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, and before each data row of a data-driven one.
    void init();
    void readFile_data();
    void readFile();
    void levelIndexIsChecked();
    void errorTexts_data();
    void errorTexts();
    void syntheticFileReadsBack();
    void notAPlainFile_data();
    void notAPlainFile();

private:
    // One folder for the whole test object, so files from earlier rows stay in it until the object
    // goes.
    QTemporaryDir dir;
    // The name may hold a slash, as "sub/take.dat" does, and then it points into a subfolder.
    QString pathOf(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

void tst_PeakFile::init()
{
    QVERIFY(dir.isValid());
}

// headerError is the code expected after readHeader, and levelError the code expected after
// readLevel. By errorTexts, 1 is "cannot read wave data", 2 is a bad header or format, and 3 is
// invalid data.
void tst_PeakFile::readFile_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<int>("headerError");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("levelError");
    QTest::addColumn<QByteArray>("table");

    // With sizes 8 and 4, level 0 is bytes 1 to 8 and level 1 is bytes 9 to 12.
    const QByteArray twelve = counting(12);
    QTest::newRow("mono 8,4: level 0")
        << peakFile(1, {8, 4}, twelve) << 0 << false << 1 << 0 << 0 << twelve.left(8);
    QTest::newRow("mono 8,4: level 1 after level 0")
        << peakFile(1, {8, 4}, twelve) << 0 << false << 1 << 1 << 0 << twelve.mid(8);
    // The highest level is 1, so level 2 gives invalid data and no table.
    QTest::newRow("mono 8,4: absent level 2")
        << peakFile(1, {8, 4}, twelve) << 0 << false << 1 << 2 << 3 << QByteArray();
    // A stereo step is 4 bytes, so 6 bytes are padded with 2 zeros to make 8. A mono step is 2
    // bytes, so 3 bytes are padded to 4.
    QTest::newRow("stereo size 6: last step padded")
        << peakFile(2, {6}, counting(6)) << 0 << true << 0 << 0 << 0
        << counting(6) + QByteArray(2, '\0');
    // A word of 7 still reads as mono. In these rows only the word 2 reads as stereo.
    QTest::newRow("mono size 3: last step padded")
        << peakFile(7, {3}, counting(3)) << 0 << false << 0 << 0 << 0
        << counting(3) + QByteArray(1, '\0');
    // %d prints each word in decimal, so each row gets its own name.
    for (const quint16 word : {0, 1, 3, 0x0200, 0xffff}) {
        QTest::addRow("channel word %d is one channel", word)
            << peakFile(word, {4}, counting(4)) << 0 << false << 0 << 0 << 0 << counting(4);
    }
    // The bytes come back unchanged as unsigned values: 0xff stays 255 and 0x80 stays 128.
    QTest::newRow("bytes up to 255") << peakFile(2, {4}, QByteArray("\xff\x80\x00\x7f", 4)) << 0
                                     << true << 0 << 0 << 0 << QByteArray("\xff\x80\x00\x7f", 4);

    // Fifteen levels of 2 bytes each take 30 bytes, so level 14 is the last two, 29 and 30.
    Sizes all(15, 2);
    QTest::newRow("all 15 levels: highest 14")
        << peakFile(1, all, counting(30)) << 0 << false << 14 << 14 << 0 << counting(2, 29);
    // Level 3 has size 0, which ends the run at level 2. Level 4 then cannot be read even though
    // its size is 8. Level 0 claims 500 bytes but only 90 follow.
    QTest::newRow("run broken after level 2") << peakFile(1, {500, 120, 30, 0, 8}, counting(90))
                                              << 0 << false << 2 << 4 << 3 << QByteArray();
    // When level 0 is empty, the highest level is 0 and even level 0 cannot be read.
    QTest::newRow("level 0 absent")
        << peakFile(1, {0, 4}, counting(4)) << 0 << false << 0 << 0 << 3 << QByteArray();
    // 258 is 0x0102, so this table comes out only if the size word is read high byte first. The
    // size is even, so no padding is added.
    QTest::newRow("big-endian size 258")
        << peakFile(1, {258}, counting(258, 0)) << 0 << false << 0 << 0 << 0 << counting(258, 0);

    // Without a file, readHeader stops with code 1 and the level columns go unused.
    QTest::newRow("missing file") << QByteArray() << 1 << false << 0 << 0 << 1 << QByteArray();
    // Fifty bytes are too short to hold a header, so readHeader gives code 2.
    QTest::newRow("50 bytes") << QByteArray(50, '\1') << 2 << false << 0 << 0 << 3 << QByteArray();
    // A header cut to 79 bytes fails, while 80 bytes is enough for readHeader. Level 0's four
    // bytes are missing, though, so reading it gives code 3.
    QTest::newRow("79 bytes") << peakFile(2, {4}, {}).left(79) << 2 << false << 0 << 0 << 3
                              << QByteArray();
    QTest::newRow("80 bytes: header only")
        << peakFile(2, {4}, {}).left(80) << 0 << true << 0 << 0 << 3 << QByteArray();
    // The size says 8 bytes, but only 5 follow.
    QTest::newRow("short level data")
        << peakFile(1, {8}, counting(5)) << 0 << false << 0 << 0 << 3 << QByteArray();
    // Both rows fail only when reading the level: the header still reads and shows stereo.
    QTest::newRow("size beyond the file")
        << peakFile(2, {0xfffffff0u}, counting(8)) << 0 << true << 0 << 0 << 3 << QByteArray();
    QTest::newRow("size above the format's limit")
        << peakFile(2, {0x80000000u}, counting(8)) << 0 << true << 0 << 0 << 3 << QByteArray();
    // 0xffffffff + 1 wraps to 0 in 32 bits, which would read level 2 from
    // byte 100, where these four bytes are.
    QTest::newRow("offset beyond 32 bits") << peakFile(1, {0xffffffffu, 1, 4}, counting(4)) << 0
                                           << false << 2 << 2 << 3 << QByteArray();
}

// Rows run one after another in the same folder, so each row rewrites take.dat or, for the
// missing-file row, leaves it removed.
void tst_PeakFile::readFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, headerError);
    QFETCH(bool, stereo);
    QFETCH(int, highest);
    QFETCH(int, level);
    QFETCH(int, levelError);
    QFETCH(QByteArray, table);

    const QString path = pathOf(QStringLiteral("take.dat"));
    // Without this removal, the missing-file row would find the file left by an earlier row.
    QFile::remove(path);
    if (!file.isEmpty())
        QVERIFY(peakfile::writeFile(path, file));

    WaveBitmap reader;
    reader.setPath(path.toStdString());
    // readHeader must return true exactly when no error is expected, and the stored code must
    // match.
    QCOMPARE(reader.readHeader(), headerError == 0);
    QCOMPARE(reader.errorCode(), headerError);
    // After a header failure, nothing else about the reader is checked.
    if (headerError != 0)
        return;
    QCOMPARE(reader.isStereo(), stereo);
    // The step is 4 bytes for stereo and 2 for mono, as the padding rows rely on.
    QCOMPARE(reader.stepSize(), stereo ? 4 : 2);
    QCOMPARE(reader.highestLevel(), highest);

    // Reading a lower level first must not disturb the offset of a later one.
    if (level > 0 && reader.levelSize(0) != 0 && reader.levelSize(0) < 1000)
        reader.readLevel(0);
    // This is the level under test. Its error code may replace the one left by the earlier read of
    // level 0.
    QCOMPARE(reader.readLevel(level), levelError == 0);
    QCOMPARE(reader.errorCode(), levelError);
    // The whole table is compared, padding included. An absent level compares as an empty array.
    QCOMPARE(tableBytes(reader.level(level)), table);
    // level() gives a table exactly when readLevel succeeded.
    QCOMPARE(reader.level(level) != nullptr, levelError == 0);
}

// The file has 15 stereo levels of 4 bytes, so only indices 0 to 14 exist. Each other index must
// give InvalidData and no table.
void tst_PeakFile::levelIndexIsChecked()
{
    const QString path = pathOf(QStringLiteral("take.dat"));
    QVERIFY(peakfile::writeFile(path, peakFile(2, Sizes(15, 4), counting(60))));
    WaveBitmap reader;
    reader.setPath(path.toStdString());
    QVERIFY(reader.readHeader());
    for (const int level : {-1, 15, 16, 1000}) {
        QVERIFY2(!reader.readLevel(level), qPrintable(QString::number(level)));
        QCOMPARE(reader.errorCode(), int(WaveBitmap::InvalidData));
        QCOMPARE(reader.level(level), nullptr);
    }
    // Only the levels that have been read have tables, so level 13 stays null after reading level
    // 14.
    QVERIFY(reader.readLevel(14));
    QVERIFY(reader.level(14));
    QCOMPARE(reader.level(13), nullptr);
}

// storedCode is what errorCode returns after setError(code). Codes 0 to 4 are kept, while 9 and -1
// leave 0. The text for those two is not the code-0 text.
void tst_PeakFile::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("storedCode");
    QTest::addColumn<std::string>("text");
    QTest::newRow("0") << 0 << 0 << std::string("WaveBitmap: No error");
    QTest::newRow("1") << 1 << 1 << std::string("WaveBitmap: cannot read wave data");
    QTest::newRow("2") << 2 << 2
                       << std::string("WaveBitmap: cannot read wave header or invalid format");
    QTest::newRow("3") << 3 << 3 << std::string("WaveBitmap: invalid data");
    QTest::newRow("4") << 4 << 4 << std::string("WaveBitmap: cannot write bitmap of wave");
    QTest::newRow("unknown") << 9 << 0 << std::string("WaveBitmap: error 42");
    QTest::newRow("negative") << -1 << 0 << std::string("WaveBitmap: error 42");
}

void tst_PeakFile::errorTexts()
{
    QFETCH(int, code);
    QFETCH(int, storedCode);
    QFETCH(std::string, text);
    WaveBitmap reader;
    QCOMPARE(reader.errorCode(), 0);
    // Setting 3 first shows that an out-of-range code replaces the earlier code with 0 rather than
    // leaving 3 in place.
    reader.setError(3);
    reader.setError(code);
    QCOMPARE(reader.errorCode(), storedCode);
    QCOMPARE(reader.errorText(), text);
}

// The writer that the benchmark and the demo device use: every level is
// where its size says, with the columns the length gives.
void tst_PeakFile::syntheticFileReadsBack()
{
    // The file has a length of 5001 and 15 levels.
    QString error;
    QVERIFY2(writeSyntheticPeakFile(dir.path(), QStringLiteral("synthetic.dat"), 5001, 15, &error),
             qPrintable(error));
    WaveBitmap reader;
    reader.setPath(pathOf(QStringLiteral("synthetic.dat")).toStdString());
    QVERIFY(reader.readHeader());
    QVERIFY(reader.isStereo());
    QCOMPARE(reader.highestLevel(), 14);
    for (int level = 0; level < 15; ++level) {
        QVERIFY(reader.readLevel(level));
        const WaveBitmap::Table& table = *reader.level(level);
        // Each stereo column takes 4 bytes, and columnsAt gives the number of columns at each
        // level.
        QCOMPARE(qint64(table.size()), peakfile::columnsAt(5001, level) * 4);
        for (const quint8 v : table)
            QVERIFY(v <= 74);
    }
    // A coarser column is the larger of the two finer ones it covers.
    const WaveBitmap::Table& fine = *reader.level(3);
    // Coarse column j covers fine columns 2j and 2j+1, which are 8 bytes starting at 8j.
    const WaveBitmap::Table& coarse = *reader.level(4);
    for (std::size_t j = 0; j < coarse.size() / 4; ++j) {
        for (std::size_t v = 0; v < 4; ++v) {
            // When the fine level has an odd number of columns, the last coarse column covers only
            // one. Then b falls back to the first fine column. For example, with 3 fine columns
            // (12 bytes) and j = 1, 12 + v is past the end, so b = 8 + v.
            const std::size_t b = 8 * j + 4 + v < fine.size() ? 8 * j + 4 + v : 8 * j + v;
            QCOMPARE(coarse[4 * j + v], std::max(fine[8 * j + v], fine[b]));
        }
    }

    // A length of 0 fails with a message.
    QVERIFY(!writeSyntheticPeakFile(dir.path(), QStringLiteral("none.dat"), 0, 15, &error));
    QVERIFY(!error.isEmpty());
    // Asking for 16 levels fails too. Neither failure may leave a file behind.
    QVERIFY(!writeSyntheticPeakFile(dir.path(), QStringLiteral("none.dat"), 100, 16, &error));
    QVERIFY(!QFile::exists(pathOf(QStringLiteral("none.dat"))));
}

// The folder and the name go to setPath separately. In these rows only the plain name in the test
// folder may be read. Every listed file that exists is a real peak file, so each refusal comes
// from the path alone.
void tst_PeakFile::notAPlainFile_data()
{
    QTest::addColumn<QString>("folder"); // "<tmp>" is the test's folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    QTest::newRow("plain name") << "<tmp>/"
                                << "take.dat" << true;
    QTest::newRow("fifo") << "<tmp>/"
                          << "pipe.dat" << false;
    QTest::newRow("directory") << "<tmp>/"
                               << "folder.dat" << false;
    QTest::newRow("device node") << "/dev/"
                                 << "null" << false;
    QTest::newRow("slash") << "<tmp>/"
                           << "sub/take.dat" << false;
    QTest::newRow("backslash") << "<tmp>/"
                               << "sub\\take.dat" << false;
    QTest::newRow("parent") << "<tmp>/sub/"
                            << ".." << false;
    QTest::newRow("parent and name") << "<tmp>/sub/"
                                     << "../take.dat" << false;
    // take..dat exists as a regular file, but the name is still refused.
    QTest::newRow("dots inside") << "<tmp>/"
                                 << "take..dat" << false;
    // Here the folder is the file itself and the name is empty, so the joined path would reach a
    // real file, yet the read must fail.
    QTest::newRow("empty name") << "<tmp>/take.dat"
                                << "" << false;
}

void tst_PeakFile::notAPlainFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, readable);
    // This turns the "<tmp>" placeholder into the temporary folder.
    folder.replace(QStringLiteral("<tmp>"), dir.path());
    // Creating these again on later rows is harmless, because mkpath succeeds when the folder
    // exists.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.dat")));
    const QByteArray good = peakFile(2, {8}, counting(8));
    QVERIFY(peakfile::writeFile(pathOf(QStringLiteral("take.dat")), good));
    QVERIFY(peakfile::writeFile(pathOf(QStringLiteral("take..dat")), good));
    QVERIFY(peakfile::writeFile(pathOf(QStringLiteral("sub/take.dat")), good));
    const QByteArray fifo = pathOf(QStringLiteral("pipe.dat")).toLocal8Bit();
    // The folder lasts across rows, so the fifo from an earlier row may already be there.
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 || errno == EEXIST);

    // On a thread of its own, so that a reader that blocks fails the test
    // instead of hanging it.
    WaveBitmap reader;
    reader.setPath(folder.toStdString(), name.toStdString());
    // std::launch::async forces a thread of its own, so wait_for can time out while the reader
    // blocks.
    auto result = std::async(std::launch::async, [&reader] {
        const bool header = reader.readHeader();
        return header && reader.readLevel(0);
    });
    // Twenty seconds is the limit for reading the header and level 0.
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Opening the fifo for writing without blocking releases a reader stuck opening it for
        // reading. The future from std::async waits in its destructor, so without this release the
        // test would hang anyway.
        const int unblock = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        result.wait();
        // The descriptor is closed only if open succeeded.
        if (unblock >= 0)
            ::close(unblock);
        QFAIL("the reader blocked");
    }
    QCOMPARE(result.get(), readable);
    // Every refused path must report CannotReadData, with its matching text.
    if (!readable) {
        QCOMPARE(reader.errorCode(), int(WaveBitmap::CannotReadData));
        QCOMPARE(reader.errorText(), std::string("WaveBitmap: cannot read wave data"));
    }
}

QTEST_MAIN(tst_PeakFile)
#include "tst_peakfile.moc"
