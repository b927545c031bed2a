// The record session against the fake device over loopback: the recorder
// configuration in the device database, the editor keys, free space, the name
// helpers, the record start with its limits, the transport commands, the
// routing into the recorder, the project actions and the drive lists.
#include "CCom.h"
#include "CodecDescriptor.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneMessage.h"
#include "QSelvaneWindow.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"
#include "TRecordSession.h"
#include "TestParams.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Values = FakeDevice::Values;
using Node = std::pair<int, int>;

const std::string kIdentity = "cat=ui controller_id=brindlemor_ui target=db type=brindlemor_ui";

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// A request as "VERB key=value ... GET:name LIST:name", keys in byte order.
QString describe(const FakeDevice::Request& request)
{
    QStringList parts{text(request.verb)};
    for (const auto& pair : request.params.values)
        parts << text(pair.first) + QLatin1Char('=') + text(pair.second);
    for (const std::string& name : request.params.gets)
        parts << QStringLiteral("GET:") + text(name);
    for (const std::string& name : request.params.lists)
        parts << QStringLiteral("LIST:") + text(name);
    return parts.join(QLatin1Char(' '));
}

QStringList describeAll(const FakeDevice& dev)
{
    QStringList all;
    for (const FakeDevice::Request& request : dev.requests())
        all << describe(request);
    return all;
}

// What each request was for: the action of a DO, "matrix" for a routing
// word, "db get" or "db set" for the database, else verb and target.
QStringList actions(const FakeDevice& dev)
{
    QStringList all;
    for (const FakeDevice::Request& r : dev.requests()) {
        if (!r.action.empty())
            all << text(r.action);
        else if (r.target == "audio")
            all << QStringLiteral("matrix");
        else if (r.target == "db")
            all << (r.params.gets.empty() ? QStringLiteral("db set") : QStringLiteral("db get"));
        else
            all << text(r.verb + ' ' + r.target);
    }
    return all;
}

// The database writes the device received, each as its sorted "key=value" list.
QStringList databaseWrites(const FakeDevice& dev)
{
    QStringList writes;
    for (const FakeDevice::Request& r : dev.requests())
        if (r.target == "db" && r.params.gets.empty())
            writes << describe(r);
    return writes;
}

QString databaseWrite(const QStringList& keyValues)
{
    QStringList sorted = keyValues;
    sorted << text(kIdentity).split(QLatin1Char(' '));
    sorted.sort();
    return QStringLiteral("PARAM ") + sorted.join(QLatin1Char(' '));
}

QString joined(const std::vector<std::string>& items)
{
    QStringList all;
    for (const std::string& item : items)
        all << text(item);
    return all.join(QLatin1Char('|'));
}

// The recorder nodes that are on, as "in>out".
QStringList recorderNodesOn()
{
    QStringList on;
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    for (int in = 0; in < TMatrixSettings::InputCount; ++in)
        for (int ou : {QSelvane::OutputRecorderL, QSelvane::OutputRecorderR})
            if (matrix->node(QSelvane::Inputs(in), QSelvane::Outputs(ou)).on)
                on << QStringLiteral("%1>%2").arg(in).arg(ou);
    return on;
}

// The text of the message open now; empty when none is.
QString openMessage()
{
    const QSelvaneMessage* message = PopupHelper::openPopup<QSelvaneMessage>();
    return message ? message->text() : QString();
}

} // namespace

Q_DECLARE_METATYPE(Values)

class tst_RecordSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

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

    void recordStartSequence();
    void recordStart_data();
    void recordStart();
    void limitMessageOverDeviceWindow();
    void transport_data();
    void transport();
    void routeSource_data();
    void routeSource();

    void createProject_data();
    void createProject();
    void projectActions();
    void positions_data();
    void positions();
    void deviceNamesStayRaw();
    void lists_data();
    void lists();
    void demoDevice();

private:
    TRecordSession& session();
    void setDatabase(const QStringList& keyValues);
    void addCall(int codec);

    std::unique_ptr<FakeDevice> m_dev;
    std::unique_ptr<TRecordSession> m_session;
    std::vector<TComAudioConnection*> m_calls;
};

void tst_RecordSession::init()
{
    m_dev = std::make_unique<FakeDevice>();
    FAKE_DEVICE_START(*m_dev);
    // The session speaks through the process-wide facade, device and matrix,
    // as the pages do.
    zel::CCom* com = zel::CCom::instance();
    com->close();
    com->setIdentity("ui", "brindlemor_ui");
    QVERIFY(m_dev->connectClient(*com));
    TMatrixSettings* matrix = TMatrixSettings::instance();
    QVERIFY(matrix->start(false));
    // A reset keeps the recorder's nodes; the device's words clear them.
    QVERIFY(
        matrix->handleInfo(changeSet({{"matrix_rec1", "00000000"}, {"matrix_rec2", "00000000"}})));
    TComDevice* device = TComDevice::instance();
    device->codec1 = CodecDescriptor();
    device->codec1.mode = StereoMode;
    device->codec2 = device->codec1;
    m_dev->clearRequests();
    m_session = std::make_unique<TRecordSession>();
}

