/*
 * Builds the credential code's primitives on two libraries: random bytes and MD5 come from Qt,
 * while AES-128-CBC, the comparison and the wipe come from OpenSSL. randomBytes reads
 * g_randomSource on every call, so a source installed through replaceRandomSourceForTests stays in
 * force for all callers until it is swapped back.
 */
#include "CryptoPlatform.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace CryptoPlatform {
namespace {

RandomSource g_randomSource = nullptr;

bool systemRandomBytes(unsigned char* out, int count)
{
    QRandomGenerator* generator = QRandomGenerator::system();
    // bounded(256) yields 0..255, one full byte per draw.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(generator->bounded(256));
    return true;
}

// Frees the EVP context on every return path of aes128Cbc, failed ones included.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// One pass of EVP over the whole input, padding on (PKCS#7).
int aes128Cbc(bool encrypt, const unsigned char* key, const unsigned char* iv,
              const unsigned char* in, int count, unsigned char* out)
{
    if (count < 0 || (count > 0 && !in) || !out)
        return -1;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return -1;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return -1;
    int written = 0;
    // This step is skipped for empty input, so encrypting nothing still yields one block of pure
    // padding from the final step.
    if (count > 0 && EVP_CipherUpdate(ctx.get(), out, &written, in, count) != 1)
        return -1;
    int last = 0;
    // When encrypting, the padding block is written here. When deciphering, the padding of the
    // last block is checked here, and a malformed one fails and becomes -1.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1)
        return -1;
    return written + last;
}

} // namespace

bool randomBytes(unsigned char* out, int count)
{
    if (count < 0 || (count > 0 && !out))
        return false;
    return g_randomSource ? g_randomSource(out, count) : systemRandomBytes(out, count);
}

bool md5(const unsigned char* first, int firstCount, const unsigned char* second, int secondCount,
         unsigned char digest[Md5Size])
{
    if (firstCount < 0 || secondCount < 0 || !digest)
        return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Zero-length parts are not added, so a null pointer with count 0 never reaches the hash.
    if (firstCount > 0)
        hash.addData(reinterpret_cast<const char*>(first), firstCount);
    if (secondCount > 0)
        hash.addData(reinterpret_cast<const char*>(second), secondCount);
    const QByteArray result = hash.result();
    if (result.size() != Md5Size)
        return false;
    std::copy(result.cbegin(), result.cend(), reinterpret_cast<char*>(digest));
    return true;
}

int aes128CbcEncrypt(const unsigned char key[AesKeySize], const unsigned char iv[AesBlockSize],
                     const unsigned char* in, int count, unsigned char* out)
{
    return aes128Cbc(true, key, iv, in, count, out);
}

int aes128CbcDecrypt(const unsigned char key[AesKeySize], const unsigned char iv[AesBlockSize],
                     const unsigned char* in, int count, unsigned char* out)
{
    return aes128Cbc(false, key, iv, in, count, out);
}

bool equalBytes(const unsigned char* a, const unsigned char* b, int count)
{
    // A count of zero or less compares as equal without reading either pointer.
    return count <= 0 || CRYPTO_memcmp(a, b, size_t(count)) == 0;
}

void wipe(void* data, int count)
{
    if (data && count > 0)
        OPENSSL_cleanse(data, size_t(count));
}

RandomSource replaceRandomSourceForTests(RandomSource source)
{
    RandomSource previous = g_randomSource;
    g_randomSource = source;
    return previous;
}

} // namespace CryptoPlatform
