// The settings page's Miscellaneous menu and its time-zone model against the
// demo device over loopback: the GPIO conversions, the rows as built from
// the device (missing values locked, values no choice holds shown as the
// device has them), every row's write, refused writes putting their row
// back, and the time zone: a region lists its cities without touching the
// device, a city sets the device's zone and then the UI's record, and a
// refused zone is neither stored nor shown.

#include "QSelvaneSwitch.h"
#include "QSelvaneWheel.h"
#include "RequestText.h"
#include "SettingsRig.h"
#include "TimezoneList.h"
#include "miscellaneous/MiscellaneousArea.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Ids of the rows in menu 206, the same numbers the rig prints at the front of each row text (as
// in "208 Input 1 = ..."); the FTP row, 221, is used by its number below, and no row 220 is
// listed.
constexpr int RowInput1 = 208;
constexpr int RowInput2 = 209;
constexpr int RowRelay1 = 210;
constexpr int RowRelay2 = 211;
constexpr int RowRedial1 = 212;
constexpr int RowRedial2 = 213;
constexpr int RowAttempts = 214;
constexpr int RowRedialTime = 215;
constexpr int RowNtpServer = 216;
constexpr int RowNtpCustom = 217;
constexpr int RowRegion = 218;
constexpr int RowCity = 219;

} // namespace

// QtTest runs init before and cleanup after every test function and every data row, so each case
// gets a freshly started rig and any scripted replies or params set on the fake device do not leak
// into the next case.
class TestSettingsMiscellaneous : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gpioConversions_data();
    void gpioConversions();
    void gpioValuesOutsideTables_data();
    void gpioValuesOutsideTables();
    void rows();
    void missingValuesLockRows();
    void valuesNoChoiceHolds_data();
    void valuesNoChoiceHolds();
    void rowWrites_data();
    void rowWrites();
    void refusedWritesRevert_data();
    void refusedWritesRevert();
    void regionListsItsCities();
    void cityAppliesThenStores();
    void refusedZoneNeitherStoredNorShown_data();
    void refusedZoneNeitherStoredNorShown();
    void zoneReadWhenMenuBuilt();

private:
    // Shorthand for the settings page the rig built; the helpers below act on whatever page it
    // currently shows.
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // Opens Tools then menu 206 and clears the requests the build made, so later checks on the
    // fake's request log see only what the test itself triggered; true only when menu 206 is the
    // one shown.
    bool openMiscellaneous();
    // Scrolls the shown page to the row, as the operator does before a tap.
    QSelvaneMenuItem* reveal(QSelvaneMenuItem* row) const;
    // Chooses the choice with that text in the row's popup and confirms it.
    bool chooseText(QSelvaneMenuItem* row, const QString& text);
    // Turns the row's wheel to the choice with that id and lets it go.
    void turnWheel(QSelvaneMenuItem* row, int choiceId);

    // Owns the fake device and the settings page under test; started in init and stopped in
    // cleanup.
    SettingsRig m_rig;
};

