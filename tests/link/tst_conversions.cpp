/*
 * Pins down the text conversions: decimal and hexadecimal readers that clamp rather than wrap,
 * number writers that ignore the global locale, the hours:minutes:seconds writer, Latin-1/UTF-8
 * folding, backslash-escaped list and path splitting and joining, plain separator splitting, and
 * IPv4 dotted-quad reading. Every reader is fed raw bytes through bytes(), so embedded NULs and
 * high bytes reach the function intact. Several checks pair a writer with its reader (toString
 * with toInt, toHexString with hexToUInt, joinList with splitList, joinPath with splitPath), so
 * each pair must stay in step. Output-parameter functions are called with pre-filled strings to
 * show whether they append or replace.
 */
#include "Conversions.h"

#include <QtTest>

#include <limits>
#include <locale>

namespace {

// Copies with an explicit length so embedded NUL bytes and bytes above 0x7F pass through
// unchanged.
std::string bytes(const QByteArray& b)
{
    return std::string(b.constData(), std::size_t(b.size()));
}

QByteArray toBytes(const std::string& s)
{
    return QByteArray(s.data(), int(s.size()));
}

// Converts to a QByteArrayList so QCOMPARE prints the items on a mismatch.
QByteArrayList toByteList(const std::vector<std::string>& v)
{
    QByteArrayList out;
    for (const std::string& s : v)
        out << toBytes(s);
    return out;
}

// A global C++ locale that writes and reads ',' as the decimal point, as a
// user's locale might once the application has installed it.
struct CommaPoint : std::numpunct<char>
{
    // Only the decimal point is overridden. The std::locale built from this facet takes ownership
    // of it, so the facet is never deleted here.
    char do_decimal_point() const override { return ','; }
};

} // namespace

class tst_Conversions : public QObject
{
    Q_OBJECT

private slots:
    void decimalIntegers_data();
    void decimalIntegers();
    void readDecimal64_data();
    void readDecimal64();
    void toShort_data();
    void toShort();
    void toDouble_data();
    void toDouble();
    void hexToInt_data();
    void hexToInt();
    void hexToUInt_data();
    void hexToUInt();

    void toStringInt_data();
    void toStringInt();
    void toStringFloat_data();
    void toStringFloat();
    void floatTextIgnoresGlobalLocale();
    void toHexStringSigned_data();
    void toHexStringSigned();
    void toHexStringUnsigned_data();
    void toHexStringUnsigned();
    void secondsToHms_data();
    void secondsToHms();

    void utf8ToLatin1_data();
    void utf8ToLatin1();
    void latin1ToUtf8_data();
    void latin1ToUtf8();
    void latin1SurvivesTheRoundTrip();
    void utf8BeyondLatin1KeepsItsBytes();

    void readToken_data();
    void readToken();
    void splitList_data();
    void splitList();
    void splitPath();
    void joinListRoundTrip_data();
    void joinListRoundTrip();
    void joinAppendsToOutput();
    void escapeText_data();
    void escapeText();
    void splitString_data();
    void splitString();
    void splitStringCountsWholeOutput();

    void dottedQuad_data();
    void dottedQuad();
};

// toInt and toLong are both 32-bit and read the same way.
void tst_Conversions::decimalIntegers_data()
{
    // Leading blanks, trailing letters, hex prefixes, exponents and commas make the result 0. A
    // fraction is cut toward zero, and a second sign only ends the number ("5-3" reads 5).
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("leading space") << QByteArray(" 7") << 0;
    QTest::newRow("trailing space") << QByteArray("7 ") << 0;
    QTest::newRow("letter after digits") << QByteArray("7a") << 0;
    QTest::newRow("hex prefix") << QByteArray("0x10") << 0;
    QTest::newRow("exponent") << QByteArray("1e3") << 0;
    QTest::newRow("comma") << QByteArray("1,5") << 0;
    // Shows the std::string length is used: "7", NUL, "1" is not read as 7.
    QTest::newRow("embedded nul") << QByteArray("7\0"
                                                "1",
                                                3)
                                  << 0;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("minus") << QByteArray("-12") << -12;
    QTest::newRow("leading zeros") << QByteArray("0010") << 10;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("fraction cut") << QByteArray("3.9") << 3;
    QTest::newRow("negative fraction cut") << QByteArray("-3.9") << -3;
    QTest::newRow("stops at second sign") << QByteArray("5-3") << 5;
    // At least one digit must come before any point, so a lone sign, a lone point, ".5" and
    // doubled signs all read 0.
    QTest::newRow("lone minus") << QByteArray("-") << 0;
    QTest::newRow("lone plus") << QByteArray("+") << 0;
    QTest::newRow("lone point") << QByteArray(".") << 0;
    QTest::newRow("point first") << QByteArray(".5") << 0;
    QTest::newRow("signed point first") << QByteArray("-.5") << 0;
    QTest::newRow("plus minus") << QByteArray("+-1") << 0;
    QTest::newRow("minus minus") << QByteArray("--1") << 0;
    QTest::newRow("largest") << QByteArray("2147483647") << std::numeric_limits<qint32>::max();
    QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<qint32>::min();
    // Values outside 32 bits clamp to the nearest limit. "above 64 bits" is 2^64 + 1, which would
    // wrap to 1 in 64-bit arithmetic, and it still clamps.
    QTest::newRow("one above largest")
        << QByteArray("2147483648") << std::numeric_limits<qint32>::max();
    QTest::newRow("one below smallest")
        << QByteArray("-2147483649") << std::numeric_limits<qint32>::min();
    QTest::newRow("above 64 bits")
        << QByteArray("18446744073709551617") << std::numeric_limits<qint32>::max();
    QTest::newRow("hundred digits") << QByteArray(100, '9') << std::numeric_limits<qint32>::max();
    QTest::newRow("hundred negative digits")
        << QByteArray("-") + QByteArray(100, '9') << std::numeric_limits<qint32>::min();
    // Leading zeros never count toward overflow, so 100 zeros followed by "42" still give 42.
    QTest::newRow("many leading zeros") << QByteArray(100, '0') + "42" << 42;
    // The huge integer part clamps, and the fraction after it is then dropped.
    QTest::newRow("huge then fraction")
        << QByteArray("99999999999.5") << std::numeric_limits<qint32>::max();
}

