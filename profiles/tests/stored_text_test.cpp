// Texts cut to the bytes of their field: always between two characters of their UTF-8 form.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "profiles/stored_text.h"

namespace qx::profiles {
namespace {

TEST(StoredText, AFieldKeepsWholeCharactersOnly) {
    const std::string e = "\xC3\xA9";             // é: two bytes
    const std::string euro = "\xE2\x82\xAC";      // €: three
    const std::string clef = "\xF0\x9D\x84\x9E";  // 𝄞: four
    const struct {
        std::string text;
        std::size_t bytes;
        std::string kept;
    } cases[] = {
        {"Spreadsheet", 5, "Sprea"},
        {"Spreadsheet", 20, "Spreadsheet"},
        {"ab" + e, 3, "ab"},
        {"ab" + e, 4, "ab" + e},
        {e + e + e, 5, e + e},
        {"a" + euro + "b", 3, "a"},
        {"a" + euro + "b", 4, "a" + euro},
        {clef + "x", 3, ""},
        {clef + "x", 5, clef + "x"},
        // What a cut by bytes left of the last character goes; a stray byte inside stays.
        {"ab\xC3", 10, "ab"},
        {"a\xE2\x82", 10, "a"},
        {"a\xA9"
         "b",
         10,
         "a\xA9"
         "b"},
        {"a\xC3"
         "b",
         10,
         "a\xC3"
         "b"},
        {"", 0, ""},
    };
    for (const auto& t : cases)
        EXPECT_EQ(FitStoredText(t.text, t.bytes), t.kept) << t.text << " in " << t.bytes;
}

TEST(StoredText, AFieldEndsInAZeroAndIsZeroPadded) {
    std::array<uint8_t, 8> field;
    field.fill(0x55);
    PutStoredText(field.data(), field.size(), "abcd\xC3\xA9\xC3\xA9");  // 8 bytes
    EXPECT_EQ(field, (std::array<uint8_t, 8>{'a', 'b', 'c', 'd', 0xC3, 0xA9, 0, 0}));
    PutStoredText(field.data(), field.size(), "x");
    EXPECT_EQ(field, (std::array<uint8_t, 8>{'x', 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace qx::profiles
