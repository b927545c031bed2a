// The main window against the fake device: its frame and menus, the
// connection texts and colours, the busy display, the hand-over after a login
// and back to the login page after a drop, the message to the device, and the
// exit question with the teardown that follows it, and the window on a screen
// too small for it.
#include "AppProbes.h"
#include "Brindlemor.h"
#include "BrindlemorDialog.h"
#include "CCom.h"
#include "Configuration.h"
#include "ConfigurationFolders.h"
#include "ConnectDeviceDialog.h"
#include "DeviceRig.h"
#include "DialogDriver.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "ProcessObjects.h"
#include "QSelvane.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "RpcParams.h"
#include "TComRpcHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The title the window must carry word for word, version included; any change to the window's
// title text has to be made here as well.
const QString kTitle = QStringLiteral("My Brindlemor (Local Edition) - Version 1.01.04.0");

// Reads the colour from the WindowText role of the widget's palette, so the tests compare the
// colour the window put into the palette rather than painted pixels.
QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// What the status line showed right after the window had handled a change.
struct Shown
{
    // Held as an int so recorded entries compare directly against int(RpcConnection::...) values.
    int state;
    QString text;
    QColor colour;
};

// Answers the next message box as soon as it shows, from whichever event loop
// runs then (a box may open inside a synchronous request's own loop).
void answerMessageBox(QObject* context, const std::function<void(QMessageBox*)>& answer)
{
    // Parenting to context deletes the timer with the test object even if no box ever shows;
    // polling every 5 ms works from any running event loop, where a signal wait would not.
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, context, [poll, answer] {
        // Only a visible QMessageBox counts; any other modal widget leaves the poll running for
        // the next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before answer runs, so the answer is given once even if answer itself spins an
        // event loop in which the timer could fire again.
        poll->stop();
        // deleteLater rather than delete, because this lambda runs inside the timer's own timeout
        // emission.
        poll->deleteLater();
        answer(box);
        // An answer that did not close the box must not hang the test.
        if (box->isVisible())
            box->done(-1);
    });
    poll->start();
}

} // namespace

// init and cleanup run around every test function, so each test gets a fresh temporary folder, a
// fresh fake device and at most one window; com is the process-wide instance shared by all tests,
// which is why cleanup must close it and wait for UnconnectedState before the next test.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameAndMenus();
    void menuBarAsTheToolkitDrawsIt_data();
    void menuBarAsTheToolkitDrawsIt();
    void aboutShowsTheAboutBox();
    void statusFollowsTheConnection();
    void closedConnectionShowsNoActiveConnection();
    void busyWhileAReplyIsDelayed();
    void loginShowsBottomBar_data();
    void loginShowsBottomBar();
    void dropWhileLoggedInReturnsToLogin();
    void messageToTheDevice_data();
    void messageToTheDevice();
    void messageKeyboardEndsWithTheLink();
    void exitQuestionKeepsTheWindow_data();
    void exitQuestionKeepsTheWindow();
    void exitEndsTheLoopAndTearsDown();
    void unsavedConfigurationIsSaid_data();
    void unsavedConfigurationIsSaid();
    void smallScreenScrollsTheContent_data();
    void smallScreenScrollsTheContent();
    void programWindowFitsItsScreen();

private:
    // Replaces any earlier window, so a test holds one Brindlemor at a time, reading and writing
    // its configuration in the per-test temporary folder.
    Brindlemor* makeWindow();
    void connectToDevice();
    // The main window's own widget of that name.
    template <class T> T* child(const char* name) const
    {
        return AppProbes::ownChild<T>(window.get(), name);
    }

    // Replaced in init; the old QTemporaryDir removes its folder when destroyed, so each test
    // starts with an empty configuration folder.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeDevice> dev;
    std::unique_ptr<Brindlemor> window;
    // The singleton facade is shared by every test and by the window; it outlives each test, so
    // its state carries over unless cleanup closes it.
    zel::CCom* com = zel::CCom::instance();
};

