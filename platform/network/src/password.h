// Salted password hashes: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" (PBKDF2 with
// HMAC-SHA256, a 16-byte random salt, a 32-byte hash; compared in constant time).
#pragma once

#include <string>

namespace qx::network {

inline constexpr unsigned kPasswordIterations = 10000;

std::string HashPassword(const std::string& password, unsigned iterations = kPasswordIterations);
// False also for a damaged stored hash.
bool CheckPassword(const std::string& password, const std::string& stored);
// The hash of a session ticket (tickets are long random values: one round is enough).
std::string HashTicket(const std::string& ticket);

}  // namespace qx::network
