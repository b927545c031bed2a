/*
 * Checks the credential protection against its own byte layout: a protected text is the Base64 of
 * an 8-byte header, a 16-byte tag and AES-128-CBC ciphertext. Header bytes 1, 2, 4 and 5 pick
 * 16-byte runs of the key table as cipher key, IV and the two MD5 keys, and the high nibble of
 * byte 0 is forced to 0x1. The anonymous helpers rebuild that text from OpenSSL and
 * QCryptographicHash alone, so once fixedRandomSource feeds encryptPassword a known header, its
 * output can be compared byte for byte. init and cleanup swap the platform's random source and
 * restore it, so each test starts with no fixed header and no forced failure. The decryption tests
 * then change, cut and pad real protected texts and expect -1, with the output left as it was.
 */
#include "CredentialKeyTable.h"
#include "CredentialProtection.h"
#include "CryptoPlatform.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtTest>

#include <openssl/evp.h>

#include <memory>

namespace {

// The "random" header bytes the next protection takes, so that its whole
// output is known in advance.
QByteArray g_fixedHeader;
// Set only by failingRandomSourceFailsProtection; init clears it together with g_fixedHeader
// before every test.
bool g_randomFails = false;

// Installed through replaceRandomSourceForTests: fills out with the first count bytes of
// g_fixedHeader, and reports failure when g_randomFails is set or more bytes are asked for than
// were fixed, e.g. 9 against an 8-byte header.
bool fixedRandomSource(unsigned char* out, int count)
{
    if (g_randomFails || count > g_fixedHeader.size())
        return false;
    std::copy(g_fixedHeader.cbegin(), g_fixedHeader.cbegin() + count, out);
    return true;
}

// Sixteen consecutive key-table bytes from position on; position 0xff reads bytes 255 to 270, so
// every header byte value works only if the table holds at least 271 bytes.
QByteArray tableRun(unsigned char position)
{
    return QByteArray(reinterpret_cast<const char*>(credentialKeyTable()) + position, 16);
}

// AES-128-CBC with PKCS#7 padding straight from OpenSSL, not through the
// program's platform layer.
QByteArray referenceAesCbc(const QByteArray& key, const QByteArray& iv, const QByteArray& clear)
{
    // The context is freed by EVP_CIPHER_CTX_free on every return path, the early empty return
    // included.
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(),
                                                                   EVP_CIPHER_CTX_free);
    // PKCS#7 always adds 1 to 16 bytes, so clear.size() + 16 is enough: 15 bytes become 16, and 16
    // become 32.
    QByteArray out(clear.size() + 16, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, last = 0;
    // Any failing step yields an empty array, which protectedTextMatchesLayout treats as a failed
    // reference.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), o, &n,
                          reinterpret_cast<const unsigned char*>(clear.constData()),
                          clear.size()) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), o + n, &last) != 1)
        return {};
    // n is what Update wrote and last is the padded final block, so the result is a whole number
    // of 16-byte blocks.
    out.truncate(n + last);
    return out;
}

QByteArray md5(const QByteArray& a, const QByteArray& b)
{
    // Plain MD5 over the concatenation, the form keyedMd5 is checked against: the key is simply
    // placed before the data.
    return QCryptographicHash::hash(a + b, QCryptographicHash::Md5);
}

// Nested MD5: the inner hash keys the ciphertext with the run at header byte 4, and the outer one
// keys that digest with the run at header byte 5. Only the ciphertext is covered, so changing
// header byte 0 leaves the tag valid, which the format-mark row relies on.
QByteArray referenceTag(const QByteArray& header, const QByteArray& cipher)
{
    const QByteArray inner = md5(tableRun(quint8(header[4])), cipher);
    return md5(tableRun(quint8(header[5])), inner);
}

// The protected text for the given header bytes, built from the table and the
// standard algorithms alone.
QByteArray referenceProtectedText(QByteArray header, const QByteArray& clear)
{
    // Forces the format mark into the high nibble and keeps the low one: 0xa7 becomes 0x17, and
    // 0x1f stays 0x1f. header is taken by value, so the caller's bytes stay as they were.
    header[0] = char(0x10 | (quint8(header[0]) & 0x0F));
    // Key from the run at header byte 1, IV from the run at header byte 2; header bytes 3, 6 and 7
    // only pass through into the output.
    const QByteArray cipher =
        referenceAesCbc(tableRun(quint8(header[1])), tableRun(quint8(header[2])), clear);
    // 8 header bytes, 16 tag bytes, then the ciphertext, all Base64 encoded.
    return (header + referenceTag(header, cipher) + cipher).toBase64();
}

