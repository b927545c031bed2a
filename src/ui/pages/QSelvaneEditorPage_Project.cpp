// The edit project on the editor page: reading its three lists into the
// views, taking a recording as the project's source, choosing a project, and
// the edits (Add, AddMark, DelMark, the selection delete and Trash). Every
// edit is one device action followed by a reread of the list it changed.
#include "QSelvaneEditorPage.h"

#include "QSelvaneConfirmAction.h"
#include "QSelvaneProjectSelector.h"
#include "TRecordSession.h"
#include "waveform/DrawBarGraph.h"

#include <QLabel>
#include <QStringList>

#include <string>

namespace {

using Page = QSelvaneEditorPage;

// Factor between the device's sample positions and the milliseconds the views and cursors use:
// 1500 ms is 72000 samples, and 72000 samples read back as 1500 ms.
constexpr qint64 kSamplesPerMs = 48;
// Each list item from the device is split on '|' into this many fields, taken in order as source,
// wavmap, channel, valueStart, valueEnd, valueHStart and valueHEnd.
constexpr int kItemParts = 7;
// A position beyond a year of audio is no position: sums of positions stay
// far inside 64 bits.
constexpr qint64 kMaxSamples = kSamplesPerMs * 1000 * 3600 * 24 * 366;

// The texts of an item of exactly seven parts; false for any other count.
bool itemTexts(const QString& item, TComDevice::ProjectElement& texts)
{
    // KeepEmptyParts keeps empty fields in place, so "a||b" is three parts; the field order and
    // the count check both stay exact.
    const QStringList parts = item.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != kItemParts)
        return false;
    // The pointer table ties each field index to its member, so a single loop fills all seven in
    // the device's order.
    std::string* fields[kItemParts] = {&texts.source,     &texts.wavmap,   &texts.channel,
                                       &texts.valueStart, &texts.valueEnd, &texts.valueHStart,
                                       &texts.valueHEnd};
    for (int i = 0; i < kItemParts; ++i)
        *fields[i] = parts.at(i).toUtf8().toStdString();
    // valid is set only after all seven fields are stored; on a wrong count, texts is left as the
    // caller passed it.
    texts.valid = true;
    return true;
}

// The views find marks by whole milliseconds; a position between two would
// stop the cursor before it for good.
qint64 wholeMs(qint64 samples)
{
    // Integer division rounds down to a multiple of kSamplesPerMs: 100 samples gives 100 / 48 = 2,
    // so 96 samples, exactly 2 ms.
    return samples / kSamplesPerMs * kSamplesPerMs;
}

} // namespace

// ---- Reading the lists -----------------------------------------------------------

bool QSelvaneEditorPage::readPosition(const std::string& text, qint64& value)
{
    // An empty field is rejected rather than read as zero.
    if (text.empty())
        return false;
    qint64 number = 0;
    for (const char c : text) {
        // Only decimal digits are accepted, so a sign, a space or a fraction fails the item;
        // negative positions can never be read.
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        // The bound is checked after every digit, so the number is at most kMaxSamples before the
        // next multiply by ten and cannot overflow 64 bits.
        if (number > kMaxSamples)
            return false;
    }
    // value is written only on success, so a failed read leaves the caller's variable unchanged.
    value = number;
    return true;
}

// Start, end and channel must all read as positions, the channel must be 0 or 1, and end must not
// be before start. The work is done on a local copy, so element is untouched when any check fails.
// For example, a channel field of "1" with positions "480" and "960" gives channel 1, start 480
// and end 960.
bool QSelvaneEditorPage::parseTrackItem(const QString& item, EditProjectElement& element)
{
    EditProjectElement parsed;
    if (!itemTexts(item, parsed.texts))
        return false;
    qint64 channel = 0;
    if (!readPosition(parsed.texts.valueStart, parsed.start) ||
        !readPosition(parsed.texts.valueEnd, parsed.end) ||
        !readPosition(parsed.texts.channel, channel) || channel > 1 || parsed.end < parsed.start)
        return false;
    parsed.channel = int(channel);
    element = parsed;
    return true;
}