void tst_Conversions::decimalIntegers()
{
    QFETCH(QByteArray, text);
    QFETCH(qint32, expected);
    QCOMPARE(toInt(bytes(text)), expected);
    QCOMPARE(toLong(bytes(text)), expected);

    // The 64-bit reader follows the same rule, and tells "no number" apart.
    qint64 wide = 77;
    // wide starts at 77 so an untouched output can be told from a written 0. On success, the
    // 64-bit result clamped to 32 bits must equal the toInt result; on failure, toInt must have
    // given 0 and wide must still hold 77.
    if (readDecimal(bytes(text), wide)) {
        QCOMPARE(qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), wide,
                                       std::numeric_limits<qint32>::max())),
                 expected);
    } else {
        QCOMPARE(expected, 0);
        QCOMPARE(wide, qint64(77));
    }
}

void tst_Conversions::readDecimal64_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("expected"); // unused when not ok

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("zero") << QByteArray("0") << true << qint64(0);
    QTest::newRow("minus zero") << QByteArray("-0") << true << qint64(0);
    QTest::newRow("beyond 32 bits")
        << QByteArray("4294967296000") << true << qint64(4294967296000LL);
    QTest::newRow("largest") << QByteArray("9223372036854775807") << true << max;
    QTest::newRow("smallest") << QByteArray("-9223372036854775808") << true << min;
    // The 64-bit reader clamps to the qint64 limits the same way: 2^63 reads as qint64 max.
    QTest::newRow("one above largest") << QByteArray("9223372036854775808") << true << max;
    QTest::newRow("one below smallest") << QByteArray("-9223372036854775809") << true << min;
    QTest::newRow("above 64 bits unsigned") << QByteArray("18446744073709551617") << true << max;
    QTest::newRow("hundred digits") << QByteArray(100, '9') << true << max;
    QTest::newRow("hundred negative digits")
        << QByteArray("-") + QByteArray(100, '9') << true << min;
    QTest::newRow("fraction cut") << QByteArray("12.5") << true << qint64(12);
    // Here toInt gives 0, but readDecimal reports failure and leaves its output alone, so a real 0
    // and "no number" can be told apart.
    QTest::newRow("letters after digits") << QByteArray("12abc") << false << qint64(0);
    QTest::newRow("leading blank") << QByteArray(" 12") << false << qint64(0);
    QTest::newRow("empty") << QByteArray("") << false << qint64(0);
    QTest::newRow("lone minus") << QByteArray("-") << false << qint64(0);
    QTest::newRow("point first") << QByteArray(".5") << false << qint64(0);
}

void tst_Conversions::readDecimal64()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(qint64, expected);

    // 77 is a sentinel that no successful row expects.
    qint64 number = 77;
    QCOMPARE(readDecimal(bytes(text), number), ok);
    QCOMPARE(number, ok ? expected : qint64(77));
}

void tst_Conversions::toShort_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint16>("expected");

    QTest::newRow("empty") << QByteArray("") << qint16(0);
    QTest::newRow("letter") << QByteArray("P3") << qint16(0);
    QTest::newRow("plain") << QByteArray("3") << qint16(3);
    QTest::newRow("negative") << QByteArray("-1") << qint16(-1);
    QTest::newRow("fraction cut") << QByteArray("7.9") << qint16(7);
    QTest::newRow("largest") << QByteArray("32767") << qint16(32767);
    QTest::newRow("smallest") << QByteArray("-32768") << qint16(-32768);
    QTest::newRow("above range") << QByteArray("32768") << qint16(32767);
    QTest::newRow("below range") << QByteArray("-32769") << qint16(-32768);
    // 4294967296 is 2^32, which truncation to 16 bits would turn into 0; it must clamp to 32767.
    QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << qint16(32767);
    QTest::newRow("many digits") << QByteArray(60, '7') << qint16(32767);
    QTest::newRow("plus minus") << QByteArray("+-3") << qint16(0);
}

