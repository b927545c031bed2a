/*
 * Tests TMatrixSettings, a model of an audio routing matrix. It tracks inputs, outputs, nodes,
 * gains, headphone balance and options, and keeps them in step with device parameter words named
 * matrix_*. Each test builds a Rig: a fake device, a CCom facade bound to it, and the model. The
 * test then drives the model in one of two ways: through its setters, checking the key=value words
 * that reach the device via wordsSent, or through handleInfo change sets, checking the decoded
 * nodes and stored words. Data-driven tests carry lambdas as Op and Check rows, while NodeLog and
 * QSignalSpy record the model's signals.
 */
#include "CCom.h"
#include "DeviceRig.h"
#include "RpcParams.h"
#include "TAudioSettings.h"
#include "TMatrixSettings.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Op = std::function<void(TMatrixSettings&)>;
using Check = std::function<void(const TMatrixSettings&)>;
using Values = std::map<std::string, std::string>;
// Registering the three aliases as metatypes lets QTest::addColumn and QFETCH carry lambdas and
// key maps as row data.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Values)

using namespace QSelvane;

namespace {

// The member order matters here: matrix is built with a pointer to com, so com has to be
// constructed first, and it is destroyed after the model.
struct Rig
{
    // Logs every request it receives (requests, clearRequests) and answers reads from values given
    // with setParam; refuseKey makes writes to one key fail until clearRefusals.
    FakeDevice dev;
    zel::CCom com;
    // The model under test reaches the device only through com.
    TMatrixSettings matrix{&com};
};

// Connects the rig's facade to its fake device; the model stays stopped.
#define CONNECT_RIG(rig) CONNECT_FAKE_DEVICE((rig).dev, (rig).com)

// Connected and started without a first read; the request log starts empty.
#define START_RIG(rig)                                                                             \
    CONNECT_RIG(rig);                                                                              \
    QVERIFY((rig).matrix.start(false));                                                            \
    (rig).dev.clearRequests()

// Every word the device was asked to store, as "key=value", in order.
QStringList wordsSent(const FakeDevice& dev)
{
    // Only parameter writes are kept: a PARAM request counts as a write when it asks for no gets
    // and no lists.
    QStringList words;
    for (const FakeDevice::Request& request : dev.requests()) {
        if (request.verb != "PARAM" || !request.params.gets.empty()
            || !request.params.lists.empty())
            continue;
        // The target pair addresses the write rather than naming a stored word, so it is skipped;
        // each other pair adds its own entry, so one request with two values yields two words.
        for (const auto& pair : request.params.values) {
            if (pair.first != "target")
                words << QString::fromStdString(pair.first + "=" + pair.second);
        }
    }
    return words;
}

// Builds the 60-character hex text of a headphone mix word, 30 bytes all "00", writing each
// (index, value) pair as two uppercase hex digits at character 2*index; {{3, 0x40}} puts "40" at
// characters 6 and 7.
QString mixText(std::initializer_list<std::pair<int, int>> bytes)
{
    QString text(60, QLatin1Char('0'));
    for (const auto& b : bytes)
        text.replace(2 * b.first, 2, QStringLiteral("%1").arg(b.second, 2, 16, QLatin1Char('0')).toUpper());
    return text;
}

// These turn plain loop indices into the model's enums so loops over index ranges can call node();
// the number is the enum's position.
Inputs in(int i) { return static_cast<Inputs>(i); }
Outputs ou(int o) { return static_cast<Outputs>(o); }

// Records every nodeChanged as (input, output).
struct NodeLog
{
    // The connection uses context as its receiver, so it is dropped when the log, and with it
    // context, is destroyed, and the lambda cannot run on a destroyed log.
    explicit NodeLog(TMatrixSettings& matrix)
    {
        QObject::connect(&matrix, &TMatrixSettings::nodeChanged, &context,
                         [this](Inputs i, Outputs o) { nodes.emplace_back(i, o); });
    }
    QObject context;
    // Holds (input, output) pairs in emission order, duplicates included.
    std::vector<std::pair<int, int>> nodes;
};

} // namespace

// Each private slot runs as one test function, and a slot ending in _data supplies the rows for
// the test of the same name.
class tst_MatrixSettings : public QObject
{
    Q_OBJECT

private slots:
    void newModel();
    void unchangedValuesDoNothing();
    void masterGainPair();
    void sentWords_data();
    void sentWords();
    void receivedWords_data();
    void receivedWords();
    void changeSetOfOtherKinds();
    void outputBalanceGains();
    void leavingFullMix();
    void failedSends();
    void nothingSentBeforeStart();
    void resetSendsNothing_data();
    void resetSendsNothing();
    void readAllTakesOptionsFirst();
    void startFailsWhenReadFails();
    void restartResetsFirst();
    void loadMatrixThenAudio();
    void writeParamsDoesNothing();
    void pipeMissing();
};

// The model is built without a facade here, so only construction and defaults are checked.
void tst_MatrixSettings::newModel()
{
    TMatrixSettings matrix(nullptr);
    // -1 is the state before any start; resetSendsNothing and restartResetsFirst show reset
    // returning to it.
    QCOMPARE(matrix.state(), -1);
    std::vector<std::pair<int, int>> on;
    for (int i = 0; i < TMatrixSettings::InputCount; ++i)
        for (int o = 0; o < TMatrixSettings::OutputCount; ++o)
            if (matrix.nodes()[i][o].on)
                on.emplace_back(i, o);
    // These are the default routes in the order the loop collects them, row by row over inputs;
    // any other node on after construction fails the comparison.
    const std::vector<std::pair<int, int>> defaults = {{24, 29}, {25, 30}, {26, 31}, {27, 32},
                                                        {28, 28}, {30, 26}, {31, 27}};
    QCOMPARE(on, defaults);
    for (int o = 0; o < TMatrixSettings::OutputCount; ++o)
        QCOMPARE(matrix.outputGains()[o], (o >= 6 && o <= 13) ? -160.0f : 0.0f);
    for (quint16 word : matrix.headphoneBalance())
        QCOMPARE(word, quint16(6));
    // Each master gain byte is 0x80. The tests below show 0x80 reading as 0 dB, with each step of
    // one being one dB.
    QCOMPARE(matrix.masterGains(), 0x80808080u);
    // A stream output also reports balance 6.
    QCOMPARE(matrix.outputBalance(OutputStream2L), quint16(6));
    QCOMPARE(matrix.matrixOpts(), 0u);
}

