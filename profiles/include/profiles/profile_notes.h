// The two application notes of a license profile: note 1 in IDENTIFICATION(4) bytes 3-122 (at
// most 119 characters and a zero), note 2 in SERIAL_NUM (at most 127 characters, the rest zero).
// Nothing else interprets them; writing a note counts no profile change. GetProfileNote is in
// profile_record.h.
#pragma once

#include <cstddef>
#include <string>

#include "net/console_context.h"

namespace qx::profiles {

inline constexpr std::size_t kNote1Offset = 3;
inline constexpr std::size_t kNote1Field = 120;
inline constexpr std::size_t kNote2Offset = 0;
inline constexpr std::size_t kNote2Field = 128;

// Writes note `which` (1 or 2) with PutProfileBytes: the text, cut between two characters to
// fit before the field's zero (stored_text.h), zero-padded to the whole field.
void SetProfileNote(net::ConsoleContext& context, const std::string& name, int which,
                    const std::string& text);

}  // namespace qx::profiles
