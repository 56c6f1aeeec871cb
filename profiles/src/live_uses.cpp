#include "profiles/live_uses.h"

#include <cstdio>
#include <cstring>

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "profiles/depth_table.h"
#include "profiles/profile_names.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"
#include "profiles/stored_text.h"
#include "strings/string_table.h"

namespace qx::profiles {
namespace {

constexpr std::size_t kFullNameLength = 55;
// The highest number ListQueued accepts; 0x8000 and above mark a free entry, as in
// QueueEntry::Free.
constexpr uint16_t kMaxQueuedConnection = 0x7FFF;
constexpr int kTabsBeforeHiddenPart = 15;
constexpr uint8_t kMaxCheckedOutSegments = 255;

// An entry is live when its connection is logged in now with the login time it carries:
// `compared` bytes of the entry against the connection's login time from month on.
bool SameLogin(const ConnectionFacts& facts, const uint8_t* entryLogin, std::size_t compared) {
    // The connection's login time starts with the year, which the entry lacks, hence index 1. If
    // connection 12 was given up and taken by a later login, the times differ and the old entry is
    // dropped.
    return facts.LoggedIn() && std::memcmp(entryLogin, &facts.loginTime[1], compared) == 0;
}

LiveUse MakeUse(net::ConsoleContext& context, uint16_t connection, ConnectionFacts facts,
                uint32_t entryObjectId, const uint8_t* login, const uint8_t* since,
                const NtUserNames& ntNames) {
    LiveUse use;
    use.connection = connection;
    ConnectionFacts named = facts;
    if (context.state().IsNDS && entryObjectId != 0) named.objectId = entryObjectId;
    use.user = ShownUserName(context, named, ntNames);
    use.line = UseLine(connection, use.user);
    use.facts = std::move(facts);
    std::memcpy(use.loginTime.data(), login, use.loginTime.size());
    std::memcpy(use.since.data(), since, use.since.size());
    return use;
}

}  // namespace

std::string UseLine(uint16_t connection, const std::string& user) {
    char head[16];
    std::snprintf(head, sizeof head, "%4d\t", connection);
    std::string line = head + user;
    // Pads short lines with blanks to the fixed width; a longer line is left uncut. Connection 12
    // takes five characters, "  12" and a tab, before the user.
    if (line.size() < kUseLineWidth) line.append(kUseLineWidth - line.size(), ' ');
    return line;
}

std::string TimeText(int year, int month, int day, int hour, int minute) {
    // The month texts are addressed as January's ID plus 0 to 11, so their IDs must be
    // consecutive. A month outside 1 to 12, as in a zeroed entry, gives no name instead of some
    // other text.
    const char* monthName =
        month >= 1 && month <= 12 ? res::LoadText(res::IDS_MONTH_JANUARY + month - 1) : "";
    // Hour 15, minute 7 reads " 3:07pm (15:07)". Noon stays 12 with "pm", and midnight shows as "
    // 0" with "am".
    const int hour12 = hour > 12 ? hour - 12 : hour;
    char text[64];
    std::snprintf(text, sizeof text, "%s %2d, '%2d %2d:%02d%s (%02d:%02d)", monthName, day,
                  year % 100, hour12, minute, hour >= 12 ? "pm" : "am", hour, minute);
    return text;
}

std::string CheckedOutAddress(const CheckedOutEntry& e, bool nt) {
    char text[48];
    if (!nt)
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X:%02X%02X%02X%02X%02X%02X", e.network[0],
                      e.network[1], e.network[2], e.network[3], e.node[0], e.node[1], e.node[2],
                      e.node[3], e.node[4], e.node[5]);
    else if (e.NodeIsIpv4())
        std::snprintf(text, sizeof text, "%03d.%03d.%03d.%03d", e.node[2], e.node[3], e.node[4],
                      e.node[5]);
    else
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", e.node[0], e.node[1],
                      e.node[2], e.node[3], e.node[4], e.node[5]);
    return text;
}

std::string CheckedOutLine(const std::string& user, const CheckedOutEntry& e, bool nt) {
    std::string line = kCheckedOutPrefix + user + "\t[" + CheckedOutAddress(e, nt) + "]";
    // The run of tabs sets the digits that follow apart from the address. The parser skips however
    // many tabs there are, but needs at least the one after the digits.
    line.append(kTabsBeforeHiddenPart, '\t');
    char hidden[16];
    std::snprintf(hidden, sizeof hidden, "%02X%02X%02X%02X\t", e.node[2], e.node[3], e.node[4],
                  e.node[5]);
    return line + hidden + TimeText(e.year, e.month, e.day, e.hour, e.minute);
}

