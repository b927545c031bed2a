// The settings page's remote access menu against the demo device over
// loopback: the rows by device option and access level (the codec password a
// password row), the interface choices and a stored interface no choice
// holds, the apply mark that compares with what the device holds at that
// moment, the one write with its exact keys and the read-back of the codec
// password, and an apply the device takes only in part.

#include "QSelvaneColours.h"
#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "SettingsRig.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// Checks the settings page's remote access menu through SettingsRig, which opens paths and reads
// rows, values and colours, against a fake device holding the menu's keys in the general target.
// openRemoteAccess sets the device option bits and the access level directly, opens the menu and
// clears the fake's recorded requests, so each test counts only its own traffic. The menu's
// changed state is the header's modified mark, read through marked; the page's apply is called
// directly, and writes are compared as the request texts RequestText renders. Several tests script
// the fake to fail or compute answers for single keys, to reach the paths where the device refuses
// or does not answer.
constexpr int MenuRemoteAccess = 229;
constexpr int RowService = 230;
constexpr int RowNetwork = 231;
constexpr int RowServer = 232;
constexpr int RowPassword = 235;
// Choice id of the Auto interface: interfaceChoices prints it as ffff, and choosing it stores the
// word auto.
constexpr int AutoNetwork = 0xFFFF;

constexpr int Option = TComDevice::OptRemoteAccess;
// Option alone brings in the server and codec password rows; the third flag as well unlocks the
// server row for an administrator.
constexpr int Option3 = TComDevice::OptRemoteAccess | TComDevice::OptRemoteAccess3;

} // namespace

// QTest runs init and cleanup around each slot and data row, so each case starts on a fresh rig.
class TestSettingsRemoteAccess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void interfaceChoices();
    void storedInterfaceNoChoiceHolds_data();
    void storedInterfaceNoChoiceHolds();
    void markComparesWithDevice();
    void markWhenCheckUnanswered();
    void applyWritesEnabledRows_data();
    void applyWritesEnabledRows();
    void passwordReadBackAfterApply();
    void passwordKeptWhenReadBackFails();
    void incompleteApplyFails();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    bool openRemoteAccess(int options, int level);
    bool marked() const { return page()->header->modified(); }
    // Each click flips remote_access, so two clicks bring the row back to the device's value.
    void toggleService() { QTest::mouseClick(m_rig.row(RowService)->switchButton, Qt::LeftButton); }

    SettingsRig m_rig;
};

void TestSettingsRemoteAccess::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsRemoteAccess::cleanup()
{
    m_rig.stop();
}

bool TestSettingsRemoteAccess::openRemoteAccess(int options, int level)
{
    // Set before the path opens, since the rows checked are the ones built by this open.
    TComDevice::instance()->options = options;
    QSelvane::accessLevel = level;
    if (!page()->openPath({QSelvaneSettingsPage::EntryTools, MenuRemoteAccess}))
        return false;
    m_rig.fake().clearRequests();
    return m_rig.shownMenu() == MenuRemoteAccess;
}

void TestSettingsRemoteAccess::rows_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("expected");

    // Each line reads id, title and value, with (locked) on a row that cannot be changed. Without
    // the option the service row is titled Remote Assistance and rows 232 and 235 are absent.
    QTest::newRow("no option") << 0 << int(QSelvane::AdministratorLevel)
                               << QStringList{"230 Remote Assistance = Active",
                                              "231 Interface for Control = Ethernet",
                                              "233 Serial Number = BM-2403-0117 (locked)",
                                              "234 Codec Identifier = BRM-0117 (locked)"};
    QTest::newRow("option, administrator")
        << Option << int(QSelvane::AdministratorLevel)
        << QStringList{"230 Remote Access = Active",
                       "231 Interface for Control = Ethernet",
                       "232 Remote Access Server = remote.example.net (locked)",
                       "233 Serial Number = BM-2403-0117 (locked)",
                       "234 Codec Identifier = BRM-0117 (locked)",
                       "235 Codec Password = codec-demo"};
    QTest::newRow("level 3, administrator")
        << Option3 << int(QSelvane::AdministratorLevel)
        << QStringList{"230 Remote Access = Active",
                       "231 Interface for Control = Ethernet",
                       "232 Remote Access Server = remote.example.net",
                       "233 Serial Number = BM-2403-0117 (locked)",
                       "234 Codec Identifier = BRM-0117 (locked)",
                       "235 Codec Password = codec-demo"};
    // At expert level the codec password row is locked too, so rows() does not tap it.
    QTest::newRow("level 3, expert")
        << Option3 << int(QSelvane::ExpertLevel)
        << QStringList{"230 Remote Access = Active",
                       "231 Interface for Control = Ethernet",
                       "232 Remote Access Server = remote.example.net (locked)",
                       "233 Serial Number = BM-2403-0117 (locked)",
                       "234 Codec Identifier = BRM-0117 (locked)",
                       "235 Codec Password = codec-demo (locked)"};
}

