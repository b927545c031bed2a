// The record session's device actions against the fake device over loopback:
// the record start with its sequence and limits, the transport commands, the
// routing into the recorder, the project and edit-project actions and the
// drive lists.
#include "QSelvaneWindow.h"
#include "RecordSessionRig.h"

#include <QtTest>

using namespace RecordSessionProbes;

// Registers Values so recordStart_data can use it as a column type.
Q_DECLARE_METATYPE(Values)

class tst_RecordSessionTransport : public QObject, protected RecordSessionRig
{
    Q_OBJECT

private slots:
    // Each row starts with a fresh rig and device; rigError gives the reason when the start fails.
    void init() { QVERIFY2(startRig(), qPrintable(rigError())); }
    // Runs after every row and fails it if the rig does not stop.
    void cleanup() { QVERIFY(stopRig()); }
    // The routing singleton outlives the per-row rig and is reset once after the last test.
    void cleanupTestCase() { TMatrixSettings::instance()->reset(); }

    // Each slot ending in _data fills the rows for its namesake, which QtTest runs once per row.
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
    void lists_data();
    void lists();
};

// ---- Record start -------------------------------------------------------------

void tst_RecordSessionTransport::recordStartSequence()
{
    // The false flags, and setSource with a true skip flag, avoid any database write, so
    // describeAll shows only the record start.
    TRecordSession& s = session();
    s.setDrive(std::string("internal"), false);
    s.setProject(std::string("Morning Show"), false);
    s.setPrefix(std::string("Take"), false);
    s.setFormat(std::string("wav"), false);
    s.setSource(std::string("stream1"), true);
    const std::string path = "/media/internal/Morning Show/20240312_081502_007_Take.wav";
    // get_record_folder gets no reply here, and the start still goes through.
    m_dev->on("DO", "get_freespace_record").reply({{"get_freespace_record", "500"}});
    m_dev->on("DO", "get_record_index").reply({{"get_record_index", "7"}});
    m_dev->on("DO", "get_record_fullpath").reply({{"get_record_fullpath", path}});

    // The start returns 1 once record_start has been sent.
    QCOMPARE(s.doCommand("recordstart", std::string()), 1);
    // The drive and project travel as record_mount_point and record_project on the folder, index
    // and path requests.
    const QString folder =
        QStringLiteral("record_mount_point=internal record_project=Morning Show");
    // Order: space check, folder with type=test, index, path with index 7 padded to 007, one
    // matrix write per node switched on, then the start. 0x01000000 is bit 24 (node 24>24) and
    // 0x01100000 adds bit 20 (node 20>24); matrix_rec2 likewise gets bits 25, then 21.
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

void tst_RecordSessionTransport::recordStart_data()
{
    // answers maps an action to the value in its reply, "!" refusing it; sent lists the actions in
    // order, the four "matrix" entries being the routing writes; number is the record_index on the
    // path request; message expects FilesLimitText.
    QTest::addColumn<QString>("drive");
    QTest::addColumn<Values>("answers"); // action -> value under its name, "!" refused
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("message");

    // fine gives every drive 500 MB, index 7 and a full path.
    const Values fine{{"get_freespace_record", "500"},
                      {"get_freespace_usb", "500"},
                      {"get_freespace_sdcard", "500"},
                      {"get_record_index", "7"},
                      {"get_record_fullpath", "/media/x/y/20240312_081502_007_Record.wav"}};
    // with copies fine and replaces or adds one action's answer, so each row differs from fine in
    // exactly one place.
    const auto with = [&](const std::string& action, const std::string& value) {
        Values v = fine;
        v[action] = value;
        return v;
    };
    // all is the full sequence after the space check.
    const QStringList all{"get_record_folder",
                          "get_record_index",
                          "get_record_fullpath",
                          "matrix",
                          "matrix",
                          "matrix",
                          "matrix",
                          "record_start"};
    // Example: after("get_freespace_record", 2) gives the space check, get_record_folder and
    // get_record_index.
    const auto after = [&](const QString& first, int count) {
        return QStringList{first} + all.mid(0, count);
    };

    // 0 MB on the internal drive stops after the space check and returns 0.
    QTest::newRow("internal drive full: nothing more asked")
        << "internal" << with("get_freespace_record", "0") << 0
        << QStringList{"get_freespace_record"} << "" << false;
    QTest::newRow("usb drive asks the usb space")
        << "usb" << fine << 1 << after("get_freespace_usb", 8) << "007" << false;
    // 1 MB on the sd card is enough to start.
    QTest::newRow("sd drive asks the sd space")
        << "sdram" << with("get_freespace_sdcard", "1") << 1 << after("get_freespace_sdcard", 8)
        << "007" << false;
    // The drive "none" skips the space check and still starts.
    QTest::newRow("no drive: no space asked") << "none" << fine << 1 << all << "007" << false;
    // A refused folder stops before the index is asked.
    QTest::newRow("project folder refused") << "internal" << with("get_record_folder", "!") << 0
                                            << after("get_freespace_record", 1) << "" << false;
    // Index 0, 1000 and a garbled index each stop after the index, open the files-limit message
    // and return 0.
    QTest::newRow("index 0 is the limit") << "internal" << with("get_record_index", "0") << 0
                                          << after("get_freespace_record", 2) << "" << true;
    QTest::newRow("index 1000 is the limit, never 001")
        << "internal" << with("get_record_index", "1000") << 0 << after("get_freespace_record", 2)
        << "" << true;
    QTest::newRow("garbled index is the limit")
        << "internal" << with("get_record_index", "many") << 0 << after("get_freespace_record", 2)
        << "" << true;
    // 999 is still accepted and sent as "999".
    QTest::newRow("index 999") << "internal" << with("get_record_index", "999") << 1
                               << after("get_freespace_record", 8) << "999" << false;
    // An empty path stops after the path request: no routing and no start, though the index was
    // sent.
    QTest::newRow("no path: no routing, no start")
        << "internal" << with("get_record_fullpath", "") << 0 << after("get_freespace_record", 3)
        << "007" << false;
    // A refused start returns 0, yet all eight steps were sent and the routing stays on.
    QTest::newRow("start refused: routing stays")
        << "internal" << with("record_start", "!") << 0 << after("get_freespace_record", 8) << "007"
        << false;
}

void tst_RecordSessionTransport::recordStart()
{
    QFETCH(QString, drive);
    QFETCH(Values, answers);
    QFETCH(int, result);
    QFETCH(QStringList, sent);
    QFETCH(QString, number);
    QFETCH(bool, message);
    // A "!" answer makes that action fail with "115-resource busy"; the others reply under their
    // own name.
    for (const auto& pair : answers) {
        if (pair.second == "!")
            m_dev->on("DO", pair.first).fail("115-resource busy");
        else
            m_dev->on("DO", pair.first).reply({{pair.first, pair.second}});
    }
    // Storing is off, so no database write enters the actions list.
    session().setDrive(drive.toStdString(), false);

    QCOMPARE(session().runCommand("recordstart"), result);
    QCOMPARE(actions(*m_dev), sent);
    // The last get_record_fullpath request gives the index sent; it stays empty when the path was
    // never asked.
    QString askedNumber;
    for (const FakeDevice::Request& r : m_dev->requests())
        if (r.action == "get_record_fullpath")
            askedNumber = text(r.value("record_index"));
    QCOMPARE(askedNumber, number);
    // The message is still open: the start did not wait for it.
    QCOMPARE(openMessage(), message ? QString(TRecordSession::FilesLimitText) : QString());
    // Routing is on exactly when record_start was sent, whatever the device answered; otherwise no
    // recorder node is on.
    if (sent.contains(QStringLiteral("record_start")))
        QCOMPARE(recorderNodesOn(), (QStringList{"20>24", "21>25", "24>24", "25>25"}));
    else
        QCOMPARE(recorderNodesOn(), QStringList());
}

// The message belongs to the device window, centred over it, modal for the
// whole application; the operation has returned while it is open.
void tst_RecordSessionTransport::limitMessageOverDeviceWindow()
{
    // The window is 1280 x 720 at 100,50, so the centring check below has known sizes.
    QSelvaneWindow window;
    window.setGeometry(100, 50, 1280, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // QSelvane::window gives the session the window to parent its message to.
    QSelvane::window = &window;
    // Index 0 hits the files limit, which opens the message.
    m_dev->on("DO", "get_record_index").reply({{"get_record_index", "0"}});

    // runCommand returns 0 while the message is still open.
    QCOMPARE(session().runCommand("recordstart"), 0);
    // openPopup finds the open QSelvaneMessage, or null when there is none.
    QSelvaneMessage* message = PopupHelper::openPopup<QSelvaneMessage>();
    QVERIFY(message);
    QCOMPARE(message->parentWidget(), &window);
    QCOMPARE(message->windowModality(), Qt::ApplicationModal);
    // The message has no buttons.
    QCOMPARE(message->buttons(), int(QSelvaneMessage::NoButton));
    // The offscreen platform shifts a shown window by its 2-pixel frame margin.
    const QPoint centred =
        window.mapToGlobal(QPoint(0, 0)) + QPoint((1280 - 600) / 2, (720 - 280) / 2);
    // A difference of up to 4 pixels is accepted for the 2-pixel frame margin.
    QVERIFY2((message->pos() - centred).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(message->x()).arg(message->y())));
    // Closing every popup leaves no modal message for the next row.
    QVERIFY(PopupHelper::closeAllPopups());
}

// Every command reports the device's answer: a refused stop is a failure.
void tst_RecordSessionTransport::transport_data()
{
    // refused makes every DO fail; result is what doCommand returns; sent is the action names, or
    // full descriptions for playstart.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("sent");

    // Each command maps to the one DO action it sends.
    const struct
    {
        const char* command;
        const char* action;
    } commands[] = {{"playstop", "playback_stop"},
                    {"playpause", "playback_pause"},
                    {"playunpause", "playback_unpause"},
                    {"recordstop", "record_stop"}};
    // Each of these commands gives two rows: accepted returns 1, refused returns 0, and the same
    // action is sent either way.
    for (const auto& c : commands) {
        QTest::addRow("%s accepted", c.command) << c.command << false << 1 << QStringList{c.action};
        QTest::addRow("%s refused", c.command) << c.command << true << 0 << QStringList{c.action};
    }
    // playstart first asks the path of the take on the session's drive and project, then starts
    // playback of the returned path.
    QTest::newRow("playstart")
        << "playstart" << false << 1
        << QStringList{"DO action=get_playback_fullpath generic_uri=take.wav "
                       "record_mount_point=usb record_project=Show",
                       "DO action=playback_start generic_uri=/media/usb/Show/take.wav "
                       "record_format=wav"};
    // When the path request is refused, no playback_start is sent and the result is 0.
    QTest::newRow("playstart of an unknown take")
        << "playstart" << true << 0
        << QStringList{"DO action=get_playback_fullpath generic_uri=take.wav "
                       "record_mount_point=usb record_project=Show"};
    // A command the session does not know sends nothing and returns 0.
    QTest::newRow("unknown command sends nothing") << "rewind" << false << 0 << QStringList();
}

void tst_RecordSessionTransport::transport()
{
    QFETCH(QString, command);
    QFETCH(bool, refused);
    QFETCH(int, result);
    QFETCH(QStringList, sent);
    // Unrefused rows answer only the path request; the fake device answers the other DO actions
    // with its default reply.
    if (refused)
        m_dev->on("DO").fail("115-resource busy");
    else
        m_dev->on("DO", "get_playback_fullpath")
            .reply({{"get_playback_fullpath", "/media/usb/Show/take.wav"}});
    TRecordSession& s = session();
    s.setDrive(std::string("usb"), false);
    s.setProject(std::string("Show"), false);
    s.setFormat(std::string("mpg2"), false); // playback always names wav

    // The second argument is the take name that playstart sends as generic_uri.
    QCOMPARE(s.doCommand(command.toStdString(), "take.wav"), result);
    // Only playstart is compared in full, because its parameters carry the path.
    QCOMPARE(command == "playstart" ? describeAll(*m_dev) : actions(*m_dev), sent);
}

// ---- Routing ------------------------------------------------------------------

void tst_RecordSessionTransport::routeSource_data()
{
    // mode is set on both codecs; callOnCodec is the codec given a call; routed lists the nodes
    // the source must switch on, as "input>output".
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("callOnCodec"); // 0 none
    QTest::addColumn<QStringList>("routed");

    // Stereo and no channel mode route the same way: one input into output 24 and its pair into
    // 25.
    QTest::newRow("stream1 stereo")
        << "stream1" << int(StereoMode) << 0 << QStringList{"24>24", "20>24", "25>25", "21>25"};
    QTest::newRow("stream1 without a mode") << "stream1" << int(ChannelModeNone) << 0
                                            << QStringList{"24>24", "20>24", "25>25", "21>25"};
    // Mono on stream1 differs with a call on codec 1, which here routes input 20 into the right
    // recorder, from a call on codec 2, which feeds input 24 to both sides.
    QTest::newRow("stream1 mono in a call")
        << "stream1" << int(MonoMode) << 1 << QStringList{"24>24", "20>25"};
    QTest::newRow("stream1 mono without a call")
        << "stream1" << int(MonoMode) << 2 << QStringList{"24>24", "24>25"};
    QTest::newRow("stream2 joint stereo") << "stream2" << int(JointStereoMode) << 0
                                          << QStringList{"26>24", "22>24", "27>25", "23>25"};
    // For stream2 a call on codec 1 still gives the no-call mono routing.
    QTest::newRow("stream2 mono without a call")
        << "stream2" << int(MonoMode) << 1 << QStringList{"26>24", "26>25"};
    // The voice source splits across inputs 28 and 19 only with a call on codec 3; with the call
    // on codec 1 input 28 feeds both sides.
    QTest::newRow("voice call") << "voicecall" << int(StereoMode) << 3
                                << QStringList{"28>24", "19>25"};
    QTest::newRow("voice without a call")
        << "voicecall" << int(StereoMode) << 1 << QStringList{"28>24", "28>25"};
    // An unknown source switches every routed node off and turns nothing on.
    QTest::newRow("unknown source: all off") << "player" << int(StereoMode) << 0 << QStringList();
}

void tst_RecordSessionTransport::routeSource()
{
    QFETCH(QString, source);
    QFETCH(int, mode);
    QFETCH(int, callOnCodec);
    QFETCH(QStringList, routed);
    TComDevice* device = TComDevice::instance();
    device->codec1.mode = mode;
    device->codec2.mode = mode;
    // addCall sets up a call on the given codec and must succeed.
    if (callOnCodec)
        QVERIFY(addCall(callOnCodec));
    // Whatever fed the recorder before is switched off first; nodes that no
    // source routes are left alone.
    TMatrixSettings* matrix = TMatrixSettings::instance();
    for (int in = QSelvane::InputVoiceRx; in <= QSelvane::InputVoiceTx; ++in)
        for (int ou : {QSelvane::OutputRecorderL, QSelvane::OutputRecorderR})
            matrix->setNode(QSelvane::Inputs(in), QSelvane::Outputs(ou), true);

    session().routeSource(source.toStdString());
    // These five nodes into the left recorder are switched on above, and since no source routes
    // them, they stay on.
    QStringList expected = routed + QStringList{"19>24", "21>24", "23>24", "25>24", "27>24"};
    QStringList actual = recorderNodesOn();
    // Sorting makes the comparison ignore the order nodes were switched in.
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

void tst_RecordSessionTransport::createProject_data()
{
    // cause is the failure text for get_record_folder, empty meaning the device accepts it.
    QTest::addColumn<QString>("cause"); // empty: accepted
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("message");
    QTest::newRow("created") << "" << true << false;
    // Only "118-resource unavailable" opens ProjectsLimitText; other causes fail without a
    // message.
    QTest::newRow("project limit") << "118-resource unavailable" << false << true;
    QTest::newRow("other cause: no message") << "115-resource busy" << false << false;
}

void tst_RecordSessionTransport::createProject()
{
    QFETCH(QString, cause);
    QFETCH(bool, created);
    QFETCH(bool, message);
    if (!cause.isEmpty())
        m_dev->on("DO", "get_record_folder").fail(cause.toStdString());
    session().setDrive(std::string("usb"), false);
    session().setProject(std::string("Night_Show"), false);

    QCOMPARE(session().createProject(), created);
    // Creation is a single folder request with type=create, whereas record start asks with
    // type=test.
    QCOMPARE(describeAll(*m_dev), QStringList{"DO action=get_record_folder record_mount_point=usb "
                                              "record_project=Night_Show type=create"});
    QCOMPARE(openMessage(), message ? QString(TRecordSession::ProjectsLimitText) : QString());
}

// The actions hand the session's drive and project to the device unchanged
// and report what it answered.
void tst_RecordSessionTransport::projectActions()
{
    // The drive and project are set without storing, so describeAll lists only the action
    // requests.
    TRecordSession& s = session();
    s.setDrive(std::string("sdram"), false);
    s.setProject(std::string("Show"), false);
    const QString folder = QStringLiteral("record_mount_point=sdram record_project=Show");
    m_dev->on("DO", "delete_record_file").reply({{"delete_record_file", "1"}});
    m_dev->on("DO", "save_playlist").reply({{"save_playlist", "OK"}});
    // projectList returns this reply text unchanged.
    m_dev->on("DO", "project_list").reply({{"project_list", "zel.prjt|001.prjt|"}});
    m_dev->on("DO", "get_playback_fullpath")
        .reply({{"get_playback_fullpath", "/media/sdram/Show/a.wav"}});

    // Each call sends one DO request carrying drive and project; startEditorPlayback sends two, a
    // path request and then playback_start.
    s.emptyProject();
    s.deleteProject();
    s.deleteRecord("a.wav");
    // The playlist text goes to the device as generic_uri, newlines included.
    QVERIFY(s.savePlaylist(QStringLiteral("a.wav\nb.wav\n")));
    QVERIFY(s.buildWav("001.prjt"));
    QCOMPARE(text(s.projectList()), QStringLiteral("zel.prjt|001.prjt|"));
    // removeSeparator and removeMark both send project_action_remove; they differ in
    // project_element, and the number goes as record_index.
    QVERIFY(s.removeSeparator("001.prjt", 2));
    QVERIFY(s.removeMark("001.prjt", 0));
    QVERIFY(s.startEditorPlayback("a.wav", "stereo", "left", "0", "96000"));
    // The editor playback_start carries the returned path, playback_mode=editor and
    // samplerate=48000 instead of drive and project.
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
    // From here every DO fails with "115-resource busy".
    m_dev->on("DO").fail("115-resource busy");
    QVERIFY(!s.savePlaylist(QStringLiteral("a.wav\n")));
    QVERIFY(!s.buildWav("001.prjt"));
    QCOMPARE(text(s.projectList()), QString());
    QVERIFY(!s.removeMark("001.prjt", 0));
    QVERIFY(!s.startEditorPlayback("a.wav", "stereo", "left", "0", "96000"));
    // Each call is sent exactly once, and the failed path request keeps startEditorPlayback from
    // sending playback_start.
    QCOMPARE(actions(*m_dev), (QStringList{"save_playlist", "project_build_wav", "project_list",
                                           "project_action_remove", "get_playback_fullpath"}));
}

// Sample positions are 64-bit both ways; a position the device garbles is none.
void tst_RecordSessionTransport::positions_data()
{
    // answer is what set_mark returns as "position"; mark is what setMark must return.
    QTest::addColumn<QString>("answer"); // "!" refused
    QTest::addColumn<quint64>("mark");
    // 6000000000 is above 2^32 = 4294967296 and must arrive whole; negative, garbled and refused
    // answers all give 0.
    QTest::newRow("beyond 32 bits") << "6000000000" << quint64(6000000000ULL);
    QTest::newRow("negative") << "-48000" << quint64(0);
    QTest::newRow("not a number") << "soon" << quint64(0);
    QTest::newRow("refused") << "!" << quint64(0);
}

void tst_RecordSessionTransport::positions()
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
    // The arguments include 2^64 - 1 and 2^32, which must go out as full decimal numbers.
    QVERIFY(session().deleteTrack("001.prjt", 3, 6000000000ULL, 18446744073709551615ULL, 1, 2,
                                  4294967296ULL));
    // The project was never set in this test, so record_project is sent as Default.
    QCOMPARE(describe(m_dev->lastRequest()),
             QStringLiteral("DO action=project_delete_track end_mark=4294967296 "
                            "generic_uri=001.prjt project_value_end=18446744073709551615 "
                            "project_value_hend=2 project_value_hstart=1 "
                            "project_value_start=6000000000 record_index=3 "
                            "record_mount_point=usb record_project=Default"));
}

// ---- Lists --------------------------------------------------------------------

void tst_RecordSessionTransport::lists_data()
{
    // how chooses the device's answer: a stored value, a refused key, a reply carrying an extra
    // error entry, or an error reply; items is the returned list joined with '|'.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("how"); // "value", "refuse", "progress", "error", "silent"
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("ok");

    // Three comma-separated items, each holding its own '|'.
    QTest::newRow("three records") << "records_list"
                                   << "value"
                                   << "a|1,b|2,c|3"
                                   << "a|1|b|2|c|3" << true;
    QTest::newRow("empty list") << "records_list"
                                << "value"
                                << ""
                                << "" << true;
    // Empty items between commas, and at both ends, are dropped.
    QTest::newRow("empty items skipped") << "records_plist"
                                         << "value"
                                         << ",a.wav,,b.wav,"
                                         << "a.wav|b.wav" << true;
    // The text is A\,B,C: a backslash before a comma keeps it inside the item, giving "A,B" and
    // "C".
    QTest::newRow("escaped comma") << "project_list"
                                   << "value"
                                   << "A\\,B,C"
                                   << "A,B|C" << true;
    QTest::newRow("refused list") << "records_list"
                                  << "refuse"
                                  << ""
                                  << "" << false;
    // The reply also holds a record_mount_point entry with an error cause; the list still comes
    // back and counts as answered.
    QTest::newRow("progress keeps its items") << "records_plist"
                                              << "progress"
                                              << "x.wav,y.wav"
                                              << "x.wav|y.wav" << true;
    // An error reply gives an empty list and answered false.
    QTest::newRow("error reply") << "project_list"
                                 << "error"
                                 << ""
                                 << "" << false;
}

void tst_RecordSessionTransport::lists()
{
    QFETCH(QString, list);
    QFETCH(QString, how);
    QFETCH(QString, value);
    QFETCH(QString, items);
    QFETCH(bool, ok);
    const std::string name = list.toStdString();
    // Each list is read with a PARAM request on the general target, which the device answers from
    // the key of the list's name.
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

    // answered starts opposite to the expected value, so the compare proves the call set it.
    bool answered = !ok;
    // listProjects is given the usb drive, while the record lists use the session's internal
    // drive.
    const std::vector<std::string> got = list == "project_list"   ? s.listProjects("usb", &answered)
                                         : list == "records_list" ? s.listRecords(&answered)
                                                                  : s.listPlaylist(&answered);
    QCOMPARE(joined(got), items);
    QCOMPARE(answered, ok);
    // The request names the drive always and the project only for the record lists.
    const QString project =
        list == "project_list" ? QString() : QStringLiteral(" record_project=Show");
    QCOMPARE(describe(m_dev->lastRequest()),
             QStringLiteral("PARAM record_mount_point=%1%2 target=general LIST:%3")
                 .arg(list == "project_list" ? "usb" : "internal", project, list));
}

QTEST_MAIN(tst_RecordSessionTransport)
#include "tst_recordsession_transport.moc"
