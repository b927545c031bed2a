// The demo device's recorder: three drives with free space, projects with
// recordings and playlists, and a recorder that records, plays and manages
// them, so that the recording, folder and editor pages show a lived-in device.
#include "DemoDevice.h"

#include "Conversions.h"
#include "FakeDevice.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Values = FakeDevice::Values;
using Request = FakeDevice::Request;

// Names the request value that picks a drive, matched against each Drive's key ("internal", "usb"
// or "sdram" here); drive(), path() and the copy handlers read it.
const std::string kMount = "record_mount_point";
const std::string kProject = "record_project";
// generic_uri carries a different thing per action: a file name for deletes, sizes and playback;
// the full path for record_start; the newline-joined playlist for save_playlist; and the
// destination drive key for copies.
const std::string kUri = "generic_uri";
// kRefused answers a well-formed request the device has no room for (project limit, drive space,
// nothing to copy); kUnknown answers a drive, project or file that cannot be found.
const std::string kRefused = "118-resource unavailable";
const std::string kUnknown = "200-unknown error";
// folder refuses a 51st project on a drive, and recordIndex answers 0 once a project holds 100
// takes.
constexpr int kMaxProjects = 50;
constexpr int kMaxTakes = 100;

struct Take
{
    std::string file;
    std::string index;
    std::string name;
    std::string duration; // hh:mm:ss
    std::string date;
    std::string time;
    std::string channels;

    // 16-bit stereo at 48 kHz: about 11 MB a minute.
    int seconds() const
    {
        // Anything other than exactly three colon-separated parts counts as 0 seconds; "00:12:41"
        // gives 0*3600 + 12*60 + 41 = 761.
        std::vector<std::string> parts;
        splitString(duration, parts, ":");
        return parts.size() == 3 ? toInt(parts[0]) * 3600 + toInt(parts[1]) * 60 + toInt(parts[2])
                                 : 0;
    }
    // Integer arithmetic: 761 s gives 761*11/60 = 139 MB, while "00:00:03" gives 33/60 = 0, which
    // the floor raises to 1, so every take counts at least 1 MB.
    int sizeMb() const { return std::max(1, seconds() * 11 / 60); }
    std::string entry() const
    {
        // Eight pipe-separated fields for records_list; the fourth is always "wav", whatever
        // extension the file name has.
        return file + '|' + index + '|' + name + "|wav|" + duration + '|' + date + '|' + time +
               '|' + channels;
    }
};

// The playlist holds take file names; savePlaylist keeps only names of the project's takes, and
// deleteFile and empty_record_dir prune it along with them.
struct Project
{
    std::string name;
    std::vector<Take> takes;
    std::vector<std::string> playlist; // files
};

// freeMb changes with recordings, copies, formats and unmounts, while totalMb stays fixed; the two
// action names answer free megabytes and percent free for this drive.
struct Drive
{
    std::string key;
    std::string freeAction;
    std::string percentAction;
    int freeMb;
    int totalMb;
    std::vector<Project> projects;
};

// Builds a take from a YYYYMMDD_HHMMSS stamp, which must have at least 15 characters for the
// substr calls; ("20240311_061502", 1, "Record", …) gives file "20240311_061502_001_Record.wav",
// index "001", date "2024-03-11" and time "06:15:02".
Take take(const char* stamp, int index, const char* name, const char* duration)
{
    char number[8];
    std::snprintf(number, sizeof number, "%03d", index);
    const std::string s = stamp; // YYYYMMDD_HHMMSS
    return Take{s + '_' + number + '_' + name + ".wav",
                number,
                name,
                duration,
                s.substr(0, 4) + '-' + s.substr(4, 2) + '-' + s.substr(6, 2),
                s.substr(9, 2) + ':' + s.substr(11, 2) + ':' + s.substr(13, 2),
                "2"};
}

// Answers the recorder's DO actions through lambdas that capture this, so it must outlive the
// device's scripts; a recording runs get_record_index, then get_record_fullpath, then
// record_start, then record_stop.
class DemoRecorder
{
public:
    DemoRecorder();

