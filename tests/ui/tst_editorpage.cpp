// The editor page against the fake device over loopback: taking a recording
// handed over by the folder page, choosing a project, reading the project's
// lists (malformed items, positions beyond the int range), and the edits:
// Add, AddMark, DelMark, the selection delete and Trash.
#include "EditorPageRig.h"

#include "DemoDevice.h"
#include "QSelvaneConfirmAction.h"
#include "QSelvaneKnobMinimal.h"
#include "QSelvaneProjectSelector.h"
#include "QSelvaneSwitch.h"
#include "TRecordSession.h"

#include <QFileInfo>
#include <QtTest>

using namespace EditorProbes;

// The QtTest object for the editor page. It inherits the rig protected, which gives it the page,
// the fake device `m_dev`, the per-list items `m_lists` and the hand-over and show helpers. Each
// private slot is one test, and QtTest runs `init` before it and `cleanup` after it.
class tst_EditorPage : public QObject, protected EditorPageRig
{
    Q_OBJECT

private slots:
    // Runs before every test function and before each data row. If the rig does not start, the
    // test fails with the rig's own error text instead of running against a half-built page.
    void init() { QVERIFY2(startRig(), qPrintable(rigError())); }
    // Runs after every test, including failed ones. A rig that does not stop cleanly turns the
    // test itself into a failure.
    void cleanup() { QVERIFY(stopRig()); }

    void look();
    void handOverOpensRecording();
    void handOverRemovesOldSeparators();
    void handOverReadFails();
    // QtTest pairs each `_data` function with the test of the same name and runs that test once
    // per row. The row name appears in the output.
    void conversionFails_data();
    void conversionFails();
    void newProjectFromSelector();

    void addWholeRecording();
    void addBetweenSeparators_data();
    void addBetweenSeparators();
    void separators();
    void projectMarksAndSelectionDelete();
    void trashAsksFirst();

    void malformedItems();
    void projectBeyondIntRange();
    void projectTimeStopsAtTwoDigitHours_data();
    void projectTimeStopsAtTwoDigitHours();

    void demoDevice();

private:
    // Moves the selected view's cursor one knob step forward.
    void knobStep() { QTest::keyClick(child<QSelvaneKnobMinimal>("knob"), Qt::Key_Plus); }
    // Answers the confirmation that is open now.
    bool confirm(const QString& question, const QString& answer)
    {
        // The popup must be a confirmation whose message matches `question` exactly. Any other
        // popup, or none, returns false without clicking anything.
        auto* ask = PopupHelper::waitForPopup<QSelvaneConfirmAction>();
        if (!ask || ask->message() != question)
            return false;
        // True only if the named button was clicked and the popup then went away. A confirmation
        // that stays open counts as a failure.
        return PopupHelper::clickButton(ask, answer) && PopupHelper::waitForNoPopup();
    }
};

// ---- Opening ------------------------------------------------------------------

// Before anything is open: the red notice over the file view, the views at
// their places, the buttons at theirs.
void tst_EditorPage::look()
{
    // The page is rendered into an image so the colours of the notices can be checked by counting
    // pixels, without reading label text.
    const QImage image = page().grab().toImage();
    // Counts pixels of exactly `colour` inside `area`. `QRect` bottom and right are inclusive, so
    // both loops use `<=`.
    const auto count = [&image](const QRect& area, const QColor& colour) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += image.pixelColor(x, y) == colour ? 1 : 0;
        return found;
    };
    // More than 20 pure red pixels in the strip above the file view show the red notice is drawn.
    // A threshold is used, not an exact count.
    QVERIFY(count(QRect(140, 20, 300, 30), Qt::red) > 20);    // "No file selected !"
    QVERIFY(count(QRect(140, 230, 100, 30), Qt::white) > 20); // "Project"
    // The two views are stacked: the file view at y 50 to 199 and the project view at y 270 to
    // 419. The "Project" heading strip checked above lies between them.
    QCOMPARE(fileView()->geometry(), QRect(140, 50, 1000, 150));
    QCOMPARE(projectView()->geometry(), QRect(140, 270, 1000, 150));
    QCOMPARE(button("btn_Play")->geometry(), QRect(600, 548, 90, 90));
    QCOMPARE(button("btn_Home")->geometry(), QRect(1154, 548, 120, 90));
    // Zoom buttons are rounded and the Add button is square. These are exact float compares of the
    // set radius.
    QCOMPARE(button("btn_ZoomIn")->cornerRadius, 15.0f);
    QCOMPARE(button("btn_Add")->cornerRadius, 0.0f);
    QVERIFY(shows(button("btn_ZoomIn"), ":images/zoom_plus_grey.png"));
    QVERIFY(shows(button("btn_Step"), ":images/btn_x16.png"));
    QVERIFY(shows(button("btn_Undo"), ":images/btn_undo_grey.png"));
    // The channel switch stays disabled while no recording is open.
    QVERIFY(!child<QSelvaneSwitch>("switchChan")->isEnabled());
}

