/*
 * Checks the user-facing text produced by QSelvaneLocalize and formatMegabytes: network names,
 * codec and channel-mode names, codec descriptions, megabyte counts and cause texts. Static
 * lookups turn numbers into fixed names and fall back to "Invalid" or a default cause text for
 * anything out of range. The instance returned by instance() has no table and hands every key back
 * unchanged. An instance built from a file path reads "key:text" lines and answers from them,
 * still handing back any key it lacks, and a temporary file pins down the parsing rules.
 */
#include "CodecDescriptor.h"
#include "QSelvaneLocalize.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

class tst_Localize : public QObject
{
    Q_OBJECT

private slots:
    void networkName_data();
    void networkName();
    void codecName_data();
    void codecName();
    void everyAlgorithmHasItsOwnName();
    void channelModeName_data();
    void channelModeName();
    void codingText_data();
    void codingText();
    void formatMegabytes_data();
    void formatMegabytes();
    void absentTableHandsKeysBack_data();
    void absentTableHandsKeysBack();
    void causeText_data();
    void causeText();
    void tableFile();
    void unreadableTableFile();
};

// The type sits in bits 8 to 11 and the index in the low byte: 0x10101 keeps only 0x101, type 1
// and index 1, which gives Ethernet (aux). ISDN names no index, so 0x2FF is still plain ISDN; type
// 0, type 5, and 0xFFFF and -1, whose low 12 bits are all set, give Invalid.
void tst_Localize::networkName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("eth.0") << 0x100 << "Ethernet";
    QTest::newRow("eth.1") << 0x101 << "Ethernet (aux)";
    QTest::newRow("eth.2") << 0x102 << "Ethernet (ext 1)";
    QTest::newRow("eth.3") << 0x103 << "Ethernet (ext 2)";
    QTest::newRow("isdn.0") << 0x200 << "ISDN";
    QTest::newRow("isdn.255") << 0x2FF << "ISDN";
    QTest::newRow("mobile.0") << 0x300 << "Mobile (int 1)";
    QTest::newRow("mobile.1") << 0x301 << "Mobile (int 2)";
    QTest::newRow("mobile.2") << 0x302 << "Mobile (ext 1)";
    QTest::newRow("wifi.0") << 0x400 << "Wi-Fi";
    QTest::newRow("wifi.1") << 0x401 << "Wi-Fi (ext 1)";
    QTest::newRow("wifi.3") << 0x403 << "Wi-Fi (ext 3)";
    QTest::newRow("aoip") << 0x000 << "Invalid";
    QTest::newRow("invalid code") << 0xFFFF << "Invalid";
    QTest::newRow("unknown type") << 0x500 << "Invalid";
    QTest::newRow("bits above 11 ignored") << 0x10101 << "Ethernet (aux)";
    QTest::newRow("negative") << -1 << "Invalid";
}

void tst_Localize::networkName()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(QSelvaneLocalize::networkName(code), name);
}

void tst_Localize::codecName_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QString>("name");
    QTest::newRow("PCMA") << int(CodecPCMA) << "G.711 A-Law";
    QTest::newRow("PCMU") << int(CodecPCMU) << "G.711 u-Law";
    QTest::newRow("4SB") << int(Codec4SB) << "4SB ADPCM";
    QTest::newRow("MPA2") << int(CodecMPA2) << "MPEG L2 J.52";
    QTest::newRow("MPA2P") << int(CodecMPA2P) << "MPEG L2";
    QTest::newRow("GSM") << int(CodecGSM) << "Mobile voice";
    QTest::newRow("phone") << int(CodecPhone) << "Phone";
    QTest::newRow("OPUS") << int(CodecOPUS) << "Opus";
    QTest::newRow("AAC HEv2 LOAS") << int(CodecAACHev2Loas) << "AAC HEv2 LOAS";
    QTest::newRow("AAC ELD") << int(CodecAACEld) << "AAC ELD";
    // 29, -1 and INT_MIN name no algorithm.
    QTest::newRow("29") << 29 << "Invalid";
    QTest::newRow("-1") << -1 << "Invalid";
    QTest::newRow("INT_MIN") << INT_MIN << "Invalid";
}

void tst_Localize::codecName()
{
    QFETCH(int, algorithm);
    QFETCH(QString, name);
    QCOMPARE(QSelvaneLocalize::codecName(algorithm), name);
}

// Two algorithms with one name could not be told apart in a codec list.
void tst_Localize::everyAlgorithmHasItsOwnName()
{
    QSet<QString> names;
    // Every algorithm below CodecAlgorithmCount must have a real name, and a failure message
    // carries the failing number.
    for (int alg = 0; alg < CodecAlgorithmCount; ++alg) {
        const QString name = QSelvaneLocalize::codecName(alg);
        QVERIFY2(!name.isEmpty() && name != "Invalid", qPrintable(QString::number(alg)));
        names.insert(name);
    }
    // The set drops duplicates, so its size reaches the count only when all names differ.
    QCOMPARE(names.size(), int(CodecAlgorithmCount));
}