// Marks and separators need only a readable start; end is set equal to it, and the channel keeps
// its default.
bool QSelvaneEditorPage::parseMarkItem(const QString& item, EditProjectElement& element)
{
    EditProjectElement parsed;
    if (!itemTexts(item, parsed.texts) || !readPosition(parsed.texts.valueStart, parsed.start))
        return false;
    parsed.end = parsed.start;
    element = parsed;
    return true;
}

// The recorder's config is reloaded before every device call, so each call uses the current drive
// and project folder.
QSelvaneEditorPage::Folder QSelvaneEditorPage::refreshFolder()
{
    recorder->loadConfig();
    return {recorder->drive(), recorder->project()};
}

// Asks the device for one list and replaces the stored list with the items that parse. Items that
// fail parsing are dropped, but each kept element takes its 1-based position in the device's list
// as its number. If item 1 is bad, the list holds numbers 2 and 3, and deviceNumber then maps the
// views' index 1 to 2.
void QSelvaneEditorPage::readList(EditProjectList list)
{
    const Folder where = refreshFolder();
    TComDevice* device = TComDevice::instance();
    QStringList items;
    // These pointers stay valid only while where lives, which covers every device call below.
    const char* drive = where.drive.c_str();
    const char* project = where.project.c_str();
    // Any value other than ListTracks or ListSeparators reads the mark list.
    if (list == ListTracks)
        device->projectTrackList(drive, project, projectFile.c_str(), items);
    else if (list == ListSeparators)
        device->projectSeparatorList(drive, project, projectFile.c_str(), items);
    else
        device->projectMarkList(drive, project, projectFile.c_str(), items);

    auto fresh = std::make_unique<ElementList>();
    for (int i = 0; i < items.size(); ++i) {
        EditProjectElement element;
        const bool parsed = list == ListTracks ? parseTrackItem(items.at(i), element)
                                               : parseMarkItem(items.at(i), element);
        if (!parsed)
            continue;
        element.number = i + 1;
        fresh->push_back(element);
    }
    // After this the slot is non-null even for an empty list; loadProject uses null to mean "never
    // read".
    elementLists[std::size_t(list)] = std::move(fresh);
}

// Turns a 1-based index as shown in a view into the device's number for that element. With no
// list, or an index outside 1..size, the index is returned as given.
int QSelvaneEditorPage::deviceNumber(EditProjectList list, int shown) const
{
    const ElementList* items = elementList(list);
    if (!items || shown < 1 || shown > int(items->size()))
        return shown;
    return (*items)[std::size_t(shown - 1)].number;
}

void QSelvaneEditorPage::loadProject(bool fit, int which)
{
    // Tracks, separators, marks: the order the device is asked in.
    for (const EditProjectList list : {ListTracks, ListSeparators, ListMarks}) {
        // A list is read when it was asked for, when all lists are asked for, or when it has never
        // been read. So after this loop all three lists exist, which rebuildViews relies on when
        // it dereferences them.
        if (which == ListAll || which == list || !elementLists[std::size_t(list)])
            readList(list);
    }
    // The views are rebuilt from all three lists, even when only one of them was reread.
    rebuildViews(fit);
}

void QSelvaneEditorPage::rebuildViews(bool fit)
{
    // The project view gets the tracks and marks; the file view gets only the separators.
    projectView->clearAll();
    projectView->setProjectMode();
    const ElementList& tracks = *elementLists[ListTracks];
    int n = 0;
    for (const EditProjectElement& track : tracks) {
        projectView->addElement(track.texts.wavmap, track.start, track.end, track.channel);
        // n follows the order of addElement, so each name lands on the track just added.
        projectView->setElementName(track.texts.source, n++);
    }
    // With no tracks, neither zoomToFit nor refresh is called.
    if (!tracks.empty()) {
        if (fit)
            projectView->zoomToFit();
        else
            projectView->refresh();
    }
    projectView->clearMarks();
    for (const EditProjectElement& mark : *elementLists[ListMarks])
        projectView->addMarkAt(wholeMs(mark.start));
    fileView->clearMarks();
    for (const EditProjectElement& separator : *elementLists[ListSeparators])
        fileView->addMarkAt(wholeMs(separator.start));
    updatePlayIcon();
}

