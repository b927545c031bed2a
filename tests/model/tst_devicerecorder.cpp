// The device object's recorder, playback, project and file operations against
// the fake device over loopback sockets: the exact request of each, what it
// makes of the reply, and its failure value when the device refuses or the
// link drops.
#include "DeviceRig.h"
#include "LinkCheck.h"
#include "LinkTiming.h"
#include "TComDevice.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Mount point, project and edit file passed to every project operation. The expected payloads show
// them as record_mount_point, record_project and generic_uri.
const char* const kMount = "usb";
const char* const kProject = "Show 12";
const char* const kEdit = "edit.prj";
// The cause the fake device gives when it refuses. Operations that report a cause must return
// exactly this text.
const std::string kRefusal = "118-resource unavailable";
// A cause the device object's own helper holds before each operation: the
// operations must leave it alone.
const std::string kOwnCause = "117-timeout";

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// Shows the return value together with every source field, so a row can see which fields an
// operation wrote and which kept their old values.
QString sourceText(bool result, const TComDevice::ProjectSource& source)
{
    return QStringLiteral("%1 valid=%2 uri=%3 channel=%4 wavmap=%5")
        .arg(flag(result), flag(source.valid), text(source.uri), text(source.channel),
             text(source.wavmap));
}

// Fields preset to "old" show which ones an operation left alone. valid stays at its default,
// which the unchanged rows show as false.
TComDevice::ProjectSource staleSource()
{
    TComDevice::ProjectSource source;
    source.uri = "old.wav";
    source.channel = "old";
    source.wavmap = "old.dat";
    return source;
}

// Every element carries the same channel and values. The add rows expect project_channel:1,
// project_value_start:100, project_value_end:200, project_value_hstart:10 and
// project_value_hend:20 from here.
TComDevice::ProjectElement element(const std::string& source, const std::string& wavmap)
{
    TComDevice::ProjectElement e;
    e.valid = true;
    e.source = source;
    e.wavmap = wavmap;
    e.channel = "1";
    e.valueStart = "100";
    e.valueEnd = "200";
    e.valueHStart = "10";
    e.valueHEnd = "20";
    return e;
}

using Adder = bool (TComDevice::*)(const char*, const char*, const char*,
                                   TComDevice::ProjectElement&);
// The element goes in by reference, and its source and wavmap are shown after the call because the
// add operations rewrite them. For example, "C:\rec\take1.wav" comes back as "take1.wav".
QString addElement(TComDevice& d, Adder add, const std::string& source, const std::string& wavmap)
{
    TComDevice::ProjectElement e = element(source, wavmap);
    const bool result = (d.*add)(kMount, kProject, kEdit, e);
    return QStringLiteral("%1 source=%2 wavmap=%3")
        .arg(flag(result), text(e.source), text(e.wavmap));
}

using Lister = bool (TComDevice::*)(const char*, const char*, const char*, QStringList&);
// The list starts with "stale", so a result without that item shows the operation replaced the
// list rather than appending to it. The refused and dropped rows expect "true []".
QString listElements(TComDevice& d, Lister list)
{
    QStringList items{QStringLiteral("stale")};
    const bool result = (d.*list)(kMount, kProject, kEdit, items);
    return QStringLiteral("%1 [%2]").arg(flag(result), items.join(QLatin1Char('|')));
}

using Caused = bool (TComDevice::*)(const char*, const char*, const char*, std::string&);
// The cause starts as "old cause". The rows expect it emptied on success and on a dropped link,
// and set to the refusal text when refused.
QString withCause(TComDevice& d, Caused op, const char* third)
{
    std::string cause = "old cause";
    const bool result = (d.*op)(kMount, kProject, third, cause);
    return QStringLiteral("%1 cause=%2").arg(flag(result), text(cause));
}

// getRecordFolder is always asked with type "create", which the payload shows as type:create.
QString recordFolder(TComDevice& d)
{
    std::string cause = "old cause";
    const bool result = d.getRecordFolder(kMount, kProject, "create", cause);
    return QStringLiteral("%1 cause=%2").arg(flag(result), text(cause));
}

} // namespace

// One operation: how to script the fake device's answer to it, and how to run
// it and show its result as text.
struct Operation
{
    // The verb of the request. For DO the fake device's script is keyed by action, for PARAM by
    // the asked name.
    std::string verb = "DO";
    std::string action; // the action word (DO), or the asked name (PARAM)
    std::string target; // PARAM: where the asked name lives
    // True for an operation that goes through the device object's own helper. runScenario then
    // expects that helper's cause to be empty afterwards, instead of the primed kOwnCause.
    bool ownHelper = false;
    // Runs the operation on a device object and renders its result as text, the form the expected
    // columns hold.
    std::function<QString(TComDevice&)> run;
};
// Lets Operation and the reply values travel as test data columns.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(FakeDevice::Values)

class tst_DeviceRecorder : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operations_data();
    void operations();
    void slowOperationsWaitLonger_data();
    void slowOperationsWaitLonger();
    void elementListKeepsEveryChunk_data();
    void elementListKeepsEveryChunk();
    void numberReplies_data();
    void numberReplies();

private:
    // The three ways the fake device treats the one request: it answers with the row's reply,
    // refuses it, or drops the link.
    enum Scenario
    {
        Answered,
        Refused,
        Dropped
    };
    void addRecorderRows();
    void addProjectRows();
    void addFileRows();
    QString runScenario(const Operation& op, Scenario scenario, const FakeDevice::Values& reply);

    // Created anew for each row, together with the fake device.
    std::unique_ptr<TComDevice> m_device;
};

// Qt calls init before every row, so each row gets a new fake device and a model bound to it. A
// link dropped in one row therefore never reaches the next.
void tst_DeviceRecorder::init()
{
    START_FAKE_DEVICE();
    m_device = std::make_unique<TComDevice>(m_com.get());
}

