// The access-level passwords of the settings page against the fake device
// over loopback: the read of the three records (request, time-out,
// deciphering, empty records, failures), the setters (nothing sent for an
// unchanged value, protected values written, an empty value for a cleared
// password, refusals), and that a change of the connection state forgets
// them.

#include "CCom.h"
#include "CredentialProtection.h"
#include "DeviceRig.h"
#include "QSelvane.h"
#include "QSelvaneSettingsPage.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// These are the names of the three records that the settings page reads and writes on the device's
// "db" target. keyOf maps a level to one of them, and the checks look the stored records up by the
// same names.
const std::string kAdministratorKey = "password_al";
const std::string kExpertKey = "password_el";
const std::string kOperatorKey = "password_ol";

// Returns the protected form of a clear password, as the device should hold it. It returns an
// empty string when encryptPassword reports zero or less, so a failed protection shows up as an
// empty record rather than as some other text.
std::string protect(const std::string& clear)
{
    QByteArray text;
    if (encryptPassword(clear.data(), int(clear.size()), &text) <= 0)
        return std::string();
    return text.toStdString();
}

// Reverses protect so the checks can read what the page wrote. A negative result from
// decryptPassword yields a marker text that none of the tested passwords equals, so a clear text
// stored as it is fails the comparison.
QString unprotect(const std::string& text)
{
    QByteArray clear;
    if (decryptPassword(text.data(), int(text.size()), &clear) < 0)
        return QStringLiteral("<not protected>");
    return QString::fromLatin1(clear);
}

} // namespace

class TestAccessPasswords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readRequest();
    void readDeciphers_data();
    void readDeciphers();
    void failedReadKeepsEarlierCache_data();
    void failedReadKeepsEarlierCache();
    void unansweredReadWaitsTenSeconds();
    void setters_data();
    void setters();
    void refusedWriteKeepsCache();
    void connectionStateChangeForgets();

private:
    using Setter = bool (QSelvaneSettingsPage::*)(const QString&, bool);
    // setterOf and keyOf share one mapping. The administrator and expert levels get their own
    // setter and key. Any other number, including the raw 0 used by the data rows, falls to the
    // operator's.
    static Setter setterOf(int level);
    static std::string keyOf(int level);
    // Fills all three records with protected texts, so a successful read yields admin, expert and
    // operator.
    void loadDemoPasswords();
    FakeDevice& dev() { return *m_dev; }

    // init rebuilds both for each test function and cleanup drops them, so no cache or scripted
    // fault carries over from one row to the next.
    std::unique_ptr<FakeDevice> m_dev;
    std::unique_ptr<QSelvaneSettingsPage> m_page;
};

void TestAccessPasswords::init()
{
    // The device window sets the identity the record store is addressed by.
    zel::CCom* com = zel::CCom::instance();
    // The identity is set before the link opens. readRequest expects its two strings back as the
    // cat, type and controller_id values of the read.
    com->setIdentity("ui", "brindlemor_ui");
    m_dev = std::make_unique<FakeDevice>();
    FAKE_DEVICE_START(dev());
    QVERIFY(dev().connectClient(*com));
    m_page = std::make_unique<QSelvaneSettingsPage>();
}

void TestAccessPasswords::cleanup()
{
    // Teardown runs in the reverse order of init: first the page, then the client link, then the
    // fake device behind it.
    m_page.reset();
    zel::CCom::instance()->close();
    m_dev.reset();
}

TestAccessPasswords::Setter TestAccessPasswords::setterOf(int level)
{
    switch (level) {
    case QSelvane::AdministratorLevel:
        return &QSelvaneSettingsPage::setAdministratorPassword;
    case QSelvane::ExpertLevel:
        return &QSelvaneSettingsPage::setExpertPassword;
    default:
        return &QSelvaneSettingsPage::setOperatorPassword;
    }
}

std::string TestAccessPasswords::keyOf(int level)
{
    switch (level) {
    case QSelvane::AdministratorLevel:
        return kAdministratorKey;
    case QSelvane::ExpertLevel:
        return kExpertKey;
    default:
        return kOperatorKey;
    }
}

void TestAccessPasswords::loadDemoPasswords()
{
    dev().setParam("db", "", kAdministratorKey, protect("admin"));
    dev().setParam("db", "", kExpertKey, protect("expert"));
    dev().setParam("db", "", kOperatorKey, protect("operator"));
}