// The page operations act only on a change: the value already held sends
// nothing and emits nothing.
void tst_MatrixSettings::unchangedValuesDoNothing()
{
    Rig rig;
    START_RIG(rig);
    TMatrixSettings& m = rig.matrix;
    NodeLog log(m);
    QSignalSpy inputGains(&m, &TMatrixSettings::inputGainChanged);
    QSignalSpy outputGains(&m, &TMatrixSettings::outputGainChanged);

    m.setNode(InputVoiceTx, Output28, true); // a default node
    // None of these calls changes a value the fresh model holds, so no word, no nodeChanged and no
    // gain signal may follow.
    m.setNode(InputMic1, OutputLine1, false);
    m.setNode(InputAes3L, OutputStream1L, false);
    m.setNodeGain(InputMic1, OutputLine1, 0);
    m.setNodeGain(InputStream1TxL, OutputHeadphone1L, 0);
    m.setInputGain(InputAes3L, 0);
    m.setOutputGain(OutputStream1L, 0);
    m.setOutputGain(OutputLine1, -160);

    QVERIFY(log.nodes.empty());
    QCOMPARE(inputGains.count(), 0);
    QCOMPARE(outputGains.count(), 0);
    QCOMPARE(rig.dev.requests().size(), size_t(0));
}

// Outputs 0 and 1 share one master gain byte: both end on the whole-dB value.
void tst_MatrixSettings::masterGainPair()
{
    Rig rig;
    START_RIG(rig);
    TMatrixSettings& m = rig.matrix;
    // Output 1 is set to 4 dB first, so the later write to output 0 has to overwrite it through
    // the shared byte.
    m.setOutputGain(OutputStream1R, 4);
    QSignalSpy outputGains(&m, &TMatrixSettings::outputGainChanged);
    rig.dev.clearRequests();

    // -10.5 dB becomes the whole-dB byte 0x80 - 10 = 0x76 in the low byte, the one both outputs
    // share. Outputs 0 and 1 both read back -10, and output 2 keeps 0.
    m.setOutputGain(OutputStream1L, -10.5f);
    QCOMPARE(wordsSent(rig.dev), QStringList{"matrix_mgn=80808076"});
    QCOMPARE(m.masterGains(), 0x80808076u);
    QCOMPARE(m.outputGains()[0], -10.0f);
    QCOMPARE(m.outputGains()[1], -10.0f);
    QCOMPARE(m.outputGains()[2], 0.0f);
    // Both outputs of the pair are announced, in no fixed order, so a set is compared.
    QSet<int> announced;
    for (const QList<QVariant>& args : outputGains)
        announced << args.at(0).toInt();
    QCOMPARE(announced, (QSet<int>{0, 1}));
}