    void install(FakeDevice& device);

private:
    Drive* drive(const Request& r);
    Project* project(const Request& r);
    Values folder(const Request& r);
    Values recordIndex(const Request& r);
    Values recordPath(const Request& r);
    Values recordStart(const Request& r);
    Values recordStop();
    Values deleteFile(const Request& r);
    Values savePlaylist(const Request& r);
    void announce(const std::string& state);
    void serveList(FakeDevice& device, const Request& r);
    // Formatting, repairing and ejecting drives, copies between drives, FTP.
    void installDriveActions(FakeDevice& device);
    void runDriveAction(FakeDevice& device, const Request& r);
    void installTransfers(FakeDevice& device);
    Values copyTakes(const Request& r, bool wholeProject);
    // Static: joins the media root, drive key, project name and file from the request without
    // checking that any of them exists.
    static std::string path(const Request& r, const std::string& file);

    // Drive* and Project* from drive() and project() point into these vectors, so they hold only
    // within one handler; a push_back or erase can move the elements.
    std::vector<Drive> m_drives;
    // Set by install; announce and recordStop write through it, so neither may run before install.
    FakeDevice* m_device = nullptr;
    // The recording the device was asked to name and then to start.
    std::string m_nextPath;
    // Filled by recordPath and consumed by recordStop; drive and project are kept by name because
    // the vectors may change in between.
    Take m_nextTake;
    std::string m_nextDrive;
    std::string m_nextProject;
    // Blocks a second record_start and stops the playback actions from changing the announced
    // state while a recording runs.
    bool m_recording = false;
    QElapsedTimer m_clock;
    // The last FTP send, which keeps the transfer busy for a while.
    QElapsedTimer m_ftpClock;
};

// Free space is set by hand rather than derived from the takes; usb and sdram each start with an
// empty Default project.
DemoRecorder::DemoRecorder()
{
    Project morning{"Morning Show",
                    {take("20240311_061502", 1, "Record", "00:12:41"),
                     take("20240311_063844", 2, "Record", "00:03:05"),
                     take("20240312_061130", 3, "Interview", "00:21:17"),
                     take("20240312_070245", 4, "Record", "00:00:48"),
                     take("20240313_060958", 5, "Traffic", "00:01:30")},
                    {}};
    // The playlist refers to takes by file name, so it is filled after the takes exist: the
    // Interview take first, then the first Record take.
    morning.playlist = {morning.takes[2].file, morning.takes[0].file};
    Project interviews{"Interviews",
                       {take("20240305_140211", 1, "Mayor", "00:18:02"),
                        take("20240306_101530", 2, "Coach", "00:07:44"),
                        take("20240307_163005", 3, "Harbour_Festival_Listener_Calls", "00:26:09")},
                       {}};
    interviews.playlist = {interviews.takes[1].file};
    Project defaults{"Default", {take("20240301_090000", 1, "Record", "00:00:30")}, {}};
    Project field{"Field Tapes",
                  {take("20240309_113015", 1, "Stadium", "01:02:11"),
                   take("20240309_125540", 2, "Crowd", "00:04:20")},
                  {}};
    // On internal, 11832*100/15360 = 77 percent free is what the percent action answers.
    m_drives = {
        {"internal",
         "get_freespace_record",
         "get_freespace_p_record",
         11832,
         15360,
         {defaults, morning, interviews}},
        {"usb",
         "get_freespace_usb",
         "get_freespace_p_usb",
         3540,
         7680,
         {Project{"Default", {}, {}}, field}},
        {"sdram",
         "get_freespace_sdcard",
         "get_freespace_p_sdcard",
         29850,
         30720,
         {Project{"Default", {}, {}}}},
    };
}

// Linear search on an exact key; an unknown or missing mount value gives nullptr, which every
// caller turns into a refusal.
Drive* DemoRecorder::drive(const Request& r)
{
    const std::string key = r.value(kMount);
    for (Drive& d : m_drives)
        if (d.key == key)
            return &d;
    return nullptr;
}