void TestMainWindow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    dev = std::make_unique<FakeDevice>();
    FAKE_DEVICE_START(*dev);
}

void TestMainWindow::cleanup()
{
    // Popups and the window go before the facade is closed, so no window reacts to the close; the
    // fake device is reset only after the facade reports UnconnectedState.
    PopupHelper::closeAllPopups();
    window.reset();
    com->close();
    // Closing may finish through the event loop; QTRY_COMPARE keeps processing events until the
    // state is reached or its timeout fails the test.
    QTRY_COMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    dev.reset();
}

Brindlemor* TestMainWindow::makeWindow()
{
    window = std::make_unique<Brindlemor>(dir->path());
    return window.get();
}

void TestMainWindow::connectToDevice()
{
    // Levels over TCP: no UDP port is bound for the process-wide facade.
    QVERIFY(dev->connectClient(*com, 1));
}

void TestMainWindow::frameAndMenus()
{
    makeWindow();
    QCOMPARE(window->windowTitle(), kTitle);
    // Size, minimum and maximum are all 1280 x 855, which fixes the window; the scrolling tests
    // below treat this as the full size.
    QCOMPARE(window->size(), QSize(1280, 855));
    QCOMPARE(window->minimumSize(), QSize(1280, 855));
    QCOMPARE(window->maximumSize(), QSize(1280, 855));
    // QSelvane::window must name the device view inside this window; exitEndsTheLoopAndTearsDown
    // checks that it returns to null when the window is destroyed.
    QCOMPARE(QSelvane::window, window->findChild<QSelvaneWindow*>());
    // isVisibleTo is used because the window is not shown yet, so only the bar's own hidden state
    // is tested.
    QVERIFY(!child<QWidget>("bottomBar")->isVisibleTo(window.get()));

    QStringList texts;
    for (QAction* action : window->menuBar()->actions())
        texts << action->text();
    // Compared as a whole list, so both the order and the ampersand shortcuts matter; a new
    // top-level entry must be added here.
    QCOMPARE(texts, QStringList({"&Browse...", "&Connect...", "&Recent", "&Manage devices", "?"}));

    // The four entries that depend on the device side: each is disabled before start(), while
    // About works from the first moment.
    const QList<QAction*> deviceEntries = {
        child<QAction>("browseAction"), child<QAction>("connectAction"),
        child<QMenu>("recentMenu")->menuAction(), child<QAction>("manageAction")};
    for (QAction* entry : deviceEntries)
        QVERIFY2(!entry->isEnabled(), qPrintable(entry->text()));
    QVERIFY(child<QAction>("aboutAction")->isEnabled());

    // start() must return true and enable all four device entries while leaving About enabled.
    QVERIFY(window->start());
    for (QAction* entry : deviceEntries)
        QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
    QVERIFY(child<QAction>("aboutAction")->isEnabled());

    // The entries are written light on the black bar, not black on black.
    const QImage bar = window->menuBar()->grab().toImage();
    const QRect browse = window->menuBar()->actionGeometry(child<QAction>("browseAction"));
    // Counts pixels brighter than grey level 200 inside the Browse entry's rectangle; more than 20
    // such pixels is taken as proof that the label is drawn light.
    int light = 0;
    for (int y = browse.top(); y <= browse.bottom(); ++y)
        for (int x = browse.left(); x <= browse.right(); ++x)
            light += qGray(bar.pixel(x, y)) > 200 ? 1 : 0;
    // The count is printed on failure, so a near miss can be told from no light pixels at all.
    QVERIFY2(light > 20, qPrintable(QString::number(light)));

    // Fixed: a resize request changes nothing.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Requested after the window is exposed, so a real platform window receives it; the size
    // cannot change because minimum and maximum are equal.
    window->resize(800, 600);
    QCOMPARE(window->size(), QSize(1280, 855));
}

