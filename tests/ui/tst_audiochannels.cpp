// The channel strip tables and input predicates shared by the audio and mixer
// pages: the properties every page relies on (levels inside the 31, strips
// that do not overlap, the rows each table may and may not hold, captions in
// their page's context) and the predicates against the device's options.

#include "QSelvaneAudioChannels.h"
#include "TComDevice.h"

#include <QRect>
#include <QTranslator>
#include <QtTest>

#include <set>

namespace {

// Length of the level array that the strips index into. A strip's last level must stay below it;
// for a stereo strip that last level is its level plus 1.
constexpr int LevelCount = 31;
// Area each knob strip is taken to cover from its (x, y) when the overlap check builds rectangles.
const QSize KnobSize(150, 160);

// Tags every text with its translation context, so that the tables show
// which page they were translated for.
class ContextTranslator : public QTranslator
{
public:
    // Every lookup answers "[context]text" whatever the disambiguation and count, so a caption
    // carries the context it was asked under, e.g. "[QSelvaneAudioPage]AES67 1".
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QString::fromUtf8(text));
    }
    // Reporting non-empty keeps the application from passing over this translator as one with no
    // translations.
    bool isEmpty() const override { return false; }
};

// Takes what lies before the first ']' and drops the leading '[', so "[QSelvaneAudioPage]AES67 1"
// gives "QSelvaneAudioPage".
QString contextOf(const QString& label)
{
    return label.section(QLatin1Char(']'), 0, 0).mid(1);
}

// Everything after the first ']', so a caption with line breaks comes back whole, e.g.
// "AES67\nTB1".
QString textOf(const QString& label)
{
    return label.section(QLatin1Char(']'), 1);
}

// Compares each unordered pair once (i < j) as KnobSize rectangles at the rows' positions, so the
// cost grows with the square of the row count.
template <class Rows> void verifyNoOverlap(const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const QRect a(QPoint(rows[i].x, rows[i].y), KnobSize);
            const QRect b(QPoint(rows[j].x, rows[j].y), KnobSize);
            QVERIFY2(!a.intersects(b),
                     qPrintable(QStringLiteral("%1 and %2 overlap")
                                    .arg(textOf(rows[i].label), textOf(rows[j].label))));
            // Tested on the first rectangle of the pair: it must end inside a 1280x720 area.
            QVERIFY(a.right() < 1280 && a.bottom() < 720);
        }
}

} // namespace

// QtTest runs the private slots in declaration order, so initTestCase installs the translator
// before any table is first asked for.
class TestAudioChannels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void captionsInTheirPageContext();
    void audioStripGroups();
    void levelsStayInsideTheArray();
    void stripsDoNotOverlap();
    void mixerTablesHoldOnlyRoutableInputs();
    void outputTablesShareTheirRows();
    void predicates_data();
    void predicates();

private:
    // Held as a member so it outlives every slot and stays installed for the whole run.
    ContextTranslator m_translator;
};

void TestAudioChannels::initTestCase()
{
    // Before the first use of a table: they are translated once.
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
}

void TestAudioChannels::captionsInTheirPageContext()
{
    // Each table's captions must come from its own page's context, not from a shared one.
    for (const auto& row : QSelvane::audioStrips())
        QCOMPARE(contextOf(row.label), QString("QSelvaneAudioPage"));
    for (const auto& row : QSelvane::inputColumns())
        QCOMPARE(contextOf(row.label), QString("QSelvaneMixerInputPage"));
    for (const auto& row : QSelvane::output1Rows())
        QCOMPARE(contextOf(row.label), QString("QSelvaneMixerOutput1Page"));
    for (const auto& row : QSelvane::output2Rows())
        QCOMPARE(contextOf(row.label), QString("QSelvaneMixerOutput2Page"));
    for (const auto& row : QSelvane::monitorStrips())
        QCOMPARE(contextOf(row.label), QString("QSelvaneMixerMonitoring2Page"));

    // The same channel is captioned per page.
    QCOMPARE(textOf(QSelvane::audioStrips()[9].label), QString("AES67 1"));
    QCOMPARE(textOf(QSelvane::inputColumns()[11].label), QString("AES67\nTB1"));
    QCOMPARE(textOf(QSelvane::output1Rows()[6].label), QString("Stream\n1 Tx L"));
    QCOMPARE(textOf(QSelvane::monitorStrips()[7].label), QString("Stream 1\nTx"));
    // Built once: the same object on every call.
    QCOMPARE(&QSelvane::audioStrips(), &QSelvane::audioStrips());
}

