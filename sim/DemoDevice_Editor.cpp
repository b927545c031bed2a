// The demo device's editor side: it turns a recording into a peak file (in
// the local folder that stands for its drives, which is also the folder it
// reports for a project), keeps edit projects with their tracks, marks,
// separators and source, applies the editor's edits and builds a project's
// audio file.
#include "DemoDevice.h"

#include "Conversions.h"
#include "FakeDevice.h"
#include "PeakFileWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Values = FakeDevice::Values;
using Request = FakeDevice::Request;

// Names of request fields that the handlers read. kMount and kProject together select a project
// folder, and kUri selects a project within that folder.
const std::string kMount = "record_mount_point";
const std::string kProject = "record_project";
const std::string kUri = "generic_uri";
const std::string kElement = "project_element";
const std::string kTracks = "project_element_tracks";
const std::string kMarks = "project_element_marks";
const std::string kSeparators = "project_separators";
const std::string kElementList = "projet_element_list";
const std::string kDefaultProject = "zel.prjt";
const std::string kPeakSuffix = ".dat";
const std::string kUnknown = "200-unknown error";
const std::string kRefused = "118-resource unavailable";
// Positions are counted in samples at 48 samples per ms, so one second is 48000 samples.
constexpr qint64 kSamplesPerMs = 48;
// A recording the demo's lists do not name gets this length.
constexpr qint64 kDefaultLengthMs = 60000;

Values failure(const std::string& cause = kUnknown)
{
    return FakeDevice::refusal(cause);
}