// Modes 0 to 3 have names and anything else is Invalid; codingText uses the same names in its mode
// slot.
void tst_Localize::channelModeName_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("mono") << 0 << "Mono";
    QTest::newRow("dual mono") << 1 << "Dual Mono";
    QTest::newRow("stereo") << 2 << "Stereo";
    QTest::newRow("joint stereo") << 3 << "J-Stereo";
    QTest::newRow("not set") << -1 << "Invalid";
    QTest::newRow("4") << 4 << "Invalid";
}

void tst_Localize::channelModeName()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QCOMPARE(QSelvaneLocalize::channelModeName(mode), name);
}

// The text reads name, rate in kHz, mode, bit rate and FEC. 44100 gives 44kHz, truncated; 256000
// gives 256kbit/s, but 2500, not a whole kbit, stays 2500bit/s; a rate of -1 or a bit rate of 0 is
// left out. Algorithm 8 adds FEC:extra even at -1, 9 only from 0 up; 13 writes FEC:P plus extra
// and shows only its name without one; 3, 10 and 17 show only their names; 28 ignores extra.
void tst_Localize::codingText_data()
{
    QTest::addColumn<int>("alg");
    QTest::addColumn<int>("samplerate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("text");
    QTest::newRow("MPEG L2 J.52 with FEC")
        << 8 << 48000 << 2 << 256000 << 1 << "MPEG L2 J.52 48kHz Stereo 256kbit/s FEC:1";
    QTest::newRow("MPEG L2 J.52 FEC -1")
        << 8 << 48000 << 0 << 64000 << -1 << "MPEG L2 J.52 48kHz Mono 64kbit/s FEC:-1";
    QTest::newRow("MPEG L2 without FEC")
        << 9 << 32000 << 3 << 192000 << -1 << "MPEG L2 32kHz J-Stereo 192kbit/s";
    QTest::newRow("MPEG L2 FEC 0")
        << 9 << 32000 << 1 << 128000 << 0 << "MPEG L2 32kHz Dual Mono 128kbit/s FEC:0";
    QTest::newRow("Opus odd bit rate")
        << 19 << 48000 << 0 << 2500 << -1 << "Opus 48kHz Mono 2500bit/s";
    QTest::newRow("Celp with FEC")
        << 13 << 16000 << 0 << 24000 << 3 << "Celp 16kHz Mono 24kbit/s FEC:P3";
    QTest::newRow("Celp without extra") << 13 << 16000 << 0 << 24000 << -1 << "Celp";
    QTest::newRow("G.722 bare") << 3 << 16000 << 0 << 64000 << -1 << "G.722";
    QTest::newRow("GSM bare") << 17 << 8000 << 0 << 12200 << -1 << "Mobile voice";
    QTest::newRow("not set") << -1 << -1 << 0 << -1 << -1 << "Invalid";
    QTest::newRow("unknown algorithm") << 29 << 48000 << 2 << 64000 << 1 << "Invalid";
    QTest::newRow("44.1 kHz truncated")
        << 14 << 44100 << 2 << 96000 << -1 << "AAC LC 44kHz Stereo 96kbit/s";
    QTest::newRow("no rate, no bit rate") << 22 << -1 << 2 << 0 << -1 << "L24 Stereo";
    // An unknown mode spoils only its own slot, whereas an unknown algorithm, as in the rows
    // above, turns the whole text into Invalid.
    QTest::newRow("unknown mode") << 27 << 48000 << 9 << 64000 << -1
                                  << "AAC LD 48kHz Invalid 64kbit/s";
    QTest::newRow("extra ignored by AAC")
        << 28 << 48000 << 0 << 48000 << 4 << "AAC ELD 48kHz Mono 48kbit/s";
    QTest::newRow("4SB ADPCM") << 7 << 32000 << 0 << 256000 << -1
                               << "4SB ADPCM 32kHz Mono 256kbit/s";
    QTest::newRow("TDAC bare") << 10 << 16000 << 0 << 64000 << 2 << "TDAC";
}

void tst_Localize::codingText()
{
    QFETCH(int, alg);
    QFETCH(int, samplerate);
    QFETCH(int, mode);
    QFETCH(int, bitrate);
    QFETCH(int, extra);
    QFETCH(QString, text);
    CodecDescriptor codec;
    codec.alg = alg;
    codec.samplerate = samplerate;
    codec.mode = mode;
    codec.bitrate = bitrate;
    // extra is narrowed to qint16, and every row's value fits in that range.
    codec.extra = qint16(extra);
    QCOMPARE(QSelvaneLocalize::codingText(codec), text);
}

// Plain decimal with a minus sign where needed and no digit grouping, across the full int range.
void tst_Localize::formatMegabytes_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0 MB";
    QTest::newRow("negative") << -5 << "-5 MB";
    QTest::newRow("no grouping") << 15360 << "15360 MB";
    QTest::newRow("largest") << INT_MAX << "2147483647 MB";
    QTest::newRow("smallest") << INT_MIN << "-2147483648 MB";
}

