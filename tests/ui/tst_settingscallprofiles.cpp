// Call profiles against the fake device over loopback: which profiles the
// list offers for what it was opened for, the editor's codec chain (on the
// codec lists the demo device offers) and apply mark, the keys a store
// sends, typed remote addresses, and loading a profile for a call page,
// which the device window hands to that page.

#include "Conversions.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneVoiceCallPage.h"
#include "QSelvaneWindow.h"
#include "RequestText.h"
#include "SettingsRig.h"
#include "WindowRig.h"
#include "book/BookArea.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

using Kind = QSelvaneMenuItem::Kind;
using Page = BookArea;
using Values = FakeDevice::Values;

// The requests that write (no GET or LIST names, no "open").
QStringList writes(const FakeDevice& device)
{
    // Passing "open" as an excluded name keeps the profile reads, which opening an editor or
    // loading a profile sends, out of the result. A test can then expect an empty list when
    // nothing was stored.
    return RequestText::writes(device, {"open"});
}

// The book of the tests: its list, and the answer to "open" per id (a
// missing id fails).
const std::map<int, Values> kProfiles = {
    {1,
     {{"network", "eth.0"},
      {"codec", "OPUS/48000/mono/64000"},
      {"remote_addr", "1234"},
      {"remote_addr2", "5678"}}},
    {2, {{"network", "eth.1"}, {"remote_addr", "sip:a@b"}}},
    {3, {{"network", "eth.0"}, {"codec", "XYZ"}}},
    {4, {{"network", "isdn.0"}, {"codec", "GSM"}, {"remote_addr", "0611"}}},
    {5, {{"network", "isdn.0"}, {"codec", "G722"}}},
    {6,
     {{"network", "mobile.0"}, {"codec", "GSM"}, {"remote_addr", "0612"}, {"remote_addr2", "x"}}},
    {7, {{"network", "wifi.1"}, {"codec", "PCMA"}}},
    {8, {{"codec", "PCMA"}}},
};
// Each entry is "id/name", and entries are separated by commas. Id 9 is listed but has no entry in
// kProfiles, so opening it takes the error branch of serveBook's computed answer.
const char* const kProfileList = "1/Ethernet OPUS,2/No codec,3/Bad codec,4/ISDN voice,"
                                 "5/ISDN audio,6/Mobile voice,7/Gone,8/No network,9/Fails";

// Installs the three answers that every list test relies on: the networks the device reports, the
// profile list, and a per-id answer to "open". openList calls it before the page opens, and tests
// that need another "open" answer register theirs afterwards.
void serveBook(FakeDevice& device, const std::string& networks)
{
    // The networks string decides which profiles can be offered. Without "isdn.0", for example,
    // the ISDN voice profile drops out of the list, as the last profileList row shows.
    device.setParam("network", "", "network", networks);
    device.on("PARAM", "", "remote_profile").reply({{"remote_profile", kProfileList}});
    // The answer is computed rather than fixed because it depends on the id in each request, so
    // one handler serves every profile in kProfiles.
    device.on("DO", "open", "id").compute([](const FakeDevice::Request& request) {
        // id starts at 0, and no profile in kProfiles uses that key.
        qint64 id = 0;
        readDecimal(request.value("id"), id);
        const auto found = kProfiles.find(int(id));
        // An id with no entry, such as 9 from kProfileList, gets return=ERROR with a cause instead
        // of profile values.
        if (found == kProfiles.end())
            return Values{{"return", "ERROR"}, {"cause", "118-resource unavailable"}};
        return found->second;
    });
}

// Walks every QSelvaneMenuItem below items, at any depth, because findChildren searches
// recursively. It compares exact title text and returns the first match, or nullptr; callers check
// that result with QVERIFY.
QSelvaneMenuItem* findRow(QSelvaneMenuItems* items, const QString& title)
{
    for (QSelvaneMenuItem* row : items->findChildren<QSelvaneMenuItem*>()) {
        if (row->titleLabel->text() == title)
            return row;
    }
    return nullptr;
}

} // namespace

// init starts a fresh SettingsRig before every slot and cleanup stops it. init also resets the
// device's default network to eth.0, the codec mode to 0 and the options to dual streaming.
// QSelvane::accessLevel is set only by the slots that need a particular level.
class TestSettingsCallProfiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void profileList_data();
    void profileList();
    void editorRows();
    void codecChain_data();
    void codecChain();
    void algorithmNotOffered_data();
    void algorithmNotOffered();
    void mpegCodecSentAsRead_data();
    void mpegCodecSentAsRead();
    void applyMark();
    void storeNewProfile();
    void storeExisting_data();
    void storeExisting();
    void storeFailure();
    void remoteAddresses_data();
    void remoteAddresses();
    void deleteFromEditor();
    void loadForCallPage_data();
    void loadForCallPage();
    void windowTakesTheProfile_data();
    void windowTakesTheProfile();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // The list as the device window opens it for a target (-1: the menu).
    bool openList(int target, const std::string& networks = "aoip,eth.0,eth.1,isdn.0,mobile.0");
    // An empty title opens the editor for a new profile through the new-item row. Any other title
    // opens the editor for that row of the list currently shown.
    bool openEditor(const QString& title);
    // "title = summary" per item row, with " (locked)".
    QStringList itemRows() const;
    // This is the header's apply mark. The editor sets it while the edited profile differs from
    // what was loaded, and clears it again when the edits are taken back.
    bool modified() const { return page()->header->modified(); }

    SettingsRig m_rig;
};

