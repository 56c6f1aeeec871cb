// The texts of the local history that the string table does not number.
#pragma once

namespace qx::graphs {

inline constexpr const char* kNoProfilesText = "No License Profiles Found, unable to continue";
inline constexpr const char* kAllocationFailedText =
    "Error allocating %ld bytes, unable to display half hour views";
inline constexpr const char* kHistoryViewerInUseText =
    "The History Viewer is currently in use.  To view the selected output, please Exit the "
    "current viewer instance.";
inline constexpr const char* kNoActivityText =
    "No activity found between %s %d, %04d and %s %d, %04d to Graph.";
inline constexpr const char* kGatheringCaptionText = "Gathering History For License %s";
inline constexpr const char* kMustEnterBothDatesText =
    "You have selected to report by date range, you must enter a Start Date and an End Date.";
inline constexpr const char* kTooManyDaysText =
    "You have selected more than 114 days for your History Graph.  Current capacity for "
    "graphing is 114 days, please adjust your date range to continue.";
// Until the history graph window is part of the console, a gathering with activity ends here.
inline constexpr const char* kHistoryWindowNotAvailableText =
    "The History Graph window is not available in this version of Quorumix.";

}  // namespace qx::graphs