// ---- The source ------------------------------------------------------------------

void QSelvaneEditorPage::openSource(bool fromProject)
{
    // The names are cleared first, so no path that returns early leaves the previous source in
    // place.
    sourceDataName.clear();
    sourceWavName.clear();
    showMonoChannels();

    // A failed read is no hand-over: the key keeps its value for the next
    // show, and the folder page keeps asking for this page.
    bool readOk = false;
    // readOk tells an empty result apart from a failed read, and only a successful read clears the
    // stored key.
    std::string name = recorder->loadNextWav(&readOk);
    if (readOk)
        TRecordSession::storeNextWav(std::string());
    // notify is true only for a recording that was handed over. It later decides whether the
    // source is stored, whether the old separators are removed, and whether "Finished." is shown.
    bool notify = !name.empty();

    if (name.empty()) {
        // Without a hand-over, the page does not look for a project source when it is opened on
        // its own. A clean read opens the project selector, and a failed read shows an error.
        if (!fromProject) {
            if (readOk)
                openProjectSelector();
            else
                showMessage(tr("Cannot read the recording to edit!"), 0);
            return;
        }
        if (loadProjectSource())
            name = projectSource.uri;
        // Neither a handed-over recording nor a stored source: the page shows only the project's
        // lists.
        if (name.empty()) {
            loadProject(true, ListAll);
            finishOpen();
            return;
        }
        // The project's own source is converted again, but it is not stored again and its
        // separators are kept.
        notify = false;
    }

    // A recording handed over on the first show goes into the default project.
    useDefaultProjectIfNone();
    fileView->clearInitialZoom();
    const std::string data = convertWav(name, notify);
    if (data.empty()) {
        // The project stays as it was: its source and separators are not
        // touched for a recording the device could not convert. It is read
        // all the same, so the page shows what the device holds.
        loadProject(true, ListAll);
        finishOpen();
        return;
    }
    sourceDataName = data;
    sourceWavName = name;
    // The new source is stored before the separators are removed; removeSourceSeparators reads
    // them first if they were never read.
    if (notify) {
        storeProjectSource(sourceWavName, "0", sourceDataName);
        removeSourceSeparators();
    }
    showSource();
    finishOpen();
}

// Points the file view at the converted data and takes the index and name texts from the data
// name. It shows one channel for stereo data, resets the file cursor, then rereads all lists
// without fitting the project view.
void QSelvaneEditorPage::showSource()
{
    fileView->clearTracks();
    fileView->setSource(sourceDataName);
    fileView->setTrackName(sourceWavName);
    fileView->reloadPending();
    const QString data = QString::fromUtf8(sourceDataName.c_str());
    setIndexText(TRecordSession::recordNumberOf(data));
    setFileNameText(TRecordSession::recordNameOf(data));
    setZoomIconsOf(fileView, false);
    if (fileView->isStereo())
        showFirstChannel();
    else
        showMonoChannels();
    // The cursor and play start go back to 0, so a position from the previous source cannot lie
    // beyond the new one.
    fileCursor = filePlayStart = 0;
    setFilePosition(0);
    if (fileViewSelected)
        updateFileEditIcons(0);
    loadProject(false, ListAll);
}

void QSelvaneEditorPage::finishOpen()
{
    setFileLengthText(fileView->fileLength());
    setProjectLengthText(projectView->projectLength());
    fileView->update();
    projectView->update();
    updatePlayIcon();
}

