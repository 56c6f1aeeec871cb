// The live uses of a license profile, as the active-users windows list them: the entries of
// DEPTH whose connection is logged in now with the login time the entry carries (stale entries
// of a connection that logged out, or out and in again, are never listed), the queued requests
// of QUEUE(4) checked the same way, and the licenses held offline in DEPTH_OUT. Each comes with
// its list line and the times the detail fields show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "profiles/connections.h"
#include "profiles/use_tables.h"

namespace qx::profiles {

// The prefix of a checked-out line.
inline constexpr const char* kCheckedOutPrefix = "OUT\t";
// An active or queued line is padded with blanks to this width.
inline constexpr std::size_t kUseLineWidth = 48;

struct LiveUse {
    uint16_t connection = 0;
    std::string user;  // as shown: NetWare 4 distinguished name, NT user list name
    std::string line;  // "%4d\t%s%s"
    ConnectionFacts facts;
    std::array<uint8_t, 4> loginTime{};  // month, day, hour, minute (from the entry)
    std::array<uint8_t, 4> since{};      // start of the use or of the wait (from the entry)
};

// The live DEPTH entries: segments 1 … ceil(min(maximum, 1000) / 8), only the counted entries
// of the last; a segment that cannot be read is skipped.
std::vector<LiveUse> ListLiveUses(net::ConsoleContext& context, const std::string& profile,
                                  const NtUserNames& ntNames = {});
int CountLiveUses(net::ConsoleContext& context, const std::string& profile);
// The live entries of QUEUE(4) segment 1 (connections 1 to 0x7FFF).
std::vector<LiveUse> ListQueued(net::ConsoleContext& context, const std::string& profile,
                                const NtUserNames& ntNames = {});

struct CheckedOutUse {
    CheckedOutEntry entry;
    std::string user;
    std::string line;  // "OUT\t%s\t[%s]", 15 tabs, "%02X%02X%02X%02X\t%s"
};
// DEPTH_OUT segments 1, 2, … until a read fails; every entry with a user.
std::vector<CheckedOutUse> ListCheckedOut(net::ConsoleContext& context, const std::string& profile);

// The line forms.
std::string UseLine(uint16_t connection, const std::string& user);
std::string CheckedOutAddress(const CheckedOutEntry& entry, bool nt);
std::string CheckedOutLine(const std::string& user, const CheckedOutEntry& entry, bool nt);
// "%s %2d, '%2d %2d:%02d%s (%02d:%02d)": month name, day, two-digit year, the hour on a 12-hour
// clock (0 stays 0), minute, "am" or "pm", the hour on a 24-hour clock and the minute again.
std::string TimeText(int year, int month, int day, int hour, int minute);

// The user's full name for the detail field, cut to 55 bytes between two characters: segment 1
// of the user's IDENTIFICATION (on NetWare 4 servers the same through the object store's NDS
// road).
std::string FullNameOf(net::ConsoleContext& context, const std::string& user);

}  // namespace qx::profiles
