// The console's string table: every user-visible numbered text, loaded by number as the console
// loaded its string resources.
#pragma once

#include <string>

#include "strings/string_ids.h"

namespace qx::res {

// The text with this number, or an empty string when the table has none.
const char* LoadText(int id);

// printf-style formatting of a loaded text ("Attach to Server %s Failed, code: [%x]").
std::string FormatText(int id, ...);

}  // namespace qx::res
