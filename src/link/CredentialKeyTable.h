#pragma once

// The key material shared with the device: every key, initialisation vector
// and tag key of a protected password is the run of 16 bytes starting at a
// position (0..255) carried in the protected text.
constexpr int CredentialKeyTableSize = 288;

const unsigned char* credentialKeyTable();
