/*
 * Shows the current profile's global password in an edit field and writes the edited text back
 * when OK is clicked; other commands go to the base dialog procedure.
 */
#include "profiles/ui/global_password_dialog.h"

#include "profiles/profile_global.h"

namespace qx::profiles::ui {

void GlobalPasswordDialog::OnOpen(::qx::ui::Dialog& dialog) {
    dialog.SetCaption(work_.currentProfile);
    dialog.SetText(kGlobalPasswordEdit,
                   GetGlobalPassword(session_.context(), work_.currentProfile));
    dialog.SetFocus(kGlobalPasswordEdit);
}

void GlobalPasswordDialog::OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) {
    if (id == kGlobalPasswordOk && code == ::qx::ui::Notify::Clicked) {
        // The text is stored as typed, so an emptied field passes an empty password on.
        SetGlobalPassword(session_.context(), work_.currentProfile,
                          dialog.Text(kGlobalPasswordEdit));
        dialog.End(1);
        return;
    }
    DialogProcedure::OnCommand(dialog, id, code);
}

}  // namespace qx::profiles::ui
