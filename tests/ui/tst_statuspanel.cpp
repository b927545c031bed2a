// The home page's status panel: its geometry, the two mirrored stream
// panels, the SIP account colours and quality indicators, and which codec
// and account each operation reaches.

#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneButton.h"
#include "QSelvaneNetQuality.h"
#include "QSelvaneSipPanel.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "ToolkitProbes.h"

#include <QLabel>
#include <QtTest>

namespace {

// Colour of a SIP button with no usable state; sipColours expects it for state 0 and for the
// out-of-range states 4 and -1.
const QColor grey(127, 127, 127);

// Samples the rendered button three pixels in from its left edge at half its height, so the check
// reads the painted fill rather than the palette; the grab needs the button laid out, which init's
// showExposed provides.
QColor buttonColour(QSelvaneButton* button)
{
    return button->grab().toImage().pixelColor(3, button->height() / 2);
}

} // namespace

// Each slot gets a fresh panel: init creates it as a child of a new host, and cleanup only resets
// the host, so m_panel is never carried from one test to the next.
class TestStatusPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometry();
    void sipColours_data();
    void sipColours();
    void sameSipStateChangesNothing();
    void sipQualityAndEnable();
    void accountAndCodecAddressing_data();
    void accountAndCodecAddressing();
    void channelModeAndLevels();
    void remoteNumberIsOneEmptyString();

private:
    QSelvaneStreamerPanel* stream(int codec) const { return m_panel->stream(codec); }

    std::unique_ptr<Host> m_host;
    QSelvaneStatusPanel* m_panel = nullptr;
};

void TestStatusPanel::init()
{
    // 915 wide leaves room for two 437-wide streams and a 41-pixel middle: 437 + 41 = 478, where
    // the second stream begins.
    m_host = std::make_unique<Host>(QSize(915, 95));
    m_panel = new QSelvaneStatusPanel(m_host.get());
    QVERIFY(m_host->showExposed());
}

void TestStatusPanel::cleanup()
{
    m_host.reset();
}

void TestStatusPanel::geometry()
{
    QCOMPARE(m_panel->size(), QSize(915, 95));
    QCOMPARE(stream(1)->geometry(), QRect(0, 0, 437, 95));
    QCOMPARE(stream(2)->geometry(), QRect(478, 0, 437, 95));
    QVERIFY(!stream(1)->rightSide());
    QVERIFY(stream(2)->rightSide());
    QCOMPARE(stream(1)->titleLabel()->text(), QString("Stream 1"));
    QCOMPARE(stream(2)->titleLabel()->text(), QString("Stream 2"));

    QStringList middle;
    // Only direct children are collected: the Tx and Rx labels between the streams, in creation
    // order; the streams' title labels sit deeper and are left out.
    for (QLabel* label : m_panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        middle << QString("%1 %2,%3 %4x%5")
                      .arg(label->text())
                      .arg(label->x())
                      .arg(label->y())
                      .arg(label->width())
                      .arg(label->height());
    QCOMPARE(middle, (QStringList{"Tx 437,28 40x26", "Rx 437,69 40x26"}));

    // Left side: accounts at the outer end, meters towards the middle.
    QCOMPARE(stream(1)->titleLabel()->geometry(), QRect(112, 0, 325, 24));
    QVERIFY(stream(1)->titleLabel()->alignment() & Qt::AlignLeft);
    QCOMPARE(stream(1)->sipPanel(1)->pos(), QPoint(0, 0));
    // Accounts step by 56 pixels, a 52-wide SIP panel plus a 4-pixel gap, so the left side's title
    // and meters start at 2 × 56 = 112.
    QCOMPARE(stream(1)->sipPanel(2)->pos(), QPoint(56, 0));
    QCOMPARE(stream(1)->bars()->geometry(), QRect(112, 28, 325, 67));
    // Right side: the mirror image.
    QCOMPARE(stream(2)->titleLabel()->geometry(), QRect(0, 0, 325, 24));
    QVERIFY(stream(2)->titleLabel()->alignment() & Qt::AlignRight);
    // Mirrored: the accounts follow the 325-wide meters plus the gap, at 329 and 329 + 56 = 385.
    QCOMPARE(stream(2)->sipPanel(1)->pos(), QPoint(329, 0));
    QCOMPARE(stream(2)->sipPanel(2)->pos(), QPoint(385, 0));
    QCOMPARE(stream(2)->bars()->geometry(), QRect(0, 28, 325, 67));
    // And back.
    stream(2)->setRightSide(false);
    // Clearing rightSide relayouts at once: the first account goes back to x 0 and the title back
    // to left alignment with no further call.
    QCOMPARE(stream(2)->sipPanel(1)->pos(), QPoint(0, 0));
    QVERIFY(stream(2)->titleLabel()->alignment() & Qt::AlignLeft);

    QSelvaneSipPanel* sip = stream(1)->sipPanel(1);
    QCOMPARE(sip->size(), QSize(52, 94));
    QCOMPARE(sip->sipButton()->geometry(), QRect(0, 0, 52, 24));
    QCOMPARE(sip->sipButton()->text(), QString("SIP"));
    QCOMPARE(sip->txQuality()->geometry(), QRect(3, 28, 19, 64));
    QCOMPARE(sip->rxQuality()->geometry(), QRect(29, 28, 19, 64));
    // The Tx indicator is 0 and the Rx indicator is 1, telling the two quality meters apart.
    QCOMPARE(sip->txQuality()->arrowDown(), 0);
    QCOMPARE(sip->rxQuality()->arrowDown(), 1);
    // An account starts disabled, with its quality meters disabled and its button grey, until
    // setSipAccountEnabled turns it on.
    QVERIFY(!sip->txQuality()->isEnabled());
    QCOMPARE(buttonColour(sip->sipButton()), grey);
}

void TestStatusPanel::sipColours_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("registered on IP") << 1 << QColor(Qt::green);
    QTest::newRow("registered otherwise") << 2 << QColor(0, 146, 64);
    QTest::newRow("refused") << 3 << QColor(Qt::red);
    QTest::newRow("idle") << 0 << grey;
    QTest::newRow("4 is grey") << 4 << grey;
    QTest::newRow("-1 is grey") << -1 << grey;
}

