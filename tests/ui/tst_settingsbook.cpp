// The Book menu against the demo device over loopback: the call-profile
// record, the four lists (rows in name order, items whose id is no plain
// decimal left out, names as plain text and UTF-8), creating items, and the
// item menus' load, update and delete with their questions and failures.

#include "CallProfileRecord.h"
#include "RequestText.h"
#include "SettingsRig.h"
#include "book/BookArea.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

using Kind = QSelvaneMenuItem::Kind;
using Page = BookArea;

// "DO action=create name=Live target=general type=local_profile".
using RequestText::describe;

// Qt Test cases that drive the Book area through a SettingsRig, which starts before and stops
// after every test function, and check both the rows it shows and the requests its fake device
// records. Each data-driven case fills a table in its _data function and reads it back with
// QFETCH, and QTEST compares a result with the column of the same name. Requests are checked
// either field by field or as text from describe and RequestText::all. Most cases clear the
// recorded requests just before the step under test, so earlier list reads are not counted. A null
// text given to the codec helper yields a default descriptor.
CodecDescriptor codecOf(const char* text)
{
    return text ? parseCodec(text) : CodecDescriptor();
}

} // namespace

// Test object whose private slots QTest runs in declaration order, with init and cleanup around
// each slot and each data row.
class TestSettingsBook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordRules_data();
    void recordRules();
    void recordCopyAndClear();
    void nameOrder_data();
    void nameOrder();

    void bookMenu();
    void listRows_data();
    void listRows();
    void namesArePlainText();
    void createPresetOrSnapshot_data();
    void createPresetOrSnapshot();
    void createSipProfile();
    void createFailure();
    void emptyNameCreatesNothing();

    void loadFromList_data();
    void loadFromList();
    void loadRefusedDuringCall();
    void sipProfileLoadWarning();
    void itemMenuRows();
    void updateKeepsDeviceName();
    void deleteRemovesTheRow();
    void failedActionsStay_data();
    void failedActionsStay();

private:
    // The page under test is owned by the rig and lives only between init and cleanup.
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // Answers the list request of a kind with these items.
    void serveList(const std::string& type, const std::string& items)
    {
        // The reply has a single pair whose key is the type word and whose value is the whole
        // comma-separated item text, as in "7/Studio A,3/beta".
        m_rig.fake().on("PARAM", "", type).reply({{type, items}});
    }
    bool openList(int listMenuId);
    // "id title = value" per row of the shown page ("spacer" for a gap),
    // with " [Action]" or " [Submenu]" for the kinds that act.
    QStringList rowTexts() const;
    // Answers the open question with OK.
    static bool confirm(const QString& question);

    // Rebuilt for each test by init, so fake replies and failures set in one test are gone by the
    // next.
    SettingsRig m_rig;
};