void tst_DeviceRecorder::cleanup()
{
    // The model goes first, before the rig stops the fake device it was bound to.
    m_device.reset();
    stopDevice();
}

namespace {

// A DO operation whose action names both the request and the script that answers it.
Operation doOp(const std::string& action, std::function<QString(TComDevice&)> run)
{
    Operation op;
    op.action = action;
    op.run = std::move(run);
    return op;
}

// A PARAM operation: name is the asked value, and target is where it lives, which the refusal
// script needs.
Operation paramOp(const std::string& target, const std::string& name,
                  std::function<QString(TComDevice&)> run)
{
    Operation op;
    op.verb = "PARAM";
    op.target = target;
    op.action = name;
    op.run = std::move(run);
    return op;
}

// Appends one operations row; the values must come in the order of the columns declared in
// operations_data.
void row(const char* name, const Operation& op, const char* payload,
         const FakeDevice::Values& reply, const QString& answered, const QString& refused,
         const QString& dropped)
{
    QTest::newRow(name) << op << QString::fromUtf8(payload) << reply << answered << refused
                        << dropped;
}

} // namespace

void tst_DeviceRecorder::operations_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("payload"); // empty: nothing may be sent
    QTest::addColumn<FakeDevice::Values>("reply");
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("dropped");
    addRecorderRows();
    addProjectRows();
    addFileRows();
}