int decrypt(const QByteArray& text, QByteArray* clear)
{
    // These tests expect the clear length on success and -1 on any refusal.
    return decryptPassword(text.constData(), text.size(), clear);
}

QByteArray protect(const QByteArray& clear)
{
    QByteArray text;
    // Any non-positive result becomes an empty array, so callers can test for failure with
    // isEmpty.
    return encryptPassword(clear.constData(), clear.size(), &text) > 0 ? text : QByteArray();
}

} // namespace

class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyedMd5MatchesKnownDigests_data();
    void keyedMd5MatchesKnownDigests();
    void keyedMd5RefusesBadArguments();
    void aesMatchesKnownCipherText();
    void aesRefusesBadPadding();

    void protectedTextMatchesLayout_data();
    void protectedTextMatchesLayout();
    void protectedLengths_data();
    void protectedLengths();
    void protectionIsRandomised();
    void failingRandomSourceFailsProtection();
    void badArgumentsAreRefused();

    void changedTagOrCipherTextIsRefused_data();
    void changedTagOrCipherTextIsRefused();
    void clearPasswordLengthsAreRefused();
    void malformedProtectedTextIsRefused_data();
    void malformedProtectedTextIsRefused();
    void charactersOutsideAlphabetAreSkipped();

private:
    // The source that was in place before init, restored by cleanup; the tests install their
    // replacements without keeping the value returned.
    CryptoPlatform::RandomSource m_previousSource = nullptr;
};

void TestCredentials::init()
{
    g_fixedHeader.clear();
    g_randomFails = false;
    // Tests that install nothing run with nullptr as the source, and protectionIsRandomised
    // expects two protections made that way to differ.
    m_previousSource = CryptoPlatform::replaceRandomSourceForTests(nullptr);
}

void TestCredentials::cleanup()
{
    // Puts back whatever source init replaced, so a fixed or failing source set by one test never
    // reaches the next.
    CryptoPlatform::replaceRandomSourceForTests(m_previousSource);
}

void TestCredentials::keyedMd5MatchesKnownDigests_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("digest");
    // The MD5 test suite's messages, split after their first 16 bytes.
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnop") << QByteArray("qrstuvwxyz")
                              << QByteArray::fromHex("c3fcd3d76192e4007dfb496cca67e13b");
    // 80 digits, split into a 16-byte key and 64 bytes of data.
    QTest::newRow("digits") << QByteArray("1234567890123456")
                            << QByteArray("78901234567890123456789012345678"
                                          "90123456789012345678901234567890")
                            << QByteArray::fromHex("57edf4a22be3c955ac49da2e2107b67a");
    // With empty data, the digest must equal MD5 of the key alone.
    QTest::newRow("no data") << QByteArray("abcdefghijklmnop") << QByteArray()
                             << QCryptographicHash::hash("abcdefghijklmnop",
                                                         QCryptographicHash::Md5);
}

void TestCredentials::keyedMd5MatchesKnownDigests()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, digest);
    unsigned char out[16] = {};
    // keyedMd5 returns the digest length, 16, on success.
    QCOMPARE(keyedMd5(reinterpret_cast<const unsigned char*>(key.constData()),
                      reinterpret_cast<const unsigned char*>(data.constData()), data.size(), out),
             16);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), 16), digest);
}

void TestCredentials::keyedMd5RefusesBadArguments()
{
    const unsigned char key[16] = {};
    unsigned char out[16] = {};
    // Each call has exactly one bad argument: a negative length, null data with a nonzero length,
    // a null key, or a null output.
    QCOMPARE(keyedMd5(key, key, -1, out), -1);
    QCOMPARE(keyedMd5(key, nullptr, 4, out), -1);
    QCOMPARE(keyedMd5(nullptr, key, 4, out), -1);
    QCOMPARE(keyedMd5(key, key, 4, nullptr), -1);
}