// The menu bar is drawn faster than by the toolkit's style alone, to the
// same pixels: with its entries disabled and enabled, and on a bar whose
// colour is not black.
void TestMainWindow::menuBarAsTheToolkitDrawsIt_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("before the start") << false << QColor(Qt::black);
    QTest::newRow("started") << true << QColor(Qt::black);
    // A grey bar with enabled entries and a light bar before start() check the fast drawing
    // against the style on grounds other than black.
    QTest::newRow("grey bar") << true << QColor(90, 90, 90);
    QTest::newRow("light bar") << false << QColor(230, 230, 230);
}

void TestMainWindow::menuBarAsTheToolkitDrawsIt()
{
    QFETCH(bool, started);
    QFETCH(QColor, colour);

    makeWindow();
    if (started)
        QVERIFY(window->start());
    QMenuBar* bar = window->menuBar();
    // Only the non-black rows change the palette, so the black rows test the bar exactly as the
    // window sets it up.
    if (colour != Qt::black) {
        QPalette palette = bar->palette();
        palette.setBrush(QPalette::All, QPalette::Window, colour);
        bar->setPalette(palette);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // First grab, drawn with the bar's own style as the window set it.
    const QImage ours = bar->grab().toImage();

    // Fusion is parented to the window because setStyle does not take ownership; the second grab
    // is then the toolkit's own drawing and must match the first pixel for pixel.
    QStyle* toolkit = QStyleFactory::create(QStringLiteral("Fusion"));
    toolkit->setParent(window.get());
    bar->setStyle(toolkit);
    QCOMPARE(ours, bar->grab().toImage());
}

void TestMainWindow::aboutShowsTheAboutBox()
{
    makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QString shown;
    // The poll fires from inside the About box's modal loop, the only loop running while trigger()
    // is blocked.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [&shown, poll] {
        // Only a BrindlemorDialog counts; any other modal widget leaves the timer running.
        auto* about = qobject_cast<BrindlemorDialog*>(QApplication::activeModalWidget());
        if (!about)
            return;
        // The timer is given up before reject(), so no later tick can reach the closed box.
        poll->deleteLater();
        poll->stop();
        shown = about->windowTitle();
        // reject() ends the modal loop, which lets trigger() below return.
        about->reject();
    });
    poll->start(5);
    // Runs modally: trigger() returns once the box has closed.
    child<QAction>("aboutAction")->trigger();
    QCOMPARE(shown, QStringLiteral("About My Brindlemor (Local Edition)"));
    // No modal widget remains once the box has closed.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindow::statusFollowsTheConnection()
{
    makeWindow();
    auto* status = child<QLabel>("statusLabel");
    QCOMPARE(status->text(), QStringLiteral("No active connection"));
    QCOMPARE(textColour(status), QColor(Qt::red));
    // Plain text, so an address placed in the label is always shown as typed, never read as
    // markup.
    QCOMPARE(status->textFormat(), Qt::PlainText);

    QList<Shown> shown;
    // Connected after the window: sees the label the window has just set.
    connect(com, &zel::CCom::stateChanged, this, [&](RpcConnection::ConnectionState state) {
        // Each change is recorded with the label's text and colour at that moment, giving the
        // history from Connecting to Connected.
        shown.append({int(state), status->text(), textColour(status)});
    });
    connectToDevice();
    QVERIFY(!shown.isEmpty());
    // Only the first and last entries are checked: Connecting in red first, Connected in white
    // last; states in between may vary.
    QCOMPARE(shown.first().state, int(RpcConnection::ConnectingState));
    QCOMPARE(shown.first().text, QStringLiteral("Connecting to device <127.0.0.1>"));
    QCOMPARE(shown.first().colour, QColor(Qt::red));
    QCOMPARE(shown.last().state, int(RpcConnection::ConnectedState));
    QCOMPARE(shown.last().text, QStringLiteral("Connected to device <127.0.0.1>"));
    QCOMPARE(shown.last().colour, QColor(Qt::white));

    shown.clear();
    // dropConnections ends the link from the device side; the text then keeps naming the address,
    // unlike a local close, which closedConnectionShowsNoActiveConnection covers.
    dev->dropConnections();
    // The drop reaches the facade through the event loop, hence the QTRY wait.
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().state, int(RpcConnection::UnconnectedState));
    QCOMPARE(shown.last().text, QStringLiteral("Not connected to device <127.0.0.1>"));
    QCOMPARE(shown.last().colour, QColor(Qt::red));
    // Connecting before any login leaves the bottom bar alone.
    QVERIFY(!child<QWidget>("bottomBar")->isVisibleTo(window.get()));
}