// Each row runs an Op on a started rig and lists, in order, the words the device must receive.
void tst_MatrixSettings::sentWords_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QStringList>("words");

    // The change set loads word 0x0020 named Mic A. Routing to Stream1L adds bit 0x40 (0x0060),
    // Stream2L adds 0x100 (0x0160), and -6 dB lowers the gain code from 0x20 to 0x1A (0x015A). The
    // name is resent with every word.
    QTest::newRow("input routed to two outputs with gain and name")
        << Op([](TMatrixSettings& m) {
               m.handleInfo(changeSet({{"matrix_in5", "0020,Mic A"}}));
               m.setNode(InputAes3L, OutputStream1L, true);
               m.setNode(InputAes3L, OutputStream2L, true);
               m.setInputGain(InputAes3L, -6);
           })
        << QStringList{"matrix_in5=0060,Mic A", "matrix_in5=0160,Mic A", "matrix_in5=015A,Mic A"};
    // The name goes out as the same UTF-8 bytes it came in as; OutputVoice is routing bit 0x400,
    // so 0x0020 becomes 0x0420.
    QTest::newRow("name travels as UTF-8")
        << Op([](TMatrixSettings& m) {
               m.handleInfo(changeSet({{"matrix_in5", "0020,Caf\xC3\xA9"}}));
               m.setNode(InputAes3L, OutputVoice, true);
           })
        << QStringList{QString::fromUtf8("matrix_in5=0420,Caf\xC3\xA9")};
    // Mic2's word keeps gain field 0x20 even though its gain was set to -6, and its name part
    // stays empty.
    QTest::newRow("analog input gain is not carried")
        << Op([](TMatrixSettings& m) {
               m.setInputGain(InputMic2, -6);
               m.setNode(InputMic2, OutputVoice, true);
           })
        << QStringList{"matrix_in2=0420,"};
    // Gains are counted from code 0x20. -32 gives 0; 40 gives 0x48, of which only the low six bits
    // 0x08 are kept; -160 gives 0 again; 0.5 gives 0x20. That makes four words, since each differs
    // from the one before.
    QTest::newRow("gain code keeps six bits")
        << Op([](TMatrixSettings& m) {
               m.setInputGain(InputAes3R, -32);
               m.setInputGain(InputAes3R, 40);
               m.setInputGain(InputAes3R, -160);
               m.setInputGain(InputAes3R, 0.5f);
           })
        << QStringList{"matrix_in6=0000,", "matrix_in6=0008,", "matrix_in6=0000,",
                       "matrix_in6=0020,"};
    // An output mask word has one bit per input. Mic1 on Line1 sets bit 0 of matrix_ou13, and
    // VoiceTx on UsbR sets bit 28 of matrix_ou24. Line1 as a source sends nothing, and switching
    // Mic1 off clears bit 0 again.
    QTest::newRow("output masks")
        << Op([](TMatrixSettings& m) {
               m.setNode(InputMic1, OutputLine1, true);
               m.setNode(InputVoiceTx, OutputUsbR, true);
               m.setNode(InputLine1, OutputLine1, true); // not carried by a mask
               m.setNode(InputMic1, OutputLine1, false);
           })
        << QStringList{"matrix_ou13=00000001", "matrix_ou24=10000000", "matrix_ou13=00000000"};
    // The device's word has bit 0 (Mic1) set, yet once VoiceRx joins RecorderL the word sent holds
    // only bit 19; Mic1 on RecorderR sends nothing.
    QTest::newRow("record mask carries only record sources")
        << Op([](TMatrixSettings& m) {
               m.handleInfo(changeSet({{"matrix_rec1", "00000001"}}));
               m.setNode(InputMic1, OutputRecorderR, true);
               m.setNode(InputVoiceRx, OutputRecorderL, true);
           })
        << QStringList{"matrix_rec1=00080000"};
    // Only the first call sends a word: balance 3 on pair 1 gives 0x0003 with no source bits. The
    // calls with 13, with Line1 and with false send nothing, though each still returns true.
    QTest::newRow("balance")
        << Op([](TMatrixSettings& m) {
               QVERIFY(m.setOutputBalance(OutputHeadphone1R, 3, true));
               QVERIFY(m.setOutputBalance(OutputHeadphone1R, 13, true));
               QVERIFY(m.setOutputBalance(OutputLine1, 2, true));
               QVERIFY(m.setOutputBalance(OutputHeadphone3L, 12, false));
           })
        << QStringList{"matrix_ba1=0003"};
    // A pair's sources sit above the four balance bits. Stream1TxL is bit 4 on the left (0x16 with
    // balance 6), and VoiceRx is bit 15 on the right (0x8016). The two commented calls send
    // nothing.
    QTest::newRow("headphone source selection")
        << Op([](TMatrixSettings& m) {
               m.setNode(InputStream1TxL, OutputHeadphone1L, true);
               m.setNode(InputVoiceRx, OutputHeadphone1R, true);
               m.setNode(InputMic1, OutputHeadphone1L, true); // not a source
               m.setNode(InputStream1TxL, OutputHeadphone1R, true); // right side has 25
           })
        << QStringList{"matrix_ba1=0016", "matrix_ba1=8016"};
    // Output 0 at -10.5 dB stores 0x76 in the low byte, and OutputVoice at 3 dB stores 0x83 in the
    // second byte; the Output5 call adds no word.
    QTest::newRow("master gains")
        << Op([](TMatrixSettings& m) {
               m.setOutputGain(OutputStream1L, -10.5f);
               m.setOutputGain(OutputVoice, 3);
               m.setOutputGain(Output5, 3);
           })
        << QStringList{"matrix_mgn=80808076", "matrix_mgn=80838076"};
    // OptIntercomMute gives 0x2. The raw 0x80000002 replaces the options as given, and repeating
    // it sends nothing.
    QTest::newRow("options")
        << Op([](TMatrixSettings& m) {
               QVERIFY(m.setMatrixOptions(TMatrixSettings::OptIntercomMute, true));
               QVERIFY(m.setMatrixOptions(0x80000002u, true));
               QVERIFY(m.setMatrixOptions(0x80000002u, true));
           })
        << QStringList{"matrix_opt=00000002", "matrix_opt=80000002"};
    // With the mixer option on, pair 1 travels as matrix_hp1 with one byte per input, MicB being
    // byte 3. The left side adds 0x40 with gain code 0 (0x40), -6 dB sets code 0x1A (0x5A), and
    // the right side adds 0x80 (0xDA).
    QTest::newRow("full mix byte")
        << Op([](TMatrixSettings& m) {
               QVERIFY(m.setMatrixOptions(TMatrixSettings::OptHeadphoneMixer, true));
               m.setNode(InputMicB, OutputHeadphone1L, true);
               m.setNodeGain(InputMicB, OutputHeadphone1L, -6);
               m.setNode(InputMicB, OutputHeadphone1R, true);
           })
        << QStringList{"matrix_opt=00000001", "matrix_hp1=" + mixText({{3, 0x40}}),
                       "matrix_hp1=" + mixText({{3, 0x5A}}), "matrix_hp1=" + mixText({{3, 0xDA}})};
    // Node changes between beginHeadphoneMix and commitHeadphoneMix are not sent one by one. The
    // commit sends a single matrix_hp2 with bytes 0 to 2 at 0x80, the right-side bit with gain
    // code 0. Committing an untouched batch for the right output sends nothing.
    QTest::newRow("headphone batch")
        << Op([](TMatrixSettings& m) {
               QVERIFY(m.setMatrixOptions(TMatrixSettings::OptHeadphoneMixer, true));
               TMatrixSettings::HeadphoneMix snapshot = m.beginHeadphoneMix(OutputHeadphone2L);
               m.setNode(InputMic1, OutputHeadphone2R, true);
               m.setNode(InputMic2, OutputHeadphone2R, true);
               m.setNode(InputMicA, OutputHeadphone2R, true);
               QVERIFY(m.commitHeadphoneMix(OutputHeadphone2L, snapshot));
               snapshot = m.beginHeadphoneMix(OutputHeadphone2R);
               QVERIFY(m.commitHeadphoneMix(OutputHeadphone2R, snapshot));
           })
        << QStringList{"matrix_opt=00000001",
                       "matrix_hp2=" + mixText({{0, 0x80}, {1, 0x80}, {2, 0x80}})};
    // Node gains travel only in mix bytes, so a gain on Line1 sends nothing.
    QTest::newRow("node gain on a plain output")
        << Op([](TMatrixSettings& m) { m.setNodeGain(InputMic1, OutputLine1, -6); })
        << QStringList{};
}

void tst_MatrixSettings::sentWords()
{
    QFETCH(Op, op);
    QFETCH(QStringList, words);
    Rig rig;
    // The rig starts without a first read, so every logged request comes from op.
    START_RIG(rig);
    op(rig.matrix);
    QCOMPARE(wordsSent(rig.dev), words);
}

