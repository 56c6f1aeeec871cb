// The names of a license profile's properties. Two of them change with the server kind: NetWare 4
// servers with NDS keep IDENTIFICATION4 and QUEUE4, NetWare 3 and NT servers IDENTIFICATION and
// QUEUE; every other name is the same on every kind.
#pragma once

#include <cstddef>

#include "state/app_state.h"

namespace qx::profiles {

inline constexpr const char* kIdentificationBindery = "IDENTIFICATION";
inline constexpr const char* kIdentificationNds = "IDENTIFICATION4";
inline constexpr const char* kQueueBindery = "QUEUE";
inline constexpr const char* kQueueNds = "QUEUE4";
inline constexpr const char* kSerialNumProperty = "SERIAL_NUM";  // application note 2
inline constexpr const char* kOptionsProperty = "OPTIONS";
inline constexpr const char* kGlobalMeterProperty = "GLOBAL_METER";
inline constexpr const char* kGlobalPasswordProperty = "GL_PASSWORD";
inline constexpr const char* kGroupsProperty = "GROUPS";
inline constexpr const char* kMemberAttribute = "Member";  // NetWare 4: the tracked groups again
inline constexpr const char* kDepthProperty = "DEPTH";
inline constexpr const char* kDepthOutProperty = "DEPTH_OUT";
// A property of that name met while copying a profile is not copied.
inline constexpr const char* kNullProperty = "NULL";

// At most 20 characters as entered (upper case, blanks made underscores).
inline constexpr std::size_t kMaxLicenseNameLength = 20;
// License and global passwords: at most 127 characters, upper case.
inline constexpr std::size_t kMaxPasswordLength = 127;

// IDENTIFICATION4 / QUEUE4 on NDS servers, IDENTIFICATION / QUEUE elsewhere.
const char* IdentificationProperty(const state::AppState& state);
const char* QueueProperty(const state::AppState& state);

}  // namespace qx::profiles