void tst_EditorPage::handOverOpensRecording()
{
    // Writes the peak file for the recording with a length of 30000 ms. The labels below read this
    // as 00:30:000, and samples as 30000 × 48 = 1440000.
    QVERIFY(writePeak(kDat, 30000));
    // Stores `kWav` under the `editor_next_wav` key, as the folder page would. Showing the page is
    // what makes it look there.
    handOver(kWav);
    page().show();

    QCOMPARE(openMessage(), QStringLiteral("Finished."));
    // The request order is the contract. First the playback path, then the key is read and at once
    // emptied, then conversion and the new source. The separators are read once before the three
    // lists are read for display.
    QCOMPARE(words(*m_dev),
             (QStringList{"get_playback_fullpath", "db get editor_next_wav",
                          "db set editor_next_wav=", "wav_to_data", "project_set_source",
                          "list project_separators", "list project_element_tracks",
                          "list project_separators", "list project_element_marks"}));
    // The conversion request names the storage, the project folder, the file and its extension,
    // each as its own key.
    QCOMPARE(lastValues(*m_dev, "wav_to_data"), (Values{{"record_mount_point", "internal"},
                                                        {"record_project", "Show"},
                                                        {"record_user_fname", kWav},
                                                        {"record_extention", "wav"}}));
    // The first recording handed over goes into the default project.
    QCOMPARE(lastValues(*m_dev, "project_set_source"), (Values{{"record_mount_point", "internal"},
                                                               {"record_project", "Show"},
                                                               {"generic_uri", "zel.prjt"},
                                                               {"project_element", kWav},
                                                               {"project_channel", "0"},
                                                               {"project_wavmap", kDat}}));
    // The key is emptied on the device, so a hand-over is taken only once.
    QCOMPARE(m_dev->param("db", "", "editor_next_wav"), std::string());

    QCOMPARE(label("lbl_FileName"), QStringLiteral("Interview"));
    QCOMPARE(label("lbl_Index"), QStringLiteral("Index 003"));
    QCOMPARE(label("lbl_Project"), QStringLiteral("Project: Default"));
    QCOMPARE(label("lbl_FileLength"), QStringLiteral("00:30:000"));
    QCOMPARE(child<QLabel>("lbl_FileName")->palette().color(QPalette::WindowText),
             QColor(Qt::white));
    QCOMPARE(fileView()->trackCount(), 1);
    QCOMPARE(fileView()->fileLength(), qint64(30000));
    QVERIFY(shows(button("btn_Add"), ":images/btn_go_grey.png")); // at the start
    QVERIFY(shows(button("btn_Play"), ":images/play-white.png"));

    // Taken once: the next show finds nothing and offers the projects.
    QVERIFY(PopupHelper::closeAllPopups());
    // Hiding and showing again re-runs the opening. The request log is cleared so the check below
    // sees only the second opening.
    page().hide();
    m_dev->clearRequests();
    page().show();
    // With the key now empty there is nothing to convert, so the project selector is offered
    // instead.
    QVERIFY(PopupHelper::waitForPopup<QSelvaneProjectSelector>());
    QVERIFY(!words(*m_dev).contains(QStringLiteral("wav_to_data")));
}