void TestSettingsCallProfiles::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    TComDevice* device = TComDevice::instance();
    // The codec 2 filter in double codec mode compares profiles against this network: the "default
    // network only" row of profileList keeps just the eth.0 profile.
    device->defaultNetwork = "eth.0";
    device->codecMode = 0;
    device->options = TComDevice::OptDualStream;
}

void TestSettingsCallProfiles::cleanup()
{
    m_rig.stop();
}

bool TestSettingsCallProfiles::openList(int target, const std::string& networks)
{
    // The answers must be in place before the list opens, because opening reads the network and
    // profile lists.
    serveBook(m_rig.fake(), networks);
    // A negative target goes through the Book menu, as a user would. Any other target uses
    // selectEntryById, the way the device window opens the list for a call page.
    const bool opened = target < 0 ? page()->openPath({Page::EntryBook, Page::MenuCallProfiles})
                                   : page()->selectEntryById(Page::EntryBook, target);
    // Requests are cleared so that later checks see only what the test's own steps send.
    m_rig.fake().clearRequests();
    return opened && m_rig.shownMenu() == Page::MenuCallProfiles;
}

bool TestSettingsCallProfiles::openEditor(const QString& title)
{
    // An empty title uses the new-item row, and a non-empty one searches the list currently shown.
    QSelvaneMenuItem* row =
        title.isEmpty() ? m_rig.row(Page::RowNewBookItem) : findRow(page()->currentPage(), title);
    if (!row)
        return false;
    m_rig.tapRow(row);
    m_rig.fake().clearRequests();
    // The contextId check confirms that this item editor was opened from the call-profile list.
    return m_rig.shownMenu() == Page::MenuBookItem &&
           page()->currentPage()->contextId == Page::MenuCallProfiles;
}

QStringList TestSettingsCallProfiles::itemRows() const
{
    QStringList texts;
    QVBoxLayout* layout = page()->currentPage()->contentLayout;
    for (int i = 0; i < layout->count(); ++i) {
        auto* row = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(i)->widget());
        // Rows below FirstListRowId, such as the new-item row, are not profile rows and are
        // skipped.
        if (!row || row->id < Page::FirstListRowId)
            continue;
        // The value label carries two lines. The first holds the kind and the addresses joined by
        // commas; the second holds the network and the codec.
        QString text = row->titleLabel->text() + " = " + row->valueLabel->text();
        if (row->disabled())
            text += QStringLiteral(" (locked)");
        texts << text;
    }
    return texts;
}

// ---- The list ----

void TestSettingsCallProfiles::profileList_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("callType"); // -1 none
    QTest::addColumn<QString>("networks");
    QTest::addColumn<QStringList>("rows");

    // The expected rows are built from these strings. A row that should be greyed out gets "
    // (locked)" appended, as itemRows does.
    const QString opus = "Ethernet OPUS = [ AoIP ] 1234,5678\nEthernet - Opus 48kHz Mono 64kbit/s";
    const QString gone = "Gone = [ AoIP ]\nWi-Fi (ext 1) - G.711 A-Law";
    const QString isdn = "ISDN voice = [ Voice ] 0611\nISDN - Mobile voice";
    const QString mobile = "Mobile voice = [ Voice ] 0612,x\nMobile (int 1) - Mobile voice";
    const QString noCodec = "No codec = [ AoIP ] sip:a@b\nEthernet (aux) - No coding algorithm set";
    const QString all = "aoip,eth.0,eth.1,isdn.0,mobile.0";

    // Above operator level, every offerable profile is listed unlocked. The ISDN one appears
    // because all networks are reported.
    QTest::newRow("from the menu, above the operator")
        << -1 << 1 << 0 << -1 << all << QStringList{opus, gone, isdn, mobile, noCodec};
    QTest::newRow("from the menu, operator, codec 1 busy")
        << -1 << 0 << 0 << 0 << all
        << QStringList{opus + " (locked)", gone + " (locked)", isdn, mobile, noCodec + " (locked)"};
    // Target 28 is the voice call, so only the voice profiles are offered.
    QTest::newRow("for the voice call") << 28 << 0 << 0 << -1 << all << QStringList{isdn, mobile};
    // Call type 2 is added on mobile.0 (see profileList), and both voice profiles lock while it
    // runs.
    QTest::newRow("for the voice call while it runs")
        << 28 << 0 << 0 << 2 << all << QStringList{isdn + " (locked)", mobile + " (locked)"};
    // For codec 1, Gone is listed but locked: its network wifi.1 is not among the networks the
    // device reports.
    QTest::newRow("for codec 1") << 26 << 0 << 0 << -1 << all
                                 << QStringList{opus, gone + " (locked)", noCodec};
    // codecMode 1 is double codec mode. For codec 2 only the profile on the default network
    // (eth.0) is kept.
    QTest::newRow("double codec, for codec 2: default network only")
        << 27 << 0 << 1 << -1 << all << QStringList{opus};
    QTest::newRow("double codec, for codec 2 while codec 2 runs")
        << 27 << 0 << 1 << 1 << all << QStringList{opus + " (locked)"};
    // The same call from the menu, but with no ISDN network reported, so ISDN voice is missing.
    QTest::newRow("no ISDN network: no ISDN profile")
        << -1 << 1 << 0 << -1 << "aoip,eth.0,eth.1,mobile.0"
        << QStringList{opus, gone, mobile, noCodec};
}

