// The texts the tracked files and groups show, as the console shows them, and the editor's list
// ids of the file and group pages.
#pragma once

#include <string>

#include "console/helpers/volume_browser.h"
#include "profiles/tracked_files.h"
#include "profiles/ui/tracked_lists.h"

namespace qx::profiles::ui::tracked {

inline constexpr const char* kErrorCaption = "!ERROR!";
inline constexpr const char* kNameTooLong =
    "Selected Filename is too long (over 127 characters), Report this to Tech Support.";
inline constexpr const char* kNotDos83 =
    "Filename entered does not conform to the DOS 8.3 format, unable to add.";
inline constexpr const char* kFileMissingCaption = "Selected File does not exist.";
inline constexpr const char* kContinueAddition = "Continue with Selected Filed Addition?";
inline constexpr const char* kAlreadyListed = "Selected File is already listed.";
inline constexpr const char* kConfirmFileRemoval = "Confirm Selected File Removal?";
inline constexpr const char* kConfirmGroupRemoval = "Confirm Selected Group Removal?";
inline constexpr const char* kNoNtService =
    "Selected NT Server does not have Quorumix Service Loaded.   The service is required to "
    "interact with Groups.";
inline constexpr const char* kAllGroupsSelected = "All Available Groups have been selected.";

inline std::string WrongExtensionText(const std::string& name) {
    return "Selected File [" + name + "] MUST either have a '.EXE', '.COM' or '.DLL' extension.";
}
std::string GroupErrorText(unsigned code, const std::string& group);

// The editor's lists: one per file kind, and the groups list.
inline constexpr int kGroupsList = 200;
int FileListId(FileKind kind);

inline FileListKind RecordKind(FileKind kind) { return static_cast<FileListKind>(kind); }
inline console::helpers::BrowserKind BrowserKindOf(FileKind kind) {
    return static_cast<console::helpers::BrowserKind>(kind);
}

// PROMPT_LWIN_ADD's edit and the group prompt's controls.
inline constexpr int kLocalWindowsEdit = 101;
inline constexpr int kGroupPromptEdit = 991;
inline constexpr int kGroupPromptSearch = 420;
inline constexpr int kGroupPickerList = 101;

}  // namespace qx::profiles::ui::tracked
