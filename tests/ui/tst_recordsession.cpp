// The record session's own state against the fake device over loopback: the
// recorder configuration in the device database, the editor keys, free space
// and its texts, the recorder state, the name helpers, device names kept raw,
// and the demo device's recorder.
#include "DemoDevice.h"
#include "RecordSessionRig.h"

#include <QtTest>

using namespace RecordSessionProbes;

// Registers Values with the meta-type system so that refreshFreeSpace_data can use it as a column
// type.
Q_DECLARE_METATYPE(Values)

class tst_RecordSession : public QObject, protected RecordSessionRig
{
    Q_OBJECT

private slots:
    // Runs before every row, so each row starts with a fresh rig and device; when the start fails,
    // rigError gives the reason.
    void init() { QVERIFY2(startRig(), qPrintable(rigError())); }
    // Runs after every row and fails the row if the rig does not stop.
    void cleanup() { QVERIFY(stopRig()); }
    // The TMatrixSettings singleton outlives the per-row rig, so it is reset once after the last
    // test.
    void cleanupTestCase() { TMatrixSettings::instance()->reset(); }

    // Each slot ending in _data fills the rows for the slot of the same name, and QtTest then runs
    // that slot once per row, with init and cleanup around every row.
    void loadConfig_data();
    void loadConfig();
    void storeConfig_data();
    void storeConfig();
    void editorMode_data();
    void editorMode();
    void takeNextWav_data();
    void takeNextWav();

    void refreshFreeSpace_data();
    void refreshFreeSpace();
    void freeText_data();
    void freeText();
    void percentText_data();
    void percentText();
    void driveNames_data();
    void driveNames();
    void recorderState_data();
    void recorderState();

    void sanitizeName_data();
    void sanitizeName();
    void recordNumberOf_data();
    void recordNumberOf();
    void recordNameOf_data();
    void recordNameOf();
    void deviceNamesStayRaw();

    void demoDevice();
};

// ---- Configuration ------------------------------------------------------------

void tst_RecordSession::loadConfig_data()
{
    // database holds key=value entries that setDatabase puts into the device database; refused
    // names keys whose read the device refuses.
    QTest::addColumn<QStringList>("database");
    QTest::addColumn<QStringList>("refused");
    // What a store right after the load writes: the seven fields it loaded.
    QTest::addColumn<QStringList>("loaded");
    // What the load itself wrote.
    QTest::addColumn<QStringList>("written");

    // Every value in all differs from its default, so a load that keeps them can be told apart
    // from a fallback to defaults.
    const QStringList all{"media_dest=usb",    "project=Show 12", "filename=Take", "autorecord=on",
                          "media_src=stream2", "format=mpg2",     "is_ftp=on"};
    const QStringList defaults{"media_dest=none", "project=Default",   "filename=Record",
                               "autorecord=off",  "media_src=stream1", "format=wav",
                               "is_ftp=off"};
    // Dropping only is_ftp leaves six keys, and the row shows that one missing key makes the load
    // fall back on all seven.
    QStringList six = all;
    six.removeAll("is_ftp=on");
    // The key stays present but its value is empty; the row expects the same fallback as for a
    // missing key.
    QStringList emptyValue = all;
    emptyValue.replaceInStrings("media_src=stream2", "media_src=");
    // Only the format is unknown, and oddFormatLoaded expects the other six values kept and the
    // format turned into wav.
    QStringList oddFormat = all;
    oddFormat.replaceInStrings("format=mpg2", "format=flac");
    QStringList oddFormatLoaded = oddFormat;
    oddFormatLoaded.replaceInStrings("format=flac", "format=wav");

    // Columns in order: database, refused, loaded, written; with every key readable, the load
    // writes nothing.
    QTest::newRow("all seven keys") << all << QStringList() << all << QStringList();
    QTest::newRow("six keys: defaults, nothing written")
        << six << QStringList() << defaults << QStringList();
    QTest::newRow("an empty value counts as missing")
        << emptyValue << QStringList() << defaults << QStringList();
    // Only an empty database makes the load write anything: one write of the seven defaults.
    QTest::newRow("no key: defaults written back")
        << QStringList() << QStringList() << defaults << QStringList{databaseWrite(defaults)};
    QTest::newRow("an unknown format loads as wav")
        << oddFormat << QStringList() << oddFormatLoaded << QStringList();
    // A refused read of one key gives defaults as an empty database does, but unlike it nothing is
    // written back.
    QTest::newRow("refused read: defaults, nothing written")
        << all << QStringList{"media_dest"} << defaults << QStringList();
}

