// The ISDN menu of the settings page against the demo device over loopback:
// the rows each protocol opens, the requests an edit sends (the "5as" flag
// alone on the audio target, the line's keys on "isdn.0"), a refused write
// that keeps the edit, and the refusal while a call uses the line.

#include "InterfaceMenus.h"

#include <QtTest>

using namespace InterfaceMenus;

class TestSettingsIsdn : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void edits_data();
    void edits();
    void refusedWriteKeepsTheEdit();
    void callOnTheLine_data();
    void callOnTheLine();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // The header's modified mark, which is checked separately from m_rig.menuModified().
    bool modified() const { return page()->header->modified(); }
    // The rows 36..40 that are locked, as "36 37 ...".
    QString lockedTextRows() const;

    SettingsRig m_rig;
};

void TestSettingsIsdn::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // The device reports isdn.0 in its network list, which gives the ISDN menu a line to show.
    m_rig.fake().setParam("network", "", "network", "aoip,eth.0,isdn.0");
}

void TestSettingsIsdn::cleanup()
{
    m_rig.stop();
}

// For example, when only the SPID row is disabled it returns "40". When no row is locked it
// returns an empty string.
QString TestSettingsIsdn::lockedTextRows() const
{
    QStringList locked;
    for (int id = 36; id <= 40; ++id) {
        if (m_rig.row(id)->disabled())
            locked << QString::number(id);
    }
    return locked.join(QLatin1Char(' '));
}

void TestSettingsIsdn::rows_data()
{
    // Entries have the form "target/key=value" and override the fake's starting values, for
    // example "audio/5as=on".
    QTest::addColumn<QStringList>("values");
    // When true, the reads of protocol and 5as fail, so the menu opens without them.
    QTest::addColumn<bool>("unreadable");
    // Each entry has the form "id label = value". " (locked)" is appended for disabled rows.
    QTest::addColumn<QStringList>("rows");

    // With the default Euro ISDN protocol, the numbers and sub-addresses are editable and only the
    // SPID row is locked.
    QTest::newRow("Euro ISDN") << QStringList{} << false
                               << QStringList{"34 5AS = Disabled",
                                              "35 Protocol = Euro ISDN",
                                              "36 Local Number 1 = 0301234567",
                                              "37 Local Number 2 = 0301234568",
                                              "38 Sub-Address 1 = 1",
                                              "39 Sub-Address 2 = 2",
                                              "40 SPID =  (locked)"};
    // A device set to isdn_ni1 is shown as "NI-1 / NI-2". This flips the locks: the SPID row
    // opens, and rows 36 to 39 lock.
    QTest::newRow("NI-1 read as NI-1 / NI-2")
        << QStringList{"isdn.0/protocol=isdn_ni1", "isdn.0/spid=01234567890123", "audio/5as=on"}
        << false
        << QStringList{"34 5AS = Active",
                       "35 Protocol = NI-1 / NI-2",
                       "36 Local Number 1 = 0301234567 (locked)",
                       "37 Local Number 2 = 0301234568 (locked)",
                       "38 Sub-Address 1 = 1 (locked)",
                       "39 Sub-Address 2 = 2 (locked)",
                       "40 SPID = 01234567890123"};
    QTest::newRow("NTT") << QStringList{"isdn.0/protocol=isdn_ntt"} << false
                         << QStringList{"34 5AS = Disabled",
                                        "35 Protocol = NTT",
                                        "36 Local Number 1 = 0301234567",
                                        "37 Local Number 2 = 0301234568",
                                        "38 Sub-Address 1 = 1",
                                        "39 Sub-Address 2 = 2",
                                        "40 SPID =  (locked)"};
    // After failed reads, every row is locked. The choice rows fall back to Disabled and Euro
    // ISDN, and the text rows stay empty.
    QTest::newRow("unreadable") << QStringList{} << true
                                << QStringList{"34 5AS = Disabled (locked)",
                                               "35 Protocol = Euro ISDN (locked)",
                                               "36 Local Number 1 =  (locked)",
                                               "37 Local Number 2 =  (locked)",
                                               "38 Sub-Address 1 =  (locked)",
                                               "39 Sub-Address 2 =  (locked)",
                                               "40 SPID =  (locked)"};
}

