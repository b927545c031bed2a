// The recording page in its rig: the facade connected to the demo
// device's recorder over loopback, the page shown at 1280 x 720. What the
// page shows when it is shown (drives, sources, folders, prefix, remaining
// time), the selections it writes, the start, the two-click stop with its
// blink and disarm on the real timers, the playback notice, the refused stop
// and the remaining clock at its end.
#include "ComboProbes.h"
#include "DemoDevice.h"
#include "ImageProbes.h"
#include "QSelvaneButton.h"
#include "QSelvaneRecordingPage.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "RecordSessionRig.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using ImageProbes::iconShows;
using namespace RecordSessionProbes;


namespace {

// Drives the recording page through its test rig, against a scripted demo device, and checks what
// the page shows and what it sends. Each test starts the rig and loads the demo recorder in init.
// It may then script device replies or database values before building a black 1280 x 720 host
// with the page and showing it, since showing is when the tests expect the page to read from the
// device. Assertions read the page's widgets, grab them to check painted colours and icons, and
// inspect the device's recorded requests, usually after clearRequests so only the step under test
// counts. cleanup closes popups, destroys the host and with it the page, then stops the rig.
const char kRecGrey[] = ":/images/rec-grey.png";
const char kRecReady[] = ":/images/rec-rgrey.png";
const char kRecRed[] = ":/images/rec-red.png";
const char kStopGrey[] = ":/images/stop-grey.png";
const char kStopWhite[] = ":/images/stop-white.png";
const char kStopRed[] = ":/images/stop-red.png";

// The label's text colour, as set and as painted: some pixel of the grab has
// exactly that colour (the inside of a glyph).
bool paintsInColour(QLabel* label, const QColor& colour)
{
    // A palette check alone would pass for a label painted in another colour, so the grab is
    // searched too. The match must be exact, which antialiased glyph edges rarely give but solid
    // glyph interiors do.
    if (label->palette().color(QPalette::WindowText) != colour)
        return false;
    // Converting to ARGB32 makes pixel() return comparable QRgb values whatever the grab's native
    // format. An empty grab has no pixels and so gives false.
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Collects the item texts in order, so a test can compare the whole list at once.
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Inherits the rig protected, which gives the tests its device m_dev and helpers such as
// setDatabase, databaseWrites, actions, describeAll and openMessage.
class tst_RecordingPage : public QObject, protected RecordSessionRig
{
    Q_OBJECT

private slots:
    // Registers the page enum so QSignalSpy can store pageActivated arguments as QVariants and
    // hand them back.
    void initTestCase() { qRegisterMetaType<QSelvane::Page>(); }
    void init();
    void cleanup();
    // Resets the matrix settings singleton once, after every test has run.
    void cleanupTestCase() { TMatrixSettings::instance()->reset(); }

    void remainingTime_data();
    void remainingTime();
    void shownSelections();
    void projects_data();
    void projects();
    void chooseDriveAndSource();
    void prefix_data();
    void prefix();
    void pageRequests();

    void startAndStop();
    void singleStopClickDisarms();
    void refusedStart();
    void startInFullProject();
    void recordingEndedWhileHidden();
    void busyRecorder_data();
    void busyRecorder();
    void refusedStop_data();
    void refusedStop();
    void remainingClockStopsAtZero();

private:
    QSelvaneRecordingPage* showPage();
    void startRecording();
    void scriptFreeSpace(int internalMb, int usbMb, int sdMb);

    // Owns the host widget. The page is its child, so resetting the host deletes the page too.
    std::unique_ptr<QWidget> m_host;
    // Non-owning. It is null outside a test and is set only by showPage.
    QSelvaneRecordingPage* m_page = nullptr;
};

void tst_RecordingPage::init()
{
    // A failed start ends init with the rig's error text, and QtTest then skips the test function.
    QVERIFY2(startRig(), qPrintable(rigError()));
    // Every test begins from the demo recorder's configuration, and the expected texts below
    // depend on it.
    loadDemoRecorder(*m_dev);
}

void tst_RecordingPage::cleanup()
{
    // Popups are closed first, while the page that opened them still exists.
    QVERIFY(PopupHelper::closeAllPopups());
    m_host.reset();
    // The page was deleted with its host, so the pointer is cleared rather than left dangling.
    m_page = nullptr;
    // The rig is stopped last, once nothing on screen is left to send to the device.
    QVERIFY(stopRig());
}

// The device window's place: a black 1280 x 720 parent, the page filling it.
QSelvaneRecordingPage* tst_RecordingPage::showPage()
{
    // Each call builds a fresh host, replacing any earlier one.
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 720);
    QPalette pal = m_host->palette();
    pal.setBrush(QPalette::Window, Qt::black);
    m_host->setPalette(pal);
    // Without auto fill, the black palette would not be painted behind the page.
    m_host->setAutoFillBackground(true);
    m_page = new QSelvaneRecordingPage(m_host.get());
    m_page->setGeometry(0, 0, 1280, 720);
    // Showing the host shows the page, which is when the tests expect it to load its state from
    // the device.
    m_host->show();
    return m_page;
}

void tst_RecordingPage::scriptFreeSpace(int internalMb, int usbMb, int sdMb)
{
    // Each free-space action is scripted to reply with the megabytes as a decimal string. The test
    // data uses -1 for a drive that is not fitted and 0 for an empty one.
    const std::pair<const char*, int> drives[] = {{"get_freespace_record", internalMb},
                                                  {"get_freespace_usb", usbMb},
                                                  {"get_freespace_sdcard", sdMb}};
    for (const auto& drive : drives)
        m_dev->on("DO", drive.first).reply({{drive.first, std::to_string(drive.second)}});
}

void tst_RecordingPage::startRecording()
{
    // The record click is expected to reach RecordStart before it returns, with no waiting.
    QTest::mouseClick(m_page->recordButton, Qt::LeftButton);
    QCOMPARE(m_page->session().state(), TRecordSession::RecordStart);
}

// ---- What the page shows ------------------------------------------------------

void tst_RecordingPage::remainingTime_data()
{
    // The freeMb values are megabytes, and the expected minutes follow 11 MB per minute of wav,
    // rounded down. For example, 1000 / 11 = 90.9 gives 01:30:00, 20000 / 11 = 1818 minutes gives
    // 30:18:00, and 22 MB gives two minutes while 21 MB gives only one.
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("freeMb"); // internal, usb, sd
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QColor>("remainingColour");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("stateColour");
    QTest::addColumn<QString>("recordImage");

    // Yellow marks a remaining time of one minute or less, zero included; anything longer is
    // white.
    const QColor white(Qt::white), yellow(Qt::yellow), green(Qt::green);
    const QString ready = "Ready 00:00:00";
    QTest::newRow("internal, 1000 MB of wav: 90 minutes")
        << "internal"
        << "wav" << QList<int>{1000, 3540, 29850} << "01:30:00 Remaining" << white << ready << green
        << kRecReady;
    // mpg2 uses far more space: 1000 MB give one minute, and 29850 MB give 29.
    QTest::newRow("internal, 1000 MB of mpg2: one minute is low")
        << "internal"
        << "mpg2" << QList<int>{1000, 3540, 29850} << "00:01:00 Remaining" << yellow << ready
        << green << kRecReady;
    QTest::newRow("internal, 20000 MB of wav: hours beyond a day")
        << "internal"
        << "wav" << QList<int>{20000, 3540, 29850} << "30:18:00 Remaining" << white << ready
        << green << kRecReady;
    QTest::newRow("usb, 3540 MB of wav")
        << "usb"
        << "wav" << QList<int>{1000, 3540, 29850} << "05:21:00 Remaining" << white << ready << green
        << kRecReady;
    QTest::newRow("sd, 29850 MB of mpg2")
        << "sdram"
        << "mpg2" << QList<int>{1000, 3540, 29850} << "00:29:00 Remaining" << white << ready
        << green << kRecReady;
    QTest::newRow("sd, 22 MB of wav: two minutes are not low")
        << "sdram"
        << "wav" << QList<int>{1000, 3540, 22} << "00:02:00 Remaining" << white << ready << green
        << kRecReady;
    QTest::newRow("sd, 21 MB of wav: one minute is low")
        << "sdram"
        << "wav" << QList<int>{1000, 3540, 21} << "00:01:00 Remaining" << yellow << ready << green
        << kRecReady;
    // A free space of -1 on the chosen drive gives zero time in yellow, while the state still
    // reads Ready.
    QTest::newRow("usb not fitted") << "usb"
                                    << "wav" << QList<int>{1000, -1, 29850} << "00:00:00 Remaining"
                                    << yellow << ready << green << kRecReady;
    QTest::newRow("no drive chosen")
        << "none"
        << "wav" << QList<int>{1000, 3540, 29850} << "00:00:00 Remaining" << yellow << ready
        << green << kRecReady;
    // Internal 10 MB is under one wav minute, usb is 0 and sd is -1. With no drive having any
    // time, the state turns to No space in yellow and the record icon goes grey.
    QTest::newRow("no drive usable") << "internal"
                                     << "wav" << QList<int>{10, 0, -1} << "00:00:00 Remaining"
                                     << yellow << "No space 00:00:00" << yellow << kRecGrey;
    // Two-digit hours at most: the clock stops at the end of its range.
    QTest::newRow("last minute of the range")
        << "internal"
        << "wav" << QList<int>{(99 * 60 + 59) * 11, 0, 0} << "99:59:00 Remaining" << white << ready
        << green << kRecReady;
    // 6000 minutes would need three-digit hours, so the label shows the ceiling 99:59:59 instead
    // of wrapping.
    QTest::newRow("one minute beyond the range")
        << "internal"
        << "wav" << QList<int>{100 * 60 * 11, 0, 0} << "99:59:59 Remaining" << white << ready
        << green << kRecReady;
    // INT_MAX megabytes are expected at the same ceiling, so the conversion must not overflow int
    // on the way.
    QTest::newRow("the largest free space does not overflow")
        << "internal"
        << "wav" << QList<int>{2147483647, 0, 0} << "99:59:59 Remaining" << white << ready << green
        << kRecReady;
}

void tst_RecordingPage::remainingTime()
{
    QFETCH(QString, drive);
    QFETCH(QString, format);
    QFETCH(QList<int>, freeMb);
    QFETCH(QString, remaining);
    QFETCH(QColor, remainingColour);
    QFETCH(QString, state);
    QFETCH(QColor, stateColour);
    QFETCH(QString, recordImage);

    // Database values and free-space replies are scripted before the page is shown, because
    // showing is what reads them.
    setDatabase({"media_dest=" + drive, "format=" + format});
    scriptFreeSpace(freeMb[0], freeMb[1], freeMb[2]);
    showPage();
    QCOMPARE(m_page->remainingLabel->text(), remaining);
    // Each colour is checked both as set in the palette and as actually painted in the grab.
    QVERIFY(paintsInColour(m_page->remainingLabel, remainingColour));
    QCOMPARE(m_page->stateLabel->text(), state);
    QVERIFY(paintsInColour(m_page->stateLabel, stateColour));
    QVERIFY(iconShows(m_page->recordButton->icon(), recordImage));
    // Whatever the drive, the stop button stays grey while nothing is recording.
    QVERIFY(iconShows(m_page->stopButton->icon(), kStopGrey));
}

// The demo device's configuration shown as it is: nothing goes back to the
// device for values the page only loaded.
void tst_RecordingPage::shownSelections()
{
    // The prefix Take 1 is expected to show as Take_1 after a leading space, so the label replaces
    // spaces with underscores.
    setDatabase({"media_src=voicecall", "filename=Take 1"});
    showPage();
    QSelvaneRecordingPage& p = *m_page;
    QVERIFY(p.internalSwitch->isChecked() && p.internalSwitch->isEnabled());
    QVERIFY(!p.usbSwitch->isChecked() && p.usbSwitch->isEnabled());
    QVERIFY(!p.sdSwitch->isChecked() && p.sdSwitch->isEnabled());
    // The drive labels combine size and fill level from the demo device's replies, so changing
    // those replies changes these texts.
    QCOMPARE(p.internalLabel->text(), QString("Internal 11GB 77%"));
    QCOMPARE(p.usbLabel->text(), QString("USB 3GB 46%"));
    QCOMPARE(p.sdLabel->text(), QString("SD 29GB 97%"));
    QVERIFY(!p.stream1Switch->isChecked() && !p.stream2Switch->isChecked());
    QVERIFY(p.voiceCallSwitch->isChecked());
    QCOMPARE(p.fileNameLabel->text(), QString(" Take_1"));
    QCOMPARE(comboItems(p.projectCombo), (QStringList{"Default", "Morning_Show", "Interviews"}));
    QCOMPARE(p.projectCombo->currentText(), QString("Morning_Show"));
    QVERIFY(!p.playbackNotice->isVisible());
    // Locked rows stay locked.
    for (QSelvaneSwitch* locked : {p.wavSwitch, p.mp2Switch, p.autoSwitch, p.ftpSwitch})
        QVERIFY(!locked->isEnabled());
    // The wav row is locked but still shows as chosen.
    QVERIFY(p.wavSwitch->isChecked());
    // Loading values alone must write nothing back to the device database.
    QCOMPARE(databaseWrites(*m_dev), QStringList());
}

void tst_RecordingPage::projects_data()
{
    QTest::addColumn<QStringList>("database");
    QTest::addColumn<bool>("noFolders");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("stored"); // empty: nothing written

    // These are the internal drive's folders as the combo shows them, with spaces already turned
    // into underscores.
    const QStringList internal{"Default", "Morning_Show", "Interviews"};
    QTest::newRow("stored folder listed: shown safe, nothing written")
        << QStringList{"project=Interviews"} << false << internal << "Interviews"
        << "";
    // A stored folder missing from the list falls back to the last listed one, and that choice is
    // written back.
    QTest::newRow("stored folder not on the drive: the last is chosen")
        << QStringList{"project=Night Show"} << false << internal << "Interviews"
        << "Interviews";
    QTest::newRow("stored name longer than the shown names")
        << QStringList{"project=Morning Show and the long weekend edition"} << false << internal
        << "Interviews"
        << "Interviews";
    // An empty project_list reply leaves only Default, which is then stored.
    QTest::newRow("drive without folders")
        << QStringList{"media_dest=usb"} << true << QStringList{"Default"} << "Default"
        << "Default";
    // With no drive chosen, only Default is offered, and it is stored.
    QTest::newRow("no drive") << QStringList{"media_dest=none"} << false << QStringList{"Default"}
                              << "Default"
                              << "Default";
}

void tst_RecordingPage::projects()
{
    QFETCH(QStringList, database);
    QFETCH(bool, noFolders);
    QFETCH(QStringList, items);
    QFETCH(QString, current);
    QFETCH(QString, stored);

    setDatabase(database);
    // The reply is scripted before showing, so the page's first list request gets the empty
    // answer.
    if (noFolders)
        m_dev->on("PARAM", "", "project_list").reply({{"project_list", ""}});
    showPage();
    QCOMPARE(comboItems(m_page->projectCombo), items);
    QCOMPARE(m_page->projectCombo->currentText(), current);
    const QStringList writes = databaseWrites(*m_dev);
    if (stored.isEmpty()) {
        QCOMPARE(writes, QStringList());
    } else {
        QCOMPARE(writes.size(), 1);
        // The spaces on both sides make the match exact, so a longer or shorter stored value
        // fails.
        QVERIFY2(writes.first().contains(" project=" + stored + " "), qPrintable(writes.first()));
        // The session holds the same value that was written to the device.
        QCOMPARE(text(m_page->session().project()), stored);
    }
}

void tst_RecordingPage::chooseDriveAndSource()
{
    showPage();
    QSelvaneRecordingPage& p = *m_page;
    // Clears the load traffic so only the operator's changes are counted.
    m_dev->clearRequests();

    // The operator picks a folder: the device's own name is stored, not the
    // name shown.
    p.projectCombo->setCurrentIndex(p.projectCombo->findText("Interviews"));
    // Two changes give two writes, in order. The second shows that the shown Morning_Show is
    // stored as the device's Morning Show.
    p.projectCombo->setCurrentIndex(p.projectCombo->findText("Morning_Show"));
    QStringList writes = databaseWrites(*m_dev);
    QCOMPARE(writes.size(), 2);
    QVERIFY2(writes[0].contains(" project=Interviews "), qPrintable(writes[0]));
    QVERIFY2(writes[1].contains(" project=Morning Show "), qPrintable(writes[1]));

    // The SD card: chosen, and not clickable again; the others free. Its
    // folders replace the internal drive's.
    m_dev->clearRequests();
    QTest::mouseClick(p.sdSwitch, Qt::LeftButton);
    // The checked drive becomes disabled, so clicking it again cannot toggle it off, while the
    // other two stay clickable.
    QVERIFY(p.sdSwitch->isChecked() && !p.sdSwitch->isEnabled());
    QVERIFY(!p.internalSwitch->isChecked() && p.internalSwitch->isEnabled());
    QVERIFY(!p.usbSwitch->isChecked() && p.usbSwitch->isEnabled());
    QCOMPARE(text(p.session().drive()), QString("sdram"));
    writes = databaseWrites(*m_dev);
    QVERIFY(!writes.isEmpty());
    QVERIFY2(writes.first().contains(" media_dest=sdram "), qPrintable(writes.first()));
    // The demo lists no folders on the SD card, so only Default remains, and it is stored as the
    // project.
    QCOMPARE(comboItems(p.projectCombo), QStringList{"Default"});
    QCOMPARE(text(p.session().project()), QString("Default"));
    // The SD card holds 29850 MB of wav: 29850 / 11 = 2713 minutes, shown as 45:13:00.
    QCOMPARE(p.remainingLabel->text(), QString("45:13:00 Remaining"));
    QCOMPARE(m_dev->param("db", "", "media_dest"), std::string("sdram"));
    QCOMPARE(m_dev->param("db", "", "project"), std::string("Default"));

    // Another source: only that switch is on, and the device has it.
    QTest::mouseClick(p.stream2Switch, Qt::LeftButton);
    QVERIFY(p.stream2Switch->isChecked());
    QVERIFY(!p.stream1Switch->isChecked() && !p.voiceCallSwitch->isChecked());
    // A second click on the chosen source leaves it on instead of toggling it off.
    QTest::mouseClick(p.stream2Switch, Qt::LeftButton);
    QVERIFY(p.stream2Switch->isChecked());
    QCOMPARE(m_dev->param("db", "", "media_src"), std::string("stream2"));
    // Nothing of the recorder itself moved.
    QCOMPARE(m_dev->count("DO", "record_start"), 0);
}

void tst_RecordingPage::prefix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("stored"); // empty: nothing written