void TestSettingsCallProfiles::profileList()
{
    QFETCH(int, target);
    QFETCH(int, level);
    QFETCH(int, codecMode);
    QFETCH(int, callType);
    QFETCH(QString, networks);
    // accessLevel is global and is not reset by init, so each row sets it.
    QSelvane::accessLevel = level;
    TComDevice::instance()->codecMode = codecMode;
    // Voice calls (type 2) run on the mobile network and the other call types on eth.0, to match
    // the profiles that each row expects to lock.
    if (callType >= 0)
        SettingsRig::addCall(callType, callType == 2 ? "mobile.0" : "eth.0");

    QVERIFY(openList(target, networks.toStdString()));

    QTEST(itemRows(), "rows");
    // The new-item row exists only above operator level, that is when level > 0.
    QCOMPARE(m_rig.row(Page::RowNewBookItem) != nullptr, level > 0);
    // The page records what the list was opened for, or -1 when it was opened from the menu.
    QCOMPARE(page()->openTarget, target < 0 ? -1 : target);
}

// ---- The editor ----

void TestSettingsCallProfiles::editorRows()
{
    QVERIFY(openList(-1));
    QVERIFY(openEditor("Ethernet OPUS"));
    QCOMPARE(page()->breadcrumb, (QStringList{"Book", "Call Profiles", "Ethernet OPUS"}));

    QStringList rows;
    QVBoxLayout* layout = page()->currentPage()->contentLayout;
    for (int i = 0; i < layout->count(); ++i) {
        auto* row = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(i)->widget());
        if (!row)
            continue;
        // Rows with id -1 are spacers between groups of rows.
        if (row->id == -1) {
            rows << "spacer";
            continue;
        }
        QString text = QStringLiteral("%1 %2 = %3")
                           .arg(row->id)
                           .arg(row->titleLabel->text(), row->valueLabel->text());
        // Only the Load and Delete rows carry an index: 300 for profile 1, the same number the
        // list uses for that profile's row.
        if (row->index >= 0)
            text += QStringLiteral(" #%1").arg(row->index);
        if (row->disabled())
            text += " (locked)";
        if (row->isHidden())
            text += " (hidden)";
        rows << text;
    }
    // With Opus, the only row locked is the sampling rate at 48 kHz.
    QCOMPARE(rows, (QStringList{"176 Call Profile Name = Ethernet OPUS", "spacer",
                                "177 Network = Ethernet", "178 Algorithm = Opus",
                                "179 Channel Mode = Mono", "180 Sampling Rate = 48 kHz (locked)",
                                "181 Bit Rate = 64 kbit/s", "182 Remote Number = 1234",
                                "183 Secondary Number (for Double Streaming) = 5678", "spacer",
                                "184 Load = Load the call profile #300",
                                "186 Delete = Delete the call profile #300"}));
    // Choice ids are printed in hex: 0x100 is Ethernet, 0x101 Ethernet (aux), 0x200 ISDN and 0x300
    // Mobile. Later tests choose networks by these ids.
    QStringList networks;
    for (const struct QSelvaneMenuItem::Choice& choice : m_rig.row(177)->choices())
        networks << QStringLiteral("%1 %2").arg(choice.id, 0, 16).arg(choice.text);
    QCOMPARE(networks,
             (QStringList{"100 Ethernet", "101 Ethernet (aux)", "200 ISDN", "300 Mobile (int 1)"}));
    // Opening an editor on a stored profile leaves the apply mark clear.
    QVERIFY(!modified());
    // A rate that is no whole number of kHz or kbit/s is cut, not rounded.
    QVERIFY(m_rig.choose(m_rig.row(178), CodecL16));
    // This is L16 in mono at 44100 Hz. 44.1 kHz is shown as 44 kHz, and 44100 × 16 bits = 705600
    // bit/s is shown as 705 kbit/s: both values are cut, not rounded.
    QVERIFY(m_rig.choose(m_rig.row(180), 44100));
    QCOMPARE(m_rig.row(180)->choices().at(1).text, QString("44 kHz"));
    QCOMPARE(m_rig.valueText(180), QString("44 kHz"));
    QCOMPARE(m_rig.valueText(181), QString("705 kbit/s"));

    // A profile on a network the device no longer has: named in red, no load.
    page()->back();
    QVERIFY(openEditor("Gone"));
    // The value still names wifi.1, but currentChoice is -1 because that network is not among the
    // choices.
    QCOMPARE(m_rig.valueText(177), QString("Wi-Fi (ext 1)"));
    QCOMPARE(m_rig.valueColour(177), QColor(Qt::red));
    QCOMPARE(m_rig.row(177)->currentChoice(), -1);
    // Load is disabled for this profile, while Delete (186) stays usable so the profile can still
    // be removed.
    QVERIFY(m_rig.row(184)->disabled());
    QVERIFY(!m_rig.row(186)->disabled());
}

