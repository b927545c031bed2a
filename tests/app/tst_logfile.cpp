#include "CLogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSuffix = QStringLiteral("-MyBrindlemorLE.log");

QByteArray line(int number)
{
    // 100 bytes on disk: 99 characters and the line feed.
    return QByteArray::number(number).leftJustified(99, '.') + '\n';
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool create(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The log files of this program in the directory, oldest first.
QStringList logFiles(const QString& directory)
{
    QStringList names;
    const QStringList all = QDir(directory).entryList(QDir::Files, QDir::Name);
    for (const QString& name : all) {
        if (name.endsWith(kSuffix, Qt::CaseSensitive))
            names << name;
    }
    return names;
}

} // namespace

class TestLogFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rotatesBySize();
    void noLimitNeverRotates_data();
    void noLimitNeverRotates();
    void prunesByCount_data();
    void prunesByCount();
    void rotationKeepsOnlyCurrentFileWithOne();
    void sameSecondFilesKeepEveryLine();
    void refusesSecondOpenAndMissingDirectory();

private:
    QString logDir() const { return dir->filePath(QStringLiteral("app/logs")); }
    QScopedPointer<QTemporaryDir> dir;
};

void TestLogFile::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestLogFile::rotatesBySize()
{
    CLogFile log(QStringLiteral("MyBrindlemorLE"));
    log.maxSize = 1024;
    QVERIFY(log.open(logDir())); // the missing parents are created too
    for (int i = 1; i <= 12; ++i)
        log.write(line(i));

    const QStringList files = logFiles(logDir());
    QCOMPARE(files.size(), 2);
    const QRegularExpression name(
        QStringLiteral("^\\d{6}T\\d{6}(\\.\\d{3})?-MyBrindlemorLE\\.log$"));
    for (const QString& f : files)
        QVERIFY2(name.match(f).hasMatch(), qPrintable(f));
    QByteArray first;
    for (int i = 1; i <= 11; ++i)
        first += line(i);
    // The line that crossed the limit stays in the old file.
    QCOMPARE(contents(logDir() + QLatin1Char('/') + files.at(0)), first);
    QCOMPARE(contents(logDir() + QLatin1Char('/') + files.at(1)), line(12));
}

void TestLogFile::noLimitNeverRotates_data()
{
    QTest::addColumn<qint64>("maxSize");
    QTest::newRow("minus one") << qint64(-1);
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("beyond 32 bits") << qint64(5) * 1024 * 1024 * 1024;
}

void TestLogFile::noLimitNeverRotates()
{
    QFETCH(qint64, maxSize);
    CLogFile log(QStringLiteral("MyBrindlemorLE"));
    log.maxSize = maxSize;
    QVERIFY(log.open(logDir()));
    for (int i = 1; i <= 30; ++i)
        log.write(line(i));
    QCOMPARE(logFiles(logDir()).size(), 1);
    QCOMPARE(contents(logDir() + QLatin1Char('/') + logFiles(logDir()).first()).size(), 3000);
}

void TestLogFile::prunesByCount_data()
{
    QTest::addColumn<int>("maxFiles");
    QTest::addColumn<QStringList>("kept"); // of the five older files

    const QStringList older{"200101T000000", "200101T000001", "200101T000001.001", "210615T120000",
                            "230101T235959"};
    QTest::newRow("three") << 3 << QStringList(older.mid(3));
    QTest::newRow("one") << 1 << QStringList();
    QTest::newRow("six") << 6 << older;
    QTest::newRow("zero keeps all") << 0 << older;
    QTest::newRow("negative keeps all") << -4 << older;
}

