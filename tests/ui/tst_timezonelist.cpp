// The time-zone model against the demo device over loopback: the zone kept
// in the UI's record (several slashes, "UTC" alone, no record, a refused
// read), the city lists ("UTC" without asking, empty items kept, failures,
// UTF-8 names) and the region list replacing the cities, refusals included.

#include "RequestText.h"
#include "ProcessDeviceRig.h"
#include "TimezoneList.h"

#include <QtTest>

// The rig starts a device process in init and stops it in cleanup; each test builds its
// TimezoneList only after setting up the fake and then clears the request log, so that only the
// call under test is counted.
class TestTimezoneList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedZones_data();
    void storedZones();
    void cityLists_data();
    void cityLists();
    void regionsReplaceCities();

private:
    FakeDevice& fake() { return m_device.fake(); }

    ProcessDeviceRig m_device;
};

void TestTimezoneList::init()
{
    // The message from a failed start is shown in the failure report.
    QVERIFY2(m_device.start(), qPrintable(m_device.error()));
    // The device window sets the identity the record store is addressed by.
    zel::CCom::instance()->setIdentity("ui", "brindlemor_ui");
}

void TestTimezoneList::cleanup()
{
    m_device.stop();
}

void TestTimezoneList::storedZones_data()
{
    // A null string means there is no record and an empty string means an empty record; the two
    // rows end the same way.
    QTest::addColumn<QString>("stored"); // null: no record
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("zone");

    // The region is the text before the first slash, so "America/Argentina/Buenos_Aires" gives
    // "America" and keeps the whole name as the zone.
    QTest::newRow("region and city") << "Asia/Tokyo" << false << "Asia"
                                     << "Asia/Tokyo";
    QTest::newRow("two slashes") << "America/Argentina/Buenos_Aires" << false << "America"
                                 << "America/Argentina/Buenos_Aires";
    // "UTC" with no slash is both the region and the zone, whereas an empty, missing or refused
    // record falls back to "UTC/UTC".
    QTest::newRow("UTC alone") << "UTC" << false << "UTC"
                               << "UTC";
    QTest::newRow("empty record") << "" << false << "UTC"
                                  << "UTC/UTC";
    QTest::newRow("no record") << QString() << false << "UTC"
                               << "UTC/UTC";
    QTest::newRow("record refused") << "Asia/Tokyo" << true << "UTC"
                                    << "UTC/UTC";
}

void TestTimezoneList::storedZones()
{
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QFETCH(QString, region);
    QFETCH(QString, zone);
    // No record: the device answers that the name is not set.
    fake().setParam("db", "", "timezone",
                    stored.isNull() ? "101-parameter not set" : stored.toStdString());
    // The refusal overrides the stored value and gives the same fallback as having no record.
    if (refused)
        fake().on("PARAM", "", "timezone").fail("200-unknown error");
    TimezoneList zones;
    // The log is cleared after construction, so the check covers only loadCurrentZone: one PARAM
    // request under the record identity that reads just "timezone".
    fake().clearRequests();

    zones.loadCurrentZone();

    QCOMPARE(zones.currentRegion(), region);
    QCOMPARE(zones.currentZone(), zone);
    QCOMPARE(RequestText::all(fake()),
             QStringList{QStringLiteral("PARAM %1").arg(RequestText::RecordIdentity)});
    QCOMPARE(fake().lastRequest().params.gets, std::vector<std::string>{"timezone"});
}

void TestTimezoneList::cityLists_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("answer"); // null: the request fails
    QTest::addColumn<QStringList>("cities");
    QTest::addColumn<int>("requests");

    // "UTC" is answered locally with ["UTC"] and no request, so the "x" answer is never read.
    QTest::newRow("UTC without asking") << "UTC"
                                        << "x" << QStringList{"UTC"} << 0;
    // Items are split on commas and empty ones are kept, giving three entries for one empty gap.
    QTest::newRow("empty item kept")
        << "Europe"
        << "Europe/Paris,,Europe/Rome" << QStringList{"Europe/Paris", "", "Europe/Rome"} << 1;
    // A failed request gives a list holding one empty string, not an empty list, and so does an
    // empty answer.
    QTest::newRow("failed list") << "Europe" << QString() << QStringList{""} << 1;
    // Only the exact "UTC" skips the device, so "utc" is requested.
    QTest::newRow("utc is case-sensitive") << "utc"
                                           << "" << QStringList{""} << 1;
    // The answer is decoded as UTF-8.
    QTest::newRow("UTF-8 names") << "America"
                                 << "America/S\xc3\xa3o_Paulo"
                                 << QStringList{QString::fromUtf8("America/S\xc3\xa3o_Paulo")} << 1;
}

void TestTimezoneList::cityLists()
{
    QFETCH(QString, region);
    QFETCH(QString, answer);
    QFETCH(QStringList, cities);
    QFETCH(int, requests);
    if (answer.isNull())
        fake().on("PARAM", "", "timezone_city_list").errorReply(27);
    else
        fake()
            .on("PARAM", "", "timezone_city_list")
            .reply({{"timezone_city_list", answer.toStdString()}});
    TimezoneList zones;
    fake().clearRequests();

    // The returned list also becomes the model's entries.
    QCOMPARE(zones.loadCities(region), cities);
    QCOMPARE(zones.entries(), cities);
    QCOMPARE(int(fake().requests().size()), requests);
}

void TestTimezoneList::regionsReplaceCities()
{
    TimezoneList zones;
    // Cities are loaded first so the region list has something to replace.
    QCOMPARE(zones.loadCities("Pacific"), (QStringList{"Pacific/Auckland", "Pacific/Honolulu"}));
    fake().clearRequests();

    // The seven regions replace the two cities in the entries, fetched by one LIST request on the
    // general target.
    QCOMPARE(zones.loadRegions(),
             (QStringList{"Africa", "America", "Asia", "Australia", "Europe", "Pacific", "UTC"}));
    QCOMPARE(zones.entries().size(), 7);
    QCOMPARE(RequestText::all(fake()),
             QStringList{"PARAM target=general LIST timezone_region_list"});

    // A refused list leaves nothing, not the cities of before.
    fake().refuseKey("general", "", "timezone_region_list", "200-unknown error");
    // A refused key gives an empty list rather than keeping the cities from before.
    QVERIFY(zones.loadRegions().isEmpty());
    // An error reply after cities were reloaded also leaves the region list empty.
    fake().on("PARAM", "", "timezone_region_list").errorReply(27);
    zones.loadCities("Pacific");
    QVERIFY(zones.loadRegions().isEmpty());
}

QTEST_MAIN(TestTimezoneList)
#include "tst_timezonelist.moc"
