// Stand-ins for the tracked files and groups of the editor's pages until their own file
// arrives: the lists stay empty and the buttons do nothing.
#include "profiles/ui/tracked_lists.h"

namespace qx::profiles::ui {

void FillFileList(Session&, ::qx::ui::Dialog&, int, const std::string&, FileKind) {}
void FillGroupList(Session&, ::qx::ui::Dialog&, int, const std::string&) {}
void AddProfileFile(Session&, ::qx::ui::Dialog&, const std::string&, FileKind) {}
int AddFileEntry(Session&, ::qx::ui::Dialog&, const std::string&, const std::string&, FileKind) {
    return 0;
}
void RemoveProfileFile(Session&, ::qx::ui::Dialog&, int, const std::string&, FileKind) {}
void AddProfileGroup(Session&, ::qx::ui::Dialog&, const std::string&) {}
int AddGroupEntry(Session&, ::qx::ui::Dialog&, const std::string&, const std::string&) {
    return 0;
}
void RemoveProfileGroup(Session&, ::qx::ui::Dialog&, int, const std::string&) {}

}  // namespace qx::profiles::ui
