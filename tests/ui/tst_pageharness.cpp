// The page harness stands in for the device window in the page tests, so it
// must read the device's news as the window does: here both take the same
// audio-level datagrams from the fake device, and the harness's levels must
// be the window's.
#include "ISelvaneAudioLevels.h"
#include "PageHarness.h"
#include "QSelvaneWindow.h"

#include <QtTest>

#include <limits>
#include <memory>

class TestPageHarness : public QObject
{
    Q_OBJECT

private slots:
    void levelsAreReadAsTheWindowReadsThem_data();
    void levelsAreReadAsTheWindowReadsThem();
};

void TestPageHarness::levelsAreReadAsTheWindowReadsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");

    QTest::newRow("whole number") << "12" << 12;
    QTest::newRow("fraction") << "1.5" << 1;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("below zero") << "-3" << -3;
    QTest::newRow("beyond an int") << "99999999999" << std::numeric_limits<int>::max();
    QTest::newRow("leading space") << " 5" << int(ISelvaneAudioLevels::NoLevel);
    QTest::newRow("letters") << "loud" << int(ISelvaneAudioLevels::NoLevel);
    QTest::newRow("empty") << "" << int(ISelvaneAudioLevels::NoLevel);
}

void TestPageHarness::levelsAreReadAsTheWindowReadsThem()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    PageHarness harness;
    QVERIFY2(harness.start(), qPrintable(harness.error()));
    auto window = std::make_unique<QSelvaneWindow>();

    const std::string value = text.toStdString();
    QVERIFY(harness.sendLevels({{"in1", value}, {"in24", "20"}, {"ou7", value}}));
    QTRY_COMPARE(harness.levelEvents(), 1);

    const auto& read = harness.levels();
    QCOMPARE(read[0], level);
    QCOMPARE(read[23], 20);
    QCOMPARE(read[PageHarness::LevelCount - 1], level);
    for (int i = 0; i < PageHarness::LevelCount; ++i)
        QCOMPARE(read[std::size_t(i)], window->levels[std::size_t(i)]);

    window.reset();
    harness.stop();
}

QTEST_MAIN(TestPageHarness)
#include "tst_pageharness.moc"
