/*
 * Changes the current profile's password to the typed text, passing the password held in the
 * shared state as the old one. The dialog closes whether or not the change succeeds.
 */
#include "profiles/ui/license_password_dialog.h"

#include "profiles/profile_passwords.h"

namespace qx::profiles::ui {

void LicensePasswordDialog::OnOpen(::qx::ui::Dialog& dialog) {
    dialog.SetCaption(work_.currentProfile);
    dialog.SetFocus(kLicensePasswordEdit);
}

void LicensePasswordDialog::OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) {
    if (id == 1 && code == ::qx::ui::Notify::Clicked) {
        const std::string typed = dialog.Text(kLicensePasswordEdit);
        // The remembered password follows only a successful change, because the next change has to
        // present the one still in force.
        if (ChangeLicensePassword(session_.context(), work_.currentProfile, work_.currentPassword,
                                  typed, dialog.Id()) == 0)
            work_.currentPassword = typed;
        dialog.End(1);
        return;
    }
    DialogProcedure::OnCommand(dialog, id, code);
}

}  // namespace qx::profiles::ui
