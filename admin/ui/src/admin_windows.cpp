#include "admin/ui/admin_windows.h"

#include <memory>

#include "admin/ui/archive_rate_dialog.h"
#include "admin/ui/customize_messages_dialog.h"
#include "admin/ui/excluded_users_dialog.h"
#include "admin/ui/license_managers_dialog.h"
#include "admin/ui/local_load_dialog.h"
#include "admin/ui/meter_path_dialog.h"
#include "admin/ui/notify_users_dialog.h"
#include "admin/ui/server_options_dialog.h"
#include "admin/ui/time_zone_dialog.h"

namespace qx::admin::ui {
namespace {

template <typename Procedure>
void Register(console::ConsoleSession& session) {
    session.commands().RegisterDialog(Procedure::kTemplate, [](console::ConsoleSession& console) {
        return std::make_unique<Procedure>(console.context());
    });
}

}  // namespace

void RegisterAdminWindows(console::ConsoleSession& session) {
    Register<CustomizeMessagesDialog>(session);  // 301
    Register<ArchiveRateDialog>(session);        // 303
    Register<MeterPathDialog>(session);          // 305, and server selection's question
    Register<LocalLoadDialog>(session);          // 6211
    Register<NotifyUsersDialog>(session);        // 463
    Register<ExcludedUsersDialog>(session);      // 621
    Register<LicenseManagersDialog>(session);    // 445
    Register<ServerOptionsDialog>(session);      // 444
    Register<TimeZoneDialog>(session);           // 1489, and the License Registry's question
}

}  // namespace qx::admin::ui
