// The tracked files and groups of a license profile as the profile editor's file and group pages
// show them: the lists filled from the profile's properties, the file browser SELECT_LICENSE_FILE
// (QUICK_FN for a path to save to), PROMPT_LWIN_ADD, the rules a file name must meet, and the
// group pickers PROMPT_GROUP_4X / SELECT_GROUP_TO_TRACK. The browser itself (volumes,
// directories, the composed path, BrowseForFile) is console/helpers/volume_browser.h, since the
// METER.LOG path dialog and the print preview's Save To use it too.
#pragma once

#include <string>

#include "console/console_session.h"
#include "ui/dialog.h"

namespace qx::profiles::ui {

// The kind of an editor file list: which property it names and which rules it keeps.
enum class FileKind : int {
    DosWindows = 0,    // FN, list 120
    Macintosh = 1,     // FN_MAC, list 130
    Os2Gui = 2,        // FN_OS2_GUI, list 140
    Os2Command = 3,    // FN_OS2_CMD, list 150
    LocalWindows = 7,  // FN_LWIN, list 4120 (PROMPT_LWIN_ADD, no browser)
    Tracked = 320,     // FN_TRACKED, list 220
    SavePath = 512,    // no property: the browser answers a path (the print preview's Save To)
};

using Session = console::ConsoleSession;

// Fills an editor list from the profile's property of that kind.
void FillFileList(Session& session, ::qx::ui::Dialog& editor, int listId,
                  const std::string& profile, FileKind kind);
// Fills the editor's groups list (200) from GROUPS.
void FillGroupList(Session& session, ::qx::ui::Dialog& editor, int listId,
                   const std::string& profile);

// The editor's "&Add" of a file page: the browser (or PROMPT_LWIN_ADD), then AddFileEntry for
// each chosen file; the page's list is filled again.
void AddProfileFile(Session& session, ::qx::ui::Dialog& editor, const std::string& profile,
                    FileKind kind);
// The rules and the property update for one file name: 1 added, 0 not (a message said why).
int AddFileEntry(Session& session, ::qx::ui::Dialog& owner, const std::string& profile,
                 const std::string& name, FileKind kind);
// The editor's "&Del" of a file page: the selected entries leave the property and the list.
void RemoveProfileFile(Session& session, ::qx::ui::Dialog& editor, int listId,
                       const std::string& profile, FileKind kind);

// The groups page's "&Add" (the picker, then AddGroupEntry) and "&Del".
void AddProfileGroup(Session& session, ::qx::ui::Dialog& editor, const std::string& profile);
int AddGroupEntry(Session& session, ::qx::ui::Dialog& owner, const std::string& profile,
                  const std::string& group);
void RemoveProfileGroup(Session& session, ::qx::ui::Dialog& editor, int listId,
                        const std::string& profile);

}  // namespace qx::profiles::ui
