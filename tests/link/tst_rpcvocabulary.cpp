/*
 * Checks the device error vocabulary. deviceErrorString maps a number to the device's text and
 * falls back to "200-unknown error". deviceErrorCode maps only an exact table text back to its
 * number and gives 200 for anything else. isDeviceErrorText accepts every table text, and
 * RpcParams::causeCode applies the code lookup to one value of a reply. kTexts holds the expected
 * texts, and numberOf reads each text's leading digits so a test can pair it with its number.
 */
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QtTest>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace {

// The device's own texts, as it sends them.
const char* const kTexts[] = {
    "001-location unavailable", "002-network unreachable", "003-wrong format", "004-invalid file",
    "005-destination unreachable", "006-file corrupted", "007-wrong version", "008-wrong unit",
    "009-sdcard missing", "010-sim missing", "011-sim locked", "012-no gps fix", "013-not attached",
    "014-ppp timeout", "015-not allowed", "016-no signal", "017-sim busy", "018-ph-sim pin",
    "019-ph-fsim pin", "020-ph-fsim puk", "021-ph-net pin", "022-ph-net puk", "023-ph-netsub pin",
    "024-ph-netsub puk", "025-ph-sp pin", "026-ph-sp puk", "027-ph-corp pin", "028-ph-corp puk",
    "100-wrong password", "101-parameter not set", "102-unknown parameter", "103-parameter set error",
    "104-mandatory parameter missing", "105-invalid value", "106-invalid id", "107-no space left",
    "108-invalid config", "109-not supported", "110-not available", "111-filename already exists",
    "112-file not found", "113-unknown destination", "114-unimplemented", "115-resource busy",
    "116-invalid state", "117-timeout", "118-resource unavailable", "119-remote address missing",
    "120-no connection", "121-no incoming call pending", "122-pin required", "123-not registered",
    "124-puk required", "125-pin2 required", "126-puk2 required", "127-connection active",
    "128-loop control active", "129-mobile data service off", "130-mobile data service failure",
    "131-mobile data service processing", "132-usb host connected", "133-not available on 4G",
    "134-no cable", "135-wifi off", "136-wifi failure", "137-wifi connecting...", "138-account not accepted",
    "139-incompatible with sip1", "140-inconsistant with sip2", "141-sip1_not configured",
    "200-unknown error", "201-hardware error", "202-file system error", "203-OS error",
    "204-unknown command",};

// stoi reads the three leading digits, so "050-..." gives 50.
unsigned int numberOf(const std::string& text)
{
    return unsigned(std::stoi(text.substr(0, 3))); // test data only, always three digits
}

} // namespace

class tst_RpcVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void everyNumberHasAText();
    void outOfRangeNumbers_data();
    void outOfRangeNumbers();
    void textsRoundTrip();
    void codeOfOtherTexts_data();
    void codeOfOtherTexts();
    void refusalTexts_data();
    void refusalTexts();
    void causeCode();
};

void tst_RpcVocabulary::everyNumberHasAText()
{
    // 75 texts with 75 distinct numbers, so no number appears twice in the table.
    QCOMPARE(int(sizeof kTexts / sizeof *kTexts), 75);
    std::set<unsigned int> own;
    for (const char* t : kTexts)
        own.insert(numberOf(t));
    QCOMPARE(int(own.size()), 75);

    // From 1 to 204, a number in the table other than 200 must give its own table text. Every
    // number not in the table gives the unknown-error text.
    for (unsigned int n = 1; n <= 204; ++n) {
        const std::string& text = deviceErrorString(n);
        if (own.count(n) && n != 200) {
            QCOMPARE(numberOf(text), n);
            QVERIFY2(std::find(std::begin(kTexts), std::end(kTexts), text) != std::end(kTexts),
                     text.c_str());
        } else {
            QCOMPARE(text, std::string("200-unknown error"));
        }
    }
    QCOMPARE(deviceErrorString(101), std::string("101-parameter not set"));
    QCOMPARE(deviceErrorString(204), std::string("204-unknown command"));
    QCOMPARE(deviceErrorString(137), std::string("137-wifi connecting..."));
    // One shared text, not a copy per call.
    QCOMPARE(&deviceErrorString(50), &deviceErrorString(150));
}

