// The local Windows metering settings kept in MISC_ITEMS: bytes 40-41 the grace period before
// the violation action (minutes, int16), bytes 42-43 the violation actions (bit 0 notify the
// users of significant license usage, bit 1 warn the user, bit 2 disconnect the user). The
// other bytes of MISC_ITEMS belong to other settings and are written back as read.
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::admin {

inline constexpr std::size_t kGracePeriodOffset = 40;
inline constexpr std::size_t kViolationActionsOffset = 42;
// The grace period a new MISC_ITEMS holds (misc_items.h).
inline constexpr int16_t kDefaultGracePeriod = 10;

enum ViolationAction : uint16_t {
    kActionNotifyUsers = 1u << 0,
    kActionWarnUser = 1u << 1,
    kActionDisconnect = 1u << 2,
};

struct LocalLoadSettings {
    int16_t gracePeriod = kDefaultGracePeriod;
    uint16_t actions = 0;
};

// The settings as stored in MISC_ITEMS (created with its defaults when missing: the default
// grace period and no action).
LocalLoadSettings ReadLocalLoadSettings(net::ConsoleContext& context);
// Reads MISC_ITEMS, stores bytes 40-43 and writes it back (more-segments 0).
void SaveLocalLoadSettings(net::ConsoleContext& context, const LocalLoadSettings& settings);

// The number at the start of a text as atoi reads it: leading blanks and tabs, an optional
// sign, the digits up to the first other character; 0 when there are none.
long LeadingNumber(const std::string& text);

}  // namespace qx::admin
