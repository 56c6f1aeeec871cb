// The servers' cryptography: the digests and key derivation are the standard ones (published
// test vectors), password hashes check only the right password, and damaged hashes are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto.h"
#include "password.h"

namespace qx::network {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) { return ToHex(bytes.data(), bytes.size()); }

TEST(CryptoTest, DigestsAndKeyDerivationMatchTheStandardVectors) {
    Digest abc = Sha256("abc");
    EXPECT_EQ(ToHex(abc.data(), abc.size()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    Digest empty = Sha256("");
    EXPECT_EQ(ToHex(empty.data(), empty.size()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::vector<uint8_t> salt{'s', 'a', 'l', 't'};
    // With one iteration the output is the first HMAC alone; the 4096 case below also covers
    // chaining the rounds and XORing them together. 32 bytes is exactly one SHA-256 output, so
    // neither case reaches a second derived block.
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", salt, 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", salt, 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(CryptoTest, RandomBytesDifferAndComparisonIsExact) {
    const std::vector<uint8_t> a = RandomBytes(32), b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ConstantTimeEqual(a, a));
    EXPECT_FALSE(ConstantTimeEqual(a, b));
    // The shorter copy matches in all of its 31 bytes, so only the length check can tell the two
    // apart.
    EXPECT_FALSE(ConstantTimeEqual(a, std::vector<uint8_t>(a.begin(), a.end() - 1)));
}

TEST(PasswordTest, AHashChecksOnlyItsPasswordAndIsSaltedFreshly) {
    const std::string stored = HashPassword("Secret1");
    // pbkdf2-sha256$10000$<16 salt bytes>$<32 hash bytes>
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$10000$", 0), 0u) << stored;
    // Salt and hash are in hex, two digits a byte: a prefix of 20, 32 for the salt, one '$' and 64
    // for the hash make 117 characters.
    EXPECT_EQ(stored.size(), std::string("pbkdf2-sha256$10000$").size() + 32 + 1 + 64) << stored;
    EXPECT_TRUE(CheckPassword("Secret1", stored));
    EXPECT_FALSE(CheckPassword("secret1", stored));
    EXPECT_FALSE(CheckPassword("", stored));
    // The same password must give another string, as each call draws a new salt.
    EXPECT_NE(HashPassword("Secret1"), stored);
}

TEST(PasswordTest, DamagedHashesAreRefused) {
    const std::string good = HashPassword("x", 2);
    // If the intact hash failed here, the refusals below would prove nothing, so the test stops.
    ASSERT_TRUE(CheckPassword("x", good));
    // In "pbkdf2-sha256$2$" the '$' signs stand at 13 and 15, so the search from 15 finds the
    // second and the salt starts at 16.
    const std::string salt = good.substr(good.find('$', 15) + 1, 32);
    const std::string hash = good.substr(good.rfind('$') + 1);
    for (const std::string& bad :
         {std::string(), std::string("pbkdf2-sha256$2$") + salt, "md5$2$" + salt + "$" + hash,
          "pbkdf2-sha256$0$" + salt + "$" + hash, "pbkdf2-sha256$x$" + salt + "$" + hash,
          "pbkdf2-sha256$99999999$" + salt + "$" + hash, "pbkdf2-sha256$2$" + salt + "$",
          "pbkdf2-sha256$2$" + salt + "$" + hash.substr(1), "pbkdf2-sha256$2$zz$" + hash})
        EXPECT_FALSE(CheckPassword("x", bad)) << bad;
}

}  // namespace
}  // namespace qx::network