// The separators belong to the project's previous source: they go, from the
// last to the first, even when the page had not read them yet.
void tst_EditorPage::handOverRemovesOldSeparators()
{
    // `m_lists` holds the items the fake device returns for each list. These are two separators at
    // 48000 and 96000 samples, that is 1 s and 2 s.
    m_lists[kSeparators] = QStringList{markItem(48000), markItem(96000)};
    QVERIFY(showWithRecording());
    QStringList removals;
    // Collects every removal in send order as "element index". The assertion then checks both
    // order and numbering.
    for (const FakeDevice::Request& r : m_dev->requests())
        if (r.action == "project_action_remove")
            removals << text(r.value("project_element") + ' ' + r.value("record_index"));
    // Separator numbers start at 1. With two separators the removals go 2 then 1.
    QCOMPARE(removals, (QStringList{"project_separators 2", "project_separators 1"}));
    QCOMPARE(fileView()->markCount(), 0);
}

// A read of the key that failed is no hand-over: the key is not emptied,
// nothing is converted, and the page says so instead of offering projects.
void tst_EditorPage::handOverReadFails()
{
    handOver(kWav);
    // Set after the hand-over, so the key still holds `kWav` on the device while every read of it
    // fails with that error.
    m_dev->refuseKey("db", "", "editor_next_wav", "103-parameter set error");
    page().show();

    QCOMPARE(openMessage(), QStringLiteral("Cannot read the recording to edit!"));
    QVERIFY(!PopupHelper::openPopup<QSelvaneProjectSelector>());
    const QStringList sent = words(*m_dev);
    // `QVERIFY2` prints the whole request list on failure, which shows what was sent instead.
    QVERIFY2(!sent.contains(QStringLiteral("db set editor_next_wav=")), qPrintable(sent.join(',')));
    QVERIFY(!sent.contains(QStringLiteral("wav_to_data")));
    QVERIFY(!sent.contains(QStringLiteral("project_list")));
    // The key keeps its value, so a later show can still take the recording.
    QCOMPARE(m_dev->param("db", "", "editor_next_wav"), kWav);
    QCOMPARE(label("lbl_FileName"), QStringLiteral("No file selected !"));
    QCOMPARE(child<QLabel>("lbl_FileName")->palette().color(QPalette::WindowText), QColor(Qt::red));
}

void tst_EditorPage::conversionFails_data()
{
    // True means the recording arrives through the hand-over key. False means the project already
    // names it as its source and the project is chosen in the selector.
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("handed over") << true;
    QTest::newRow("the project's source") << false;
}

// A recording the device cannot convert leaves the project alone: no empty
// source is stored and no separator removed. The project is still read, so
// the page shows what the device holds rather than an empty project.
void tst_EditorPage::conversionFails()
{
    QFETCH(bool, handedOver);
    QVERIFY(writePeak(kDat, 30000));
    // The fake device answers the conversion request with a failure code and text, in both rows.
    m_dev->on("DO", "wav_to_data").fail("118-resource unavailable");
    m_lists[kSeparators] = QStringList{markItem(48000)};
    // Two tracks of 480000 samples each (10 s), so the project length below is 20 s.
    m_lists[kTracks] =
        QStringList{trackItem(kWav, kDat, 0, 480000), trackItem(kWav, kDat, 960000, 1440000)};
    m_lists[kMarks] = QStringList{markItem(240000)};
    if (handedOver) {
        handOver(kWav);
        page().show();
    } else {
        m_source = kWav;
        page().show();
        // Choosing the offered project with Select is what starts the conversion in this row.
        QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("Select")));
    }

    // `QTRY_COMPARE` polls until the message appears or times out, because in the selector row it
    // comes after the popup closes.
    QTRY_COMPARE(openMessage(), QStringLiteral("Cannot convert the recording!"));
    const QStringList sent = words(*m_dev);
    QVERIFY(sent.contains(QStringLiteral("wav_to_data")));
    QVERIFY(!sent.contains(QStringLiteral("project_set_source")));
    QVERIFY(!sent.contains(QStringLiteral("project_action_remove")));
    // After the failed conversion exactly the three lists are read, tracks first, and nothing else
    // is sent.
    QCOMPARE(sent.mid(sent.lastIndexOf(QStringLiteral("wav_to_data"))),
             (QStringList{"wav_to_data", "list project_element_tracks", "list project_separators",
                          "list project_element_marks"}));
    QCOMPARE(fileView()->trackCount(), 0);
    QCOMPARE(label("lbl_FileName"), QStringLiteral("No file selected !"));
    // The project view shows what the device holds: two tracks, one mark and 20 s, while the file
    // view stays empty.
    QCOMPARE(projectView()->elementCount(), 2);
    QCOMPARE(projectView()->markCount(), 1);
    QCOMPARE(label("lbl_ProjectLength"), QStringLiteral("00:00:20:000"));
}