void TestSettingsCallProfiles::codecChain_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<int>("alg");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("codec");

    // The device offers G.711 and G.722 in mono at 64 kbit/s only.
    QTest::newRow("G.711 A-law: 8 kHz, stored as 48 kHz")
        << 0x100 << 0
        << QStringList{"179 Mono (locked)", "180 8 kHz (locked)", "181 64 kbit/s (locked)"}
        << "PCMA";
    // Algorithm choice 3 is G.722. Like G.711, it has one fixed mono 64 kbit/s setting, so all
    // three rows lock.
    QTest::newRow("G.722: 16 kHz")
        << 0x100 << 3
        << QStringList{"179 Mono (locked)", "180 16 kHz (locked)", "181 64 kbit/s (locked)"}
        << "G722";
    // No extra value was read or chosen: MPEG writes "-1" for none.
    QTest::newRow("MPEG: the device's rates")
        << 0x100 << 8 << QStringList{"179 Mono", "180 48 kHz", "181 64 kbit/s"}
        << "MPA2/48000/mono/64000/-1";
    QTest::newRow("None hides the codec rows")
        << 0x100 << -1 << QStringList{"179 (hidden)", "180 (hidden)", "181 (hidden)"} << "";
    // 0x300 is the mobile network and algorithm 17 stores "GSM". The secondary number row hides
    // too, and remote_addr2 is left out of the store.
    QTest::newRow("Voice on a mobile network hides them and the second number")
        << 0x300 << 17
        << QStringList{"179 (hidden)", "180 (hidden)", "181 (hidden)", "183 (hidden)"} << "GSM";
}

void TestSettingsCallProfiles::codecChain()
{
    QFETCH(int, network);
    QFETCH(int, alg);
    QFETCH(QStringList, shown);
    QFETCH(QString, codec);
    QVERIFY(openList(-1));
    QVERIFY(openEditor("Ethernet OPUS"));
    // Profile 1 is already on 0x100, so only the other networks need to be chosen.
    if (network != 0x100)
        QVERIFY(m_rig.choose(m_rig.row(177), network));
    QVERIFY(m_rig.choose(m_rig.row(178), alg));

    QStringList texts;
    // Row 183 is checked only for being hidden; its value is not part of the expected text.
    for (int id : {179, 180, 181, 183}) {
        QSelvaneMenuItem* row = m_rig.row(id);
        if (row->isHidden()) {
            texts << QStringLiteral("%1 (hidden)").arg(id);
            continue;
        }
        if (id == 183)
            continue;
        texts << QStringLiteral("%1 %2%3").arg(id).arg(row->valueLabel->text(),
                                                       row->disabled() ? " (locked)" : "");
    }
    QCOMPARE(texts, shown);

    m_rig.fake().clearRequests();
    page()->apply();
    // The store is taken as the first request that apply sends. No answer is registered, because
    // only what was sent is checked.
    const FakeDevice::Request stored = m_rig.fake().requests().front();
    QCOMPARE(QString::fromStdString(stored.value("codec")), codec);
    QCOMPARE(stored.has("codec"), !codec.isEmpty());
    // remote_addr2 goes out only while the profile stays on Ethernet. On the mobile network the
    // row is hidden and the key is dropped.
    QCOMPARE(stored.has("remote_addr2"), network == 0x100);
}

void TestSettingsCallProfiles::algorithmNotOffered_data()
{
    QTest::addColumn<bool>("storedThere");
    // A profile the device holds from before, and the network changed here.
    QTest::newRow("stored on a network without it") << true;
    QTest::newRow("network changed to one without it") << false;
}

