#pragma once

// The few standard algorithms the credential protection needs, behind one
// small interface so that nothing else in the program names a crypto library:
// random bytes from the system generator, MD5, and AES-128 in CBC mode with
// PKCS#7 padding. Every operation reports failure as a value.

namespace CryptoPlatform {

constexpr int Md5Size = 16;
constexpr int AesKeySize = 16;
constexpr int AesBlockSize = 16;

// Fills count bytes from the system's secure generator (or the source a test
// put in its place).
bool randomBytes(unsigned char* out, int count);

// MD5 over first followed by second (either part may be empty).
bool md5(const unsigned char* first, int firstCount, const unsigned char* second, int secondCount,
         unsigned char digest[Md5Size]);

// The whole input as one final block: encryption adds the padding, decryption
// checks and removes it. out must hold count + AesBlockSize bytes. The result
// is the number of bytes written, or -1.
int aes128CbcEncrypt(const unsigned char key[AesKeySize], const unsigned char iv[AesBlockSize],
                     const unsigned char* in, int count, unsigned char* out);
int aes128CbcDecrypt(const unsigned char key[AesKeySize], const unsigned char iv[AesBlockSize],
                     const unsigned char* in, int count, unsigned char* out);

// Compares in time independent of where the bytes differ, so a tag check
// tells an observer nothing about how close a forgery came.
bool equalBytes(const unsigned char* a, const unsigned char* b, int count);

// Overwrites memory that held clear text, in a way the compiler keeps.
void wipe(void* data, int count);

// Tests only: known-answer tests need fixed "random" bytes and a way to make
// the generator fail. Returns the source in use before; nullptr restores the
// system generator.
using RandomSource = bool (*)(unsigned char* out, int count);
RandomSource replaceRandomSourceForTests(RandomSource source);

} // namespace CryptoPlatform
