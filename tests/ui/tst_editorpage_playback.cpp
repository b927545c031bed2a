// The editor page's cursors, playback and saving against the fake device:
// the editor playback request, stops the device refuses or that must wait
// for another request, Save with its outcome, the step factor, zoom, the
// channel switch and the navigation buttons.
#include "EditorPageRig.h"

#include "QSelvaneKnobMinimal.h"
#include "QSelvaneSwitch.h"

#include <QWheelEvent>
#include <QtTest>

using namespace EditorProbes;

class tst_EditorPagePlayback : public QObject, protected EditorPageRig
{
    Q_OBJECT

private slots:
    void init() { QVERIFY2(startRig(), qPrintable(rigError())); }
    void cleanup() { QVERIFY(stopRig()); }

    void playFileView();
    void playProjectTrack();
    void playRefused();
    void replayAfterEnd_data();
    void replayAfterEnd();
    void playEmptyViewsSendsNothing();
    void playIconFollowsTheSelectedView_data();
    void playIconFollowsTheSelectedView();
    void stopRefused();
    void stopWaitsForPendingRequest();
    void save_data();
    void save();
    void separatorWhilePlaying();

    void cursorMoves();
    void stepAndZoom();
    void channelSwitch();
    void navigation();

private:
    void wheel(DrawBarGraph* view, int notches)
    {
        const QPoint at(500, 75);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    }
};

// ---- Playback -----------------------------------------------------------------

void tst_EditorPagePlayback::playFileView()
{
    QVERIFY(showWithRecording());
    m_dev->clearRequests();
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);

    QCOMPARE(lastValues(*m_dev, "get_playback_fullpath")["generic_uri"], kWav);
    QCOMPARE(lastValues(*m_dev, "playback_start"), (Values{{"generic_uri", kDevicePath + kWav},
                                                           {"mode", "stereo"},
                                                           {"samplerate", "48000"},
                                                           {"playback_mode", "editor"},
                                                           {"channel", "left"},
                                                           {"start_mark", "0"},
                                                           {"end_mark", "1440000"}}));
    QVERIFY(page().isDevicePlaying());
    QVERIFY(shows(button("btn_Play"), ":images/stop-white.png"));
    QVERIFY(page().isFollowingPlayClock());
    QTRY_VERIFY(page().fileCursorMs() > 0);

    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QCOMPARE(countOf(*m_dev, "playback_stop"), 1);
    QVERIFY(!page().isDevicePlaying());
    QVERIFY(page().isStopped());
    QVERIFY(!page().isFollowingPlayClock());
    QVERIFY(shows(button("btn_Play"), ":images/play-white.png"));
    // The next playback starts where this one stopped.
    const qint64 stoppedAt = page().fileCursorMs();
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QVERIFY(text(lastValues(*m_dev, "playback_start")["start_mark"]).toLongLong() >=
            stoppedAt * 48);
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
}

// The project view plays the track the cursor stands in, from the cursor.
void tst_EditorPagePlayback::playProjectTrack()
{
    QVERIFY(
        showProject({trackItem(kWav, kDat, 0, 480000), trackItem(kWav, kDat, 960000, 1200000, 1)}));
    clickView(projectView());
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton); // 10 s: the second track's start
    QTest::keyClick(child<QSelvaneKnobMinimal>("knob"), Qt::Key_Plus);
    const qint64 into = page().projectCursorMs() - 10000;
    QVERIFY(into > 0);
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);

    Values start = lastValues(*m_dev, "playback_start");
    QCOMPARE(start["generic_uri"], kDevicePath + kWav);
    QCOMPARE(start["channel"], std::string("right"));
    QCOMPARE(start["start_mark"], std::to_string(960000 + into * 48));
    QCOMPARE(start["end_mark"], std::string("1200000"));
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QVERIFY(!page().isDevicePlaying());
}

void tst_EditorPagePlayback::playRefused()
{
    QVERIFY(showWithRecording());
    m_dev->on("DO", "playback_start").fail("118-resource unavailable");
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QCOMPARE(openMessage(), QStringLiteral("Cannot start the playback!"));
    QVERIFY(!page().isDevicePlaying());
    QVERIFY(page().isStopped());
    QVERIFY(shows(button("btn_Play"), ":images/play-white.png"));
    QVERIFY(PopupHelper::closeAllPopups());
    // Nothing moves the cursor on: no clock runs for a playback the device refused.
    QVERIFY(!page().isFollowingPlayClock());
    QCOMPARE(page().fileCursorMs(), qint64(0));
}