void TestSettingsCallProfiles::algorithmNotOffered()
{
    QFETCH(bool, storedThere);
    QVERIFY(openList(-1));
    // Registered after openList, so profile 1 now opens already on isdn.0 with an Opus codec.
    if (storedThere)
        m_rig.fake()
            .on("DO", "open", "id")
            .reply({{"network", "isdn.0"},
                    {"codec", "OPUS/48000/mono/64000"},
                    {"remote_addr", "1234"}});
    QVERIFY(openEditor("Ethernet OPUS"));
    // The device carries no Opus over ISDN.
    if (!storedThere)
        QVERIFY(m_rig.choose(m_rig.row(177), 0x200));

    // The stored algorithm is named, not taken for "None", and the record
    // keeps it with the settings it had: the device lists nothing for it.
    QCOMPARE(m_rig.valueText(178), QString("Opus"));
    // currentChoice is -1 because Opus is not among ISDN's algorithms. The value text still names
    // it instead of falling back to None.
    QCOMPARE(m_rig.row(178)->currentChoice(), -1);
    for (int id : {179, 180, 181}) {
        QVERIFY(m_rig.row(id)->choices().isEmpty());
        QVERIFY(m_rig.row(id)->disabled());
    }
    QCOMPARE(m_rig.valueText(181), QString("64 kbit/s"));
    // A profile opened this way is unchanged. Moving the network to ISDN sets the mark.
    QCOMPARE(modified(), !storedThere);
    if (!storedThere) {
        // Back on Ethernet, nothing has changed.
        QVERIFY(m_rig.choose(m_rig.row(177), 0x100));
        QVERIFY(!modified());
        QVERIFY(m_rig.choose(m_rig.row(177), 0x200));
    }
    // A new number gives both rows something to store, including the one whose mark was clear.
    QVERIFY(m_rig.type(m_rig.row(182), "999"));
    // Apply needs an answer to the update to finish.
    m_rig.fake().on("DO", "update").reply();
    m_rig.fake().clearRequests();
    page()->apply();
    const FakeDevice::Request stored = m_rig.fake().requests().front();
    // The codec goes back exactly as it was held, with its rates, although the device lists none
    // for it on ISDN.
    QCOMPARE(QString::fromStdString(stored.value("codec")), QString("OPUS/48000/mono/64000"));
    QCOMPARE(QString::fromStdString(stored.value("network")), QString("isdn.0"));
}

void TestSettingsCallProfiles::mpegCodecSentAsRead_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("sent");
    QTest::newRow("stored with another number")
        << -1
        << "DO action=update codec=MPA2/48000/stereo/128000/-1 id=1 name=Ethernet OPUS "
           "network=eth.0 remote_addr=999 target=general type=remote_profile";
    QTest::newRow("loaded for codec 1")
        << 26 << "PARAM codec=MPA2/48000/stereo/128000/-1 target=audio";
}

void TestSettingsCallProfiles::mpegCodecSentAsRead()
{
    QFETCH(int, target);
    QFETCH(QString, sent);
    if (target >= 0)
        QSelvane::accessLevel = QSelvane::OperatorLevel;
    // Codec 1 holds Opus, so the loaded MPEG codec differs from what codec 1 has.
    TComDevice::instance()->codec1 = parseCodec("OPUS/48000/mono/64000");
    QVERIFY(openList(target));
    // The device gave this MPEG codec no extra value: it goes back as "-1".
    m_rig.fake()
        .on("DO", "open", "id")
        .reply(
            {{"network", "eth.0"}, {"codec", "MPA2/48000/stereo/128000"}, {"remote_addr", "1234"}});
    m_rig.fake().on("DO", "update").reply();

    if (target < 0) {
        QVERIFY(openEditor("Ethernet OPUS"));
        QVERIFY(!modified());
        QVERIFY(m_rig.type(m_rig.row(182), "999"));
        page()->apply();
    } else {
        // Tapping a row in a list opened for codec 1 loads the profile instead of editing it.
        // Button 0 of the question confirms the load.
        m_rig.tapRow(findRow(page()->currentPage(), "Ethernet OPUS"));
        auto* ask = PopupHelper::waitForPopup<QSelvaneMessage>();
        QVERIFY(ask);
        QVERIFY(PopupHelper::closePopup(ask, 0));
    }

    // Both paths send the codec with "/-1" appended. The update also carries only the keys that
    // the profile holds.
    QCOMPARE(writes(m_rig.fake()), QStringList{sent});
}

