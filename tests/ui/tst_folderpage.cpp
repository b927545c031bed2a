// The folder page in its rig (the facade connected to the fake device with
// the UI's identity, the page shown at 1280 x 720): the take and playlist
// lists from the device's text, the information panel and the duration, the
// take and playlist transport with the requests it sends and the button
// images it shows, the moves that save the playlist, and what the page does
// with failed lists, twin take numbers, unsafe project names and refused
// commands.
#include "ComboProbes.h"
#include "FolderPageRig.h"
#include "ImageProbes.h"
#include "QSelvaneButton.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include <memory>

using namespace FolderPageProbes;
using namespace RecordSessionProbes;

namespace {

const std::string kMorning = "Morning Show";

// One "records_list" line; the take's name is its file's stem.
std::string take(const std::string& file, const std::string& index,
                 const std::string& duration = "00:01:00", const std::string& format = "wav",
                 const std::string& channels = "2")
{
    // Fields are joined by '|' as file, index, stem, format, duration, date, time, channels, eight
    // in all. The date and time end with the index's first character, so take("b.wav", "002")
    // gives "b.wav|002|b|wav|00:01:00|2024-03-10|10:00:00|2". A file without a dot keeps its whole
    // name as the stem, because find returns npos.
    return file + '|' + index + '|' + file.substr(0, file.find('.')) + '|' + format + '|' +
           duration + "|2024-03-1" + index.substr(0, 1) + "|10:00:0" + index.substr(0, 1) + '|' +
           channels;
}

QStringList rowTexts(const QListWidget* list)
{
    // One text per row, top to bottom; an empty list gives an empty QStringList, which the tests
    // compare against directly.
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

// The transport and playlist requests the device received, in order.
QStringList playbackRequests(const FakeDevice& dev)
{
    // rfind(prefix, 0) can only match at position 0, so it tests for the "playback_" prefix.
    // Database writes and list reads are left out, so the comparisons see only the transport
    // commands, the path lookups and the playlist saves.
    QStringList found;
    for (const FakeDevice::Request& r : dev.requests())
        if (r.action.rfind("playback_", 0) == 0 || r.action == "get_playback_fullpath" ||
            r.action == "save_playlist")
            found << describe(r);
    return found;
}

QString folderKeys(const std::string& project = kMorning)
{
    // These keys follow the file name in every folder-scoped request: the internal mount point and
    // the project name, passed through text().
    return QStringLiteral("record_mount_point=internal record_project=") + text(project);
}

QString savedPlaylist(const QString& files, const std::string& project = kMorning)
{
    // The files argument ends each name with a newline, as in "a.wav\nb.wav\n"; an empty QString
    // stands for a saved playlist with no rows.
    return QStringLiteral("DO action=save_playlist generic_uri=") + files + QLatin1Char(' ') +
           folderKeys(project);
}

QStringList startRequests(const QString& file, const std::string& project = kMorning)
{
    // A start is two requests: the path lookup, then playback_start on "/media/" plus the file.
    // That path is the one installTransport's get_playback_fullpath handler answers with, and the
    // format is always wav here.
    return {QStringLiteral("DO action=get_playback_fullpath generic_uri=") + file +
                QLatin1Char(' ') + folderKeys(project),
            QStringLiteral("DO action=playback_start generic_uri=/media/") + file +
                QStringLiteral(" record_format=wav")};
}

// The database writes of one key, their values in order.
QStringList writesOf(const FakeDevice& dev, const std::string& key)
{
    QStringList values;
    // A db request with an empty gets list and the key present counts as a write; reads carry
    // gets, so they never count.
    for (const FakeDevice::Request& r : dev.requests())
        if (r.target == "db" && r.params.gets.empty() && r.has(key))
            values << text(r.value(key));
    return values;
}

// The listed requests for a LIST name, each with its project.
QStringList listRequests(const FakeDevice& dev, const std::string& list)
{
    // One entry per request whose lists include the name, holding its record_project value; an
    // empty result means the page never asked for that list.
    QStringList projects;
    for (const FakeDevice::Request& r : dev.requests())
        for (const std::string& name : r.params.lists)
            if (name == list)
                projects << text(r.value("record_project"));
    return projects;
}

} // namespace

// m_dev, m_page, showPage, setDatabase and the other rig calls are not declared in this class;
// they come from the protected FolderPageRig base.
class tst_FolderPage : public QObject, protected FolderPageRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void takeLines_data();
    void takeLines();
    void playlistTakesItsRows();
    void duration_data();
    void duration();
    void selectingTake_data();
    void selectingTake();
    void driveNoneShowsInternal();

    void playTake();
    void moveTakeToPlaylist();
    void playlistRun();
    void playlistNavigation();
    void reorderAndMoveBack();
    void editorMode();
    void recordingNotice();