void TestSettingsIsdn::rows()
{
    QFETCH(QStringList, values);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, rows);
    setDeviceValues(m_rig.fake(), values);
    if (unreadable) {
        // The fake answers these PARAM reads with the error string instead of a value.
        m_rig.fake().on("PARAM", "", "protocol").fail("115-resource busy");
        m_rig.fake().on("PARAM", "", "5as").fail("115-resource busy");
    }

    QVERIFY(openFromNetworkMenu(m_rig, QSelvaneSettingsPage::MenuIsdn));

    QCOMPARE(m_rig.rowTexts(), rows);
    // The controller is bound to isdn.0 even when the reads fail.
    QCOMPARE(page()->isdnController.networkName, std::string("isdn.0"));
    QCOMPARE(m_rig.row(40)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    // Opening does not mark the menu modified. An apply with nothing edited must send no write at
    // all.
    QVERIFY(!m_rig.menuModified());
    page()->apply();
    QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{});
}

void TestSettingsIsdn::edits_data()
{
    QTest::addColumn<QStringList>("values");
    // "switch 34", "type 36 030999", "choose 35 1", in turn.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("lockedAfter");
    // Writes are in the order sent. The line's request on isdn.0 comes before the audio one,
    // whatever the order of the edits.
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("5AS alone goes to the audio target")
        << QStringList{} << QStringList{"switch 34"} << "40"
        << QStringList{"PARAM 5as=on target=audio"};
    QTest::newRow("5AS and a number in two requests")
        << QStringList{} << QStringList{"type 37 0309999", "switch 34"} << "40"
        << QStringList{"PARAM addr_sb0_ch1=0309999 network=isdn.0 target=network",
                       "PARAM 5as=on target=audio"};
    // Choice 1 of row 35 selects isdn_ni2. The lock on rows 36 to 39 takes effect at once, before
    // apply, and the protocol and SPID go out in one request.
    QTest::newRow("to NI-1 / NI-2 with a SPID")
        << QStringList{} << QStringList{"choose 35 1", "type 40 01234567890123"} << "36 37 38 39"
        << QStringList{"PARAM network=isdn.0 protocol=isdn_ni2 spid=01234567890123 "
                       "target=network"};
    // The SPID edit alone is sent. The stored isdn_ni1 is not rewritten, even though the row shows
    // "NI-1 / NI-2".
    QTest::newRow("NI-1 device keeps its protocol word")
        << QStringList{"isdn.0/protocol=isdn_ni1"} << QStringList{"type 40 555"} << "36 37 38 39"
        << QStringList{"PARAM network=isdn.0 spid=555 target=network"};
    // Choice 2 selects isdn_ntt. Row 38 writes subaddr_sb0_ch0, just as row 37 writes addr_sb0_ch1
    // and row 36 writes addr_sb0_ch0.
    QTest::newRow("back to NTT, a sub-address edited")
        << QStringList{"isdn.0/protocol=isdn_ni1"} << QStringList{"choose 35 2", "type 38 7"}
        << "40"
        << QStringList{"PARAM network=isdn.0 protocol=isdn_ntt subaddr_sb0_ch0=7 target=network"};
    // Switching twice returns the flag to the device's value. The page is left unmodified and
    // nothing is written.
    QTest::newRow("5AS switched off again")
        << QStringList{"audio/5as=on"} << QStringList{"switch 34", "switch 34"} << "40"
        << QStringList{};
}

void TestSettingsIsdn::edits()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, steps);
    QFETCH(QString, lockedAfter);
    QFETCH(QStringList, writes);
    setDeviceValues(m_rig.fake(), values);
    QVERIFY(openFromNetworkMenu(m_rig, QSelvaneSettingsPage::MenuIsdn));
    // Drops the reads made while opening, so the checks below see only what the edits and apply
    // send.
    m_rig.fake().clearRequests();

    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        // The second word is the row id. A missing row fails the step and names it in the message.
        QSelvaneMenuItem* row = m_rig.row(words.at(1).toInt());
        QVERIFY2(row, qPrintable(step));
        if (words.at(0) == QLatin1String("switch"))
            toggleSwitch(row);
        else if (words.at(0) == QLatin1String("type"))
            QVERIFY2(m_rig.type(row, words.at(2)), qPrintable(step));
        else
            QVERIFY2(m_rig.choose(row, words.at(2).toInt()), qPrintable(step));
    }
    QCOMPARE(lockedTextRows(), lockedAfter);
    // The header is marked modified exactly when some write is expected. A double switch therefore
    // counts as no change.
    QCOMPARE(modified(), !writes.isEmpty());
    // Edits stay local until apply. No request reaches the device before then.
    QVERIFY(m_rig.fake().requests().empty());

    page()->apply();

    QCOMPARE(RequestText::writes(m_rig.fake()), writes);
    QVERIFY(!modified());
    QVERIFY(!m_rig.menuModified());
}