// Each row prepares a started rig, feeds one change set built from values, and checks the model;
// receivedWords then asserts that nothing was written.
void tst_MatrixSettings::receivedWords_data()
{
    QTest::addColumn<Op>("prepare");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Check>("check");

    const Op none = [](TMatrixSettings&) {};
    // Nothing of the words the model takes in changes.
    const Check unchanged = [](const TMatrixSettings& m) {
        TMatrixSettings fresh(nullptr);
        for (int i = 0; i < TMatrixSettings::InputCount; ++i) {
            for (int o = 0; o < TMatrixSettings::OutputCount; ++o) {
                QCOMPARE(m.nodes()[i][o].on, fresh.nodes()[i][o].on);
                QCOMPARE(m.nodes()[i][o].gain, fresh.nodes()[i][o].gain);
            }
        }
        for (int i = 0; i < TMatrixSettings::WordInputCount; ++i)
            QCOMPARE(m.inputWords()[i].word, quint16(32));
        QCOMPARE(m.outputMasks(), fresh.outputMasks());
        QCOMPARE(m.recordMasks(), fresh.recordMasks());
        QCOMPARE(m.headphoneBalance(), fresh.headphoneBalance());
        QVERIFY(m.headphoneMixes() == fresh.headphoneMixes());
        QCOMPARE(m.masterGains(), fresh.masterGains());
        QCOMPARE(m.matrixOpts(), fresh.matrixOpts());
        QCOMPARE(m.inputGains(), fresh.inputGains());
    };

    // 0x00E0 sets bits 0x40 and 0x80, outputs 0 and 1, and clears the routes set by 0x0120. The
    // empty name replaces Old, while the 5 dB gain set locally stays although the word carries
    // 0x20.
    QTest::newRow("input word routes the first five outputs")
        << Op([](TMatrixSettings& m) {
               m.handleInfo(changeSet({{"matrix_in3", "0120,Old"}}));
               m.setInputGain(InputMicA, 5);
           })
        << Values{{"matrix_in3", "00E0,"}} << Check([](const TMatrixSettings& m) {
               QVERIFY(m.node(InputMicA, OutputStream1L).on);
               QVERIFY(m.node(InputMicA, OutputStream1R).on);
               for (int o = 2; o <= 4; ++o)
                   QVERIFY(!m.node(InputMicA, ou(o)).on);
               QCOMPARE(m.inputGains()[2], 5.0f);
               QVERIFY(m.inputNames()[2].isEmpty());
               QCOMPARE(m.inputWords()[2].word, quint16(0xE0));
           });
    // A word with no comma, or whose word part is shorter than four digits, leaves everything as
    // it was.
    QTest::newRow("input word without comma")
        << none << Values{{"matrix_in3", "00E0"}, {"matrix_in4", "0,00E0"}} << unchanged;
    // 0x1A is 6 below 0x20, hence -6 dB. The UTF-8 name is kept in the word as the Latin-1 byte
    // 0xE9, while inputNames gives the decoded text.
    QTest::newRow("input word gain and name")
        << none << Values{{"matrix_in6", "001A,AES3 R"}, {"matrix_in5", "0020,Caf\xC3\xA9"}}
        << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.inputGains()[5], -6.0f);
               QCOMPARE(m.inputNames()[5], QStringLiteral("AES3 R"));
               QCOMPARE(m.inputNames()[4], QString::fromUtf8("Caf\xC3\xA9"));
               QCOMPARE(m.inputWords()[4].name, std::string("Caf\xE9"));
           });
    // Gain code 0 reads as -160. A word part that is not hex gives word 0 and -160, yet its name
    // is still taken.
    QTest::newRow("input gain code 0 is off")
        << none << Values{{"matrix_in6", "0000,"}, {"matrix_in7", "zz5A,x"}}
        << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.inputGains()[5], -160.0f);
               QCOMPARE(m.inputGains()[6], -160.0f);
               QCOMPARE(m.inputWords()[6].word, quint16(0));
               QCOMPARE(m.inputNames()[6], QStringLiteral("x"));
           });
    // 0x08 is 24 below 0x20, so the gain is -24 dB.
    QTest::newRow("input gain code keeps six bits")
        << none << Values{{"matrix_in6", "0008,"}} << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.inputGains()[5], -24.0f);
           });
    // The low four bits are clamped to 12, so 0xFFFF is stored as 0xFFFC. Bits 4 to 9 switch on
    // the listed left inputs and bits 10 to 15 the right ones; Stream1TxL ends at 0 dB and
    // Stream1RxL at -160.
    QTest::newRow("balance word above 12")
        << none << Values{{"matrix_ba2", "FFFF"}} << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.headphoneBalance()[1], quint16(0xFFFC));
               for (int i : {24, 20, 26, 22, 28, 19})
                   QVERIFY(m.node(in(i), OutputHeadphone2L).on);
               for (int i : {25, 21, 27, 23, 28, 19})
                   QVERIFY(m.node(in(i), OutputHeadphone2R).on);
               QCOMPARE(m.node(InputStream1TxL, OutputHeadphone2L).gain, 0.0f);
               QCOMPARE(m.node(InputStream1RxL, OutputHeadphone2L).gain, -160.0f);
           });
    // Bits 29 and above route no input, so only Mic1 reaches Line1, yet the whole word is stored.
    QTest::newRow("output mask with the top bit set")
        << none << Values{{"matrix_ou13", "80000001"}} << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.outputMasks()[0], 0x80000001u);
               QVERIFY(m.node(InputMic1, OutputLine1).on);
               for (int i = 1; i < TMatrixSettings::InputCount; ++i)
                   QVERIFY(!m.node(in(i), OutputLine1).on);
           });
    // All ones switches on inputs 0 to 28 only; Line1 stays off.
    QTest::newRow("output mask of all ones")
        << none << Values{{"matrix_ou24", "FFFFFFFF"}} << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.outputMasks()[11], 0xFFFFFFFFu);
               for (int i = 0; i <= 28; ++i)
                   QVERIFY(m.node(in(i), OutputUsbR).on);
               QVERIFY(!m.node(InputLine1, OutputUsbR).on);
           });
    // Received record masks set a node for any bit, unlike the words sent: bit 0 routes Mic1 to
    // the left and bit 28 routes VoiceTx to the right.
    QTest::newRow("record masks apply every input")
        << none << Values{{"matrix_rec1", "00000001"}, {"matrix_rec2", "90000000"}}
        << Check([](const TMatrixSettings& m) {
               QVERIFY(m.node(InputMic1, OutputRecorderL).on);
               QVERIFY(m.node(InputVoiceTx, OutputRecorderR).on);
               QCOMPARE(m.recordMasks()[1], 0x90000000u);
           });
    // Byte n holds outputs 2n and 2n+1, with 0x80 as 0 dB. 0x81 gives 1 dB to outputs 0 and 1,
    // 0x80 gives 0 dB to outputs 2 and 3, and 0x7F gives -1 dB to output 4.
    QTest::newRow("master gains")
        << none << Values{{"matrix_mgn", "007F8081"}} << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.masterGains(), 0x007F8081u);
               QCOMPARE(m.outputGains()[0], 1.0f);
               QCOMPARE(m.outputGains()[1], 1.0f);
               QCOMPARE(m.outputGains()[2], 0.0f);
               QCOMPARE(m.outputGains()[3], 0.0f);
               QCOMPARE(m.outputGains()[4], -1.0f);
           });
    QTest::newRow("options keep the device's bits")
        << none << Values{{"matrix_opt", "80000002"}} << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.matrixOpts(), 0x80000002u);
           });
    // Without the mixer option the bytes are stored but no headphone node changes; bytes[30] lies
    // past the 30 bytes of the text and stays 0.
    QTest::newRow("full mix in balance mode is only stored")
        << none << Values{{"matrix_hp1", QString(60, 'C').toStdString()}}
        << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.headphoneMixes()[0].bytes[29], quint8(0xCC));
               QCOMPARE(m.headphoneMixes()[0].bytes[30], quint8(0));
               for (int i = 0; i < 30; ++i)
                   QVERIFY(!m.node(in(i), OutputHeadphone1L).on);
           });
    // The option bit arrives in the same change set and takes effect. Byte 1 (Mic2) at 0xA0 is the
    // right bit 0x80 plus gain code 0x20, so Mic2 reaches the right side only, at 0 dB.
    QTest::newRow("full mix in full-mix mode")
        << none
        << Values{{"matrix_opt", "00000001"}, {"matrix_hp2", mixText({{1, 0xA0}}).toStdString()}}
        << Check([](const TMatrixSettings& m) {
               QCOMPARE(m.headphoneMixes()[1].bytes[1], quint8(0xA0));
               QVERIFY(m.node(InputMic2, OutputHeadphone2R).on);
               QVERIFY(!m.node(InputMic2, OutputHeadphone2L).on);
               QCOMPARE(m.node(InputMic2, OutputHeadphone2R).gain, 0.0f);
               QCOMPARE(m.node(InputMic1, OutputHeadphone2R).gain, -160.0f);
           });
    // Indices count only inside each table: inputs 1 to 24, output masks 13 to 24, mixes and
    // balances 1 to 3, record masks 1 and 2. Overflowing, negative and absent numbers change
    // nothing either.
    QTest::newRow("numbers outside the tables")
        << none
        << Values{{"matrix_in0", "03E0,x"},           {"matrix_in25", "03E0,x"},
                  {"matrix_in-2147483648", "03E0,x"}, {"matrix_in99999999999", "03E0,x"},
                  {"matrix_in", "03E0,x"},            {"matrix_ou12", "FFFFFFFF"},
                  {"matrix_ou25", "FFFFFFFF"},        {"matrix_hp4", QString(60, 'F').toStdString()},
                  {"matrix_ba0", "FFFF"},             {"matrix_ba4", "FFFF"},
                  {"matrix_rec0", "FFFFFFFF"},        {"matrix_rec3", "FFFFFFFF"}}
        << unchanged;
    // Each text is one character short of its full length, or empty, and is ignored.
    QTest::newRow("texts too short")
        << none
        << Values{{"matrix_hp1", QString(59, 'F').toStdString()}, {"matrix_ou13", "0000001"},
                  {"matrix_ba1", "016"}, {"matrix_mgn", "0000000"}, {"matrix_opt", "0000001"},
                  {"matrix_rec1", ""}}
        << unchanged;
}