void TestSettingsBook::init()
{
    // A rig that cannot start fails the test at once and reports the rig's own error text.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsBook::cleanup()
{
    m_rig.stop();
}

bool TestSettingsBook::openList(int listMenuId)
{
    // The path always starts at the Book entry, so a list can be reopened from any page, including
    // after back().
    if (!page()->openPath({Page::EntryBook, listMenuId}))
        return false;
    // Opening the path can succeed while landing on another menu, so the shown menu id is checked
    // as well.
    return m_rig.shownMenu() == listMenuId;
}

QStringList TestSettingsBook::rowTexts() const
{
    QStringList texts;
    for (QSelvaneMenuItem* row : m_rig.shownRows()) {
        // Spacer rows are the only rows with id -1, and their texts carry no id or title.
        if (row->id == -1)
            texts << QStringLiteral("spacer");
        else if (row->kind == Kind::Action)
            texts << SettingsRig::rowText(row, QStringLiteral(" [Action]"));
        else if (row->kind == Kind::Submenu)
            texts << SettingsRig::rowText(row, QStringLiteral(" [Submenu]"));
        else
            texts << SettingsRig::rowText(row);
    }
    return texts;
}

bool TestSettingsBook::confirm(const QString& question)
{
    auto* ask = PopupHelper::waitForPopup<QSelvaneMessage>();
    // Fails when no message pops up or when its text differs, so a wrong question stops the test
    // before any reply.
    if (!ask || ask->text() != question)
        return false;
    // Button 0 is the one the tests treat as OK.
    return PopupHelper::closePopup(ask, 0);
}

// ---- The record ----

void TestSettingsBook::recordRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("network");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("remote2");
    QTest::addColumn<int>("itemId");
    QTest::addColumn<int>("openedFrom");
    QTest::addColumn<bool>("valid");
    // Equal to the reference: "Studio", 0x100, no codec, "1234", "".
    QTest::addColumn<bool>("equal");

    // Columns in order: name, network code, codec text, first and second remote address, list row
    // id, page opened from, then the expected validity and equality.
    QTest::newRow("the default record") << "" << 0x100 << ""
                                        << ""
                                        << "" << -1 << -1 << false << false;
    QTest::newRow("a name, no codec, no remote address") << "Studio" << 0x100 << ""
                                                         << ""
                                                         << "" << -1 << -1 << false << false;
    // The reference record has defaults apart from its name and remote address, so this row
    // matches it in every compared field.
    QTest::newRow("a remote address makes it valid") << "Studio" << 0x100 << ""
                                                     << "1234"
                                                     << "" << -1 << -1 << true << true;
    // A codec alone is enough for validity, but the codec differs from the reference's none, so
    // the two records are not equal.
    QTest::newRow("a codec alone makes it valid") << "Studio" << 0x100 << "OPUS/48000/mono/64000"
                                                  << ""
                                                  << "" << -1 << -1 << true << false;
    // Even with a codec and a remote address the record is invalid, so a network code the record
    // does not know overrides both.
    QTest::newRow("a network of no known type") << "Studio" << 0xFFFF << "OPUS"
                                                << "1234"
                                                << "" << -1 << -1 << false << false;
    QTest::newRow("an AoIP network") << "Studio" << 0x000 << ""
                                     << "1234"
                                     << "" << -1 << -1 << true << false;
    // Equal despite item 306 and page 26, so the list row and the opening page are left out of
    // equality.
    QTest::newRow("only the list row and the page differ") << "Studio" << 0x100 << ""
                                                           << "1234"
                                                           << "" << 306 << 26 << true << true;
    // Equality of names is case-sensitive, unlike the name order tested below.
    QTest::newRow("names differ in case") << "studio" << 0x100 << ""
                                          << "1234"
                                          << "" << -1 << -1 << true << false;
    QTest::newRow("the second address differs") << "Studio" << 0x100 << ""
                                                << "1234"
                                                << "5678" << -1 << -1 << true << false;
    QTest::newRow("the interface differs") << "Studio" << 0x101 << ""
                                           << "1234"
                                           << "" << -1 << -1 << true << false;
}

void TestSettingsBook::recordRules()
{
    QFETCH(QString, name);
    QFETCH(int, network);
    QFETCH(QString, codec);
    QFETCH(QString, remote);
    QFETCH(QString, remote2);
    QFETCH(int, itemId);
    QFETCH(int, openedFrom);

    CallProfileRecord reference;
    reference.name = QStringLiteral("Studio");
    reference.remoteAddress = QStringLiteral("1234");

    CallProfileRecord record;
    record.name = name;
    record.networkCode = network;
    // An empty codec cell leaves the codec at its default rather than parsing an empty string.
    if (!codec.isEmpty())
        record.codec = parseCodec(codec.toStdString());
    record.remoteAddress = remote;
    record.remoteAddress2 = remote2;
    record.itemId = itemId;
    record.openedFrom = openedFrom;
    // The record's codec mode is 1 while the reference keeps the default 0, yet several rows
    // expect equality, so the codec mode plays no part in equality.
    record.codecMode = 1;

    QTEST(record.isValid(), "valid");
    // Both directions are compared so a lopsided operator== would show up.
    QTEST(record == reference, "equal");
    QTEST(reference == record, "equal");
}