void TestCredentials::aesMatchesKnownCipherText()
{
    // NIST SP 800-38A, F.2.1 (CBC-AES128), first two blocks; the padding adds
    // a third.
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray clear = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                 "ae2d8a571e03ac9c9eb76fac45af8e51");
    const QByteArray expected = QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d"
                                                    "5086cb9b507219ee95db113a917678b2");
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());

    QByteArray cipher(48, '\0');
    QCOMPARE(CryptoPlatform::aes128CbcEncrypt(
                 k, v, reinterpret_cast<const unsigned char*>(clear.constData()), clear.size(),
                 reinterpret_cast<unsigned char*>(cipher.data())),
             48);
    // The vectors have no third block, so only the first 32 bytes can be compared.
    QCOMPARE(cipher.left(32), expected);

    // Decryption strips the padding block and returns 32; the buffer is larger than needed.
    QByteArray back(64, '\0');
    QCOMPARE(CryptoPlatform::aes128CbcDecrypt(
                 k, v, reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size(),
                 reinterpret_cast<unsigned char*>(back.data())),
             32);
    QCOMPARE(back.left(32), clear);
}

void TestCredentials::aesRefusesBadPadding()
{
    const unsigned char key[16] = {1};
    const unsigned char iv[16] = {2};
    const unsigned char clear[5] = {'a', 'b', 'c', 'd', 'e'};
    unsigned char cipher[32];
    // Five bytes pad to one 16-byte block.
    QCOMPARE(CryptoPlatform::aes128CbcEncrypt(key, iv, clear, 5, cipher), 16);
    unsigned char back[32];
    // A length that is not a multiple of 16 is refused.
    QCOMPARE(CryptoPlatform::aes128CbcDecrypt(key, iv, cipher, 15, back), -1);
    const unsigned char otherKey[16] = {3};
    // A wrong key turns the last block into noise whose padding does not hold.
    QCOMPARE(CryptoPlatform::aes128CbcDecrypt(otherKey, iv, cipher, 16, back), -1);
}

void TestCredentials::protectedTextMatchesLayout_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("clear");
    // Header byte 0 already carries the mark 0x1 in its high nibble, so it passes unchanged.
    QTest::newRow("empty") << QByteArray::fromHex("1f0102030405060f") << QByteArray();
    // 0xa7 becomes 0x17; the key run starts at 255 and the IV run at 0.
    QTest::newRow("15 bytes, mark forced")
        << QByteArray::fromHex("a7ff00aa80ff1234") << QByteArray("fifteen bytes!!");
    // Every position byte is 0x00 or 0xff, so runs at both ends of the table are used for key, IV
    // and both tag keys.
    QTest::newRow("16 bytes, table ends")
        << QByteArray::fromHex("00ff00ff00ff0000") << QByteArray("sixteen bytes!!!");
    QTest::newRow("utf-8, 40 bytes")
        << QByteArray::fromHex("3c9e4d12aa5be001")
        << QString::fromUtf8("Pässwörd mit Ümläuten und mehr €€€").toUtf8();
}

void TestCredentials::protectedTextMatchesLayout()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, clear);
    g_fixedHeader = header;
    CryptoPlatform::replaceRandomSourceForTests(fixedRandomSource);

    const QByteArray expected = referenceProtectedText(header, clear);
    QVERIFY(!expected.isEmpty());
    QByteArray text;
    // The return value is the length of the protected text, not of the clear one.
    QCOMPARE(encryptPassword(clear.constData(), clear.size(), &text), expected.size());
    QCOMPARE(text, expected);
    // Reading index size() is valid on a QByteArray; the byte there must still be the terminating
    // NUL.
    QCOMPARE(text.constData()[text.size()], '\0');

    // A nonempty starting value shows the output is replaced, not appended to.
    QByteArray back("untouched");
    QCOMPARE(decrypt(text, &back), clear.size());
    QCOMPARE(back, clear);
}

void TestCredentials::protectedLengths_data()
{
    QTest::addColumn<int>("clearLength");
    QTest::addColumn<int>("cipherLength");
    QTest::addColumn<int>("textLength");
    // cipher = 16 * (clear / 16 + 1) and text = 4 * ceil((24 + cipher) / 3); e.g. 200 gives a
    // 208-byte cipher, 232 raw bytes and 312 characters.
    QTest::newRow("empty") << 0 << 16 << 56;
    QTest::newRow("1 byte") << 1 << 16 << 56;
    QTest::newRow("15 bytes") << 15 << 16 << 56;
    QTest::newRow("16 bytes") << 16 << 32 << 76;
    QTest::newRow("31 bytes") << 31 << 32 << 76;
    QTest::newRow("32 bytes") << 32 << 48 << 96;
    QTest::newRow("200 bytes") << 200 << 208 << 312;
}