void tst_RecordSession::cleanup()
{
    QVERIFY(PopupHelper::closeAllPopups());
    QSelvane::window = nullptr;
    m_session.reset();
    TComDevice::instance()->removeAllConnections();
    m_calls.clear();
    zel::CCom::instance()->close();
    m_dev.reset();
}

void tst_RecordSession::cleanupTestCase()
{
    TMatrixSettings::instance()->reset();
}

TRecordSession& tst_RecordSession::session()
{
    return *m_session;
}

void tst_RecordSession::setDatabase(const QStringList& keyValues)
{
    for (const auto& pair : valuesOf(keyValues))
        m_dev->setParam("db", "", pair.first, pair.second);
}

void tst_RecordSession::addCall(int codec)
{
    auto* call = new TComAudioConnection(zel::CCom::instance(), codec - 1);
    call->id = 40 + codec;
    call->network = "eth.0";
    QVERIFY(TComDevice::instance()->addConnection(call));
    m_calls.push_back(call);
}

// ---- Configuration ------------------------------------------------------------

void tst_RecordSession::loadConfig_data()
{
    QTest::addColumn<QStringList>("database");
    QTest::addColumn<QStringList>("refused");
    // What a store right after the load writes: the seven fields it loaded.
    QTest::addColumn<QStringList>("loaded");
    // What the load itself wrote.
    QTest::addColumn<QStringList>("written");

    const QStringList all{"media_dest=usb",    "project=Show 12", "filename=Take", "autorecord=on",
                          "media_src=stream2", "format=mpg2",     "is_ftp=on"};
    const QStringList defaults{"media_dest=none", "project=Default",   "filename=Record",
                               "autorecord=off",  "media_src=stream1", "format=wav",
                               "is_ftp=off"};
    QStringList six = all;
    six.removeAll("is_ftp=on");
    QStringList emptyValue = all;
    emptyValue.replaceInStrings("media_src=stream2", "media_src=");
    QStringList oddFormat = all;
    oddFormat.replaceInStrings("format=mpg2", "format=flac");
    QStringList oddFormatLoaded = oddFormat;
    oddFormatLoaded.replaceInStrings("format=flac", "format=wav");

    QTest::newRow("all seven keys") << all << QStringList() << all << QStringList();
    QTest::newRow("six keys: defaults, nothing written")
        << six << QStringList() << defaults << QStringList();
    QTest::newRow("an empty value counts as missing")
        << emptyValue << QStringList() << defaults << QStringList();
    QTest::newRow("no key: defaults written back")
        << QStringList() << QStringList() << defaults << QStringList{databaseWrite(defaults)};
    QTest::newRow("an unknown format loads as wav")
        << oddFormat << QStringList() << oddFormatLoaded << QStringList();
    QTest::newRow("refused read: defaults, nothing written")
        << all << QStringList{"media_dest"} << defaults << QStringList();
}

void tst_RecordSession::loadConfig()
{
    QFETCH(QStringList, database);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, written);
    setDatabase(database);
    for (const QString& key : refused)
        m_dev->refuseKey("db", "", key.toStdString());
    // Values a session held before must not survive a load that falls back.
    session().setDrive("sdram", false);
    session().setProject("Old", false);

    session().loadConfig();
    QCOMPARE(m_dev->requests().front().params.gets,
             (std::vector<std::string>{"media_dest", "project", "filename", "autorecord",
                                       "media_src", "format", "is_ftp"}));
    QCOMPARE(databaseWrites(*m_dev), written);

    m_dev->clearRequests();
    session().storeConfig();
    QCOMPARE(databaseWrites(*m_dev), QStringList{databaseWrite(loaded)});
}

void tst_RecordSession::storeConfig_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("stores");
    QTest::addColumn<QString>("written");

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
    QTest::newRow("omitted source: six keys") << "omitSource" << 1 << "";
}

void tst_RecordSession::storeConfig()
{
    QFETCH(QString, operation);
    QFETCH(int, stores);
    QFETCH(QString, written);
    TRecordSession& s = session();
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

    const QStringList writes = databaseWrites(*m_dev);
    QCOMPARE(writes.size(), stores);
    if (!written.isEmpty())
        QVERIFY2(writes.front().contains(written), qPrintable(writes.front()));
    for (const QString& write : writes) {
        QVERIFY(!write.contains(QLatin1String("recordstart")));
        // The four identity keys and the seven settings (six without the source).
        QCOMPARE(write.count(QLatin1Char('=')), operation == "omitSource" ? 10 : 11);
    }
    if (operation == "omitSource") {
        QVERIFY(!writes.front().contains(QLatin1String("media_src")));
        QVERIFY(!m_dev->hasParam("db", "", "media_src"));
    }
}

