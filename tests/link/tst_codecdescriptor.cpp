/*
 * Checks the codec descriptor text format. It covers the algorithm and channel-mode name tables,
 * the default descriptor, how parseCodec reads slash-separated text into a CodecDescriptor, how
 * codecToString writes one back, and codecEquals. Each table-driven slot pairs a _data function,
 * which declares columns and rows, with a test function that fetches one row and compares. The
 * round-trip rows feed parseCodec's output to codecToString and parse it again. The parse and
 * write rows therefore have to agree on which algorithms get default fields and which write their
 * fields out.
 */
#include "CodecDescriptor.h"

#include <QtTest>

#include <limits>

namespace {

// Builds a descriptor field by field so write rows can state any combination, including ones
// parseCodec never produces. extra is narrowed to qint16, so its column values must stay within
// 16-bit range.
CodecDescriptor descriptor(int alg, int samplerate, int mode, int bitrate, int extra)
{
    CodecDescriptor d;
    d.alg = alg;
    d.samplerate = samplerate;
    d.mode = mode;
    d.bitrate = bitrate;
    d.extra = qint16(extra);
    return d;
}

// Copies with an explicit length so embedded NUL bytes survive, and so QCOMPARE prints readable
// byte text on a mismatch.
QByteArray toBytes(const std::string& s)
{
    return QByteArray(s.data(), int(s.size()));
}

} // namespace

class tst_CodecDescriptor : public QObject
{
    Q_OBJECT

private slots:
    void algorithmNames_data();
    void algorithmNames();
    void unknownAlgorithms_data();
    void unknownAlgorithms();
    void channelModes();
    void defaultDescriptor();

    void parse_data();
    void parse();
    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void equality();
    void extraValue_data();
    void extraValue();
};

void tst_CodecDescriptor::algorithmNames_data()
{
    QTest::addColumn<int>("alg");
    QTest::addColumn<QByteArray>("name");

    // Array order is the algorithm number: index i is both the row's alg and the number codecName
    // must map to that name. Inserting a name shifts every later number.
    const char* const names[] = {
        "PCMA",        "PCMU",          "G711",    "G722",   "G722-SRT", "G722-H242",
        "G722-H221",   "4SB",           "MPA2",    "MPA2P",  "TDAC",     "TDAC_G722",
        "G722_TDAC",   "CELP",          "AAC-lbr", "AAC-he", "AAC-hev2", "GSM",
        "Phone",       "OPUS",          "L16",     "L20",    "L24",      "AAC-lbr-loas",
        "AAC-he-loas", "AAC-hev2-loas", "MPA3",    "AAC-ld", "AAC-eld"};
    // Guards the literal 29 used in the loop and in the out-of-range checks in channelModes. A
    // name added without updating them fails here instead of going untested.
    QCOMPARE(int(sizeof names / sizeof names[0]), 29);
    for (int i = 0; i < 29; ++i)
        QTest::newRow(names[i]) << i << QByteArray(names[i]);
}

void tst_CodecDescriptor::algorithmNames()
{
    QFETCH(int, alg);
    QFETCH(QByteArray, name);
    // Each name must map both ways, and parseCodec must accept the bare name, so all three lookups
    // are checked for every row.
    QCOMPARE(toBytes(codecName(alg)), name);
    QCOMPARE(codecFromName(name.toStdString()), alg);
    QCOMPARE(parseCodec(name.toStdString()).alg, alg);
}

void tst_CodecDescriptor::unknownAlgorithms_data()
{
    QTest::addColumn<QByteArray>("name");

    // Matching is exact and case-sensitive, with no trimming and no prefix match. The embedded-NUL
    // row shows the whole std::string length counts, so "G722" followed by NUL is not "G722".
    QTest::newRow("lower case") << QByteArray("pcma");
    QTest::newRow("upper case") << QByteArray("AAC-HE");
    QTest::newRow("trailing space") << QByteArray("G722 ");
    QTest::newRow("leading space") << QByteArray(" G722");
    QTest::newRow("prefix") << QByteArray("G72");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("with slash") << QByteArray("G722/");
    QTest::newRow("nul inside") << QByteArray("G722\0", 5);
}

void tst_CodecDescriptor::unknownAlgorithms()
{
    QFETCH(QByteArray, name);
    QCOMPARE(codecFromName(name.toStdString()), -1);
}