void TestSettingsBook::recordCopyAndClear()
{
    CallProfileRecord record;
    record.itemId = 306;
    record.openedFrom = 27;
    record.networkCode = 0x300;
    record.codecMode = 1;
    record.codec = codecOf("CELP/16000/mono/24000/P3");
    record.name = QStringLiteral("Reporter");
    record.remoteAddress = QStringLiteral("+331");
    record.remoteAddress2 = QStringLiteral("+332");

    // The copy must keep every field, including those that equality ignores, so they are also
    // compared one by one.
    CallProfileRecord copied(record);
    QVERIFY(copied == record);
    QCOMPARE(copied.itemId, 306);
    QCOMPARE(copied.openedFrom, 27);
    QCOMPARE(copied.codecMode, 1);
    // The "P3" part of the codec text ends up as an extra value of 3.
    QCOMPARE(copied.codec.extra, qint16(3));

    // An extra value alone tells two codecs apart.
    copied.codec.extra = 4;
    QVERIFY(!(copied == record));

    // Assigning the record to itself through a reference must leave its name and codec intact.
    CallProfileRecord& same = record;
    record = same;
    QCOMPARE(record.name, QString("Reporter"));
    QCOMPARE(record.codec.extra, qint16(3));

    // After clear the record must equal a default-constructed one; the fields below spell out
    // those defaults.
    record.clear();
    const CallProfileRecord fresh;
    QVERIFY(record == fresh);
    QCOMPARE(record.itemId, -1);
    QCOMPARE(record.openedFrom, -1);
    QCOMPARE(record.codecMode, 0);
    QCOMPARE(record.networkCode, 0x100);
    QCOMPARE(record.codec.alg, -1);
    QCOMPARE(record.codec.mode, 0);
    QCOMPARE(record.codec.extra, qint16(-1));
    QVERIFY(record.name.isEmpty() && record.remoteAddress.isEmpty());
}

void TestSettingsBook::nameOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("less");
    // Case is ignored: "alpha" sorts before "Beta" even though an upper-case B comes before a
    // lower-case a in plain code order.
    QTest::newRow("alpha before Beta") << "alpha"
                                       << "Beta" << true;
    QTest::newRow("Beta after alpha") << "Beta"
                                      << "alpha" << false;
    // Names equal apart from case are neither less in either direction, so their order is not
    // settled by this comparison.
    QTest::newRow("alpha and Alpha are equal") << "alpha"
                                               << "Alpha" << false;
    QTest::newRow("Alpha and alpha are equal") << "Alpha"
                                               << "alpha" << false;
    // A name that is a prefix of another, ignoring case, comes first.
    QTest::newRow("a prefix first") << "Alpha"
                                    << "alpha2" << true;
}

void TestSettingsBook::nameOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(profileNameLess(a, b), "less");
}

// ---- The Book menu and the lists ----

void TestSettingsBook::bookMenu()
{
    // At the operator level the Book menu still lists all four lists.
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    QVERIFY(page()->selectEntryById(Page::EntryBook, -1));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBook));
    QCOMPARE(rowTexts(), (QStringList{
                             "170 Call Profiles = Manage the call profiles [Submenu]",
                             "171 Presets = Manage the presets [Submenu]",
                             "172 SIP Profiles = Manage the SIP profiles [Submenu]",
                             "173 Snapshots = Manage the snapshots [Submenu]",
                         }));
    // Each row opens its list, and back returns to the menu.
    m_rig.tapRow(m_rig.row(173));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuSnapshots));
    QCOMPARE(page()->breadcrumb, (QStringList{"Book", "Snapshots"}));
    page()->back();
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBook));
}