std::vector<LiveUse> ListLiveUses(net::ConsoleContext& context, const std::string& profile,
                                  const NtUserNames& ntNames) {
    std::vector<LiveUse> out;
    const uint16_t maximum =
        std::min<uint16_t>(GetProfileMaximum(context, profile), kDepthMaximumCounted);
    // On NT servers the month, day and hour of the login suffice.
    const std::size_t compared = context.state().IsNT ? 3 : 6;
    const int segments = DepthSegmentCount(maximum);
    for (int n = 1; n <= segments; ++n) {
        net::Segment segment{};
        if (ReadProfileSegment(context, profile, kDepthProperty, uint8_t(n), &segment) != 0)
            continue;
        const int counted = DepthEntriesCounted(maximum, n);
        for (int i = 0; i < counted; ++i) {
            const DepthEntry e = ReadDepthEntry(segment, i);
            if (e.Free()) continue;
            ConnectionFacts facts;
            if (!GetConnectionFacts(context, e.connection, &facts) ||
                !SameLogin(facts, e.loginTime.data(), compared))
                continue;
            out.push_back(MakeUse(context, e.connection, std::move(facts), e.objectId,
                                  e.loginTime.data(), e.useBegan.data(), ntNames));
        }
    }
    return out;
}

int CountLiveUses(net::ConsoleContext& context, const std::string& profile) {
    return static_cast<int>(ListLiveUses(context, profile).size());
}

std::vector<LiveUse> ListQueued(net::ConsoleContext& context, const std::string& profile,
                                const NtUserNames& ntNames) {
    std::vector<LiveUse> out;
    net::Segment segment{};
    if (ReadProfileSegment(context, profile, QueueProperty(context.state()), 1, &segment) != 0)
        return out;
    for (int i = 0; i < kQueueEntries; ++i) {
        const QueueEntry e = ReadQueueEntry(segment, i);
        if (e.connection == 0 || e.connection > kMaxQueuedConnection) continue;
        ConnectionFacts facts;
        if (!GetConnectionFacts(context, e.connection, &facts) ||
            !SameLogin(facts, e.loginTime.data(), e.loginTime.size()))
            continue;
        out.push_back(MakeUse(context, e.connection, std::move(facts), 0, e.loginTime.data(),
                              e.queuedAt.data(), ntNames));
    }
    return out;
}

std::vector<CheckedOutUse> ListCheckedOut(net::ConsoleContext& context,
                                          const std::string& profile) {
    std::vector<CheckedOutUse> out;
    const state::AppState& s = context.state();
    for (int n = 1; n <= kMaxCheckedOutSegments; ++n) {
        net::Segment segment{};
        if (ReadProfileSegment(context, profile, kDepthOutProperty, uint8_t(n), &segment) != 0)
            break;
        for (int i = 0; i < kCheckedOutEntriesPerSegment; ++i) {
            CheckedOutUse use;
            use.entry = ReadCheckedOutEntry(segment, i);
            if (use.entry.Free()) continue;
            if (s.IsNDS) {
                context.nds().MapIdToDistinguishedName(s.CurrentConnection, use.entry.objectId,
                                                       use.user);
            } else {
                char name[48] = {};
                uint16_t type = net::kTypeUser;
                if (context.store().GetObjectName(s.CurrentConnection, use.entry.objectId, name,
                                                  &type) == 0)
                    use.user = name;
            }
            use.line = CheckedOutLine(use.user, use.entry, s.IsNT);
            out.push_back(std::move(use));
        }
    }
    return out;
}

std::string FullNameOf(net::ConsoleContext& context, const std::string& user) {
    net::Segment segment{};
    if (context.store().ReadPropertyValue(context.state().CurrentConnection, user.c_str(),
                                          net::kTypeUser, "IDENTIFICATION", 1, segment.data(),
                                          nullptr, nullptr) != 0)
        return {};
    return FitStoredText(SegmentText(segment, 0, segment.size()), kFullNameLength);
}

}  // namespace qx::profiles