// Digits only, as positions travel.
bool readSamples(const std::string& text, qint64& value)
{
    // The limit of 15 digits keeps value*10 inside qint64. Empty text, a sign or any other
    // non-digit is rejected. On failure value may already be partly written.
    if (text.empty() || text.size() > 15)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string decimal(qint64 value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

// "mm:ss:zzz" as the editor sends it.
std::string clock(qint64 samples)
{
    // Minutes wrap at 60, so hours are dropped. For example, 576000 samples is 12000 ms, which
    // gives "00:12:000".
    const qint64 ms = samples / kSamplesPerMs;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%03lld",
                  static_cast<long long>((ms / 60000) % 60),
                  static_cast<long long>((ms / 1000) % 60), static_cast<long long>(ms % 1000));
    return text;
}

// A name that stays inside its folder.
bool isPlainName(const std::string& name)
{
    // Checked before a name becomes part of a file path: no separator and no "..".
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

// One piece of a source recording. start and end are sample positions in that source, and the
// piece takes end-start samples on the project time line.
struct Track
{
    std::string source;
    std::string wavmap;
    std::string channel;
    qint64 start = 0;
    qint64 end = 0;

    // Seven fields separated by '|'. For start 576000 and end 4560000 the last two fields are
    // "00:12:000|01:35:000".
    std::string item() const
    {
        return source + '|' + wavmap + '|' + channel + '|' + decimal(start) + '|' + decimal(end) +
               '|' + clock(start) + '|' + clock(end);
    }
};

struct EditProject
{
    std::vector<Track> tracks;
    // Positions here are counted on the project time line, which is why deleteSpan shifts them.
    std::vector<qint64> marks;      // project time line, samples, ascending
    // Positions here are counted on the source, so deleteSpan leaves separators as they are.
    std::vector<qint64> separators; // the source, samples, ascending
    std::string sourceUri;
    std::string sourceChannel;
    std::string sourceWavmap;
};

// For 2880000 samples this gives "|||2880000||60000|", with the second number in ms.
std::string markItem(qint64 samples)
{
    return "|||" + decimal(samples) + "||" + decimal(samples / kSamplesPerMs) + '|';
}

void insertSorted(std::vector<qint64>& list, qint64 value)
{
    // upper_bound places a duplicate after the equal values already present, so the list stays
    // ascending.
    list.insert(std::upper_bound(list.begin(), list.end(), value), value);
}

// Keeps every edit project in memory, keyed by drive and folder and then by project file name. It
// answers the editor's DO requests and, on each request received, refreshes the element list and
// notes playback starts.
class DemoEditor
{
public:
    DemoEditor();
    void install(FakeDevice& device);

private:
    using Key = std::pair<std::string, std::string>; // drive, project folder

    static Key folderOf(const Request& r) { return {r.value(kMount), r.value(kProject)}; }
    EditProject* find(const Request& r);
    EditProject& open(const Request& r);
    QString peakFolder(const Key& folder) const;
    bool makePeakFile(const Key& folder, const std::string& recording, std::string& peak);
    qint64 recordingLengthMs(const std::string& recording, int& channels) const;

    Values wavToData(const Request& r);
    Values openData(const Request& r);
    Values projectList(const Request& r);
    Values setSource(const Request& r);
    Values getSource(const Request& r);
    Values add(const Request& r);
    Values remove(const Request& r);
    Values deleteSpan(const Request& r);
    Values buildWav(const Request& r);
    void serveElementList(const Request& r);
    void notePlayback(const Request& r);

    FakeDevice* m_device = nullptr;
    std::map<Key, std::map<std::string, EditProject>> m_projects;
    // Together with m_playClock, this gives the position that set_mark reports.
    qint64 m_playStart = 0;
    QElapsedTimer m_playClock;
};

DemoEditor::DemoEditor()
{
    // A project cut from the interview of the morning show: two tracks, a
    // mark between them, and a separator on the source.
    const std::string interview = "20240312_061130_003_Interview.wav";
    EditProject cut;
    cut.sourceUri = interview;
    cut.sourceChannel = "0";
    cut.sourceWavmap = interview + kPeakSuffix;
    // One second in samples (48000).
    const qint64 s = kSamplesPerMs * 1000;
    cut.tracks = {{interview, cut.sourceWavmap, "0", 12 * s, 95 * s},
                  {interview, cut.sourceWavmap, "1", 240 * s, 330 * s}};
    cut.marks = {60 * s, 83 * s};
    cut.separators = {12 * s, 95 * s, 240 * s};
    // Seeds the "Morning Show" folder on the "internal" drive with the default project, the cut
    // and an empty "002.prjt".
    auto& morning = m_projects[{"internal", "Morning Show"}];
    morning[kDefaultProject] = EditProject();
    morning["001.prjt"] = cut;
    morning["002.prjt"] = EditProject();
}

EditProject* DemoEditor::find(const Request& r)
{
    // An unknown folder or project yields null, except the default project, which open creates on
    // demand. That is how every folder has it.
    const auto folder = m_projects.find(folderOf(r));
    if (folder == m_projects.end())
        return r.value(kUri) == kDefaultProject ? &open(r) : nullptr;
    const auto project = folder->second.find(r.value(kUri));
    if (project == folder->second.end())
        return r.value(kUri) == kDefaultProject ? &open(r) : nullptr;
    return &project->second;
}

// Every folder has the default project; others exist once made.
EditProject& DemoEditor::open(const Request& r)
{
    // operator[] creates the folder and the project when they are missing. setSource and
    // project_new rely on this.
    return m_projects[folderOf(r)][r.value(kUri)];
}

QString DemoEditor::peakFolder(const Key& folder) const
{
    // Gives demoMediaRoot/drive/folder. makePeakFile checks the drive and folder names with
    // isPlainName before building this path.
    return demoMediaRoot() + QLatin1Char('/') + QString::fromStdString(folder.first) +
           QLatin1Char('/') + QString::fromStdString(folder.second);
}

// The length the folder page last listed for the recording, so that the
// editor shows what the folder page showed.
qint64 DemoEditor::recordingLengthMs(const std::string& recording, int& channels) const
{
    // Two channels unless a matching list entry says 1.
    channels = 2;
    std::vector<std::string> entries;
    splitList(m_device->param("general", "", "records_list"), entries);
    for (const std::string& entry : entries) {
        std::vector<std::string> parts;
        splitString(entry, parts, "|");
        // Uses only entries with eight '|' fields whose first field is the recording. Field 4 is
        // the duration as h:m:s and field 7 is the channel count.
        if (parts.size() != 8 || parts[0] != recording)
            continue;
        std::vector<std::string> hms;
        splitString(parts[4], hms, ":");
        // A malformed duration ends the search, and the default length applies.
        if (hms.size() != 3)
            break;
        channels = parts[7] == "1" ? 1 : 2;
        // For example, "00:02:05" is 125 s, which gives 125000 ms. A zero duration is raised to
        // 1000 ms.
        const qint64 seconds = toInt(hms[0]) * 3600LL + toInt(hms[1]) * 60LL + toInt(hms[2]);
        return std::max<qint64>(1, seconds) * 1000;
    }
    return kDefaultLengthMs;
}

bool DemoEditor::makePeakFile(const Key& folder, const std::string& recording, std::string& peak)
{
    if (!isPlainName(folder.first) || !isPlainName(folder.second) || !isPlainName(recording))
        return false;
    const QString dir = peakFolder(folder);
    const QString name = QString::fromStdString(recording + kPeakSuffix);
    peak = (dir + QLatin1Char('/') + name).toStdString();
    // A peak file that already exists is reused. peak is set to its path either way.
    if (QFileInfo(dir + QLatin1Char('/') + name).isFile())
        return true;
    int channels = 2;
    const qint64 length = recordingLengthMs(recording, channels);
    // The folder is made first, and the peak file is written only if that succeeds.
    return QDir().mkpath(dir) &&
           writeSyntheticPeakFile(dir, name, length, peakfile::kLevelCount, nullptr, channels);
}

Values DemoEditor::wavToData(const Request& r)
{
    const std::string recording = r.value("record_user_fname");
    std::string peak;
    // Only the "wav" extension is accepted.
    if (r.value("record_extention") != "wav" || !makePeakFile(folderOf(r), recording, peak))
        return failure();
    return {{"wav_to_data", "OK"}, {"project_wavmap", peak}};
}

// The folder page asks whether a recording's peak file is ready.
Values DemoEditor::openData(const Request& r)
{
    // Other file types get an empty answer.
    if (r.value("type") != "dat")
        return {};
    const std::string file = r.value("record_user_fname");
    const bool ready = isPlainName(file) && QFileInfo(peakFolder(folderOf(r)) + QLatin1Char('/') +
                                                      QString::fromStdString(file))
                                                .isFile();
    return {{"state", ready ? "processed" : "unprocessed"}};
}

Values DemoEditor::projectList(const Request& r)
{
    // The default project comes first, then the rest in map order, each followed by '|'. For the
    // seeded folder this gives "zel.prjt|001.prjt|002.prjt|".
    std::string list = kDefaultProject + '|';
    const auto folder = m_projects.find(folderOf(r));
    if (folder != m_projects.end())
        for (const auto& project : folder->second)
            if (project.first != kDefaultProject)
                list += project.first + '|';
    return {{"project_list", list}};
}

Values DemoEditor::setSource(const Request& r)
{
    if (r.value(kUri).empty())
        return failure();
    // Uses open rather than find, so setting a source on a project that does not exist creates it.
    EditProject& project = open(r);
    project.sourceUri = r.value(kElement);
    project.sourceChannel = r.value("project_channel");
    project.sourceWavmap = r.value("project_wavmap");
    return {};
}

Values DemoEditor::getSource(const Request& r)
{
    const EditProject* project = find(r);
    if (!project)
        return failure();
    // A project without a source gets an empty answer rather than a failure.
    if (project->sourceUri.empty())
        return {};
    return {{kUri, project->sourceUri},
            {"project_wavmap", project->sourceWavmap},
            {"project_channel", project->sourceChannel}};
}

Values DemoEditor::add(const Request& r)
{
    EditProject* project = find(r);
    qint64 start = 0;
    if (!project || !readSamples(r.value("project_value_start"), start))
        return failure();
    const std::string kind = r.value(kElement);
    // Marks and separators need only a start. A track also needs an end after its start and a
    // plain peak-file name.
    if (kind == kMarks) {
        insertSorted(project->marks, start);
    } else if (kind == kSeparators) {
        insertSorted(project->separators, start);
    } else if (kind == kTracks) {
        Track track{r.value("record_source"), r.value("project_wavmap"), r.value("project_channel"),
                    start, 0};
        if (!readSamples(r.value("project_value_end"), track.end) || track.end <= start ||
            !isPlainName(track.wavmap))
            return failure();
        project->tracks.push_back(track);
    } else {
        return failure();
    }
    return {};
}

Values DemoEditor::remove(const Request& r)
{
    EditProject* project = find(r);
    if (!project)
        return failure();
    // record_index is 1-based, so 1 removes the first element.
    const int index = toInt(r.value("record_index"));
    const std::string kind = r.value(kElement);
    std::vector<qint64>* list = kind == kMarks        ? &project->marks
                                : kind == kSeparators ? &project->separators
                                                      : nullptr;
    // Tracks are handled before the list check because list is null for tracks.
    if (kind == kTracks && index >= 1 && index <= int(project->tracks.size())) {
        project->tracks.erase(project->tracks.begin() + (index - 1));
        return {};
    }
    if (!list || index < 1 || index > int(list->size()))
        return failure();
    list->erase(list->begin() + (index - 1));
    return {};
}

// Cuts the span [hstart, hend) out of the project's time line: tracks lose
// the part inside it (one split in two when the span lies within it), marks
// inside go, marks after it move up.
Values DemoEditor::deleteSpan(const Request& r)
{
    EditProject* project = find(r);
    qint64 from = 0;
    qint64 to = 0;
    if (!project || !readSamples(r.value("project_value_hstart"), from) ||
        !readSamples(r.value("project_value_hend"), to) || to <= from)
        return failure();
    std::vector<Track> kept;
    // at moves along the project time line, so each track covers [begin, at) there.
    qint64 at = 0;
    for (const Track& track : project->tracks) {
        const qint64 begin = at;
        at += track.end - track.start;
        const qint64 cutFrom = std::max(begin, from);
        const qint64 cutTo = std::min(at, to);
        if (cutFrom >= cutTo) {
            kept.push_back(track);
            continue;
        }
        // Example: a track with start 1000 sits at [0,100), and the span cut is [40,60). left gets
        // end 1040 and right gets start 1060.
        if (cutFrom > begin) {
            Track left = track;
            left.end = track.start + (cutFrom - begin);
            kept.push_back(left);
        }
        if (cutTo < at) {
            Track right = track;
            right.start = track.start + (cutTo - begin);
            kept.push_back(right);
        }
    }
    project->tracks = kept;
    std::vector<qint64> marks;
    for (const qint64 mark : project->marks) {
        // A mark at from is kept and a mark in (from, to] is dropped. With the span [40,60), a
        // mark at 70 moves to 50.
        if (mark <= from)
            marks.push_back(mark);
        else if (mark > to)
            marks.push_back(mark - (to - from));
    }
    project->marks = marks;
    return {{"project_delete_track", "OK"}};
}

Values DemoEditor::buildWav(const Request& r)
{
    const EditProject* project = find(r);
    if (!project)
        return failure();
    // A project without tracks is refused with the resource-unavailable cause.
    if (project->tracks.empty())
        return failure(kRefused);
    return {{"project_build_wav", "OK"}};
}

// The lists are PARAM LIST requests that the fake device answers from its
// table; the value goes there just before, for the project asked.
void DemoEditor::serveElementList(const Request& r)
{
    // Only a PARAM request on "general" that asks for this one list is served. Other requests
    // leave the table value as it was.
    if (r.verb != "PARAM" || r.target != "general" || r.params.lists.size() != 1 ||
        r.params.lists.front() != kElementList)
        return;
    std::vector<std::string> items;
    if (const EditProject* project = find(r)) {
        const std::string kind = r.value(kElement);
        if (kind == kTracks) {
            for (const Track& track : project->tracks) {
                std::string peak;
                // The result is ignored; the call ensures that each track's source has a peak file
                // in the folder asked.
                makePeakFile(folderOf(r), track.source, peak);
                items.push_back(track.item());
            }
        } else if (kind == kMarks || kind == kSeparators) {
            for (const qint64 mark : kind == kMarks ? project->marks : project->separators)
                items.push_back(markItem(mark));
        }
    }
    std::string joined;
    joinList(items, joined);
    // The value is written even when it is empty, so a list from an earlier request does not
    // linger.
    m_device->setParam("general", "", kElementList, joined);
}

// Where an editor playback started, for the position of "set_mark".
void DemoEditor::notePlayback(const Request& r)
{
    if (r.verb != "DO" || r.action != "playback_start")
        return;
    // A missing or malformed start_mark counts as position 0.
    if (!readSamples(r.value("start_mark"), m_playStart))
        m_playStart = 0;
    m_playClock.start();
}

void DemoEditor::install(FakeDevice& device)
{
    m_device = &device;
    // Wraps a member-function pointer into a callable bound to this editor, so that compute can
    // take it.
    const auto serve = [this](Values (DemoEditor::*handler)(const Request&)) {
        return [this, handler](const Request& r) { return (this->*handler)(r); };
    };
    device.on("DO", "wav_to_data").compute(serve(&DemoEditor::wavToData));
    device.on("DO", "open").compute(serve(&DemoEditor::openData));
    device.on("DO", "project_list").compute(serve(&DemoEditor::projectList));
    device.on("DO", "project_new").compute([this](const Request& r) {
        if (!isPlainName(r.value(kUri)))
            return failure();
        // Creating a project that already exists replaces it with an empty one.
        open(r) = EditProject();
        return Values{};
    });
    device.on("DO", "project_set_source").compute(serve(&DemoEditor::setSource));
    device.on("DO", "project_get_source").compute(serve(&DemoEditor::getSource));
    device.on("DO", "project_action_add").compute(serve(&DemoEditor::add));
    device.on("DO", "project_action_remove").compute(serve(&DemoEditor::remove));
    device.on("DO", "project_delete_track").compute(serve(&DemoEditor::deleteSpan));
    device.on("DO", "project_build_wav").compute(serve(&DemoEditor::buildWav));
    device.on("DO", "set_mark").compute([this](const Request&) {
        const qint64 elapsed = m_playClock.isValid() ? m_playClock.elapsed() : 0;
        // For example, a start of 96000 with 2000 ms elapsed gives 96000 + 2000*48 = 192000.
        // Before any playback the clock is invalid and the start alone is reported.
        return Values{{"position", decimal(m_playStart + elapsed * kSamplesPerMs)}};
    });
    // With the device as the context object, this connection ends when the device is destroyed.
    QObject::connect(&device, &FakeDevice::requestReceived, &device, [this, &device](qint32) {
        const Request r = device.lastRequest();
        serveElementList(r);
        notePlayback(r);
    });
}

} // namespace

QString demoMediaRoot()
{
    // One folder per process, removed at exit.
    static const QTemporaryDir root(
        QDir::temp().filePath(QStringLiteral("brindlemor-demo-XXXXXX")));
    // QTemporaryDir fills in the XXXXXX with a unique name. Being static, the folder is made on
    // the first call and removed when the process exits.
    return root.path();
}

void loadDemoEditor(FakeDevice& device)
{
    // The editor lives exactly as long as the device: it is deleted when the device emits
    // destroyed, which also ends the handlers that capture it.
    auto* editor = new DemoEditor;
    QObject::connect(&device, &QObject::destroyed, [editor] { delete editor; });
    editor->install(device);
}
