/*
 * Computes SHA-256 digests and builds keyed hashes, password-derived keys, hex conversion and
 * random bytes around them. Sha256State does the hashing: input collects in a 64-byte block, each
 * full block is mixed into eight state words, and finishing adds the padding and the length.
 * HmacSha256 runs two such states one after the other, and Pbkdf2Sha256 calls HmacSha256
 * repeatedly. The functions share no changing state, since each hash has its own Sha256State.
 */
#include "sha256.h"

#include <sys/random.h>

#include <cstring>
#include <stdexcept>

namespace qx::network {
namespace {

constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, because with 0 the left shift would be by 32, which is undefined
// for a 32-bit value.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Holds the state of one message. Update may be called any number of times, then Finish once;
// there is no reset, so the next message needs a new object.
class Sha256State {
public:
    void Update(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            // fill_ is below 64 between calls, so a partly filled block carries over and the split
            // of the input into calls does not change the digest.
            block_[fill_++] = data[i];
            if (fill_ == 64) {
                Compress();
                fill_ = 0;
            }
        }
        length_ += size;
    }
    Digest Finish() {
        // Taken before the padding, because the Update calls below add the padding bytes to
        // length_ as well.
        uint64_t bits = length_ * 8;
        uint8_t pad = 0x80;
        Update(&pad, 1);
        // Zeros run up to position 56, leaving 8 bytes for the length. After 3 bytes of input,
        // 0x80 makes 4 and 52 zeros follow. After 60 bytes, 0x80 makes 61, so 3 zeros finish that
        // block and 56 more open another.
        uint8_t zero = 0;
        while (fill_ != 56) Update(&zero, 1);
        uint8_t len[8];
        // The length goes in with its highest byte first: 3 bytes of input are 24 bits, so seven
        // zero bytes and then 24.
        for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        Update(len, 8);
        Digest out;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<uint8_t>(h_[i] >> (24 - 8 * j));
        return out;
    }

private:
    void Compress() {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block_[4 * i]) << 24 | uint32_t(block_[4 * i + 1]) << 16 |
                   uint32_t(block_[4 * i + 2]) << 8 | uint32_t(block_[4 * i + 3]);
        // Stretches the 16 words of the block to the 64 that the rounds use, each from four
        // earlier words.
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
            uint32_t ch = (e & f) ^ (~e & g);
            uint32_t t1 = h + s1 + ch + kK[i] + w[i];
            uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
            uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            uint32_t t2 = s0 + maj;
            // The order matters: each variable takes its neighbour's value before that one is
            // overwritten, and e needs the old d.
            h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
        }
        // The result is added to the old state, not stored over it, so each block depends on all
        // blocks before it.
        h_[0] += a; h_[1] += b; h_[2] += c; h_[3] += d; h_[4] += e; h_[5] += f; h_[6] += g; h_[7] += h;
    }

    uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block_[64] = {};
    size_t fill_ = 0;
    uint64_t length_ = 0;
};

}  // namespace

Digest Sha256(const uint8_t* data, size_t size) {
    Sha256State s;
    s.Update(data, size);
    return s.Finish();
}

Digest Sha256(const std::string& text) {
    return Sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Keys longer than 64 bytes are replaced by their 32-byte digest; shorter ones are filled up with
// zeros. An empty key is never read, so its pointer may be null.
Digest HmacSha256(const uint8_t* key, size_t keySize, const uint8_t* data, size_t size) {
    uint8_t k[64] = {};
    if (keySize > 64) {
        Digest d = Sha256(key, keySize);
        std::memcpy(k, d.data(), d.size());
    } else if (keySize) {
        std::memcpy(k, key, keySize);
    }
    uint8_t ipad[64], opad[64];
    for (int i = 0; i < 64; ++i) {
        ipad[i] = k[i] ^ 0x36;
        opad[i] = k[i] ^ 0x5c;
    }
    Sha256State inner;
    inner.Update(ipad, 64);
    inner.Update(data, size);
    Digest innerDigest = inner.Finish();
    Sha256State outer;
    outer.Update(opad, 64);
    outer.Update(innerDigest.data(), innerDigest.size());
    return outer.Finish();
}

// Produces exactly length bytes. For 40 bytes, block 1 gives 32 and block 2 the other 8; for 0 the
// result is empty.
std::vector<uint8_t> Pbkdf2Sha256(const std::string& password, const std::vector<uint8_t>& salt,
                                  uint32_t iterations, size_t length) {
    const auto* key = reinterpret_cast<const uint8_t*>(password.data());
    std::vector<uint8_t> out;
    for (uint32_t block = 1; out.size() < length; ++block) {
        std::vector<uint8_t> input(salt);
        // The block number follows the salt as four bytes, highest first, so block 1 appends 0, 0,
        // 0, 1. This makes the blocks differ.
        for (int i = 3; i >= 0; --i) input.push_back(static_cast<uint8_t>(block >> (8 * i)));
        Digest u = HmacSha256(key, password.size(), input.data(), input.size());
        Digest t = u;
        // Starts at 1 because u already holds the first round. Each further round hashes the
        // previous result and is XORed into t.
        for (uint32_t i = 1; i < iterations; ++i) {
            u = HmacSha256(key, password.size(), u.data(), u.size());
            for (size_t j = 0; j < t.size(); ++j) t[j] ^= u[j];
        }
        for (size_t j = 0; j < t.size() && out.size() < length; ++j) out.push_back(t[j]);
    }
    return out;
}

std::string ToHex(const uint8_t* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < size; ++i) {
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

// Takes both letter cases; "4f" becomes 4 << 4 | 15, that is 79. An odd length is refused before
// out is touched, but a bad digit leaves the bytes read so far, so use out only on true. Empty
// text gives true and no bytes.
bool FromHex(const std::string& text, std::vector<uint8_t>* out) {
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
        out->push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}

std::vector<uint8_t> RandomBytes(size_t count) {
    std::vector<uint8_t> out(count);
    size_t done = 0;
    while (done < count) {
        // getrandom may deliver fewer bytes than asked for, so the loop requests the rest until
        // the buffer is full.
        ssize_t n = getrandom(out.data() + done, count - done, 0);
        if (n <= 0) throw std::runtime_error("no random source");
        done += static_cast<size_t>(n);
    }
    return out;
}

}  // namespace qx::network