void tst_RpcVocabulary::outOfRangeNumbers_data()
{
    QTest::addColumn<unsigned int>("number");
    QTest::newRow("0") << 0u;
    QTest::newRow("205") << 205u;
    QTest::newRow("1000") << 1000u;
    QTest::newRow("UINT_MAX") << UINT_MAX;
    // unsigned(-1) equals UINT_MAX, so both rows check the largest value.
    QTest::newRow("-1 as unsigned") << unsigned(-1);
}

void tst_RpcVocabulary::outOfRangeNumbers()
{
    QFETCH(unsigned int, number);
    QCOMPARE(deviceErrorString(number), std::string("200-unknown error"));
}

void tst_RpcVocabulary::textsRoundTrip()
{
    for (const char* t : kTexts) {
        const unsigned int n = numberOf(t);
        // The lookup must work from the table text and from the string that deviceErrorString
        // returns.
        QCOMPARE(deviceErrorCode(t), int(n));
        QCOMPARE(deviceErrorCode(deviceErrorString(n)), int(n));
        QVERIFY(isDeviceErrorText(t));
    }
}

void tst_RpcVocabulary::codeOfOtherTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("exact") << QByteArray("124-puk required") << 124;
    // Only an exact, case-sensitive match with a known text yields its number. Spaces, a missing
    // phrase or another number's phrase all give 200.
    QTest::newRow("trailing space") << QByteArray("124-puk required ") << 200;
    QTest::newRow("leading space") << QByteArray(" 124-puk required") << 200;
    QTest::newRow("number only") << QByteArray("124") << 200;
    QTest::newRow("number and hyphen") << QByteArray("124-") << 200;
    QTest::newRow("upper case") << QByteArray("124-PUK REQUIRED") << 200;
    QTest::newRow("other number's phrase") << QByteArray("125-puk required") << 200;
    QTest::newRow("unknown error itself") << QByteArray("200-unknown error") << 200;
    // 50 has no text of its own, so even its fallback-shaped text gives 200.
    QTest::newRow("number without a text") << QByteArray("050-unknown error") << 200;
    QTest::newRow("number 000") << QByteArray("000-unknown error") << 200;
    QTest::newRow("number above table") << QByteArray("999-unknown error") << 200;
    QTest::newRow("empty") << QByteArray() << 200;
    QTest::newRow("value") << QByteArray("eth.0") << 200;
    QTest::newRow("event name with number") << QByteArray("1000-call active") << 200;
    // The QByteArray keeps the trailing NUL and toStdString carries it over, so the 12-byte text
    // does not match "117-timeout".
    QTest::newRow("embedded NUL") << QByteArray("117-timeout\0", 12) << 200;
    QTest::newRow("first") << QByteArray("001-location unavailable") << 1;
    QTest::newRow("last") << QByteArray("204-unknown command") << 204;
}

void tst_RpcVocabulary::codeOfOtherTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QCOMPARE(deviceErrorCode(text.toStdString()), code);
}

void tst_RpcVocabulary::refusalTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refusal");
    // "200-unknown error" is a refusal like any other device error text,
    // although its code is the one every non-error text gets.
    QTest::newRow("unknown error") << QByteArray("200-unknown error") << true;
    QTest::newRow("hardware error") << QByteArray("201-hardware error") << true;
    QTest::newRow("not set") << QByteArray("101-parameter not set") << true;
    // The trailing space makes the text differ from the table entry, so it is not recognised.
    QTest::newRow("near miss") << QByteArray("105-invalid value ") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("plain value") << QByteArray("OK") << false;
}

void tst_RpcVocabulary::refusalTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, refusal);
    QCOMPARE(isDeviceErrorText(text.toStdString()), refusal);
}

// causeCode reads "cause" by default, and reads another key when one is given. It gives 200 for a
// missing key and for a value that is not a device error text, such as "ERROR".
void tst_RpcVocabulary::causeCode()
{
    RpcParams reply(RpcParams::DoVerb);
    QCOMPARE(reply.causeCode(), 200);
    reply.setValue("return", "ERROR");
    reply.setValue("cause", "117-timeout");
    reply.setValue("codec", "122-pin required");
    QCOMPARE(reply.causeCode(), 117);
    QCOMPARE(reply.causeCode("codec"), 122);
    QCOMPARE(reply.causeCode("return"), 200);
    QCOMPARE(reply.causeCode("absent"), 200);
}

QTEST_GUILESS_MAIN(tst_RpcVocabulary)
#include "tst_rpcvocabulary.moc"