void TestMainWindow::closedConnectionShowsNoActiveConnection()
{
    makeWindow();
    auto* status = child<QLabel>("statusLabel");
    connectToDevice();
    QCOMPARE(status->text(), QStringLiteral("Connected to device <127.0.0.1>"));
    // A close from this side returns the label to "No active connection" in red, the same text as
    // before any connection.
    com->close();
    QTRY_COMPARE(status->text(), QStringLiteral("No active connection"));
    QCOMPARE(textColour(status), QColor(Qt::red));
}

void TestMainWindow::busyWhileAReplyIsDelayed()
{
    makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    connectToDevice();
    QStatusBar* bar = window->statusBar();
    // The fake device answers DO slow only after 300 ms, so the busy state lasts long enough to be
    // recorded.
    dev->on("DO", "slow").delay(300).reply();

    QStringList messages;
    QList<QColor> fills;
    QList<QColor> painted;
    // At each busy change this records the status message, the palette's Window colour and a
    // painted pixel 5 px from the right edge, halfway down, so both the palette and the drawing
    // are checked.
    connect(com, &zel::CCom::busyStateChanged, this, [&](bool) {
        messages << bar->currentMessage();
        fills << bar->palette().color(QPalette::Window);
        painted << bar->grab().toImage().pixelColor(bar->width() - 5, bar->height() / 2);
    });
    RpcParams request(RpcParams::DoVerb);
    request.setValue("action", "slow");
    TComRpcHelper helper(com);
    // call() blocks for up to 5000 ms awaiting the slow reply; both busy changes happen inside it.
    QVERIFY(helper.call(request, 5000));

    // Exactly two changes: on, with "BUSY" on red, then off, with an empty message on black.
    QCOMPARE(messages, QStringList({"BUSY", QString()}));
    QCOMPARE(fills, QList<QColor>({Qt::red, Qt::black}));
    QCOMPARE(painted, QList<QColor>({Qt::red, Qt::black}));
}

void TestMainWindow::loginShowsBottomBar_data()
{
    QTest::addColumn<QString>("knownName"); // "-": no known device at this address
    QTest::addColumn<QString>("loginName");
    QTest::addColumn<QString>("storedName"); // "-": still not known afterwards

    QTest::newRow("known without a name takes it") << ""
                                                   << "Studio 1"
                                                   << "Studio 1";
    // A known device that already has a name keeps it; the login name is only shown.
    QTest::newRow("known name is kept") << "Van"
                                        << "Studio 1"
                                        << "Van";
    QTest::newRow("unknown address is not added") << "-"
                                                  << "Studio 1"
                                                  << "-";
    // An empty login name hides the name label, and the stored name stays empty.
    QTest::newRow("empty name hides the label") << ""
                                                << ""
                                                << "";
    // Markup in the name must be stored and shown as the literal characters.
    QTest::newRow("markup stays text") << ""
                                       << "<b>Desk</b><img src=x>"
                                       << "<b>Desk</b><img src=x>";
}