// Rows 0..3 drive the analog inputs, 4..5 the line outputs, 6..16 the
// digital inputs' matrix gains and 17..19 the master gains.
void TestAudioChannels::audioStripGroups()
{
    const auto& strips = QSelvane::audioStrips();
    std::set<int> inputs;
    for (int row = 0; row < QSelvane::AudioStripCount; ++row) {
        const QSelvane::AudioStripDef& strip = strips[row];
        // Exactly one of input and output is non-negative: a strip drives either an input or an
        // output, never both or neither.
        QVERIFY2((strip.input >= 0) != (strip.output >= 0), qPrintable(strip.label));
        // The strip's starting value must lie within its own minimum..maximum.
        QVERIFY(strip.value >= strip.minimum && strip.value <= strip.maximum);
        // Analog rows: the strip index is the input number, with a -10..42 range.
        if (row < QSelvane::FirstLineOutputStrip) {
            QCOMPARE(strip.input, row);
            QCOMPARE(strip.minimum, -10);
            QCOMPARE(strip.maximum, 42);
        } else if (row < QSelvane::FirstDigitalInputStrip) {
            // Line-output rows map by offset, e.g. row 5 gives OutputLine1 + 1 and shows level
            // InputLine1 + 1.
            QCOMPARE(strip.output, int(QSelvane::OutputLine1) + row - 4);
            QCOMPARE(strip.level, int(QSelvane::InputLine1) + row - 4);
        } else if (row < QSelvane::FirstMasterStrip) {
            // Digital-input rows must name an input from InputAes3L through InputUsbL and use a
            // -30..16 range.
            QVERIFY(strip.input >= QSelvane::InputAes3L && strip.input <= QSelvane::InputUsbL);
            QCOMPARE(strip.minimum, -30);
            QCOMPARE(strip.maximum, 16);
        } else {
            QVERIFY(strip.output == QSelvane::OutputStream1L ||
                    strip.output == QSelvane::OutputStream2L ||
                    strip.output == QSelvane::OutputVoice);
            // A master's level is found by adding its output number to InputStream1TxL.
            QCOMPARE(strip.level, int(QSelvane::InputStream1TxL) + strip.output);
        }
        if (strip.input >= 0) {
            QCOMPARE(strip.level, strip.input);
            // A second strip on the same input makes the insert fail and names the fault.
            QVERIFY2(inputs.insert(strip.input).second, "an input with two knobs");
        }
    }
    // Together the input strips cover 15 distinct inputs.
    QCOMPARE(inputs.size(), std::size_t(15)); // 0..14
}

void TestAudioChannels::levelsStayInsideTheArray()
{
    int highest = 0;
    std::set<int> stereoLevels;
    for (const auto& strip : QSelvane::audioStrips()) {
        // A stereo strip also uses the next level, e.g. level 14 uses 14 and 15, so 15 must still
        // be below LevelCount.
        const int last = strip.level + (strip.stereo ? 1 : 0);
        QVERIFY(strip.level >= 0 && last < LevelCount);
        highest = std::max(highest, last);
        if (strip.stereo)
            stereoLevels.insert(strip.level);
    }
    for (const auto& strip : QSelvane::monitorStrips()) {
        const int last = strip.level + (strip.stereo ? 1 : 0);
        QVERIFY(strip.level >= 0 && last < LevelCount);
        // Monitor strips read their meter at the index of their own input.
        QCOMPARE(strip.level, strip.input);
        if (strip.stereo) {
            QCOMPARE(strip.level % 2, 0); // a pair starts on its left channel
            stereoLevels.insert(strip.level);
        }
    }
    // The line-output levels are the highest ones any audio strip reads.
    QCOMPARE(highest, int(QSelvane::InputLine2));
    // Only these six left channels start stereo pairs across the audio and monitor strips.
    QCOMPARE(stereoLevels, std::set<int>({14, 16, 20, 22, 24, 26}));
}

void TestAudioChannels::stripsDoNotOverlap()
{
    verifyNoOverlap(QSelvane::audioStrips());
    verifyNoOverlap(QSelvane::monitorStrips());
}

