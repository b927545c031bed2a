// The page rig stands in for the device window in the page tests, so it
// must read the device's news as the window does: here both take the same
// audio-level datagrams from the fake device, and the rig's levels must
// be the window's.
#include "ISelvaneAudioLevels.h"
#include "PageRig.h"
#include "QSelvaneWindow.h"

#include <QtTest>

#include <limits>
#include <memory>

class TestPageRig : public QObject
{
    Q_OBJECT

private slots:
    void levelsAreReadAsTheWindowReadsThem_data();
    void levelsAreReadAsTheWindowReadsThem();
};

void TestPageRig::levelsAreReadAsTheWindowReadsThem_data()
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

void TestPageRig::levelsAreReadAsTheWindowReadsThem()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    PageRig rig;
    QVERIFY2(rig.start(), qPrintable(rig.error()));
    auto window = std::make_unique<QSelvaneWindow>();

    const std::string value = text.toStdString();
    QVERIFY(rig.sendLevels({{"in1", value}, {"in24", "20"}, {"ou7", value}}));
    QTRY_COMPARE(rig.levelEvents(), 1);

    const auto& read = rig.levels();
    QCOMPARE(read[0], level);
    QCOMPARE(read[23], 20);
    QCOMPARE(read[PageRig::LevelCount - 1], level);
    for (int i = 0; i < PageRig::LevelCount; ++i)
        QCOMPARE(read[std::size_t(i)], window->levels[std::size_t(i)]);

    window.reset();
    rig.stop();
}

QTEST_MAIN(TestPageRig)
#include "tst_pagerig.moc"
