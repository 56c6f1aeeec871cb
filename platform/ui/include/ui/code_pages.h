// AnsiToOem / OemToAnsi: the console keeps texts in UTF-8; texts the metering server sends to
// workstations are stored in the OEM character set, code page 437. The ANSI set is code page
// 1252.
//
// The two code pages are small tables of our own (code_pages.cpp) rather than iconv: the console
// needs the exact conversion of the Windows OEM/ANSI functions, unmappable characters included —
// every byte and every character has one fixed answer, '?' for a character the other set lacks
// and for the five bytes 1252 leaves undefined. iconv stops at such a character (EILSEQ) or, with
// //TRANSLIT, puts in an approximation that depends on the C library and the locale, and its
// tables for the undefined bytes of 1252 differ between implementations.
#pragma once

#include <string>
#include <string_view>

namespace qx::ui {

// UTF-8 → code page 437 bytes; characters 437 lacks become '?'.
std::string AnsiToOem(std::string_view utf8);
// Code page 437 bytes → UTF-8.
std::string OemToAnsi(std::string_view oem);
// Byte conversions between the two code pages (unmappable: '?').
std::string Cp1252ToCp437(std::string_view cp1252);
std::string Cp437ToCp1252(std::string_view cp437);
// UTF-8 ↔ code page 1252 bytes.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view cp1252);

}  // namespace qx::ui