void TestSettingsMiscellaneous::init()
{
    // A rig that will not start fails the current case with the rig's own error text instead of
    // letting the test run against nothing.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsMiscellaneous::cleanup()
{
    m_rig.stop();
}

bool TestSettingsMiscellaneous::openMiscellaneous()
{
    if (!page()->openPath({QSelvaneSettingsPage::EntryTools, 206}))
        return false;
    // Clearing after the build is what lets rowWrites compare the whole write list,
    // refusedWritesRevert expect exactly one write, and regionListsItsCities expect an empty log
    // after choosing UTC.
    m_rig.fake().clearRequests();
    // openPath can succeed and still leave another menu on screen, so the shown menu id is checked
    // separately.
    return m_rig.shownMenu() == 206;
}

QSelvaneMenuItem* TestSettingsMiscellaneous::reveal(QSelvaneMenuItem* row) const
{
    // A null row passes straight through, so chooseText returns false instead of dereferencing it.
    if (row) {
        page()->currentPage()->ensureWidgetVisible(row, 0, 0);
        // Runs pending events so the scroll has been applied before the caller taps the row at its
        // on-screen position.
        QCoreApplication::processEvents();
    }
    return row;
}

bool TestSettingsMiscellaneous::chooseText(QSelvaneMenuItem* row, const QString& text)
{
    if (!reveal(row))
        return false;
    // Tapping the row is what opens its popup; a locked row opens none, and waitForPopup then
    // yields null and this returns false.
    m_rig.tapRow(row);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    if (!popup)
        return false;
    // Choices are matched on their exact label text, not on their ids, since every city choice
    // carries id 0.
    for (QSelvaneMenuSelectable* choice : popup->findChildren<QSelvaneMenuSelectable*>()) {
        if (choice->label->text() == text) {
            popup->setCurrent(choice);
            // Making the match current and closing with code 0 is the confirming path; the
            // helper's result is returned as is.
            return PopupHelper::closePopup(popup, 0);
        }
    }
    // No label matched: the popup is closed with code 1 rather than the 0 used to confirm, and the
    // caller sees false.
    PopupHelper::closePopup(popup, 1);
    return false;
}

void TestSettingsMiscellaneous::turnWheel(QSelvaneMenuItem* row, int choiceId)
{
    // Finds the wheel index of the choice with that id. Example: attempts choices run 1..20 then
    // "0 Infinite", so id 0 lands at index 20 and id 20 at index 19. An id not in the list leaves
    // index equal to the size, one past the last choice.
    int index = 0;
    while (index < row->choices().size() && row->choices().at(index).id != choiceId)
        ++index;
    // Checking the wheel, setting the value and unchecking it, in that order, mirrors the operator
    // grabbing the wheel, turning it and letting go.
    row->wheel->setChecked(true);
    row->wheel->setValue(index);
    row->wheel->setChecked(false);
}

// ---- GPIO conversions ----

void TestSettingsMiscellaneous::gpioConversions_data()
{
    QTest::addColumn<bool>("relay");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    // Position in each table is the id: the loop below numbers rows from 0, so
    // "input_event_redial" is id 3 and "relay_state_onair" is id 7.
    const char* const inputs[][2] = {
        {"input_event_none", "Disabled"},
        {"input_event_r1", "Contact 1"},
        {"input_event_r2", "Contact 2"},
        {"input_event_redial", "Redial Codec 1"},
        {"input_event_release", "Release Codec 1"},
        {"input_event_redrel", "Redial/Release Codec 1"},
        {"input_event_redial2", "Redial Codec 2"},
        {"input_event_release2", "Release Codec 2"},
        {"input_event_redrel2", "Redial/Release Codec 2"},
        {"input_event_progsoff", "All PGM Buttons Off"},
        {"input_event_coord1on", "Coord 1"},
        {"input_event_coord2on", "Coord 2"},
        {"input_event_coord3on", "Coord 3"},
        {"input_event_coord4on", "Coord 4"},
    };
    const char* const relays[][2] = {
        {"relay_state_none", "Disabled"},
        {"relay_state_r1", "Info 1"},
        {"relay_state_r2", "Info 2"},
        {"relay_state_line", "Line Status Codec 1"},
        {"relay_state_sync", "Sync Status Codec 1"},
        {"relay_state_line2", "Line Status Codec 2"},
        {"relay_state_sync2", "Sync Status Codec 2"},
        {"relay_state_onair", "On Air Status"},
    };
    // Inputs and relays are numbered separately, each from 0, so the counter is reset before the
    // relay table.
    int id = 0;
    for (const auto& input : inputs) {
        // Row names carry the id and device key, as in "input 3 input_event_redial", so a failing
        // row names its entry.
        QTest::addRow("input %d %s", id, input[0]) << false << id << input[0] << input[1];
        ++id;
    }
    id = 0;
    for (const auto& relay : relays) {
        QTest::addRow("relay %d %s", id, relay[0]) << true << id << relay[0] << relay[1];
        ++id;
    }
}

void TestSettingsMiscellaneous::gpioConversions()
{
    QFETCH(bool, relay);
    QFETCH(int, id);
    QFETCH(QString, value);
    QFETCH(QString, text);
    // The key functions work on std::string, so the expected key is converted once for both
    // directions.
    const std::string device = value.toStdString();
    if (relay) {
        // Each entry must round trip: id to key, key back to the same id, and id to the shown
        // text.
        QCOMPARE(MiscellaneousArea::relayStateKey(id), device);
        QCOMPARE(MiscellaneousArea::relayStateFromKey(device), id);
        QCOMPARE(MiscellaneousArea::relayStateText(id), text);
    } else {
        QCOMPARE(MiscellaneousArea::inputEventKey(id), device);
        QCOMPARE(MiscellaneousArea::inputEventFromKey(device), id);
        QCOMPARE(MiscellaneousArea::inputEventText(id), text);
    }
}

void TestSettingsMiscellaneous::gpioValuesOutsideTables_data()
{
    QTest::addColumn<bool>("relay");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value");

    // The input table has 14 entries (ids 0 to 13) and the relay table 8 (ids 0 to 7), so 14 and 8
    // are one past the end; the values differ from listed keys only by case, a trailing space or
    // the other family's prefix.
    QTest::newRow("input id past the table") << false << 14 << "input_event_coord5on";
    QTest::newRow("input id below") << false << -1 << "";
    QTest::newRow("input value in other case") << false << 99 << "INPUT_EVENT_R1";
    QTest::newRow("relay value as an input") << false << 100000 << "relay_state_r1";
    QTest::newRow("relay id past the table") << true << 8 << "relay_state_onair ";
    QTest::newRow("relay id below") << true << -7 << "Relay_state_r1";
    QTest::newRow("input value as a relay") << true << 2147483647 << "input_event_r1";
}

void TestSettingsMiscellaneous::gpioValuesOutsideTables()
{
    QFETCH(bool, relay);
    QFETCH(int, id);
    QFETCH(QString, value);
    const std::string device = value.toStdString();
    if (relay) {
        // Every id outside its table maps to the "none" key and "Disabled", and every key not
        // matched exactly maps back to id 0.
        QCOMPARE(MiscellaneousArea::relayStateKey(id), std::string("relay_state_none"));
        QCOMPARE(MiscellaneousArea::relayStateFromKey(device), 0);
        QCOMPARE(MiscellaneousArea::relayStateText(id), QString("Disabled"));
    } else {
        QCOMPARE(MiscellaneousArea::inputEventKey(id), std::string("input_event_none"));
        QCOMPARE(MiscellaneousArea::inputEventFromKey(device), 0);
        QCOMPARE(MiscellaneousArea::inputEventText(id), QString("Disabled"));
    }
}

// ---- The menu ----

void TestSettingsMiscellaneous::rows()
{
    // Puts a listed server in the device's ntp_addr so the NTP row shows it by name; every other
    // value in the expected list comes from the demo device as it starts.
    m_rig.fake().setParam("general", "", "ntp_addr", "time.nist.gov");
    QVERIFY(openMiscellaneous());

    // Group titles appear in brackets and rows as "id label = value", in layout order.
    QCOMPARE(m_rig.rowTexts(),
             (QStringList{"[GPIO]", "208 Input 1 = Redial Codec 1", "209 Input 2 = Disabled",
                          "210 Relay 1 = On Air Status", "211 Relay 2 = Line Status Codec 1",
                          "[Auto Redialing]", "212 Auto Redial Codec 1 = Active",
                          "213 Auto Redial Codec 2 = Disabled", "214 Number of Attempts = 5",
                          "215 Time Before Redialing = 10 seconds", "[NTP]",
                          "216 NTP Server = time.nist.gov", "217 Custom Server = ntp.studio.lan",
                          "[Timezone]", "218 Region = Europe", "219 City = Europe/Paris", "[FTP]",
                          "221 FTP server = Configure the FTP server"}));
    // The device's list of allowed values, in its order, as the choices.
    QCOMPARE(m_rig.numberedChoices(RowInput1).mid(0, 4),
             (QStringList{"0 Disabled", "1 Contact 1", "2 Contact 2", "3 Redial Codec 1"}));
    // The input row offers 12 choices though the conversion table knows 14 ids, because the
    // choices are the device's allowed values, not the table.
    QCOMPARE(m_rig.numberedChoices(RowInput1).size(), 12);
    QCOMPARE(m_rig.numberedChoices(RowRelay1).size(), 8);
    // 21 attempt choices with "0 Infinite" last: the numbered form prints the id first, so
    // Infinite has id 0 while sitting at the end of the wheel.
    QCOMPARE(m_rig.numberedChoices(RowAttempts).size(), 21);
    QCOMPARE(m_rig.numberedChoices(RowAttempts).constLast(), QString("0 Infinite"));
    // Redial time starts at id 1, so a device value of 0 has no choice to land on (see
    // valuesNoChoiceHolds).
    QCOMPARE(m_rig.numberedChoices(RowRedialTime).constFirst(), QString("1 1 second"));
    QCOMPARE(m_rig.numberedChoices(RowRedialTime).constLast(), QString("30 30 seconds"));
    QCOMPARE(m_rig.numberedChoices(RowNtpServer).size(), 8);
    // Custom is id 0 and comes first, ahead of the listed servers.
    QCOMPARE(m_rig.numberedChoices(RowNtpServer).constFirst(), QString("0 Custom"));
    QCOMPARE(m_rig.numberedChoices(RowRegion).constFirst(), QString("0 Africa"));
    // Every city choice is numbered 0, so cities are told apart by text only.
    QVERIFY(m_rig.numberedChoices(RowCity).contains("0 Europe/Zurich"));
    // No zone is taken for a choice until the operator picks one.
    QCOMPARE(m_rig.row(RowRegion)->currentChoice(), -1);
    QCOMPARE(m_rig.row(RowCity)->currentChoice(), -1);
    // Titles at the left, 20 px above every group but the first; rows indented.
    QVBoxLayout* layout = page()->currentPage()->contentLayout;
    // Index 5 is the Auto Redialing title because the GPIO title at 0 is followed by its four rows
    // at 1 to 4.
    auto* gpio = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(0)->widget());
    auto* redialing = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(5)->widget());
    QVERIFY(gpio && redialing);
    // Titles keep a 10 px left margin; only the titles after the first add 20 px at the top.
    QCOMPARE(gpio->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    QCOMPARE(redialing->gridLayout->contentsMargins(), QMargins(10, 20, 10, 0));
    QCOMPARE(m_rig.row(RowInput1)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));
    // The FTP row is indented like the other rows even though it opens a sub-page rather than a
    // choice.
    QCOMPARE(m_rig.row(221)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));
}