// Words from the device go into the model and are never echoed back.
void tst_MatrixSettings::receivedWords()
{
    QFETCH(Op, prepare);
    QFETCH(Values, values);
    QFETCH(Check, check);
    Rig rig;
    START_RIG(rig);
    prepare(rig.matrix);
    // Requests made by prepare are dropped, so only the reaction to the change set is checked.
    rig.dev.clearRequests();
    QVERIFY(rig.matrix.handleInfo(changeSet(values)));
    check(rig.matrix);
    QCOMPARE(rig.dev.requests().size(), size_t(0));
}

void tst_MatrixSettings::changeSetOfOtherKinds()
{
    TMatrixSettings matrix(nullptr);
    NodeLog log(matrix);
    // A change set holding no word the model reads is still accepted by handleInfo and changes no
    // node.
    RpcParams audioOnly = changeSet({{"input1_gain", "12"}, {"matrix_po1", "0001"}});
    QVERIFY(matrix.handleInfo(audioOnly));
    QVERIFY(log.nodes.empty());

    RpcParams other(RpcParams::InfoVerb);
    other.setValue("info_type", "config_changeset");
    other.setValue("matrix_in1", "00E0,");
    // An info of another type, or one with no info_type, is refused even though it carries a
    // matrix word.
    QVERIFY(!matrix.handleInfo(other));
    RpcParams noType(RpcParams::InfoVerb);
    noType.setValue("matrix_in1", "00E0,");
    QVERIFY(!matrix.handleInfo(noType));
    QVERIFY(log.nodes.empty());
    // applyValues with no values reports false.
    QVERIFY(!matrix.applyValues({}));
}