void tst_EditorPage::newProjectFromSelector()
{
    // The device lists `zel.prjt`, 001 and 007, separated by `|` with a trailing one. The new
    // project is 008, one past the highest number, not the first gap 002.
    m_dev->on("DO", "project_list").reply({{"project_list", "zel.prjt|001.prjt|007.prjt|"}});
    page().show();
    QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("New Project")));
    QVERIFY(PopupHelper::waitForNoPopup());

    QCOMPARE(lastValues(*m_dev, "project_new"), (Values{{"record_mount_point", "internal"},
                                                        {"record_project", "Show"},
                                                        {"generic_uri", "008.prjt"}}));
    QCOMPARE(lastValues(*m_dev, "project_get_source")["generic_uri"], std::string("008.prjt"));
    const QStringList sent = words(*m_dev);
    // The new project is created before its source is asked for. Reading it first would query a
    // project that does not exist yet.
    QVERIFY(sent.indexOf(QStringLiteral("project_new")) <
            sent.indexOf(QStringLiteral("project_get_source")));
    QCOMPARE(label("lbl_Project"), QStringLiteral("Project : 008.prjt"));
    // The page keeps the new file name as its current project.
    QCOMPARE(page().projectFileName(), std::string("008.prjt"));
}

// ---- Edits --------------------------------------------------------------------

// Without separators the whole recording becomes the new track.
void tst_EditorPage::addWholeRecording()
{
    QVERIFY(showWithRecording());
    // Clears the log so the checks below only see requests caused by the Add click.
    m_dev->clearRequests();
    QTest::mouseClick(button("btn_Add"), Qt::LeftButton);

    // The span is the whole file, 0 to 1440000 samples (30000 ms × 48). The `h` values are text
    // times here, unlike separator adds.
    QCOMPARE(lastValues(*m_dev, "project_action_add"),
             (Values{{"record_mount_point", "internal"},
                     {"record_project", "Show"},
                     {"project_element", kTracks},
                     {"generic_uri", "zel.prjt"},
                     {"record_source", kWav},
                     {"project_wavmap", kDat},
                     {"project_channel", "0"},
                     {"project_value_start", "0"},
                     {"project_value_end", "1440000"},
                     {"project_value_hstart", "00:00:000"},
                     {"project_value_hend", "00:30:000"}}));
    // After the add only the tracks list is read again. Separators and marks are not.
    QCOMPARE(words(*m_dev).mid(words(*m_dev).indexOf(QStringLiteral("project_action_add"))),
             (QStringList{"project_action_add", "list project_element_tracks"}));
    QCOMPARE(projectView()->elementCount(), 1);
    QCOMPARE(label("lbl_ProjectLength"), QStringLiteral("00:00:30:000"));
    QCOMPARE(label("lbl_ProjectPosition"), QStringLiteral("00:00:00:000"));

    // The next track starts where the project ended.
    QTest::mouseClick(button("btn_Add"), Qt::LeftButton);
    QCOMPARE(projectView()->elementCount(), 2);
    // The project cursor follows the added track to the end of the project, 30000 ms, which is
    // where the second Add was placed.
    QCOMPARE(page().projectCursorMs(), qint64(30000));
    QCOMPARE(label("lbl_ProjectPosition"), QStringLiteral("00:00:30:000"));
}

void tst_EditorPage::addBetweenSeparators_data()
{
    // `nextClicks` is how often Next is pressed before Add. `span` is the expected start and end
    // in samples.
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("span");
    // Separators at 480000 and 960000 cut the 1440000-sample file into three spans. The cursor at
    // a separator adds the span that starts there. A third Next past the last separator still adds
    // the last span.
    QTest::newRow("before the first") << 0 << QStringLiteral("0-480000");
    QTest::newRow("on a separator") << 1 << QStringLiteral("480000-960000");
    QTest::newRow("on the last") << 2 << QStringLiteral("960000-1440000");
    QTest::newRow("at the end") << 3 << QStringLiteral("960000-1440000");
}