void TestSettingsBook::listRows_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("rows");

    // Kept items here are 7, 3, 4, 9 and 0. Dropped are "nos" with no slash, the letter, signed,
    // dotted, empty and too large ids, and "3/Same id", whose id 3 is already taken by beta.
    const QString mixed =
        "7/Studio A,3/beta,nos,4/Alpha,9/alpha2,x/Letter,-1/Minus,+5/Plus,3/Same id,"
        "2.0/Dot,/Empty id,0/Zero,4294967296/Huge";
    // Row ids are 299 plus the item id, so 7 gives 306 and 0 gives 299. Rows are sorted by name
    // without regard to case, giving Alpha, alpha2, beta, Studio A, Zero.
    QTest::newRow("presets above the operator")
        << 171 << 1 << mixed
        << QStringList{"174 New Preset = Create a new preset [Action]",
                       "spacer",
                       "303 Alpha = Load, update or delete the preset [Submenu]",
                       "308 alpha2 = Load, update or delete the preset [Submenu]",
                       "302 beta = Load, update or delete the preset [Submenu]",
                       "306 Studio A = Load, update or delete the preset [Submenu]",
                       "299 Zero = Load, update or delete the preset [Submenu]"};
    // At the operator level there is no New row and no spacer, and each item row loads directly as
    // an action.
    QTest::newRow("presets at the operator level")
        << 171 << 0 << "7/Studio A,3/beta,4/Alpha"
        << QStringList{"303 Alpha = Load the preset [Action]",
                       "302 beta = Load the preset [Action]",
                       "306 Studio A = Load the preset [Action]"};
    // SIP profile rows offer only load or delete, and "provider a" sorts ahead of "Provider B"
    // since case is ignored.
    QTest::newRow("SIP profiles")
        << 172 << 2 << "2/Provider B,1/provider a"
        << QStringList{"174 New SIP Profile = Create a new SIP profile [Action]", "spacer",
                       "300 provider a = Load or delete the SIP profile [Submenu]",
                       "301 Provider B = Load or delete the SIP profile [Submenu]"};
    QTest::newRow("snapshots at the operator level")
        << 173 << 0 << "1/Before" << QStringList{"300 Before = Load the snapshot [Action]"};
    // Two items whose ids are not numbers would both have been item 0.
    QTest::newRow("no item of a letter id")
        << 173 << 1 << "a/One,b/Two"
        << QStringList{"174 New Snapshot = Create a new snapshot [Action]", "spacer"};
    // An empty reply at the operator level leaves the list with no rows at all.
    QTest::newRow("an empty list") << 171 << 0 << "" << QStringList{};
}

void TestSettingsBook::listRows()
{
    QFETCH(int, list);
    QFETCH(int, level);
    QFETCH(QString, items);
    QSelvane::accessLevel = level;
    // The level is set before the list opens because the rows are built as the list opens.
    serveList(Page::bookTypeWord(list), items.toStdString());

    QVERIFY(openList(list));

    QTEST(rowTexts(), "rows");
    // Opening the list must send exactly one LIST request for the list's type word.
    const FakeDevice::Request request = m_rig.fake().lastRequest();
    QCOMPARE(describe(request),
             "PARAM target=general LIST " + QString::fromStdString(Page::bookTypeWord(list)));
    // Item rows carry their list as their second key.
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>()) {
        // Only item rows have ids from FirstListRowId up; the New row and the spacer are skipped.
        if (row->id >= Page::FirstListRowId)
            QCOMPARE(row->index, list);
    }
}

void TestSettingsBook::namesArePlainText()
{
    // One name holds markup and the other raw UTF-8 bytes; neither may be turned into formatting
    // or mangled.
    serveList("local_profile", "1/<b>Bold</b>,2/Caf\xC3\xA9");
    QVERIFY(openList(Page::MenuPresets));

    // Row 300 is item 1, by the 299-plus-id rule.
    QSelvaneMenuItem* bold = m_rig.row(300);
    QVERIFY(bold);
    QCOMPARE(bold->titleLabel->text(), QString("<b>Bold</b>"));
    QCOMPARE(bold->titleLabel->textFormat(), Qt::PlainText);
    QCOMPARE(m_rig.row(301)->titleLabel->text(), QString::fromUtf8("Caf\xC3\xA9"));

    // The item menu shows the same name again, and its value label must also be plain text.
    m_rig.tapRow(bold);
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBookItem));
    QCOMPARE(m_rig.valueText(Page::RowBookItemName), QString("<b>Bold</b>"));
    QCOMPARE(m_rig.row(Page::RowBookItemName)->valueLabel->textFormat(), Qt::PlainText);
}