void tst_RecordSession::editorMode_data()
{
    QTest::addColumn<QString>("stored"); // "-" absent, "!" refused
    QTest::addColumn<bool>("on");

    QTest::newRow("on") << "on" << true;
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
    QVERIFY(session().loadEditorMode());
    if (stored == "!")
        m_dev->refuseKey("db", "", "is_editor_mode");
    else if (stored == "-")
        m_dev->on("PARAM", "", "is_editor_mode").reply({});
    else
        m_dev->setParam("db", "", "is_editor_mode", stored.toStdString());

    QCOMPARE(session().loadEditorMode(), on);
    QCOMPARE(text(session().editorMode()), on ? QStringLiteral("on") : QStringLiteral("off"));
}

void tst_RecordSession::takeNextWav_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("left");

    QTest::newRow("taken and emptied") << false << "20240311_061502_001_Record.wav"
                                       << "";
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
    bool read = false;
    QCOMPARE(text(session().loadNextWav(&read)), left);
    QVERIFY(read);
}

// ---- Free space ---------------------------------------------------------------

void tst_RecordSession::refreshFreeSpace_data()
{
    QTest::addColumn<Values>("answers"); // action -> value; a missing action is refused
    QTest::addColumn<QStringList>("usable");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("10 MB is not enough, 11 is")
        << Values{{"get_freespace_record", "10"},   {"get_freespace_usb", "11"},
                  {"get_freespace_sdcard", "2048"}, {"get_freespace_p_record", "1"},
                  {"get_freespace_p_usb", "3"},     {"get_freespace_p_sdcard", "57"}}
        << QStringList{"false", "true", "true", "true"}
        << QStringList{"10MB", " 1%", "11MB", " 3%", "2GB", " 57%"}
        << QStringList{"get_freespace_record",   "get_freespace_usb",   "get_freespace_sdcard",
                       "get_freespace_p_record", "get_freespace_p_usb", "get_freespace_p_sdcard"};
    QTest::newRow("no percent asked for a full or failed drive")
        << Values{{"get_freespace_record", "0"},
                  {"get_freespace_usb", "5000"},
                  {"get_freespace_p_usb", "0"}}
        << QStringList{"false", "true", "false", "true"}
        << QStringList{"0MB", "", "4GB", "", "0MB", ""}
        << QStringList{"get_freespace_record", "get_freespace_usb", "get_freespace_sdcard",
                       "get_freespace_p_usb"};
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
    m_dev->on("DO").fail("115-resource busy");
    for (const auto& pair : answers)
        m_dev->on("DO", pair.first).reply({{pair.first, pair.second}});

    TRecordSession& s = session();
    s.refreshFreeSpace();
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QCOMPARE((QStringList{flag(s.internalUsable()), flag(s.usbUsable()), flag(s.sdUsable()),
                          flag(s.anyDriveUsable())}),
             usable);
    QCOMPARE((QStringList{s.internalFreeText(), s.internalPercentText(), s.usbFreeText(),
                          s.usbPercentText(), s.sdFreeText(), s.sdPercentText()}),
             texts);
    QCOMPARE(actions(*m_dev), asked);
}

void tst_RecordSession::freeText_data()
{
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
    QCOMPARE(TRecordSession::driveKey(name.toStdString()), name.isEmpty() ? QString() : key);
    QCOMPARE(TRecordSession::driveKey(key.toStdString()), QString());
}

void tst_RecordSession::recorderState_data()
{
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
    session().setState(std::string("playpause"), false);

    QCOMPARE(text(session().recorderState()), state);
    QCOMPARE(text(session().state()), QStringLiteral("playpause"));
}

// ---- Names --------------------------------------------------------------------

void tst_RecordSession::sanitizeName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("safe");
    QTest::newRow("blank and hash") << "My Take#1"
                                    << "My_Take_1";
    QTest::newRow("allowed characters pass") << "a-Z_09"
                                             << "a-Z_09";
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
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("number");
    QTest::newRow("device path") << "/a/b/c/d/20230101_120000_001_Record.wav"
                                 << "001";
    QTest::newRow("file name") << "20230101_120000_042_Record.wav"
                               << "042";
    QTest::newRow("underscores in the folders")
        << "/media/usb_1/x_y/Show/20230101_120000_007_Record.wav"
        << "007";
    QTest::newRow("nothing after the fourth slash") << "/a/b/c/d/"
                                                    << "";
    QTest::newRow("no underscore") << "Record.wav"
                                   << "";
    QTest::newRow("underscore last") << "Record_"
                                     << "";
    QTest::newRow("no second underscore") << "20230101_120000.wav"
                                          << "";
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
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("device file name") << "20230101_120000_001_Record.wav"
                                      << "Record";
    QTest::newRow("without .wav") << "20230101_120000_001_Record"
                                  << "";
    QTest::newRow("mp2 recording") << "20230101_120000_001_Record.mp2"
                                   << "";
    QTest::newRow("capital W") << "20230101_120000_001_Take.Wav"
                               << "Take";
    QTest::newRow("capital A is no extension") << "20230101_120000_001_Take.WAV"
                                               << "";
    QTest::newRow("dots in the prefix") << "20230101_120000_001_My.Take.wav"
                                        << "My.Take";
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