void tst_EditorPage::addBetweenSeparators()
{
    QFETCH(int, nextClicks);
    QFETCH(QString, span);
    m_lists[kSeparators] = QStringList{markItem(480000), markItem(960000)};
    QVERIFY(showProject({}));
    QCOMPARE(fileView()->markCount(), 2);
    for (int i = 0; i < nextClicks; ++i)
        QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    QTest::mouseClick(button("btn_Add"), Qt::LeftButton);

    Values add = lastValues(*m_dev, "project_action_add");
    // Start and end are joined as "start-end" text to compare with the row's `span`.
    QCOMPARE(text(add["project_value_start"] + '-' + add["project_value_end"]), span);
}

// A separator at the file cursor, then removed again from where it stands.
void tst_EditorPage::separators()
{
    QVERIFY(showWithRecording());
    m_dev->clearRequests();
    QTest::mouseClick(button("btn_AddMark"), Qt::LeftButton);
    QCOMPARE(countOf(*m_dev, "project_action_add"), 0); // none at the start

    // One knob step moves the cursor 16 times the view's zoom factor in ms. The check below relies
    // on this.
    knobStep();
    const qint64 at = page().fileCursorMs();
    QCOMPARE(at, qint64(fileView()->zoomFactor()) * 16);
    QTest::mouseClick(button("btn_AddMark"), Qt::LeftButton);
    Values add = lastValues(*m_dev, "project_action_add");
    QCOMPARE(add["project_element"], kSeparators);
    // The device gets the position in samples, ms × 48, but `hstart` as plain ms. For example a
    // cursor at 160 ms gives a start of 7680 and an `hstart` of 160.
    QCOMPARE(add["project_value_start"], std::to_string(at * 48));
    QCOMPARE(add["project_value_hstart"], std::to_string(at));
    QCOMPARE(fileView()->markCount(), 1);
    // The delete button turns white while the cursor stands on a separator.
    QVERIFY(shows(button("btn_DelMark"), ":images/btn_del_white.png"));

    // The cursor has not moved, so the delete removes separator 1 rather than asking about a
    // selection.
    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    Values removal = lastValues(*m_dev, "project_action_remove");
    QCOMPARE(removal["project_element"], kSeparators);
    QCOMPARE(removal["record_index"], std::string("1"));
    QCOMPARE(removal["generic_uri"], std::string("zel.prjt"));
    QCOMPARE(fileView()->markCount(), 0);
    QVERIFY(shows(button("btn_DelMark"), ":images/btn_del_grey.png"));
}

