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
// The history graph window.
inline constexpr const char* kHistoryWindowCaptionText =
    "Local History for License %s on Server %s";
inline constexpr const char* kHistoryDocumentName = "QUORUMIX Local History document";
inline constexpr const char* kUnableToStartPrintJobText = "Unable to start print job";
inline constexpr const char* kGraphMaximumNotANumberText =
    "The 100% Usage must be a whole number of concurrent users (at most 1000).";
// The global history graph shares the history window's class; its drawing is not built yet.
inline constexpr const char* kGlobalHistoryNotBuiltText =
    "The Global History Graph is not available in this version of Quorumix.";
// Saving a graph as a picture.
inline constexpr const char* kSaveGraphPictureTitle = "Save Graph As Picture";

}  // namespace qx::graphs
