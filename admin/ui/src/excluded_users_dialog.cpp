/*
 * Saves the listed users as a user set; on NDS each name first gets a leading dot, which marks it
 * as complete from the tree root.
 */
#include "admin/ui/excluded_users_dialog.h"

namespace qx::admin::ui {

void ExcludedUsersDialog::Save(qx::ui::Dialog& dialog) {
    std::vector<std::string> names = ListEntries(dialog, kUserList);
    if (context_.state().IsNDS)
        for (std::string& name : names) name = "." + name;
    SaveUserSet(context_, kind_, names);
}

}  // namespace qx::admin::ui