// ---- Record start -------------------------------------------------------------

void tst_RecordSession::recordStartSequence()
{
    TRecordSession& s = session();
    s.setDrive(std::string("internal"), false);
    s.setProject(std::string("Morning Show"), false);
    s.setPrefix(std::string("Take"), false);
    s.setFormat(std::string("wav"), false);
    s.setSource(std::string("stream1"), true);
    const std::string path = "/media/internal/Morning Show/20240312_081502_007_Take.wav";
    m_dev->on("DO", "get_freespace_record").reply({{"get_freespace_record", "500"}});
    m_dev->on("DO", "get_record_index").reply({{"get_record_index", "7"}});
    m_dev->on("DO", "get_record_fullpath").reply({{"get_record_fullpath", path}});

    QCOMPARE(s.doCommand("recordstart", std::string()), 1);
    const QString folder =
        QStringLiteral("record_mount_point=internal record_project=Morning Show");
    QCOMPARE(describeAll(*m_dev),
             (QStringList{
                 "DO action=get_freespace_record",
                 "DO action=get_record_folder " + folder + " type=test",
                 "DO action=get_record_index " + folder,
                 "DO action=get_record_fullpath record_extention=wav record_index=007 " + folder +
                     " record_user_fname=Take",
                 "PARAM matrix_rec1=01000000 target=audio",
                 "PARAM matrix_rec1=01100000 target=audio",
                 "PARAM matrix_rec2=02000000 target=audio",
                 "PARAM matrix_rec2=02200000 target=audio",
                 "DO action=record_start generic_uri=" + text(path) +
                     " record_format=wav record_source=stream1",
             }));
}

void tst_RecordSession::recordStart_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<Values>("answers"); // action -> value under its name, "!" refused
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("message");

    const Values fine{{"get_freespace_record", "500"},
                      {"get_freespace_usb", "500"},
                      {"get_freespace_sdcard", "500"},
                      {"get_record_index", "7"},
                      {"get_record_fullpath", "/media/x/y/20240312_081502_007_Record.wav"}};
    const auto with = [&](const std::string& action, const std::string& value) {
        Values v = fine;
        v[action] = value;
        return v;
    };
    const QStringList all{"get_record_folder",
                          "get_record_index",
                          "get_record_fullpath",
                          "matrix",
                          "matrix",
                          "matrix",
                          "matrix",
                          "record_start"};
    const auto after = [&](const QString& first, int count) {
        return QStringList{first} + all.mid(0, count);
    };

    QTest::newRow("internal drive full: nothing more asked")
        << "internal" << with("get_freespace_record", "0") << 0
        << QStringList{"get_freespace_record"} << "" << false;
    QTest::newRow("usb drive asks the usb space")
        << "usb" << fine << 1 << after("get_freespace_usb", 8) << "007" << false;
    QTest::newRow("sd drive asks the sd space")
        << "sdram" << with("get_freespace_sdcard", "1") << 1 << after("get_freespace_sdcard", 8)
        << "007" << false;
    QTest::newRow("no drive: no space asked") << "none" << fine << 1 << all << "007" << false;
    QTest::newRow("project folder refused") << "internal" << with("get_record_folder", "!") << 0
                                            << after("get_freespace_record", 1) << "" << false;
    QTest::newRow("index 0 is the limit") << "internal" << with("get_record_index", "0") << 0
                                          << after("get_freespace_record", 2) << "" << true;
    QTest::newRow("index 1000 is the limit, never 001")
        << "internal" << with("get_record_index", "1000") << 0 << after("get_freespace_record", 2)
        << "" << true;
    QTest::newRow("garbled index is the limit")
        << "internal" << with("get_record_index", "many") << 0 << after("get_freespace_record", 2)
        << "" << true;
    QTest::newRow("index 999") << "internal" << with("get_record_index", "999") << 1
                               << after("get_freespace_record", 8) << "999" << false;
    QTest::newRow("no path: no routing, no start")
        << "internal" << with("get_record_fullpath", "") << 0 << after("get_freespace_record", 3)
        << "007" << false;
    QTest::newRow("start refused: routing stays")
        << "internal" << with("record_start", "!") << 0 << after("get_freespace_record", 8) << "007"
        << false;
}