void TestSettingsMiscellaneous::missingValuesLockRows()
{
    // Replies that leave keys out: those rows are locked, with defaults.
    m_rig.fake().on("PARAM", "", "auto_redial_attempts").reply({{"auto_redial_link2", "on"}});
    m_rig.fake().on("PARAM", "", "ntp_addr").reply({{"ext_input2", "input_event_r2"}});
    QVERIFY(openMiscellaneous());

    // Only Input 2 got a value; the other GPIO rows fall back to Disabled and are locked.
    QCOMPARE(m_rig.rowTexts().mid(1, 4),
             (QStringList{"208 Input 1 = Disabled (locked)", "209 Input 2 = Contact 2",
                          "210 Relay 1 = Disabled (locked)", "211 Relay 2 = Disabled (locked)"}));
    // Only Redial Codec 2 is unlocked; attempts and redial time fall back to their first wheel
    // entries, 1 and 1 second.
    QCOMPARE(m_rig.rowTexts().mid(6, 4),
             (QStringList{"212 Auto Redial Codec 1 = Disabled (locked)",
                          "213 Auto Redial Codec 2 = Active", "214 Number of Attempts = 1 (locked)",
                          "215 Time Before Redialing = 1 second (locked)"}));
    // NTP falls back to Custom, and the custom text is empty, which leaves two spaces before
    // "(locked)".
    QCOMPARE(m_rig.rowTexts().mid(11, 2),
             (QStringList{"216 NTP Server = Custom (locked)", "217 Custom Server =  (locked)"}));
    // The time-zone and FTP rows do not depend on these two replies and stay usable.
    QVERIFY(!m_rig.row(RowRegion)->disabled());
    QVERIFY(!m_rig.row(RowCity)->disabled());
    QVERIFY(!m_rig.row(221)->disabled());
    // A locked row opens nothing.
    m_rig.tapRow(m_rig.row(RowInput1));
    QCOMPARE(PopupHelper::openPopup(), nullptr);
}