void tst_Localize::formatMegabytes()
{
    QFETCH(int, megabytes);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(::formatMegabytes(megabytes)), text);
}

// The bundle has no display-text table: every key must come back as the
// user would otherwise see nothing at all.
void tst_Localize::absentTableHandsKeysBack_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("cause text") << QByteArray("101-parameter not set") << "101-parameter not set";
    QTest::newRow("message key") << QByteArray("UPDATE_DONE") << "UPDATE_DONE";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("utf-8 folded") << QByteArray("Z\xC3\xBCrich") << QString::fromUtf8("Zürich");
    QTest::newRow("markup stays text") << QByteArray("<b>x</b>") << "<b>x</b>";
}

// instance() returns the same object on each call, and that object holds no entries.
void tst_Localize::absentTableHandsKeysBack()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, text);
    QSelvaneLocalize& table = QSelvaneLocalize::instance();
    QCOMPARE(&QSelvaneLocalize::instance(), &table);
    QCOMPARE(table.size(), 0);
    QCOMPARE(table.text(key.toStdString()), text);
}

// Known causes print as a three-digit zero-padded code, a dash and a text, so 1 becomes 001; 0,
// negatives, 205 and gaps such as 29 all fall back to the 200 text.
void tst_Localize::causeText_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "001-location unavailable";
    QTest::newRow("101") << 101 << "101-parameter not set";
    QTest::newRow("204") << 204 << "204-unknown command";
    QTest::newRow("0") << 0 << "200-unknown error";
    QTest::newRow("gap 29") << 29 << "200-unknown error";
    QTest::newRow("205") << 205 << "200-unknown error";
    QTest::newRow("negative") << -101 << "200-unknown error";
}

void tst_Localize::causeText()
{
    QFETCH(int, cause);
    QFETCH(QString, text);
    QCOMPARE(QSelvaneLocalize::instance().causeText(cause), text);
}

// The expected results show the table rules: blank lines, lines without a colon and lines starting
// with #, even after spaces, are skipped; a line splits at its first colon, so 2:3 stays in the
// text; the first definition of a key wins; and a text may be empty.
void tst_Localize::tableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("English.locale");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# comment:not a pair\n"
               "\n"
               "101-parameter not set:Not set\n"
               "101-parameter not set:Second definition\n"
               "no colon here\n"
               "  padded key  :  padded\t\ttext  \n"
               "UPDATE:Update \xC3\xA9tape 2:3\n"
               "EMPTY:\n"
               "   # indented comment:x\n");
    file.close();

    const QSelvaneLocalize table(path);
    // Four keys remain: 101-parameter not set, padded key, UPDATE and EMPTY.
    QCOMPARE(table.size(), 4);
    QCOMPARE(table.text("101-parameter not set"), QString("Not set"));
    // causeText looks up the default cause text as a key in the table, so a loaded entry replaces
    // it.
    QCOMPARE(table.causeText(101), QString("Not set"));
    // The padded line is stored with one trailing space on the key and one leading space on the
    // text, its tab run turned into a space, so only the exact key "padded key " finds it.
    QCOMPARE(table.text("padded key "), QString(" padded text"));
    QCOMPARE(table.text("padded key"), QString("padded key"));
    QCOMPARE(table.text("UPDATE"), QString::fromUtf8("Update étape 2:3"));
    QCOMPARE(table.text("EMPTY"), QString(""));
    QCOMPARE(table.text("no colon here"), QString("no colon here"));
    QCOMPARE(table.text("# comment"), QString("# comment"));
    QCOMPARE(table.text("# indented comment"), QString("# indented comment"));
    // 102 has no entry in the table, so its default text comes back.
    QCOMPARE(table.causeText(102), QString("102-unknown parameter"));
}

// A missing file and a directory path both give an empty table, which hands every key back
// unchanged.
void tst_Localize::unreadableTableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QSelvaneLocalize missing(dir.filePath("absent.locale"));
    QCOMPARE(missing.size(), 0);
    QCOMPARE(missing.text("KEY"), QString("KEY"));
    const QSelvaneLocalize directory(dir.path());
    QCOMPARE(directory.size(), 0);
}

// QTEST_GUILESS_MAIN runs the slots with only a core application, which is enough because nothing
// here paints.
QTEST_GUILESS_MAIN(tst_Localize)
#include "tst_localize.moc"