void tst_CodecDescriptor::channelModes()
{
    const char* const names[] = {"mono", "dmono", "stereo", "jstereo"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(toBytes(channelModeName(i)), QByteArray(names[i]));
        QCOMPARE(channelModeFromName(names[i]), i);
    }
    // Out-of-range numbers, including both int extremes, give an empty name. -1, 4 and 29 are the
    // values just outside the two tables.
    for (int bad : {-1, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        QCOMPARE(toBytes(channelModeName(bad)), QByteArray());
    for (int bad : {-1, 29, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        QCOMPARE(toBytes(codecName(bad)), QByteArray());
    // Mode names also match exactly: capitalised, multi-word, empty and trailing-space names all
    // give -1.
    for (const char* bad : {"Mono", "joint stereo", "", "stereo "})
        QCOMPARE(channelModeFromName(bad), -1);
}

void tst_CodecDescriptor::defaultDescriptor()
{
    // A default descriptor has mode 0 while every other field is -1. Parsing empty text must give
    // an equal descriptor.
    const CodecDescriptor d;
    QCOMPARE(d.alg, -1);
    QCOMPARE(d.samplerate, -1);
    QCOMPARE(d.mode, 0);
    QCOMPARE(d.bitrate, -1);
    QCOMPARE(d.extra, qint16(-1));
    QVERIFY(codecEquals(d, parseCodec("")));
}

void tst_CodecDescriptor::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("alg");
    QTest::addColumn<int>("samplerate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("extra");

    // The qint32 limits are the clamping targets for the "numbers saturate" row.
    const int max = std::numeric_limits<qint32>::max();
    const int min = std::numeric_limits<qint32>::min();
    // Text with no usable name leaves the whole descriptor at its default.
    QTest::newRow("empty") << QByteArray() << -1 << -1 << 0 << -1 << -1;
    QTest::newRow("only slashes") << QByteArray("///") << -1 << -1 << 0 << -1 << -1;
    // A bare name takes per-algorithm defaults: G722 gives 48000 and 64000, TDAC 32000 and 64000,
    // CELP 16000 and 24000. OPUS and GSM get none and stay at -1.
    QTest::newRow("G722 defaults") << QByteArray("G722") << 3 << 48000 << 0 << 64000 << -1;
    QTest::newRow("PCMA defaults") << QByteArray("PCMA") << 0 << 48000 << 0 << 64000 << -1;
    QTest::newRow("G722-H221 defaults")
        << QByteArray("G722-H221") << 6 << 48000 << 0 << 64000 << -1;
    QTest::newRow("TDAC defaults") << QByteArray("TDAC") << 10 << 32000 << 0 << 64000 << -1;
    QTest::newRow("TDAC_G722 defaults") << QByteArray("TDAC_G722") << 11 << -1 << 0 << 64000 << -1;
    QTest::newRow("G722_TDAC defaults") << QByteArray("G722_TDAC") << 12 << -1 << 0 << 64000 << -1;
    QTest::newRow("CELP defaults") << QByteArray("CELP") << 13 << 16000 << 0 << 24000 << -1;
    QTest::newRow("OPUS no defaults") << QByteArray("OPUS") << 19 << -1 << 0 << -1 << -1;
    QTest::newRow("GSM no defaults") << QByteArray("GSM") << 17 << -1 << 0 << -1 << -1;
    // With a known name, all five parts are read; "stereo" is index 2 of the mode table.
    QTest::newRow("MPA2 full") << QByteArray("MPA2/48000/stereo/128000/1") << 8 << 48000 << 2
                               << 128000 << 1;
    // For CELP the fifth part loses its first character before it is read, so "P3" reads as 3 and
    // "37" as 7. By contrast, parseCodecExtra alone reads "3" as 3.
    QTest::newRow("CELP with P") << QByteArray("CELP/16000/mono/24000/P3") << 13 << 16000 << 0
                                 << 24000 << 3;
    QTest::newRow("CELP first character dropped")
        << QByteArray("CELP/16000/mono/24000/37") << 13 << 16000 << 0 << 24000 << 7;
    // With fewer than four parts, the parts after the name are ignored: "G722/16000/stereo" keeps
    // the G722 defaults and mode 0. With four or more parts, as in the dmono row, the parts
    // replace the defaults.
    QTest::newRow("three parts") << QByteArray("OPUS/48000/stereo") << 19 << -1 << 0 << -1 << -1;
    QTest::newRow("three parts keep defaults")
        << QByteArray("G722/16000/stereo") << 3 << 48000 << 0 << 64000 << -1;
    // Empty parts from doubled, leading or trailing slashes are dropped before parts are counted.
    // So in "AAC-he//48000", 48000 is the sample rate.
    QTest::newRow("doubled slash")
        << QByteArray("AAC-he//48000/stereo/64000") << 15 << 48000 << 2 << 64000 << -1;
    QTest::newRow("leading and trailing slashes")
        << QByteArray("/L24/48000/jstereo/2304000/") << 22 << 48000 << 3 << 2304000 << -1;
    // An unknown name discards the fields too: nothing is taken from "pcma/8000/mono/64000".
    QTest::newRow("unknown name") << QByteArray("pcma") << -1 << -1 << 0 << -1 << -1;
    QTest::newRow("unknown name with fields")
        << QByteArray("pcma/8000/mono/64000") << -1 << -1 << 0 << -1 << -1;
    QTest::newRow("short-form name read in full")
        << QByteArray("G722/16000/dmono/56000") << 3 << 16000 << 1 << 56000 << -1;
    // An unknown mode name stores -1, while sample rate and bitrate are still read.
    QTest::newRow("unknown mode") << QByteArray("MPA2/48000/quad/128000") << 8 << 48000 << -1
                                  << 128000 << -1;
    // Numeric parts use the whole-text integer rule: "48k" and "x" are not numbers and read as 0,
    // not -1.
    QTest::newRow("fields not numbers")
        << QByteArray("AAC-ld/48k/mono/x") << 27 << 0 << 0 << 0 << -1;
    QTest::newRow("parts after fifth ignored")
        << QByteArray("MPA2P/48000/mono/64000/2/9/9") << 9 << 48000 << 0 << 64000 << 2;
    // Oversized numbers clamp to the field's range: 32-bit for the rates and 16-bit for extra. So
    // 99999 becomes 32767, and -40000 in the next row becomes -32768.
    QTest::newRow("numbers saturate")
        << QByteArray("MPA3/99999999999/mono/-99999999999/99999") << 26 << max << 0 << min << 32767;
    QTest::newRow("extra below range")
        << QByteArray("MPA2/48000/mono/64000/-40000") << 8 << 48000 << 0 << 64000 << -32768;
    QTest::newRow("CELP bare P") << QByteArray("CELP/16000/mono/24000/P") << 13 << 16000 << 0
                                 << 24000 << 0;
}

void tst_CodecDescriptor::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(int, alg);
    QFETCH(int, samplerate);
    QFETCH(int, mode);
    QFETCH(int, bitrate);
    QFETCH(int, extra);

    const CodecDescriptor d = parseCodec(text.toStdString());
    QCOMPARE(d.alg, alg);
    QCOMPARE(d.samplerate, samplerate);
    QCOMPARE(d.mode, mode);
    QCOMPARE(d.bitrate, bitrate);
    QCOMPARE(int(d.extra), extra);
}

void tst_CodecDescriptor::write_data()
{
    QTest::addColumn<int>("alg");
    QTest::addColumn<int>("samplerate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QByteArray>("text");

    // Numbers outside the name table write empty text, whatever the other fields hold.
    QTest::newRow("unknown algorithm") << -1 << 48000 << 2 << 64000 << 1 << QByteArray();
    QTest::newRow("beyond last algorithm") << 29 << 48000 << 2 << 64000 << 1 << QByteArray();
    // Short-form algorithms write the name alone even when the fields differ from their defaults,
    // so a G722 at 16000 loses those values when written.
    QTest::newRow("short form ignores fields")
        << 3 << 16000 << 2 << 56000 << 4 << QByteArray("G722");
    QTest::newRow("GSM short") << 17 << 8000 << 0 << 13000 << -1 << QByteArray("GSM");
    QTest::newRow("Phone short") << 18 << 8000 << 0 << 13000 << -1 << QByteArray("Phone");
    // MPEG always writes its extra value, "/-1" when none was given; one the
    // device gave is written back, whatever it is.
    QTest::newRow("MPA2 writes an absent extra as -1")
        << 8 << 48000 << 2 << 128000 << -1 << QByteArray("MPA2/48000/stereo/128000/-1");
    QTest::newRow("MPA2 extra zero")
        << 8 << 48000 << 2 << 128000 << 0 << QByteArray("MPA2/48000/stereo/128000/0");
    QTest::newRow("MPA2 negative extra given")
        << 8 << 32000 << 0 << 64000 << -2 << QByteArray("MPA2/32000/mono/64000/-2");
    // MPA2P omits an extra of 0, and the round-trip rows show an absent extra (-1) is omitted too.
    // A positive extra such as 5 is written.
    QTest::newRow("MPA2P without extra")
        << 9 << 48000 << 0 << 64000 << 0 << QByteArray("MPA2P/48000/mono/64000");
    QTest::newRow("MPA2P with extra")
        << 9 << 48000 << 0 << 64000 << 5 << QByteArray("MPA2P/48000/mono/64000/5");
    // CELP with extra -1 writes only its name. Any other extra, even 0, makes it write all five
    // parts with the "P" prefix.
    QTest::newRow("CELP without extra") << 13 << 16000 << 0 << 24000 << -1 << QByteArray("CELP");
    QTest::newRow("CELP extra zero")
        << 13 << 16000 << 0 << 24000 << 0 << QByteArray("CELP/16000/mono/24000/P0");
    QTest::newRow("OPUS never writes extra")
        << 19 << 48000 << 1 << 96000 << 7 << QByteArray("OPUS/48000/dmono/96000");
    // Algorithms without a short form write -1 fields in full, as a name-only parse leaves them.
    QTest::newRow("three-part parse written")
        << 19 << -1 << 0 << -1 << -1 << QByteArray("OPUS/-1/mono/-1");
    // Mode -1 has no name, so the mode part is written empty between two slashes.
    QTest::newRow("unknown mode written empty")
        << 14 << 48000 << -1 << 64000 << -1 << QByteArray("AAC-lbr/48000//64000");
}

void tst_CodecDescriptor::write()
{
    QFETCH(int, alg);
    QFETCH(int, samplerate);
    QFETCH(int, mode);
    QFETCH(int, bitrate);
    QFETCH(int, extra);
    QFETCH(QByteArray, text);
    // Rows supply raw numbers, so descriptor() assembles the value written.
    QCOMPARE(toBytes(codecToString(descriptor(alg, samplerate, mode, bitrate, extra))), text);
}

// Every algorithm, given in full and by name alone: the text written back
// for each, and that writing what was read is stable.
void tst_CodecDescriptor::roundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");

    // Appended to each name to make the full form. Algorithms that write their fields write these
    // same values back.
    const QByteArray rest = "/48000/stereo/128000";
    struct Row
    {
        const char* name;
        const char* full; // what the full form writes back
    };
    const Row rows[] = {
        {"PCMA", "PCMA"},
        {"PCMU", "PCMU"},
        {"G711", "G711"},
        {"G722", "G722"},
        {"G722-SRT", "G722-SRT"},
        {"G722-H242", "G722-H242"},
        {"G722-H221", "G722-H221"},
        {"4SB", "4SB/48000/stereo/128000"},
        {"MPA2", "MPA2/48000/stereo/128000/-1"},
        {"MPA2P", "MPA2P/48000/stereo/128000"},
        {"TDAC", "TDAC"},
        {"TDAC_G722", "TDAC_G722"},
        {"G722_TDAC", "G722_TDAC"},
        {"CELP", "CELP"},
        {"AAC-lbr", "AAC-lbr/48000/stereo/128000"},
        {"AAC-he", "AAC-he/48000/stereo/128000"},
        {"AAC-hev2", "AAC-hev2/48000/stereo/128000"},
        {"GSM", "GSM"},
        {"Phone", "Phone"},
        {"OPUS", "OPUS/48000/stereo/128000"},
        {"L16", "L16/48000/stereo/128000"},
        {"L20", "L20/48000/stereo/128000"},
        {"L24", "L24/48000/stereo/128000"},
        {"AAC-lbr-loas", "AAC-lbr-loas/48000/stereo/128000"},
        {"AAC-he-loas", "AAC-he-loas/48000/stereo/128000"},
        {"AAC-hev2-loas", "AAC-hev2-loas/48000/stereo/128000"},
        {"MPA3", "MPA3/48000/stereo/128000"},
        {"AAC-ld", "AAC-ld/48000/stereo/128000"},
        {"AAC-eld", "AAC-eld/48000/stereo/128000"},
    };
    // Row names are prefixed "full " so they cannot collide with the "short" rows below.
    for (const Row& row : rows) {
        const QByteArray name(row.name);
        QTest::newRow(("full " + name).constData()) << name + rest << QByteArray(row.full);
    }
    // The name alone: only the algorithms whose full form carries no default
    // write their fields back (as -1); only MPEG writes an absent extra.
    QTest::newRow("short PCMA") << QByteArray("PCMA") << QByteArray("PCMA");
    QTest::newRow("short G722_TDAC") << QByteArray("G722_TDAC") << QByteArray("G722_TDAC");
    QTest::newRow("short CELP") << QByteArray("CELP") << QByteArray("CELP");
    // A name-only parse leaves sample rate and bitrate at -1 and mode at 0, so these write
    // "-1/mono/-1".
    QTest::newRow("short 4SB") << QByteArray("4SB") << QByteArray("4SB/-1/mono/-1");
    QTest::newRow("short MPA2") << QByteArray("MPA2") << QByteArray("MPA2/-1/mono/-1/-1");
    QTest::newRow("short AAC-eld") << QByteArray("AAC-eld") << QByteArray("AAC-eld/-1/mono/-1");
    QTest::newRow("CELP with extra")
        << QByteArray("CELP/16000/dmono/24000/P12") << QByteArray("CELP/16000/dmono/24000/P12");
    QTest::newRow("MPA2 with extra")
        << QByteArray("MPA2/32000/jstereo/192000/3") << QByteArray("MPA2/32000/jstereo/192000/3");
    QTest::newRow("MPA2 with extra zero")
        << QByteArray("MPA2/48000/stereo/128000/0") << QByteArray("MPA2/48000/stereo/128000/0");
    QTest::newRow("MPA2P with extra")
        << QByteArray("MPA2P/24000/mono/64000/2") << QByteArray("MPA2P/24000/mono/64000/2");
    // An unknown name parses to the default, which writes empty text. Parsing that again gives the
    // default, so both writes match.
    QTest::newRow("unknown") << QByteArray("xyz/1/mono/2") << QByteArray();
}

void tst_CodecDescriptor::roundTrip()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);

    // Parse, write, parse the written text and write again. Both writes must equal written, so the
    // written form reads back to itself.
    const CodecDescriptor first = parseCodec(text.toStdString());
    const std::string once = codecToString(first);
    QCOMPARE(toBytes(once), written);
    const CodecDescriptor second = parseCodec(once);
    QCOMPARE(toBytes(codecToString(second)), written);
    // Fields are compared only when writing reproduced the input exactly.
    // "G722/48000/stereo/128000" writes "G722", whose reparse has mode 0 instead of 2, so those
    // descriptors differ.
    if (once == text.toStdString())
        QVERIFY(codecEquals(first, second));
}

void tst_CodecDescriptor::equality()
{
    // Every field of base is away from its default, so changing any one of them below must be
    // detected.
    const CodecDescriptor base = parseCodec("MPA2/48000/stereo/128000/1");
    QVERIFY(codecEquals(base, base));
    // A doubled slash parses to the same descriptor.
    QVERIFY(codecEquals(base, parseCodec("MPA2//48000/stereo/128000/1")));
    // An MPEG codec read without an extra value is the one written back with
    // "/-1".
    QVERIFY(codecEquals(parseCodec("MPA2/48000/stereo/128000"),
                        parseCodec("MPA2/48000/stereo/128000/-1")));

    // Each field is changed alone on a fresh copy of base, so each of the five fields must take
    // part in codecEquals.
    CodecDescriptor other = base;
    other.extra = 2;
    QVERIFY(!codecEquals(base, other));
    other = base;
    other.alg = CodecMPA2P;
    QVERIFY(!codecEquals(base, other));
    other = base;
    other.samplerate = 32000;
    QVERIFY(!codecEquals(base, other));
    other = base;
    other.mode = JointStereoMode;
    QVERIFY(!codecEquals(base, other));
    other = base;
    other.bitrate = 64000;
    QVERIFY(!codecEquals(base, other));
}

void tst_CodecDescriptor::extraValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("extra");

    // One optional upper-case P may precede the number. A second P, a lower-case p, or nothing
    // after the P reads 0, and values clamp to qint16.
    QTest::newRow("with P") << QByteArray("P3") << 3;
    QTest::newRow("without P") << QByteArray("3") << 3;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("bare P") << QByteArray("P") << 0;
    QTest::newRow("double P") << QByteArray("PP3") << 0;
    QTest::newRow("lower p") << QByteArray("p3") << 0;
    QTest::newRow("negative") << QByteArray("P-2") << -2;
    QTest::newRow("saturates") << QByteArray("P99999") << 32767;
}

void tst_CodecDescriptor::extraValue()
{
    QFETCH(QByteArray, text);
    QFETCH(int, extra);
    QCOMPARE(int(parseCodecExtra(text.toStdString())), extra);
}

QTEST_GUILESS_MAIN(tst_CodecDescriptor)
#include "tst_codecdescriptor.moc"