void tst_Conversions::toShort()
{
    QFETCH(QByteArray, text);
    QFETCH(qint16, expected);
    QCOMPARE(::toShort(bytes(text)), expected);
}

void tst_Conversions::toDouble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("expected");

    const float max = std::numeric_limits<float>::max();
    QTest::newRow("empty") << QByteArray("") << 0.0f;
    QTest::newRow("fraction") << QByteArray("2.5") << 2.5f;
    QTest::newRow("negative") << QByteArray("-0.25") << -0.25f;
    QTest::newRow("plus") << QByteArray("+1.5") << 1.5f;
    QTest::newRow("integer") << QByteArray("48000") << 48000.0f;
    QTest::newRow("point first") << QByteArray(".5") << 0.5f;
    QTest::newRow("point last") << QByteArray("3.") << 3.0f;
    // Only plain decimal is accepted: exponents, commas, leading blanks and the words nan and inf
    // read 0.
    QTest::newRow("exponent refused") << QByteArray("1e3") << 0.0f;
    QTest::newRow("upper exponent refused") << QByteArray("1E3") << 0.0f;
    QTest::newRow("comma refused") << QByteArray("2,5") << 0.0f;
    QTest::newRow("space refused") << QByteArray(" 2.5") << 0.0f;
    QTest::newRow("nan refused") << QByteArray("nan") << 0.0f;
    QTest::newRow("inf refused") << QByteArray("inf") << 0.0f;
    // A second point or sign ends the number and keeps what came before, so "1.2.3" reads 1.2.
    QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2f;
    QTest::newRow("second sign stops") << QByteArray("1.5-3") << 1.5f;
    QTest::newRow("lone point") << QByteArray(".") << 0.0f;
    QTest::newRow("lone minus") << QByteArray("-") << 0.0f;
    QTest::newRow("plus minus") << QByteArray("+-1") << 0.0f;
    // 1 followed by 50 zeros exceeds float range and clamps to float max, not infinity. A value
    // below float precision, as in the "tiny" row, reads 0.
    QTest::newRow("above range") << QByteArray("1") + QByteArray(50, '0') << max;
    QTest::newRow("below range") << QByteArray("-1") + QByteArray(50, '0') << -max;
    QTest::newRow("tiny") << QByteArray("0.") + QByteArray(80, '0') + "1" << 0.0f;
}

void tst_Conversions::toDouble()
{
    QFETCH(QByteArray, text);
    QFETCH(float, expected);
    QCOMPARE(::toDouble(bytes(text)), expected);
}

void tst_Conversions::hexToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint32>("expected");

    const qint32 max = std::numeric_limits<qint32>::max();
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("lower case") << QByteArray("ff") << 255;
    QTest::newRow("upper case") << QByteArray("FF") << 255;
    QTest::newRow("mixed case") << QByteArray("aBcD") << 0xABCD;
    // No prefix or sign is accepted, and any non-hex character makes the whole result 0.
    QTest::newRow("prefix refused") << QByteArray("0x10") << 0;
    QTest::newRow("minus refused") << QByteArray("-1") << 0;
    QTest::newRow("plus refused") << QByteArray("+1") << 0;
    QTest::newRow("non-hex letter") << QByteArray("fg") << 0;
    QTest::newRow("space") << QByteArray(" ff") << 0;
    // hexToInt clamps to qint32 max rather than reinterpreting the bits: "80000000" and "FFFFFFFF"
    // both give 2147483647, never a negative value.
    QTest::newRow("largest") << QByteArray("7FFFFFFF") << max;
    QTest::newRow("sign bit saturates") << QByteArray("80000000") << max;
    QTest::newRow("all ones saturates") << QByteArray("FFFFFFFF") << max;
    QTest::newRow("forty digits") << QByteArray(40, 'F') << max;
    // Leading zeros do not count toward overflow.
    QTest::newRow("many leading zeros") << QByteArray(40, '0') + "1F" << 0x1F;
}

void tst_Conversions::hexToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(qint32, expected);
    QCOMPARE(::hexToInt(bytes(text)), expected);
}

void tst_Conversions::hexToUInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("empty") << QByteArray("") << 0u;
    QTest::newRow("lower case") << QByteArray("deadbeef") << 0xDEADBEEFu;
    QTest::newRow("upper case") << QByteArray("DEADBEEF") << 0xDEADBEEFu;
    // hexToUInt keeps all 32 bits and clamps only beyond eight significant digits: "100000000" is
    // 2^32 and reads as 0xFFFFFFFF.
    QTest::newRow("sign bit kept") << QByteArray("80000000") << 0x80000000u;
    QTest::newRow("all ones") << QByteArray("FFFFFFFF") << 0xFFFFFFFFu;
    QTest::newRow("nine digits saturate") << QByteArray("100000000") << 0xFFFFFFFFu;
    QTest::newRow("forty digits") << QByteArray(40, 'f') << 0xFFFFFFFFu;
    QTest::newRow("minus refused") << QByteArray("-1") << 0u;
    QTest::newRow("non-hex letter") << QByteArray("12G4") << 0u;
}