// Two tracks of 10 s with a mark at 5 s. The selection is the span between
// the boundaries around the cursor, inside one track.
void tst_EditorPage::projectMarksAndSelectionDelete()
{
    // Two 10 s tracks meet at 480000 samples, and the mark at 240000 is 5 s into the first track.
    QVERIFY(showProject({trackItem(kWav, kDat, 0, 480000), trackItem(kWav, kDat, 480000, 960000)},
                        {markItem(240000)}));
    // Selecting the project view makes Next, the knob and delete act on it.
    clickView(projectView());
    QVERIFY(!page().isFileViewSelected());
    QCOMPARE(projectView()->markCount(), 1);

    // At the start a delete does nothing.
    m_dev->clearRequests();
    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    QVERIFY(!PopupHelper::openPopup());
    QCOMPARE(countOf(*m_dev, "project_delete_track"), 0);

    // Next stops at the next boundary, here the mark at 5000 ms.
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    QCOMPARE(page().projectCursorMs(), qint64(5000));
    // One knob step leaves the mark but stays before the track boundary at 10 s, so the cursor
    // lies inside a selection.
    knobStep();
    const qint64 inside = page().projectCursorMs();
    QVERIFY(inside > 5000 && inside < 10000);
    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    // Cancel closes the question and sends no deletion.
    QVERIFY(confirm(QStringLiteral("Delete this selection."), QStringLiteral("Cancel")));
    QCOMPARE(countOf(*m_dev, "project_delete_track"), 0);

    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    QVERIFY(confirm(QStringLiteral("Delete this selection."), QStringLiteral("OK")));
    // The selection runs from the mark (240000) to the track boundary (480000) in track 1.
    // `end_mark` carries the project end, 960000, and the `h` values are samples here.
    QCOMPARE(lastValues(*m_dev, "project_delete_track"), (Values{{"record_mount_point", "internal"},
                                                                 {"record_project", "Show"},
                                                                 {"generic_uri", "zel.prjt"},
                                                                 {"record_index", "1"},
                                                                 {"project_value_start", "240000"},
                                                                 {"project_value_end", "480000"},
                                                                 {"project_value_hstart", "240000"},
                                                                 {"project_value_hend", "480000"},
                                                                 {"end_mark", "960000"}}));
    const QStringList sent = words(*m_dev);
    // A deletion rereads tracks and marks, but not separators.
    QCOMPARE(sent.mid(sent.lastIndexOf(QStringLiteral("project_delete_track"))),
             (QStringList{"project_delete_track", "list project_element_tracks",
                          "list project_element_marks"}));

    // The mark itself goes by its number.
    QTest::mouseClick(button("btn_previous"), Qt::LeftButton);
    QCOMPARE(page().projectCursorMs(), qint64(5000));
    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    Values removal = lastValues(*m_dev, "project_action_remove");
    QCOMPARE(removal["project_element"], kMarks);
    QCOMPARE(removal["record_index"], std::string("1"));
    QCOMPARE(projectView()->markCount(), 0);
}

// Emptying the project is asked first; only the project view does it.
void tst_EditorPage::trashAsksFirst()
{
    QVERIFY(showProject({trackItem(kWav, kDat, 0, 480000)}));
    // The file view is selected at first, so Trash does nothing there.
    QTest::mouseClick(button("btn_Trash"), Qt::LeftButton);
    QVERIFY(!PopupHelper::openPopup());

    clickView(projectView());
    // Trash becomes active once the project view is selected.
    QVERIFY(shows(button("btn_Trash"), ":images/trash.png"));
    m_dev->clearRequests();
    const QString question = QStringLiteral("Delete all tracks and marks of this project.");
    QTest::mouseClick(button("btn_Trash"), Qt::LeftButton);
    QVERIFY(confirm(question, QStringLiteral("Cancel")));
    QCOMPARE(countOf(*m_dev, "project_new"), 0);

    QTest::mouseClick(button("btn_Trash"), Qt::LeftButton);
    QVERIFY(confirm(question, QStringLiteral("OK")));
    // Emptying recreates the project under its own name with `project_new`.
    QCOMPARE(lastValues(*m_dev, "project_new")["generic_uri"], std::string("zel.prjt"));
    const QStringList sent = words(*m_dev);
    // `project_new` is the first request after the confirmation, followed later by the source
    // read.
    QCOMPARE(sent.first(), QStringLiteral("project_new"));
    QVERIFY(sent.contains(QStringLiteral("project_get_source")));
    // The project view stays selected after emptying.
    QVERIFY(!page().isFileViewSelected());
}

// ---- Bad lists ------------------------------------------------------------------