// Each row checks what the load asks for, what it writes, and then what it kept, by storing it
// back.
void tst_RecordSession::loadConfig()
{
    QFETCH(QStringList, database);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, written);
    // The keys are refused after the database is filled, so the refusal applies to keys the
    // database holds.
    setDatabase(database);
    for (const QString& key : refused)
        m_dev->refuseKey("db", "", key.toStdString());
    // Values a session held before must not survive a load that falls back.
    session().setDrive("sdram", false);
    // A false flag keeps these setters from storing, as the storeConfig rows for setDrive and
    // setProject show, so no write precedes the load.
    session().setProject("Old", false);

    // The first request must read all seven keys together, in this order.
    session().loadConfig();
    QCOMPARE(m_dev->requests().front().params.gets,
             (std::vector<std::string>{"media_dest", "project", "filename", "autorecord",
                                       "media_src", "format", "is_ftp"}));
    // written is empty for every row except the empty database.
    QCOMPARE(databaseWrites(*m_dev), written);

    // Clearing the requests leaves only the store's write, whose content shows what the load left
    // in the session.
    m_dev->clearRequests();
    session().storeConfig();
    QCOMPARE(databaseWrites(*m_dev), QStringList{databaseWrite(loaded)});
}

void tst_RecordSession::storeConfig_data()
{
    // operation is a setter name, optionally followed by " true" or " false"; stores is the number
    // of database writes; written is text the first write must hold, and an empty one is not
    // checked.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("stores");
    QTest::addColumn<QString>("written");

    // The flag means opposite things: for setSource true skips the store, while for setDrive,
    // setFormat and setProject true stores; every one-argument call stores once.
    QTest::newRow("setSource without skip") << "setSource false" << 1 << "media_src=voicecall";
    QTest::newRow("setSource with skip") << "setSource true" << 0 << "";
    QTest::newRow("setSource one argument") << "setSource" << 1 << "media_src=voicecall";
    QTest::newRow("setDrive flag off") << "setDrive false" << 0 << "";
    QTest::newRow("setDrive flag on") << "setDrive true" << 1 << "media_dest=usb";
    QTest::newRow("setDrive one argument") << "setDrive" << 1 << "media_dest=usb";
    QTest::newRow("setFormat flag on") << "setFormat true" << 1 << "format=mpg2";
    QTest::newRow("setProject flag off") << "setProject false" << 0 << "";
    QTest::newRow("setPrefix one argument") << "setPrefix" << 1 << "filename=Take";
    QTest::newRow("setState stores the configuration, not the state")
        << "setState true" << 1 << "project=Default";
    // After omitSourceOnStore the explicit store writes once, with no media_src and ten '='
    // instead of eleven.
    QTest::newRow("omitted source: six keys") << "omitSource" << 1 << "";
}