// The device converts the recording, and only the last path component is kept: "a/b/x.dat" gives
// "x.dat", and a path without '/' is kept whole. An empty result shows the error message.
// "Finished." is shown, with 2000 as its second argument, only when notify is set.
std::string QSelvaneEditorPage::convertWav(const std::string& name, bool notify)
{
    const Folder where = refreshFolder();
    const std::string path =
        TComDevice::instance()->wavToData(where.drive.c_str(), where.project.c_str(), name.c_str());
    const std::size_t slash = path.rfind('/');
    const std::string data = slash == std::string::npos ? path : path.substr(slash + 1);
    if (data.empty())
        showMessage(tr("Cannot convert the recording!"), 0);
    else if (notify)
        showMessage(tr("Finished."), 2000);
    return data;
}

bool QSelvaneEditorPage::loadProjectSource()
{
    // projectSource is reset before the call, so a failed read leaves the default value rather
    // than the previous project's source.
    projectSource = TComDevice::ProjectSource();
    useDefaultProjectIfNone();
    const Folder where = refreshFolder();
    return TComDevice::instance()->projectGetSource(where.drive.c_str(), where.project.c_str(),
                                                    projectFile.c_str(), projectSource);
}

void QSelvaneEditorPage::storeProjectSource(const std::string& uri, const std::string& channel,
                                            const std::string& wavmap)
{
    // The cached copy is updated before it is written, so projectSource matches what was sent even
    // if the device call fails.
    projectSource.valid = true;
    projectSource.uri = uri;
    projectSource.channel = channel;
    projectSource.wavmap = wavmap;
    const Folder where = refreshFolder();
    TComDevice::instance()->projectSetSource(where.drive.c_str(), where.project.c_str(),
                                             projectFile.c_str(), projectSource);
}

// The separators belong to the previous source. The page may not have read
// them yet (a recording handed over on the first show): then it asks first.
void QSelvaneEditorPage::removeSourceSeparators()
{
    if (!elementLists[ListSeparators])
        readList(ListSeparators);
    const ElementList& separators = *elementLists[ListSeparators];
    // The walk goes from the last separator to the first, with the folder refreshed before each
    // removal, using the numbers read before any removal.
    for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
        refreshFolder();
        recorder->removeSeparator(projectFile, it->number);
    }
}

void QSelvaneEditorPage::useDefaultProjectIfNone()
{
    // Once a project file is set, it is never replaced here; only the first call without one picks
    // the default.
    if (!projectFile.empty())
        return;
    projectFile = QSelvaneProjectSelector::DefaultProjectFile;
    lbl_Project->setText(tr("Project: Default"));
}

bool QSelvaneEditorPage::addSourceSeparator(const std::string& samples, const std::string& ms)
{
    // Only the start fields are filled; source, wavmap, channel and end stay empty for a
    // separator.
    TComDevice::ProjectElement element;
    element.valid = true;
    element.valueStart = samples;
    element.valueHStart = ms;
    const Folder where = refreshFolder();
    return TComDevice::instance()->projectAddSeparator(where.drive.c_str(), where.project.c_str(),
                                                       projectFile.c_str(), element);
}

bool QSelvaneEditorPage::addProjectMark(const std::string& samples, const std::string& ms)
{
    TComDevice::ProjectElement element;
    element.valid = true;
    element.valueStart = samples;
    element.valueHStart = ms;
    const Folder where = refreshFolder();
    return TComDevice::instance()->projectAddMark(where.drive.c_str(), where.project.c_str(),
                                                  projectFile.c_str(), element);
}

// Used both to create a newly chosen project and to start the current file afresh in clearProject.
bool QSelvaneEditorPage::newProjectFile()
{
    useDefaultProjectIfNone();
    const Folder where = refreshFolder();
    return TComDevice::instance()->projectNew(where.drive.c_str(), where.project.c_str(),
                                              projectFile.c_str());
}

// ---- Choosing a project ----------------------------------------------------------

