/*
 * Turns passwords into salted text that records its own iteration count and salt, and checks a
 * password by recomputing with exactly those values, so entries made with another count still
 * verify; tickets get one unsalted SHA-256, which allows a lookup by hash.
 */
#include "password.h"

#include <sstream>
#include <vector>

#include "crypto.h"

namespace qx::network {

std::string HashPassword(const std::string& password, unsigned iterations) {
    std::vector<uint8_t> salt = RandomBytes(16);
    std::vector<uint8_t> hash = Pbkdf2Sha256(password, salt, iterations, 32);
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) +
           "$" + ToHex(hash.data(), hash.size());
}

bool CheckPassword(const std::string& password, const std::string& stored) {
    std::vector<std::string> parts;
    std::stringstream in(stored);
    for (std::string part; std::getline(in, part, '$');) parts.push_back(part);
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    unsigned long iterations = 0;
    try {
        iterations = std::stoul(parts[1]);
    } catch (...) {
        return false;
    }
    // The stored count decides how long this call computes, so zero and counts above ten million
    // fail before any hashing.
    if (iterations == 0 || iterations > 10000000) return false;
    std::vector<uint8_t> salt, hash;
    if (!FromHex(parts[2], &salt) || !FromHex(parts[3], &hash) || hash.empty()) return false;
    if (hash.size() > 64) return false;
    // The stored hash's own length sets the output length, so both sides compare equally long.
    std::vector<uint8_t> computed =
        Pbkdf2Sha256(password, salt, static_cast<uint32_t>(iterations), hash.size());
    return ConstantTimeEqual(hash, computed);
}

std::string HashTicket(const std::string& ticket) {
    Digest d = Sha256(ticket);
    return ToHex(d.data(), d.size());
}

}  // namespace qx::network