// Needs both the drive and an exact, case-sensitive project name; either missing gives nullptr.
Project* DemoRecorder::project(const Request& r)
{
    Drive* d = drive(r);
    if (!d)
        return nullptr;
    const std::string name = r.value(kProject);
    for (Project& p : d->projects)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::string DemoRecorder::path(const Request& r, const std::string& file)
{
    return demoMediaRoot().toStdString() + '/' + r.value(kMount) + '/' + r.value(kProject) + '/' +
           file;
}

// "test" and "create" both leave a project that can take a recording; only
// a full drive refuses a new one.
Values DemoRecorder::folder(const Request& r)
{
    // An unknown drive or an empty project name is refused with kUnknown; an existing project is
    // answered as success and left unchanged.
    Drive* d = drive(r);
    if (!d || r.value(kProject).empty())
        return FakeDevice::refusal(kUnknown);
    if (project(r))
        return {};
    if (int(d->projects.size()) >= kMaxProjects)
        return FakeDevice::refusal(kRefused);
    d->projects.push_back(Project{r.value(kProject), {}, {}});
    return {};
}

Values DemoRecorder::recordIndex(const Request& r)
{
    // The next index is one more than the highest present, starting at 1, so gaps left by
    // deletions are not reused; Morning Show's 001–005 give 6. An unknown or full project gives 0.
    const Project* p = project(r);
    int next = 0;
    if (p && int(p->takes.size()) < kMaxTakes) {
        next = 1;
        for (const Take& t : p->takes)
            next = std::max(next, toInt(t.index) + 1);
    }
    return {{"get_record_index", toString(next)}};
}

Values DemoRecorder::recordPath(const Request& r)
{
    if (!project(r))
        return FakeDevice::refusal(kUnknown);
    const QDateTime now = QDateTime::currentDateTime();
    const std::string stamp = now.toString(QStringLiteral("yyyyMMdd_HHmmss")).toStdString();
    const std::string name = r.value("record_user_fname");
    // take() pads the index field, but the file name is then rebuilt from the request's own index
    // text and extension, so the answered path matches what the caller asked for.
    m_nextTake = take(stamp.c_str(), toInt(r.value("record_index")), name.c_str(), "00:00:00");
    m_nextTake.file =
        stamp + '_' + r.value("record_index") + '_' + name + '.' + r.value("record_extention");
    // The pending recording is remembered here; a later get_record_fullpath replaces it before any
    // start.
    m_nextDrive = r.value(kMount);
    m_nextProject = r.value(kProject);
    m_nextPath = path(r, m_nextTake.file);
    return {{"get_record_fullpath", m_nextPath}};
}

Values DemoRecorder::recordStart(const Request& r)
{
    // record_start must carry exactly the last answered path; it is refused while recording, and
    // after a stop too, because recordStop clears m_nextPath.
    if (m_recording || m_nextPath.empty() || r.value(kUri) != m_nextPath)
        return FakeDevice::refusal(kUnknown);
    m_recording = true;
    m_clock.start();
    announce("rec");
    return {};
}

// The new recording joins its project when it ends, with the time it ran.
Values DemoRecorder::recordStop()
{
    // A stop with nothing recording only resets the readable state and sends no rec_status event.
    if (!m_recording) {
        m_device->setParam("audio", "", "recorder_state", "stopped");
        return {};
    }
    announce("stopped");
    m_recording = false;
    std::string duration;
    // Whole seconds, never under 1: 2500 ms elapsed gives 2 seconds.
    secondsToHms(quint64(std::max<qint64>(1, m_clock.elapsed() / 1000)), duration);
    m_nextTake.duration = duration;
    // If the drive or project was deleted, formatted or unmounted meanwhile, the take joins
    // nothing, yet a matching drive still loses the take's size.
    for (Drive& d : m_drives) {
        if (d.key != m_nextDrive)
            continue;
        for (Project& p : d.projects)
            if (p.name == m_nextProject)
                p.takes.push_back(m_nextTake);
        // Clamped at 0 so a long take on a nearly full drive cannot drive free space negative.
        d.freeMb = std::max(0, d.freeMb - m_nextTake.sizeMb());
    }
    m_nextPath.clear();
    return {};
}

Values DemoRecorder::deleteFile(const Request& r)
{
    Project* p = project(r);
    if (!p)
        return FakeDevice::refusal(kUnknown);
    const std::string file = r.value(kUri);
    // Every take with that name is removed and the count answered, 0 when none matched; the name
    // also leaves the playlist.
    const auto gone = std::remove_if(p->takes.begin(), p->takes.end(),
                                     [&](const Take& t) { return t.file == file; });
    const int removed = int(p->takes.end() - gone);
    p->takes.erase(gone, p->takes.end());
    p->playlist.erase(std::remove(p->playlist.begin(), p->playlist.end(), file), p->playlist.end());
    return {{"delete_record_file", toString(removed)}};
}

// The playlist arrives as its files, each followed by a line break; files
// that are no takes of the project are not kept.
Values DemoRecorder::savePlaylist(const Request& r)
{
    Project* p = project(r);
    if (!p)
        return FakeDevice::refusal(kUnknown);
    std::vector<std::string> files;
    // Empty pieces, such as after a trailing line break, match no take and are dropped; order and
    // repeats of known files are kept.
    splitString(r.value(kUri), files, "\n");
    p->playlist.clear();
    for (const std::string& file : files) {
        const bool known = std::any_of(p->takes.begin(), p->takes.end(),
                                       [&](const Take& t) { return t.file == file; });
        if (known)
            p->playlist.push_back(file);
    }
    return {{"save_playlist", "OK"}};
}

// The recorder's state as the device reads it back, and its event to every
// client that listens.
void DemoRecorder::announce(const std::string& state)
{
    // Sets the state that GET reads back, then pushes the same state as an event.
    m_device->setParam("audio", "", "recorder_state", state);
    m_device->sendEvent("rec_status", {{"state", state}});
}

// The drive lists are PARAM LIST requests that the fake device answers from
// its table; the value is put there just before, for the drive and project asked.
void DemoRecorder::serveList(FakeDevice& device, const Request& r)
{
    // Runs for every received request through the connection in install; only a general PARAM LIST
    // naming exactly one list is handled, and anything else is left to the table.
    if (r.verb != "PARAM" || r.target != "general" || r.params.lists.size() != 1)
        return;
    const std::string& list = r.params.lists.front();
    std::vector<std::string> items;
    if (list == "project_list") {
        if (const Drive* d = drive(r))
            for (const Project& p : d->projects)
                items.push_back(p.name);
    } else if (list == "records_list") {
        if (const Project* p = project(r))
            for (const Take& t : p->takes)
                items.push_back(t.entry());
    } else if (list == "records_plist") {
        if (const Project* p = project(r))
            items = p->playlist;
    } else {
        return;
    }
    std::string joined;
    joinList(items, joined);
    // An unknown drive or project joins an empty item list, so the list is answered empty rather
    // than refused.
    device.setParam("general", "", list, joined);
}

void DemoRecorder::install(FakeDevice& device)
{
    // Must come first: announce and recordStop use m_device, and the first state read must find
    // "stopped".
    m_device = &device;
    device.setParam("audio", "", "recorder_state", "stopped");
    for (const Drive& d : m_drives) {
        const std::string key = d.key;
        // The lambdas capture the drive key rather than a pointer and search on each call, so
        // answers follow the current freeMb and survive vector changes.
        device.on("DO", d.freeAction).compute([this, key](const Request&) {
            for (const Drive& x : m_drives)
                if (x.key == key)
                    return Values{{x.freeAction, toString(x.freeMb)}};
            return Values{};
        });
        device.on("DO", d.percentAction).compute([this, key](const Request&) {
            for (const Drive& x : m_drives)
                if (x.key == key)
                    return Values{{x.percentAction, toString(x.freeMb * 100 / x.totalMb)}};
            return Values{};
        });
    }
    device.on("DO", "get_record_folder").compute([this](const Request& r) { return folder(r); });
    device.on("DO", "get_record_index").compute([this](const Request& r) {
        return recordIndex(r);
    });
    device.on("DO", "get_record_fullpath").compute([this](const Request& r) {
        return recordPath(r);
    });
    // An empty uri names the project's folder.
    device.on("DO", "get_playback_fullpath").compute([this](const Request& r) {
        const Project* p = project(r);
        const std::string file = r.value(kUri);
        // With an empty uri, path() ends in "/" after the project name, which is the folder's
        // path.
        const bool known =
            p && (file.empty() || std::any_of(p->takes.begin(), p->takes.end(),
                                              [&](const Take& t) { return t.file == file; }));
        if (!known)
            return FakeDevice::refusal(kUnknown);
        return Values{{"get_playback_fullpath", path(r, file)}};
    });
    device.on("DO", "record_start").compute([this](const Request& r) { return recordStart(r); });
    device.on("DO", "record_stop").compute([this](const Request&) { return recordStop(); });
    // Playback keeps no position of its own; each action only announces the state paired with it.
    const std::pair<const char*, const char*> transport[] = {{"playback_start", "play"},
                                                             {"playback_stop", "stopped"},
                                                             {"playback_pause", "play_paused"},
                                                             {"playback_unpause", "play"}};
    for (const auto& step : transport) {
        const std::string state = step.second;
        device.on("DO", step.first).compute([this, state](const Request&) {
            if (!m_recording)
                announce(state);
            return Values{};
        });
    }
    device.on("DO", "delete_record_file").compute([this](const Request& r) {
        return deleteFile(r);
    });
    device.on("DO", "empty_record_dir").compute([this](const Request& r) {
        Project* p = project(r);
        if (!p)
            return FakeDevice::refusal(kUnknown);
        p->takes.clear();
        p->playlist.clear();
        return Values{{"empty_record_dir", "OK"}};
    });
    device.on("DO", "delete_record_dir").compute([this](const Request& r) {
        Drive* d = drive(r);
        const Project* p = project(r);
        if (!d || !p)
            return FakeDevice::refusal(kUnknown);
        // The position comes from the pointer difference, valid because project() searched this
        // same drive's vector.
        d->projects.erase(d->projects.begin() + (p - d->projects.data()));
        return Values{{"delete_record_dir", "OK"}};
    });
    device.on("DO", "save_playlist").compute([this](const Request& r) { return savePlaylist(r); });
    device.on("DO", "get_file_size").compute([this](const Request& r) {
        if (const Project* p = project(r))
            for (const Take& t : p->takes)
                if (t.file == r.value(kUri))
                    return Values{{"get_file_size", toString(t.sizeMb())}};
        return FakeDevice::refusal(kUnknown);
    });
    device.on("DO", "get_project_size").compute([this](const Request& r) {
        const Project* p = project(r);
        if (!p)
            return FakeDevice::refusal(kUnknown);
        int total = 0;
        for (const Take& t : p->takes)
            total += t.sizeMb();
        return Values{{"get_project_size", toString(total)}};
    });
    // Uses a fixed /media/ prefix rather than demoMediaRoot and checks neither drive nor project.
    device.on("DO", "get_project_path").compute([](const Request& r) {
        return Values{{"get_project_path", "/media/" + r.value(kMount) + '/' + r.value(kProject)}};
    });
    // Every project starts with the editor's default edit project.
    device.on("DO", "project_list").compute([](const Request&) {
        return Values{{"project_list", "zel.prjt|"}};
    });
    // serveList fills the table on every request so that the device's own table lookup finds the
    // fresh list.
    QObject::connect(&device, &FakeDevice::requestReceived, &device,
                     [this, &device](qint32) { serveList(device, device.lastRequest()); });
    installDriveActions(device);
    installTransfers(device);
}

// ---- Drive actions -----------------------------------------------------------------

struct DriveWork
{
    const char* action;
    const char* drive;
    int seconds;
};

// Seconds each action keeps the drive busy; repairs change no state, only formats and unmounts do.
const DriveWork kDriveWork[] = {
    {"format_usb", "usb", 4},  {"format_sdcard", "sdram", 4},  {"format_internal", "internal", 6},
    {"repair_usb", "usb", 2},  {"repair_sdcard", "sdram", 2},  {"repair_internal", "internal", 3},
    {"unmount_usb", "usb", 1}, {"unmount_sdcard", "sdram", 1},
};

// The device works on the drive for a few seconds, telling its progress once
// a second, and answers when done. The replies are written by hand: a script
// answers at once or after one delay, not in steps.
void DemoRecorder::installDriveActions(FakeDevice& device)
{
    // noReply keeps the device from answering, so the timers in runDriveAction send every reply.
    for (const DriveWork& work : kDriveWork)
        device.on("DO", work.action).noReply();
    // A second connection on the same signal; runDriveAction ignores any request that is not one
    // of kDriveWork's actions.
    QObject::connect(&device, &FakeDevice::requestReceived, &device,
                     [this, &device](qint32) { runDriveAction(device, device.lastRequest()); });
}

void DemoRecorder::runDriveAction(FakeDevice& device, const Request& r)
{
    if (r.verb != "DO")
        return;
    const DriveWork* work = nullptr;
    for (const DriveWork& w : kDriveWork)
        if (r.action == w.action)
            work = &w;
    if (!work)
        return;
    const qint32 id = r.id;
    // One progress frame per whole second before the end: format_internal (6 s) sends 16, 33, 50,
    // 66 and 83 percent at seconds 1–5, while an unmount (1 s) sends none, only the final reply.
    for (int second = 1; second < work->seconds; ++second) {
        RpcParams progress(RpcParams::DoVerb);
        progress.setValue("return", "PROGRESS", RpcParams::Replace, ',');
        progress.setValue("progress", toString(second * 100 / work->seconds), RpcParams::Replace,
                          ',');
        // With the device as context, Qt drops pending timers when the device is destroyed;
        // progress is captured by value.
        QTimer::singleShot(second * 1000, &device, [&device, id, progress] {
            device.sendRaw(FakeDevice::frame(id, RpcMessage::ReplyMessage, progress));
        });
    }
    const std::string action = work->action;
    const std::string key = work->drive;
    // The drive changes only when this final timer fires, so lists read during the work still show
    // the old contents.
    QTimer::singleShot(work->seconds * 1000, &device, [this, &device, id, action, key] {
        for (Drive& d : m_drives) {
            if (d.key != key)
                continue;
            if (action.rfind("format_", 0) == 0) {
                // A format leaves one empty Default project and total minus 1 percent free:
                // internal gets 15360 - 153 = 15207 MB.
                d.projects = {Project{"Default", {}, {}}};
                d.freeMb = d.totalMb - d.totalMb / 100;
            } else if (action.rfind("unmount_", 0) == 0) {
                // An unmounted drive shows no projects and 0 MB free until the recorder is
                // rebuilt.
                d.projects.clear();
                d.freeMb = 0;
            }
        }
        RpcParams done(RpcParams::DoVerb);
        done.setValue("return", "OK", RpcParams::Replace, ',');
        done.setValue(action, "OK", RpcParams::Replace, ',');
        device.sendRaw(FakeDevice::frame(id, RpcMessage::ReplyMessage, done));
    });
}

// ---- Copies and FTP ----------------------------------------------------------------

// Copies the take (or every take of the project) into the project of the same
// name on the drive that generic_uri names, if that drive has the room.
Values DemoRecorder::copyTakes(const Request& r, bool wholeProject)
{
    // The destination is the drive named in generic_uri and must differ from the source mount;
    // otherwise the request is refused.
    const Project* from = project(r);
    Drive* to = nullptr;
    for (Drive& d : m_drives)
        if (d.key == r.value(kUri) && d.key != r.value(kMount))
            to = &d;
    if (!from || !to)
        return FakeDevice::refusal(kUnknown);
    std::vector<Take> takes;
    for (const Take& t : from->takes)
        if (wholeProject || t.file == r.value("record_user_fname"))
            takes.push_back(t);
    int size = 0;
    for (const Take& t : takes)
        size += t.sizeMb();
    // Refused when nothing matched or the destination lacks room; Stadium at 01:02:11 is
    // 3731*11/60 = 684 MB.
    if (takes.empty() || size > to->freeMb)
        return FakeDevice::refusal(kRefused);
    // Takes merge into the project of the same name, created when missing, without the project
    // limit; copying twice appends the takes twice.
    auto target = std::find_if(to->projects.begin(), to->projects.end(),
                               [&](const Project& p) { return p.name == from->name; });
    if (target == to->projects.end())
        target = to->projects.insert(to->projects.end(), Project{from->name, {}, {}});
    for (const Take& t : takes)
        target->takes.push_back(t);
    to->freeMb -= size;
    // The answer is keyed by whichever copy action was asked.
    return {{r.action, "OK"}};
}

void DemoRecorder::installTransfers(FakeDevice& device)
{
    device.on("DO", "record_file_copy_to").compute([this](const Request& r) {
        return copyTakes(r, false);
    });
    device.on("DO", "record_copy_to").compute([this](const Request& r) {
        return copyTakes(r, true);
    });
    // An FTP transfer keeps the device busy for five seconds.
    device.on("DO", "send").compute([this](const Request& r) {
        // The clock stays invalid until the first accepted send; within 5000 ms of it any send is
        // refused busy, even for another project, before the project is checked.
        if (m_ftpClock.isValid() && m_ftpClock.elapsed() < 5000)
            return FakeDevice::refusal("115-resource busy");
        if (!project(r))
            return FakeDevice::refusal("004-invalid file");
        // Restarted only by an accepted send, so refused sends do not extend the busy time.
        m_ftpClock.start();
        return Values{};
    });
}

} // namespace

void loadDemoRecorder(FakeDevice& device)
{
    // The recorder lives as long as the device: its scripts and connection
    // capture it.
    auto* recorder = new DemoRecorder;
    // The recorder is deleted when the device is destroyed, so the handlers capturing it never run
    // after it is gone.
    QObject::connect(&device, &QObject::destroyed, [recorder] { delete recorder; });
    recorder->install(device);

    // The recorder configuration the UI keeps in the device's database.
    const std::pair<const char*, const char*> config[] = {
        {"media_dest", "internal"}, {"project", "Morning Show"}, {"filename", "Record"},
        {"autorecord", "off"},      {"media_src", "stream1"},    {"format", "wav"},
        {"is_ftp", "off"},          {"is_editor_mode", "off"},
    };
    // Written to the device's db target, which the recorder handlers above never read.
    for (const auto& pair : config)
        device.setParam("db", "", pair.first, pair.second);
}