// A playback that ran to the end leaves the cursor there; Play again starts
// from the cursor, never beyond the end, however long the clock ran on.
void tst_EditorPagePlayback::replayAfterEnd_data()
{
    QTest::addColumn<bool>("fileView");
    QTest::addColumn<QString>("startMark");
    QTest::addColumn<qint64>("cursorMs");
    // The file view plays from its cursor: the end itself.
    QTest::newRow("file view") << true << QStringLiteral("14400") << qint64(300);
    // The project view plays the first track when the cursor is at the end.
    QTest::newRow("project view") << false << QStringLiteral("0") << qint64(600);
}

void tst_EditorPagePlayback::replayAfterEnd()
{
    QFETCH(bool, fileView);
    QFETCH(QString, startMark);
    QFETCH(qint64, cursorMs);
    if (fileView) {
        QVERIFY(showWithRecording(300));
    } else {
        QVERIFY(
            showProject({trackItem(kWav, kDat, 0, 14400), trackItem(kWav, kDat, 960000, 974400)}));
        clickView(projectView());
    }
    const auto cursor = [this, fileView] {
        return fileView ? page().fileCursorMs() : page().projectCursorMs();
    };
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QTRY_VERIFY(!page().isDevicePlaying());
    QCOMPARE(countOf(*m_dev, "playback_stop"), 1);
    QCOMPARE(cursor(), cursorMs);

    // Twice: each stop adds the clock's time to the play start again.
    for (int round = 0; round < 2; ++round) {
        m_dev->clearRequests();
        QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
        const Values start = lastValues(*m_dev, "playback_start");
        QCOMPARE(text(start.at("start_mark")), startMark);
        QVERIFY(text(start.at("start_mark")).toLongLong() <=
                text(start.at("end_mark")).toLongLong());
        // Standing at the end, it stops at its first tick.
        QTRY_VERIFY(!page().isDevicePlaying());
        QCOMPARE(countOf(*m_dev, "playback_stop"), 1);
        QCOMPARE(cursor(), cursorMs);
        QVERIFY(shows(button("btn_Play"), ":images/play-white.png"));
    }
}

// Nothing to play: no request, and the page stays stopped.
void tst_EditorPagePlayback::playEmptyViewsSendsNothing()
{
    page().show();
    QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("Select")));
    QVERIFY(PopupHelper::closeAllPopups());
    QCOMPARE(fileView()->trackCount(), 0);
    QCOMPARE(projectView()->elementCount(), 0);
    for (DrawBarGraph* view : {fileView(), projectView()}) {
        clickView(view);
        m_dev->clearRequests();
        QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
        QCOMPARE(words(*m_dev), QStringList());
        QVERIFY(page().isStopped());
        QVERIFY(!page().isDevicePlaying());
    }
}

// Play is grey while the selected view has nothing to play: from the first
// show on, and after a button that ends any playback.
void tst_EditorPagePlayback::playIconFollowsTheSelectedView_data()
{
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QStringList>("tracks"); // with the project's source when not empty
    QTest::addColumn<bool>("fileHasContent");
    QTest::addColumn<bool>("projectHasContent");
    QTest::newRow("nothing to play") << false << QStringList() << false << false;
    QTest::newRow("recording handed over, no track") << true << QStringList() << true << false;
    QTest::newRow("project with its source and a track")
        << false << QStringList{trackItem(kWav, kDat, 0, 480000)} << true << true;
}

void tst_EditorPagePlayback::playIconFollowsTheSelectedView()
{
    QFETCH(bool, handedOver);
    QFETCH(QStringList, tracks);
    QFETCH(bool, fileHasContent);
    QFETCH(bool, projectHasContent);
    if (handedOver) {
        QVERIFY(showWithRecording());
    } else if (!tracks.isEmpty()) {
        QVERIFY(showProject(tracks));
    } else {
        page().show();
        QVERIFY(PopupHelper::clickPopupButton(QStringLiteral("Select")));
        QVERIFY(PopupHelper::closeAllPopups());
    }
    QCOMPARE(fileView()->trackCount() > 0, fileHasContent);
    QCOMPARE(projectView()->elementCount() > 0, projectHasContent);

    // The file view is selected from the start; then the project view, and
    // the file view again.
    const std::pair<DrawBarGraph*, bool> views[] = {{fileView(), fileHasContent},
                                                    {projectView(), projectHasContent},
                                                    {fileView(), fileHasContent}};
    for (const auto& [view, hasContent] : views) {
        clickView(view);
        const char* icon = hasContent ? ":images/play-white.png" : ":images/play-grey.png";
        QVERIFY2(shows(button("btn_Play"), icon), qPrintable(view->objectName()));
        QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
        QVERIFY2(shows(button("btn_Play"), icon), qPrintable(view->objectName()));
        QTest::mouseClick(button("btn_previous"), Qt::LeftButton);
        QVERIFY2(shows(button("btn_Play"), icon), qPrintable(view->objectName()));
    }
}

