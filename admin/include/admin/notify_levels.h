// NOTIFY_HOW: when the users of NOTIFY_USERS are notified of significant license usage and the
// prefix of each notice. Segment 1: bytes 0, 1, 2 the levels 100%, 90% and overflow (1 or 0);
// bytes 20-39, 40-59 and 60-79 the prefixes of those notices, zero-padded, a 20-character
// prefix filling its field without a terminator; every other byte 0.
#pragma once

#include <array>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::admin {

inline constexpr std::size_t kNotifyPrefixSize = 20;
inline constexpr std::size_t kNotifyPrefixOffsets[3] = {20, 40, 60};

enum NotifyLevel { kNotifyAtFull = 0, kNotifyAtNinety = 1, kNotifyAtOverflow = 2 };

struct NotifyLevels {
    std::array<bool, 3> levels{};
    std::array<std::string, 3> prefixes{};
};

// What the dialog shows without NOTIFY_HOW: only "Notify at Overflow".
NotifyLevels DefaultNotifyLevels();

NotifyLevels DecodeNotifyLevels(const net::Segment& segment);
// A zeroed segment with the levels and the first 20 bytes of each prefix.
net::Segment EncodeNotifyLevels(const NotifyLevels& levels);

// Segment 1 of NOTIFY_HOW; the default when it cannot be read.
NotifyLevels ReadNotifyLevels(net::ConsoleContext& context);
// Creates NOTIFY_HOW (item, 0x31) and writes segment 1.
void SaveNotifyLevels(net::ConsoleContext& context, const NotifyLevels& levels);

}  // namespace qx::admin