void TestMainWindow::loginShowsBottomBar()
{
    QFETCH(QString, knownName);
    QFETCH(QString, loginName);
    QFETCH(QString, storedName);

    // Written into the window's folder before the window exists, so the window's first read sees
    // this list of known devices.
    Configuration stored(dir->filePath("MyBrindlemorLE.xml"));
    if (knownName != QLatin1String("-")) {
        KnownDevice known;
        known.address = QHostAddress(QStringLiteral("127.0.0.1"));
        known.name = knownName;
        stored.knownDevices.insert(known.address.toString(), known);
    }
    QVERIFY(stored.writeConfiguration());

    makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    connectToDevice();
    // The login is simulated by emitting the device view's loginClicked signal directly.
    emit window->findChild<QSelvaneWindow*>()->loginClicked(loginName);

    auto* bar = child<QWidget>("bottomBar");
    auto* name = child<QLabel>("deviceNameLabel");
    QVERIFY(bar->isVisible());
    QVERIFY(!child<QAbstractButton>("messageButton")->icon().isNull());
    // The name label is visible only for a non-empty name, and its text is always the login name,
    // even where the stored name differs.
    QCOMPARE(name->isVisible(), !loginName.isEmpty());
    QCOMPARE(name->text(), loginName);
    QCOMPARE(name->textFormat(), Qt::PlainText);

    // Read back from the file rather than from the window, so the check covers what was actually
    // written.
    Configuration after(stored.filePath);
    QVERIFY(after.readConfiguration());
    if (storedName == QLatin1String("-"))
        QVERIFY(after.knownDevices.isEmpty());
    else
        QCOMPARE(after.knownDevices.value(QStringLiteral("127.0.0.1")).name, storedName);
}

void TestMainWindow::dropWhileLoggedInReturnsToLogin()
{
    makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    connectToDevice();
    emit window->findChild<QSelvaneWindow*>()->loginClicked(QStringLiteral("Studio 1"));
    auto* bar = child<QWidget>("bottomBar");
    QVERIFY(bar->isVisible());

    // The page changes only after every receiver has seen the drop.
    bool visibleAtDrop = false;
    // Connected after the window, so this runs after the window's own handler for the same signal;
    // the bar is still visible then, which shows the page change is deferred.
    connect(com, &zel::CCom::stateChanged, this, [&](RpcConnection::ConnectionState state) {
        if (state != RpcConnection::ConnectedState)
            visibleAtDrop = bar->isVisible();
    });
    dev->dropConnections();
    // The return to the login page arrives later through the event loop, hence the QTRY wait.
    QTRY_VERIFY(!bar->isVisible());
    QVERIFY(visibleAtDrop);
    // After the return, the status line names the address, as it does for any drop.
    QCOMPARE(child<QLabel>("statusLabel")->text(),
             QStringLiteral("Not connected to device <127.0.0.1>"));
}

void TestMainWindow::messageToTheDevice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result"); // of the keyboard: 0 OK, 1 cancelled
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("sent");

    QTest::newRow("sent") << QStringLiteral("On air in 5") << 0 << false << true;
    // The expected message is the text passed through toDeviceText, so the window's conversion of
    // non-ASCII text must match that helper.
    QTest::newRow("latin-1 text") << QStringLiteral("Caf\u00e9") << 0 << false << true;
    // An accepted keyboard with empty text sends no DO display request.
    QTest::newRow("empty text sends nothing") << QString() << 0 << false << false;
    QTest::newRow("cancelled sends nothing") << QStringLiteral("x") << 1 << false << false;
    // The device fails DO display: the request still goes out once, and the window shows a failure
    // box.
    QTest::newRow("refused shows a failure") << QStringLiteral("x") << 0 << true << true;
}