void tst_DeviceRecorder::addRecorderRows()
{
    const QString t = "true", f = "false";
    // The expected payloads list keys alphabetically, not in argument order:
    // recordStart("rec/take1.wav", "mix", "wav") puts record_format:wav before record_source:mix.
    row("recordStart",
        doOp("record_start",
             [](TComDevice& d) { return flag(d.recordStart("rec/take1.wav", "mix", "wav")); }),
        "DO;action:record_start;generic_uri:rec/take1.wav;record_format:wav;record_source:mix;", {},
        t, f, f);
    // An empty source and format are still sent, as empty values.
    row("recordStart without source and format",
        doOp("record_start", [](TComDevice& d) { return flag(d.recordStart("t.wav", "", "")); }),
        "DO;action:record_start;generic_uri:t.wav;record_format:;record_source:;", {}, t, f, f);
    // Without a uri nothing is sent and the result is false in every scenario. The empty payload
    // column makes operations expect zero requests.
    row("recordStart without uri",
        doOp("record_start", [](TComDevice& d) { return flag(d.recordStart("", "mix", "wav")); }),
        "", {}, f, f, f);
    row("recordStop", doOp("record_stop", [](TComDevice& d) { return flag(d.recordStop()); }),
        "DO;action:record_stop;", {}, t, f, f);
    row("playbackStart",
        doOp("playback_start", [](TComDevice& d) { return flag(d.playbackStart("t.wav", "mp3")); }),
        "DO;action:playback_start;generic_uri:t.wav;record_format:mp3;", {}, t, f, f);
    row("playbackStart without uri",
        doOp("playback_start", [](TComDevice& d) { return flag(d.playbackStart("", "mp3")); }), "",
        {}, f, f, f);
    // playbackStartRange adds playback_mode:editor and samplerate:48000 itself. Its arguments
    // become mode stereo, channel 1, start_mark 4800 and end_mark 96000.
    row("playbackStartRange",
        doOp("playback_start",
             [](TComDevice& d) {
                 return flag(d.playbackStartRange("t.wav", "wav", "stereo", "1", "4800", "96000"));
             }),
        "DO;action:playback_start;channel:1;end_mark:96000;generic_uri:t.wav;mode:stereo;"
        "playback_mode:editor;samplerate:48000;start_mark:4800;",
        {}, t, f, f);
    row("playbackStartRange without uri",
        doOp("playback_start",
             [](TComDevice& d) {
                 return flag(d.playbackStartRange("", "wav", "stereo", "1", "0", "1"));
             }),
        "", {}, f, f, f);
    row("playbackStop", doOp("playback_stop", [](TComDevice& d) { return flag(d.playbackStop()); }),
        "DO;action:playback_stop;", {}, t, f, f);
    row("playbackPause",
        doOp("playback_pause", [](TComDevice& d) { return flag(d.playbackPause()); }),
        "DO;action:playback_pause;", {}, t, f, f);
    row("playbackUnpause",
        doOp("playback_unpause", [](TComDevice& d) { return flag(d.playbackUnpause()); }),
        "DO;action:playback_unpause;", {}, t, f, f);

    // The only operation here marked ownHelper. It goes through the device object's helper, so
    // that helper's cause is expected to be empty after every scenario.
    Operation state =
        paramOp("audio", "recorder_state", [](TComDevice& d) { return text(d.recorderState()); });
    state.ownHelper = true;
    // The state text is returned as answered; a refusal or a drop gives an empty text.
    row("recorderState", state, "PARAM;target:audio;GET:recorder_state;",
        {{"recorder_state", "recording"}}, "recording", "", "");
    // A reply with any second value counts as no answer, so the state text is empty.
    row("recorderState with a second value", state, "PARAM;target:audio;GET:recorder_state;",
        {{"recorder_state", "recording"}, {"recorder_time", "12"}}, "", "", "");

    const auto mark = doOp("set_mark", [](TComDevice& d) { return QString::number(d.setMark()); });
    // 4294967296000 needs more than 32 bits and comes back whole; a refusal or a drop reads 0.
    row("setMark beyond 32 bits", mark, "DO;action:set_mark;", {{"position", "4294967296000"}},
        "4294967296000", "0", "0");
    row("setMark without position", mark, "DO;action:set_mark;", {}, "0", "0", "0");
    row("setMark position no number", mark, "DO;action:set_mark;", {{"position", "soon"}}, "0", "0",
        "0");
    // Unlike the numbers that numberReplies reads, a position with letters after its digits is no
    // number here and reads 0.
    row("setMark position with trailing letters", mark, "DO;action:set_mark;",
        {{"position", "12abc"}}, "0", "0", "0");

    using Space = int (TComDevice::*)();
    // Builds a free-space operation whose reply key is the action word itself, as each row's reply
    // shows.
    const auto space = [](const char* action, Space query) {
        return doOp(action, [query](TComDevice& d) { return QString::number((d.*query)()); });
    };
    row("freeSpaceRecord", space("get_freespace_record", &TComDevice::freeSpaceRecord),
        "DO;action:get_freespace_record;", {{"get_freespace_record", "2048"}}, "2048", "0", "0");
    row("freeSpaceUsb", space("get_freespace_usb", &TComDevice::freeSpaceUsb),
        "DO;action:get_freespace_usb;", {{"get_freespace_usb", "512"}}, "512", "0", "0");
    // A reply without the value reads 0, the same as a refusal or a drop.
    row("freeSpaceUsb without value", space("get_freespace_usb", &TComDevice::freeSpaceUsb),
        "DO;action:get_freespace_usb;", {}, "0", "0", "0");
    row("freeSpaceSdcard", space("get_freespace_sdcard", &TComDevice::freeSpaceSdcard),
        "DO;action:get_freespace_sdcard;", {{"get_freespace_sdcard", "7"}}, "7", "0", "0");
    row("freeSpacePercentRecord",
        space("get_freespace_p_record", &TComDevice::freeSpacePercentRecord),
        "DO;action:get_freespace_p_record;", {{"get_freespace_p_record", "93"}}, "93", "0", "0");
    row("freeSpacePercentUsb", space("get_freespace_p_usb", &TComDevice::freeSpacePercentUsb),
        "DO;action:get_freespace_p_usb;", {{"get_freespace_p_usb", "50"}}, "50", "0", "0");
    row("freeSpacePercentSdcard",
        space("get_freespace_p_sdcard", &TComDevice::freeSpacePercentSdcard),
        "DO;action:get_freespace_p_sdcard;", {{"get_freespace_p_sdcard", "0"}}, "0", "0", "0");

    // The three project arguments become record_mount_point, record_project and generic_uri.
    row("projectNew",
        doOp("project_new",
             [](TComDevice& d) { return flag(d.projectNew(kMount, kProject, kEdit)); }),
        "DO;action:project_new;generic_uri:edit.prj;record_mount_point:usb;"
        "record_project:Show 12;",
        {}, t, f, f);
    row("projectSetSource",
        doOp("project_set_source",
             [](TComDevice& d) {
                 // The braced order is valid, uri, channel, wavmap. The uri goes out as
                 // project_element, the channel as project_channel and the wavmap as
                 // project_wavmap.
                 TComDevice::ProjectSource source{true, "take1.wav", "1", "take1.dat"};
                 return flag(d.projectSetSource(kMount, kProject, kEdit, source));
             }),
        "DO;action:project_set_source;generic_uri:edit.prj;project_channel:1;"
        "project_element:take1.wav;project_wavmap:take1.dat;record_mount_point:usb;"
        "record_project:Show 12;",
        {}, t, f, f);
    // An invalid source still sends the request, with empty element, channel and wavmap values,
    // and an answer still gives true.
    row("projectSetSource of an invalid source",
        doOp("project_set_source",
             [](TComDevice& d) {
                 TComDevice::ProjectSource source{false, "take1.wav", "1", "take1.dat"};
                 return flag(d.projectSetSource(kMount, kProject, kEdit, source));
             }),
        "DO;action:project_set_source;generic_uri:edit.prj;project_channel:;project_element:;"
        "project_wavmap:;record_mount_point:usb;record_project:Show 12;",
        {}, t, f, f);

    // Starts from staleSource, so fields the operation does not write keep showing "old".
    const auto getSource = doOp("project_get_source", [](TComDevice& d) {
        TComDevice::ProjectSource source = staleSource();
        const bool result = d.projectGetSource(kMount, kProject, kEdit, source);
        return sourceText(result, source);
    });
    const char* getSourcePayload = "DO;action:project_get_source;generic_uri:edit.prj;"
                                   "record_mount_point:usb;record_project:Show 12;";
    // Refused and dropped requests leave the source exactly as it was, with valid still false.
    const QString unchanged = "false valid=false uri=old.wav channel=old wavmap=old.dat";
    row("projectGetSource", getSource, getSourcePayload,
        {{"generic_uri", "take1.wav"}, {"project_channel", "2"}, {"project_wavmap", "take1.dat"}},
        "true valid=true uri=take1.wav channel=2 wavmap=take1.dat", unchanged, unchanged);
    // An empty channel makes the result false, even though valid becomes true and the other fields
    // are written.
    row("projectGetSource with an empty channel", getSource, getSourcePayload,
        {{"generic_uri", "take1.wav"}, {"project_channel", ""}, {"project_wavmap", "take1.dat"}},
        "false valid=true uri=take1.wav channel= wavmap=take1.dat", unchanged, unchanged);
    // A missing channel keeps the stale "old" while the other fields are written, and the result
    // is false.
    row("projectGetSource without channel", getSource, getSourcePayload,
        {{"generic_uri", "take1.wav"}, {"project_wavmap", "take1.dat"}},
        "false valid=true uri=take1.wav channel=old wavmap=take1.dat", unchanged, unchanged);
    // Without generic_uri the uri stays "old.wav" and the result is false, while the channel and
    // wavmap are still written.
    row("projectGetSource without uri", getSource, getSourcePayload,
        {{"project_channel", "2"}, {"project_wavmap", "take1.dat"}},
        "false valid=true uri=old.wav channel=2 wavmap=take1.dat", unchanged, unchanged);
}

