// The texts the license profile record shows, word for word as the console shows them. These
// messages carry no number in the console's string table, so they live here beside the code
// that shows them.
#pragma once

namespace qx::profiles {

inline constexpr const char* kLicenseNameExistsText = "License Name entered ALREADY exists.";
inline constexpr const char* kCreateFailedText = "Failure to create new License, code [%X].";
inline constexpr const char* kRenameNameInUseText =
    "The name entered is already in use by another License Profile.";
inline constexpr const char* kRenameFailedText = "Failure to rename License, code [%X].";
inline constexpr const char* kDuplicatePasswordText =
    "Duplicate of a previous password, not changed.";
inline constexpr const char* kPasswordResetFailedText =
    "Error [%X] occured while attempting to reset Password.";
inline constexpr const char* kDisableGlobalAbove1000Text =
    "Current Maximum Concurrent User Count is [%d], by disabling the Global License, this "
    "Maximum will be set to 1000; CONTINUE?";

}  // namespace qx::profiles