void tst_RecordSession::recordStart()
{
    QFETCH(QString, drive);
    QFETCH(Values, answers);
    QFETCH(int, result);
    QFETCH(QStringList, sent);
    QFETCH(QString, number);
    QFETCH(bool, message);
    for (const auto& pair : answers) {
        if (pair.second == "!")
            m_dev->on("DO", pair.first).fail("115-resource busy");
        else
            m_dev->on("DO", pair.first).reply({{pair.first, pair.second}});
    }
    session().setDrive(drive.toStdString(), false);

    QCOMPARE(session().runCommand("recordstart"), result);
    QCOMPARE(actions(*m_dev), sent);
    QString askedNumber;
    for (const FakeDevice::Request& r : m_dev->requests())
        if (r.action == "get_record_fullpath")
            askedNumber = text(r.value("record_index"));
    QCOMPARE(askedNumber, number);
    // The message is still open: the start did not wait for it.
    QCOMPARE(openMessage(), message ? QString(TRecordSession::FilesLimitText) : QString());
    if (sent.contains(QStringLiteral("record_start")))
        QCOMPARE(recorderNodesOn(), (QStringList{"20>24", "21>25", "24>24", "25>25"}));
    else
        QCOMPARE(recorderNodesOn(), QStringList());
}

// The message belongs to the device window, centred over it, modal for the
// whole application; the operation has returned while it is open.
void tst_RecordSession::limitMessageOverDeviceWindow()
{
    QSelvaneWindow window;
    window.setGeometry(100, 50, 1280, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSelvane::window = &window;
    m_dev->on("DO", "get_record_index").reply({{"get_record_index", "0"}});

    QCOMPARE(session().runCommand("recordstart"), 0);
    QSelvaneMessage* message = PopupHelper::openPopup<QSelvaneMessage>();
    QVERIFY(message);
    QCOMPARE(message->parentWidget(), &window);
    QCOMPARE(message->windowModality(), Qt::ApplicationModal);
    QCOMPARE(message->buttons(), int(QSelvaneMessage::NoButton));
    // The offscreen platform shifts a shown window by its 2-pixel frame margin.
    const QPoint centred =
        window.mapToGlobal(QPoint(0, 0)) + QPoint((1280 - 600) / 2, (720 - 280) / 2);
    QVERIFY2((message->pos() - centred).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(message->x()).arg(message->y())));
    QVERIFY(PopupHelper::closeAllPopups());
}

// Every command reports the device's answer: a refused stop is a failure.
void tst_RecordSession::transport_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("sent");

    const struct
    {
        const char* command;
        const char* action;
    } commands[] = {{"playstop", "playback_stop"},
                    {"playpause", "playback_pause"},
                    {"playunpause", "playback_unpause"},
                    {"recordstop", "record_stop"}};
    for (const auto& c : commands) {
        QTest::addRow("%s accepted", c.command) << c.command << false << 1 << QStringList{c.action};
        QTest::addRow("%s refused", c.command) << c.command << true << 0 << QStringList{c.action};
    }
    QTest::newRow("playstart")
        << "playstart" << false << 1
        << QStringList{"DO action=get_playback_fullpath generic_uri=take.wav "
                       "record_mount_point=usb record_project=Show",
                       "DO action=playback_start generic_uri=/media/usb/Show/take.wav "
                       "record_format=wav"};
    QTest::newRow("playstart of an unknown take")
        << "playstart" << true << 0
        << QStringList{"DO action=get_playback_fullpath generic_uri=take.wav "
                       "record_mount_point=usb record_project=Show"};
    QTest::newRow("unknown command sends nothing") << "rewind" << false << 0 << QStringList();
}

void tst_RecordSession::transport()
{
    QFETCH(QString, command);
    QFETCH(bool, refused);
    QFETCH(int, result);
    QFETCH(QStringList, sent);
    if (refused)
        m_dev->on("DO").fail("115-resource busy");
    else
        m_dev->on("DO", "get_playback_fullpath")
            .reply({{"get_playback_fullpath", "/media/usb/Show/take.wav"}});
    TRecordSession& s = session();
    s.setDrive(std::string("usb"), false);
    s.setProject(std::string("Show"), false);
    s.setFormat(std::string("mpg2"), false); // playback always names wav

    QCOMPARE(s.doCommand(command.toStdString(), "take.wav"), result);
    QCOMPARE(command == "playstart" ? describeAll(*m_dev) : actions(*m_dev), sent);
}

// ---- Routing ------------------------------------------------------------------

