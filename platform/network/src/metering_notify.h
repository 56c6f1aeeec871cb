// The metering service's notices of significant license usage to the users of NOTIFY_USERS
// (QUORUMIX_ADMIN), at the levels and with the prefixes of NOTIFY_HOW:
//
//   byte 0  100%      the live uses rise to the licensed count (the maximum; for an overflowing
//                     profile its alert level, which takes the licensed count's role);
//   byte 1  90%       they rise to 90 % of it, rounded up;
//   byte 2  overflow  an overflowing profile's uses rise above its alert level (OPTIONS 4-5).
//
// A notice goes out each time a grant brings the uses up to a level — not again while they stay
// there — and one event gives one notice: the highest level it reaches that is switched on (with
// fewer than 10 licenses 90 % and 100 % are the same count). A missing NOTIFY_HOW notifies at
// overflow only, as the console shows it; a profile set not to alert on significant usage
// (OPTIONS 12-13 = -1) gives no notices. Each notice is the level's prefix (bytes 20-39, 40-59,
// 60-79; a blank between it and the text) and the text, cut to a broadcast's 55 characters,
// kept for every station where a listed user is logged in on the server, from station 0.
#pragma once

#include <cstdint>
#include <string>

#include "database.h"

namespace qx::network {

// A station keeps at most this many messages of the server; older ones give way.
inline constexpr int kMaxServerMessagesKept = 64;

enum class UsageLevel { Full = 0, Ninety = 1, Overflow = 2 };  // the byte of NOTIFY_HOW

// The notice's text without its prefix.
std::string UsageNoticeText(UsageLevel level, const std::string& license, int inUse, int licensed);

// Keeps a message from the server (station 0) for the station, the oldest beyond
// kMaxServerMessagesKept dropped.
void KeepServerMessage(Database& db, uint16_t station, const std::string& text);

}  // namespace qx::network
