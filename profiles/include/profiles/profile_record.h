// The license profile record: the read operations every part of the console uses
// (IsGlobalProfile, the limits with the repair of a missing IDENTIFICATION(4), the queue hold
// time, the notes, the set-aside maximum and the overflow alert level) and CreateProfile as the
// License Registry leaves a new profile. The writers and the other properties have headers of
// their own (profile_limits.h, depth_table.h, profile_notes.h, profile_global.h,
// profile_passwords.h, profile_object.h, profile_copy.h, profile_options.h, tracked_files.h,
// tracked_groups.h, use_tables.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"
#include "profiles/profile_names.h"
#include "profiles/profile_options.h"
#include "ui/message_box.h"

namespace qx::profiles {

// True when segment 1 of GLOBAL_METER can be read.
bool IsGlobalProfile(net::ConsoleContext& context, const std::string& name);
// Bytes 0-1 of IDENTIFICATION(4); a missing property is created with maximum 1, minimum 1. On
// NetWare 4 servers a leftover IDENTIFICATION (the NetWare 3 name) is deleted first.
uint16_t GetProfileMaximum(net::ConsoleContext& context, const std::string& name);
// Bytes 126-127, with the same repair.
uint16_t GetProfileMinimum(net::ConsoleContext& context, const std::string& name);
// Byte 2; 0 when the read fails.
uint8_t GetQueueHoldTime(net::ConsoleContext& context, const std::string& name);
// Note 1 (IDENTIFICATION(4) from byte 3) or note 2 (SERIAL_NUM); empty when the read fails.
std::string GetProfileNote(net::ConsoleContext& context, const std::string& name, int which);
// OPTIONS bytes 4-5 when not 0, else bytes 0-1; 0 when OPTIONS cannot be read.
uint16_t GetSetAsideMaximum(net::ConsoleContext& context, const std::string& name);
// OPTIONS bytes 4-5 when not 0, else -1.
int16_t GetOverflowAlertLevel(net::ConsoleContext& context, const std::string& name);

// CreateProfile: 1 for an empty name or one that exists ("License Name entered ALREADY
// exists.", caption the name), 99 for another failure ("Failure to create new License, code
// [%X]."), 0 done: IDENTIFICATION(4) with maximum 1 and minimum 1, and FN, QUEUE(4), DEPTH and
// DEPTH_OUT with one zero segment each.
int CreateProfile(net::ConsoleContext& context, const std::string& name,
                  ::qx::ui::WindowId owner = 0);

}  // namespace qx::profiles