void tst_RecordSession::storeConfig()
{
    QFETCH(QString, operation);
    QFETCH(int, stores);
    QFETCH(QString, written);
    TRecordSession& s = session();
    // Example: "setDrive false" gives name setDrive, flagged true and flag false; "setPrefix" has
    // no blank, so flagged is false and the one-argument form runs.
    const bool flag = operation.endsWith(QLatin1String(" true"));
    const bool flagged = operation.contains(QLatin1Char(' '));
    const QString name = operation.section(QLatin1Char(' '), 0, 0);
    if (name == "setSource")
        flagged ? s.setSource(std::string("voicecall"), flag) : s.setSource("voicecall");
    else if (name == "setDrive")
        flagged ? s.setDrive(std::string("usb"), flag) : s.setDrive("usb");
    else if (name == "setFormat")
        flagged ? s.setFormat(std::string("mpg2"), flag) : s.setFormat("mpg2");
    else if (name == "setProject")
        flagged ? s.setProject(std::string("Show"), flag) : s.setProject("Show");
    else if (name == "setPrefix")
        flagged ? s.setPrefix(std::string("Take"), flag) : s.setPrefix("Take");
    else if (name == "setState")
        s.setState(std::string("recordstart"), flag);
    else if (name == "omitSource") {
        s.omitSourceOnStore();
        s.storeConfig();
    }

    // databaseWrites collects the device database writes made during this row.
    const QStringList writes = databaseWrites(*m_dev);
    QCOMPARE(writes.size(), stores);
    // The check goes through QVERIFY2 so a failure prints the whole write.
    if (!written.isEmpty())
        QVERIFY2(writes.front().contains(written), qPrintable(writes.front()));
    for (const QString& write : writes) {
        // The recorder state never reaches the database.
        QVERIFY(!write.contains(QLatin1String("recordstart")));
        // The four identity keys and the seven settings (six without the source).
        QCOMPARE(write.count(QLatin1Char('=')), operation == "omitSource" ? 10 : 11);
    }
    // The source is missing both from the write and from the device database, which the fresh rig
    // held empty.
    if (operation == "omitSource") {
        QVERIFY(!writes.front().contains(QLatin1String("media_src")));
        QVERIFY(!m_dev->hasParam("db", "", "media_src"));
    }
}

void tst_RecordSession::editorMode_data()
{
    // The row's value is written to is_editor_mode unless it is one of the two markers.
    QTest::addColumn<QString>("stored"); // "-" absent, "!" refused
    QTest::addColumn<bool>("on");

    QTest::newRow("on") << "on" << true;
    // Any stored word other than "off" or an empty value loads as on.
    QTest::newRow("any other word is on") << "yes" << true;
    QTest::newRow("off") << "off" << false;
    QTest::newRow("empty is off") << "" << false;
    QTest::newRow("absent is off") << "-" << false;
    QTest::newRow("refused read is off") << "!" << false;
}

void tst_RecordSession::editorMode()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    // An "on" read before must not survive.
    m_dev->setParam("db", "", "is_editor_mode", "on");
    // This first load must see "on", so the rows below show that a later load overwrites it rather
    // than keeping it.
    QVERIFY(session().loadEditorMode());
    // "!" refuses the read, "-" answers the read with no values at all, and anything else is
    // stored as the key's value.
    if (stored == "!")
        m_dev->refuseKey("db", "", "is_editor_mode");
    else if (stored == "-")
        m_dev->on("PARAM", "", "is_editor_mode").reply({});
    else
        m_dev->setParam("db", "", "is_editor_mode", stored.toStdString());

    // The returned flag and the editorMode text must agree, "on" or "off".
    QCOMPARE(session().loadEditorMode(), on);
    QCOMPARE(text(session().editorMode()), on ? QStringLiteral("on") : QStringLiteral("off"));
}

void tst_RecordSession::takeNextWav_data()
{
    // refused fails the first read; taken is what takeNextWav returns; left is what
    // editor_next_wav still holds afterwards.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("left");

    // A successful take returns the name and empties the key in the device database.
    QTest::newRow("taken and emptied") << false << "20240311_061502_001_Record.wav"
                                       << "";
    // A failed read returns nothing and leaves the name in the database.
    QTest::newRow("failed read leaves the hand-over") << true << ""
                                                      << "20240311_061502_001_Record.wav";
}