void tst_Conversions::hexToUInt()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, expected);
    QCOMPARE(::hexToUInt(bytes(text)), expected);
}

void tst_Conversions::toStringInt_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("positive") << 48000 << QByteArray("48000");
    QTest::newRow("negative") << -1 << QByteArray("-1");
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << QByteArray("2147483647");
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << QByteArray("-2147483648");
}

void tst_Conversions::toStringInt()
{
    QFETCH(qint32, value);
    QFETCH(QByteArray, expected);
    // The written text must read back through toInt to the same value, including both limits.
    const std::string text = toString(value);
    QCOMPARE(toBytes(text), expected);
    QCOMPARE(toInt(text), value);
}

void tst_Conversions::toStringFloat_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("expected");

    // Floats follow the %g rule with six significant digits, dropping trailing zeros and a bare
    // point. 123456 prints whole, 1234567 rounds to "1.23457e+06", and 1e6 and 0.00001 switch to
    // exponent form.
    QTest::newRow("half") << 0.5f << QByteArray("0.5");
    QTest::newRow("whole") << 2.0f << QByteArray("2");
    QTest::newRow("rate") << 48000.0f << QByteArray("48000");
    QTest::newRow("million") << 1e6f << QByteArray("1e+06");
    QTest::newRow("six digits") << 123456.0f << QByteArray("123456");
    QTest::newRow("rounded to six") << 1234567.0f << QByteArray("1.23457e+06");
    QTest::newRow("tenth") << 0.1f << QByteArray("0.1");
    QTest::newRow("negative") << -0.25f << QByteArray("-0.25");
    QTest::newRow("small") << 0.00001f << QByteArray("1e-05");
    QTest::newRow("zero") << 0.0f << QByteArray("0");
}

void tst_Conversions::toStringFloat()
{
    QFETCH(float, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(toBytes(toString(value)), expected);
}

void tst_Conversions::floatTextIgnoresGlobalLocale()
{
    // std::locale::global returns the previous locale, which is restored before any QCOMPARE. A
    // failing QCOMPARE returns from the slot and would otherwise leave the comma locale in place
    // for later tests.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    // Both calls run while the comma locale is global, so they pass only if neither formats nor
    // parses through the global locale.
    const std::string written = toString(2.5f);
    const float read = ::toDouble("2.5");
    std::locale::global(previous);

    QCOMPARE(toBytes(written), QByteArray("2.5"));
    QCOMPARE(read, 2.5f);
}

void tst_Conversions::toHexStringSigned_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");

    // Digits are upper-case and zero-padded to width. A longer value is never truncated, and a
    // zero or negative width means no padding.
    QTest::newRow("padded") << 255 << 4 << QByteArray("00FF");
    QTest::newRow("not cut") << 74565 << 2 << QByteArray("12345");
    QTest::newRow("zero no width") << 0 << 0 << QByteArray("0");
    QTest::newRow("zero padded") << 0 << 8 << QByteArray("00000000");
    QTest::newRow("negative width") << 10 << -3 << QByteArray("A");
    // A negative signed value prints as its 32-bit two's complement: -1 is eight F's, and -2
    // padded to width 10 is "00FFFFFFFE".
    QTest::newRow("minus one") << -1 << 0 << QByteArray("FFFFFFFF");
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << 8 << QByteArray("80000000");
    QTest::newRow("wider than value") << -2 << 10 << QByteArray("00FFFFFFFE");
}

void tst_Conversions::toHexStringSigned()
{
    QFETCH(qint32, value);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);
    QCOMPARE(toBytes(toHexString(value, width)), expected);
}

void tst_Conversions::toHexStringUnsigned_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("word") << 0x80000000u << 8 << QByteArray("80000000");
    QTest::newRow("all ones") << 0xFFFFFFFFu << 8 << QByteArray("FFFFFFFF");
    QTest::newRow("upper case") << 0xabcu << 4 << QByteArray("0ABC");
    QTest::newRow("zero") << 0u << 2 << QByteArray("00");
}

void tst_Conversions::toHexStringUnsigned()
{
    QFETCH(quint32, value);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);
    const std::string text = toHexString(value, width);
    QCOMPARE(toBytes(text), expected);
    // The text must read back through hexToUInt, so these rows stay within eight digits.
    QCOMPARE(::hexToUInt(text), value);
}

void tst_Conversions::secondsToHms_data()
{
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << quint64(0) << QByteArray("00:00:00");
    QTest::newRow("minute and five") << quint64(65) << QByteArray("00:01:05");
    QTest::newRow("one of each") << quint64(3661) << QByteArray("01:01:01");
    QTest::newRow("end of day") << quint64(86399) << QByteArray("23:59:59");
    // Hours are not wrapped at a day and grow past two digits.
    QTest::newRow("not wrapped at a day") << quint64(86400) << QByteArray("24:00:00");
    QTest::newRow("hundred hours") << quint64(360000) << QByteArray("100:00:00");
    // 4294967296 = 1193046 * 3600 + 1696, and 1696 = 28 * 60 + 16, which gives "1193046:28:16".
    // The largest quint64 leaves 15 seconds after 5124095576030431 whole hours.
    QTest::newRow("beyond 32 bits") << quint64(4294967296ULL) << QByteArray("1193046:28:16");
    QTest::newRow("largest") << std::numeric_limits<quint64>::max()
                             << QByteArray("5124095576030431:00:15");
}

