// Copying a license profile's properties onto another profile of the current server. On NT
// servers one call of the NT services library copies the whole object (REG_RenameObject with
// its copy flag, the store's CopyObject). Elsewhere every property of the source but "NULL" is
// created on the target with the source's flags and security and its segments are copied with
// the more-segments flags read; a set property (GROUPS) gets the source's members added one by
// one, since a server does not let a set's segments be written. On NetWare 4 servers the NetWare 3
// names become IDENTIFICATION4 and QUEUE4 on the target and OPTIONS is not copied, so the copy
// starts with default options.
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"

namespace qx::profiles {

// The target name a source property is copied under on this server kind; null when the
// property is not copied.
const char* CopiedPropertyName(const state::AppState& state, const char* sourceProperty);

// Answers the NT copy's completion code, 0 on the other kinds (their writes are unchecked).
uint16_t CopyProfileProperties(net::ConsoleContext& context, const std::string& source,
                               const std::string& target);

}  // namespace qx::profiles