void tst_MatrixSettings::outputBalanceGains()
{
    Rig rig;
    START_RIG(rig);
    // Left: stream 1 sent and stream 1 received; right: stream 1 sent.
    rig.matrix.handleInfo(changeSet({{"matrix_ba1", "0436"}}));
    QVERIFY(rig.matrix.node(InputStream1TxL, OutputHeadphone1L).on);
    QVERIFY(rig.matrix.node(InputStream1RxL, OutputHeadphone1L).on);
    QVERIFY(rig.matrix.node(InputStream1TxR, OutputHeadphone1R).on);
    QVERIFY(!rig.matrix.node(InputStream1RxR, OutputHeadphone1R).on);

    QSignalSpy balance(&rig.matrix, &TMatrixSettings::outputBalanceChanged);
    rig.dev.clearRequests();
    // Balance set through the right output lands in the pair's single word and keeps its source
    // bits, turning 0x0436 into 0x0433; the signal names the left output.
    QVERIFY(rig.matrix.setOutputBalance(OutputHeadphone1R, 3, true));
    QCOMPARE(wordsSent(rig.dev), QStringList{"matrix_ba1=0433"});
    QCOMPARE(balance.count(), 1);
    QCOMPARE(balance.at(0).at(0).toInt(), int(OutputHeadphone1L));
    QCOMPARE(rig.matrix.outputBalance(OutputHeadphone1L), quint16(0x0433));
    // The selected sources take the balance: -18 and -3 dB on the left, -18 on the right.
    // Unselected nodes keep 0 dB.
    QCOMPARE(rig.matrix.node(InputStream1TxL, OutputHeadphone1L).gain, -18.0f);
    QCOMPARE(rig.matrix.node(InputStream1RxL, OutputHeadphone1L).gain, -3.0f);
    QCOMPARE(rig.matrix.node(InputStream1TxR, OutputHeadphone1R).gain, -18.0f);
    QCOMPARE(rig.matrix.node(InputStream2TxL, OutputHeadphone1L).gain, 0.0f);
    QCOMPARE(rig.matrix.node(InputStream1RxR, OutputHeadphone1R).gain, 0.0f);
}

void tst_MatrixSettings::leavingFullMix()
{
    Rig rig;
    START_RIG(rig);
    // Full mix: every input on the left of pair 1 at -6 dB; balance word
    // selects stream 1 sent on the left.
    rig.matrix.handleInfo(changeSet({{"matrix_opt", "00000001"},
                                     {"matrix_hp1", QString(60, 'A').toStdString()},
                                     {"matrix_hp2", QString(60, '4').toStdString()},
                                     {"matrix_ba1", "0016"}}));
    // 'A' bytes are 0xAA, carrying the right bit, so every input reaches HP1R; '4' bytes are 0x44,
    // carrying the left bit, for pair 2.
    for (int i = 0; i < 30; ++i)
        QVERIFY(rig.matrix.node(in(i), OutputHeadphone1R).on);
    QVERIFY(rig.matrix.node(InputMic1, OutputHeadphone2L).on);
    rig.dev.clearRequests();

    // Clearing the options leaves the mixer, and the headphone nodes are rebuilt from the balance
    // words. Only Stream1TxL on HP1L stays on, at -6 dB, and Mic1 on pair 2 drops to -160.
    QVERIFY(rig.matrix.setMatrixOptions(0, true));
    QCOMPARE(wordsSent(rig.dev), QStringList{"matrix_opt=00000000"});
    for (int i = 0; i < 30; ++i) {
        for (int o = 6; o <= 11; ++o) {
            const bool selected = (i == 24 && o == 6);
            QCOMPARE(rig.matrix.node(in(i), ou(o)).on, selected);
        }
    }
    QCOMPARE(rig.matrix.node(InputStream1TxL, OutputHeadphone1L).gain, -6.0f);
    QCOMPARE(rig.matrix.node(InputMic1, OutputHeadphone2L).gain, -160.0f);
}

void tst_MatrixSettings::failedSends()
{
    Rig rig;
    START_RIG(rig);
    TMatrixSettings& m = rig.matrix;

    // A refused input word: the node stays changed, the stored word does
    // not, so the next change carries both.
    rig.dev.refuseKey("audio", "", "matrix_in5");
    m.setNode(InputAes3L, OutputStream1L, true);
    QVERIFY(m.node(InputAes3L, OutputStream1L).on);
    QCOMPARE(m.inputWords()[4].word, quint16(32));
    rig.dev.clearRefusals();
    rig.dev.clearRequests();
    m.setNode(InputAes3L, OutputStream1R, true);
    // 0x00E0 carries Stream1L, left over from the refused write, together with Stream1R.
    QCOMPARE(wordsSent(rig.dev), QStringList{"matrix_in5=00E0,"});
    QCOMPARE(m.inputWords()[4].word, quint16(0xE0));

    QSignalSpy balance(&m, &TMatrixSettings::outputBalanceChanged);
    rig.dev.refuseKey("audio", "", "matrix_ba1");
    // A refused balance write returns false and emits no signal.
    QVERIFY(!m.setOutputBalance(OutputHeadphone1L, 3, true));
    QCOMPARE(balance.count(), 0);

    QSignalSpy options(&m, &TMatrixSettings::matrixOptionsChanged);
    rig.dev.refuseKey("audio", "", "matrix_opt");
    QVERIFY(!m.setMatrixOptions(TMatrixSettings::OptIntercomMute, true));
    QCOMPARE(m.matrixOpts(), 0u);
    QCOMPARE(options.count(), 0);

    rig.dev.refuseKey("audio", "", "matrix_mgn");
    // With master gains refused, output 0 keeps the requested -10.5, but output 1 is not paired
    // with it and the stored byte stays 0x80.
    m.setOutputGain(OutputStream1L, -10.5f);
    QCOMPARE(m.outputGains()[0], -10.5f);
    QCOMPARE(m.outputGains()[1], 0.0f);
    QCOMPARE(m.masterGains(), 0x80808080u);

    rig.dev.clearRefusals();
    // Refusals are cleared first so the mixer option can be switched on.
    QVERIFY(m.setMatrixOptions(TMatrixSettings::OptHeadphoneMixer, true));
    rig.dev.refuseKey("audio", "", "matrix_hp2");
    const TMatrixSettings::HeadphoneMix snapshot = m.beginHeadphoneMix(OutputHeadphone2L);
    m.setNode(InputMic1, OutputHeadphone2L, true);
    // The refused commit reports false.
    QVERIFY(!m.commitHeadphoneMix(OutputHeadphone2L, snapshot));
    // The batch is closed: the next change is sent on its own.
    rig.dev.clearRefusals();
    rig.dev.clearRequests();
    m.setNode(InputMic2, OutputHeadphone2L, true);
    QCOMPARE(wordsSent(rig.dev), QStringList{"matrix_hp2=" + mixText({{0, 0x40}, {1, 0x40}})});
}

