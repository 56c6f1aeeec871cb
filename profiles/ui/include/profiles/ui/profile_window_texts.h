// The texts the license profile windows show that have no number in the string table, word
// for word as the console shows them.
#pragma once

namespace qx::profiles::ui {

// Keeps the fixed wording as inline compile-time constants, so every source file that includes it
// shares one definition. Most are finished texts to show as they stand. The editor caption and the
// time restrictions caption each hold one %s, so they have to go through a printf-style formatter
// with exactly one string argument first.
inline constexpr const char* kEditorCaptionText = "%s's License Profile";
inline constexpr const char* kAddLicenseCaptionText = "Add New License";
inline constexpr const char* kCopyLicenseCaptionText = "Copy License Profile";
inline constexpr const char* kRenameLicenseCaptionText = "Rename License";
inline constexpr const char* kWrongPasswordText =
    "Incorrect License Password Entered, Access Denied.";
inline constexpr const char* kConfirmDeletionText = "Confirm License Deletion?";
inline constexpr const char* kSetTimeZoneText =
    "A Global License was found and the TimeZone for this server has NOT been set.\n\n"
    "Would you like to set it now?\n\n(You can also set under Administration Menu).";

inline constexpr const char* kValueRequiredText = "A value MUST be entered.";
inline constexpr const char* kDigitsOnlyText = "Only numbers 0 through 9 may be used.";
inline constexpr const char* kGlobalMaximumRangeText = "Value must be in the range of 0 to 65000.";
inline constexpr const char* kMaximumRangeText = "Value must be in the range of 0 to 1000.";
inline constexpr const char* kMinimumAboveMaximumText =
    "Value must be less than or equal to that of Maximum Concurrent Users.";
inline constexpr const char* kQueueHoldRangeText =
    "Value must be in the range of 0 to 30 (minutes), 0 indicates Queueing feature OFF.";
inline constexpr const char* kMaximumFieldName = "Maximum Concurrent Users";
inline constexpr const char* kMinimumFieldName = "Minimum Concurrent Users";
inline constexpr const char* kQueueHoldFieldName = "Queue Hold Time";
// The option numbers stored in 16 bits: licenses owned and the cost per license.
inline constexpr const char* kOptionNumberRangeText = "Value must be in the range of 0 to 65535.";
inline constexpr const char* kOwnedFieldName = "Number of Licenses Owned on this Server";
inline constexpr const char* kCostFieldName = "Average Cost per License ($)";
inline constexpr const char* kConfirmDisableGlobalText = "Confirm Disabling of Global License?";
inline constexpr const char* kNotApplicableText = "n/a";

// The single %s takes the profile name, at the end of the caption.
inline constexpr const char* kTimeRestrictionsCaptionText =
    "Time Restrictions for License Profile %s";

}  // namespace qx::profiles::ui