// Items that are not what the device should send are skipped; the others
// keep the numbers the device gave them.
void tst_EditorPage::malformedItems()
{
    // These are malformed tracks: too few fields, a word as start, an end before its start, a
    // negative start and an end too large for 64 bits. They sit among well-formed ones.
    const QStringList tracks{
        QStringLiteral("a|b|0|1|2"),
        trackItem(kWav, kDat, 0, 480000),
        QStringLiteral("%1|%2|0|start|480000|x|y").arg(text(kWav), text(kDat)),
        trackItem(kWav, kDat, 480000, 240000),
        trackItem(kWav, kDat, 0, 480000, 2),
        QStringLiteral("%1|%2|0|-5|480000|x|y").arg(text(kWav), text(kDat)),
        QStringLiteral("%1|%2|0|0|99999999999999999999999|x|y").arg(text(kWav), text(kDat)),
    };
    // These are malformed marks: a word as position, a position too large for 64 bits and an item
    // with too few fields. One good mark sits between them.
    const QStringList marks{QStringLiteral("|||abc||x|"), markItem(240000),
                            QStringLiteral("|||99999999999999999999||x|"), QStringLiteral("||")};
    QVERIFY(showProject(tracks, marks));

    QCOMPARE(int(page().elementList(QSelvaneEditorPage::ListTracks)->size()), 1);
    // The only track kept reports the number 2.
    QCOMPARE(page().elementList(QSelvaneEditorPage::ListTracks)->front().number, 2);
    QCOMPARE(int(page().elementList(QSelvaneEditorPage::ListMarks)->size()), 1);
    QCOMPARE(projectView()->elementCount(), 1);
    QCOMPARE(projectView()->markCount(), 1);

    clickView(projectView());
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    // Next reaches the one surviving mark at 5 s.
    QCOMPARE(page().projectCursorMs(), qint64(5000));
    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    // The mark is second in the device's list, after a skipped item, and its removal names it 2,
    // not 1.
    QCOMPARE(lastValues(*m_dev, "project_action_remove")["record_index"], std::string("2"));
}

// A project of 13 hours: its positions in samples pass the int range.
void tst_EditorPage::projectBeyondIntRange()
{
    // 2 246 400 000 samples is above the int maximum of 2 147 483 647, so any int step on the way
    // would wrap.
    const qint64 end = 13LL * 3600 * 1000 * 48; // 2 246 400 000
    const qint64 mark = 51LL * 900 * 1000 * 48; // 12:45:00, 2 203 200 000
    QVERIFY(showProject({trackItem(kWav, kDat, 0, end)}, {markItem(mark)}));
    // Length in ms is 2 246 400 000 / 48 = 46 800 000, that is 13 h.
    QCOMPARE(projectView()->projectLength(), qint64(46800000));
    QCOMPARE(label("lbl_ProjectLength"), QStringLiteral("13:00:00:000"));
    QCOMPARE(projectView()->markCount(), 1);
    // The mark's position comes back unchanged in samples.
    QCOMPARE(projectView()->markPosition(0), mark);

    clickView(projectView());
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    // 2 203 200 000 / 48 = 45 900 000 ms, or 12.75 h.
    QCOMPARE(page().projectCursorMs(), qint64(45900000));
    QCOMPARE(label("lbl_ProjectPosition"), QStringLiteral("12:45:00:000"));
    knobStep();
    // After one step past the mark, the selection runs from the mark to the end. Every value sent
    // is above the int range.
    QTest::mouseClick(button("btn_DelMark"), Qt::LeftButton);
    QVERIFY(confirm(QStringLiteral("Delete this selection."), QStringLiteral("OK")));
    Values deletion = lastValues(*m_dev, "project_delete_track");
    QCOMPARE(deletion["project_value_start"], std::to_string(mark));
    QCOMPARE(deletion["project_value_end"], std::to_string(end));
    QCOMPARE(deletion["project_value_hstart"], std::to_string(mark));
    QCOMPARE(deletion["project_value_hend"], std::to_string(end));
    QCOMPARE(deletion["end_mark"], std::to_string(end));
}

// The project's times count hours beyond a day, up to two digits: a list
// with absurd positions shows the end of that range.
void tst_EditorPage::projectTimeStopsAtTwoDigitHours_data()
{
    QTest::addColumn<qint64>("endSamples");
    QTest::addColumn<QString>("length");
    // One hour is 172 800 000 samples.
    const qint64 hour = 3600LL * 1000 * 48;
    QTest::newRow("beyond a day") << 25 * hour << QStringLiteral("25:00:00:000");
    // 48 samples are 1 ms, so this is the last millisecond before 100 h.
    QTest::newRow("last millisecond of the range")
        << 100 * hour - 48 << QStringLiteral("99:59:59:999");
    // 100 h would need a third hour digit, so both labels stay at the largest two-digit time.
    QTest::newRow("the next hour") << 100 * hour << QStringLiteral("99:59:59:999");
    QTest::newRow("five hundred hours") << 500 * hour << QStringLiteral("99:59:59:999");
}