void tst_RecordSession::takeNextWav()
{
    QFETCH(bool, refused);
    QFETCH(QString, taken);
    QFETCH(QString, left);
    TRecordSession::storeNextWav("20240311_061502_001_Record.wav");
    if (refused)
        m_dev->on("PARAM", "", "editor_next_wav").times(1).reply({}, "ERROR");

    QCOMPARE(text(session().takeNextWav()), taken);
    QCOMPARE(text(m_dev->param("db", "", "editor_next_wav")), left);
    // loadNextWav sets read when its read succeeds; both rows expect it to.
    bool read = false;
    QCOMPARE(text(session().loadNextWav(&read)), left);
    QVERIFY(read);
}

// ---- Free space ---------------------------------------------------------------

void tst_RecordSession::refreshFreeSpace_data()
{
    // usable holds internal, usb, sd and any-drive flags; texts holds free text then percent text
    // for internal, usb and sd; asked is the order of DO actions.
    QTest::addColumn<Values>("answers"); // action -> value; a missing action is refused
    QTest::addColumn<QStringList>("usable");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("asked");

    // 10 MB makes the internal drive unusable while 11 MB makes usb usable; a percent is asked for
    // each drive whose size answer is positive, after all three size questions.
    QTest::newRow("10 MB is not enough, 11 is")
        << Values{{"get_freespace_record", "10"},   {"get_freespace_usb", "11"},
                  {"get_freespace_sdcard", "2048"}, {"get_freespace_p_record", "1"},
                  {"get_freespace_p_usb", "3"},     {"get_freespace_p_sdcard", "57"}}
        << QStringList{"false", "true", "true", "true"}
        << QStringList{"10MB", " 1%", "11MB", " 3%", "2GB", " 57%"}
        << QStringList{"get_freespace_record",   "get_freespace_usb",   "get_freespace_sdcard",
                       "get_freespace_p_record", "get_freespace_p_usb", "get_freespace_p_sdcard"};
    // 0 MB gives no percent question; a refused sd size shows as 0MB and unusable; 5000 MB shows
    // as 4GB since 5000 / 1024 = 4; a 0 percent shows nothing yet leaves usb usable.
    QTest::newRow("no percent asked for a full or failed drive")
        << Values{{"get_freespace_record", "0"},
                  {"get_freespace_usb", "5000"},
                  {"get_freespace_p_usb", "0"}}
        << QStringList{"false", "true", "false", "true"}
        << QStringList{"0MB", "", "4GB", "", "0MB", ""}
        << QStringList{"get_freespace_record", "get_freespace_usb", "get_freespace_sdcard",
                       "get_freespace_p_usb"};
    // "lots" counts as 0 MB, "-4" shows as n/a, and the oversized number shows as 2097151GB, which
    // is 2147483647 / 1024 rounded down; a garbled percent shows nothing.
    QTest::newRow("garbled answers count as nothing")
        << Values{{"get_freespace_record", "lots"},
                  {"get_freespace_usb", "-4"},
                  {"get_freespace_sdcard", "99999999999999999999"},
                  {"get_freespace_p_sdcard", "x"}}
        << QStringList{"false", "false", "true", "true"}
        << QStringList{"0MB", "", "n/a", "", "2097151GB", ""}
        << QStringList{"get_freespace_record", "get_freespace_usb", "get_freespace_sdcard",
                       "get_freespace_p_sdcard"};
}

void tst_RecordSession::refreshFreeSpace()
{
    QFETCH(Values, answers);
    QFETCH(QStringList, usable);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, asked);
    // The catch-all fails every DO action with "115-resource busy"; the replies added after it
    // answer the listed actions.
    m_dev->on("DO").fail("115-resource busy");
    for (const auto& pair : answers)
        m_dev->on("DO", pair.first).reply({{pair.first, pair.second}});

    TRecordSession& s = session();
    s.refreshFreeSpace();
    // Turning the flags into strings lets one QCOMPARE show all four at once.
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QCOMPARE((QStringList{flag(s.internalUsable()), flag(s.usbUsable()), flag(s.sdUsable()),
                          flag(s.anyDriveUsable())}),
             usable);
    // Percent texts stay empty in the last two rows even where a percent was asked.
    QCOMPARE((QStringList{s.internalFreeText(), s.internalPercentText(), s.usbFreeText(),
                          s.usbPercentText(), s.sdFreeText(), s.sdPercentText()}),
             texts);
    // actions lists the DO actions in the order the device received them.
    QCOMPARE(actions(*m_dev), asked);
}