void TestAccessPasswords::readRequest()
{
    loadDemoPasswords();
    // One read asks for all three records in a single PARAM request rather than one request per
    // level, which the count of exactly one request checks.
    QVERIFY(m_page->readPasswords());
    QCOMPARE(dev().requests().size(), std::size_t(1));
    const FakeDevice::Request request = dev().lastRequest();
    QCOMPARE(request.verb, std::string("PARAM"));
    QCOMPARE(request.params.gets,
             (std::vector<std::string>{"password_al", "password_el", "password_ol"}));
    QCOMPARE(request.params.values, (RpcParams::ValueMap{
                                        {"target", "db"},
                                        {"cat", "ui"},
                                        {"type", "brindlemor_ui"},
                                        {"controller_id", "brindlemor_ui"},
                                    }));
    QVERIFY(m_page->passwordsKnown());
}

void TestAccessPasswords::readDeciphers_data()
{
    // A row starting with "protect:" has the rest protected before it is stored. mid(8) skips the
    // eight-character prefix, so "protect:Secret 1" stores the protected form of "Secret 1". Other
    // texts are stored as they stand.
    QTest::addColumn<QString>("record"); // "unset": the device has no record
    QTest::addColumn<QString>("password");

    QTest::newRow("protected") << "protect:Secret 1"
                               << "Secret 1";
    // The non-ASCII byte checks that a Latin-1 text survives protection and the page's read
    // unchanged.
    QTest::newRow("protected Latin-1")
        << QString::fromLatin1("protect:p\xe4ss") << QString::fromLatin1("p\xe4ss");
    QTest::newRow("empty record") << ""
                                  << "";
    QTest::newRow("no record") << "unset"
                               << "";
    // A record that does not decrypt is expected to be taken as the password itself.
    QTest::newRow("not protected: taken as it is") << "plain1234"
                                                   << "plain1234";
}

void TestAccessPasswords::readDeciphers()
{
    QFETCH(QString, record);
    QFETCH(QString, password);
    // The same record goes into all three levels. For "unset" nothing is stored at all, so the
    // read meets missing records.
    for (int level = 0; level < 3; ++level) {
        if (record == "unset")
            continue;
        std::string value = record.toLatin1().toStdString();
        if (record.startsWith("protect:"))
            value = protect(record.mid(8).toLatin1().toStdString());
        dev().setParam("db", "", keyOf(level), value);
    }
    // Something cached before, which the read replaces.
    QVERIFY(m_page->setExpertPassword("old", false));

    QVERIFY(m_page->readPasswords());

    for (int level = 0; level < 3; ++level)
        QCOMPARE(m_page->password(level), password);
    // A level outside the three answers with the operator's password, the same fallback that keyOf
    // and setterOf use.
    QCOMPARE(m_page->password(7), m_page->password(QSelvane::OperatorLevel));
}

void TestAccessPasswords::failedReadKeepsEarlierCache_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("one record refused") << "refused";
    QTest::newRow("request failed") << "failed";
    QTest::newRow("error reply") << "error";
}

void TestAccessPasswords::failedReadKeepsEarlierCache()
{
    QFETCH(QString, fault);
    loadDemoPasswords();
    QVERIFY(m_page->readPasswords());
    // Changing the expert record after the good read makes a partial update visible: had the
    // failed read kept any record, expert would now read "changed".
    dev().setParam("db", "", kExpertKey, protect("changed"));
    if (fault == "refused")
        dev().refuseKey("db", "", kOperatorKey, "102-unknown parameter");
    else if (fault == "failed")
        dev().on("PARAM", "", kAdministratorKey).fail("200-unknown error");
    else
        dev().on("PARAM", "", kAdministratorKey).errorReply(27);

    // Each fault touches a single record, yet the whole read must fail and leave all three cached
    // values as they were.
    QVERIFY(!m_page->readPasswords());

    QCOMPARE(m_page->password(QSelvane::AdministratorLevel), QString("admin"));
    QCOMPARE(m_page->password(QSelvane::ExpertLevel), QString("expert"));
    QCOMPARE(m_page->password(QSelvane::OperatorLevel), QString("operator"));
}

// A device that keeps silent is given ten seconds, not the usual five.
void TestAccessPasswords::unansweredReadWaitsTenSeconds()
{
    loadDemoPasswords();
    QVERIFY(m_page->readPasswords());
    dev().on("PARAM", "", kAdministratorKey).noReply();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_page->readPasswords());
    // The bounds bracket ten seconds with slack for a loaded machine. A five-second wait would
    // fall under 8500 ms and fail.
    QVERIFY2(clock.elapsed() > 8500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < 12000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_page->password(QSelvane::AdministratorLevel), QString("admin"));
}

