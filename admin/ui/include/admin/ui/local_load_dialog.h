// "LOCALMUSTLOAD" ("Users Required to Load Local &Windows Metering Module", command 6211): the
// users who must load the local Windows metering module (LOAD_LOCAL) and, in MISC_ITEMS, the
// grace period before the violation action and the actions themselves.
#pragma once

#include "admin/ui/user_list_dialog.h"

namespace qx::admin::ui {

inline constexpr int kGracePeriodEdit = 102;
inline constexpr int kNotifyUsersCheck = 104;
inline constexpr int kDisconnectCheck = 105;
inline constexpr int kWarnUserCheck = 106;
inline constexpr unsigned kLocalLoadHelpContext = 163;

class LocalLoadDialog : public UserListDialog {
public:
    explicit LocalLoadDialog(net::ConsoleContext& context)
        : UserListDialog(context, kLoadLocalSet, PickerVariant::LocalMustLoad,
                         kLocalLoadHelpContext) {}

    static constexpr const char* kTemplate = "LOCALMUSTLOAD";

protected:
    void Fill(qx::ui::Dialog& dialog) override;
    void Save(qx::ui::Dialog& dialog) override;
};

}  // namespace qx::admin::ui