    void failedListNeverSavesPlaylist_data();
    void failedListNeverSavesPlaylist();
    void twinIndexesActOnOwnFile();
    void sanitisedProjectRequestedByName();
    void refusedCommandReported_data();
    void refusedCommandReported();

private:
    // By default the device lists one project, kMorning, which matches the project the helper
    // request texts expect.
    void serve(const QStringList& takes, const QStringList& playlist = {},
               const QStringList& projects = {QString::fromStdString(kMorning)});
    template <class T> T* child(const char* name) const
    {
        // findChild searches all descendants by object name; with no page it returns null, so
        // shows() and clickRow's check can fail cleanly instead of dereferencing.
        return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QSelvaneButton* button(const char* name) const { return child<QSelvaneButton>(name); }
    QListWidget* takes() const { return child<QListWidget>("takesList"); }
    QListWidget* playlist() const { return child<QListWidget>("playlistList"); }
    QString labelText(const char* name) const { return child<QLabel>(name)->text(); }
    bool shows(const char* buttonName, const char* image) const;
    void clickRow(QListWidget* list, int row);
    void click(const char* buttonName);
    void setRecorderState(const std::string& word);
    void installTransport();
};

// ---- Rig --------------------------------------------------------------------------

void tst_FolderPage::init()
{
    // Qt runs init before each test function and before each data row, so every case starts from a
    // fresh rig. The rig has to be running before installTransport registers handlers on m_dev.
    QVERIFY2(startFolderRig(), qPrintable(rigError()));
    installTransport();
}

void tst_FolderPage::installTransport()
{
    // The device names a take by a path of its own.
    m_dev->on("DO", "get_playback_fullpath").compute([](const FakeDevice::Request& r) {
        // The reply is "/media/" followed by the requested generic_uri, which is why startRequests
        // expects playback_start on that path.
        return Values{{"get_playback_fullpath", "/media/" + r.value("generic_uri")}};
    });
    // Every transport command leaves the recorder in its state, as the device does.
    const std::pair<const char*, const char*> transport[] = {{"playback_start", "play"},
                                                             {"playback_stop", "stopped"},
                                                             {"playback_pause", "play_paused"},
                                                             {"playback_unpause", "play"}};
    for (const auto& step : transport) {
        // The word is copied out of the table because the handler closure outlives this function
        // and its local array.
        const std::string word = step.second;
        m_dev->on("DO", step.first).compute([this, word](const FakeDevice::Request&) {
            setRecorderState(word);
            return Values{};
        });
    }
}

void tst_FolderPage::cleanup()
{
    // The close result is kept and checked only after stopRig, so the rig is stopped even when the
    // page fails to close; QVERIFY returns at the first failure.
    const bool closed = closePage();
    QVERIFY(stopRig());
    QVERIFY(closed);
}

void tst_FolderPage::setRecorderState(const std::string& word)
{
    // The recorder state sits under "recorder_state" in the "audio" section; tests set it directly
    // to simulate recording or playback.
    m_dev->setParam("audio", "", "recorder_state", word);
}

void tst_FolderPage::serve(const QStringList& takeLines, const QStringList& playlistFiles,
                           const QStringList& projects)
{
    // All three lists go into the "general" section: the project list, the take lines and the
    // playlist file names.
    m_dev->setParam("general", "", "project_list", joinedList(projects));
    m_dev->setParam("general", "", "records_list", joinedList(takeLines));
    m_dev->setParam("general", "", "records_plist", joinedList(playlistFiles));
}

bool tst_FolderPage::shows(const char* buttonName, const char* image) const
{
    const QSelvaneButton* b = button(buttonName);
    // A missing button makes this false rather than crashing, so a renamed button shows up as a
    // failed image check.
    return b && ImageProbes::iconShows(b->icon(), QLatin1String(image));
}

void tst_FolderPage::clickRow(QListWidget* list, int row)
{
    // A failing QVERIFY returns only from this helper; the test is marked failed, but the caller's
    // next steps still run.
    QVERIFY(list && row < list->count());
    const QRect rect = list->visualItemRect(list->item(row));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the row's
    // center, not to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void tst_FolderPage::click(const char* buttonName)
{
    QSelvaneButton* b = button(buttonName);
    QVERIFY2(b, buttonName);
    // The button's name is the failure message, so a missing button says which one it was.
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// ---- Lists, information panel, duration ---------------------------------------------------

void tst_FolderPage::takeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rows");

    // Each row shows the index, a tab and a space, then the duration.
    QTest::newRow("eight fields")
        << QStringList{QString::fromStdString(take("a.wav", "001", "00:01:00")),
                       QString::fromStdString(take("b.wav", "002", "01:02:03"))}
        << QStringList{"001\t 00:01:00", "002\t 01:02:03"};
    // Only lines with exactly eight fields become rows: the seven-field and nine-field lines
    // vanish while the valid third line stays.
    QTest::newRow("seven and nine fields skipped")
        << QStringList{"a.wav|001|Name|wav|00:01:00|2024-03-11|10:00:00",
                       "b.wav|002|Name|wav|00:01:00|2024-03-11|10:00:00|2|extra",
                       QString::fromStdString(take("c.wav", "003"))}
        << QStringList{"003\t 00:01:00"};
    // The line splits into eight fields with empty stem, format, duration, date and time and a
    // single-space channel count, so the row keeps the index and an empty duration.
    QTest::newRow("empty fields kept") << QStringList{"e.wav|004|||||| "} << QStringList{"004\t "};
    // None of these has eight fields: the empty line, "|" with two, the plain text with one, and
    // the letters with seven.
    QTest::newRow("garbage") << QStringList{"", "|", "no fields at all", "a|b|c|d|e|f|g"}
                             << QStringList{};
}

void tst_FolderPage::takeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rows);
    serve(lines);
    showPage();
    QCOMPARE(rowTexts(takes()), rows);
    QCOMPARE(rowTexts(playlist()), QStringList());
    // With no drive configured the combo shows Internal; the free-space text comes from the rig's
    // device, since serve never sets it.
    QCOMPARE(child<QComboBox>("driveCombo")->currentText(), QStringLiteral("Internal"));
    QCOMPARE(labelText("freeLabel"), QStringLiteral("Free: 4GB"));
}