void TestMainWindow::messageToTheDevice()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(bool, refused);
    QFETCH(bool, sent);

    makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    connectToDevice();
    emit window->findChild<QSelvaneWindow*>()->loginClicked(QStringLiteral("Studio 1"));
    if (refused)
        dev->on("DO", "display").fail("115-resource busy");
    // Empties the device's request log after login, so the count below sees only what the message
    // path sends.
    dev->clearRequests();

    QTest::mouseClick(child<QAbstractButton>("messageButton"), Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->label.text(), QStringLiteral("Enter Message"));
    QCOMPARE(keyboard->fullKeyboard(), 1);
    keyboard->lineEdit.setText(text);

    QString failure;
    // The failure box may open inside the send's synchronous loop, so the answer is armed before
    // the keyboard is closed.
    if (refused) {
        answerMessageBox(this, [&](QMessageBox* box) {
            failure = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
    }
    // The keyboard is closed with result 0 (OK) or 1 (cancelled), which decides whether the send
    // happens at all.
    QVERIFY(PopupHelper::closePopup(keyboard, result));
    QVERIFY(PopupHelper::waitForNoPopup());

    QCOMPARE(dev->count("DO", "display"), sent ? 1 : 0);
    if (sent) {
        // The message field must carry the text after toDeviceText, not the raw QString.
        QCOMPARE(dev->lastRequest().value("message"), toDeviceText(text));
    }
    // Stays empty when no failure box appeared, so an unexpected box also fails this comparison.
    QCOMPARE(failure, refused ? QStringLiteral("Send message|Failed to send message!") : QString());
}

// The link drops while a message is being typed: the keyboard goes, and
// nothing of it reaches the device once the link is back.
void TestMainWindow::messageKeyboardEndsWithTheLink()
{
    makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    connectToDevice();
    emit window->findChild<QSelvaneWindow*>()->loginClicked(QStringLiteral("Studio 1"));
    QTest::mouseClick(child<QAbstractButton>("messageButton"), Qt::LeftButton);
    // A QPointer, because the keyboard is deleted when the link drops; it then reads null instead
    // of dangling.
    QPointer<QSelvaneVirtual> keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    keyboard->lineEdit.setText(QStringLiteral("On air in 5"));

    dev->dropConnections();
    QTRY_VERIFY(com->connectionState() != RpcConnection::ConnectedState);
    QVERIFY(PopupHelper::waitForNoPopup());
    // Waits for the keyboard to be deleted, not only hidden.
    QTRY_VERIFY(!keyboard);
    // Closed from this side before connecting again, so connectClient starts from a closed facade.
    com->close();
    connectToDevice();
    dev->clearRequests();
    // The marker call makes a full round trip after the reconnect, giving any display request left
    // over from the old keyboard time to arrive before the count.
    RpcParams marker(RpcParams::DoVerb);
    marker.setValue("action", "marker");
    QVERIFY(TComRpcHelper(com).call(marker, 5000));
    // No display request at all, whether from before the drop or after the reconnect.
    QCOMPARE(dev->count("DO", "display"), 0);
}

void TestMainWindow::exitQuestionKeepsTheWindow_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("cancel") << false;
    // Escape must act as Cancel does and keep the window.
    QTest::newRow("escape") << true;
}

void TestMainWindow::exitQuestionKeepsTheWindow()
{
    QFETCH(bool, escape);
    makeWindow();
    window->start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QString asked;
    answerMessageBox(this, [&](QMessageBox* box) {
        asked = box->windowTitle() + QLatin1Char('|') + box->text();
        // A default button other than Cancel is appended to the recorded text, so the comparison
        // below fails and states the reason.
        if (box->defaultButton() != box->button(QMessageBox::Cancel))
            asked += QStringLiteral("|default is not Cancel");
        if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::Cancel)->click();
    });
    // close() waits inside the question box; it returns false because the answer refused the exit.
    QVERIFY(!window->close());
    QCOMPARE(asked, QStringLiteral("Exit application|Are you sure to exit?"));
    QVERIFY(window->isVisible());
    // mainWindow must still name this window after the refused exit.
    QCOMPARE(mainWindow, window.get());
}