void TestSettingsMiscellaneous::valuesNoChoiceHolds_data()
{
    // choiceTaken says whether the row ends up with a current choice, checked as currentChoice()
    // >= 0.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("choiceTaken");

    // "0" is Infinite's id, so it is taken as a choice and shown by its text.
    QTest::newRow("infinite attempts") << "network"
                                       << "auto_redial_attempts"
                                       << "0" << RowAttempts << "Infinite" << true;
    // 25 is past the wheel's top of 20 and "many" is no number at all; both are shown exactly as
    // the device sent them, with no choice taken.
    QTest::newRow("attempts beyond the wheel") << "network"
                                               << "auto_redial_attempts"
                                               << "25" << RowAttempts << "25" << false;
    QTest::newRow("attempts no number") << "network"
                                        << "auto_redial_attempts"
                                        << "many" << RowAttempts << "many" << false;
    // Time values past 30, or 0 below the first id of 1, still get the "seconds" wording but no
    // choice.
    QTest::newRow("redial time beyond the wheel") << "network"
                                                  << "auto_redial_time"
                                                  << "45" << RowRedialTime << "45 seconds" << false;
    QTest::newRow("redial time zero") << "network"
                                      << "auto_redial_time"
                                      << "0" << RowRedialTime << "0 seconds" << false;
    // coord4on is in the conversion table, so its text shows, but the device's allowed list lacks
    // it, so no choice matches.
    QTest::newRow("input the device does not list")
        << "general"
        << "ext_input1"
        << "input_event_coord4on" << RowInput1 << "Coord 4" << false;
    // An unknown key converts to id 0, Disabled, which the device does list, so that choice is
    // taken.
    QTest::newRow("input value unknown")
        << "general"
        << "ext_input1"
        << "input_event_unknown" << RowInput1 << "Disabled" << true;
    // An address outside the listed servers selects Custom, id 0.
    QTest::newRow("NTP server not listed is custom")
        << "general"
        << "ntp_addr"
        << "10.0.0.1" << RowNtpServer << "Custom" << true;
}