void tst_Conversions::secondsToHms()
{
    QFETCH(quint64, seconds);
    QFETCH(QByteArray, expected);
    // Pre-filled so the row shows that secondsToHms replaces out rather than appending to it.
    std::string out = "stale text that must go";
    ::secondsToHms(seconds, out);
    QCOMPARE(toBytes(out), expected);
}

void tst_Conversions::utf8ToLatin1_data()
{
    // Only a C2 or C3 byte followed by a byte from 0x80 to 0xBF is folded into one byte. Every
    // other byte is copied as it is, including longer sequences, other lead bytes, and unmatched
    // or stray bytes.
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("latin1");

    QTest::newRow("ascii") << QByteArray("abc 123") << QByteArray("abc 123");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("e acute") << QByteArray("\xC3\xA9") << QByteArray("\xE9");
    QTest::newRow("lowest C2") << QByteArray("\xC2\x80") << QByteArray("\x80");
    QTest::newRow("no-break space") << QByteArray("\xC2\xA0") << QByteArray("\xA0");
    QTest::newRow("y diaeresis") << QByteArray("\xC3\xBF") << QByteArray("\xFF");
    QTest::newRow("in a word") << QByteArray("caf\xC3\xA9s") << QByteArray("caf\xE9s");
    QTest::newRow("euro kept") << QByteArray("\xE2\x82\xAC") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("four bytes kept")
        << QByteArray("\xF0\x9F\x8E\xB5") << QByteArray("\xF0\x9F\x8E\xB5");
    QTest::newRow("mixed") << QByteArray("\xC3\xA9\xE2\x82\xAC") << QByteArray("\xE9\xE2\x82\xAC");
    QTest::newRow("lead at end") << QByteArray("a\xC3") << QByteArray("a\xC3");
    QTest::newRow("lead before ascii") << QByteArray("\xC3"
                                                     "A")
                                       << QByteArray("\xC3"
                                                     "A");
    // The first C3 is followed by another lead byte rather than a continuation byte, so it is
    // copied alone and the following pair folds.
    QTest::newRow("lead before lead") << QByteArray("\xC3\xC3\xA9") << QByteArray("\xC3\xE9");
    QTest::newRow("lead before C0") << QByteArray("\xC2\xC0") << QByteArray("\xC2\xC0");
    QTest::newRow("other two-byte lead") << QByteArray("\xC4\x80") << QByteArray("\xC4\x80");
    QTest::newRow("stray continuation") << QByteArray("\xA9x") << QByteArray("\xA9x");
    // NUL is an ordinary byte here, not a terminator.
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
}

void tst_Conversions::utf8ToLatin1()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, latin1);
    QCOMPARE(toBytes(::utf8ToLatin1(bytes(utf8))), latin1);
}

void tst_Conversions::latin1ToUtf8_data()
{
    QTest::addColumn<QByteArray>("latin1");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("ascii") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Each byte from 0x80 up becomes two bytes, except where the input already holds a well-formed
    // UTF-8 character beyond Latin-1, which is copied through.
    QTest::newRow("e acute") << QByteArray("\xE9") << QByteArray("\xC3\xA9");
    QTest::newRow("lowest high byte") << QByteArray("\x80") << QByteArray("\xC2\x80");
    QTest::newRow("highest byte") << QByteArray("\xFF") << QByteArray("\xC3\xBF");
    QTest::newRow("nul kept") << QByteArray("\0\xE9", 2) << QByteArray("\0\xC3\xA9", 3);
    // Characters beyond Latin-1 that folding kept as raw UTF-8 go back unchanged.
    QTest::newRow("euro kept") << QByteArray("\xE2\x82\xAC") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("four bytes kept")
        << QByteArray("\xF0\x9F\x8E\xB5") << QByteArray("\xF0\x9F\x8E\xB5");
    QTest::newRow("A macron kept") << QByteArray("\xC4\x80") << QByteArray("\xC4\x80");
    // The accepted price of keeping them: a Latin-1 letter from \xC4 on
    // directly followed by a sign from \xA0 to \xBF is such a pattern too,
    // and goes out as the one character its bytes encode.
    QTest::newRow("E acute then guillemet taken as U+027B")
        << QByteArray("\xC9\xBB") << QByteArray("\xC9\xBB");
    QTest::newRow("a diaeresis then two degree signs taken as U+4C30")
        << QByteArray("\xE4\xB0\xB0") << QByteArray("\xE4\xB0\xB0");
    // Byte patterns that are not such a character are plain Latin-1.
    QTest::newRow("A diaeresis then text") << QByteArray("\xC4x") << QByteArray("\xC3\x84x");
    // Malformed sequences (overlong, surrogate, or cut off at the end) are not copied through;
    // each of their bytes is encoded as Latin-1.
    QTest::newRow("overlong three bytes")
        << QByteArray("\xE0\x80\x80") << QByteArray("\xC3\xA0\xC2\x80\xC2\x80");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80")
                               << QByteArray("\xC3\xAD\xC2\xA0\xC2\x80");
    QTest::newRow("cut short at end") << QByteArray("\xE2\x82") << QByteArray("\xC3\xA2\xC2\x82");
}