    // The label shows the stored prefix after a leading space; the space and the exclamation mark
    // both become underscores.
    QTest::newRow("typed with a space and a mark") << "Evening news!" << 0 << " Evening_news_"
                                                   << "Evening_news_";
    // Thirty typed characters are cut to the first 25 before storing.
    QTest::newRow("cut to 25 characters")
        << "abcdefghijklmnopqrstuvwxyz0123" << 0 << " abcdefghijklmnopqrstuvwxy"
        << "abcdefghijklmnopqrstuvwxy";
    // The result code is passed to closePopup. Closing with 1 does not accept the text, so the
    // label keeps its default and nothing is written.
    QTest::newRow("cancelled") << "Evening" << 1 << " Record"
                               << "";
    // An accepted empty prefix also leaves the label alone and writes nothing.
    QTest::newRow("empty") << "" << 0 << " Record"
                           << "";
}

void tst_RecordingPage::prefix()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    QFETCH(QString, label);
    QFETCH(QString, stored);

    showPage();
    // Load traffic is cleared so the no-write check sees only what the prefix did.
    m_dev->clearRequests();
    QTest::mouseClick(m_page->fileNameButton, Qt::LeftButton);
    // The click opens the virtual keyboard as a popup; waitForPopup gives null if it never
    // appears.
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->label.text(), QString("Filename prefix: "));
    // The field starts empty rather than filled with the current prefix.
    QCOMPARE(keyboard->lineEdit.text(), QString());
    keyboard->lineEdit.setText(typed);
    QVERIFY(PopupHelper::closePopup(keyboard, result));
    // The popup must be gone before the label is read.
    QVERIFY(PopupHelper::waitForNoPopup());
    QCOMPARE(m_page->fileNameLabel->text(), label);
    if (stored.isEmpty()) {
        QCOMPARE(databaseWrites(*m_dev), QStringList());
    } else {
        QCOMPARE(m_dev->param("db", "", "filename"), stored.toStdString());
        QCOMPARE(text(m_page->session().prefix()), stored);
    }
}