// The playlist takes the take rows it names, in the device's order; a file
// that is no take of the project is dropped, and the refresh saves the rest.
void tst_FolderPage::playlistTakesItsRows()
{
    // The playlist names c, gone, a. gone.wav matches no take and is dropped, so the playlist
    // shows c then a, the take list keeps only b, and the duration is 45 s plus 60 s, which is
    // 00:01:45.
    serve({QString::fromStdString(take("a.wav", "001", "00:01:00")),
           QString::fromStdString(take("b.wav", "002", "00:02:30")),
           QString::fromStdString(take("c.wav", "003", "00:00:45"))},
          {"c.wav", "gone.wav", "a.wav"});
    showPage();
    QCOMPARE(rowTexts(playlist()), (QStringList{"003\t 00:00:45", "001\t 00:01:00"}));
    QCOMPARE(rowTexts(takes()), QStringList{"002\t 00:02:30"});
    QCOMPARE(labelText("durationLabel"), QStringLiteral("Duration: 00:01:45"));
    // The save on refresh is the first playback request and leaves out the dropped file.
    QCOMPARE(playbackRequests(*m_dev).value(0), savedPlaylist("c.wav\na.wav\n"));
    // No playlist row is selected yet, so its play button is grey.
    QVERIFY(shows("playlistPlayButton", ":/images/play-grey.png"));
}

void tst_FolderPage::duration_data()
{
    QTest::addColumn<QStringList>("durations");
    QTest::addColumn<QString>("label");

    // 00:59:59 plus 2 s carries into the hour: 01:00:01.
    QTest::newRow("sum") << QStringList{"00:59:59", "00:00:02"}
                         << QStringLiteral("Duration: 01:00:01");
    // An empty duration adds nothing.
    QTest::newRow("empty counts nothing")
        << QStringList{"", "00:00:05"} << QStringLiteral("Duration: 00:00:05");
    // "01:30" has two parts and "1:2:3:4" has four, so only 00:00:07 is counted.
    QTest::newRow("not three parts")
        << QStringList{"01:30", "1:2:3:4", "00:00:07"} << QStringLiteral("Duration: 00:00:07");
    // Unreadable hours and seconds count as 0, leaving 1 minute: 00:01:00.
    QTest::newRow("unreadable parts count 0")
        << QStringList{"aa:01:bb"} << QStringLiteral("Duration: 00:01:00");
    // Hours go on beyond a day; beyond two digits the text stops at the end.
    QTest::newRow("hours beyond a day")
        << QStringList{"20:00:00", "05:00:00"} << QStringLiteral("Duration: 25:00:00");
    // 99:59:58 plus 1 s is exactly the largest value the label shows.
    QTest::newRow("last second of the range")
        << QStringList{"99:59:58", "00:00:01"} << QStringLiteral("Duration: 99:59:59");
    // One second past 99:59:59 still shows 99:59:59; the sum is clamped rather than wrapping to
    // zero.
    QTest::newRow("one second beyond the range")
        << QStringList{"99:59:59", "00:00:01"} << QStringLiteral("Duration: 99:59:59");
    // Values too large for an int also clamp to 99:59:59 rather than overflowing into a smaller or
    // negative total.
    QTest::newRow("numbers beyond any int")
        << QStringList{"99999999999:00:00", "99999999999:99999999999:99999999999"}
        << QStringLiteral("Duration: 99:59:59");
}

void tst_FolderPage::duration()
{
    QFETCH(QStringList, durations);
    QFETCH(QString, label);
    QStringList lines;
    QStringList files;
    // Each duration gets its own take, t0.wav, t1.wav and so on, with indexes "000" and "001".
    // Every file also goes into the playlist, so the label sums all of them.
    for (int i = 0; i < durations.size(); ++i) {
        const std::string file = "t" + std::to_string(i) + ".wav";
        lines << QString::fromStdString(
            take(file, "00" + std::to_string(i), durations[i].toStdString()));
        files << QString::fromStdString(file);
    }
    serve(lines, files);
    showPage();
    // Checking the row count first ensures no take was dropped, so the label reflects every
    // duration in the row.
    QCOMPARE(playlist()->count(), durations.size());
    QCOMPARE(labelText("durationLabel"), label);
}

