// The cryptography of the servers, all of it OpenSSL's libcrypto: SHA-256 digests (EVP), PBKDF2
// with HMAC-SHA256 for the password hashes, random bytes for salts and session tickets
// (RAND_bytes) and constant-time comparison (CRYPTO_memcmp). Nothing here computes a primitive
// itself; hex text is the only encoding of our own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::network {

using Digest = std::array<uint8_t, 32>;

Digest Sha256(const uint8_t* data, size_t size);
Digest Sha256(const std::string& text);
std::vector<uint8_t> Pbkdf2Sha256(const std::string& password, const std::vector<uint8_t>& salt,
                                  uint32_t iterations, size_t length);
// True when the two byte strings are equal, in a time that depends only on their length.
bool ConstantTimeEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

std::string ToHex(const uint8_t* data, size_t size);
bool FromHex(const std::string& text, std::vector<uint8_t>* out);
// Bytes from the system's random source (OpenSSL's generator); throws when it has none.
std::vector<uint8_t> RandomBytes(size_t count);

}  // namespace qx::network