// The window follows these (home, and the FTP server settings).
void tst_RecordingPage::pageRequests()
{
    showPage();
    // The spy relies on the metatype registered in initTestCase.
    QSignalSpy spy(m_page, &QSelvaneRecordingPage::pageActivated);
    QTest::mouseClick(m_page->homeButton, Qt::LeftButton);
    QTest::mouseClick(m_page->ftpSettingsButton, Qt::LeftButton);
    QTest::mouseClick(m_page->metadataButton, Qt::LeftButton);
    // The metadata click emits no pageActivated, so only home and the FTP settings are counted, in
    // click order.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<QSelvane::Page>(), QSelvane::PageMain);
    QCOMPARE(spy.at(1).at(0).value<QSelvane::Page>(), QSelvane::PageFtpServer);
}

// ---- Recording ----------------------------------------------------------------

void tst_RecordingPage::startAndStop()
{
    showPage();
    QSelvaneRecordingPage& p = *m_page;
    // Clears the load traffic so the action list holds only the start sequence.
    m_dev->clearRequests();

    startRecording();
    // The session's start sequence, ending with the start itself.
    QCOMPARE(actions(*m_dev), (QStringList{"get_freespace_record", "get_record_folder",
                                           "get_record_index", "get_record_fullpath", "matrix",
                                           "matrix", "matrix", "matrix", "record_start"}));
    // While recording, the record icon is red, the stop icon white and the state text red.
    QVERIFY(iconShows(p.recordButton->icon(), kRecRed));
    QVERIFY(iconShows(p.stopButton->icon(), kStopWhite));
    QVERIFY(paintsInColour(p.stateLabel, Qt::red));
    // Every selection is locked while a recording runs.
    for (QWidget* locked : std::initializer_list<QWidget*>{
             p.internalSwitch, p.usbSwitch, p.sdSwitch, p.stream1Switch, p.stream2Switch,
             p.voiceCallSwitch, p.projectCombo, p.fileNameButton})
        QVERIFY(!locked->isEnabled());
    QVERIFY(p.stream2Switch->disabledLook());
    // The folder being recorded into stays readable while it is locked.
    QCOMPARE(p.projectCombo->currentText(), QString("Morning_Show"));
    // Even locked, the combo's text must be no lighter than the readable grey.
    QVERIFY(ComboProbes::darkestTextGrey(p.projectCombo) <= ComboProbes::kReadableGrey);
    const QRegularExpression running(QStringLiteral("^Recording 00:00:0[1-9]$"));
    // QTRY waits up to its default timeout for one to nine seconds to show, so the clock is both
    // ticking and not far ahead.
    QTRY_VERIFY2(running.match(p.stateLabel->text()).hasMatch(), qPrintable(p.stateLabel->text()));
    QCOMPARE(p.remainingLabel->text().right(10), QString(" Remaining"));
    // 11832 MB of wav: 1075 minutes, counted down as the recording goes.
    QCOMPARE(p.remainingClockSeconds() + p.elapsedSeconds(), qint64(1075 * 60));

    // The first click arms: the stop button blinks, nothing is sent.
    m_dev->clearRequests();
    QTest::mouseClick(p.stopButton, Qt::LeftButton);
    // The first click only arms the stop, and the icon turns red at once.
    QVERIFY(p.isStopArmed());
    QVERIFY(iconShows(p.stopButton->icon(), kStopRed));
    // The blink, driven by the page's timer, turns the icon white and then red again.
    QTRY_VERIFY(iconShows(p.stopButton->icon(), kStopWhite));
    QTRY_VERIFY(iconShows(p.stopButton->icon(), kStopRed)); // only the blink shows red again
    QCOMPARE(m_dev->count("DO", "record_stop"), 0);

    // The second click stops.
    QTest::mouseClick(p.stopButton, Qt::LeftButton);
    // The second click, made while armed, sends exactly one record_stop.
    QCOMPARE(m_dev->count("DO", "record_stop"), 1);
    QVERIFY(!p.isStopArmed());
    // The session is back at None, and the page returns to its idle look with every selection free
    // again.
    QCOMPARE(p.session().state(), TRecordSession::None);
    QCOMPARE(p.stateLabel->text(), QString("Ready 00:00:00"));
    QVERIFY(paintsInColour(p.stateLabel, Qt::green));
    QVERIFY(iconShows(p.recordButton->icon(), kRecReady));
    QVERIFY(iconShows(p.stopButton->icon(), kStopGrey));
    for (QWidget* free : std::initializer_list<QWidget*>{
             p.internalSwitch, p.usbSwitch, p.sdSwitch, p.stream1Switch, p.stream2Switch,
             p.voiceCallSwitch, p.projectCombo, p.fileNameButton})
        QVERIFY(free->isEnabled());
    // The device's own recorder state confirms that the stop took effect.
    QCOMPARE(m_dev->param("audio", "", "recorder_state"), std::string("stopped"));
}

