/*
 * Converts strings between UTF-8, code page 437 and code page 1252, with Unicode code points as
 * the step between. Each public function pairs a decoder with an encoder through one of three
 * templates, chosen by whether the input or the output is UTF-8. Whatever can't be decoded, or has
 * no place in the target, becomes a question mark, so such text doesn't survive a round trip.
 */
#include "ui/code_pages.h"

#include <cstdint>

namespace qx::ui {
namespace {

// Code page 437, bytes 0x80..0xFF, as Unicode.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 1252, bytes 0x80..0x9F, as Unicode (0: not defined); 0xA0..0xFF are Latin-1.
constexpr char16_t kCp1252C1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Marks a failed decode. It lies far above the 21 bits that NextUtf8 can produce, so it can't be
// mistaken for a character.
constexpr char32_t kBad = 0xFFFFFFFF;

char32_t Cp437ToUnicode(unsigned char b) { return b < 0x80 ? b : kCp437High[b - 0x80]; }

char32_t Cp1252ToUnicode(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    const char16_t u = kCp1252C1[b - 0x80];
    return u ? u : kBad;
}

// Searches the upper half of the table in order; -1 means the code page lacks the character.
int UnicodeToCp437(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (kCp437High[i] == u) return 0x80 + i;
    return -1;
}

int UnicodeToCp1252(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    // Zero entries are holes in the code page and must not match.
    for (int i = 0; i < 32; ++i)
        if (kCp1252C1[i] && kCp1252C1[i] == u) return 0x80 + i;
    return -1;
}

// The ranges choose the length. U+20AC takes three bytes: 0xE0 plus its top bits gives E2, then 82
// and AC carry six bits each.
void AppendUtf8(std::string& out, char32_t u) {
    if (u == kBad) {
        out += '?';
    } else if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Decodes the UTF-8 sequence at text[i], advancing i; malformed bytes give kBad.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    // The lead byte gives the number of bytes to follow; 0x80 to 0xBF can't begin a sequence.
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0) return kBad;
    // Strips the length bits from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three more bytes.
    char32_t u = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // The offending byte isn't consumed, so decoding resumes with it: C3 followed by the
        // letter A gives a question mark and then A.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kBad;
        u = (u << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return u;
}

template <typename FromByte, typename ToByte>
std::string Recode(std::string_view in, FromByte from, ToByte to) {
    std::string out;
    out.reserve(in.size());
    for (char c : in) {
        const char32_t u = from(static_cast<unsigned char>(c));
        const int b = u == kBad ? -1 : to(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

template <typename ToByte>
std::string FromUtf8(std::string_view in, ToByte to) {
    std::string out;
    out.reserve(in.size());
    // The loop has no step of its own: NextUtf8 moves i by at least one byte each time, which also
    // guarantees the end.
    for (std::size_t i = 0; i < in.size();) {
        const char32_t u = NextUtf8(in, i);
        const int b = u == kBad ? -1 : to(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

template <typename FromByte>
std::string ToUtf8(std::string_view in, FromByte from) {
    std::string out;
    // Only a first guess: some characters of both code pages take three bytes, and the string then
    // grows.
    out.reserve(in.size() * 2);
    for (char c : in) AppendUtf8(out, from(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// The side called Ansi in this pair is UTF-8 text; the functions with Cp1252 in their names are
// the ones that take or give single-byte text.
std::string AnsiToOem(std::string_view utf8) { return FromUtf8(utf8, UnicodeToCp437); }
std::string OemToAnsi(std::string_view oem) { return ToUtf8(oem, Cp437ToUnicode); }
std::string Cp1252ToCp437(std::string_view s) { return Recode(s, Cp1252ToUnicode, UnicodeToCp437); }
std::string Cp437ToCp1252(std::string_view s) { return Recode(s, Cp437ToUnicode, UnicodeToCp1252); }
std::string Utf8ToCp1252(std::string_view s) { return FromUtf8(s, UnicodeToCp1252); }
std::string Cp1252ToUtf8(std::string_view s) { return ToUtf8(s, Cp1252ToUnicode); }

}  // namespace qx::ui