void TestSettingsCallProfiles::applyMark()
{
    QVERIFY(openList(-1));
    QVERIFY(openEditor(QString()));
    // A new profile starts named "noname", and it has no Load or Delete rows because nothing is
    // stored yet.
    QCOMPARE(m_rig.valueText(176), QString("noname"));
    QVERIFY(!m_rig.row(184) && !m_rig.row(186));
    // No codec and no number: nothing to store yet.
    QVERIFY(!modified());
    // Choice 19 is Opus, as the create request in storeNewProfile shows.
    QVERIFY(m_rig.choose(m_rig.row(178), 19));
    QVERIFY(modified());
    // Going back to None leaves neither a codec nor a number, so the mark clears.
    QVERIFY(m_rig.choose(m_rig.row(178), -1));
    QVERIFY(!modified());
    QVERIFY(m_rig.type(m_rig.row(182), "1234"));
    QVERIFY(modified());
    // Emptying the name clears the mark even though the number 1234 is typed: a profile without a
    // name is not offered for storing.
    QVERIFY(m_rig.type(m_rig.row(176), ""));
    QVERIFY(!modified());

    // A stored profile: a change sets the mark and locks Load and Delete;
    // taking it back clears both.
    page()->back();
    QVERIFY(openEditor("Ethernet OPUS"));
    QVERIFY(!modified());
    QVERIFY(!m_rig.row(184)->disabled() && !m_rig.row(186)->disabled());
    QVERIFY(m_rig.type(m_rig.row(182), "999"));
    QVERIFY(modified());
    // While the mark is set, Load and Delete lock, so a stored profile cannot be loaded or deleted
    // with unsaved edits pending.
    QVERIFY(m_rig.row(184)->disabled() && m_rig.row(186)->disabled());
    QVERIFY(m_rig.type(m_rig.row(182), "1234"));
    QVERIFY(!modified());
    QVERIFY(!m_rig.row(184)->disabled() && !m_rig.row(186)->disabled());
    // No step in this test sends a write.
    QVERIFY(writes(m_rig.fake()).isEmpty());
}

void TestSettingsCallProfiles::storeNewProfile()
{
    QVERIFY(openList(-1));
    // A QPointer turns null when the old list widget is destroyed, which shows that the list was
    // rebuilt instead of reused.
    QPointer<QSelvaneMenuItems> oldList = page()->currentPage();
    QVERIFY(openEditor(QString()));
    QVERIFY(m_rig.type(m_rig.row(176), "P1"));
    QVERIFY(m_rig.choose(m_rig.row(178), 19));
    QVERIFY(modified());
    // After the create, the list is read again and answers with only the new profile, id 10.
    m_rig.fake().on("PARAM", "", "remote_profile").reply({{"remote_profile", "10/P1"}});
    m_rig.fake().on("DO", "open", "id").reply({{"network", "eth.0"}, {"codec", "OPUS"}});

    page()->apply();

    // Rates the record did not have become the device's first.
    QCOMPARE(writes(m_rig.fake()),
             QStringList{"DO action=create codec=OPUS/48000/mono/32000 name=P1 network=eth.0 "
                         "remote_addr= target=general type=remote_profile"});
    // The list is read again and shows the new profile with its id.
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuCallProfiles));
    // The old list is destroyed only once events run, so this check polls.
    QTRY_VERIFY(oldList.isNull());
    // Row ids are 299 plus the profile id: 1 gives 300, 2 gives 301 and 10 gives 309.
    QVERIFY(m_rig.row(309));
    QCOMPARE(m_rig.row(309)->titleLabel->text(), QString("P1"));
    QVERIFY(!modified());
    QCOMPARE(page()->breadcrumb, (QStringList{"Book", "Call Profiles"}));
}

void TestSettingsCallProfiles::storeExisting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("request");
    QTest::newRow("a changed number updates it")
        << ""
        << "4321"
        << "DO action=update codec=OPUS/48000/mono/64000 id=1 name=Ethernet OPUS network=eth.0 "
           "remote_addr=4321 remote_addr2=5678 target=general type=remote_profile";
    // Renaming stores a second profile; the old one stays.
    QTest::newRow("a new name creates another")
        << "Studio"
        << ""
        << "DO action=create codec=OPUS/48000/mono/64000 name=Studio network=eth.0 "
           "remote_addr=1234 remote_addr2=5678 target=general type=remote_profile";
}

void TestSettingsCallProfiles::storeExisting()
{
    QFETCH(QString, name);
    QFETCH(QString, remote);
    QVERIFY(openList(-1));
    QVERIFY(openEditor("Ethernet OPUS"));
    // An empty value in a data row leaves that field as loaded.
    if (!name.isEmpty())
        QVERIFY(m_rig.type(m_rig.row(176), name));
    if (!remote.isEmpty())
        QVERIFY(m_rig.type(m_rig.row(182), remote));
    // Both answers are registered, because the row decides whether an update or a create goes out.
    m_rig.fake().on("DO", "update").reply();
    m_rig.fake().on("DO", "create").reply();

    page()->apply();

    // value(0) yields an empty string when nothing was written, so a missing store fails this
    // comparison instead of crashing.
    QTEST(writes(m_rig.fake()).value(0), "request");
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuCallProfiles));
}

void TestSettingsCallProfiles::storeFailure()
{
    QVERIFY(openList(-1));
    QVERIFY(openEditor(QString()));
    QVERIFY(m_rig.type(m_rig.row(182), "1234"));
    // The create is refused with a cause, which takes the failure path of apply.
    m_rig.fake().on("DO", "create").fail("103-parameter set error");
    QSelvaneMenuItems* editor = page()->currentPage();

    page()->apply();

    QCOMPARE(SettingsRig::messageText(), QString("Failed to create the call profile!"));
    // After the failure the same editor stays open with its mark set, and the typed number is kept
    // so the store can be tried again.
    QCOMPARE(page()->currentPage(), editor);
    QVERIFY(modified());
    QCOMPARE(page()->editedProfile.remoteAddress, QString("1234"));
}