// The one slow test: a single stop click disarms after its 21 blink ticks, and
// the recording goes on.
void tst_RecordingPage::singleStopClickDisarms()
{
    showPage();
    QSelvaneRecordingPage& p = *m_page;
    startRecording();
    // The timer is started right after the click, so its elapsed time measures how long the stop
    // stays armed.
    QElapsedTimer armed;
    QTest::mouseClick(p.stopButton, Qt::LeftButton);
    armed.start();
    QVERIFY(p.isStopArmed());
    // The 15 s limit is well above the expected 10.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(!p.isStopArmed(), 15000);
    // 21 ticks of 500 ms, give or take the coarse timer's slack.
    QVERIFY2(armed.elapsed() >= 9500, qPrintable(QString::number(armed.elapsed())));
    // Once disarmed, the stop icon is back to the white of a running recording.
    QVERIFY(iconShows(p.stopButton->icon(), kStopWhite));
    QCOMPARE(m_dev->count("DO", "record_stop"), 0);
    QCOMPARE(p.session().state(), TRecordSession::RecordStart);
    // Waiting for one more change shows the recording clock still runs, and it is by then past ten
    // seconds.
    const QString before = p.stateLabel->text();
    QTRY_VERIFY(p.stateLabel->text() != before);
    QVERIFY(p.stateLabel->text().startsWith("Recording 00:00:1"));

    // A later click arms again; a second one stops.
    QTest::mouseClick(p.stopButton, Qt::LeftButton);
    // Disarming leaves no trace: the next click arms afresh, and the one after stops.
    QVERIFY(p.isStopArmed());
    QTest::mouseClick(p.stopButton, Qt::LeftButton);
    QCOMPARE(m_dev->count("DO", "record_stop"), 1);
    QCOMPARE(p.stateLabel->text(), QString("Ready 00:00:00"));
}