void tst_FolderPage::selectingTake_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("formText");

    // Format and channels decide the form text: wav in any case is PCM and mpg2 is MPEG II. Only
    // the exact text "1" reads as mono, so " 1" with a leading space shows St.
    QTest::newRow("wav stereo") << "wav"
                                << "2"
                                << "Form: PCM 16/48kHz St.";
    QTest::newRow("WAV mono") << "WAV"
                              << "1"
                              << "Form: PCM 16/48kHz M.";
    QTest::newRow("mpeg, channels not exactly 1") << "mpg2"
                                                  << " 1"
                                                  << "Form: MPEG II 128/48kHz St.";
}

// A click selects the take, fills the panel and tells the editor which take
// it is, every time.
void tst_FolderPage::selectingTake()
{
    QFETCH(QString, format);
    QFETCH(QString, channels);
    QFETCH(QString, formText);
    // Only the second take gets the row's format and channels; its index "002" makes the date
    // 2024-03-10.
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(
               take("b.wav", "002", "00:02:00", format.toStdString(), channels.toStdString()))});
    showPage();
    // Before any click the name has no value and the trash button is disabled.
    QCOMPARE(labelText("nameLabel"), QStringLiteral("Name:"));
    QVERIFY(shows("trashButton", ":/images/trash-disable.png"));

    // Cleared so writesOf counts only the writes the clicks cause.
    m_dev->clearRequests();
    clickRow(takes(), 1);
    // The editor is told the take by its file name, not by its index or stem.
    QCOMPARE(writesOf(*m_dev, "editor_next_wav"), QStringList{"b.wav"});
    QCOMPARE(takes()->selectedItems().size(), 1);
    QCOMPARE(takes()->selectedItems().first()->text(), QStringLiteral("002\t 00:02:00"));
    QCOMPARE(labelText("nameLabel"), QStringLiteral("Name: b"));
    QCOMPARE(labelText("dateLabel"), QStringLiteral("Date: 2024-03-10"));
    QCOMPARE(labelText("timeLabel"), QStringLiteral("Time: 10:00:00"));
    QCOMPARE(labelText("formatLabel"), formText);
    QCOMPARE(labelText("marksLabel"), QStringLiteral("Mark: No"));
    QVERIFY(shows("takePlayButton", ":/images/play-white.png"));
    QVERIFY(shows("trashButton", ":/images/trash.png"));
    QVERIFY(shows("shareButton", ":/images/share.png"));
    QVERIFY(shows("toPlaylistButton", ":/images/push-right-white.png"));

    clickRow(takes(), 0);
    // Requests were not cleared, so the second click's write follows the first; each selection
    // writes again, even of a file written before.
    QCOMPARE(writesOf(*m_dev, "editor_next_wav"), (QStringList{"b.wav", "a.wav"}));
    QCOMPARE(labelText("nameLabel"), QStringLiteral("Name: a"));
}

// A drive the configuration does not name: the page shows the internal drive
// and makes it the recording drive before it lists the projects.
void tst_FolderPage::driveNoneShowsInternal()
{
    // media_dest=none is a drive the configuration does not name.
    setDatabase({"media_dest=none"});
    serve({QString::fromStdString(take("a.wav", "001"))});
    showPage();
    QCOMPARE(child<QComboBox>("driveCombo")->currentText(), QStringLiteral("Internal"));
    // The page wrote the internal drive back into the database before listing.
    QCOMPARE(m_dev->param("db", "", "media_dest"), std::string("internal"));
    QCOMPARE(rowTexts(takes()), QStringList{"001\t 00:01:00"});
}

// ---- Take side ------------------------------------------------------------------------

void tst_FolderPage::playTake()
{
    // a.wav is in the playlist, so the take list holds only b.wav, which is row 0.
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002"))},
          {"a.wav"});
    showPage();
    clickRow(takes(), 0);
    m_dev->clearRequests();

    click("takePlayButton");
    // Starting a take sends the two start requests and then saves the playlist unchanged.
    QCOMPARE(playbackRequests(*m_dev), startRequests("b.wav") << savedPlaylist("a.wav\n"));
    QVERIFY(shows("takePlayButton", ":/images/pause-white.png"));
    QVERIFY(shows("takeStopButton", ":/images/stop-white.png"));
    QVERIFY(shows("trashButton", ":/images/trash-disable.png"));
    // While a take plays, the trash and move-to-playlist buttons are disabled.
    QVERIFY(shows("toPlaylistButton", ":/images/push-right-grey.png"));

    m_dev->clearRequests();
    // Play on a playing take pauses it; while paused, share is disabled.
    click("takePlayButton");
    QVERIFY(shows("takePlayButton", ":/images/play-white.png"));
    QVERIFY(shows("shareButton", ":/images/share-disable.png"));
    // Play on a paused take resumes it with playback_unpause, not a fresh start.
    click("takePlayButton");
    QVERIFY(shows("takePlayButton", ":/images/pause-white.png"));
    // A playing take cannot be swapped for another.
    clickRow(takes(), 0);
    click("takeStopButton");
    // Only pause, unpause and stop reached the device; the row click sent no transport request.
    QCOMPARE(playbackRequests(*m_dev),
             (QStringList{"DO action=playback_pause", "DO action=playback_unpause",
                          "DO action=playback_stop"}));
    QVERIFY(shows("takePlayButton", ":/images/play-white.png"));
    QVERIFY(shows("takeStopButton", ":/images/stop-grey.png"));
    // No popup was opened at any point in the sequence.
    QVERIFY(PopupHelper::openPopup() == nullptr);
}