void tst_RecordSession::freeText_data()
{
    // Up to 1024 MB shows in MB; above that whole GB rounded down, so 1025 and 2047 both give 1GB
    // and 2048 gives 2GB; a negative count gives n/a.
    QTest::addColumn<int>("mb");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1024 MB") << 1024 << "1024MB";
    QTest::newRow("1025 MB") << 1025 << "1GB";
    QTest::newRow("2047 MB") << 2047 << "1GB";
    QTest::newRow("2048 MB") << 2048 << "2GB";
    QTest::newRow("0 MB") << 0 << "0MB";
    QTest::newRow("-1 MB") << -1 << "n/a";
}

void tst_RecordSession::freeText()
{
    QFETCH(int, mb);
    QFETCH(QString, shown);
    QCOMPARE(TRecordSession::freeText(mb), shown);
}

void tst_RecordSession::percentText_data()
{
    // Zero and negative show nothing; a positive percent has a leading blank so it can follow the
    // free text directly, as in "11GB 77%".
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-1 (no free space)") << -1 << "";
    QTest::newRow("1") << 1 << " 1%";
    QTest::newRow("57") << 57 << " 57%";
}

void tst_RecordSession::percentText()
{
    QFETCH(int, percent);
    QFETCH(QString, shown);
    QCOMPARE(TRecordSession::percentText(percent), shown);
}

void tst_RecordSession::driveNames_data()
{
    // key is the stored drive word and name its display name; "none" has no display name.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("internal") << "internal"
                              << "Internal";
    QTest::newRow("usb") << "usb"
                         << "USB";
    QTest::newRow("sdram") << "sdram"
                           << "SD";
    QTest::newRow("none") << "none"
                          << "";
}

void tst_RecordSession::driveNames()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(TRecordSession::driveDisplayName(key.toStdString()), name);
    // driveKey only maps display names back, so "USB" gives "usb" but "usb" gives an empty string,
    // as does the empty name.
    QCOMPARE(TRecordSession::driveKey(name.toStdString()), name.isEmpty() ? QString() : key);
    QCOMPARE(TRecordSession::driveKey(key.toStdString()), QString());
}

void tst_RecordSession::recorderState_data()
{
    // device is what the audio target reports as recorder_state, "!" refusing the read; state is
    // the session's word for it.
    QTest::addColumn<QString>("device"); // "!" refused
    QTest::addColumn<QString>("state");
    QTest::newRow("play") << "play"
                          << "playstart";
    QTest::newRow("play_paused") << "play_paused"
                                 << "playpause";
    QTest::newRow("rec") << "rec"
                         << "recordstart";
    QTest::newRow("stopped") << "stopped"
                             << "none";
    // Any word the session does not know, and a refused read, map to none.
    QTest::newRow("unknown word") << "busy"
                                  << "none";
    QTest::newRow("refused read") << "!"
                                  << "none";
}

void tst_RecordSession::recorderState()
{
    QFETCH(QString, device);
    QFETCH(QString, state);
    if (device == "!")
        m_dev->refuseKey("audio", "", "recorder_state", "118-resource unavailable");
    else
        m_dev->setParam("audio", "", "recorder_state", device.toStdString());
    // The state set here must survive the read, so recorderState reports the device without
    // changing state().
    session().setState(std::string("playpause"), false);

    QCOMPARE(text(session().recorderState()), state);
    QCOMPARE(text(session().state()), QStringLiteral("playpause"));
}

// ---- Names --------------------------------------------------------------------

