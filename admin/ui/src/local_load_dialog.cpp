/*
 * Adds a grace period and three action check boxes to the user list dialog; they are loaded after
 * the list and saved after it, as one settings record.
 */
#include "admin/ui/local_load_dialog.h"

#include "admin/local_load_settings.h"

namespace qx::admin::ui {

void LocalLoadDialog::Fill(qx::ui::Dialog& dialog) {
    UserListDialog::Fill(dialog);
    const LocalLoadSettings settings = ReadLocalLoadSettings(context_);
    dialog.SetText(kGracePeriodEdit, std::to_string(settings.gracePeriod));
    // Each check box shows one bit of actions; Save builds the value from the same three bits.
    dialog.SetCheck(kNotifyUsersCheck, settings.actions & kActionNotifyUsers);
    dialog.SetCheck(kWarnUserCheck, settings.actions & kActionWarnUser);
    dialog.SetCheck(kDisconnectCheck, settings.actions & kActionDisconnect);
}

void LocalLoadDialog::Save(qx::ui::Dialog& dialog) {
    UserListDialog::Save(dialog);
    LocalLoadSettings settings;
    // At most 47 characters of the edit are looked at, and the number is narrowed to 16 bits.
    settings.gracePeriod =
        static_cast<int16_t>(LeadingNumber(dialog.Text(kGracePeriodEdit).substr(0, 47)));
    settings.actions =
        static_cast<uint16_t>((dialog.IsChecked(kNotifyUsersCheck) ? kActionNotifyUsers : 0) |
                              (dialog.IsChecked(kWarnUserCheck) ? kActionWarnUser : 0) |
                              (dialog.IsChecked(kDisconnectCheck) ? kActionDisconnect : 0));
    SaveLocalLoadSettings(context_, settings);
}

}  // namespace qx::admin::ui