void tst_DeviceRecorder::addProjectRows()
{
    const QString t = "true", f = "false";
    // The source "C:\rec\take1.wav" goes out as record_source:take1.wav, the text after the last
    // backslash, while the wavmap "/take1.dat" goes out unchanged. The element keeps these
    // rewritten values in every scenario, refused and dropped included.
    row("projectAddTrack of a path with backslashes",
        doOp("project_action_add",
             [](TComDevice& d) {
                 return addElement(d, &TComDevice::projectAddTrack, "C:\\rec\\take1.wav",
                                   "/take1.dat");
             }),
        "DO;action:project_action_add;generic_uri:edit.prj;project_channel:1;"
        "project_element:project_element_tracks;project_value_end:200;project_value_hend:20;"
        "project_value_hstart:10;project_value_start:100;project_wavmap:/take1.dat;"
        "record_mount_point:usb;record_project:Show 12;record_source:take1.wav;",
        {}, "true source=take1.wav wavmap=/take1.dat", "false source=take1.wav wavmap=/take1.dat",
        "false source=take1.wav wavmap=/take1.dat");
    // The wavmap "a/b/take2.dat" is cut to the text after its last slash, take2.dat, both in the
    // payload and in the element.
    row("projectAddSeparator",
        doOp("project_action_add",
             [](TComDevice& d) {
                 return addElement(d, &TComDevice::projectAddSeparator, "take2.wav",
                                   "a/b/take2.dat");
             }),
        "DO;action:project_action_add;generic_uri:edit.prj;project_channel:1;"
        "project_element:project_separators;project_value_end:200;project_value_hend:20;"
        "project_value_hstart:10;project_value_start:100;project_wavmap:take2.dat;"
        "record_mount_point:usb;record_project:Show 12;record_source:take2.wav;",
        {}, "true source=take2.wav wavmap=take2.dat", "false source=take2.wav wavmap=take2.dat",
        "false source=take2.wav wavmap=take2.dat");
    // A path mixing both separators is cut after the last of either, giving m.wav. The wavmap
    // "dir/" ends in a slash and goes out empty.
    row("projectAddMark of a mixed path",
        doOp("project_action_add",
             [](TComDevice& d) {
                 return addElement(d, &TComDevice::projectAddMark, "dir/sub\\m.wav", "dir/");
             }),
        "DO;action:project_action_add;generic_uri:edit.prj;project_channel:1;"
        "project_element:project_element_marks;project_value_end:200;project_value_hend:20;"
        "project_value_hstart:10;project_value_start:100;project_wavmap:;"
        "record_mount_point:usb;record_project:Show 12;record_source:m.wav;",
        {},
        "true source=m.wav wavmap=", "false source=m.wav wavmap=", "false source=m.wav wavmap=");

    // The index goes out as record_index, and the element kind as project_element.
    row("projectRemoveTrack",
        doOp("project_action_remove",
             [](TComDevice& d) { return flag(d.projectRemoveTrack(kMount, kProject, kEdit, 3)); }),
        "DO;action:project_action_remove;generic_uri:edit.prj;"
        "project_element:project_element_tracks;record_index:3;record_mount_point:usb;"
        "record_project:Show 12;",
        {}, t, f, f);
    // A negative index is sent as it is, as record_index:-1.
    row("projectRemoveSeparator",
        doOp("project_action_remove",
             [](TComDevice& d) {
                 return flag(d.projectRemoveSeparator(kMount, kProject, kEdit, -1));
             }),
        "DO;action:project_action_remove;generic_uri:edit.prj;project_element:project_separators;"
        "record_index:-1;record_mount_point:usb;record_project:Show 12;",
        {}, t, f, f);
    row("projectRemoveMark",
        doOp("project_action_remove",
             [](TComDevice& d) { return flag(d.projectRemoveMark(kMount, kProject, kEdit, 0)); }),
        "DO;action:project_action_remove;generic_uri:edit.prj;"
        "project_element:project_element_marks;record_index:0;record_mount_point:usb;"
        "record_project:Show 12;",
        {}, t, f, f);

    // 64-bit marks go out in full decimal. 1<<40 becomes 1099511627776, one more becomes
    // project_value_end 1099511627777, and the largest quint64 becomes end_mark
    // 18446744073709551615.
    const auto deleteTrack = doOp("project_delete_track", [](TComDevice& d) {
        return flag(d.projectDeleteTrack(kMount, kProject, kEdit, 2, quint64(1) << 40,
                                         (quint64(1) << 40) + 1, 5, 6,
                                         std::numeric_limits<quint64>::max()));
    });
    const char* deletePayload =
        "DO;action:project_delete_track;end_mark:18446744073709551615;generic_uri:edit.prj;"
        "project_value_end:1099511627777;project_value_hend:6;project_value_hstart:5;"
        "project_value_start:1099511627776;record_index:2;record_mount_point:usb;"
        "record_project:Show 12;";
    row("projectDeleteTrack", deleteTrack, deletePayload, {{"project_delete_track", "OK"}}, t, f,
        f);
    // Without the "OK" answer the delete counts as failed, even though the request is answered.
    row("projectDeleteTrack without answer", deleteTrack, deletePayload, {}, f, f, f);

    // All three list operations ask the general target for projet_element_list and differ only in
    // project_element.
    const char* listTail = "record_mount_point:usb;record_project:Show 12;target:general;"
                           "LIST:projet_element_list;";
    const QString empty = "true []";
    Operation tracks = paramOp("general", "projet_element_list", [](TComDevice& d) {
        return listElements(d, &TComDevice::projectTrackList);
    });
    // A backslash-escaped comma stays inside one item, so "b\,c.wav" gives "b,c.wav". The UTF-8
    // bytes of the third item must come out as the one QChar that the expected text builds.
    row("projectTrackList", tracks,
        qPrintable(QStringLiteral("PARAM;generic_uri:edit.prj;"
                                  "project_element:project_element_tracks;%1")
                       .arg(listTail)),
        {{"projet_element_list", "a.wav,b\\,c.wav,caf\xC3\xA9.wav"}},
        QStringLiteral("true [a.wav|b,c.wav|caf") + QChar(0xE9) + QStringLiteral(".wav]"), empty,
        empty);
    // An empty reply value gives an empty list, and the result is still true.
    row("projectTrackList of an empty project", tracks,
        qPrintable(QStringLiteral("PARAM;generic_uri:edit.prj;"
                                  "project_element:project_element_tracks;%1")
                       .arg(listTail)),
        {{"projet_element_list", ""}}, empty, empty, empty);
    row("projectSeparatorList",
        paramOp("general", "projet_element_list",
                [](TComDevice& d) { return listElements(d, &TComDevice::projectSeparatorList); }),
        qPrintable(
            QStringLiteral("PARAM;generic_uri:edit.prj;project_element:project_separators;%1")
                .arg(listTail)),
        {{"projet_element_list", "10"}}, "true [10]", empty, empty);
    // A single value gives a one-item list, and "1,2" splits into two items.
    row("projectMarkList",
        paramOp("general", "projet_element_list",
                [](TComDevice& d) { return listElements(d, &TComDevice::projectMarkList); }),
        qPrintable(QStringLiteral("PARAM;generic_uri:edit.prj;"
                                  "project_element:project_element_marks;%1")
                       .arg(listTail)),
        {{"projet_element_list", "1,2"}}, "true [1|2]", empty, empty);

    // The reply text is returned as it is, commas included, without splitting.
    row("projectList",
        doOp("project_list", [](TComDevice& d) { return text(d.projectList(kMount, kProject)); }),
        "DO;action:project_list;record_mount_point:usb;record_project:Show 12;",
        {{"project_list", "Show 12,Show 13"}}, "Show 12,Show 13", "", "");
    row("getProjectPath",
        doOp("get_project_path",
             [](TComDevice& d) { return text(d.getProjectPath(kMount, kProject)); }),
        "DO;action:get_project_path;record_mount_point:usb;record_project:Show 12;",
        {{"get_project_path", "/mnt/usb/Show 12"}}, "/mnt/usb/Show 12", "", "");
    // Null texts are sent as empty values rather than left out.
    row("getProjectPath of null texts",
        doOp("get_project_path",
             [](TComDevice& d) { return text(d.getProjectPath(nullptr, nullptr)); }),
        "DO;action:get_project_path;record_mount_point:;record_project:;",
        {{"get_project_path", "/mnt"}}, "/mnt", "", "");
    const auto size = doOp("get_project_size", [](TComDevice& d) {
        return QString::number(d.getProjectSize(kMount, kProject));
    });
    const char* sizePayload =
        "DO;action:get_project_size;record_mount_point:usb;record_project:Show 12;";
    // The size's failure value is -1, for a refusal and a drop as for an unreadable answer.
    row("getProjectSize", size, sizePayload, {{"get_project_size", "42"}}, "42", "-1", "-1");
    // A leading blank and a unit after the digits are accepted: " 42 MB" reads 42.
    row("getProjectSize with blank and unit", size, sizePayload, {{"get_project_size", " 42 MB"}},
        "42", "-1", "-1");
    row("getProjectSize without value", size, sizePayload, {}, "-1", "-1", "-1");
    row("getProjectSize no number", size, sizePayload, {{"get_project_size", "n/a"}}, "-1", "-1",
        "-1");
    // A size beyond int clamps to 2147483647 instead of wrapping.
    row("getProjectSize beyond int", size, sizePayload, {{"get_project_size", "99999999999"}},
        "2147483647", "-1", "-1");

    row("projectBuildWav",
        doOp("project_build_wav",
             [](TComDevice& d) { return flag(d.projectBuildWav(kMount, kProject, kEdit)); }),
        "DO;action:project_build_wav;generic_uri:edit.prj;record_mount_point:usb;"
        "record_project:Show 12;",
        {}, t, f, f);
    // wavToData adds record_extention:wav and returns the project_wavmap value from the reply.
    const auto wavToData = doOp(
        "wav_to_data", [](TComDevice& d) { return text(d.wavToData(kMount, kProject, "Take 1")); });
    const char* wavPayload = "DO;action:wav_to_data;record_extention:wav;record_mount_point:usb;"
                             "record_project:Show 12;record_user_fname:Take 1;";
    row("wavToData", wavToData, wavPayload, {{"project_wavmap", "Take 1.dat"}}, "Take 1.dat", "",
        "");
    row("wavToData confirmed", wavToData, wavPayload,
        {{"wav_to_data", "OK"}, {"project_wavmap", "Take 1.dat"}}, "Take 1.dat", "", "");
    // An ERROR answer empties the result, even though a wavmap came with it.
    row("wavToData failed conversion", wavToData, wavPayload,
        {{"wav_to_data", "ERROR"}, {"project_wavmap", "Take 1.dat"}}, "", "", "");
    // An OK without project_wavmap gives an empty name.
    row("wavToData without name", wavToData, wavPayload, {{"wav_to_data", "OK"}}, "", "", "");
}