void tst_Conversions::latin1ToUtf8()
{
    QFETCH(QByteArray, latin1);
    QFETCH(QByteArray, utf8);
    QCOMPARE(toBytes(::latin1ToUtf8(bytes(latin1))), utf8);
}

void tst_Conversions::latin1SurvivesTheRoundTrip()
{
    // The bytes run in ascending order, so every byte from 0xC2 up is followed by another byte of
    // at least 0xC3, never by one from 0x80 to 0xBF. No pair is taken as an existing UTF-8
    // character, and every byte gets encoded.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string wide = ::latin1ToUtf8(all);
    // Compares against Qt's own Latin-1 and UTF-8 decoders, so no expected byte table has to be
    // written by hand.
    QCOMPARE(QString::fromUtf8(toBytes(wide)), QString::fromLatin1(toBytes(all)));
    QCOMPARE(toBytes(::utf8ToLatin1(wide)), toBytes(all));
}

// The device may send characters the model cannot hold in Latin-1; folding
// must not drop or alter their bytes.
void tst_Conversions::utf8BeyondLatin1KeepsItsBytes()
{
    const QByteArray text = QStringLiteral("Caf\u00e9 \u20ac \u65e5\u672c").toUtf8();
    const std::string folded = ::utf8ToLatin1(bytes(text));
    QCOMPARE(toBytes(folded), QByteArray("Caf\xE9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"));
    // ... and writing the folded text back gives the device the text it sent.
    QCOMPARE(toBytes(::latin1ToUtf8(folded)), text);
}

void tst_Conversions::readToken_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qulonglong>("start");
    QTest::addColumn<QByteArray>("separators");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<qulonglong>("next");

    // npos is what readToken returns when no item follows.
    const qulonglong none = std::string::npos;
    // readToken appends the item to out and returns the index just past the separator that ended
    // it, or npos when the text ran out first.
    QTest::newRow("first item") << QByteArray("ab,cd") << 0ULL << QByteArray(",")
                                << QByteArray("ab") << 3ULL;
    QTest::newRow("last item") << QByteArray("ab,cd") << 3ULL << QByteArray(",") << QByteArray("cd")
                               << none;
    QTest::newRow("escaped separator")
        << QByteArray("a\\,b,c") << 0ULL << QByteArray(",") << QByteArray("a,b") << 5ULL;
    QTest::newRow("escaped backslash")
        << QByteArray("a\\\\,b") << 0ULL << QByteArray(",") << QByteArray("a\\") << 4ULL;
    QTest::newRow("escaped ordinary")
        << QByteArray("a\\xb") << 0ULL << QByteArray(",") << QByteArray("axb") << none;
    // A trailing backslash has nothing to escape and is dropped.
    QTest::newRow("trailing backslash")
        << QByteArray("ab\\") << 0ULL << QByteArray(",") << QByteArray("ab") << none;
    // separators is a set of single bytes, and any one of them ends the item.
    QTest::newRow("any of several")
        << QByteArray("a;b,c") << 0ULL << QByteArray(",;") << QByteArray("a") << 2ULL;
    QTest::newRow("empty item") << QByteArray(",x") << 0ULL << QByteArray(",") << QByteArray()
                                << 1ULL;
    // Starting at the size, at npos or past the end reads nothing and returns npos, so a caller
    // can loop until npos.
    QTest::newRow("at the end") << QByteArray("ab,") << 3ULL << QByteArray(",") << QByteArray()
                                << none;
    QTest::newRow("no position") << QByteArray("ab") << none << QByteArray(",") << QByteArray()
                                 << none;
    QTest::newRow("past the end") << QByteArray("ab") << 10ULL << QByteArray(",") << QByteArray()
                                  << none;
}

void tst_Conversions::readToken()
{
    QFETCH(QByteArray, text);
    QFETCH(qulonglong, start);
    QFETCH(QByteArray, separators);
    QFETCH(QByteArray, item);
    QFETCH(qulonglong, next);

    // out is pre-filled so each row shows the item is appended.
    std::string out = "kept:";
    const std::size_t pos =
        ::readToken(bytes(text), out, std::size_t(start), separators.constData());
    QCOMPARE(toBytes(out), QByteArray("kept:") + item);
    QCOMPARE(qulonglong(pos), next);
}