// The page plays on until the device has accepted the stop.
void tst_EditorPagePlayback::stopRefused()
{
    QVERIFY(showWithRecording());
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    m_dev->on("DO", "playback_stop").times(1).fail("115-resource busy");
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);

    QCOMPARE(openMessage(), QStringLiteral("Cannot stop the playback!"));
    QVERIFY(page().isDevicePlaying());
    QVERIFY(!page().isStopped());
    QVERIFY(shows(button("btn_Play"), ":images/stop-white.png"));
    QVERIFY(PopupHelper::closeAllPopups());

    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QCOMPARE(countOf(*m_dev, "playback_stop"), 2);
    QVERIFY(!page().isDevicePlaying());
    QVERIFY(shows(button("btn_Play"), ":images/play-white.png"));
}

// A short project reaches its end while the device builds the audio file:
// the stop the page owes goes out once that request has completed.
void tst_EditorPagePlayback::stopWaitsForPendingRequest()
{
    QVERIFY(showProject({trackItem(kWav, kDat, 0, 14400)})); // 300 ms
    clickView(projectView());
    m_dev->on("DO", "project_build_wav").delay(1200).reply();
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QVERIFY(page().isDevicePlaying());
    QTest::mouseClick(button("btn_Save"), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(openMessage(), QStringLiteral("Finished."), 5000);
    QTRY_VERIFY(!page().isDevicePlaying());
    const QStringList sent = words(*m_dev);
    QCOMPARE(sent.count(QStringLiteral("playback_stop")), 1);
    QVERIFY(sent.indexOf(QStringLiteral("playback_stop")) >
            sent.indexOf(QStringLiteral("project_build_wav")));
    QCOMPARE(page().projectCursorMs(), qint64(300));
}

void tst_EditorPagePlayback::save_data()
{
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("built") << true << QStringLiteral("Finished.");
    QTest::newRow("refused") << false << QStringLiteral("Saving the project failed!");
}

void tst_EditorPagePlayback::save()
{
    QFETCH(bool, built);
    QFETCH(QString, outcome);
    QVERIFY(showProject({trackItem(kWav, kDat, 0, 480000)}));
    if (!built)
        m_dev->on("DO", "project_build_wav").fail("118-resource unavailable");

    // Nothing to save from the file view.
    QVERIFY(shows(button("btn_Save"), ":images/save_grey.png"));
    QTest::mouseClick(button("btn_Save"), Qt::LeftButton);
    QVERIFY(!PopupHelper::openPopup());

    clickView(projectView());
    QVERIFY(shows(button("btn_Save"), ":images/save_white.png"));
    QTest::mouseClick(button("btn_Save"), Qt::LeftButton);
    QCOMPARE(openMessage(), QStringLiteral("Saving file is in progress, please wait..."));
    QTRY_COMPARE(openMessage(), outcome);
    QCOMPARE(lastValues(*m_dev, "project_build_wav"), (Values{{"record_mount_point", "internal"},
                                                              {"record_project", "Show"},
                                                              {"generic_uri", "zel.prjt"}}));
    // The one popup tells how it ended: no "please wait" stays behind it.
    QVERIFY(PopupHelper::closeAllPopups());
    QVERIFY(!PopupHelper::openPopup());
}

// The device says where it plays; the separator goes to that whole
// millisecond.
void tst_EditorPagePlayback::separatorWhilePlaying()
{
    QVERIFY(showWithRecording());
    m_dev->on("DO", "set_mark").reply({{"position", "480017"}});
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QTest::mouseClick(button("btn_AddMark"), Qt::LeftButton);
    Values add = lastValues(*m_dev, "project_action_add");
    QCOMPARE(add["project_value_start"], std::string("480000"));
    QCOMPARE(add["project_value_hstart"], std::string("10000"));
    QVERIFY(page().isDevicePlaying()); // AddMark does not stop
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);

    // Next stops on it and goes past it.
    QTest::mouseClick(button("btn_previous"), Qt::LeftButton);
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    QCOMPARE(page().fileCursorMs(), qint64(10000));
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    QCOMPARE(page().fileCursorMs(), qint64(30000));
}

// ---- Cursors ------------------------------------------------------------------