void TestStatusPanel::sipColours()
{
    QFETCH(int, state);
    QFETCH(QColor, colour);
    // Going through refused (3) first means every row except "refused" changes the state, while
    // "refused" itself repeats it; either way the final colour depends only on the last state.
    m_panel->setSipAccountState(2, 1, 3);
    m_panel->setSipAccountState(2, 1, state);
    QSelvaneButton* button = stream(2)->sipPanel(1)->sipButton();
    QCOMPARE(buttonColour(button), colour);
    // The label stays black whatever colour the button is filled with.
    QCOMPARE(button->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The raw state is stored even when it is out of range and the fill falls back to grey.
    QCOMPARE(stream(2)->sipPanel(1)->accountState(), state);
}

void TestStatusPanel::sameSipStateChangesNothing()
{
    QSelvaneButton* button = stream(1)->sipPanel(1)->sipButton();
    // The first call moves the button from idle (0) to 1 and must paint; the identical second call
    // must add no paint once pending ones are flushed.
    PaintCounter paints(button);
    m_panel->setSipAccountState(1, 1, 1);
    QVERIFY(flushPaints(button));
    const int painted = paints.count;
    QVERIFY(painted > 0);
    m_panel->setSipAccountState(1, 1, 1);
    QVERIFY(flushPaints(button));
    QCOMPARE(paints.count, painted);
}

void TestStatusPanel::sipQualityAndEnable()
{
    // In these cases -7 reads back as -1 and 130 as 100, while 0 and 50 pass unchanged.
    m_panel->setSipQuality(1, 2, 50, -7);
    QSelvaneSipPanel* sip = stream(1)->sipPanel(2);
    QCOMPARE(sip->txQuality()->quality(), 50);
    QCOMPARE(sip->rxQuality()->quality(), -1);
    m_panel->setSipQuality(1, 2, 130, 0);
    QCOMPARE(sip->txQuality()->quality(), 100);
    QCOMPARE(sip->rxQuality()->quality(), 0);

    m_panel->setSipAccountEnabled(1, 2, true);
    QVERIFY(sip->accountEnabled());
    QVERIFY(sip->txQuality()->isEnabled());
    QVERIFY(sip->rxQuality()->isEnabled());
    // Disabling the account disables its meters again.
    m_panel->setSipAccountEnabled(1, 2, false);
    QVERIFY(!sip->rxQuality()->isEnabled());
}

void TestStatusPanel::accountAndCodecAddressing_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("account");
    QTest::addColumn<int>("changedStream"); // 0: none
    QTest::addColumn<int>("changedAccount");

    QTest::newRow("codec 1 account 1") << 1 << 1 << 1 << 1;
    QTest::newRow("codec 2 account 2") << 2 << 2 << 2 << 2;
    // Any account number other than 1 reaches the second account: 0, 3 and -1 all land on account
    // 2, while codecs outside 1..2 change nothing.
    QTest::newRow("account 0 is the second") << 1 << 0 << 1 << 2;
    QTest::newRow("account 3 is the second") << 2 << 3 << 2 << 2;
    QTest::newRow("account -1 is the second") << 1 << -1 << 1 << 2;
    QTest::newRow("codec 3 ignored") << 3 << 1 << 0 << 0;
    QTest::newRow("codec 0 ignored") << 0 << 1 << 0 << 0;
}

