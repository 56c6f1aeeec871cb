#include "profiles/stored_text.h"

#include <cstring>

namespace qx::profiles {
namespace {

bool IsContinuationByte(unsigned char b) { return (b & 0xC0) == 0x80; }

// How many bytes the character that `lead` begins has in UTF-8 (1 for ASCII and for a byte
// that begins no character).
std::size_t ExpectedLength(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    return 1;
}

// The bytes of the character that begins at `at`: its lead byte and as many of the
// continuation bytes it asks for as follow it.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const std::size_t expected = ExpectedLength(static_cast<unsigned char>(text[at]));
    std::size_t end = at + 1;
    while (end < text.size() && end - at < expected &&
           IsContinuationByte(static_cast<unsigned char>(text[end])))
        ++end;
    return end - at;
}

}  // namespace

std::string FitStoredText(std::string_view text, std::size_t bytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = CharacterLength(text, end);
        const std::size_t next = end + length;
        // What an earlier cut left of the last character goes too.
        const bool halfAtTheEnd =
            next == text.size() && length < ExpectedLength(static_cast<unsigned char>(text[end]));
        if (next > bytes || halfAtTheEnd) break;
        end = next;
    }
    return std::string(text.substr(0, end));
}

void PutStoredText(uint8_t* at, std::size_t width, std::string_view text) {
    std::memset(at, 0, width);
    if (width == 0) return;
    const std::string fitted = FitStoredText(text, width - 1);
    std::memcpy(at, fitted.data(), fitted.size());
}

}  // namespace qx::profiles