void tst_MatrixSettings::nothingSentBeforeStart()
{
    Rig rig;
    // The rig is connected but not started: every setter updates the model and its stored words
    // and emits signals, but no request goes out.
    CONNECT_RIG(rig);
    TMatrixSettings& m = rig.matrix;
    NodeLog log(m);
    QSignalSpy balance(&m, &TMatrixSettings::outputBalanceChanged);

    m.setNode(InputAes3L, OutputStream1L, true);
    m.setNode(InputMic1, OutputLine1, true);
    m.setNode(InputStream1TxL, OutputHeadphone1L, true);
    QVERIFY(m.setOutputBalance(OutputHeadphone1L, 3, true));
    m.setOutputGain(OutputStream1L, -3);
    QVERIFY(m.setMatrixOptions(TMatrixSettings::OptHeadphoneMixer, true));
    m.setNode(InputMicB, OutputHeadphone1L, true);

    QCOMPARE(rig.dev.requests().size(), size_t(0));
    QVERIFY(!log.nodes.empty());
    QCOMPARE(balance.count(), 1);
    // The stored words follow the model.
    QCOMPARE(m.inputWords()[4].word, quint16(0x60));
    QCOMPARE(m.outputMasks()[0], 1u);
    // 0x13 is source bit 4 for Stream1TxL plus balance 3.
    QCOMPARE(m.headphoneBalance()[0], quint16(0x13));
    // -3 dB on output 0 gives 0x80 - 3 = 0x7D in the low byte.
    QCOMPARE(m.masterGains(), 0x8080807Du);
    QCOMPARE(m.matrixOpts(), 1u);
    QCOMPARE(m.headphoneMixes()[0].bytes[3], quint8(0x40));
}

// One device state for each headphone mode, each routing inputs, masks and balance before the
// reset.
void tst_MatrixSettings::resetSendsNothing_data()
{
    QTest::addColumn<Values>("device");
    QTest::newRow("balance mode") << Values{{"matrix_ba1", "0016"},
                                            {"matrix_in5", "0060,X"},
                                            {"matrix_ou13", "00000001"},
                                            {"matrix_mgn", "007F8081"}};
    QTest::newRow("full-mix mode") << Values{{"matrix_opt", "00000001"},
                                             {"matrix_ba1", "0016"},
                                             {"matrix_hp1", QString(60, 'C').toStdString()},
                                             {"matrix_in5", "0060,X"}};
}

void tst_MatrixSettings::resetSendsNothing()
{
    QFETCH(Values, device);
    Rig rig;
    START_RIG(rig);
    TMatrixSettings& m = rig.matrix;
    m.handleInfo(changeSet(device));
    QSignalSpy state(&m, &TComController::controllerStateChanged);
    rig.dev.clearRequests();

    // reset returns the model to state -1 with one state signal and sends a single unsubscribe
    // request, writing nothing.
    m.reset();
    QCOMPARE(m.state(), -1);
    QCOMPARE(state.count(), 1);
    QCOMPARE(wordsSent(rig.dev), QStringList());
    QCOMPARE(rig.dev.requests().size(), size_t(1));
    QCOMPARE(rig.dev.requests().at(0).action, std::string("unsubscribe"));

    // Options, master gains, nodes and names go back to the defaults of a fresh model.
    QCOMPARE(m.matrixOpts(), 0u);
    QCOMPARE(m.masterGains(), 0x80808080u);
    QVERIFY(!m.node(InputAes3L, OutputStream1L).on);
    QVERIFY(!m.node(InputMic1, OutputLine1).on);
    QVERIFY(!m.node(InputStream1TxL, OutputHeadphone1L).on);
    QVERIFY(m.inputNames()[4].isEmpty());
    // The switched-off source is forgotten locally only.
    QCOMPARE(m.headphoneBalance()[0], quint16(0x0006));
}

void tst_MatrixSettings::readAllTakesOptionsFirst()
{
    Rig rig;
    CONNECT_RIG(rig);
    // The device holds the mixer option, three mix words, one input word and one record mask, so
    // all of them must be read before any node is decided.
    rig.dev.setParam("audio", "", "matrix_opt", "00000001");
    rig.dev.setParam("audio", "", "matrix_hp1", mixText({{0, 0x40}}).toStdString());
    rig.dev.setParam("audio", "", "matrix_hp2", mixText({{1, 0xA0}}).toStdString());
    rig.dev.setParam("audio", "", "matrix_hp3", mixText({{29, 0xDA}}).toStdString());
    rig.dev.setParam("audio", "", "matrix_in1", "0040,MIC 1");
    rig.dev.setParam("audio", "", "matrix_rec2", "00100000");
    NodeLog log(rig.matrix);
    QSignalSpy state(&rig.matrix, &TComController::controllerStateChanged);

    // start(true) reads the words before it subscribes.
    QVERIFY(rig.matrix.start(true));
    QVERIFY(log.nodes.empty()); // the first read is silent
    QCOMPARE(state.count(), 1);
    QCOMPARE(rig.matrix.state(), 0);

    const std::vector<FakeDevice::Request>& requests = rig.dev.requests();
    // Three requests: first a get of the 24 input words, the 12 output masks, the mix and balance
    // words interleaved, options and master gains; then a get of the record masks; then the
    // subscribe.
    QCOMPARE(requests.size(), size_t(3));
    std::vector<std::string> words;
    for (int n = 1; n <= 24; ++n)
        words.push_back("matrix_in" + std::to_string(n));
    for (int n = 13; n <= 24; ++n)
        words.push_back("matrix_ou" + std::to_string(n));
    for (int n = 1; n <= 3; ++n) {
        words.push_back("matrix_hp" + std::to_string(n));
        words.push_back("matrix_ba" + std::to_string(n));
    }
    words.push_back("matrix_opt");
    words.push_back("matrix_mgn");
    QCOMPARE(requests[0].params.gets, words);
    QCOMPARE(requests[0].target, std::string("audio"));
    QCOMPARE(requests[1].params.gets, (std::vector<std::string>{"matrix_rec1", "matrix_rec2"}));
    QCOMPARE(requests[2].action, std::string("subscribe"));
    QCOMPARE(requests[2].value("info"), std::string("audio_changeset"));

    const TMatrixSettings& m = rig.matrix;
    // The option read in the same request applies to the mix words. So hp1 byte 0 at 0x40 turns on
    // Mic1 left with gain code 0 (-160 dB), and hp3 byte 29 at 0xDA gives Line1 both sides at -6
    // dB.
    QCOMPARE(m.matrixOpts(), 1u);
    QVERIFY(m.node(InputMic1, OutputHeadphone1L).on);
    QCOMPARE(m.node(InputMic1, OutputHeadphone1L).gain, -160.0f);
    QVERIFY(m.node(InputMic2, OutputHeadphone2R).on);
    QVERIFY(!m.node(InputMic2, OutputHeadphone2L).on);
    QVERIFY(m.node(InputLine1, OutputHeadphone3L).on);
    QVERIFY(m.node(InputLine1, OutputHeadphone3R).on);
    QCOMPARE(m.node(InputLine1, OutputHeadphone3R).gain, -6.0f);
    QVERIFY(m.node(InputMic1, OutputStream1L).on);
    QCOMPARE(m.inputNames()[0], QStringLiteral("MIC 1"));
    QVERIFY(m.node(in(20), OutputRecorderR).on);
    // Reading is not writing.
    QCOMPARE(wordsSent(rig.dev), QStringList());
}