void tst_RecordingPage::refusedStart()
{
    // The scripted failure has the device refuse the start after the request has been sent.
    m_dev->on("DO", "record_start").fail("115-resource busy");
    showPage();
    QTest::mouseClick(m_page->recordButton, Qt::LeftButton);
    QCOMPARE(m_dev->count("DO", "record_start"), 1);
    // A refused start leaves the session idle and the selections free.
    QCOMPARE(m_page->session().state(), TRecordSession::None);
    QCOMPARE(m_page->stateLabel->text(), QString("Ready 00:00:00"));
    QVERIFY(m_page->projectCombo->isEnabled());
    // A stop click while idle does nothing.
    QTest::mouseClick(m_page->stopButton, Qt::LeftButton);
    // A stop click with nothing recording does not arm.
    QVERIFY(!m_page->isStopArmed());
    QCOMPARE(m_dev->count("DO", "record_stop"), 0);
}

// A project at the recorder's limit of files: the start tells so in the limit
// message and starts nothing.
void tst_RecordingPage::startInFullProject()
{
    // An index reply of 1000 is expected to reach the files limit before any start is sent.
    m_dev->on("DO", "get_record_index").reply({{"get_record_index", "1000"}});
    showPage();
    QTest::mouseClick(m_page->recordButton, Qt::LeftButton);
    QCOMPARE(openMessage(), QString(TRecordSession::FilesLimitText));
    // The limit ends the start sequence before record_start.
    QCOMPARE(m_dev->count("DO", "record_start"), 0);
    QCOMPARE(m_page->session().state(), TRecordSession::None);
}