void TestSettingsMiscellaneous::valuesNoChoiceHolds()
{
    QFETCH(QString, target);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, rowId);
    QFETCH(QString, shown);
    QFETCH(bool, choiceTaken);
    m_rig.fake().setParam(target.toStdString(), "", key.toStdString(), value.toStdString());
    QVERIFY(openMiscellaneous());

    QCOMPARE(m_rig.valueText(rowId), shown);
    QCOMPARE(m_rig.row(rowId)->currentChoice() >= 0, choiceTaken);
    // Unlike keys left out of a reply, a value no choice holds does not lock the row.
    QVERIFY(!m_rig.row(rowId)->disabled());
}

void TestSettingsMiscellaneous::rowWrites_data()
{
    QTest::addColumn<int>("rowId");
    // "choose" picks by popup text, "wheel" takes an id, "toggle" taps the switch and "type"
    // enters text.
    QTest::addColumn<QString>("how");    // choose, wheel, toggle, type
    QTest::addColumn<QString>("choice"); // choice text, wheel id or typed text
    QTest::addColumn<QString>("ntpAddress");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("shown");

    // The ntp_addr the device starts with: the listed one puts the NTP row on that server, the
    // other one puts it on Custom.
    const QString listed = QStringLiteral("pool.ntp.org");
    const QString custom = QStringLiteral("ntp.other.lan");
    QTest::newRow("input 1") << RowInput1 << "choose"
                             << "Contact 1" << listed
                             << QStringList{"PARAM ext_input1=input_event_r1 target=general"}
                             << "Contact 1";
    QTest::newRow("input 2") << RowInput2 << "choose"
                             << "All PGM Buttons Off" << listed
                             << QStringList{"PARAM ext_input2=input_event_progsoff target=general"}
                             << "All PGM Buttons Off";
    QTest::newRow("relay 1") << RowRelay1 << "choose"
                             << "Disabled" << listed
                             << QStringList{"PARAM ext_relay1=relay_state_none target=general"}
                             << "Disabled";
    QTest::newRow("relay 2") << RowRelay2 << "choose"
                             << "Sync Status Codec 2" << listed
                             << QStringList{"PARAM ext_relay2=relay_state_sync2 target=general"}
                             << "Sync Status Codec 2";
    // Redial Codec 1 starts Active and Codec 2 Disabled, so one tap turns each the other way.
    QTest::newRow("redial codec 1 off")
        << RowRedial1 << "toggle"
        << "" << listed << QStringList{"PARAM auto_redial_link1=off target=network"} << "Disabled";
    QTest::newRow("redial codec 2 on")
        << RowRedial2 << "toggle"
        << "" << listed << QStringList{"PARAM auto_redial_link2=on target=network"} << "Active";
    QTest::newRow("infinite attempts")
        << RowAttempts << "wheel"
        << "0" << listed << QStringList{"PARAM auto_redial_attempts=0 target=network"}
        << "Infinite";
    QTest::newRow("twenty attempts")
        << RowAttempts << "wheel"
        << "20" << listed << QStringList{"PARAM auto_redial_attempts=20 target=network"} << "20";
    QTest::newRow("redial time") << RowRedialTime << "wheel"
                                 << "1" << listed
                                 << QStringList{"PARAM auto_redial_time=1 target=network"}
                                 << "1 second";
    // Choosing a listed server sends only ntp_addr, whatever the custom row holds.
    QTest::newRow("listed server, custom untouched")
        << RowNtpServer << "choose"
        << "time.google.com" << custom
        << QStringList{"PARAM ntp_addr=time.google.com target=general"} << "time.google.com";
    // Choosing Custom sends ntp_addr with the custom row's text, ntp.studio.lan, while the row
    // itself shows "Custom".
    QTest::newRow("custom sends the custom row")
        << RowNtpServer << "choose"
        << "Custom" << listed << QStringList{"PARAM ntp_addr=ntp.studio.lan target=general"}
        << "Custom";
    // Typed custom text goes to ntp_addr_custom alone while a listed server is chosen; with Custom
    // chosen, ntp_addr goes with it in the same request.
    QTest::newRow("custom text with a listed server")
        << RowNtpCustom << "type"
        << "ntp.new.lan" << listed
        << QStringList{"PARAM ntp_addr_custom=ntp.new.lan target=general"} << "ntp.new.lan";
    QTest::newRow("custom text with custom selected")
        << RowNtpCustom << "type"
        << "ntp.new.lan" << custom
        << QStringList{"PARAM ntp_addr=ntp.new.lan ntp_addr_custom=ntp.new.lan target=general"}
        << "ntp.new.lan";
}