void tst_EditorPage::projectTimeStopsAtTwoDigitHours()
{
    QFETCH(qint64, endSamples);
    QFETCH(QString, length);
    QVERIFY(showProject({trackItem(kWav, kDat, 0, endSamples)}));
    QCOMPARE(label("lbl_ProjectLength"), length);
    clickView(projectView());
    // With no marks, Next jumps straight to the end. The position label is clamped the same way.
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton); // to the end
    QCOMPARE(label("lbl_ProjectPosition"), length);
}

// ---- The demo device ------------------------------------------------------------

// The demo device converts a recording the folder page listed into a peak
// file the views read, keeps the edit projects and builds their audio.
void tst_EditorPage::demoDevice()
{
    // Drops the scripted replies so the demo device answers every request.
    m_dev->clearScripts();
    loadDemoDevice(*m_dev);
    const std::string traffic = "20240313_060958_005_Traffic.wav";
    TRecordSession folderPage;
    // The folder page's session reads its configuration and must list recordings before one can be
    // handed over.
    folderPage.loadConfig();
    QVERIFY(!folderPage.listRecords().empty());
    // Stores the name under the hand-over key, as the folder page does, before the editor is
    // shown.
    TRecordSession::storeNextWav(traffic);
    page().show();

    QCOMPARE(openMessage(), QStringLiteral("Finished."));
    QVERIFY(PopupHelper::closeAllPopups());
    // The peak file lies in the project folder under the media root, named after the recording
    // with `.dat` appended.
    const QString peak = demoMediaRoot() + QStringLiteral("/internal/Morning Show/") +
                         text(traffic) + QStringLiteral(".dat");
    QVERIFY(QFileInfo(peak).isFile());
    QVERIFY(TComDevice::instance()->openDataFile("internal", "Morning Show",
                                                 (traffic + ".dat").c_str()));
    QCOMPARE(fileView()->fileLength(), qint64(90000)); // 00:01:30 in the take list
    QCOMPARE(label("lbl_FileName"), QStringLiteral("Traffic"));

    // Next then previous returns to the start. The knob step then moves off 0, since a separator
    // cannot be added at the start.
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    QTest::mouseClick(button("btn_previous"), Qt::LeftButton);
    knobStep();
    QTest::mouseClick(button("btn_AddMark"), Qt::LeftButton);
    QCOMPARE(fileView()->markCount(), 1);
    QTest::mouseClick(button("btn_Add"), Qt::LeftButton);
    QCOMPARE(projectView()->elementCount(), 1);
    // The track runs from the separator to the end: 90000 ms minus the cursor.
    QCOMPARE(projectView()->projectLength(), 90000 - page().fileCursorMs()); // from the separator

    clickView(projectView());
    // Saving builds the project's audio on the device. `QTRY` waits for the finish message.
    QTest::mouseClick(button("btn_Save"), Qt::LeftButton);
    QTRY_COMPARE(openMessage(), QStringLiteral("Finished."));
    QVERIFY(PopupHelper::closeAllPopups());

    // Its own edit project "001": two tracks cut from the interview, two marks.
    page().hide();
    page().show();
    auto* selector = PopupHelper::waitForPopup<QSelvaneProjectSelector>();
    QVERIFY(selector);
    // The demo device holds three projects. The second row's switch is the one clicked.
    QCOMPARE(selector->rowFiles().size(), std::size_t(3));
    selector->findChildren<QSelvaneSwitch*>().at(1)->click();
    QVERIFY(PopupHelper::clickButton(selector, QStringLiteral("Select")));
    QVERIFY(PopupHelper::closeAllPopups());
    QCOMPARE(label("lbl_FileName"), QStringLiteral("Interview"));
    QCOMPARE(projectView()->elementCount(), 2);
    QCOMPARE(projectView()->markCount(), 2);
    // Opening the demo project gives two tracks and two marks in the project view and three marks
    // in the file view.
    QCOMPARE(fileView()->markCount(), 3);
}

// Generates `main`, which creates the application object and runs this test object. The `.moc`
// include is needed because the `Q_OBJECT` class lives in this `.cpp` file.
QTEST_MAIN(tst_EditorPage)
#include "tst_editorpage.moc"