// A recording that ended on the device while the page was hidden: shown
// again, the page is idle and its selections are free.
void tst_RecordingPage::recordingEndedWhileHidden()
{
    showPage();
    startRecording();
    // The recorder state changes on the device while the host is hidden.
    m_host->hide();
    m_dev->setParam("audio", "", "recorder_state", "stopped");
    // Showing the page again is what brings it back to idle; the checks that follow need no wait.
    m_host->show();
    QCOMPARE(m_page->session().state(), TRecordSession::None);
    QCOMPARE(m_page->stateLabel->text(), QString("Ready 00:00:00"));
    for (QWidget* free : std::initializer_list<QWidget*>{
             m_page->stream1Switch, m_page->projectCombo, m_page->fileNameButton})
        QVERIFY(free->isEnabled());
    // A source click now writes to the device, which shows the selections are unlocked.
    QTest::mouseClick(m_page->stream2Switch, Qt::LeftButton);
    QCOMPARE(m_dev->param("db", "", "media_src"), std::string("stream2"));
}

// The recorder busy when the page is shown: it asks for its configuration and
// the recorder's state, and nothing else.
void tst_RecordingPage::busyRecorder_data()
{
    QTest::addColumn<QString>("deviceState");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("state");

    // Device state names map to session state names, and only the two playback states bring up the
    // notice.
    QTest::newRow("playing") << "play" << true << "playstart";
    QTest::newRow("playback paused") << "play_paused" << true << "playpause";
    QTest::newRow("recording on the device") << "rec" << false << "recordstart";
}