void TestSettingsMiscellaneous::rowWrites()
{
    QFETCH(int, rowId);
    QFETCH(QString, how);
    QFETCH(QString, choice);
    QFETCH(QString, ntpAddress);
    QFETCH(QStringList, sent);
    QFETCH(QString, shown);
    // The starting server decides which NTP branch the row is in before any action.
    m_rig.fake().setParam("general", "", "ntp_addr", ntpAddress.toStdString());
    QVERIFY(openMiscellaneous());
    QSelvaneMenuItem* row = reveal(m_rig.row(rowId));

    if (how == "choose")
        QVERIFY(chooseText(row, choice));
    else if (how == "wheel")
        turnWheel(row, choice.toInt());
    else if (how == "toggle")
        m_rig.tap(row->switchButton);
    else
        QVERIFY(m_rig.type(row, choice));

    // Exactly one write per action, with its key, value and target as listed.
    QCOMPARE(RequestText::writes(m_rig.fake()), sent);
    QCOMPARE(m_rig.valueText(rowId), shown);
    // Immediate writes show nothing when the device took them.
    QCOMPARE(PopupHelper::openPopup(), nullptr);
    // Each write goes straight to the device, so the header is not marked modified.
    QVERIFY(!page()->header->modified());
}

void TestSettingsMiscellaneous::refusedWritesRevert_data()
{
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");

    QTest::newRow("input") << RowInput1 << "choose"
                           << "Contact 2"
                           << "general"
                           << "ext_input1"
                           << "Redial Codec 1";
    QTest::newRow("relay") << RowRelay2 << "choose"
                           << "Info 1"
                           << "general"
                           << "ext_relay2"
                           << "Line Status Codec 1";
    QTest::newRow("redial switch") << RowRedial1 << "toggle"
                                   << ""
                                   << "network"
                                   << "auto_redial_link1"
                                   << "Active";
    QTest::newRow("attempts") << RowAttempts << "wheel"
                              << "0"
                              << "network"
                              << "auto_redial_attempts"
                              << "5";
    QTest::newRow("redial time") << RowRedialTime << "wheel"
                                 << "3"
                                 << "network"
                                 << "auto_redial_time"
                                 << "10 seconds";
    QTest::newRow("NTP server") << RowNtpServer << "choose"
                                << "time.apple.com"
                                << "general"
                                << "ntp_addr"
                                << "pool.ntp.org";
    QTest::newRow("custom server") << RowNtpCustom << "type"
                                   << "ntp.new.lan"
                                   << "general"
                                   << "ntp_addr_custom"
                                   << "ntp.studio.lan";
}

