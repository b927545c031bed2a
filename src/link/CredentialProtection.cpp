/*
 * Turns a password into the device's protected text and back. encryptPassword fills a random
 * header, enciphers with the key and IV that header bytes 1 and 2 select from the shared table,
 * tags the ciphertext through computeTag and base64-encodes the result. decryptPassword reverses
 * these steps, checking sizes, the format mark and the tag before anything is deciphered. Both
 * reach key material only through tableRun, so the header bytes alone decide which keys are used.
 */
#include "CredentialProtection.h"

#include "CredentialKeyTable.h"
#include "CryptoPlatform.h"

#include <limits>

namespace {

// Only the high nibble is the mark: encryptPassword keeps the low nibble random, and
// decryptPassword compares only the high one.
constexpr unsigned char FormatMark = 0x10;
constexpr int TagOffset = ProtectedHeaderSize;

// Positions are single bytes and the table has 288 = 256 + 32 bytes, so
// every 16-byte run lies inside it.
const unsigned char* tableRun(unsigned char position)
{
    return credentialKeyTable() + position;
}

// The inner digest is keyed on the table run at header byte 4 and covers the ciphertext. The outer
// one is keyed on header byte 5 and covers those 16 inner bytes. The result is false if either
// digest fails.
bool computeTag(const unsigned char* header, const unsigned char* cipher, int count,
                unsigned char tag[CryptoPlatform::Md5Size])
{
    unsigned char inner[CryptoPlatform::Md5Size];
    if (keyedMd5(tableRun(header[4]), cipher, count, inner) != CryptoPlatform::Md5Size)
        return false;
    return keyedMd5(tableRun(header[5]), inner, CryptoPlatform::Md5Size, tag) ==
           CryptoPlatform::Md5Size;
}

// A password of 0 to 15 bytes gives 24 + 16 = 40 raw bytes, which base64 writes as 56 characters,
// so nothing shorter can be a protected text.
bool isBase64Length(qint64 length)
{
    return length >= MinProtectedTextLength && length % 4 == 0;
}

} // namespace

int keyedMd5(const unsigned char key[16], const unsigned char* data, int count,
             unsigned char digest[16])
{
    if (!key || !digest || count < 0 || (count > 0 && !data))
        return -1;
    if (!CryptoPlatform::md5(key, CryptoPlatform::AesKeySize, data, count, digest))
        return -1;
    return CryptoPlatform::Md5Size;
}

int encryptPassword(const char* clear, int length, QByteArray* protectedText)
{
    if (!protectedText || length < 0 || (length > 0 && !clear))
        return -1;
    // PKCS#7 always pads, so there is one block more than the whole blocks: 5 bytes give 16 and 16
    // bytes give 32.
    const qint64 cipherSize =
        qint64(CryptoPlatform::AesBlockSize) * (length / CryptoPlatform::AesBlockSize + 1);
    const qint64 rawSize = ProtectedPrefixSize + cipherSize;
    // The base64 text must still be countable in an int.
    if ((rawSize + 2) / 3 * 4 > std::numeric_limits<int>::max())
        return -1;

    QByteArray raw(int(rawSize), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(raw.data());
    if (!CryptoPlatform::randomBytes(bytes, ProtectedHeaderSize))
        return -1;
    bytes[0] = FormatMark | (bytes[0] & 0x0F);

    const int n = CryptoPlatform::aes128CbcEncrypt(tableRun(bytes[1]), tableRun(bytes[2]),
                                                   reinterpret_cast<const unsigned char*>(clear),
                                                   length, bytes + ProtectedPrefixSize);
    // The cipher must fill exactly the space after the prefix, or the tag and the base64 text
    // would cover bytes it never wrote.
    if (n != cipherSize)
        return -1;
    if (!computeTag(bytes, bytes + ProtectedPrefixSize, n, bytes + TagOffset))
        return -1;

    *protectedText = raw.toBase64();
    return protectedText->size();
}

int decryptPassword(const char* text, int length, QByteArray* clearText)
{
    if (!clearText || !text || !isBase64Length(length))
        return -1;
    // Characters outside the alphabet ("=" included) are skipped, as the
    // device does; so the decoded size says nothing about the text's length.
    const QByteArray raw = QByteArray::fromBase64(QByteArray::fromRawData(text, length));
    // This is negative when the decoded data is shorter than the prefix, and the check below
    // refuses that case too.
    const int n = raw.size() - ProtectedPrefixSize;
    // Refuse short or ragged data before anything reads the tag or
    // deciphers: the tag and a whole cipher block must be there.
    if (n < CryptoPlatform::AesBlockSize || n % CryptoPlatform::AesBlockSize != 0)
        return -1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    if ((bytes[0] & 0xF0) != FormatMark)
        return -1;

    unsigned char tag[CryptoPlatform::Md5Size];
    if (!computeTag(bytes, bytes + ProtectedPrefixSize, n, tag))
        return -1;
    if (!CryptoPlatform::equalBytes(tag, bytes + TagOffset, CryptoPlatform::Md5Size))
        return -1;

    // The buffer is sized n + 16, as the cipher layer requires. On failure it is wiped, since
    // deciphering may already have written password bytes into it.
    QByteArray clear(n + CryptoPlatform::AesBlockSize, '\0');
    const int clearLength = CryptoPlatform::aes128CbcDecrypt(
        tableRun(bytes[1]), tableRun(bytes[2]), bytes + ProtectedPrefixSize, n,
        reinterpret_cast<unsigned char*>(clear.data()));
    if (clearLength < 0) {
        CryptoPlatform::wipe(clear.data(), clear.size());
        return -1;
    }
    clear.truncate(clearLength);
    *clearText = clear;
    return clearLength;
}
