#include "admin/ui/license_managers_dialog.h"

#include "admin/admin_object.h"
#include "net/directory_types.h"
#include "ui/list_window.h"

namespace qx::admin::ui {

void LicenseManagersDialog::Fill(qx::ui::Dialog& dialog) {
    const state::AppState& state = context_.state();
    if (!state.IsNT) {
        UserListDialog::Fill(dialog);
        return;
    }
    qx::ui::ListWindowAdapter list(dialog, kUserList);
    context_.store().IsObjectInSet(state.CurrentConnection, net::kAdminObjectName,
                                   net::kTypeAdminObject, kLicenseManagersProperty,
                                   reinterpret_cast<const char*>(list.Handle()), kListMembersType);
}

}  // namespace qx::admin::ui