void tst_RecordingPage::busyRecorder()
{
    QFETCH(QString, deviceState);
    QFETCH(bool, notice);
    QFETCH(QString, state);

    // The state is set before showing, so the page's first state read already sees a busy
    // recorder.
    m_dev->setParam("audio", "", "recorder_state", deviceState.toStdString());
    showPage();
    QCOMPARE(text(m_page->session().state()), state);
    QCOMPARE(m_page->playbackNotice->isVisible(), notice);
    // The request list must match exactly: the recorder state, the configuration in one PARAM
    // request, then the state again. No free-space or folder request follows while the recorder is
    // busy.
    QCOMPARE(
        describeAll(*m_dev),
        (QStringList{"PARAM target=audio GET:recorder_state",
                     "PARAM " + text(kIdentity) +
                         " GET:media_dest GET:project GET:filename GET:autorecord GET:media_src"
                         " GET:format GET:is_ftp",
                     "PARAM target=audio GET:recorder_state"}));
    // The state label stays at Initialisation instead of Ready.
    QCOMPARE(m_page->stateLabel->text(), QString("Initialisation"));
    if (notice) {
        QCOMPARE(m_page->playbackNotice->text(),
                 QString("Can not use record module during playback"));
        // The notice covers the whole page and is the topmost child at its centre. The home button
        // at 1200,590 sits above it, so that button can still be reached.
        QCOMPARE(m_page->playbackNotice->geometry(), QRect(0, 0, 1280, 720));
        QCOMPARE(m_page->childAt(640, 360), m_page->playbackNotice);
        QCOMPARE(m_page->childAt(1200, 590), m_page->homeButton);
    }
    m_dev->clearRequests();
    QTest::mouseClick(m_page->recordButton, Qt::LeftButton);
    // The record click sends nothing while the recorder is busy.
    QCOMPARE(m_dev->requests().size(), size_t(0));
}