void TestSettingsBook::createPresetOrSnapshot_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    // The sent column holds the exact bytes expected in the create request's name field.
    QTest::newRow("a preset") << 171 << "Live" << QByteArray("Live");
    QTest::newRow("a snapshot with Latin-1 letters")
        << 173 << QString::fromUtf8("\xC3\x89t\xC3\xA9") << QByteArray("\xC3\x89t\xC3\xA9");
    // Beyond Latin-1 the typed text goes as itself, not as question marks.
    QTest::newRow("a snapshot beyond Latin-1")
        << 173 << QString::fromUtf8("Studio \xE2\x82\xAC \xCE\xA9")
        << QByteArray("Studio \xE2\x82\xAC \xCE\xA9");
}

void TestSettingsBook::createPresetOrSnapshot()
{
    QFETCH(int, list);
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QVERIFY(openList(list));
    // A guarded pointer, so the test can watch the old list page go away.
    QPointer<QSelvaneMenuItems> before = page()->currentPage();
    const std::string type = Page::bookTypeWord(list);
    // Clearing here leaves only the create request and what follows it.
    m_rig.fake().clearRequests();

    // The keyboard opens empty.
    m_rig.tapRow(m_rig.row(Page::RowNewBookItem));
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QVERIFY(keyboard->lineEdit.text().isEmpty());
    keyboard->lineEdit.setText(typed);
    // Closing the keyboard with button 0 accepts the typed text.
    QVERIFY(PopupHelper::closePopup(keyboard, 0));

    const std::vector<FakeDevice::Request>& requests = m_rig.fake().requests();
    // Exactly two requests: the create, then a fresh read of the same list.
    QCOMPARE(int(requests.size()), 2);
    QCOMPARE(requests[0].verb, std::string("DO"));
    QCOMPARE(requests[0].value("action"), std::string("create"));
    QCOMPARE(requests[0].value("target"), std::string("general"));
    QCOMPARE(requests[0].value("type"), type);
    QCOMPARE(QByteArray::fromStdString(requests[0].value("name")), sent);
    // The create request carries no field other than action, target, type and name.
    QCOMPARE(int(requests[0].params.values.size()), 4);
    QCOMPARE(describe(requests[1]), "PARAM target=general LIST " + QString::fromStdString(type));

    // A new list page in place of the old one, with the new item in it.
    QTRY_VERIFY(before.isNull());
    QCOMPARE(m_rig.shownMenu(), list);
    QCOMPARE(page()->findPage(list), page()->currentPage());
    QStringList titles;
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>())
        titles << row->titleLabel->text();
    // The new item's title must be the sent bytes read back as device text, as for any listed
    // name.
    QVERIFY(titles.contains(fromDeviceText(sent.toStdString())));
    QVERIFY(PopupHelper::waitForNoPopup());
}

void TestSettingsBook::createSipProfile()
{
    QVERIFY(openList(Page::MenuSipProfiles));
    m_rig.fake().clearRequests();

    // For SIP profiles the account question comes after the name and before anything is sent, so
    // no request exists yet.
    QVERIFY(m_rig.type(m_rig.row(Page::RowNewBookItem), QStringLiteral("Provider C")));
    auto* accounts = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(accounts);
    QCOMPARE(accounts->titleLabel->text(), QString("Create from which account?"));
    QVERIFY(m_rig.fake().requests().empty());
    // Account 2 is chosen, and it shows up as account=2 in the create request.
    accounts->setCurrent(accounts->findSelectable(2));
    QVERIFY(PopupHelper::closePopup(accounts, 0));

    QStringList sent = RequestText::all(m_rig.fake());
    QCOMPARE(sent.value(0), QString("DO account=2 action=create name=Provider C target=general "
                                    "type=sip_profile"));
    QCOMPARE(sent.value(1), QString("PARAM target=general LIST sip_profile"));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuSipProfiles));
    QStringList titles;
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>())
        titles << row->titleLabel->text();
    QVERIFY(titles.contains("Provider C"));
}