void TestMainWindow::exitEndsTheLoopAndTearsDown()
{
    makeWindow();
    window->start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    connectToDevice();
    // Exactly one link is open at the device before the exit.
    QCOMPARE(dev->connectionCount(), 1);

    // close() is queued so it runs inside QApplication::exec() below, since answering Yes is what
    // ends that loop.
    QTimer::singleShot(0, window.get(), &QWidget::close);
    answerMessageBox(this, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    // A loop that does not end fails here instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop does not end within 10 s, exit(1) makes exec() return 1 and the comparison
    // fails.
    connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    guard.stop();
    QVERIFY(!window->isVisible());

    // Whoever listened to the facade is cut off before the link is closed.
    QSignalSpy heard(com, &zel::CCom::stateChanged);
    // The spy is one of the facade's receivers too; its count of 0 after the emit shows that
    // destroying the window disconnects every receiver, while the device still holds its one link.
    window.reset();
    QCOMPARE(mainWindow, nullptr);
    QCOMPARE(QSelvane::window, nullptr);
    emit com->stateChanged(RpcConnection::ClosingState);
    QCOMPARE(heard.count(), 0);
    QCOMPARE(dev->connectionCount(), 1);

    // Only this call closes the link, leaves no audio socket, and lets the device see its
    // connection go.
    tearDownProcessObjects();
    QCOMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    QVERIFY(!com->connection().isActive());
    QVERIFY(!com->audioSocket());
    QTRY_COMPARE(dev->connectionCount(), 0);
}

void TestMainWindow::unsavedConfigurationIsSaid_data()
{
    // atStart true: saving already fails when the window starts; false: the first save works and a
    // later one, after a connect, fails.
    QTest::addColumn<bool>("atStart");
    // Even root cannot create files where the folder leads.
    QTest::newRow("a folder that takes no files, at start") << true;
    // A file where the folder was, as when a network home goes away.
    QTest::newRow("a folder lost while running, at a connect") << false;
}

void TestMainWindow::unsavedConfigurationIsSaid()
{
    QFETCH(bool, atStart);
    const QString folder = dir->filePath(QStringLiteral("settings"));
    const QString file = folder + QStringLiteral("/MyBrindlemorLE.xml");
    if (atStart)
        QVERIFY(QFile::link(QStringLiteral("/proc"), folder));
    else
        QVERIFY(QDir().mkpath(folder));
    // The window gets its folders from ConfigurationFolders::beside(folder), so its file is the
    // one under folder checked below.
    window = std::make_unique<Brindlemor>(ConfigurationFolders::beside(folder));
    window->start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    if (!atStart) {
        QVERIFY(QFile::exists(file));
        QVERIFY(!child<QMessageBox>("saveFailureBox"));
        // The folder is removed and an empty file is put at its path, so any later write beneath
        // it fails.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto answered =
            DialogDriver::whenModal<ConnectDeviceDialog>([this](ConnectDeviceDialog* dialog) {
                dialog->addressEdit->setText(QStringLiteral("127.0.0.1"));
                dialog->portEdit->setText(QString::number(dev->port()));
                dialog->tcpCheckBox->setChecked(true);
                QVERIFY(PopupHelper::clickButton(dialog, QStringLiteral("OK")));
            });
        child<QAction>("connectAction")->trigger();
        QVERIFY(*answered);
    }

    QMessageBox* box = nullptr;
    // Found by object name and polled, because the box opens only after the failing save.
    QTRY_VERIFY((box = child<QMessageBox>("saveFailureBox")) && box->isVisible());
    // The file's path appears in the text with native separators.
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(file)), qPrintable(box->text()));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    // It does not hold up the connection that is on its way.
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    if (!atStart)
        QTRY_COMPARE(com->connectionState(), RpcConnection::ConnectedState);
    QVERIFY(PopupHelper::clickButton(box, QStringLiteral("OK")));
    // Polled until the box is gone, not merely hidden.
    QTRY_VERIFY(!child<QMessageBox>("saveFailureBox"));
    QVERIFY(window->isVisible());
}