void TestLogFile::prunesByCount()
{
    QFETCH(int, maxFiles);
    QFETCH(QStringList, kept);

    QVERIFY(QDir().mkpath(logDir()));
    for (const char* stamp :
         {"210615T120000", "200101T000001.001", "230101T235959", "200101T000000", "200101T000001"})
        QVERIFY(create(logDir() + QLatin1Char('/') + QLatin1String(stamp) + kSuffix, "old\n"));
    // Not this program's log files: never listed, never deleted.
    const QStringList others{"190101T000000-MyBrindlemorLE.log.bak", "notes.txt",
                             "190101T000000-Other.log", "190101T000000-mybrindlemorle.log"};
    for (const QString& other : others)
        QVERIFY(create(logDir() + QLatin1Char('/') + other, "other\n"));
    QVERIFY(QDir(logDir()).mkdir(QStringLiteral("190101T000000-MyBrindlemorLE.log")));

    CLogFile log(QStringLiteral("MyBrindlemorLE"));
    log.setMaxFiles(maxFiles);
    QVERIFY(log.open(logDir()));
    log.write("new\n");

    QStringList expected;
    for (const QString& stamp : kept)
        expected << stamp + kSuffix;
    const QStringList now = logFiles(logDir());
    QCOMPARE(now.size(), expected.size() + 1);
    QCOMPARE(now.mid(0, expected.size()), expected);
    QCOMPARE(contents(logDir() + QLatin1Char('/') + now.last()), QByteArray("new\n"));
    for (const QString& other : others)
        QCOMPARE(contents(logDir() + QLatin1Char('/') + other), QByteArray("other\n"));
    QVERIFY(QFileInfo(logDir() + QStringLiteral("/190101T000000-MyBrindlemorLE.log")).isDir());

    // Lowering the count on an open log prunes at once, the current file last.
    log.setMaxFiles(1);
    QCOMPARE(logFiles(logDir()), QStringList{now.last()});
}

void TestLogFile::rotationKeepsOnlyCurrentFileWithOne()
{
    CLogFile log(QStringLiteral("MyBrindlemorLE"));
    log.maxSize = 150;
    log.setMaxFiles(1);
    QVERIFY(log.open(logDir()));
    for (int i = 1; i <= 5; ++i) {
        log.write(line(i));
        QCOMPARE(logFiles(logDir()).size(), 1);
    }
    // Lines 1-2, 3-4 went into files since removed; line 5 is in the current one.
    QCOMPARE(contents(logDir() + QLatin1Char('/') + logFiles(logDir()).first()), line(5));
}

void TestLogFile::sameSecondFilesKeepEveryLine()
{
    QVERIFY(QDir().mkpath(logDir()));
    // Files another run started in this second and the next ones: the names
    // this log is about to choose are already taken.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList foreign;
    for (int s = 0; s < 3; ++s) {
        const QString path = logDir() + QLatin1Char('/') +
                             now.addSecs(s).toString(QStringLiteral("yyMMddThhmmss")) + kSuffix;
        QVERIFY(create(path, "keep me\n"));
        foreign << QFileInfo(path).fileName();
    }

    CLogFile log(QStringLiteral("MyBrindlemorLE"));
    log.maxSize = 1; // every line starts a new file, many within one second
    QVERIFY(log.open(logDir()));
    QByteArray written;
    for (int i = 1; i <= 20; ++i) {
        log.write(line(i));
        written += line(i);
    }

    for (const QString& name : foreign)
        QCOMPARE(contents(logDir() + QLatin1Char('/') + name), QByteArray("keep me\n"));
    // Read back in name order, the files give every line once and in order.
    QByteArray readBack;
    const QStringList files = logFiles(logDir());
    for (const QString& name : files) {
        if (!foreign.contains(name))
            readBack += contents(logDir() + QLatin1Char('/') + name);
    }
    QCOMPARE(readBack, written);
    QCOMPARE(files.size(), foreign.size() + 21); // 20 full files and the current, empty one
}

void TestLogFile::refusesSecondOpenAndMissingDirectory()
{
    CLogFile log(QStringLiteral("MyBrindlemorLE"));
    QVERIFY(log.open(logDir()));
    QVERIFY(!log.open(dir->filePath(QStringLiteral("elsewhere"))));
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("elsewhere"))));
    QCOMPARE(logFiles(logDir()).size(), 1);

    // A directory that cannot be made: a regular file stands in its way.
    QVERIFY(create(dir->filePath(QStringLiteral("blocker")), "x"));
    CLogFile blocked(QStringLiteral("MyBrindlemorLE"));
    QVERIFY(!blocked.open(dir->filePath(QStringLiteral("blocker/logs"))));
    QVERIFY(!blocked.isOpen());
    blocked.write("dropped\n"); // no file: nothing happens
    QCOMPARE(contents(dir->filePath(QStringLiteral("blocker"))), QByteArray("x"));
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
