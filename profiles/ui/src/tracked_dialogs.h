// The small dialogs behind the file and group pages' "&Add": PROMPT_LWIN_ADD and the group
// pickers PROMPT_GROUP_4X / SELECT_GROUP_TO_TRACK.
#pragma once

#include <optional>
#include <string>

#include "profiles/ui/tracked_lists.h"

namespace qx::profiles::ui::tracked {

// PROMPT_LWIN_ADD: "&OK" hands the typed name to AddFileEntry (the prompt owning its messages).
void RunLocalWindowsAdd(Session& session, ::qx::ui::Dialog& editor, const std::string& profile);

// The group the user chose to track: typed in PROMPT_GROUP_4X (NetWare 4) or picked in
// SELECT_GROUP_TO_TRACK; none after Cancel or when nothing is left to pick.
std::optional<std::string> ChooseGroupToTrack(Session& session, ::qx::ui::Dialog& editor);

}  // namespace qx::profiles::ui::tracked