void TestSettingsCallProfiles::remoteAddresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a phone number") << "+33 1 23 45" << true;
    QTest::newRow("a SIP address") << "sip:studio@example.org:5060" << true;
    QTest::newRow("an IPv4 address") << "192.0.2.7" << true;
    // é lies inside Latin-1, so the address is taken.
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("sip:caf\xC3\xA9@example.org") << true;
    // The call page would dial a comma as a second address.
    QTest::newRow("a comma") << "1234,5678" << false;
    // Ω lies beyond Latin-1 and is refused.
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("sip:\xCE\xA9@example.org") << false;
    QTest::newRow("a control character") << "12\t34" << false;
}

void TestSettingsCallProfiles::remoteAddresses()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QVERIFY(openList(-1));
    QVERIFY(openEditor("Ethernet OPUS"));

    // Both number rows follow the same rules. The loop checks each one against its own field in
    // editedProfile.
    for (int id : {182, 183}) {
        QSelvaneMenuItem* row = m_rig.row(id);
        const QString before = row->valueLabel->text();
        // The row is scrolled into view before typing.
        page()->currentPage()->ensureWidgetVisible(row);
        QVERIFY(m_rig.type(row, typed));
        const QString& field =
            id == 182 ? page()->editedProfile.remoteAddress : page()->editedProfile.remoteAddress2;
        QCOMPARE(field, taken ? typed : before);
        QCOMPARE(row->valueLabel->text(), taken ? typed : before);
        QCOMPARE(modified(), taken);
        // A refused value leaves both the field and the label as they were. The message names the
        // row's title, and the popup must be closed before the next row.
        if (!taken) {
            QCOMPARE(SettingsRig::messageText(),
                     QString("Invalid value\n(%1)").arg(row->titleLabel->text()));
            QVERIFY(PopupHelper::closeAllPopups());
        } else {
            // Typing the old value back clears the mark, so the check for row 183 reflects only
            // that row.
            QVERIFY(m_rig.type(row, before));
        }
    }
    QVERIFY(writes(m_rig.fake()).isEmpty());
}

void TestSettingsCallProfiles::deleteFromEditor()
{
    QVERIFY(openList(-1));
    QSelvaneMenuItems* list = page()->currentPage();
    // "No codec" is profile 2, so the delete must carry id=2.
    QVERIFY(openEditor("No codec"));
    m_rig.fake().on("DO", "delete").reply();
    m_rig.tapRow(m_rig.row(186));
    auto* ask = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(ask);
    QCOMPARE(ask->text(), QString("Delete the call profile?"));
    // Button 0 confirms the delete.
    QVERIFY(PopupHelper::closePopup(ask, 0));

    QCOMPARE(writes(m_rig.fake()),
             QStringList{"DO action=delete id=2 target=general type=remote_profile"});
    // After a delete, the existing list object is shown again and only the row is removed, unlike
    // after a create, where the list is rebuilt.
    QCOMPARE(page()->currentPage(), list);
    // Row 301, profile 2, is gone, while 300 for profile 1 remains.
    QVERIFY(!list->findItem(301, Page::MenuCallProfiles));
    QVERIFY(list->findItem(300, Page::MenuCallProfiles));
}

// ---- Loading for a call page ----

void TestSettingsCallProfiles::loadForCallPage_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("streamer"); // 0: a question, not the streamer choice
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("address2");

    const QString opus = "OPUS/48000/mono/64000";
    // With codecMode 0 (single codec) the codec is sent under "codec". The addresses are not sent;
    // they are handed over through the page.
    QTest::newRow("codec 1: network and codec")
        << 26 << 0 << "Ethernet OPUS" << 0 << QStringList{"PARAM codec=" + opus + " target=audio"}
        << 26 << "1234"
        << "5678";
    // Profile 2 has no codec and lies on eth.1, so only the default network is written.
    QTest::newRow("codec 1 on another network")
        << 26 << 0 << "No codec" << 0 << QStringList{"PARAM default_network=eth.1 target=network"}
        << 26 << "sip:a@b"
        << "";
    // In double codec mode, codec 2's setting is written under dcodec_2.
    QTest::newRow("codec 2 in double codec mode")
        << 27 << 1 << "Ethernet OPUS" << 0
        << QStringList{"PARAM dcodec_2=" + opus + " target=audio"} << 27 << "1234"
        << "5678";
    // The voice call writes nothing to the device, but the addresses are still handed over: 0612
    // and x.
    QTest::newRow("the voice call: nothing sent")
        << 28 << 0 << "Mobile voice" << 0 << QStringList{} << 28 << "0612"
        << "x";
    // From the menu in double codec mode a streamer choice replaces the question. Choosing 2 loads
    // like the codec 2 row and hands context 27.
    QTest::newRow("from the menu in double codec mode: streamer 2")
        << -1 << 1 << "Ethernet OPUS" << 2
        << QStringList{"PARAM dcodec_2=" + opus + " target=audio"} << 27 << "1234"
        << "5678";
}