void TestSettingsRemoteAccess::rows()
{
    QFETCH(int, options);
    QFETCH(int, level);
    QFETCH(QStringList, expected);
    QVERIFY(openRemoteAccess(options, level));
    // Every row of the shown menu, in menu order.
    QCOMPARE(m_rig.rowTexts(nullptr), expected);
    QVERIFY(!marked());
    // The codec password is a secret: stars, and the keyboard in password echo.
    if (QSelvaneMenuItem* password = m_rig.row(RowPassword)) {
        QCOMPARE(password->kind, int(QSelvaneMenuItem::PasswordEdit));
        if (!password->disabled()) {
            m_rig.tapRow(password);
            auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
            QVERIFY(keyboard);
            QCOMPARE(keyboard->lineEdit.echoMode(), QLineEdit::Password);
            QVERIFY(PopupHelper::closePopup(keyboard, 1));
        }
    }
}

void TestSettingsRemoteAccess::interfaceChoices()
{
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    QStringList choices;
    // Ids printed in hex so the list reads as interface codes, Auto being 0xFFFF.
    for (const struct QSelvaneMenuItem::Choice& choice : m_rig.row(RowNetwork)->choices())
        choices << QStringLiteral("%1 %2").arg(choice.id, 0, 16).arg(choice.text);
    // IP interfaces only, in code order: no AoIP, no ISDN.
    const QStringList expected{"ffff Auto", "100 Ethernet", "101 Ethernet (aux)",
                               "300 Mobile (int 1)", "400 Wi-Fi"};
    QCOMPARE(choices, expected);

    // Wi-Fi differs from the stored Ethernet and marks the menu; choosing 0x100 again matches the
    // device and clears the mark.
    QVERIFY(m_rig.choose(m_rig.row(RowNetwork), 0x400));
    QVERIFY(marked());
    QVERIFY(m_rig.choose(m_rig.row(RowNetwork), 0x100));
    QVERIFY(!marked());
}

void TestSettingsRemoteAccess::storedInterfaceNoChoiceHolds_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    // One stored word the page can name but offers no choice for, and one it cannot name, which is
    // shown exactly as stored.
    QTest::newRow("interface gone") << "eth.3"
                                    << "Ethernet (ext 2)";
    QTest::newRow("word of no interface") << "bgan.0"
                                          << "bgan.0";
}

void TestSettingsRemoteAccess::storedInterfaceNoChoiceHolds()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    m_rig.fake().setParam("general", "", "remote_access_network", stored.toStdString());
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    QSelvaneMenuItem* row = m_rig.row(RowNetwork);
    // -1: no choice is selected for a stored word outside the list.
    QCOMPARE(row->currentChoice(), -1);
    QCOMPARE(m_rig.valueText(RowNetwork), shown);
    QCOMPARE(m_rig.valueColour(RowNetwork), QColor(Qt::red));
    // Nothing was edited, so an unmatched stored word alone does not mark the menu.
    QVERIFY(!marked());

    // Another row's apply leaves the stored interface alone.
    toggleService();
    QVERIFY(marked());
    page()->apply();
    // The write leaves out remote_access_network, so the unmatched word stays on the device.
    QCOMPARE(RequestText::writes(m_rig.fake()).join('|'),
             QStringLiteral("PARAM remote_access=off remote_access_pwd=codec-demo "
                            "remote_access_server=remote.example.net target=general"));
    QCOMPARE(m_rig.fake().param("general", "", "remote_access_network"), stored.toStdString());

    // Auto chosen: the red goes, and it is written.
    m_rig.fake().clearRequests();
    // Choosing Auto turns the value from red to the accent colour and is a real edit, so apply
    // writes auto.
    QVERIFY(m_rig.choose(row, AutoNetwork));
    QCOMPARE(m_rig.valueColour(RowNetwork), QSelvaneColours::accent());
    QVERIFY(marked());
    page()->apply();
    QVERIFY(!marked());
    QCOMPARE(m_rig.fake().param("general", "", "remote_access_network"), std::string("auto"));
}