void TestCredentials::protectedLengths()
{
    QFETCH(int, clearLength);
    QFETCH(int, cipherLength);
    QFETCH(int, textLength);
    const QByteArray clear(clearLength, 'x');
    QByteArray text;
    QCOMPARE(encryptPassword(clear.constData(), clear.size(), &text), textLength);
    QCOMPARE(text.size(), textLength);
    // Dropping the 24 header and tag bytes leaves the ciphertext.
    QCOMPARE(QByteArray::fromBase64(text).size() - 24, cipherLength);
    QByteArray back;
    QCOMPARE(decrypt(text, &back), clearLength);
    QCOMPARE(back, clear);
}

void TestCredentials::protectionIsRandomised()
{
    const QByteArray clear("same password");
    const QByteArray first = protect(clear);
    const QByteArray second = protect(clear);
    QVERIFY(!first.isEmpty());
    // Each protection draws a fresh header, so two protections of the same password differ.
    QVERIFY(first != second);
    for (const QByteArray& text : {first, second}) {
        // Whatever the random byte 0 was, its high nibble is forced to 0x1.
        QCOMPARE(quint8(QByteArray::fromBase64(text)[0]) & 0xF0, 0x10);
        QByteArray back;
        QCOMPARE(decrypt(text, &back), clear.size());
        QCOMPARE(back, clear);
    }
}

void TestCredentials::failingRandomSourceFailsProtection()
{
    g_randomFails = true;
    CryptoPlatform::replaceRandomSourceForTests(fixedRandomSource);
    QByteArray text("untouched");
    // The random failure must come back as -1 and leave the output as it was.
    QCOMPARE(encryptPassword("secret", 6, &text), -1);
    QCOMPARE(text, QByteArray("untouched"));
}

void TestCredentials::badArgumentsAreRefused()
{
    QByteArray out("untouched");
    QCOMPARE(encryptPassword(nullptr, 3, &out), -1);
    QCOMPARE(encryptPassword("abc", -1, &out), -1);
    QCOMPARE(encryptPassword("abc", 3, nullptr), -1);
    const QByteArray text = protect("abc");
    // 56 is a plausible text length, so only the null pointer is wrong.
    QCOMPARE(decryptPassword(nullptr, 56, &out), -1);
    QCOMPARE(decryptPassword(text.constData(), -4, &out), -1);
    QCOMPARE(decryptPassword(text.constData(), text.size(), nullptr), -1);
    // None of the refused calls wrote to out.
    QCOMPARE(out, QByteArray("untouched"));
    // An empty clear text needs no buffer.
    QCOMPARE(encryptPassword(nullptr, 0, &out), 56);
}

void TestCredentials::changedTagOrCipherTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("clear");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("15 bytes") << QByteArray("fifteen bytes!!");
    QTest::newRow("16 bytes") << QByteArray("sixteen bytes!!!");
    QTest::newRow("33 bytes") << QByteArray(33, 'p');
}

// Every character that carries a tag or ciphertext bit, replaced by every
// other character of the alphabet: each change that alters a decoded byte from
// offset 8 on must be refused.
void TestCredentials::changedTagOrCipherTextIsRefused()
{
    QFETCH(QByteArray, clear);
    static const QByteArray alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const QByteArray text = protect(clear);
    QVERIFY(!text.isEmpty());
    const QByteArray raw = QByteArray::fromBase64(text);
    // Trailing '=' carry no bits, so only the characters before them are changed.
    const int dataChars = text.size() - text.count('=');
    // 64 / 6 = 10: character 10 holds bits 60 to 65, which are the last four bits of header byte 7
    // and the first two bits of the tag.
    const int firstChar = 8 * 8 / 6; // the character holding the tag's first bit

    QSet<int> refusedPositions;
    for (int pos = firstChar; pos < dataChars; ++pos) {
        for (char c : alphabet) {
            if (c == text[pos])
                continue;
            QByteArray changed = text;
            changed[pos] = c;
            if (QByteArray::fromBase64(changed).mid(8) == raw.mid(8))
                continue; // only the header or unused bits changed
            QByteArray out("untouched");
            if (decrypt(changed, &out) != -1)
                QFAIL(qPrintable(QString("accepted a change at %1 to '%2'").arg(pos).arg(c)));
            QCOMPARE(out, QByteArray("untouched"));
            refusedPositions.insert(pos);
        }
    }
    // Every position from firstChar on must have at least one refused change; e.g. an empty clear
    // text gives 56 characters, 2 of them '=', so positions 10 to 53 must all be refused, 44 in
    // all.
    QCOMPARE(refusedPositions.size(), dataChars - firstChar);
}

