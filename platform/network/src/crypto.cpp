/*
 * Hashing, key derivation, random bytes and hex text, built on OpenSSL. The functions share no
 * state and need no order of calls. A failed library call throws instead of returning a partly
 * filled result, while malformed hex is reported by a false return.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace qx::network {

Digest Sha256(const uint8_t* data, size_t size) {
    Digest d{};
    unsigned int length = 0;
    if (EVP_Digest(data, size, d.data(), &length, EVP_sha256(), nullptr) != 1 || length != d.size())
        throw std::runtime_error("SHA-256 is not available");
    return d;
}

Digest Sha256(const std::string& text) {
    return Sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<uint8_t> Pbkdf2Sha256(const std::string& password, const std::vector<uint8_t>& salt,
                                  uint32_t iterations, size_t length) {
    // OpenSSL takes these values as int, so anything above INT_MAX would not survive the casts
    // below.
    if (iterations == 0 || iterations > INT_MAX || length > INT_MAX || password.size() > INT_MAX ||
        salt.size() > INT_MAX)
        throw std::invalid_argument("PBKDF2 parameters out of range");
    std::vector<uint8_t> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(length), out.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA256 failed");
    return out;
}

// Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both; its time does not
// depend on where the contents differ.
bool ConstantTimeEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string ToHex(const uint8_t* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(2 * size);
    for (size_t i = 0; i < size; ++i) {
        // High nibble first, so 0xAF becomes "af".
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

bool FromHex(const std::string& text, std::vector<uint8_t>* out) {
    // An odd length leaves *out untouched, but a bad digit further on leaves the bytes decoded so
    // far in it.
    if (text.size() % 2) return false;
    out->clear();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // For "af", 10 << 4 | 15 gives 175.
        out->push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}

std::vector<uint8_t> RandomBytes(size_t count) {
    std::vector<uint8_t> out(count);
    // A count of zero skips RAND_bytes and yields an empty vector.
    if (count > INT_MAX || (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1))
        throw std::runtime_error("no random source");
    return out;
}

}  // namespace qx::network