// The spare input and the line-output levels are never mixer rows.
void TestAudioChannels::mixerTablesHoldOnlyRoutableInputs()
{
    // Inputs that must appear in no mixer column, row or monitor strip.
    const std::set<int> never = {QSelvane::InputSpare, QSelvane::InputLine1, QSelvane::InputLine2,
                                 QSelvane::Input31};
    std::set<int> columnInputs;
    for (const auto& column : QSelvane::inputColumns()) {
        QVERIFY(!never.count(column.left) && !never.count(column.right));
        // A column is either mono (right equals left) or an adjacent pair (right is left + 1).
        QVERIFY(column.right == column.left || column.right == column.left + 1);
        // Columns are keyed by their left input, so no two columns may start on the same input.
        QVERIFY2(columnInputs.insert(column.left).second, qPrintable(column.label));
    }
    std::set<int> rowInputs;
    for (const auto& row : QSelvane::output1Rows()) {
        QVERIFY(!never.count(row.input));
        QVERIFY2(rowInputs.insert(row.input).second, qPrintable(row.label));
    }
    // Row inputs must be unique and outside the excluded set, leaving 28 of them.
    QCOMPARE(rowInputs.size(), std::size_t(28)); // 0..28 but the spare input
    for (const auto& strip : QSelvane::monitorStrips())
        QVERIFY(!never.count(strip.input));
}

void TestAudioChannels::outputTablesShareTheirRows()
{
    const auto& first = QSelvane::output1Rows();
    const auto& second = QSelvane::output2Rows();
    // The second table repeats the first table's leading Output2RowCount rows, with the same
    // inputs and text, while the contexts differ by page.
    for (int i = 0; i < QSelvane::Output2RowCount; ++i) {
        QCOMPARE(second[i].input, first[i].input);
        QCOMPARE(textOf(second[i].label), textOf(first[i].label));
    }
    // The second output page has no AES67 rows.
    for (const auto& row : second)
        QVERIFY(!QSelvane::isAes67Input(row.input));
}

void TestAudioChannels::predicates_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("optional");
    QTest::addColumn<bool>("aes67");
    QTest::addColumn<bool>("spare");
    QTest::addColumn<bool>("playerUnavailable");

    // The other options are mixed into some rows to show that only the recorder bit changes the
    // player predicates.
    const int recorder = TComDevice::OptRecorder;
    const int others = TComDevice::OptRavenna | TComDevice::OptMobile;
    // Inputs are numbered 0-based here, e.g. 2 for MIC A, 6..13 for AES67 TB1..TB8 and 16/17 for
    // the player pair.
    QTest::newRow("MIC 2") << 1 << 0 << false << false << false << false;
    QTest::newRow("MIC A") << 2 << 0 << true << false << false << false;
    QTest::newRow("AES3 R") << 5 << 0 << true << false << false << false;
    QTest::newRow("AES67 TB1") << 6 << 0 << true << true << false << false;
    QTest::newRow("AES67 TB8") << 13 << 0 << true << true << false << false;
    QTest::newRow("USB L") << 14 << 0 << false << false << false << false;
    QTest::newRow("USB R, no recorder") << 15 << others << false << false << false << false;
    QTest::newRow("player L, no recorder") << 16 << others << false << false << false << true;
    QTest::newRow("player R, no recorder") << 17 << 0 << false << false << false << true;
    QTest::newRow("player L, recorder") << 16 << recorder << false << false << false << false;
    QTest::newRow("player R, recorder")
        << 17 << (recorder | others) << false << false << false << false;
    QTest::newRow("spare, no recorder") << 18 << 0 << false << false << true << false;
    QTest::newRow("voice Rx") << 19 << 0 << false << false << false << false;
}

void TestAudioChannels::predicates()
{
    QFETCH(int, input);
    QFETCH(int, options);
    QFETCH(bool, optional);
    QFETCH(bool, aes67);
    QFETCH(bool, spare);
    QFETCH(bool, playerUnavailable);

    // Evaluated against the options at the moment of the call.
    TComDevice::instance()->options = options;
    QCOMPARE(QSelvane::isOptionalInput(input), optional);
    QCOMPARE(QSelvane::isAes67Input(input), aes67);
    QCOMPARE(QSelvane::isSpareInput(input), spare);
    QCOMPARE(QSelvane::isPlayerInputUnavailable(input), playerUnavailable);
    // The player counts as unavailable whenever the recorder bit is clear, whatever the other bits
    // are.
    QCOMPARE(QSelvane::isPlayerUnavailable(), (options & TComDevice::OptRecorder) == 0);
    // Cleared afterwards so the next row and later tests start with no options.
    TComDevice::instance()->options = 0;
}

QTEST_MAIN(TestAudioChannels)
#include "tst_audiochannels.moc"