void tst_DeviceRecorder::addFileRows()
{
    const QString t = "true", f = "false";
    // openDataFile adds type:dat, and only the state "processed" counts as success.
    const auto open = doOp(
        "open", [](TComDevice& d) { return flag(d.openDataFile(kMount, kProject, "Take 1")); });
    const char* openPayload = "DO;action:open;record_mount_point:usb;record_project:Show 12;"
                              "record_user_fname:Take 1;type:dat;";
    row("openDataFile", open, openPayload, {{"state", "processed"}}, t, f, f);
    // A file that is still processing gives false.
    row("openDataFile still processing", open, openPayload, {{"state", "processing"}}, f, f, f);

    const auto playlist = doOp("save_playlist", [](TComDevice& d) {
        return flag(d.savePlaylist(kMount, kProject, kEdit));
    });
    const char* playlistPayload = "DO;action:save_playlist;generic_uri:edit.prj;"
                                  "record_mount_point:usb;record_project:Show 12;";
    // The save_playlist key alone, even with an empty value, counts as success; without the key
    // the result is false.
    row("savePlaylist", playlist, playlistPayload, {{"save_playlist", ""}}, t, f, f);
    row("savePlaylist without answer", playlist, playlistPayload, {}, f, f, f);

    const auto deleteDir = doOp("delete_record_dir", [](TComDevice& d) {
        return QString::number(d.deleteRecordDir(kMount, kProject));
    });
    const char* deleteDirPayload =
        "DO;action:delete_record_dir;record_mount_point:usb;record_project:Show 12;";
    // Answers 1 on success and -1 on any failure.
    row("deleteRecordDir", deleteDir, deleteDirPayload, {{"delete_record_dir", "OK"}}, "1", "-1",
        "-1");
    row("deleteRecordDir without answer", deleteDir, deleteDirPayload, {}, "-1", "-1", "-1");
    // An empty empty_record_dir value also counts as success and gives 1.
    row("emptyRecordDir",
        doOp("empty_record_dir",
             [](TComDevice& d) { return QString::number(d.emptyRecordDir(kMount, kProject)); }),
        "DO;action:empty_record_dir;record_mount_point:usb;record_project:Show 12;",
        {{"empty_record_dir", ""}}, "1", "-1", "-1");
    // deleteRecordFile returns the number the device answers, here 0, and -1 on failure.
    row("deleteRecordFile",
        doOp("delete_record_file",
             [](TComDevice& d) {
                 return QString::number(d.deleteRecordFile(kMount, kProject, "take1.wav"));
             }),
        "DO;action:delete_record_file;generic_uri:take1.wav;record_mount_point:usb;"
        "record_project:Show 12;",
        {{"delete_record_file", "0"}}, "0", "-1", "-1");

    const auto index = doOp("get_record_index", [](TComDevice& d) {
        return QString::number(d.getRecordIndex(kMount, kProject));
    });
    const char* indexPayload =
        "DO;action:get_record_index;record_mount_point:usb;record_project:Show 12;";
    // The record index fails as 0, not -1.
    row("getRecordIndex", index, indexPayload, {{"get_record_index", "7"}}, "7", "0", "0");
    row("getRecordIndex no number", index, indexPayload, {{"get_record_index", "x"}}, "0", "0",
        "0");

    // Cause-reporting operations return false with kRefusal when refused, and false with an
    // emptied cause when the link drops.
    const QString refusedCause = QStringLiteral("false cause=%1").arg(text(kRefusal));
    row("getRecordFolder", doOp("get_record_folder", recordFolder),
        "DO;action:get_record_folder;record_mount_point:usb;record_project:Show 12;type:create;",
        {}, "true cause=", refusedCause, "false cause=");
    // sendRecord adds type:record and sends the file name as record_user_fname.
    row("sendRecord",
        doOp("send", [](TComDevice& d) { return withCause(d, &TComDevice::sendRecord, "Take 1"); }),
        "DO;action:send;record_mount_point:usb;record_project:Show 12;record_user_fname:Take 1;"
        "type:record;",
        {}, "true cause=", refusedCause, "false cause=");

    row("getFileSize",
        doOp("get_file_size",
             [](TComDevice& d) {
                 return QString::number(d.getFileSize(kMount, kProject, "take1.wav"));
             }),
        "DO;action:get_file_size;generic_uri:take1.wav;record_mount_point:usb;"
        "record_project:Show 12;",
        {{"get_file_size", "1048576"}}, "1048576", "-1", "-1");
    // Index, name and extension are sent as given, and the full path answered comes back as text.
    row("getRecordFullPath",
        doOp("get_record_fullpath",
             [](TComDevice& d) {
                 return text(d.getRecordFullPath(kMount, kProject, "12", "Take", "wav"));
             }),
        "DO;action:get_record_fullpath;record_extention:wav;record_index:12;"
        "record_mount_point:usb;record_project:Show 12;record_user_fname:Take;",
        {{"get_record_fullpath", "/mnt/usb/Show 12/Take_012.wav"}}, "/mnt/usb/Show 12/Take_012.wav",
        "", "");
    row("getPlaybackFullPath",
        doOp("get_playback_fullpath",
             [](TComDevice& d) {
                 return text(d.getPlaybackFullPath(kMount, kProject, "take1.wav"));
             }),
        "DO;action:get_playback_fullpath;generic_uri:take1.wav;record_mount_point:usb;"
        "record_project:Show 12;",
        {{"get_playback_fullpath", "/mnt/usb/Show 12/take1.wav"}}, "/mnt/usb/Show 12/take1.wav", "",
        "");

    const auto copyTo = doOp("record_copy_to", [](TComDevice& d) {
        return flag(d.recordCopyTo(kMount, kProject, "take1.wav"));
    });
    const char* copyToPayload = "DO;action:record_copy_to;generic_uri:take1.wav;"
                                "record_mount_point:usb;record_project:Show 12;";
    // Only "OK" counts as copied; no answer or an ERROR answer gives false.
    row("recordCopyTo", copyTo, copyToPayload, {{"record_copy_to", "OK"}}, t, f, f);
    row("recordCopyTo without answer", copyTo, copyToPayload, {}, f, f, f);
    row("recordCopyTo not copied", copyTo, copyToPayload, {{"record_copy_to", "ERROR"}}, f, f, f);
    // The destination goes out as generic_uri and the file name as record_user_fname.
    row("recordFileCopyTo",
        doOp("record_file_copy_to",
             [](TComDevice& d) {
                 return flag(d.recordFileCopyTo(kMount, kProject, "Take 1", "sdcard"));
             }),
        "DO;action:record_file_copy_to;generic_uri:sdcard;record_mount_point:usb;"
        "record_project:Show 12;record_user_fname:Take 1;",
        {{"record_file_copy_to", "OK"}}, t, f, f);
    row("recordCopyFrom",
        doOp("record_copy_from",
             [](TComDevice& d) { return flag(d.recordCopyFrom(kMount, kProject, "take1.wav")); }),
        "DO;action:record_copy_from;generic_uri:take1.wav;record_mount_point:usb;"
        "record_project:Show 12;",
        {{"record_copy_from", "OK"}}, t, f, f);
}