// The mark says whether the rows differ from the device now: each change
// reads the device again, and undoing an edit clears it.
void TestSettingsRemoteAccess::markComparesWithDevice()
{
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    toggleService();
    QVERIFY(marked());
    const FakeDevice::Request check = m_rig.fake().lastRequest();
    // Each change reads all four keys in row order, and that read is the last request.
    QCOMPARE(check.params.gets,
             (std::vector<std::string>{"remote_access", "remote_access_network",
                                       "remote_access_server", "remote_access_pwd"}));
    toggleService();
    QVERIFY(!marked());

    QVERIFY(m_rig.type(m_rig.row(RowServer), QStringLiteral("ra2.example.net")));
    QVERIFY(marked());
    // The device took that value meanwhile: the row no longer differs.
    m_rig.fake().setParam("general", "", "remote_access_server", "ra2.example.net");
    toggleService();
    QVERIFY(marked());
    toggleService();
    QVERIFY(!marked());
    // Marking and unmarking only read; none of them writes.
    QVERIFY(RequestText::writes(m_rig.fake()).isEmpty());
}

// A check whose read the device refuses compares with what it said last:
// an edit still marks the menu, and undoing it still clears the mark.
void TestSettingsRemoteAccess::markWhenCheckUnanswered()
{
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    // Failing the server key makes the check's read fail, so the mark is judged against the values
    // read when the menu opened.
    m_rig.fake().on("PARAM", "", "remote_access_server").fail("115-resource busy");
    toggleService();
    QVERIFY(marked());
    toggleService();
    QVERIFY(!marked());
    QVERIFY(m_rig.type(m_rig.row(RowServer), QStringLiteral("ra2.example.net")));
    QVERIFY(marked());

    // Once applied, the values written are the device's: undoing is an edit.
    m_rig.fake().clearScripts();
    page()->apply();
    QVERIFY(!marked());
    QCOMPARE(m_rig.fake().param("general", "", "remote_access_server"),
             std::string("ra2.example.net"));
    // Failed again after the apply: typing the old server back still marks, because the last
    // values the device gave are the ones just written.
    m_rig.fake().on("PARAM", "", "remote_access_server").fail("115-resource busy");
    QVERIFY(m_rig.type(m_rig.row(RowServer), QStringLiteral("remote.example.net")));
    QVERIFY(marked());
}

void TestSettingsRemoteAccess::applyWritesEnabledRows_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("request");

    // Without the option, or below administrator, only the service and interface keys are written;
    // as an administrator with both flags the server and codec password rows are written as well,
    // even when unchanged.
    QTest::newRow("no option")
        << 0 << int(QSelvane::AdministratorLevel)
        << "PARAM remote_access=off remote_access_network=wifi.0 target=general";
    QTest::newRow("option, expert")
        << Option3 << int(QSelvane::ExpertLevel)
        << "PARAM remote_access=off remote_access_network=wifi.0 target=general";
    QTest::newRow("level 3, administrator")
        << Option3 << int(QSelvane::AdministratorLevel)
        << "PARAM remote_access=off remote_access_network=wifi.0 remote_access_pwd=codec-demo "
           "remote_access_server=remote.example.net target=general";
}