// The move stops the take playback on the device (even though nothing plays)
// and saves the playlist with the new row last.
void tst_FolderPage::moveTakeToPlaylist()
{
    // The playlist starts with c, so the take list holds a and b; row 1 is b.wav.
    serve({QString::fromStdString(take("a.wav", "001", "00:01:00")),
           QString::fromStdString(take("b.wav", "002", "00:00:30")),
           QString::fromStdString(take("c.wav", "003", "00:00:10"))},
          {"c.wav"});
    showPage();
    clickRow(takes(), 1);
    m_dev->clearRequests();
    click("toPlaylistButton");
    QCOMPARE(playbackRequests(*m_dev),
             (QStringList{"DO action=playback_stop", savedPlaylist("c.wav\nb.wav\n")}));
    QCOMPARE(rowTexts(takes()), QStringList{"001\t 00:01:00"});
    QCOMPARE(rowTexts(playlist()), (QStringList{"003\t 00:00:10", "002\t 00:00:30"}));
    // The playlist now holds c at 10 s and b at 30 s: 00:00:40.
    QCOMPARE(labelText("durationLabel"), QStringLiteral("Duration: 00:00:40"));
    QCOMPARE(labelText("nameLabel"), QStringLiteral("Name:"));
    // After the move no take is selected, so the panel is blank and the move button is grey.
    QVERIFY(takes()->selectedItems().isEmpty());
    QVERIFY(shows("toPlaylistButton", ":/images/push-right-grey.png"));

    // Without a selected take the button does nothing.
    m_dev->clearRequests();
    click("toPlaylistButton");
    QCOMPARE(playbackRequests(*m_dev), QStringList());
}

// ---- Playlist side --------------------------------------------------------------------

void tst_FolderPage::playlistRun()
{
    // Three takes are in the playlist, so the take list holds only d.wav.
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002")),
           QString::fromStdString(take("c.wav", "003")),
           QString::fromStdString(take("d.wav", "004"))},
          {"a.wav", "b.wav", "c.wav"});
    showPage();
    auto* projects = child<QComboBox>("projectCombo");
    QVERIFY(shows("playlistPlayButton", ":/images/play-grey.png"));
    clickRow(playlist(), 1);
    // Selecting a playlist row brightens play, up and move-back.
    QVERIFY(shows("playlistPlayButton", ":/images/play-white.png"));
    QVERIFY(shows("itemUpButton", ":/images/goUp-white.png"));
    QVERIFY(shows("toTakesButton", ":/images/push-left-white.png"));

    m_dev->clearRequests();
    click("playlistPlayButton");
    // A playlist start sends only the two start requests, with no playlist save, unlike a take
    // start.
    QCOMPARE(playbackRequests(*m_dev), startRequests("b.wav"));
    QVERIFY(shows("playlistPlayButton", ":/images/pause-white.png"));
    QVERIFY(shows("playlistStopButton", ":/images/stop-white.png"));
    QVERIFY(shows("nextButton", ":/images/play-next-grey.png"));
    // The project combo stays locked for the whole run, until the stop.
    QVERIFY(!projects->isEnabled());

    // While the run plays, next, moves and take clicks do nothing.
    click("nextButton");
    click("toTakesButton");
    clickRow(takes(), 0);
    // The row stays at 1, no row left the playlist, and the take click selected nothing.
    QCOMPARE(playlist()->currentRow(), 1);
    QCOMPARE(playlist()->count(), 3);
    QVERIFY(takes()->selectedItems().isEmpty());

    m_dev->clearRequests();
    click("playlistPlayButton");
    QVERIFY(shows("playlistPlayButton", ":/images/play-white.png"));
    // Previous while paused plays the row before.
    click("previousButton");
    QCOMPARE(playlist()->currentRow(), 0);
    click("playlistStopButton");
    // Previous first stops the paused take, then starts a.wav; the stop button then stops and
    // saves the unchanged playlist.
    QCOMPARE(playbackRequests(*m_dev),
             (QStringList{"DO action=playback_pause", "DO action=playback_stop"}
              << startRequests("a.wav") << "DO action=playback_stop"
              << savedPlaylist("a.wav\nb.wav\nc.wav\n")));
    QVERIFY(shows("playlistPlayButton", ":/images/play-white.png"));
    QVERIFY(shows("playlistStopButton", ":/images/stop-grey.png"));
    QVERIFY(projects->isEnabled());
}

