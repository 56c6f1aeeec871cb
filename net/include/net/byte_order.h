// Little-endian (and, for set members, big-endian) reading and writing of the byte layouts the
// console shares with the metering server and the service libraries (never by casting structs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qx::net {

inline void PutLE16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLE32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint16_t GetLE16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

inline uint32_t GetLE32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Object IDs in the segments of a set property are kept high byte first, as the bindery keeps
// them.
inline uint32_t GetBE32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

// Copies the zero-terminated `text` into a zero-padded field of `width` bytes, cut so that the
// field always ends in a zero. A null text leaves the field zero.
inline void PutTextField(uint8_t* at, std::size_t width, const char* text) {
    std::memset(at, 0, width);
    if (!text || width == 0) return;
    std::size_t n = std::strlen(text);
    if (n > width - 1) n = width - 1;
    std::memcpy(at, text, n);
}

// The zero-terminated text of a field of `width` bytes (the whole field when it has no zero).
inline const char* TextFieldEnd(const uint8_t* at, std::size_t width) {
    const void* zero = std::memchr(at, 0, width);
    return zero ? static_cast<const char*>(zero) : reinterpret_cast<const char*>(at) + width;
}

}  // namespace qx::net