// Each scenario starts with a cause in the device object's own helper, which
// the operation must leave as it is (recorderState alone goes through it).
QString tst_DeviceRecorder::runScenario(const Operation& op, Scenario scenario,
                                        const FakeDevice::Values& reply)
{
    // Clearing scripts and refusals lets the three scenarios of one row run one after another on
    // the same fake device.
    m_dev->clearScripts();
    m_dev->clearRefusals();
    // A dummy request scripted to fail is sent through the model's own rpc helper, so that
    // helper's last cause holds kOwnCause before the operation runs.
    m_dev->on("DO", "prime").fail(kOwnCause);
    RpcParams prime(RpcParams::DoVerb);
    prime.setValue("action", "prime");
    m_device->rpc.call(prime, 5000);
    // The dummy request is cleared from the log, so operations counts only the operation's own
    // request.
    m_dev->clearRequests();

    const bool param = op.verb == "PARAM";
    switch (scenario) {
    case Answered:
        // PARAM scripts are keyed by the asked name with an empty action; DO scripts are keyed by
        // action.
        m_dev->on(op.verb, param ? "" : op.action, param ? op.action : "").reply(reply);
        break;
    case Refused:
        // A refused name comes back with its error text; a refused action with
        // "ERROR" and a cause.
        if (param)
            m_dev->refuseKey(op.target, "", op.action, kRefusal);
        else
            m_dev->on(op.verb, op.action).fail(kRefusal);
        break;
    case Dropped:
        m_dev->on(op.verb, param ? "" : op.action, param ? op.action : "").drop();
        break;
    }
    const QString result = op.run(*m_device);
    // ownHelper operations must end with an empty helper cause; all others must leave kOwnCause in
    // place.
    const std::string expectedCause = op.ownHelper ? std::string() : kOwnCause;
    // A changed cause replaces the result with a message naming that cause, so the row fails and
    // shows it.
    if (m_device->rpc.lastCause() != expectedCause)
        return QStringLiteral("own cause changed to ") + text(m_device->rpc.lastCause());
    return result;
}