void TestMainWindow::smallScreenScrollsTheContent_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("across");

    QTest::newRow("full HD") << QSize(1920, 1080) << false << false;
    // Exactly 1280 x 855 needs no scrolling.
    QTest::newRow("exactly the window") << QSize(1280, 855) << false << false;
    // The vertical bar then takes the width the content had.
    QTest::newRow("one row short") << QSize(1280, 854) << true << true;
    // 1366 columns fit the 1280-wide window, but 738 rows do not: vertical scrolling only.
    QTest::newRow("1366 x 768 under a panel") << QSize(1366, 738) << true << false;
    QTest::newRow("1024 x 768 under a panel") << QSize(1024, 738) << true << true;
    // Tall enough, but 1024 columns are fewer than 1280: horizontal scrolling only.
    QTest::newRow("narrow and tall") << QSize(1024, 1000) << false << true;
    // Tall enough for the window, not for the window and the horizontal bar.
    QTest::newRow("narrow, one row above the window") << QSize(1024, 856) << true << true;
}

void TestMainWindow::smallScreenScrollsTheContent()
{
    QFETCH(QSize, room);
    QFETCH(bool, down);
    QFETCH(bool, across);
    makeWindow();
    window->start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* content = window->centralWidget();
    // Saved to check that scrolling and returning leave the content exactly where it was.
    const QRect fullGeometry = content->geometry();
    // The device view's position in the window, compared again after returning to full size.
    const QPoint deviceAt = window->findChild<QSelvaneWindow*>()->mapTo(window.get(), QPoint());

    window->fitInto(room);
    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
    // Whatever the room, minimum equals maximum, so the fitted window stays fixed at its new size.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // A QPointer, because the scroll area is expected to be deleted once the window fits again.
    QPointer<QScrollArea> area = qobject_cast<QScrollArea*>(window->centralWidget());
    // With no scrolling needed, no scroll area is made and the window keeps its full size.
    if (!down && !across) {
        QVERIFY(!area);
        QCOMPARE(window->size(), QSize(1280, 855));
        return;
    }
    QVERIFY(area);
    // The area holds the same content widget that was central before.
    QCOMPARE(area->widget(), content);
    // Scrolled, the content keeps the size it had in the whole window.
    QCOMPARE(content->size(), fullGeometry.size());
    // Scroll bars show only after layout, hence the QTRY waits.
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), down);
    QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), across);
    // The menu and the status line stay in the window, outside the scrolling.
    QVERIFY(window->rect().contains(window->menuBar()->geometry()));
    QVERIFY(window->rect().contains(window->statusBar()->geometry()));
    QVERIFY(!window->statusBar()->geometry().intersects(area->geometry()));

    // Every part is reachable: both far corners come into view.
    const QRect view = area->viewport()->rect();
    // At scroll position zero, the content's top-left corner is in view.
    QVERIFY(view.contains(content->mapTo(area->viewport(), QPoint(0, 0))));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    const QPoint corner(content->width() - 1, content->height() - 1);
    // With both bars at their maximum, the content's bottom-right pixel must be in view as well.
    QTRY_VERIFY(view.contains(content->mapTo(area->viewport(), corner)));

    // On a large screen again the window is as it was.
    window->fitInto(QSize(1920, 1080));
    QCOMPARE(window->size(), QSize(1280, 855));
    QCOMPARE(window->centralWidget(), content);
    QTRY_VERIFY(area.isNull());
    QTRY_COMPARE(content->geometry(), fullGeometry);
    QCOMPARE(window->findChild<QSelvaneWindow*>()->mapTo(window.get(), QPoint()), deviceAt);
    // The content must come back with autoFillBackground off.
    QVERIFY(!content->autoFillBackground());
}

void TestMainWindow::programWindowFitsItsScreen()
{
    makeWindow();
    window->start();
    window->keepWithinScreen();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QSize available = window->screen()->availableGeometry().size();
    // small is true when the available area is under 1280 x 855 in either dimension; only then is
    // a scroll area expected.
    const bool small = available.width() < 1280 || available.height() < 855;
    // frameGeometry includes the title bar and borders, so the whole frame must fit.
    QTRY_VERIFY(window->frameGeometry().width() <= available.width()
                && window->frameGeometry().height() <= available.height());
    QCOMPARE(qobject_cast<QScrollArea*>(window->centralWidget()) != nullptr, small);
    if (!small)
        QCOMPARE(window->size(), QSize(1280, 855));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