void tst_FolderPage::playlistNavigation()
{
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002")),
           QString::fromStdString(take("c.wav", "003"))},
          {"a.wav", "b.wav", "c.wav"});
    showPage();
    // Inactive: the buttons do nothing.
    click("nextButton");
    // With no current row, next does nothing and the row stays -1.
    QCOMPARE(playlist()->currentRow(), -1);

    clickRow(playlist(), 2);
    click("nextButton");
    // Navigation wraps: next from the last row goes to 0, and previous from row 0 goes to the last
    // row.
    QCOMPARE(playlist()->currentRow(), 0);
    click("previousButton");
    QCOMPARE(playlist()->currentRow(), 2);
    click("previousButton");
    QCOMPARE(playlist()->currentRow(), 1);

    // One row: neither moves.
    m_dev->clearRequests();
    // Row 1 is current after the navigation, so this moves b.wav back; the second move takes
    // a.wav, leaving c.wav alone in the playlist.
    click("toTakesButton");
    clickRow(playlist(), 0);
    click("toTakesButton");
    QCOMPARE(rowTexts(playlist()), QStringList{"003\t 00:01:00"});
    clickRow(playlist(), 0);
    click("nextButton");
    click("previousButton");
    QCOMPARE(playlist()->currentRow(), 0);
    // With a single row, next stays grey.
    QVERIFY(shows("nextButton", ":/images/play-next-grey.png"));
}

// Reordering and moving back save at once; rows go back to the end of the
// take list, whatever their number.
void tst_FolderPage::reorderAndMoveBack()
{
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002")),
           QString::fromStdString(take("c.wav", "003")),
           QString::fromStdString(take("d.wav", "004"))},
          {"a.wav", "b.wav", "c.wav"});
    showPage();
    // a.wav is row 0; each of the four clicks saves the resulting order at once.
    clickRow(playlist(), 0);
    m_dev->clearRequests();
    click("itemUpButton");
    click("itemDownButton");
    click("itemDownButton");
    click("itemUpButton");
    // Up on the top row still saves, with the order unchanged. Down gives b,a,c, down again b,c,a,
    // and up returns to b,a,c.
    QCOMPARE(playbackRequests(*m_dev), (QStringList{savedPlaylist("a.wav\nb.wav\nc.wav\n"),
                                                    savedPlaylist("b.wav\na.wav\nc.wav\n"),
                                                    savedPlaylist("b.wav\nc.wav\na.wav\n"),
                                                    savedPlaylist("b.wav\na.wav\nc.wav\n")}));
    // The selection follows the moved row, so a.wav is current at row 1.
    QCOMPARE(playlist()->currentRow(), 1);

    m_dev->clearRequests();
    click("toTakesButton");
    // a.wav returns after d.wav, at the end of the take list, even though its number 001 is lower.
    QCOMPARE(rowTexts(takes()), (QStringList{"004\t 00:01:00", "001\t 00:01:00"}));
    QCOMPARE(playbackRequests(*m_dev), QStringList{savedPlaylist("b.wav\nc.wav\n")});
}

// In editor mode the page picks a take for the editor and nothing else.
void tst_FolderPage::editorMode()
{
    setDatabase({"is_editor_mode=on"});
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002"))},
          {"a.wav"});
    showPage();
    QCOMPARE(labelText("folderLabel"), QStringLiteral("Folder: Editor Mode"));
    // Both combos are disabled in editor mode.
    for (const char* name : {"driveCombo", "projectCombo"}) {
        QComboBox* combo = child<QComboBox>(name);
        QVERIFY(!combo->isEnabled());
        // Locked, yet the drive and folder in use stay readable.
        QVERIFY(!combo->currentText().isEmpty());
        // The combo name is the failure message, so a failure says which combo.
        QVERIFY2(ComboProbes::darkestTextGrey(combo) <= ComboProbes::kReadableGrey, name);
    }
    // The playlist file list is never requested, so a.wav stays in the take list and both takes
    // show.
    QCOMPARE(listRequests(*m_dev, "records_plist"), QStringList());
    QCOMPARE(rowTexts(takes()).size(), 2);
    // The wave-edit button stays disabled until a take is chosen.
    QVERIFY(shows("editWavButton", ":/images/waves-disable.png"));

    m_dev->clearRequests();
    clickRow(takes(), 1);
    QCOMPARE(writesOf(*m_dev, "editor_next_wav"), QStringList{"b.wav"});
    QCOMPARE(labelText("nameLabel"), QStringLiteral("Name: b"));
    QVERIFY(shows("editWavButton", ":/images/waves.png"));
    QVERIFY(shows("takePlayButton", ":/images/play-grey.png"));
    // None of these three buttons sends any playback or save request in editor mode.
    for (const char* name : {"takePlayButton", "toPlaylistButton", "playlistPlayButton"})
        click(name);
    QCOMPARE(playbackRequests(*m_dev), QStringList());
    QCOMPARE(takes()->count(), 2);
}

// While the device records, the page shows only its notice and asks nothing
// more; the home button stays above it.
void tst_FolderPage::recordingNotice()
{
    // The state is set before the page is shown, so the page meets a device that is already
    // recording.
    setRecorderState("rec");
    serve({QString::fromStdString(take("a.wav", "001"))});
    showPage();
    auto* notice = child<QLabel>("recordingNotice");
    QVERIFY(notice->isVisible());
    // The notice covers the whole 1280 x 720 page, and records_list is never requested.
    QCOMPARE(notice->geometry(), QRect(0, 0, 1280, 720));
    QCOMPARE(listRequests(*m_dev, "records_list"), QStringList());
    QCOMPARE(takes()->count(), 0);
    // The point 1200, 600 lies inside the notice, yet the home button is what is found there.
    QCOMPARE(m_page->childAt(1200, 600), button("homeButton"));

    // After the state becomes stopped, hiding and showing again hides the notice and lists the
    // take.
    setRecorderState("stopped");
    m_page->hide();
    m_page->show();
    QVERIFY(!notice->isVisible());
    QCOMPARE(takes()->count(), 1);
}