void TestSettingsBook::createFailure()
{
    QVERIFY(openList(Page::MenuSipProfiles));
    QPointer<QSelvaneMenuItems> list = page()->currentPage();
    // Every create request now fails with this device text, which the message shows in
    // parentheses.
    m_rig.fake().on("DO", "create").fail("118-resource unavailable");

    QVERIFY(m_rig.type(m_rig.row(Page::RowNewBookItem), QStringLiteral("Provider C")));
    auto* accounts = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(accounts);
    // The default account is accepted and the create is sent, then fails.
    QVERIFY(PopupHelper::closePopup(accounts, 0));

    QCOMPARE(SettingsRig::messageText(),
             QString("Failed to create the SIP profile!\n(118-resource unavailable)"));
    // After a failure the same list page stays, with no rebuild.
    QCOMPARE(page()->currentPage(), list.data());
    // The single PARAM is the LIST sent when the list opened, so the list is not read again after
    // a failed create.
    QCOMPARE(m_rig.fake().count("PARAM"), 1);
}

void TestSettingsBook::emptyNameCreatesNothing()
{
    // Presets, SIP profiles and snapshots in turn.
    for (int list : {171, 172, 173}) {
        QVERIFY(openList(list));
        m_rig.fake().clearRequests();
        m_rig.tapRow(m_rig.row(Page::RowNewBookItem));
        auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
        QVERIFY(keyboard);
        // The keyboard is accepted with nothing typed.
        QVERIFY(PopupHelper::closePopup(keyboard, 0));
        // No popup follows, not even the SIP account question, and no request is sent.
        QVERIFY(PopupHelper::waitForNoPopup());
        QVERIFY(m_rig.fake().requests().empty());
    }
}

// ---- Loading, updating, deleting ----

void TestSettingsBook::loadFromList_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("question");
    // For SIP profiles the account popup must appear, and this column names the account to pick in
    // it.
    QTest::addColumn<int>("account"); // 0: no account popup
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("shownAfter");

    // Demo items: presets 1 Morning show, 2 sports desk; SIP profiles 1, 2;
    // snapshots 1 Before update.
    QTest::newRow("a preset at the operator level, back to the Book")
        << 171 << 0 << 300 << "Load the preset?" << 0
        << "DO action=load id=1 target=general type=local_profile" << 4;
    // Row 300 is item 1 in every list, so each load carries id=1 unless the row is 301.
    QTest::newRow("a snapshot at the operator level")
        << 173 << 0 << 300 << "Load the snapshot?" << 0
        << "DO action=load id=1 target=general type=snapshot" << 4;
    QTest::newRow("a SIP profile at the operator level, into account 2")
        << 172 << 0 << 301 << "Load the SIP profile?" << 2
        << "DO account=2 action=load id=2 target=general type=sip_profile" << 4;
    QTest::newRow("a preset from its item menu, back to the list")
        << 171 << 1 << 301 << "Load the preset?" << 0
        << "DO action=load id=2 target=general type=local_profile" << 171;
    QTest::newRow("a SIP profile from its item menu, into account 1")
        << 172 << 2 << 300 << "Load the SIP profile?" << 1
        << "DO account=1 action=load id=1 target=general type=sip_profile" << 172;
}

void TestSettingsBook::loadFromList()
{
    QFETCH(int, list);
    QFETCH(int, level);
    QFETCH(int, rowId);
    QFETCH(QString, question);
    QFETCH(int, account);
    QSelvane::accessLevel = level;
    QVERIFY(openList(list));
    m_rig.tapRow(m_rig.row(rowId));
    // Above the operator level an item row opens its item menu, whose context is the list, and
    // Load is tapped there.
    if (level > 0) {
        QCOMPARE(m_rig.shownMenu(), int(Page::MenuBookItem));
        QCOMPARE(page()->currentPage()->contextId, list);
        m_rig.tapRow(m_rig.row(Page::RowBookItemLoad));
    }
    // Cleared after the taps so that only what the confirmation triggers is recorded.
    m_rig.fake().clearRequests();

    QVERIFY(confirm(question));
    if (account) {
        auto* accounts = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
        QVERIFY(accounts);
        QCOMPARE(accounts->titleLabel->text(), QString("Load into which account?"));
        // The account popup starts on account 1 before the test picks another.
        QCOMPARE(accounts->current()->id, 1);
        accounts->setCurrent(accounts->findSelectable(account));
        QVERIFY(PopupHelper::closePopup(accounts, 0));
    }

    // Every row expects exactly one request, so any extra request shows up in the joined text.
    QTEST(RequestText::all(m_rig.fake()).join('|'), "request");
    // Loading from the operator-level list returns to the menu with id 4, and loading from an item
    // menu returns to its list.
    QTEST(m_rig.shownMenu(), "shownAfter");
    QVERIFY(PopupHelper::waitForNoPopup());
}