void tst_MatrixSettings::startFailsWhenReadFails()
{
    Rig rig;
    CONNECT_RIG(rig);
    rig.dev.on("PARAM", "", "matrix_rec1").errorReply(27);
    QSignalSpy state(&rig.matrix, &TComController::controllerStateChanged);
    // A failed read makes start fail: the state stays -1, no state signal is emitted and no
    // subscribe is sent.
    QVERIFY(!rig.matrix.start(true));
    QCOMPARE(rig.matrix.state(), -1);
    QCOMPARE(state.count(), 0);
    QCOMPARE(rig.dev.count("DO", "subscribe"), 0);
}

// A second start goes through a reset, which forgets the matrix without
// writing it.
void tst_MatrixSettings::restartResetsFirst()
{
    Rig rig;
    START_RIG(rig);
    rig.matrix.setNode(InputAes3L, OutputStream1L, true);
    rig.dev.clearRequests();
    std::vector<int> states;
    connect(&rig.matrix, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { states.push_back(sender->state()); });

    // Starting a started model first resets it (state -1, unsubscribe) and then subscribes again
    // (state 0); the routed node is gone and nothing is written.
    QVERIFY(rig.matrix.start(false));
    QCOMPARE(states, (std::vector<int>{-1, 0}));
    QVERIFY(!rig.matrix.node(InputAes3L, OutputStream1L).on);
    const std::vector<FakeDevice::Request>& requests = rig.dev.requests();
    QCOMPARE(requests.size(), size_t(2));
    QCOMPARE(requests[0].action, std::string("unsubscribe"));
    QCOMPARE(requests[1].action, std::string("subscribe"));
}

// The device window loads the matrix, then the audio settings, and hands
// every change set to the audio settings, then to the matrix.
void tst_MatrixSettings::loadMatrixThenAudio()
{
    Rig rig;
    CONNECT_RIG(rig);
    TAudioSettings audio(&rig.com);
    rig.dev.setParam("audio", "", "matrix_in5", "0060,AES");
    rig.dev.setParam("audio", "", "input1_gain", "30");

    QVERIFY(rig.matrix.start(true));
    QVERIFY(audio.start(true));
    const std::vector<FakeDevice::Request>& requests = rig.dev.requests();
    // Five requests: the matrix's two reads and subscribe, then the audio settings' single read of
    // 35 keys starting with input_options, and its subscribe.
    QCOMPARE(requests.size(), size_t(5));
    QCOMPARE(requests[0].params.gets.front(), std::string("matrix_in1"));
    QCOMPARE(requests[1].params.gets.front(), std::string("matrix_rec1"));
    QCOMPARE(requests[2].action, std::string("subscribe"));
    QCOMPARE(requests[3].params.gets.front(), std::string("input_options"));
    QCOMPARE(requests[3].params.gets.size(), size_t(35));
    QCOMPARE(requests[4].action, std::string("subscribe"));
    QVERIFY(rig.matrix.node(InputAes3L, OutputStream1L).on);
    QCOMPARE(audio.input1Gain(), 30);

    QSignalSpy params(&audio, &TAudioSettings::controllerParamChanged);
    NodeLog log(rig.matrix);
    // One change set carries words for both models and each takes its own. input1_gain reaches
    // audio with one param signal, and 0x0020 clears Aes3L's route to Stream1L, logged once as (4,
    // 0).
    const RpcParams info = changeSet({{"input1_gain", "12"}, {"matrix_in5", "0020,AES"}});
    QVERIFY(audio.handleInfo(info));
    QVERIFY(rig.matrix.handleInfo(info));
    QCOMPARE(audio.input1Gain(), 12);
    QCOMPARE(params.count(), 1);
    QVERIFY(!rig.matrix.node(InputAes3L, OutputStream1L).on);
    QCOMPARE(log.nodes, (std::vector<std::pair<int, int>>{{4, 0}}));
}

void tst_MatrixSettings::writeParamsDoesNothing()
{
    Rig rig;
    START_RIG(rig);
    // writeParams reports false and sends nothing, both for matrix keys and for an empty list.
    QVERIFY(!rig.matrix.writeParams({"matrix_in1", "matrix_opt"}));
    QVERIFY(!rig.matrix.writeParams({}));
    QCOMPARE(rig.dev.requests().size(), size_t(0));
}

void tst_MatrixSettings::pipeMissing()
{
    const QString path = QStringLiteral("/var/run/brindlemor-audiomatrix.pipe");
    // The checks need the pipe to be absent, so the test is skipped where the file exists.
    if (QFileInfo::exists(path))
        QSKIP("a device-side pipe exists on this machine");
    TMatrixSettings matrix(nullptr);
    const QString message = QStringLiteral("Pipe \"%1\" does not exist!").arg(path);
    // Each call logs the critical message once, so ignoreMessage is set before each of the two
    // calls.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    QVERIFY(!matrix.openPipe());
    // Eight zero bytes; the write is expected to fail because the pipe does not exist.
    const char bytes[8] = {};
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    QVERIFY(!matrix.writePipe(bytes));
}

// Runs the tests without a GUI application; the included .moc file supplies the meta-object code
// that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_MatrixSettings)
#include "tst_matrixsettings.moc"
