// The device window's pages whose contents wait until they are first shown or
// first reached: at the start only the login page has its widgets; a page
// built late has the same widgets as one built at once; and what the device
// says while a page has never been shown is on it when the operator first
// opens it.

#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneAudioPage.h"
#include "QSelvaneEditorPage.h"
#include "QSelvaneFolderPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "QSelvaneRecordingPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "TMatrixSettings.h"
#include "WindowRig.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QStackedLayout>
#include <QtTest>

#include <array>
#include <functional>

namespace {

// Every widget under the page, in creation order, by what the operator would
// see of it: its class, name, text, and whether it is hidden or enabled.
QStringList describe(const QWidget* page)
{
    // Each widget becomes one line such as "QLabel 'title' 'Home' hidden disabled": the class, the
    // object name and the text in quotes, then " hidden" and " disabled" only when they apply. Two
    // pages compare equal only if every widget agrees in all of these, in the same order.
    QStringList lines;
    // findChildren searches recursively by default, so widgets nested inside frames and layouts of
    // the page are listed too, but the page itself is not.
    const auto widgets = page->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        QString text;
        // Only labels and buttons have their text compared. Any other widget gets an empty text,
        // and its line still records its class, name and state.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        lines << QStringLiteral("%1 '%2' '%3'%4%5")
                     .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                          text, widget->isHidden() ? QStringLiteral(" hidden") : QString(),
                          widget->isEnabled() ? QString() : QStringLiteral(" disabled"));
    }
    return lines;
}

using Maker = std::function<QSelvanePageWidget*(QWidget*)>;
using Telling = std::function<void(QSelvaneMainPage*)>;

// One report of the window's whole level array, every meter at the same level.
void tellLevels(QSelvaneMainPage* page, int level)
{
    // The braces zero every element, and fill then sets all LevelCount entries, so no meter is
    // left at an unset value.
    std::array<int, ISelvaneAudioLevels::LevelCount> levels{};
    levels.fill(level);
    // The count is passed as int, and it is the full array length. The same call made on two pages
    // gives each the same report.
    page->setAudioLevels(levels.data(), int(levels.size()), false);
}

} // namespace

// Without these declarations QTest::addColumn and QFETCH could not hold std::function values in
// the data rows of the two tests that use them.
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(Telling)

class TestDeferredPages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function, and before each data row of a data-driven one,
    // so every row starts from a freshly started window.
    void init();
    void cleanup();

    // Each _data function fills a table, and QtTest then runs the test of the same name once per
    // row, naming the row in its output.
    void onlyTheLoginPageIsBuiltAtStart_data();
    void onlyTheLoginPageIsBuiltAtStart();
    void builtLateAsAtOnce_data();
    void builtLateAsAtOnce();
    void notifiedBeforeFirstShown_data();
    void notifiedBeforeFirstShown();
    void remoteNumberBeforeFirstShown();
    void homePageToldBeforeFirstShown_data();
    void homePageToldBeforeFirstShown();
    void homeContactsBeforeFirstShown();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    // Returns null for a stack entry that is not a QSelvanePageWidget, because qobject_cast yields
    // null on a failed cast. Callers verify or dereference the result directly.
    QSelvanePageWidget* page(int index) const
    {
        return qobject_cast<QSelvanePageWidget*>(window()->pageStack->widget(index));
    }

    WindowRig m_rig;
};

void TestDeferredPages::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestDeferredPages::cleanup()
{
    m_rig.stop();
    // The matrix settings are a singleton that outlives the window. Resetting them after each test
    // lets notifiedBeforeFirstShown rely on its node starting off.
    TMatrixSettings::instance()->reset();
}