void TestSettingsMiscellaneous::refusedWritesRevert()
{
    QFETCH(int, rowId);
    QFETCH(QString, how);
    QFETCH(QString, choice);
    QFETCH(QString, target);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QVERIFY(openMiscellaneous());
    // The stored value is read before the refusal is scripted, to prove below that the device
    // still holds it.
    const std::string stored = m_rig.fake().param(target.toStdString(), "", key.toStdString());
    // The demo answers the GPIO keys itself; its newest script refuses.
    m_rig.fake()
        .on("PARAM", "", key.toStdString())
        .reply({{key.toStdString(), "103-parameter set error"}}, "ERROR");
    QSelvaneMenuItem* row = reveal(m_rig.row(rowId));

    if (how == "choose")
        QVERIFY(chooseText(row, choice));
    else if (how == "wheel")
        turnWheel(row, choice.toInt());
    else if (how == "toggle")
        m_rig.tap(row->switchButton);
    else
        QVERIFY(m_rig.type(row, choice));

    // A refused write shows the failure message.
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // One write only: the row is put back on screen without sending the old value again.
    QCOMPARE(RequestText::writes(m_rig.fake()).size(), 1);
    // Every expected text is the value the row had when the menu was built, such as "Redial Codec
    // 1" and "5".
    QCOMPARE(m_rig.valueText(rowId), shown);
    // The switch is back on since Redial Codec 1 started Active; choice rows are back on the
    // choice whose text matches; the text row is checked through valueText alone.
    if (row->switchButton)
        QVERIFY(row->switchButton->isChecked());
    else if (row->kind != QSelvaneMenuItem::TextEdit)
        QCOMPARE(row->choices().at(row->currentChoice()).text, shown);
    // The device still holds what it had before the attempt.
    QCOMPARE(m_rig.fake().param(target.toStdString(), "", key.toStdString()), stored);
}

// ---- Time zone in the menu ----

void TestSettingsMiscellaneous::regionListsItsCities()
{
    QVERIFY(openMiscellaneous());

    // Choosing a region only lists its cities; no zone is set yet.
    QVERIFY(chooseText(m_rig.row(RowRegion), "Asia"));

    QCOMPARE(m_rig.valueText(RowRegion), QString("Asia"));
    // The city row is emptied to " Unselected! ", spaces included, until a city is picked.
    QCOMPARE(m_rig.valueText(RowCity), QString(" Unselected! "));
    QCOMPARE(m_rig.numberedChoices(RowCity),
             (QStringList{"0 Asia/Dubai", "0 Asia/Hong_Kong", "0 Asia/Kolkata", "0 Asia/Singapore",
                          "0 Asia/Tokyo"}));
    // Only the city list is asked; the device's zone stays as it was.
    QCOMPARE(RequestText::all(m_rig.fake()),
             QStringList{"PARAM target=general timezone_param=Asia LIST timezone_city_list"});
    // The model follows the chosen region but keeps the device's zone.
    QCOMPARE(page()->timezoneList->currentRegion(), QString("Asia"));
    QCOMPARE(page()->timezoneList->currentZone(), QString("Europe/Paris"));

    // "UTC" is its own single city, without asking the device.
    m_rig.fake().clearRequests();
    // UTC gets its one city without any request, which the emptied request log proves.
    QVERIFY(chooseText(m_rig.row(RowRegion), "UTC"));
    QCOMPARE(m_rig.numberedChoices(RowCity), QStringList{"0 UTC"});
    QVERIFY(m_rig.fake().requests().empty());
}

void TestSettingsMiscellaneous::cityAppliesThenStores()
{
    QVERIFY(openMiscellaneous());
    // America's city list has to be loaded before one of its cities can be chosen; that traffic is
    // then cleared.
    QVERIFY(chooseText(m_rig.row(RowRegion), "America"));
    m_rig.fake().clearRequests();

    QVERIFY(chooseText(m_rig.row(RowCity), "America/Argentina/Buenos_Aires"));

    // The zone is set on the device first, and only then is the UI record under target db written
    // with the same zone.
    QCOMPARE(RequestText::all(m_rig.fake()),
             (QStringList{"DO action=set_timezone timezone_param=America/Argentina/Buenos_Aires",
                          "PARAM cat=ui controller_id=brindlemor_ui target=db "
                          "timezone=America/Argentina/Buenos_Aires type=brindlemor_ui"}));
    QCOMPARE(PopupHelper::openPopup(), nullptr);
    QCOMPARE(m_rig.valueText(RowCity), QString("America/Argentina/Buenos_Aires"));
    QCOMPARE(page()->timezoneList->currentZone(), QString("America/Argentina/Buenos_Aires"));
    // The fake's db now holds the zone, which the next build reads.
    QCOMPARE(m_rig.fake().param("db", "", "timezone"),
             std::string("America/Argentina/Buenos_Aires"));

    // The next build reads it back.
    page()->back();
    m_rig.tapRow(m_rig.row(206));
    // The region shown is America for the three-part zone America/Argentina/Buenos_Aires.
    QCOMPARE(m_rig.valueText(RowRegion), QString("America"));
    QCOMPARE(m_rig.valueText(RowCity), QString("America/Argentina/Buenos_Aires"));
}