void TestSettingsBook::loadRefusedDuringCall()
{
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    // With a call in place, each load must be refused after its question and before any request.
    SettingsRig::addCall(0, "eth.0");
    const struct
    {
        int list;
        const char* question;
        const char* refusal;
    } kinds[] = {
        {171, "Load the preset?", "Cannot load the preset\n(a connection is established)"},
        {173, "Load the snapshot?", "Cannot load the snapshot\n(a connection is established)"},
        {172, "Load the SIP profile?",
         "Cannot load the SIP profile\n(a connection is established)"},
    };
    for (const auto& kind : kinds) {
        QVERIFY(openList(kind.list));
        m_rig.fake().clearRequests();
        m_rig.tapRow(m_rig.row(300));
        QVERIFY(confirm(kind.question));
        if (kind.list == 172) {
            auto* accounts = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
            QVERIFY(accounts);
            // For SIP profiles the refusal only comes after the account choice.
            QVERIFY(PopupHelper::closePopup(accounts, 0));
        }
        QCOMPARE(SettingsRig::messageText(), QString(kind.refusal));
        QVERIFY(m_rig.fake().requests().empty());
        QCOMPARE(m_rig.shownMenu(), kind.list);
        // The refusal message is closed before the next kind's list is opened.
        QVERIFY(PopupHelper::closeAllPopups());
    }
}

void TestSettingsBook::sipProfileLoadWarning()
{
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    // For SIP profiles a failed load is shown as a warning with the device text, not as a failure.
    m_rig.fake().on("DO", "load").fail("140-inconsistant with sip2");
    QVERIFY(openList(Page::MenuSipProfiles));
    m_rig.tapRow(m_rig.row(300));
    QVERIFY(confirm("Load the SIP profile?"));
    auto* accounts = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(accounts);
    QVERIFY(PopupHelper::closePopup(accounts, 0));

    QCOMPARE(SettingsRig::messageText(),
             QString("SIP profile loaded with a warning!\n(140-inconsistant with sip2)"));
    // The SIP profile list stays shown after the warning.
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuSipProfiles));
}

void TestSettingsBook::itemMenuRows()
{
    QVERIFY(openList(Page::MenuSnapshots));
    m_rig.tapRow(m_rig.row(300));
    // The name row shows its value marked "(locked)", and Load, Update and Delete act on the item.
    QCOMPARE(rowTexts(), (QStringList{"176 Snapshot Name = Before update (locked)", "spacer",
                                      "184 Load = Load the snapshot [Action]",
                                      "185 Update = Update the snapshot [Action]",
                                      "186 Delete = Delete the snapshot [Action]"}));
    QCOMPARE(page()->breadcrumb, (QStringList{"Book", "Snapshots", "Before update"}));
    // The action rows carry the item's row id as their second key, which is how they find the item
    // to act on.
    for (int id : {184, 185, 186})
        QCOMPARE(m_rig.row(id)->index, 300);
    page()->back();

    QVERIFY(openList(Page::MenuSipProfiles));
    m_rig.tapRow(m_rig.row(301));
    // A SIP profile's item menu has no Update row; 185 is absent.
    QCOMPARE(rowTexts(), (QStringList{"176 SIP Profile Name = Provider B (locked)", "spacer",
                                      "184 Load = Load the SIP profile [Action]",
                                      "186 Delete = Delete the SIP profile [Action]"}));
}