void TestDeferredPages::onlyTheLoginPageIsBuiltAtStart_data()
{
    QTest::addColumn<int>("index");
    const std::pair<const char*, int> pages[] = {
        {"home", QSelvane::PageMain},
        {"stream 1 call", QSelvane::PageAoIPCall1},
        {"stream 2 call", QSelvane::PageAoIPCall2},
        {"voice call", QSelvane::PageVoiceCall},
        {"audio", QSelvane::PageAudio},
        {"streams grid", QSelvane::PageMixerInput},
        {"line/usb grid", QSelvane::PageMixerOutput1},
        {"aes67 grid", QSelvane::PageMixerOutput2},
        {"monitoring", QSelvane::PageMonitoring},
        {"headphone 1", QSelvane::PageHeadphone1},
        {"headphone 2", QSelvane::PageHeadphone2},
        {"headphone 3", QSelvane::PageHeadphone3},
        {"folder", QSelvane::PageFolder},
        {"recording", QSelvane::PageRecording},
        {"editor", QSelvane::PageEditor},
    };
    // Structured bindings split each pair into the row name and the stack index. The names must
    // stay unique, because QtTest reports rows by name.
    for (const auto& [name, index] : pages)
        QTest::newRow(name) << index;
}

void TestDeferredPages::onlyTheLoginPageIsBuiltAtStart()
{
    QFETCH(int, index);
    QSelvanePageWidget* shown = page(index);
    QVERIFY(shown);
    // Before any activation the page already sits in the stack, but its content frame must have no
    // widgets at all, not just hidden ones.
    QVERIFY(!shown->contentsBuilt());
    QVERIFY(shown->contentFrame->findChildren<QWidget*>().isEmpty());

    // Opened, it has its widgets.
    window()->pageActivated(QSelvane::Page(index));
    QCOMPARE(window()->pageStack->currentIndex(), index);
    QVERIFY(shown->contentsBuilt());
    QVERIFY(!shown->contentFrame->findChildren<QWidget*>().isEmpty());
}

void TestDeferredPages::builtLateAsAtOnce_data()
{
    QTest::addColumn<Maker>("make");
    QTest::newRow("home") << Maker(
        [](QWidget* parent) { return new QSelvaneMainPage(parent, nullptr); });
    QTest::newRow("stream 1 call") << Maker(
        [](QWidget* parent) { return new QSelvaneAoIPCallPage(QSelvane::CodecStream1, parent); });
    QTest::newRow("voice call") << Maker(
        [](QWidget* parent) { return new QSelvaneVoiceCallPage(parent); });
    QTest::newRow("audio") << Maker([](QWidget* parent) { return new QSelvaneAudioPage(parent); });
    QTest::newRow("streams grid") << Maker(
        [](QWidget* parent) { return new QSelvaneMixerInputPage(parent); });
    QTest::newRow("line/usb grid")
        << Maker([](QWidget* parent) { return new QSelvaneMixerOutput1Page(parent); });
    QTest::newRow("aes67 grid") << Maker(
        [](QWidget* parent) { return new QSelvaneMixerOutput2Page(parent); });
    QTest::newRow("monitoring") << Maker(
        [](QWidget* parent) { return new QSelvaneMixerMonitoring1Page(parent); });
    QTest::newRow("headphone 2") << Maker([](QWidget* parent) {
        return new QSelvaneMixerMonitoring2Page(QSelvane::OutputHeadphone2L, parent);
    });
    QTest::newRow("folder") << Maker(
        [](QWidget* parent) { return new QSelvaneFolderPage(parent); });
    QTest::newRow("recording") << Maker(
        [](QWidget* parent) { return new QSelvaneRecordingPage(parent); });
    QTest::newRow("editor") << Maker(
        [](QWidget* parent) { return new QSelvaneEditorPage(parent); });
}

void TestDeferredPages::builtLateAsAtOnce()
{
    QFETCH(Maker, make);
    // The host owns both pages as their parent, so both are deleted when the host leaves scope at
    // the end of the row.
    QWidget host;
    host.resize(1280, 720);
    QSelvanePageWidget* atOnce = make(&host);
    QVERIFY(atOnce->contentsBuilt());
    QSelvanePageWidget* late = nullptr;
    {
        // A page made while this guard object exists starts without its contents. The braces end
        // the guard before anything else is made, so atOnce above stays fully built.
        const QSelvanePageWidget::DeferContents deferred;
        late = make(&host);
    }
    QVERIFY(!late->contentsBuilt());
    const QStringList expected = describe(atOnce);
    // This keeps a near-empty page from passing trivially: two empty descriptions would compare
    // equal and prove nothing.
    QVERIFY(expected.size() > 10);

    // Building on demand must produce the same widgets, in the same creation order and with the
    // same names, texts and states, as building in the constructor.
    late->ensureContents();
    QVERIFY(late->contentsBuilt());
    QCOMPARE(describe(late), expected);
}