void TestSettingsRemoteAccess::applyWritesEnabledRows()
{
    QFETCH(int, options);
    QFETCH(int, level);
    QFETCH(QString, request);
    QVERIFY(openRemoteAccess(options, level));
    toggleService();
    QVERIFY(m_rig.choose(m_rig.row(RowNetwork), 0x400));
    QVERIFY(marked());
    // Edits stay in the page until apply.
    QVERIFY(RequestText::writes(m_rig.fake()).isEmpty());

    page()->apply();
    QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{request});
    QVERIFY(!marked());
    QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
    QCOMPARE(m_rig.fake().param("general", "", "remote_access"), std::string("off"));
    QCOMPARE(m_rig.fake().param("general", "", "remote_access_network"), std::string("wifi.0"));
}

// After a write with the codec password the row shows what the device keeps.
void TestSettingsRemoteAccess::passwordReadBackAfterApply()
{
    FakeDevice* fake = &m_rig.fake();
    // A request without reads is the write: the fake keeps only the first eight characters of the
    // password. A request with reads is answered from the fake's stored values.
    m_rig.fake().on("PARAM", "", "remote_access_pwd").compute([fake](const FakeDevice::Request& r) {
        if (r.params.gets.empty()) {
            // The device keeps at most eight characters.
            fake->setParam("general", "", "remote_access_pwd",
                           r.value("remote_access_pwd").substr(0, 8));
            return FakeDevice::Values{};
        }
        FakeDevice::Values values;
        for (const std::string& name : r.params.gets)
            values[name] = fake->param("general", "", name);
        return values;
    });
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    QVERIFY(m_rig.type(m_rig.row(RowPassword), QStringLiteral("a-much-longer-one")));
    QVERIFY(marked());
    m_rig.fake().clearRequests();
    page()->apply();
    QVERIFY(!marked());
    const std::vector<FakeDevice::Request>& requests = m_rig.fake().requests();
    // After clearing, two requests: the write and one read of remote_access_pwd alone; of the 17
    // characters typed, the row shows the eight kept, a-much-l.
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests.back().params.gets, std::vector<std::string>{"remote_access_pwd"});
    QCOMPARE(m_rig.valueText(RowPassword), QStringLiteral("a-much-l"));
}

// The device took the codec password but does not say what it keeps: the
// row shows what was written, never an empty password.
void TestSettingsRemoteAccess::passwordKeptWhenReadBackFails()
{
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    QVERIFY(m_rig.type(m_rig.row(RowPassword), QStringLiteral("n3w-codec")));
    QVERIFY(marked());
    FakeDevice* fake = &m_rig.fake();
    // Installed after typing, so the check that marked the menu read normally. Writes are stored
    // as sent; every read answers with an ERROR return and a cause.
    m_rig.fake().on("PARAM", "", "remote_access_pwd").compute([fake](const FakeDevice::Request& r) {
        if (!r.params.gets.empty())
            return FakeDevice::Values{{"return", "ERROR"}, {"cause", "115-resource busy"}};
        fake->setParam("general", "", "remote_access_pwd", r.value("remote_access_pwd"));
        return FakeDevice::Values{};
    });
    page()->apply();
    // A failed read-back leaves the menu unmarked and shows no message.
    QVERIFY(!marked());
    QCOMPARE(m_rig.fake().param("general", "", "remote_access_pwd"), std::string("n3w-codec"));
    QCOMPARE(m_rig.valueText(RowPassword), QStringLiteral("n3w-codec"));
    QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
}

void TestSettingsRemoteAccess::incompleteApplyFails()
{
    QVERIFY(openRemoteAccess(Option3, QSelvane::AdministratorLevel));
    QVERIFY(m_rig.type(m_rig.row(RowServer), QStringLiteral("ra2.example.net")));
    // The device refuses the server key, so the apply's write fails.
    m_rig.fake().refuseKey("general", "", "remote_access_server");
    m_rig.fake().clearRequests();
    page()->apply();
    QCOMPARE(SettingsRig::messageText(), QStringLiteral("Failed to apply changes!"));
    // The mark and the edit stay, and nothing was read back.
    QVERIFY(marked());
    QCOMPARE(m_rig.valueText(RowServer), QStringLiteral("ra2.example.net"));
    // One request only: the refused write, and no read after it.
    QCOMPARE(m_rig.fake().requests().size(), std::size_t(1));
}

QTEST_MAIN(TestSettingsRemoteAccess)
#include "tst_settingsremoteaccess.moc"