void TestSettingsBook::updateKeepsDeviceName()
{
    // A name listed with a character beyond Latin-1 goes back byte for byte.
    const std::string name = "Caf\xC3\xA9 \xE2\x82\xAC";
    // Item 5 becomes row 304.
    serveList("local_profile", "5/" + name);
    m_rig.fake().on("DO", "update").reply();
    QVERIFY(openList(Page::MenuPresets));
    m_rig.tapRow(m_rig.row(304));
    m_rig.tapRow(m_rig.row(Page::RowBookItemUpdate));
    m_rig.fake().clearRequests();
    QVERIFY(confirm("Update the preset?"));

    QCOMPARE(int(m_rig.fake().requests().size()), 1);
    const FakeDevice::Request request = m_rig.fake().lastRequest();
    QCOMPARE(request.value("action"), std::string("update"));
    QCOMPARE(request.value("type"), std::string("local_profile"));
    QCOMPARE(request.value("id"), std::string("5"));
    // The name sent matches the listed bytes exactly, so it goes back as the device gave it.
    QCOMPARE(request.value("name"), name);
    // Back to the list, which is not read again.
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuPresets));
}

void TestSettingsBook::deleteRemovesTheRow()
{
    QVERIFY(openList(Page::MenuSnapshots));
    // The list page is kept so it can be checked again after the delete.
    QSelvaneMenuItems* list = page()->currentPage();
    QVERIFY(list->findItem(300) && list->findItem(301));
    m_rig.tapRow(m_rig.row(301));
    m_rig.tapRow(m_rig.row(Page::RowBookItemDelete));
    m_rig.fake().clearRequests();
    QVERIFY(confirm("Delete the snapshot?"));

    // Only the delete is sent; no LIST request follows.
    QCOMPARE(RequestText::all(m_rig.fake()),
             QStringList{"DO action=delete id=2 target=general type=snapshot"});
    // The same list page object comes back with its row removed rather than being rebuilt, and row
    // 300 is untouched.
    QCOMPARE(page()->currentPage(), list);
    QVERIFY(list->findItem(300));
    QVERIFY(!list->findItem(301));
    QCOMPARE(page()->breadcrumb, (QStringList{"Book", "Snapshots"}));
}

void TestSettingsBook::failedActionsStay_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    // Row 184 is Load, 185 Update and 186 Delete, matching the item menu rows.
    QTest::newRow("preset load") << 171 << 184 << "load"
                                 << "Load the preset?"
                                 << "Failed to load the preset!";
    QTest::newRow("preset update") << 171 << 185 << "update"
                                   << "Update the preset?"
                                   << "Failed to update the preset!";
    QTest::newRow("snapshot load") << 173 << 184 << "load"
                                   << "Load the snapshot?"
                                   << "Failed to load the snapshot!";
    QTest::newRow("snapshot delete") << 173 << 186 << "delete"
                                     << "Delete the snapshot?"
                                     << "Failed to delete the snapshot!";
    QTest::newRow("SIP profile delete") << 172 << 186 << "delete"
                                        << "Delete the SIP profile?"
                                        << "Failed to delete the SIP profile!";
}

void TestSettingsBook::failedActionsStay()
{
    QFETCH(int, list);
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(QString, question);
    QVERIFY(openList(list));
    QSelvaneMenuItems* listPage = page()->currentPage();
    m_rig.tapRow(m_rig.row(300));
    QSelvaneMenuItems* itemMenu = page()->currentPage();
    // Set up after the item menu opens, so that only the chosen action fails.
    m_rig.fake().on("DO", action.toStdString()).fail("118-resource unavailable");
    m_rig.tapRow(m_rig.row(row));
    QVERIFY(confirm(question));

    QTEST(SettingsRig::messageText(), "message");
    // A failed action keeps the item menu open instead of going back to the list.
    QCOMPARE(page()->currentPage(), itemMenu);
    // The item row is still in the list page, found by its row id together with its list as the
    // second key.
    QVERIFY(listPage->findItem(300, list));
}

QTEST_MAIN(TestSettingsBook)
#include "tst_settingsbook.moc"