void TestDeferredPages::notifiedBeforeFirstShown_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("word"); // key=value of an audio change set
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");

    // In each row, word is split at its '=' into the change set's key and value. Input and output
    // are the node's indices in the matrix settings.
    QTest::newRow("streams grid: MIC 1 to stream 1 L")
        << int(QSelvane::PageMixerInput) << "matrix_in1=0060,in1" << 0 << 0;
    QTest::newRow("line/usb grid: MIC 1 to LINE 1")
        << int(QSelvane::PageMixerOutput1) << "matrix_ou13=00000001" << 0 << 12;
    QTest::newRow("aes67 grid: voice Rx to AES67 1")
        << int(QSelvane::PageMixerOutput2) << "matrix_ou15=00080000" << 19 << 14;
}

void TestDeferredPages::notifiedBeforeFirstShown()
{
    QFETCH(int, index);
    QFETCH(QString, word);
    QFETCH(int, input);
    QFETCH(int, output);
    const auto in = QSelvane::Inputs(input);
    const auto ou = QSelvane::Outputs(output);
    // This precondition depends on cleanup resetting the matrix settings. Without it, a node left
    // on by an earlier row would make the test pass without proving anything.
    QVERIFY(!TMatrixSettings::instance()->node(in, ou).on);
    QVERIFY(page(index)->isHidden());

    // The device routes the node while the login page is shown.
    const int equals = word.indexOf(QLatin1Char('='));
    QVERIFY(m_rig.fake().sendInfo(
        "audio_changeset", "aic",
        {{word.left(equals).toStdString(), word.mid(equals + 1).toStdString()}}));
    // The info reaches the model asynchronously, so QTRY_VERIFY keeps processing events until the
    // node turns on or the default timeout runs out.
    QTRY_VERIFY(TMatrixSettings::instance()->node(in, ou).on);
    // The notification alone must not show or switch to the grid.
    QVERIFY(page(index)->isHidden());

    // Opened for the first time, the grid shows the route.
    window()->pageActivated(QSelvane::Page(index));
    QCOMPARE(window()->pageStack->currentIndex(), index);
    // If several nodes matched, the last one found would be kept. If none matched, shown stays
    // null and the QVERIFY below fails.
    QSelvaneMatrixNode* shown = nullptr;
    const auto nodes = page(index)->findChildren<QSelvaneMatrixNode*>();
    for (QSelvaneMatrixNode* node : nodes)
        if (node->input == input && node->output == output)
            shown = node;
    QVERIFY(shown);
    QVERIFY(shown->isChecked());
}

void TestDeferredPages::remoteNumberBeforeFirstShown()
{
    // This local page hides the member function of the same name for the rest of the test.
    QSelvaneAoIPCallPage* page = window()->aoipCallPage1;
    QVERIFY(page->isHidden());

    // The device names the far end of stream 1 while the login page is shown;
    // the battery news after it marks when everything before has been taken.
    QVERIFY(
        m_rig.fake().sendInfo("remote_numbers", "", {{"remote_aoip1", "sip:late@radio.example"}}));
    QVERIFY(m_rig.fake().sendInfo("battery_level", "", {{"level", "42"}}));
    QTRY_COMPARE(window()->statusBar->batteryPercent(), 42);
    QVERIFY(page->isHidden());

    window()->pageActivated(QSelvane::PageAoIPCall1);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAoIPCall1));
    // The panel's number is set from what the model received while the page was unbuilt, not from
    // a fresh notification.
    QCOMPARE(page->callPanel->ipNumber, QStringLiteral("sip:late@radio.example"));
}