void QSelvaneEditorPage::openProjectSelector()
{
    // The selector is parented to the page, and its choice is taken in
    // slot_popupClosed_SelectProject when it closes.
    auto* selector = new QSelvaneProjectSelector(this);
    selector->setTitle(tr("Select your project"));
    refreshFolder();
    selector->setProjectList(QString::fromLatin1(recorder->projectList().c_str()));
    selector->setupUi();
    connect(selector, &QSelvanePopup::popupClosed, this,
            &QSelvaneEditorPage::slot_popupClosed_SelectProject);
    selector->showCentredOver(this);
}

void QSelvaneEditorPage::slot_popupClosed_SelectProject()
{
    // A sender that is not a selector, or a cancelled selector, changes nothing.
    const auto* selector = qobject_cast<const QSelvaneProjectSelector*>(sender());
    if (!selector || selector->cancelled())
        return;
    const int index = selector->selectedIndex();
    const std::string name = selector->selectedProject();
    projectFile = name;
    lbl_Project->setText(tr("Project : ") + QString::fromUtf8(name.c_str()));
    // A negative index makes the device create the named project file; an empty name still ends
    // here, after projectFile and the label are set.
    if (index < 0)
        newProjectFile();
    if (name.empty())
        return;
    // All cursors and the element offset go to 0, so no position from the previous project carries
    // over before openSource(true) loads this project's source.
    fileCursor = filePlayStart = projectCursor = projectPlayStart = elementOffset = 0;
    fileView->setCursorPosition(0);
    projectView->setCursorPosition(0);
    setFilePositionText(0);
    setProjectPositionText(0);
    setViewFolders();
    openSource(true);
    updateSelectedEditIcons();
    projectView->clearInitialZoom();
    projectView->refresh();
    fileView->update();
    projectView->update();
}

// ---- Edits -----------------------------------------------------------------------

void QSelvaneEditorPage::slot_onClicked_btn_Add()
{
    addProjectTrack();
}

// The span of the source between the separators around the file cursor
// becomes the project's last track.
void QSelvaneEditorPage::addProjectTrack()
{
    // Playback is halted first, even when the method then returns without adding anything.
    haltPlayback();
    if (!fileViewSelected || fileView->trackCount() == 0)
        return;
    // The track spans from the separator before the cursor to the one after it; -1 means none, and
    // then the file's end or 0 is used. With separators at 48000 and 144000 samples and the cursor
    // between them, the track is 48000..144000, which is 1000..3000 ms in the texts.
    const int after = fileView->nextMarkIndex(fileCursor);
    qint64 end = fileView->markPosition(after);
    if (end == -1)
        end = fileView->fileLength() * kSamplesPerMs;
    const qint64 oldLength = projectView->projectLength();
    qint64 start = fileView->markPositionBefore(after);
    if (start == -1)
        start = 0;
    // An empty or reversed span adds nothing.
    if (end <= start)
        return;

    TComDevice::ProjectElement element;
    element.valid = true;
    element.source = fileView->trackName(0);
    element.wavmap = fileView->fileName();
    // The channel is written as "0" or "1", the only values parseTrackItem accepts when the list
    // is read back.
    element.channel = fileView->isFirstChannel() ? "0" : "1";
    element.valueStart = std::to_string(start);
    element.valueEnd = std::to_string(end);
    element.valueHStart = timeText(start / kSamplesPerMs, false).toStdString();
    element.valueHEnd = timeText(end / kSamplesPerMs, false).toStdString();
    const Folder where = refreshFolder();
    if (!TComDevice::instance()->projectAddTrack(where.drive.c_str(), where.project.c_str(),
                                                 projectFile.c_str(), element))
        return;

    loadProject(true, ListTracks);
    const qint64 newLength = projectView->projectLength();
    // The cursor goes to the old project length, which is the start of the track just appended,
    // kept within 0..newLength.
    projectPlayStart = projectCursor = qBound<qint64>(0, oldLength, newLength);
    setProjectPosition(projectCursor);
    if (!fileViewSelected)
        updateProjectEditIcons(projectCursor);
    // The file view's zoom replaces the fit that loadProject has just applied.
    projectView->setZoomLevel(fileView->zoomLevel());
    projectView->update();
    setProjectLengthText(newLength);
}