void tst_RecordSession::routeSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("callOnCodec"); // 0 none
    QTest::addColumn<QStringList>("routed");

    QTest::newRow("stream1 stereo")
        << "stream1" << int(StereoMode) << 0 << QStringList{"24>24", "20>24", "25>25", "21>25"};
    QTest::newRow("stream1 without a mode") << "stream1" << int(ChannelModeNone) << 0
                                            << QStringList{"24>24", "20>24", "25>25", "21>25"};
    QTest::newRow("stream1 mono in a call")
        << "stream1" << int(MonoMode) << 1 << QStringList{"24>24", "20>25"};
    QTest::newRow("stream1 mono without a call")
        << "stream1" << int(MonoMode) << 2 << QStringList{"24>24", "24>25"};
    QTest::newRow("stream2 joint stereo") << "stream2" << int(JointStereoMode) << 0
                                          << QStringList{"26>24", "22>24", "27>25", "23>25"};
    QTest::newRow("stream2 mono without a call")
        << "stream2" << int(MonoMode) << 1 << QStringList{"26>24", "26>25"};
    QTest::newRow("voice call") << "voicecall" << int(StereoMode) << 3
                                << QStringList{"28>24", "19>25"};
    QTest::newRow("voice without a call")
        << "voicecall" << int(StereoMode) << 1 << QStringList{"28>24", "28>25"};
    QTest::newRow("unknown source: all off") << "player" << int(StereoMode) << 0 << QStringList();
}

void tst_RecordSession::routeSource()
{
    QFETCH(QString, source);
    QFETCH(int, mode);
    QFETCH(int, callOnCodec);
    QFETCH(QStringList, routed);
    TComDevice* device = TComDevice::instance();
    device->codec1.mode = mode;
    device->codec2.mode = mode;
    if (callOnCodec)
        addCall(callOnCodec);
    // Whatever fed the recorder before is switched off first; nodes that no
    // source routes are left alone.
    TMatrixSettings* matrix = TMatrixSettings::instance();
    for (int in = QSelvane::InputVoiceRx; in <= QSelvane::InputVoiceTx; ++in)
        for (int ou : {QSelvane::OutputRecorderL, QSelvane::OutputRecorderR})
            matrix->setNode(QSelvane::Inputs(in), QSelvane::Outputs(ou), true);

    session().routeSource(source.toStdString());
    QStringList expected = routed + QStringList{"19>24", "21>24", "23>24", "25>24", "27>24"};
    QStringList actual = recorderNodesOn();
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);
    // The device holds the same routing.
    quint32 words[2] = {0, 0};
    for (const QString& node : expected)
        words[node.section('>', 1).toInt() - 24] |= 1u << node.section('>', 0, 0).toInt();
    QCOMPARE(text(m_dev->param("audio", "", "matrix_rec1")),
             QString::number(words[0], 16).rightJustified(8, '0').toUpper());
    QCOMPARE(text(m_dev->param("audio", "", "matrix_rec2")),
             QString::number(words[1], 16).rightJustified(8, '0').toUpper());
}

// ---- Projects -----------------------------------------------------------------

void tst_RecordSession::createProject_data()
{
    QTest::addColumn<QString>("cause"); // empty: accepted
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("message");
    QTest::newRow("created") << "" << true << false;
    QTest::newRow("project limit") << "118-resource unavailable" << false << true;
    QTest::newRow("other cause: no message") << "115-resource busy" << false << false;
}

void tst_RecordSession::createProject()
{
    QFETCH(QString, cause);
    QFETCH(bool, created);
    QFETCH(bool, message);
    if (!cause.isEmpty())
        m_dev->on("DO", "get_record_folder").fail(cause.toStdString());
    session().setDrive(std::string("usb"), false);
    session().setProject(std::string("Night_Show"), false);

    QCOMPARE(session().createProject(), created);
    QCOMPARE(describeAll(*m_dev), QStringList{"DO action=get_record_folder record_mount_point=usb "
                                              "record_project=Night_Show type=create"});
    QCOMPARE(openMessage(), message ? QString(TRecordSession::ProjectsLimitText) : QString());
}