void TestAccessPasswords::setters_data()
{
    QTest::addColumn<int>("level");
    // cached is set first without writing; write is the flag passed on the second call; sends says
    // whether that second call must reach the device.
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("sends");

    QTest::newRow("administrator, new") << 2 << "admin"
                                        << "n3w Admin" << true << true;
    QTest::newRow("expert, new") << 1 << ""
                                 << "expert" << true << true;
    QTest::newRow("operator, cleared") << 0 << "operator"
                                       << "" << true << true;
    // An unchanged value is detected against the cache, so nothing is sent even with write set.
    // The comparison is case-sensitive, as the "expert, other case" row shows.
    QTest::newRow("administrator, unchanged") << 2 << "admin"
                                              << "admin" << true << false;
    QTest::newRow("operator, unchanged empty") << 0 << ""
                                               << "" << true << false;
    QTest::newRow("expert, other case") << 1 << "expert"
                                        << "Expert" << true << true;
    // With write false only the cache changes, and the setter still reports success.
    QTest::newRow("expert, cache only") << 1 << "expert"
                                        << "other" << false << false;
}

void TestAccessPasswords::setters()
{
    QFETCH(int, level);
    QFETCH(QString, cached);
    QFETCH(QString, password);
    QFETCH(bool, write);
    QFETCH(bool, sends);
    // The first call caches the starting value without writing, and the empty request list proves
    // that it sent nothing.
    QVERIFY((m_page.get()->*setterOf(level))(cached, false));
    QVERIFY(dev().requests().empty());

    QVERIFY((m_page.get()->*setterOf(level))(password, write));

    QCOMPARE(m_page->password(level), password);
    if (!sends) {
        QVERIFY(dev().requests().empty());
        return;
    }
    QCOMPARE(dev().requests().size(), std::size_t(1));
    const FakeDevice::Request request = dev().lastRequest();
    QCOMPARE(request.verb, std::string("PARAM"));
    // A write carries values only and no gets, which tells it apart from the read checked in
    // readRequest.
    QVERIFY(request.params.gets.empty());
    QCOMPARE(request.value("target"), std::string("db"));
    QCOMPARE(request.value("cat"), std::string("ui"));
    QCOMPARE(request.value("type"), std::string("brindlemor_ui"));
    const std::string stored = dev().param("db", "", keyOf(level));
    QCOMPARE(request.value(keyOf(level)), stored);
    // Only the chosen level's key travels; the other two records are left out of the request.
    for (int other = 0; other < 3; ++other)
        QCOMPARE(request.has(keyOf(other)), other == level);
    if (password.isEmpty()) {
        // Cleared is an empty record, not a protected empty text.
        QVERIFY(dev().hasParam("db", "", keyOf(level)));
        QCOMPARE(stored, std::string());
    } else {
        // The device must hold the protected form, never the clear text, and unprotect must give
        // the clear text back.
        QVERIFY(stored != password.toStdString());
        QCOMPARE(unprotect(stored), password);
    }
    // What was written reads back as it was set.
    QVERIFY(m_page->readPasswords());
    QCOMPARE(m_page->password(level), password);
}

void TestAccessPasswords::refusedWriteKeepsCache()
{
    QVERIFY(m_page->setAdministratorPassword("admin", false));
    // The refusal makes the write fail, and the cache keeps the previous value rather than the one
    // the write tried.
    dev().refuseKey("db", "", kAdministratorKey, "103-parameter set error");
    QVERIFY(!m_page->setAdministratorPassword("changed", true));
    QCOMPARE(m_page->password(QSelvane::AdministratorLevel), QString("admin"));
    // Refusals are cleared so that the next failure comes only from the scripted error reply.
    // Clearing the password must then fail the same way and keep "admin".
    dev().clearRefusals();
    dev().on("PARAM", "", kAdministratorKey).errorReply(27);
    QVERIFY(!m_page->setAdministratorPassword("", true));
    QCOMPARE(m_page->password(QSelvane::AdministratorLevel), QString("admin"));
}

// What was read belongs to the connection it was read on.
void TestAccessPasswords::connectionStateChangeForgets()
{
    loadDemoPasswords();
    QVERIFY(m_page->readPasswords());
    QVERIFY(m_page->passwordsKnown());
    zel::CCom* com = zel::CCom::instance();
    // Closing from the client side clears the cache at once, so a plain check follows with no
    // waiting.
    com->close();
    QVERIFY(!m_page->passwordsKnown());
    for (int level = 0; level < 3; ++level)
        QVERIFY(m_page->password(level).isEmpty());

    QVERIFY(dev().connectClient(*com));
    QVERIFY(m_page->readPasswords());
    QCOMPARE(m_page->password(QSelvane::ExpertLevel), QString("expert"));
    // A drop from the device side is noticed only after events are processed, so QTRY_VERIFY waits
    // for passwordsKnown to turn false.
    dev().dropConnections();
    QTRY_VERIFY(!m_page->passwordsKnown());
    QVERIFY(m_page->password(QSelvane::ExpertLevel).isEmpty());
}

QTEST_MAIN(TestAccessPasswords)
#include "tst_accesspasswords.moc"
