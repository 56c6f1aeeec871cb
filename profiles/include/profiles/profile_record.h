// The license profile record as far as the reports use it: the profile READ operations, the
// OPTIONS segment, and CreateProfile as the License Registry leaves a new profile (the demo
// data and the tools use it; the profile dialogs build on the same functions).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::profiles {

// IDENTIFICATION4 / QUEUE4 on NDS servers, IDENTIFICATION / QUEUE elsewhere.
const char* IdentificationProperty(const app::AppState& state);
const char* QueueProperty(const app::AppState& state);

inline constexpr size_t kOptionsOwnedOffset = 60;  // int16: licenses owned, 0 or -1 = maximum
inline constexpr size_t kOptionsCostOffset = 62;   // uint16: cost per license

bool IsGlobalProfile(app::ConsoleContext& context, const std::string& name);
// Bytes 0-1 of IDENTIFICATION(4); a missing property is created with maximum 1, minimum 1.
uint16_t GetProfileMaximum(app::ConsoleContext& context, const std::string& name);
uint16_t GetProfileMinimum(app::ConsoleContext& context, const std::string& name);
uint8_t GetQueueHoldTime(app::ConsoleContext& context, const std::string& name);
std::string GetProfileNote(app::ConsoleContext& context, const std::string& name, int which);
uint16_t GetSetAsideMaximum(app::ConsoleContext& context, const std::string& name);
int16_t GetOverflowAlertLevel(app::ConsoleContext& context, const std::string& name);
// Segment 1 of OPTIONS; nullopt when it cannot be read.
std::optional<net::Segment> ReadProfileOptions(app::ConsoleContext& context,
                                               const std::string& name);

// CreateProfile: 1 for an empty name or one that exists ("License Name entered ALREADY
// exists."), 99 for another failure ("Failure to create new License, code [%X]."), 0 done.
int CreateProfile(app::ConsoleContext& context, const std::string& name);

}  // namespace qx::profiles
