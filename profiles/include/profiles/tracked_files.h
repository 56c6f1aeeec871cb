// The tracked-file lists of a license profile, one property per client platform: one entry per
// segment, a zero-terminated name of at most 127 characters. A segment whose first byte is 0 is
// an empty slot left by a removal and is reused by the next addition. A Macintosh entry that
// carries a path is stored with one leading blank, which is never shown.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "net/console_context.h"

namespace qx::profiles {

// The editor's list kinds and their properties.
enum class FileListKind : int {
    DosWindows = 0,    // FN
    Macintosh = 1,     // FN_MAC
    Os2Gui = 2,        // FN_OS2_GUI
    Os2NonGui = 3,     // FN_OS2_CMD
    LocalWindows = 7,  // FN_LWIN
    Tracked = 320,     // FN_TRACKED: use logged without being metered
};

inline constexpr std::size_t kMaxFileEntryLength = 127;

const char* FileListProperty(FileListKind kind);

// The entries as the editor lists them: empty slots left out, a Macintosh entry without its
// leading blank; in segment order.
std::vector<std::string> ReadFileList(net::ConsoleContext& context, const std::string& name,
                                      FileListKind kind);

// ListFull: all 255 segments hold entries; nothing is written.
enum class FileEntryStored { Added, AlreadyListed, TooLong, ListFull };

// Stores `entry` (in its stored form, leading blank included) in the list: an entry longer than
// 127 bytes is refused (TooLong, nothing written: a segment never holds a cut name); an equal
// entry is left alone (AlreadyListed, nothing written); else the last empty slot takes it
// (keeping the more-segments flag it had), or, without one, the last segment is rewritten
// flagged 0xFF and the entry becomes the next segment, flagged 0. A missing property is created
// first. Each write counts a profile change.
FileEntryStored StoreFileEntry(net::ConsoleContext& context, const std::string& name,
                               FileListKind kind, const std::string& entry);

// Empties the first segment that holds `shown` (in the Macintosh list also with a leading
// blank), keeping its more-segments flag, and counts a change. False when none holds it.
bool RemoveFileEntry(net::ConsoleContext& context, const std::string& name, FileListKind kind,
                     const std::string& shown);

}  // namespace qx::profiles