void TestSettingsMiscellaneous::refusedZoneNeitherStoredNorShown_data()
{
    // Empty region keeps the city list of the region shown, Europe.
    QTest::addColumn<QString>("region"); // empty: the city of the shown region
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("failure");

    // A refused set_timezone and an error reply frame both count as failure.
    QTest::newRow("refused, same region") << ""
                                          << "Europe/Rome"
                                          << "refused";
    QTest::newRow("refused after another region") << "Asia"
                                                  << "Asia/Tokyo"
                                                  << "refused";
    QTest::newRow("error reply frame") << "Asia"
                                       << "Asia/Tokyo"
                                       << "error frame";
}

void TestSettingsMiscellaneous::refusedZoneNeitherStoredNorShown()
{
    QFETCH(QString, region);
    QFETCH(QString, city);
    QFETCH(QString, failure);
    QVERIFY(openMiscellaneous());
    // The failure is scripted before any region is chosen, so the region's city lookup still
    // succeeds.
    if (failure == "refused")
        m_rig.fake().on("DO", "set_timezone").fail("105-invalid value");
    else
        m_rig.fake().on("DO", "set_timezone").errorReply(27);
    if (!region.isEmpty())
        QVERIFY(chooseText(m_rig.row(RowRegion), region));
    // Clearing here leaves the set_timezone attempt as the first logged request.
    m_rig.fake().clearRequests();

    QVERIFY(chooseText(m_rig.row(RowCity), city));

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // The record was not written.
    QCOMPARE(m_rig.fake().requests().front().verb, std::string("DO"));
    for (const FakeDevice::Request& request : m_rig.fake().requests())
        QVERIFY(request.target != "db");
    // The db record keeps Europe/Paris, the zone the device started with.
    QCOMPARE(m_rig.fake().param("db", "", "timezone"), std::string("Europe/Paris"));
    // The rows and the model show the zone the device kept.
    QCOMPARE(m_rig.valueText(RowRegion), QString("Europe"));
    QCOMPARE(m_rig.valueText(RowCity), QString("Europe/Paris"));
    QVERIFY(m_rig.numberedChoices(RowCity).contains("0 Europe/Zurich"));
    QCOMPARE(page()->timezoneList->currentZone(), QString("Europe/Paris"));
    QCOMPARE(page()->timezoneList->currentRegion(), QString("Europe"));
}

// ---- The page's time-zone model ----

void TestSettingsMiscellaneous::zoneReadWhenMenuBuilt()
{
    // The page is made without asking the device; until the menu is built
    // its model holds what a page made before any connection holds.
    QVERIFY(page()->timezoneList);
    // The model is a child of the page, so Qt deletes it with the page.
    QCOMPARE(page()->timezoneList->parent(), static_cast<QObject*>(page()));
    // Before any build the model holds zone "UTC/UTC" with region "UTC".
    QCOMPARE(page()->timezoneList->currentZone(), QString("UTC/UTC"));
    QCOMPARE(page()->timezoneList->currentRegion(), QString("UTC"));
    // No request since init has touched the db record.
    for (const FakeDevice::Request& request : m_rig.fake().requests())
        QVERIFY(request.target != "db");

    // Building the menu is what reads the device's zone into the model.
    QVERIFY(openMiscellaneous());
    QCOMPARE(page()->timezoneList->currentZone(), QString("Europe/Paris"));
    QCOMPARE(page()->timezoneList->currentRegion(), QString("Europe"));
}

// QTEST_MAIN supplies main, which creates the application object and runs every private slot as a
// test; the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSettingsMiscellaneous)
#include "tst_settingsmiscellaneous.moc"