// The actions hand the session's drive and project to the device unchanged
// and report what it answered.
void tst_RecordSession::projectActions()
{
    TRecordSession& s = session();
    s.setDrive(std::string("sdram"), false);
    s.setProject(std::string("Show"), false);
    const QString folder = QStringLiteral("record_mount_point=sdram record_project=Show");
    m_dev->on("DO", "delete_record_file").reply({{"delete_record_file", "1"}});
    m_dev->on("DO", "save_playlist").reply({{"save_playlist", "OK"}});
    m_dev->on("DO", "project_list").reply({{"project_list", "zel.prjt|001.prjt|"}});
    m_dev->on("DO", "get_playback_fullpath")
        .reply({{"get_playback_fullpath", "/media/sdram/Show/a.wav"}});

    s.emptyProject();
    s.deleteProject();
    s.deleteRecord("a.wav");
    QVERIFY(s.savePlaylist(QStringLiteral("a.wav\nb.wav\n")));
    QVERIFY(s.buildWav("001.prjt"));
    QCOMPARE(text(s.projectList()), QStringLiteral("zel.prjt|001.prjt|"));
    QVERIFY(s.removeSeparator("001.prjt", 2));
    QVERIFY(s.removeMark("001.prjt", 0));
    QVERIFY(s.startEditorPlayback("a.wav", "stereo", "left", "0", "96000"));
    QCOMPARE(describeAll(*m_dev),
             (QStringList{
                 "DO action=empty_record_dir " + folder,
                 "DO action=delete_record_dir " + folder,
                 "DO action=delete_record_file generic_uri=a.wav " + folder,
                 "DO action=save_playlist generic_uri=a.wav\nb.wav\n " + folder,
                 "DO action=project_build_wav generic_uri=001.prjt " + folder,
                 "DO action=project_list " + folder,
                 "DO action=project_action_remove generic_uri=001.prjt "
                 "project_element=project_separators record_index=2 " +
                     folder,
                 "DO action=project_action_remove generic_uri=001.prjt "
                 "project_element=project_element_marks record_index=0 " +
                     folder,
                 "DO action=get_playback_fullpath generic_uri=a.wav " + folder,
                 "DO action=playback_start channel=left end_mark=96000 "
                 "generic_uri=/media/sdram/Show/a.wav mode=stereo playback_mode=editor "
                 "samplerate=48000 start_mark=0",
             }));

    // Refusals come back as failures, an unknown file plays nothing.
    m_dev->clearRequests();
    m_dev->on("DO").fail("115-resource busy");
    QVERIFY(!s.savePlaylist(QStringLiteral("a.wav\n")));
    QVERIFY(!s.buildWav("001.prjt"));
    QCOMPARE(text(s.projectList()), QString());
    QVERIFY(!s.removeMark("001.prjt", 0));
    QVERIFY(!s.startEditorPlayback("a.wav", "stereo", "left", "0", "96000"));
    QCOMPARE(actions(*m_dev), (QStringList{"save_playlist", "project_build_wav", "project_list",
                                           "project_action_remove", "get_playback_fullpath"}));
}

// Sample positions are 64-bit both ways; a position the device garbles is none.
void tst_RecordSession::positions_data()
{
    QTest::addColumn<QString>("answer"); // "!" refused
    QTest::addColumn<quint64>("mark");
    QTest::newRow("beyond 32 bits") << "6000000000" << quint64(6000000000ULL);
    QTest::newRow("negative") << "-48000" << quint64(0);
    QTest::newRow("not a number") << "soon" << quint64(0);
    QTest::newRow("refused") << "!" << quint64(0);
}

void tst_RecordSession::positions()
{
    QFETCH(QString, answer);
    QFETCH(quint64, mark);
    if (answer == "!")
        m_dev->on("DO", "set_mark").fail("115-resource busy");
    else
        m_dev->on("DO", "set_mark").reply({{"position", answer.toStdString()}});
    QCOMPARE(session().setMark(), mark);

    m_dev->on("DO", "project_delete_track").reply({{"project_delete_track", "OK"}});
    session().setDrive(std::string("usb"), false);
    m_dev->clearRequests();
    QVERIFY(session().deleteTrack("001.prjt", 3, 6000000000ULL, 18446744073709551615ULL, 1, 2,
                                  4294967296ULL));
    QCOMPARE(describe(m_dev->lastRequest()),
             QStringLiteral("DO action=project_delete_track end_mark=4294967296 "
                            "generic_uri=001.prjt project_value_end=18446744073709551615 "
                            "project_value_hend=2 project_value_hstart=1 "
                            "project_value_start=6000000000 record_index=3 "
                            "record_mount_point=usb record_project=Default"));
}

// A project named by the device is kept and sent exactly as the device wrote
// it; only a name the operator types is made safe.
void tst_RecordSession::deviceNamesStayRaw()
{
    const std::string raw = "\xC3\x89mission #1 (live)"; // "Émission #1 (live)" in UTF-8
    m_dev->setParam("general", "", "project_list", "Default," + raw);
    const std::vector<std::string> projects = session().listProjects("usb");
    QCOMPARE(projects.size(), std::size_t(2));
    QCOMPARE(projects[1], raw);

    session().setDrive(std::string("usb"), false);
    session().setProject(projects[1]);
    QCOMPARE(m_dev->param("db", "", "project"), raw);
    session().deleteProject();
    QCOMPARE(m_dev->lastRequest().value("record_project"), raw);
    session().loadConfig();
    QCOMPARE(session().project(), raw);

    QCOMPARE(TRecordSession::sanitizeName(QString::fromUtf8(raw.c_str())),
             QStringLiteral("_mission__1__live_"));
}

// ---- Lists --------------------------------------------------------------------

