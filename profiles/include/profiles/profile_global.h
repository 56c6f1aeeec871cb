// A license profile shared by several servers: it is global exactly while its GLOBAL_METER
// property exists (one segment of 128 zero bytes). GL_PASSWORD holds the global password as
// typed, zero-padded to 128 bytes. IsGlobalProfile is in profile_record.h.
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/message_box.h"

namespace qx::profiles {

// Creates GLOBAL_METER and sets the minimum concurrent users to 1; counts a change.
void EnableGlobal(net::ConsoleContext& context, const std::string& name);
// Deletes GLOBAL_METER. `editorMaximum` is the number in the editor's maximum field: above 1000
// the user is asked first (Cancel answers 1 and changes nothing) and the maximum becomes 1000
// (DEPTH is already sized for 1000). Counts a change and answers 0.
int DisableGlobal(net::ConsoleContext& context, const std::string& name, long editorMaximum,
                  ::qx::ui::WindowId owner = 0);

// Creates GL_PASSWORD and writes the text zero-padded as segment 1 (at most 127 bytes, cut
// between two characters).
void SetGlobalPassword(net::ConsoleContext& context, const std::string& name,
                       const std::string& text);
// Segment 1 of GL_PASSWORD; empty when it cannot be read.
std::string GetGlobalPassword(net::ConsoleContext& context, const std::string& name);

}  // namespace qx::profiles