void tst_RecordSession::sanitizeName_data()
{
    // In these rows only ASCII letters, digits, '-' and '_' pass; each other character, accented
    // or beyond Latin-1, becomes one '_'.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("safe");
    QTest::newRow("blank and hash") << "My Take#1"
                                    << "My_Take_1";
    QTest::newRow("allowed characters pass") << "a-Z_09"
                                             << "a-Z_09";
    // Thirty characters are cut to the first 25.
    QTest::newRow("30 characters cut to 25") << "abcdefghijklmnopqrstuvwxyz0123"
                                             << "abcdefghijklmnopqrstuvwxy";
    QTest::newRow("accented letter") << QString::fromUtf8("Café") << "Caf_";
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("Ω/..") << "____";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_RecordSession::sanitizeName()
{
    QFETCH(QString, typed);
    QFETCH(QString, safe);
    QCOMPARE(TRecordSession::sanitizeName(typed), safe);
}

void tst_RecordSession::recordNumberOf_data()
{
    // The number is taken from the file name after the folders: the text between its second and
    // third underscore, or to the end when no third follows.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("number");
    QTest::newRow("device path") << "/a/b/c/d/20230101_120000_001_Record.wav"
                                 << "001";
    QTest::newRow("file name") << "20230101_120000_042_Record.wav"
                               << "042";
    // Underscores in the folder names do not count.
    QTest::newRow("underscores in the folders")
        << "/media/usb_1/x_y/Show/20230101_120000_007_Record.wav"
        << "007";
    // A path ending in a slash has no file name and gives nothing.
    QTest::newRow("nothing after the fourth slash") << "/a/b/c/d/"
                                                    << "";
    QTest::newRow("no underscore") << "Record.wav"
                                   << "";
    QTest::newRow("underscore last") << "Record_"
                                     << "";
    QTest::newRow("no second underscore") << "20230101_120000.wav"
                                          << "";
    // Here the second underscore directly follows the first, so the number is the text after it:
    // "123".
    QTest::newRow("double underscore") << "x__123_Record.wav"
                                       << "123";
    QTest::newRow("short rest") << "a_b_12"
                                << "12";
}

void tst_RecordSession::recordNumberOf()
{
    QFETCH(QString, path);
    QFETCH(QString, number);
    QCOMPARE(TRecordSession::recordNumberOf(path), number);
}

void tst_RecordSession::recordNameOf_data()
{
    // The name is the part after the third underscore with ".wav" removed; any other ending gives
    // nothing.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("device file name") << "20230101_120000_001_Record.wav"
                                      << "Record";
    QTest::newRow("without .wav") << "20230101_120000_001_Record"
                                  << "";
    QTest::newRow("mp2 recording") << "20230101_120000_001_Record.mp2"
                                   << "";
    // ".Wav" counts as the extension but ".WAV" does not, as the next row shows.
    QTest::newRow("capital W") << "20230101_120000_001_Take.Wav"
                               << "Take";
    QTest::newRow("capital A is no extension") << "20230101_120000_001_Take.WAV"
                                               << "";
    // Only the final ".wav" is removed, so dots inside the prefix stay.
    QTest::newRow("dots in the prefix") << "20230101_120000_001_My.Take.wav"
                                        << "My.Take";
    // Without the stamp the whole stem is the name.
    QTest::newRow("no stamp") << "Take.wav"
                              << "Take";
    QTest::newRow("nothing after the number") << "20230101_120000_001_"
                                              << "";
}

void tst_RecordSession::recordNameOf()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(TRecordSession::recordNameOf(file), name);
}

