// "DONT_METER_U" ("Users to Exclude from &Metering", command 621): the users the metering server
// does not meter (EXCLUDE_METER). On NDS servers the members are stored by their names from the
// root: "." before each entry.
#pragma once

#include "admin/ui/user_list_dialog.h"

namespace qx::admin::ui {

inline constexpr unsigned kExcludedUsersHelpContext = 139;

class ExcludedUsersDialog : public UserListDialog {
public:
    explicit ExcludedUsersDialog(net::ConsoleContext& context)
        : UserListDialog(context, kExcludeMeterSet, PickerVariant::DontMeter,
                         kExcludedUsersHelpContext) {}

    static constexpr const char* kTemplate = "DONT_METER_U";

protected:
    void Save(qx::ui::Dialog& dialog) override;
};

}  // namespace qx::admin::ui
