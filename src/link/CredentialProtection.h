#pragma once

#include <QByteArray>

// Passwords that travel as device parameters are enciphered with AES-128-CBC
// under a key picked from the shared key table, tagged with a double keyed MD5
// and sent as base64 text. Layout before base64 (byte offsets):
//   0      format mark 0x1N (high nibble 1, low nibble random)
//   1, 2   key and IV positions in the key table
//   3      random
//   4, 5   inner and outer tag key positions
//   6, 7   random
//   8..23  tag = MD5(outer key, MD5(inner key, ciphertext))
//   24..   ciphertext, 16 * (floor(length / 16) + 1) bytes
// The header is not covered by the tag; that is the device's format.
//
// Failures are the result -1 with the output untouched; nothing is logged,
// since the texts handled here are passwords.

constexpr int ProtectedHeaderSize = 8;
constexpr int ProtectedPrefixSize = 24; // header and tag
constexpr int MinProtectedTextLength = 56;

// MD5 over the 16-byte key followed by count bytes of data. Returns the digest
// size (16), or -1.
int keyedMd5(const unsigned char key[16], const unsigned char* data, int count,
             unsigned char digest[16]);

// Protects length clear bytes. On success *protectedText holds the base64 text
// and the result is its length (> 0).
int encryptPassword(const char* clear, int length, QByteArray* protectedText);

// Unprotects a protected text of length characters. On success *clearText holds
// the password and the result is its length in bytes (0 for an empty one).
int decryptPassword(const char* text, int length, QByteArray* clearText);
