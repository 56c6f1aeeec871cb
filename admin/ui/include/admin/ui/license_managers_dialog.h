// "LP_MGRS" ("&License Managers", command 445, refused to a license profile manager): the users
// who may manage license profiles without supervisor rights (LP_MGRS). On NT servers the NT
// library lists the set's members itself (member type 0x1111 with the list as the member).
#pragma once

#include "admin/ui/user_list_dialog.h"

namespace qx::admin::ui {

inline constexpr unsigned kLicenseManagersHelpContext = 150;
inline constexpr uint16_t kListMembersType = 0x1111;

class LicenseManagersDialog : public UserListDialog {
public:
    explicit LicenseManagersDialog(net::ConsoleContext& context)
        : UserListDialog(context, kLicenseManagersSet, PickerVariant::LicenseManagers,
                         kLicenseManagersHelpContext) {}

    static constexpr const char* kTemplate = "LP_MGRS";

protected:
    void Fill(qx::ui::Dialog& dialog) override;
};

}  // namespace qx::admin::ui