void TestSettingsCallProfiles::loadForCallPage()
{
    QFETCH(int, target);
    QFETCH(int, codecMode);
    QFETCH(QString, profile);
    QFETCH(int, streamer);
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    TComDevice::instance()->codecMode = codecMode;
    QVERIFY(openList(target));
    // Every menuItemChanges emission is recorded, so the test can check that the load hands over
    // exactly one row with its context.
    QList<QPair<QSelvaneMenuItem*, int>> handed;
    connect(page(), &QSelvaneMenuWidget::menuItemChanges, this,
            [&handed](QSelvaneMenuItem* item, int context) {
                handed.append({item, context});
            });
    QSelvaneMenuItem* row = findRow(page()->currentPage(), profile);
    QVERIFY(row && !row->disabled());

    m_rig.tapRow(row);
    // When a streamer choice is expected, the choice popup starts on streamer 1 and the test picks
    // the one in the data row. Otherwise a plain question appears.
    if (streamer) {
        auto* streamers = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
        QVERIFY(streamers);
        QCOMPARE(streamers->titleLabel->text(), QString("Load the call profile?"));
        QCOMPARE(streamers->current()->id, 1);
        streamers->setCurrent(streamers->findSelectable(streamer));
        QVERIFY(PopupHelper::closePopup(streamers, 0));
    } else {
        auto* ask = PopupHelper::waitForPopup<QSelvaneMessage>();
        QVERIFY(ask);
        QCOMPARE(ask->text(), QString("Load the call profile?"));
        QVERIFY(PopupHelper::closePopup(ask, 0));
    }

    QTEST(writes(m_rig.fake()), "sent");
    // The signal is emitted once, with the tapped row and the context for the call page.
    QCOMPARE(handed.count(), 1);
    QCOMPARE(handed.at(0).first, row);
    QTEST(handed.at(0).second, "context");
    // The page keeps the profile's addresses in profileAddress and profileAddress2 for the call
    // page to read.
    QTEST(page()->profileAddress, "address");
    QTEST(page()->profileAddress2, "address2");
    // After loading, the page returns to the Book menu.
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBook));
}

void TestSettingsCallProfiles::windowTakesTheProfile_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("codec");
    QTest::addColumn<QString>("number");
    QTest::newRow("codec 1 takes both addresses") << 26 << "Ethernet OPUS" << 1 << "1234,5678";
    QTest::newRow("the voice call takes the first") << 28 << "Mobile voice" << 3 << "0612";
}

void TestSettingsCallProfiles::windowTakesTheProfile()
{
    QFETCH(int, page);
    QFETCH(QString, profile);
    QFETCH(int, codec);
    // The settings rig is stopped before a WindowRig starts, so only one rig runs.
    m_rig.stop();
    WindowRig window;
    QVERIFY2(window.start(), qPrintable(window.error()));
    serveBook(window.fake(), "aoip,eth.0,eth.1,isdn.0,mobile.0");
    TComDevice* device = TComDevice::instance();
    // The window is told that the device is initialised, and the device fields that init would set
    // are set here instead.
    device->initialised = true;
    device->defaultNetwork = "eth.0";
    device->codecMode = 0;

    // Activating a call page's profile entry (26 or 28) shows the settings page with the
    // call-profile list already open.
    window.window()->pageActivated(QSelvane::Page(page));
    QSelvaneSettingsPage* settings = window.window()->settingsPage;
    QCOMPARE(window.window()->currentPage, int(QSelvane::PageSettings));
    QCOMPARE(settings->currentPage()->menuId, int(Page::MenuCallProfiles));
    QSelvaneMenuItem* row = findRow(settings->currentPage(), profile);
    QVERIFY(row);
    SettingsRig::tap(row->titleLabel);
    QVERIFY(WindowRig::messageText() == QString("Load the call profile?"));
    // openPopup returns the question popup, and button 0 confirms the load.
    QVERIFY(PopupHelper::closePopup(PopupHelper::openPopup(), 0));

    // Codec 3 belongs to the voice call page, and the other codec to AoIP call page 1.
    ISelvaneStatusPanel* callPage =
        codec == 3 ? static_cast<ISelvaneStatusPanel*>(window.window()->voiceCallPage)
                   : window.window()->aoipCallPage1;
    // Codec 1 takes both addresses joined by a comma, "1234,5678", while the voice call takes only
    // the first. This is why remoteAddresses refuses a comma in a typed address.
    QTEST(callPage->remoteNumber(codec, device->networkFamilyForCodec(codec)), "number");
}

QTEST_MAIN(TestSettingsCallProfiles)
#include "tst_settingscallprofiles.moc"