void TestStatusPanel::accountAndCodecAddressing()
{
    QFETCH(int, codec);
    QFETCH(int, account);
    QFETCH(int, changedStream);
    QFETCH(int, changedAccount);

    // All four operations use the same address; afterwards only the addressed account may differ
    // from the defaults of state 0, quality 100 and disabled, and only its stream from channel
    // layout 0.
    m_panel->setSipAccountState(codec, account, 3);
    m_panel->setSipQuality(codec, account, 40, 60);
    m_panel->setSipAccountEnabled(codec, account, true);
    m_panel->setChannelMode(codec, 2);
    for (int s = 1; s <= 2; ++s) {
        for (int a = 1; a <= 2; ++a) {
            QSelvaneSipPanel* sip = stream(s)->sipPanel(a);
            const bool changed = s == changedStream && a == changedAccount;
            QCOMPARE(sip->accountState(), changed ? 3 : 0);
            QCOMPARE(sip->txQuality()->quality(), changed ? 40 : 100);
            QCOMPARE(sip->accountEnabled(), changed);
        }
        // setChannelMode(codec, 2) shows up as channel layout 2 of the addressed stream's meters
        // only.
        QCOMPARE(stream(s)->bars()->channelLayout(), s == changedStream ? 2 : 0);
    }
}

void TestStatusPanel::channelModeAndLevels()
{
    m_panel->setChannelMode(2, 1);
    // Channel mode 1 makes the upper meter stereo and mode 0 mono again.
    QVERIFY(stream(2)->bars()->upper->stereo());
    m_panel->setChannelMode(2, 0);
    QVERIFY(!stream(2)->bars()->upper->stereo());

    // The four levels go to the upper pair and then the lower pair of stream 1; stream 2's upper
    // peak keeps reading 50.
    m_panel->setLevels(1, 10, 20, 30, 40, true);
    QSelvaneBarsEx* bars = stream(1)->bars();
    QCOMPARE(bars->upper->level1(), 10);
    QCOMPARE(bars->upper->level2(), 20);
    QCOMPARE(bars->lower->level1(), 30);
    QCOMPARE(bars->lower->level2(), 40);
    QCOMPARE(stream(2)->bars()->upper->peak1(), 50);
    // Codec 3 reaches no stream, so stream 1 keeps its earlier level 10.
    m_panel->setLevels(3, 0, 0, 0, 0, true);
    QCOMPARE(bars->upper->level1(), 10);
    QCOMPARE(stream(2)->bars()->upper->peak1(), 50);
}

void TestStatusPanel::remoteNumberIsOneEmptyString()
{
    // Every codec and account, out of range included, hands out the same empty string by
    // reference, so a caller may keep that reference.
    const QString& first = m_panel->remoteNumber(1, 0);
    QVERIFY(first.isEmpty());
    QCOMPARE(&m_panel->remoteNumber(2, 1), &first);
    QCOMPARE(&m_panel->remoteNumber(7, -1), &first);
}

QTEST_MAIN(TestStatusPanel)
#include "tst_statuspanel.moc"