void tst_RecordingPage::refusedStop_data()
{
    QTest::addColumn<QString>("stateAfter"); // what the device reads back; "!" refused
    QTest::addColumn<bool>("recording");

    QTest::newRow("still recording") << "rec" << true;
    QTest::newRow("stopped after all") << "stopped" << false;
    // A state that cannot be read is treated as still recording.
    QTest::newRow("state not readable") << "!" << true;
}

void tst_RecordingPage::refusedStop()
{
    QFETCH(QString, stateAfter);
    QFETCH(bool, recording);

    showPage();
    QSelvaneRecordingPage& p = *m_page;
    startRecording();
    // The failure is scripted after the start, so only the stop is refused.
    m_dev->on("DO", "record_stop").fail("115-resource busy");
    // A refused key makes the follow-up state read fail with the given error.
    if (stateAfter == "!")
        m_dev->refuseKey("audio", "", "recorder_state", "200-unknown error");
    else
        m_dev->setParam("audio", "", "recorder_state", stateAfter.toStdString());
    m_dev->clearRequests();
    // Two clicks: the first arms the stop, the second sends it.
    QTest::mouseClick(p.stopButton, Qt::LeftButton);
    QTest::mouseClick(p.stopButton, Qt::LeftButton);

    // The refused stop is followed at once by a read of the recorder state, which decides what the
    // page shows next.
    QCOMPARE(describeAll(*m_dev).mid(0, 2),
             (QStringList{"DO action=record_stop", "PARAM target=audio GET:recorder_state"}));
    // The message may open after the click returns, so QTRY waits for it.
    QTRY_COMPARE(openMessage(), QString("Failed to stop recording!"));
    // Whatever the outcome, the stop is no longer armed.
    QVERIFY(!p.isStopArmed());
    if (recording) {
        QCOMPARE(p.session().state(), TRecordSession::RecordStart);
        QVERIFY(p.stateLabel->text().startsWith("Recording "));
        QVERIFY(paintsInColour(p.stateLabel, Qt::red));
        QVERIFY(!p.projectCombo->isEnabled());
        // The clock goes on, and the stop can be tried again.
        const QString before = p.stateLabel->text();
        QTRY_VERIFY(p.stateLabel->text() != before);
        // The failure message is closed before clicking again.
        QVERIFY(PopupHelper::closeAllPopups());
        QTest::mouseClick(p.stopButton, Qt::LeftButton);
        // A new first click arms again, so the stop can be retried.
        QVERIFY(p.isStopArmed());
    } else {
        QCOMPARE(p.session().state(), TRecordSession::None);
        QCOMPARE(p.stateLabel->text(), QString("Ready 00:00:00"));
        QVERIFY(p.projectCombo->isEnabled());
    }
}

// 21 MB of wav: one minute. The clock is counted past it by the page's own
// tick, and it stays at zero instead of wrapping to 23:59:59.
void tst_RecordingPage::remainingClockStopsAtZero()
{
    // 21 MB of wav gives one minute; usb and sd keep ordinary sizes.
    scriptFreeSpace(21, 3540, 29850);
    showPage();
    QSelvaneRecordingPage& p = *m_page;
    QCOMPARE(p.remainingLabel->text(), QString("00:01:00 Remaining"));
    startRecording();
    for (int tick = 0; tick < 59; ++tick)
        QVERIFY(QMetaObject::invokeMethod(&p, "slot_RecordTimerTicks"));
    // After 59 ticks at most one second is left, which allows for a tick from the real timer as
    // well.
    QVERIFY(p.remainingClockSeconds() <= 1);
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(QMetaObject::invokeMethod(&p, "slot_RecordTimerTicks"));
    // Five ticks past zero leave the clock at zero, neither negative nor wrapped.
    QCOMPARE(p.remainingClockSeconds(), qint64(0));
    QCOMPARE(p.remainingLabel->text(), QString("00:00:00 Remaining"));
    QVERIFY(paintsInColour(p.remainingLabel, Qt::yellow));
    // The elapsed count is not clamped and goes on past the minute.
    QVERIFY(p.elapsedSeconds() >= 64);
    QVERIFY(p.stateLabel->text().startsWith("Recording 00:01:0"));
    // clockText does not wrap hours at 24: 25 * 3600 + 61 seconds shows as 25:01:01.
    QCOMPARE(QSelvaneRecordingPage::clockText(25 * 3600 + 61), QString("25:01:01"));
}

// Creates the application the widgets need and runs every test slot in declaration order.
QTEST_MAIN(tst_RecordingPage)
#include "tst_recordingpage.moc"