void QSelvaneEditorPage::slot_onClicked_btn_AddMark()
{
    addMarkAt(fileViewSelected);
}

// A separator (file view) or mark (project view) at the cursor, or where the
// device plays. None at the start or the end: the views could not remove it.
void QSelvaneEditorPage::addMarkAt(bool fileSide)
{
    // The position is the view's cursor in ms or, while that side plays, the recorder's mark
    // position. That position is clamped and converted: 96000 samples becomes 2000 ms. A result of
    // 0 keeps the cursor.
    DrawBarGraph* view = fileSide ? fileView : projectView;
    qint64 ms = fileSide ? fileCursor : projectCursor;
    if (fileSide ? filePlaying : projectPlaying) {
        const quint64 played = recorder->setMark();
        if (played > 0)
            ms = qint64(qMin<quint64>(played, quint64(kMaxSamples)) / kSamplesPerMs);
    }
    const bool hasContent = fileSide ? view->trackCount() > 0 : view->elementCount() > 0;
    // Only positions strictly inside the content are added; 2000 ms is sent as "96000" samples
    // together with "2000" ms.
    if (hasContent && ms > 0 && ms < view->totalLength()) {
        const std::string samples = std::to_string(ms * kSamplesPerMs);
        const bool added = fileSide ? addSourceSeparator(samples, std::to_string(ms))
                                    : addProjectMark(samples, std::to_string(ms));
        // Only the list that changed is reread, and the views are rebuilt with the current zoom.
        if (added)
            loadProject(false, fileSide ? ListSeparators : ListMarks);
    }
    view->update();
    if (fileSide)
        updateFileEditIcons(fileCursor);
    else
        updateProjectEditIcons(projectCursor);
}

// In the file view, this removes the separator under the cursor. In the project view, it removes
// the mark under the cursor, or asks to delete the selection when the cursor is on a plain
// position.
void QSelvaneEditorPage::slot_onClicked_btn_DelMark()
{
    if (fileViewSelected) {
        if (fileView->positionKind(fileCursor) == DrawBarGraph::MarkPosition) {
            const int n = fileView->markNumberAt(fileCursor);
            if (n > 0) {
                refreshFolder();
                // The view's mark index is mapped to the device's number, because the two differ
                // once unparsable items were skipped.
                recorder->removeSeparator(projectFile, deviceNumber(ListSeparators, n));
                loadProject(false, ListSeparators);
                fileView->update();
            }
        }
        updateFileEditIcons(fileCursor);
        return;
    }
    const int kind = projectView->positionKind(projectCursor);
    if (kind == DrawBarGraph::MarkPosition) {
        const int n = projectView->markNumberAt(projectCursor);
        if (n >= 1) {
            refreshFolder();
            recorder->removeMark(projectFile, deviceNumber(ListMarks, n));
            loadProject(false, ListMarks);
            projectView->update();
        }
        updateProjectEditIcons(projectCursor);
    } else if (kind == DrawBarGraph::PlainPosition) {
        askConfirmation(tr("Delete this selection."),
                        &QSelvaneEditorPage::slot_popupClosed_DeleteSelection);
    }
}

// Opens a confirmation popup parented to the page, which calls the given slot when it closes. Both
// slots treat result 0 as confirmed.
void QSelvaneEditorPage::askConfirmation(const QString& text, void (QSelvaneEditorPage::*slot)())
{
    auto* ask = new QSelvaneConfirmAction(this);
    ask->setMessage(text);
    ask->setLine1(tr("Please confirm"), QString());
    ask->setMode(0);
    ask->setupUi();
    connect(ask, &QSelvanePopup::popupClosed, this, slot);
    ask->showCentredOver(this);
}

