// Texts of the profile windows and records that go into a field of fixed size: the notes, the
// global password, the full name shown of a user, the messages sent to a station and the names
// of the check-out request. They are kept in the console's UTF-8, byte for byte, so a field of
// n bytes holds as many characters as their UTF-8 forms fill; a text too long for its field is
// cut between two characters, never inside one. (A text stored in the OEM set, code page 437,
// is converted first and then takes one byte a character: a plain cut of its bytes serves.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::profiles {

// The longest beginning of `text` that takes at most `bytes` bytes and ends after a whole
// character. The beginning of a character that ends the text without its last bytes (what a
// cut by bytes leaves) is dropped; inside the text a byte that is no part of a whole character
// counts as one character and stays.
std::string FitStoredText(std::string_view text, std::size_t bytes);

// Writes `text` into a zero-padded field of `width` bytes that always ends in a zero: the text
// fitted into width − 1 bytes.
void PutStoredText(uint8_t* at, std::size_t width, std::string_view text);

}  // namespace qx::profiles