void TestDeferredPages::homePageToldBeforeFirstShown_data()
{
    QTest::addColumn<Telling>("tell");
    QTest::newRow("reset after a login") << Telling([](QSelvaneMainPage* page) {
        page->setVoiceVisible(true);
        page->setInfoActive(1, true);
        // The order matters: resetView comes after the two changes, so this row checks that a
        // reset undoes state that was stored before the contents existed.
        page->resetView();
    });
    QTest::newRow("indicators") << Telling([](QSelvaneMainPage* page) {
        page->setInfoActive(0, true);
        page->setContactActive(1, true);
    });
    QTest::newRow("voice tile") << Telling(
        [](QSelvaneMainPage* page) { page->setVoiceVisible(true); });
    QTest::newRow("sip accounts") << Telling([](QSelvaneMainPage* page) {
        page->setSipAccountEnabled(QSelvane::CodecStream1, 1, true);
        page->setSipQuality(QSelvane::CodecStream1, 1, 40, 70);
        page->setSipAccountState(QSelvane::CodecStream1, 1,
                                 ISelvaneStatusPanel::SipAccountRegisteredIp);
        page->setSipAccountEnabled(QSelvane::CodecStream2, 2, true);
        page->setSipAccountState(QSelvane::CodecStream2, 2, ISelvaneStatusPanel::SipAccountRefused);
    });
    QTest::newRow("levels") << Telling([](QSelvaneMainPage* page) { tellLevels(page, 12); });
    QTest::newRow("stream status") << Telling([](QSelvaneMainPage* page) {
        page->setChannelMode(QSelvane::CodecStream1, 1);
        page->setCodingText(QSelvane::CodecStream1, QStringLiteral("OPUS 256"));
        page->setStatusText(QSelvane::CodecStream2, QStringLiteral("Connected"));
        page->setCallState(QSelvane::CodecStream1, ISelvaneStatusPanel::CallIndicationEstablished);
        // The network and the link state are set on the page as a whole, not per stream.
        page->setNetwork(TComDevice::NetworkEthernet, 0);
        page->setLinkState(1);
    });
}

// What the window tells the home page while the login page is shown is what
// the operator sees when it first appears, as on a page built at once.
void TestDeferredPages::homePageToldBeforeFirstShown()
{
    QFETCH(Telling, tell);
    QWidget host;
    host.resize(1280, 720);
    auto* atOnce = new QSelvaneMainPage(&host, nullptr);
    // Both pages get the same geometry, so that their grabs below have equal sizes and can be
    // compared pixel by pixel.
    atOnce->setGeometry(0, 0, 1280, 676);
    QSelvaneMainPage* late = nullptr;
    {
        const QSelvanePageWidget::DeferContents deferred;
        late = new QSelvaneMainPage(&host, nullptr);
    }
    late->setGeometry(0, 0, 1280, 676);
    // Hiding late explicitly keeps it unshown while it is told things. Showing it below is what
    // must build its contents.
    late->hide();
    QVERIFY(!late->contentsBuilt());

    tell(atOnce);
    // The same calls go to both pages. The late page must keep what it was told until its contents
    // exist, then apply it when it builds them.
    tell(late);
    late->show();
    QVERIFY(late->contentsBuilt());
    // atOnce is shown as well, so both pages are in the same shown state when their hidden flags
    // and pixels are compared.
    atOnce->show();
    QCOMPARE(describe(late), describe(atOnce));
    // A full-image comparison: any difference in colour, text or layout between the two pages
    // fails here.
    QCOMPARE(late->grab().toImage(), atOnce->grab().toImage());
}

void TestDeferredPages::homeContactsBeforeFirstShown()
{
    QSelvaneMainPage* home = window()->mainPage;
    QVERIFY(home->isHidden());

    // The device's contact inputs close while the login page is shown.
    QVERIFY(m_rig.fake().sendEvent("relay_in", {{"relay1", "off"}, {"relay2", "on"}}));
    // Polling the model's relay state marks the point at which the event has been taken, while the
    // home page is still unshown.
    QTRY_VERIFY(TComDevice::instance()->relay2.state);
    QVERIFY(home->isHidden());

    window()->pageActivated(QSelvane::PageMain);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
    const QColor red(Qt::red);
    auto* contact1 = home->findChild<QWidget*>(QStringLiteral("contact1Button"));
    auto* contact2 = home->findChild<QWidget*>(QStringLiteral("contact2Button"));
    QVERIFY(contact1 && contact2);
    // Only the closed contact turns red. The other is checked only to be not red, so the test does
    // not depend on its exact colour.
    QVERIFY(contact1->palette().color(QPalette::WindowText) != red);
    QCOMPARE(contact2->palette().color(QPalette::WindowText), red);
}

QTEST_MAIN(TestDeferredPages)
#include "tst_deferredpages.moc"