void tst_EditorPagePlayback::cursorMoves()
{
    QVERIFY(showWithRecording());
    const int factor = fileView()->zoomFactor();

    wheel(fileView(), 2);
    QCOMPARE(page().fileCursorMs(), qint64(2 * factor * 16));
    QCOMPARE(label("lbl_FilePosition"), QSelvaneEditorPage::timeText(2 * factor * 16, false));
    wheel(projectView(), 3); // not the selected view
    QCOMPARE(page().fileCursorMs(), qint64(2 * factor * 16));
    wheel(fileView(), -100);
    QCOMPARE(page().fileCursorMs(), qint64(0));

    // Next without a separator goes to the end, which stops a playback.
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QTest::mouseClick(button("btn_Next"), Qt::LeftButton);
    QCOMPARE(page().fileCursorMs(), qint64(30000));
    QVERIFY(!page().isDevicePlaying());
    QCOMPARE(countOf(*m_dev, "playback_stop"), 1);
    QVERIFY(shows(button("btn_Next"), ":images/play-next-grey.png"));
    QTest::mouseClick(button("btn_previous"), Qt::LeftButton);
    QCOMPARE(page().fileCursorMs(), qint64(0));

    // A wheel turn while the device plays only stops it.
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QTRY_VERIFY(page().fileCursorMs() > 0);
    wheel(fileView(), 1);
    QVERIFY(!page().isDevicePlaying());
    QCOMPARE(countOf(*m_dev, "playback_stop"), 2);
}

void tst_EditorPagePlayback::stepAndZoom()
{
    QVERIFY(showWithRecording());
    QCOMPARE(page().currentStepFactor(), 16);
    QVERIFY(shows(button("btn_Step"), ":images/btn_x16.png"));
    const int factors[] = {1, 4, 16};
    const char* icons[] = {":images/btn_x1.png", ":images/btn_x4.png", ":images/btn_x16.png"};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(button("btn_Step"), Qt::LeftButton);
        QCOMPARE(page().currentStepFactor(), factors[i]);
        QVERIFY(shows(button("btn_Step"), icons[i]));
    }

    for (int i = 0; i < 20 && !fileView()->isAtLowestLevel(); ++i)
        QTest::mouseClick(button("btn_ZoomIn"), Qt::LeftButton);
    QVERIFY(fileView()->isAtLowestLevel());
    QVERIFY(shows(button("btn_ZoomIn"), ":images/zoom_plus_grey.png"));
    QVERIFY(shows(button("btn_ZoomOut"), ":images/zoom_minus_white.png"));
    for (int i = 0; i < 20 && !fileView()->isAtHighestLevel(); ++i)
        QTest::mouseClick(button("btn_ZoomOut"), Qt::LeftButton);
    QVERIFY(fileView()->isAtHighestLevel());
    QVERIFY(shows(button("btn_ZoomIn"), ":images/zoom_plus_white.png"));
    QVERIFY(shows(button("btn_ZoomOut"), ":images/zoom_minus_grey.png"));
}

// A two-channel source plays and shows the channel the switch chooses.
void tst_EditorPagePlayback::channelSwitch()
{
    QVERIFY(showWithRecording());
    auto* channel = child<QSelvaneSwitch>("switchChan");
    QVERIFY(channel->isEnabled());
    QVERIFY(!channel->isChecked());
    QTest::mouseClick(channel, Qt::LeftButton);
    QVERIFY(!fileView()->isFirstChannel());
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QCOMPARE(lastValues(*m_dev, "playback_start")["channel"], std::string("right"));

    // The switch stops the playback first.
    QTest::mouseClick(channel, Qt::LeftButton);
    QVERIFY(!page().isDevicePlaying());
    QVERIFY(fileView()->isFirstChannel());
    // A track added now is cut from the first channel.
    QTest::mouseClick(button("btn_Add"), Qt::LeftButton);
    QCOMPARE(lastValues(*m_dev, "project_action_add")["project_channel"], std::string("0"));
}

void tst_EditorPagePlayback::navigation()
{
    QVERIFY(showWithRecording());
    QList<int> asked;
    connect(&page(), &QSelvaneEditorPage::pageActivated, this,
            [&asked](QSelvane::Page p) { asked << p; });

    QTest::mouseClick(button("btn_Open"), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.takeFirst(), int(QSelvane::PageFolder));
    QCOMPARE(m_dev->param("db", "", "is_editor_mode"), std::string("on"));

    // Open belongs to the file view.
    clickView(projectView());
    QTest::mouseClick(button("btn_Open"), Qt::LeftButton);
    QCOMPARE(asked.count(), 0);

    clickView(fileView());
    QTest::mouseClick(button("btn_Play"), Qt::LeftButton);
    QTest::mouseClick(button("btn_Home"), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.takeFirst(), int(QSelvane::PageMain));
    QCOMPARE(countOf(*m_dev, "playback_stop"), 1);
    QCOMPARE(m_dev->param("db", "", "is_editor_mode"), std::string("off"));
    QVERIFY(!child<QSelvaneKnobMinimal>("knob")->keyStepping());
}

QTEST_MAIN(tst_EditorPagePlayback)
#include "tst_editorpage_playback.moc"
