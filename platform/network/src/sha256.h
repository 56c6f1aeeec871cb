// SHA-256 (FIPS 180-4), HMAC-SHA256 (RFC 2104) and PBKDF2-HMAC-SHA256 (RFC 8018), for the
// password hashes and session tickets kept by the servers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::network {

using Digest = std::array<uint8_t, 32>;

Digest Sha256(const uint8_t* data, size_t size);
Digest Sha256(const std::string& text);
Digest HmacSha256(const uint8_t* key, size_t keySize, const uint8_t* data, size_t size);
std::vector<uint8_t> Pbkdf2Sha256(const std::string& password, const std::vector<uint8_t>& salt,
                                  uint32_t iterations, size_t length);

std::string ToHex(const uint8_t* data, size_t size);
bool FromHex(const std::string& text, std::vector<uint8_t>* out);
// Bytes from the system's random source.
std::vector<uint8_t> RandomBytes(size_t count);

}  // namespace qx::network