void QSelvaneEditorPage::slot_popupClosed_DeleteSelection()
{
    const auto* ask = qobject_cast<const QSelvaneConfirmAction*>(sender());
    if (ask && ask->result() == 0)
        deleteSelection();
}

// The selection is the span between the boundaries (marks and track ends)
// around the project cursor; it lies inside one track.
void QSelvaneEditorPage::deleteSelection()
{
    // The cursor must lie strictly inside the project. The track holding it is the first one
    // ending after it, and base is the end of the track before. Tracks ending at 3000 and 5000 ms,
    // with boundaries 3200 and 4000 around cursor 3500, give track 2 and base 3000. The local span
    // 200..1000 ms is sent as 9600..48000 samples, and the absolute span as 153600..192000.
    const qint64 length = projectView->projectLength();
    if (projectCursor <= 0 || projectCursor >= length)
        return;
    const qint64 end = projectView->nextBoundary(projectCursor);
    const qint64 start = projectView->previousBoundary(projectCursor);
    int number = 1;
    qint64 base = 0;
    for (int k = 0; k < projectView->elementCount(); ++k) {
        if (projectView->elementEndTime(k) > projectCursor) {
            number = deviceNumber(ListTracks, k + 1);
            base = k > 0 ? projectView->elementEndTime(k - 1) : 0;
            break;
        }
    }
    // Negative ms values become 0 before the conversion to samples.
    const auto samples = [](qint64 ms) { return quint64(qMax<qint64>(0, ms) * kSamplesPerMs); };
    refreshFolder();
    recorder->deleteTrack(projectFile, number, samples(start - base), samples(end - base),
                          samples(start), samples(end), samples(length));

    projectView->clearInitialZoom();
    // Tracks and marks are reread in separate calls, so the views are rebuilt twice.
    loadProject(false, ListTracks);
    loadProject(false, ListMarks);
    if (projectPlaying)
        projectPlayTick();
    const qint64 newLength = projectView->projectLength();
    // The project has shrunk, so the cursor is clamped into the new length.
    projectCursor = qBound<qint64>(0, projectCursor, newLength);
    projectView->setCursorPosition(viewPosition(projectCursor));
    projectView->refresh();
    setProjectPositionText(projectCursor);
    setProjectLengthText(newLength);
    projectView->update();
}

void QSelvaneEditorPage::slot_onClicked_btn_Trash()
{
    // Trash does nothing while the file view is selected.
    if (fileViewSelected)
        return;
    askConfirmation(tr("Delete all tracks and marks of this project."),
                    &QSelvaneEditorPage::slot_popupClosed_ClearProject);
}

void QSelvaneEditorPage::slot_popupClosed_ClearProject()
{
    const auto* ask = qobject_cast<const QSelvaneConfirmAction*>(sender());
    // The selection is checked again, because it can change while the popup is open.
    if (ask && ask->result() == 0 && !fileViewSelected)
        clearProject();
}

// The device starts the same project file afresh; the page then shows the
// project's source again, if it has one.
void QSelvaneEditorPage::clearProject()
{
    if (devicePlaying)
        haltPlayback();
    // Restarts the current file, or the default one if none is set. The views and all positions
    // are then reset before openSource(true) shows any handed-over recording or the stored source.
    newProjectFile();
    fileView->resetModels();
    projectView->resetModels();
    fileView->resetPositions();
    projectView->resetPositions();
    sourceDataName.clear();
    sourceWavName.clear();
    showNoFile();
    setEditIcons(2);
    selectProjectView();
    fileCursor = filePlayStart = projectCursor = projectPlayStart = elementOffset = 0;
    setProjectLengthText(0);
    setFileLengthText(0);
    setProjectPositionText(0);
    setFilePositionText(0);
    openSource(true);
    fileView->update();
    projectView->update();
}
