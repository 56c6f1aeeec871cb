// AnsiToOem / OemToAnsi: the console keeps texts in UTF-8; texts the metering server sends to
// workstations are stored in the OEM character set, code page 437. The ANSI set is code page
// 1252.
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