void tst_DeviceRecorder::operations()
{
    QFETCH(Operation, op);
    QFETCH(QString, payload);
    QFETCH(FakeDevice::Values, reply);
    QFETCH(QString, answered);
    QFETCH(QString, refused);
    QFETCH(QString, dropped);
    // A row with an empty payload expects no request at all; any other row expects exactly one.
    const std::size_t sent = payload.isEmpty() ? 0 : 1;

    QCOMPARE(runScenario(op, Answered, reply), answered);
    QCOMPARE(m_dev->requests().size(), sent);
    // The one request must match the expected payload text exactly, key order included.
    if (sent)
        QCOMPARE(QString::fromStdString(payloadOf(m_dev->requests().front())), payload);

    QCOMPARE(runScenario(op, Refused, reply), refused);
    // A refused request is still sent once, the same count as when answered.
    QCOMPARE(m_dev->requests().size(), sent);

    // Last: the link stays down afterwards.
    QCOMPARE(runScenario(op, Dropped, reply), dropped);
    QCOMPARE(m_dev->requests().size(), sent);
    // After a dropped reply the facade must end up unconnected, and QTRY_COMPARE waits for that.
    // Rows that send nothing never touch the link.
    if (sent)
        QTRY_COMPARE(m_com->connectionState(), RpcConnection::UnconnectedState);

    // Without a facade nothing can be asked: the same failure values.
    TComDevice detached(nullptr);
    QCOMPARE(op.run(detached), dropped);
}

// The audio conversions may take the device minutes. A reply later than any
// default wait (five seconds, ended on the next one-second tick) still counts
// for them, while an ordinary request has given up by then.
void tst_DeviceRecorder::slowOperationsWaitLonger_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<FakeDevice::Values>("reply");
    QTest::addColumn<QString>("result");

    // getProjectPath gives up at the default wait and returns an empty text, although a reply is
    // scripted.
    QTest::newRow("getProjectPath gives up")
        << doOp("get_project_path",
                [](TComDevice& d) { return text(d.getProjectPath(kMount, kProject)); })
        << FakeDevice::Values{{"get_project_path", "/mnt"}} << QString();
    QTest::newRow("projectBuildWav waits") << doOp("project_build_wav", [](TComDevice& d) {
        return flag(d.projectBuildWav(kMount, kProject, kEdit));
    }) << FakeDevice::Values{} << "true";
    QTest::newRow("wavToData waits")
        << doOp("wav_to_data",
                [](TComDevice& d) { return text(d.wavToData(kMount, kProject, "Take 1")); })
        << FakeDevice::Values{{"project_wavmap", "Take 1.dat"}} << "Take 1.dat";
}