void tst_RecordSession::lists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("how"); // "value", "refuse", "progress", "error", "silent"
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("ok");

    QTest::newRow("three records") << "records_list"
                                   << "value"
                                   << "a|1,b|2,c|3"
                                   << "a|1|b|2|c|3" << true;
    QTest::newRow("empty list") << "records_list"
                                << "value"
                                << ""
                                << "" << true;
    QTest::newRow("empty items skipped") << "records_plist"
                                         << "value"
                                         << ",a.wav,,b.wav,"
                                         << "a.wav|b.wav" << true;
    QTest::newRow("escaped comma") << "project_list"
                                   << "value"
                                   << "A\\,B,C"
                                   << "A,B|C" << true;
    QTest::newRow("refused list") << "records_list"
                                  << "refuse"
                                  << ""
                                  << "" << false;
    QTest::newRow("progress keeps its items") << "records_plist"
                                              << "progress"
                                              << "x.wav,y.wav"
                                              << "x.wav|y.wav" << true;
    QTest::newRow("error reply") << "project_list"
                                 << "error"
                                 << ""
                                 << "" << false;
}

void tst_RecordSession::lists()
{
    QFETCH(QString, list);
    QFETCH(QString, how);
    QFETCH(QString, value);
    QFETCH(QString, items);
    QFETCH(bool, ok);
    const std::string name = list.toStdString();
    if (how == "value")
        m_dev->setParam("general", "", name, value.toStdString());
    else if (how == "refuse")
        m_dev->refuseKey("general", "", name);
    else if (how == "progress")
        m_dev->on("PARAM", "", name)
            .reply(
                {{name, value.toStdString()}, {"record_mount_point", "103-parameter set error"}});
    else if (how == "error")
        m_dev->on("PARAM", "", name).errorReply(27);
    TRecordSession& s = session();
    s.setDrive(std::string("internal"), false);
    s.setProject(std::string("Show"), false);

    bool answered = !ok;
    const std::vector<std::string> got = list == "project_list"   ? s.listProjects("usb", &answered)
                                         : list == "records_list" ? s.listRecords(&answered)
                                                                  : s.listPlaylist(&answered);
    QCOMPARE(joined(got), items);
    QCOMPARE(answered, ok);
    const QString project =
        list == "project_list" ? QString() : QStringLiteral(" record_project=Show");
    QCOMPARE(describe(m_dev->lastRequest()),
             QStringLiteral("PARAM record_mount_point=%1%2 target=general LIST:%3")
                 .arg(list == "project_list" ? "usb" : "internal", project, list));
}

// The demo device answers the session as a real device would: its drives,
// projects and takes, and a recording that joins its project.
void tst_RecordSession::demoDevice()
{
    loadDemoDevice(*m_dev);
    TRecordSession& s = session();
    s.loadConfig();
    QCOMPARE(s.drive(), std::string("internal"));
    QCOMPARE(s.project(), std::string("Morning Show"));
    s.refreshFreeSpace();
    QVERIFY(s.internalUsable() && s.usbUsable() && s.sdUsable());
    QCOMPARE(s.internalFreeText() + s.internalPercentText(), QStringLiteral("11GB 77%"));
    QCOMPARE(s.listProjects("usb"), (std::vector<std::string>{"Default", "Field Tapes"}));

    const std::vector<std::string> takes = s.listRecords();
    QCOMPARE(takes.size(), std::size_t(5));
    for (const std::string& take : takes)
        QCOMPARE(text(take).split(QLatin1Char('|')).size(), 8);
    const QString first = text(takes.front()).section(QLatin1Char('|'), 0, 0);
    QCOMPARE(TRecordSession::recordNumberOf(first), QStringLiteral("001"));
    QCOMPARE(TRecordSession::recordNameOf(first), QStringLiteral("Record"));
    QCOMPARE(s.listPlaylist().size(), std::size_t(2));

    QCOMPARE(s.runCommand("recordstart"), 1);
    QCOMPARE(s.recorderState(), std::string("recordstart"));
    QCOMPARE(s.runCommand("recordstop"), 1);
    QCOMPARE(s.recorderState(), std::string("none"));
    const std::vector<std::string> after = s.listRecords();
    QCOMPARE(after.size(), std::size_t(6));
    QCOMPARE(text(after.back()).section(QLatin1Char('|'), 1, 2), QStringLiteral("006|Record"));

    QCOMPARE(s.doCommand("playstart", first.toStdString()), 1);
    QCOMPARE(s.recorderState(), std::string("playstart"));
    QCOMPARE(s.runCommand("playstop"), 1);

    s.setProject(std::string("New"));
    QVERIFY(s.createProject());
    QCOMPARE(s.listProjects("internal").back(), std::string("New"));
    QCOMPARE(s.doCommand("playstart", first.toStdString()), 0);
}

QTEST_MAIN(tst_RecordSession)
#include "tst_recordsession.moc"