void tst_Conversions::splitList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("items");

    // Empty text yields no items, but each comma separates two items: "," yields two empty items,
    // and "a," ends with an empty one.
    QTest::newRow("empty") << QByteArray() << QByteArrayList();
    QTest::newRow("one") << QByteArray("a") << QByteArrayList{"a"};
    QTest::newRow("three") << QByteArray("a,b,c") << QByteArrayList{"a", "b", "c"};
    QTest::newRow("empty middle") << QByteArray("a,,b") << QByteArrayList{"a", "", "b"};
    QTest::newRow("empty last") << QByteArray("a,") << QByteArrayList{"a", ""};
    QTest::newRow("empty first") << QByteArray(",a") << QByteArrayList{"", "a"};
    QTest::newRow("lone comma") << QByteArray(",") << QByteArrayList{"", ""};
    QTest::newRow("escaped comma") << QByteArray("a\\,b,c") << QByteArrayList{"a,b", "c"};
    QTest::newRow("escaped backslash") << QByteArray("a\\\\,b") << QByteArrayList{"a\\", "b"};
    // Escapes follow readToken: a trailing backslash is dropped, and a lone backslash still yields
    // one empty item.
    QTest::newRow("trailing backslash") << QByteArray("ab\\") << QByteArrayList{"ab"};
    QTest::newRow("lone backslash") << QByteArray("\\") << QByteArrayList{""};
    // Only commas separate; slashes and spaces stay in the items.
    QTest::newRow("slash is plain") << QByteArray("a/b,c") << QByteArrayList{"a/b", "c"};
    QTest::newRow("spaces kept") << QByteArray(" a , b ") << QByteArrayList{" a ", " b "};
}

void tst_Conversions::splitList()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, items);
    std::vector<std::string> out;
    ::splitList(bytes(text), out);
    QCOMPARE(toByteList(out), items);
}

void tst_Conversions::splitPath()
{
    // splitPath splits on '/' with the same escaping. "\\/" keeps a slash inside an item, commas
    // are plain, and the trailing slash adds an empty last item.
    std::vector<std::string> out;
    ::splitPath("usb/My\\/Project/a,b/", out);
    QCOMPARE(toByteList(out), (QByteArrayList{"usb", "My/Project", "a,b", ""}));
}

void tst_Conversions::joinListRoundTrip_data()
{
    QTest::addColumn<QByteArrayList>("items");
    QTest::addColumn<QByteArray>("text");

    // joinList escapes backslashes and commas so that splitList gives back exactly the items.
    QTest::newRow("plain") << QByteArrayList{"a", "b"} << QByteArray("a,b");
    QTest::newRow("comma in item") << QByteArrayList{"a,b", "c"} << QByteArray("a\\,b,c");
    QTest::newRow("backslash at end") << QByteArrayList{"x\\", "y"} << QByteArray("x\\\\,y");
    QTest::newRow("empty items") << QByteArrayList{"", "", ""} << QByteArray(",,");
    QTest::newRow("mixed escapes")
        << QByteArrayList{"\\,\\", ",,"} << QByteArray("\\\\\\,\\\\,\\,\\,");
}

void tst_Conversions::joinListRoundTrip()
{
    QFETCH(QByteArrayList, items);
    QFETCH(QByteArray, text);

    std::vector<std::string> in;
    for (const QByteArray& item : items)
        in.push_back(bytes(item));
    std::string joined;
    joinList(in, joined);
    QCOMPARE(toBytes(joined), text);

    std::vector<std::string> back;
    ::splitList(joined, back);
    QCOMPARE(toByteList(back), items);

    std::string path;
    // The same items must also survive joinPath and splitPath, where '/' is the separator and
    // commas are plain content.
    joinPath(in, path);
    std::vector<std::string> pathBack;
    ::splitPath(path, pathBack);
    QCOMPARE(toByteList(pathBack), items);
}

void tst_Conversions::joinAppendsToOutput()
{
    std::string out = "head:";
    // joinPath appends to out rather than replacing it, and it escapes the slash inside "a/b".
    joinPath({"a/b", "c"}, out);
    QCOMPARE(toBytes(out), QByteArray("head:a\\/b/c"));
}

void tst_Conversions::escapeText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("specials");
    QTest::addColumn<QByteArray>("escaped");

    // escapeText always escapes backslashes, plus each byte listed in specials; with no specials,
    // only backslashes change.
    QTest::newRow("payload value")
        << QByteArray("x;y\\z") << QByteArray(";") << QByteArray("x\\;y\\\\z");
    QTest::newRow("no specials") << QByteArray("a,b\\") << QByteArray() << QByteArray("a,b\\\\");
    QTest::newRow("several specials")
        << QByteArray("a,b/c") << QByteArray(",/") << QByteArray("a\\,b\\/c");
    // specials is a C string, so NUL cannot be listed in it, and NUL passes through unescaped.
    QTest::newRow("nul is not special")
        << QByteArray("a\0b", 3) << QByteArray(",") << QByteArray("a\0b", 3);
}

void tst_Conversions::escapeText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, specials);
    QFETCH(QByteArray, escaped);
    std::string out = ">";
    ::escapeText(bytes(text), out, specials.constData());
    QCOMPARE(toBytes(out), QByteArray(">") + escaped);
}