void tst_DeviceRecorder::slowOperationsWaitLonger()
{
    QFETCH(Operation, op);
    QFETCH(FakeDevice::Values, reply);
    QFETCH(QString, result);

    // The default wait of five seconds is certainly over by kPastDefaultMs,
    // and the reply comes later still.
    constexpr int kDefaultMs = TComDevice::RequestTimeoutMs;
    constexpr qint64 kPastDefaultMs = LinkTiming::latestEnd(kDefaultMs);
    // The script is keyed by action, and its reply is delayed beyond the default wait.
    m_dev->on("DO", op.action).reply(reply).delay(LinkTiming::lateReplyMs(kDefaultMs));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(op.run(*m_device), result);
    // A row that gives up must end close to the default wait: no more than 100 ms early and before
    // kPastDefaultMs. A row that waits must end only after kPastDefaultMs.
    if (result.isEmpty())
        QVERIFY2(clock.elapsed() >= kDefaultMs - 100 && clock.elapsed() < kPastDefaultMs,
                 qPrintable(QString::number(clock.elapsed())));
    else
        QVERIFY2(clock.elapsed() >= kPastDefaultMs, qPrintable(QString::number(clock.elapsed())));
    // One program request in either case, so nothing is resent after the default wait runs out.
    QCOMPARE(LinkCheck::programRequests(*m_dev), std::size_t(1));
}

// A device may split a long element list over partial replies; every chunk
// belongs to the list, in order. One request, sent as before.
void tst_DeviceRecorder::elementListKeepsEveryChunk_data()
{
    QTest::addColumn<QStringList>("chunks"); // the last one comes with "OK"
    QTest::addColumn<QStringList>("items");

    QTest::newRow("whole") << QStringList{"a.wav,b.wav"} << QStringList{"a.wav", "b.wav"};
    QTest::newRow("three chunks") << QStringList{"a.wav,b.wav", "c.wav", "d.wav"}
                                  << QStringList{"a.wav", "b.wav", "c.wav", "d.wav"};
    QTest::newRow("empty first chunk")
        << QStringList{"", "c.wav", "d.wav"} << QStringList{"c.wav", "d.wav"};
}

void tst_DeviceRecorder::elementListKeepsEveryChunk()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, items);

    // Keyed by the asked name, like the PARAM scripts in runScenario.
    FakeDevice::Script& script = m_dev->on("PARAM", "", "projet_element_list");
    // Every chunk but the last goes out as a partial reply, so a single chunk produces no partial
    // reply at all.
    for (int i = 0; i + 1 < chunks.size(); ++i)
        script.partial({{"projet_element_list", chunks[i].toStdString()}});
    script.reply({{"projet_element_list", chunks.last().toStdString()}});

    // "stale" must disappear, showing that the chunks replace the list rather than extend it.
    QStringList list{"stale"};
    QVERIFY(m_device->projectMarkList(kMount, kProject, kEdit, list));
    QCOMPARE(list, items);
    // The partial replies all answer one request; nothing is asked again between chunks.
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
}

// The sizes, indexes and counts the file operations answer are read as the
// device writes them: blanks and a sign before the digits, anything after
// them ignored. A value without digits is each operation's failure.
void tst_DeviceRecorder::numberReplies_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("number");

    QTest::newRow("leading blank") << QByteArray(" 12") << true << 12;
    QTest::newRow("plus sign") << QByteArray("+12") << true << 12;
    QTest::newRow("negative") << QByteArray("-3") << true << -3;
    QTest::newRow("trailing blank") << QByteArray("12 ") << true << 12;
    QTest::newRow("unit after the digits") << QByteArray("12MB") << true << 12;
    QTest::newRow("leading zeros") << QByteArray("0012") << true << 12;
    QTest::newRow("tab and fraction") << QByteArray("\t7.9") << true << 7;
    QTest::newRow("beyond int") << QByteArray("99999999999999999999") << true
                                << std::numeric_limits<int>::max();
    QTest::newRow("below int") << QByteArray("-99999999999999999999") << true
                               << std::numeric_limits<int>::min();
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("unit alone") << QByteArray("MB") << false << 0;
    QTest::newRow("lone sign") << QByteArray("-") << false << 0;
    QTest::newRow("blanks and sign") << QByteArray("  +") << false << 0;
    QTest::newRow("sign after blank") << QByteArray("- 3") << false << 0;
}

void tst_DeviceRecorder::numberReplies()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, isNumber);
    QFETCH(int, number);

    struct Reader
    {
        const char* action;
        // The value this reader returns when the reply has no digits.
        int failure;
        std::function<int(TComDevice&)> read;
    };
    // getRecordIndex fails as 0 and the other three as -1, matching the operations rows.
    const Reader readers[] = {
        {"get_project_size", -1, [](TComDevice& d) { return d.getProjectSize(kMount, kProject); }},
        {"delete_record_file", -1,
         [](TComDevice& d) { return d.deleteRecordFile(kMount, kProject, "take1.wav"); }},
        {"get_record_index", 0, [](TComDevice& d) { return d.getRecordIndex(kMount, kProject); }},
        {"get_file_size", -1,
         [](TComDevice& d) { return d.getFileSize(kMount, kProject, "take1.wav"); }},
    };
    QStringList expected;
    QStringList read;
    for (const Reader& reader : readers) {
        // Each reply carries the value under the reader's own action word.
        m_dev->on("DO", reader.action).reply({{reader.action, value.toStdString()}});
        const int wanted = isNumber ? number : reader.failure;
        expected << QStringLiteral("%1=%2").arg(reader.action).arg(wanted);
        read << QStringLiteral("%1=%2").arg(reader.action).arg(reader.read(*m_device));
    }
    // Compared as one list, so a mismatch shows every reader at once.
    QCOMPARE(read, expected);
    // One request per reader, four in all.
    QCOMPARE(m_dev->requests().size(), std::size_t(4));
}

QTEST_GUILESS_MAIN(tst_DeviceRecorder)
#include "tst_devicerecorder.moc"