// ---- Bad input and faults -----------------------------------------------------------------

void tst_FolderPage::failedListNeverSavesPlaylist_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("errorReply");
    QTest::addColumn<QStringList>("takeRows");

    // With the take list refused or erroring there are no rows. With only the playlist refused,
    // both takes show in the take list, because a.wav is never known to be in the playlist.
    QTest::newRow("takes refused") << "records_list" << false << QStringList{};
    QTest::newRow("takes error reply") << "records_list" << true << QStringList{};
    QTest::newRow("playlist refused")
        << "records_plist" << false << QStringList{"001\t 00:01:00", "002\t 00:01:00"};
}

// After a list the device did not give, the page shows what it has but never
// writes the playlist: a save now would empty the device's playlist.
void tst_FolderPage::failedListNeverSavesPlaylist()
{
    QFETCH(QString, list);
    QFETCH(bool, errorReply);
    QFETCH(QStringList, takeRows);
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002"))},
          {"a.wav"});
    // errorReply(27) scripts a failing reply to the PARAM read; refuseKey makes the device refuse
    // that key with the given cause.
    if (errorReply)
        m_dev->on("PARAM", "", list.toStdString()).errorReply(27);
    else
        m_dev->refuseKey("general", "", list.toStdString(), "118-resource unavailable");
    showPage();
    QCOMPARE(rowTexts(takes()), takeRows);
    QCOMPARE(playlist()->count(), 0);
    QCOMPARE(labelText("durationLabel"), QStringLiteral("Duration: 00:00:00"));
    // The page did ask for the failed list, and no save followed.
    QVERIFY(!listRequests(*m_dev, list.toStdString()).isEmpty());
    QCOMPARE(m_dev->count("DO", "save_playlist"), 0);

    // Shown again with both lists given, the page saves what it read.
    m_dev->clearRefusals();
    m_dev->clearScripts();
    m_page->hide();
    m_page->show();
    // a.wav is read into the playlist again, and the last playback request saves it.
    QCOMPARE(rowTexts(playlist()), QStringList{"001\t 00:01:00"});
    QCOMPARE(playbackRequests(*m_dev).last(), savedPlaylist("a.wav\n"));
}

// Two takes with the same number text, and one with a short number: every
// row acts on its own take's file.
void tst_FolderPage::twinIndexesActOnOwnFile()
{
    // first, second and listed all have index 001 and short has 7; listed.wav is in the playlist,
    // so the take list shows first, second, short.
    serve({QString::fromStdString(take("first.wav", "001", "00:01:00")),
           QString::fromStdString(take("second.wav", "001", "00:02:00")),
           QString::fromStdString(take("short.wav", "7", "00:03:00")),
           QString::fromStdString(take("listed.wav", "001", "00:04:00"))},
          {"listed.wav"});
    showPage();
    QCOMPARE(rowTexts(takes()), (QStringList{"001\t 00:01:00", "001\t 00:02:00", "7\t 00:03:00"}));
    QCOMPARE(rowTexts(playlist()), QStringList{"001\t 00:04:00"});
    QCOMPARE(labelText("durationLabel"), QStringLiteral("Duration: 00:04:00"));

    m_dev->clearRequests();
    // Row 1 has the same row text as row 0, but the panel shows second, so the row is tied to its
    // own file.
    clickRow(takes(), 1);
    QCOMPARE(labelText("nameLabel"), QStringLiteral("Name: second"));
    click("takePlayButton");
    click("takeStopButton");
    clickRow(takes(), 2);
    click("toPlaylistButton");
    QCOMPARE(writesOf(*m_dev, "editor_next_wav"), (QStringList{"second.wav", "short.wav"}));
    // Play on second.wav starts that file and saves the playlist. The stop button sends one stop
    // and the move sends another, then the save adds short.wav.
    QCOMPARE(playbackRequests(*m_dev),
             startRequests("second.wav")
                 << savedPlaylist("listed.wav\n") << "DO action=playback_stop"
                 << "DO action=playback_stop" << savedPlaylist("listed.wav\nshort.wav\n"));
    // 4 min for listed plus 3 min for short gives 00:07:00.
    QCOMPARE(labelText("durationLabel"), QStringLiteral("Duration: 00:07:00"));
}