// A project named by the device is kept and sent exactly as the device wrote
// it; only a name the operator types is made safe.
void tst_RecordSession::deviceNamesStayRaw()
{
    const std::string raw = "\xC3\x89mission #1 (live)"; // "Émission #1 (live)" in UTF-8
    // The project list on the general target is comma-separated; its second entry must come back
    // byte for byte.
    m_dev->setParam("general", "", "project_list", "Default," + raw);
    const std::vector<std::string> projects = session().listProjects("usb");
    QCOMPARE(projects.size(), std::size_t(2));
    QCOMPARE(projects[1], raw);

    session().setDrive(std::string("usb"), false);
    // The one-argument setProject stores, so the device database must hold the raw bytes.
    session().setProject(projects[1]);
    QCOMPARE(m_dev->param("db", "", "project"), raw);
    // deleteProject sends the raw name as record_project.
    session().deleteProject();
    QCOMPARE(m_dev->lastRequest().value("record_project"), raw);
    // That store wrote all seven settings, so this load keeps them rather than falling back, and
    // the raw project returns unchanged.
    session().loadConfig();
    QCOMPARE(session().project(), raw);

    // sanitizeName would change it: the accented capital, both blanks, '#', '(' and ')' each
    // become '_'.
    QCOMPARE(TRecordSession::sanitizeName(QString::fromUtf8(raw.c_str())),
             QStringLiteral("_mission__1__live_"));
}

// The demo device answers the session as a real device would: its drives,
// projects and takes, and a recording that joins its project.
void tst_RecordSession::demoDevice()
{
    // loadDemoDevice fills the fake device with the demo drives, projects, takes and
    // configuration.
    loadDemoDevice(*m_dev);
    TRecordSession& s = session();
    s.loadConfig();
    QCOMPARE(s.drive(), std::string("internal"));
    QCOMPARE(s.project(), std::string("Morning Show"));
    s.refreshFreeSpace();
    QVERIFY(s.internalUsable() && s.usbUsable() && s.sdUsable());
    // The percent text's leading blank joins the two parts as "11GB 77%".
    QCOMPARE(s.internalFreeText() + s.internalPercentText(), QStringLiteral("11GB 77%"));
    QCOMPARE(s.listProjects("usb"), (std::vector<std::string>{"Default", "Field Tapes"}));

    // Each take is one entry of eight '|'-separated fields, the first being its file name.
    const std::vector<std::string> takes = s.listRecords();
    QCOMPARE(takes.size(), std::size_t(5));
    for (const std::string& take : takes)
        QCOMPARE(text(take).split(QLatin1Char('|')).size(), 8);
    const QString first = text(takes.front()).section(QLatin1Char('|'), 0, 0);
    QCOMPARE(TRecordSession::recordNumberOf(first), QStringLiteral("001"));
    QCOMPARE(TRecordSession::recordNameOf(first), QStringLiteral("Record"));
    QCOMPARE(s.listPlaylist().size(), std::size_t(2));

    // runCommand returns 1 for an accepted command, and the demo's recorder state follows start
    // and stop.
    QCOMPARE(s.runCommand("recordstart"), 1);
    QCOMPARE(s.recorderState(), std::string("recordstart"));
    QCOMPARE(s.runCommand("recordstop"), 1);
    QCOMPARE(s.recorderState(), std::string("none"));
    // The recording joins the project as a sixth take, numbered 006 with the default prefix
    // Record.
    const std::vector<std::string> after = s.listRecords();
    QCOMPARE(after.size(), std::size_t(6));
    QCOMPARE(text(after.back()).section(QLatin1Char('|'), 1, 2), QStringLiteral("006|Record"));

    // doCommand takes the file name from the first field of the first take.
    QCOMPARE(s.doCommand("playstart", first.toStdString()), 1);
    QCOMPARE(s.recorderState(), std::string("playstart"));
    QCOMPARE(s.runCommand("playstop"), 1);

    // The one-argument setProject stores the new project, and createProject then adds it to the
    // end of the internal drive's list.
    s.setProject(std::string("New"));
    QVERIFY(s.createProject());
    QCOMPARE(s.listProjects("internal").back(), std::string("New"));
    // With the session's project now New, the same Morning Show take no longer plays: 0.
    QCOMPARE(s.doCommand("playstart", first.toStdString()), 0);
}
QTEST_MAIN(tst_RecordSession)
#include "tst_recordsession.moc"