void TestCredentials::clearPasswordLengthsAreRefused()
{
    // A real protected text cut short or lengthened by characters that decoding
    // skips: only its length can be what refuses it.
    const QByteArray text = protect("sixteen bytes!!!");
    QCOMPARE(text.size(), 76);
    // Lengths of at least 56 that are multiples of 4 are skipped; they include the unaltered text
    // at 76 and paddings of it that decode to the same bytes.
    for (int length = 0; length <= 130; ++length) {
        if (length >= 56 && length % 4 == 0)
            continue;
        // '!' lies outside the Base64 alphabet, so e.g. length 77 decodes to exactly the valid 56
        // bytes and can be refused only because 77 is not a multiple of 4; below 56 characters,
        // the text is refused whatever it decodes to.
        const QByteArray candidate = length <= text.size()
                                         ? text.left(length)
                                         : text + QByteArray(length - text.size(), '!');
        QByteArray out("untouched");
        if (decrypt(candidate, &out) != -1)
            QFAIL(qPrintable(QString("accepted a text of %1 characters").arg(length)));
        QCOMPARE(out, QByteArray("untouched"));
    }
    QByteArray out;
    // Twenty characters of ordinary text: too short, and not the Base64 of a protected value.
    QCOMPARE(decrypt("plain clear password", &out), -1);
}

void TestCredentials::malformedProtectedTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");

    // Data functions run outside init and cleanup, so this one saves and restores the random
    // source itself.
    g_fixedHeader = QByteArray::fromHex("1a0102030405060f");
    auto previous = CryptoPlatform::replaceRandomSourceForTests(fixedRandomSource);
    const QByteArray valid = protect("sixteen bytes!!!");
    CryptoPlatform::replaceRandomSourceForTests(previous);
    QByteArray raw = QByteArray::fromBase64(valid);

    QByteArray badMark = raw;
    // Only byte 0 changes, and the tag does not cover it, so the mark alone must cause the
    // refusal.
    badMark[0] = char(0x20);
    QTest::newRow("format mark 0x20") << badMark.toBase64();
    // 56 characters pass the length rule but decode to no bytes.
    QTest::newRow("nothing decodes") << QByteArray(56, '=');
    // Four alphabet characters decode to 3 bytes; the 52 skipped characters only bring the length
    // to 56.
    QTest::newRow("mostly junk") << QByteArray("QUJD") + QByteArray(52, '!');
    // 39 bytes take 52 characters with no '=', and four skipped characters bring the length to 56;
    // the content is one byte short of header, tag and one cipher block.
    QTest::newRow("39 bytes") << QByteArray(raw.left(39).toBase64()).replace('=', "") +
                                     QByteArray(4, '!');

    // Right mark and a tag that matches, but a ciphertext that is not whole
    // blocks: refused before anything is deciphered.
    const QByteArray header = raw.left(8);
    // 17 bytes of real ciphertext: one full block and one extra byte.
    const QByteArray ragged = raw.mid(24, 17);
    QTest::newRow("ragged ciphertext")
        << (header + referenceTag(header, ragged) + ragged).toBase64();

    // Right mark and tag over a block that deciphers to bad padding.
    const QByteArray noise = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // A 16-byte block that no encryption produced, with a tag over it that matches.
    QTest::newRow("bad padding") << (header + referenceTag(header, noise) + noise).toBase64();

    // Header and ciphertext are genuine; only the tag is wrong.
    QTest::newRow("tag zeroed") << (header + QByteArray(16, '\0') + raw.mid(24)).toBase64();
}

void TestCredentials::malformedProtectedTextIsRefused()
{
    QFETCH(QByteArray, text);
    // Every row passes the length rule, so the refusal must come from the decoded content.
    QVERIFY(text.size() >= 56 && text.size() % 4 == 0);
    QByteArray out("untouched");
    QCOMPARE(decrypt(text, &out), -1);
    QCOMPARE(out, QByteArray("untouched"));
}

void TestCredentials::charactersOutsideAlphabetAreSkipped()
{
    const QByteArray text = protect("pw");
    QByteArray spaced = text;
    // Four skipped characters keep the length a multiple of 4 (56 + 4 = 60); a single '!' after a
    // valid text is refused in clearPasswordLengthsAreRefused.
    spaced.insert(20, "\r\n!!");
    QByteArray out;
    QCOMPARE(decrypt(spaced, &out), 2);
    QCOMPARE(out, QByteArray("pw"));
}

QTEST_GUILESS_MAIN(TestCredentials)
#include "tst_credentials.moc"
