// The writers of a license profile's limits in IDENTIFICATION(4) segment 1: the maximum
// concurrent users (bytes 0-1, which also sizes DEPTH), the queue hold time (byte 2) and the
// minimum concurrent users (bytes 126-127). Each counts a profile change. The readers are in
// profile_record.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/console_context.h"

namespace qx::profiles {

inline constexpr std::size_t kMaximumOffset = 0;        // uint16
inline constexpr std::size_t kQueueHoldOffset = 2;      // uint8, minutes; 0 = queueing off
inline constexpr std::size_t kMinimumOffset = 126;      // uint16
inline constexpr uint16_t kMaximumLimit = 1000;         // a profile that is not global
inline constexpr uint16_t kGlobalMaximumLimit = 65000;  // a global profile
inline constexpr uint8_t kQueueHoldLimit = 30;

// Writes the maximum and sizes DEPTH for it (depth_table.h).
void SetProfileMaximum(net::ConsoleContext& context, const std::string& name, uint16_t maximum);
// Nothing is written when IDENTIFICATION(4) cannot be read.
void SetProfileMinimum(net::ConsoleContext& context, const std::string& name, uint16_t minimum);
// Writes the hold time and makes sure QUEUE(4) exists (a new one gets a zero segment 1).
void SetQueueHoldTime(net::ConsoleContext& context, const std::string& name, uint8_t minutes);

}  // namespace qx::profiles