// The combo shows a safe name; the device is asked for, and the configuration
// keeps, the project's own name.
void tst_FolderPage::sanitisedProjectRequestedByName()
{
    // The name contains a space and a '#'.
    const std::string raw = "My Show #2";
    setDatabase({"project=My Show #2"});
    serve({QString::fromStdString(take("a.wav", "001"))}, {}, {"Default", text(raw)});
    showPage();
    auto* projects = child<QComboBox>("projectCombo");
    // The space and the '#' each become '_' in the combo text.
    QCOMPARE(projects->currentText(), QStringLiteral("My_Show__2"));
    // The records_list request carries the raw name, and the database keeps it unchanged.
    QCOMPARE(listRequests(*m_dev, "records_list").last(), text(raw));
    QCOMPARE(m_dev->param("db", "", "project"), raw);

    // Changing the combo writes the chosen project's device name into the database.
    projects->setCurrentIndex(0);
    QCOMPARE(m_dev->param("db", "", "project"), std::string("Default"));
    m_dev->clearRequests();
    projects->setCurrentIndex(1);
    QCOMPARE(m_dev->param("db", "", "project"), raw);
    // Switching back asks once for the raw project's takes and saves its empty playlist under the
    // raw name.
    QCOMPARE(listRequests(*m_dev, "records_list"), QStringList{text(raw)});
    QCOMPARE(playbackRequests(*m_dev), QStringList{savedPlaylist(QString(), raw)});

    // A configured project the drive does not list: the last one is shown
    // and stored under the device's name.
    setDatabase({"project=Gone"});
    m_page->hide();
    m_page->show();
    // The last listed project is shown, and its raw name replaces Gone in the database.
    QCOMPARE(projects->currentText(), QStringLiteral("My_Show__2"));
    QCOMPARE(m_dev->param("db", "", "project"), raw);
}

void tst_FolderPage::refusedCommandReported_data()
{
    QTest::addColumn<bool>("playlistSide");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("stateAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("playImage");

    // A row with an empty message expects no report, because the device's state shows the command
    // took effect despite the error reply.
    const QString stop = QStringLiteral("The device did not stop the playback.");
    const QString pause = QStringLiteral("The device did not pause the playback.");
    QTest::newRow("take stop, still playing") << false << "playback_stop"
                                              << "play" << stop << ":/images/pause-white.png";
    QTest::newRow("take stop, stopped anyway")
        << false << "playback_stop"
        << "stopped" << QString() << ":/images/play-white.png";
    QTest::newRow("take pause, still playing") << false << "playback_pause"
                                               << "play" << pause << ":/images/pause-white.png";
    QTest::newRow("playlist stop, still playing") << true << "playback_stop"
                                                  << "play" << stop << ":/images/pause-white.png";
    QTest::newRow("playlist pause, paused anyway")
        << true << "playback_pause"
        << "play_paused" << QString() << ":/images/play-white.png";
    QTest::newRow("take start refused") << false << "playback_start"
                                        << "stopped"
                                        << "The device did not start the playback."
                                        << ":/images/play-white.png";
    QTest::newRow("playlist start refused") << true << "playback_start"
                                            << "stopped"
                                            << "The device did not start the playback."
                                            << ":/images/play-white.png";
}

// A command the device refuses is reported, and the buttons show what the
// device says it is doing, not what the page asked for.
void tst_FolderPage::refusedCommandReported()
{
    QFETCH(bool, playlistSide);
    QFETCH(QString, action);
    QFETCH(QString, stateAfter);
    QFETCH(QString, message);
    QFETCH(QString, playImage);
    serve({QString::fromStdString(take("a.wav", "001")),
           QString::fromStdString(take("b.wav", "002"))},
          {"a.wav"});
    showPage();
    // Each row works on either the playlist side or the take side, with that side's play and stop
    // buttons.
    const char* play = playlistSide ? "playlistPlayButton" : "takePlayButton";
    const char* stop = playlistSide ? "playlistStopButton" : "takeStopButton";
    clickRow(playlistSide ? playlist() : takes(), 0);
    const bool refuseStart = action == QLatin1String("playback_start");
    // Stop and pause need something playing, so playback starts first; a refused start is tried
    // from the stopped state.
    if (!refuseStart) {
        click(play);
        QVERIFY(shows(play, ":/images/pause-white.png"));
    }

    // times(1) scripts only the next such request. The handler sets the recorder state to the
    // row's value, then replies with an error return and a cause.
    m_dev->on("DO", action.toStdString())
        .times(1)
        .compute([this, stateAfter](const FakeDevice::Request&) {
            setRecorderState(stateAfter.toStdString());
            return Values{{"return", "ERROR"}, {"cause", "115-resource busy"}};
        });
    // Counters are reset so the count sees only the following click.
    m_dev->resetCounters();
    // Stop rows click stop; pause and start rows click play, which pauses a playing take and
    // starts a stopped one.
    click(action == QLatin1String("playback_stop") ? stop : play);
    // The command reached the device exactly once.
    QVERIFY(m_dev->count("DO", action.toStdString()) == 1);
    QCOMPARE(openMessage(), message);
    // The play image follows the recorder state set by the handler, not the action that was
    // requested.
    QVERIFY(shows(play, playImage.toLatin1().constData()));
    // The check requires the report to close before the next click.
    QVERIFY(PopupHelper::closeAllPopups());

    // A stop the device then accepts ends the playback on the page too.
    click(stop);
    QVERIFY(shows(play, ":/images/play-white.png"));
    QVERIFY(shows(stop, ":/images/stop-grey.png"));
}

// QTEST_MAIN supplies main, which creates the application and runs each private slot; the moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_FolderPage)
#include "tst_folderpage.moc"
