// The license password: the password of the profile object itself, tested and changed through
// the object store (on NetWare 4 servers through the NDS password operations). Entered upper
// case, at most 127 characters; an empty password means the profile has none.
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "ui/message_box.h"

namespace qx::profiles {

// The completion codes that mean the new password repeats a previous one: the bindery's, and
// NDS error -215 (duplicate password). The NT registry answers 1325, a failure like any other.
inline constexpr uint16_t kPasswordNotUnique = 0x89D7;
inline constexpr uint16_t kPasswordNotUniqueNds = 0xFF29;

// ChangeObjectPassword from `oldPassword` (the one the profile was opened with, empty if none) to
// `newPassword`. A repeated password shows "Duplicate of a previous password, not changed.". On
// another failure a NetWare 4 server sets the new password again through the NDS key-pair
// operation; when that fails too, or on another server kind, "Error [%X] occured while
// attempting to reset Password." is shown (caption: the profile name). Answers 0 when the
// password was set, else the code that failed.
uint16_t ChangeLicensePassword(net::ConsoleContext& context, const std::string& name,
                               const std::string& oldPassword, const std::string& newPassword,
                               ::qx::ui::WindowId owner = 0);

}  // namespace qx::profiles