void tst_Conversions::splitString_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separators");
    QTest::addColumn<QByteArrayList>("tokens");

    // splitString has no escaping and never yields empty tokens. Runs of separators collapse, and
    // leading or trailing separators add nothing.
    QTest::newRow("runs collapse")
        << QByteArray(",,a,,b,") << QByteArray(",") << QByteArrayList{"a", "b"};
    QTest::newRow("empty") << QByteArray() << QByteArray("/") << QByteArrayList();
    QTest::newRow("only separators") << QByteArray("///") << QByteArray("/") << QByteArrayList();
    QTest::newRow("no separator present")
        << QByteArray("abc") << QByteArray("/") << QByteArrayList{"abc"};
    // With no separators given, the whole text is one token.
    QTest::newRow("no separators given")
        << QByteArray("a/b") << QByteArray() << QByteArrayList{"a/b"};
    QTest::newRow("any of several")
        << QByteArray("a/b; c") << QByteArray("/; ") << QByteArrayList{"a", "b", "c"};
    QTest::newRow("backslash is plain")
        << QByteArray("a\\/b") << QByteArray("/") << QByteArrayList{"a\\", "b"};
    // Codec-style text splits into its four parts; the doubled slash leaves no empty token.
    QTest::newRow("codec text") << QByteArray("AAC-he//48000/stereo/64000") << QByteArray("/")
                                << QByteArrayList{"AAC-he", "48000", "stereo", "64000"};
}

void tst_Conversions::splitString()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separators);
    QFETCH(QByteArrayList, tokens);

    std::vector<std::string> vec;
    // The same text is split into a vector and into a list, and each returned count must match the
    // tokens found.
    QCOMPARE(::splitString(bytes(text), vec, separators.constData()), std::size_t(tokens.size()));
    QCOMPARE(toByteList(vec), tokens);

    std::list<std::string> lst;
    QCOMPARE(::splitString(bytes(text), lst, separators.constData()), std::size_t(tokens.size()));
    QCOMPARE(toByteList(std::vector<std::string>(lst.begin(), lst.end())), tokens);
}

// The count includes what the caller's list already held.
void tst_Conversions::splitStringCountsWholeOutput()
{
    std::vector<std::string> vec{"old"};
    // "old" plus "a" and "b" gives 3, and empty text adds nothing and leaves 2. So the output is
    // appended to, never cleared, and the count is its whole size.
    QCOMPARE(::splitString("a b", vec, " "), std::size_t(3));
    std::list<std::string> lst{"old", "older"};
    QCOMPARE(::splitString("", lst, " "), std::size_t(2));
}

// One reading of a typed IPv4 address for the device lists and the
// settings menus alike.
void tst_Conversions::dottedQuad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("address");

    QTest::newRow("private address") << "192.168.1.10" << true << 0xC0A8010Au;
    QTest::newRow("all zero") << "0.0.0.0" << true << 0u;
    QTest::newRow("all highest") << "255.255.255.255" << true << 0xFFFFFFFFu;
    // Each part is one to three decimal digits with a value of at most 255. Leading zeros are read
    // as decimal, so "010" is 10, not octal 8.
    QTest::newRow("leading zeros") << "010.001.000.007" << true << 0x0A010007u;
    QTest::newRow("part above 255") << "10.0.0.256" << false << 0u;
    QTest::newRow("four digits") << "10.0.0.0255" << false << 0u;
    // Exactly four parts are needed: short forms, extra or empty parts and a trailing dot are
    // refused.
    QTest::newRow("short form") << "192.13" << false << 0u;
    QTest::newRow("five parts") << "1.2.3.4.5" << false << 0u;
    QTest::newRow("empty part") << "10..0.1" << false << 0u;
    QTest::newRow("trailing dot") << "10.0.0.1." << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("space") << " 10.0.0.1" << false << 0u;
    QTest::newRow("sign") << "+10.0.0.1" << false << 0u;
    QTest::newRow("hexadecimal") << "0x0A.0.0.1" << false << 0u;
    QTest::newRow("host name") << "localhost" << false << 0u;
    QTest::newRow("IPv6") << "::1" << false << 0u;
    // Only ASCII digits count, so a digit from another script is refused even though Unicode
    // classes it as a digit.
    QTest::newRow("digits of another script") << QString::fromUtf8("\u0661.0.0.1") << false << 0u;
}

void tst_Conversions::dottedQuad()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(quint32, address);
    // A fixed pattern that no accepted row produces. read must still hold it whenever the text is
    // refused, which shows readDottedQuad writes its output only on success.
    const quint32 untouched = 0x5A5A5A5Au;
    quint32 read = untouched;
    QCOMPARE(readDottedQuad(text, read), accepted);
    QCOMPARE(read, accepted ? address : untouched);
    // isDottedQuad must agree with readDottedQuad on every row.
    QCOMPARE(isDottedQuad(text), accepted);
}

QTEST_GUILESS_MAIN(tst_Conversions)
#include "tst_conversions.moc"