// A refused flag: the line's keys were taken, the flag was not; the mark
// stays and the next press sends what is still to apply.
void TestSettingsIsdn::refusedWriteKeepsTheEdit()
{
    // The fake refuses only the audio 5as key. The isdn.0 keys are still accepted.
    m_rig.fake().refuseKey("audio", "", "5as", "115-resource busy");
    QVERIFY(openFromNetworkMenu(m_rig, QSelvaneSettingsPage::MenuIsdn));
    toggleSwitch(m_rig.row(34));
    QVERIFY(m_rig.type(m_rig.row(36), "0307777"));
    m_rig.fake().clearRequests();
    // The network request is first even though the switch was edited before the number.
    const QStringList both{"PARAM addr_sb0_ch0=0307777 network=isdn.0 target=network",
                           "PARAM 5as=on target=audio"};

    QVERIFY(pressCheckButton(m_rig));

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // Both requests were sent. The refusal of the second shows up only as the message.
    QCOMPARE(RequestText::writes(m_rig.fake()), both);
    QVERIFY(modified());
    // After the partial failure, neither the flag nor the typed number reaches the controller's
    // copy. addrB1 still holds the device's starting number.
    QVERIFY(!page()->isdnController.flag5as);
    QCOMPARE(page()->isdnController.addrB1, std::string("0301234567"));
    QCOMPARE(m_rig.fake().param("audio", "", "5as"), std::string("off"));

    // The failure popup must be closed before the check button can be pressed again.
    PopupHelper::closeAllPopups();
    m_rig.fake().clearRefusals();
    m_rig.fake().clearRequests();
    // The second press sends both requests again, the already accepted line keys included. This
    // time the header's mark clears.
    QVERIFY(pressCheckButton(m_rig));
    QCOMPARE(RequestText::writes(m_rig.fake()), both);
    QVERIFY(!modified());
    QCOMPARE(m_rig.fake().param("audio", "", "5as"), std::string("on"));
}

void TestSettingsIsdn::callOnTheLine_data()
{
    // Per the row names, 0 is codec 1 and 2 is the coordination line.
    QTest::addColumn<int>("callType");
    QTest::addColumn<QString>("callNetwork");
    QTest::addColumn<bool>("refused");

    QTest::newRow("codec 1 on the line") << 0 << "isdn.0" << true;
    QTest::newRow("coordination line on the line") << 2 << "isdn.0" << true;
    // A call on another network does not block the ISDN menu's apply.
    QTest::newRow("codec 1 on Ethernet") << 0 << "eth.0" << false;
}

void TestSettingsIsdn::callOnTheLine()
{
    QFETCH(int, callType);
    QFETCH(QString, callNetwork);
    QFETCH(bool, refused);
    QVERIFY(openFromNetworkMenu(m_rig, QSelvaneSettingsPage::MenuIsdn));
    toggleSwitch(m_rig.row(34));
    // The call is added after the edit and before the press. This shows the check happens at apply
    // time and not when the flag is switched.
    SettingsRig::addCall(callType, callNetwork.toStdString());
    m_rig.fake().clearRequests();

    QVERIFY(pressCheckButton(m_rig));

    if (refused) {
        QCOMPARE(SettingsRig::messageText(),
                 QString("Cannot apply changes\n(a connection is established)"));
        // Nothing is sent, not even the audio-only 5as write. The edit is kept, so the header
        // stays modified and row 34 still shows Active.
        QVERIFY(m_rig.fake().requests().empty());
        QVERIFY(modified());
        QCOMPARE(m_rig.valueText(34), QString("Active"));
    } else {
        // Without a call on isdn.0, the lone 5as flag goes out as its single audio request.
        QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{"PARAM 5as=on target=audio"});
        QVERIFY(!modified());
    }
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSettingsIsdn)
#include "tst_settingsisdn.moc"
