#include "profiles/ui/profile_windows.h"

#include <memory>

#include "profiles/ui/in_use_connections_dialog.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/replicator_dialog.h"

namespace qx::profiles::ui {

// The License Registry is the way into every profile window: the dispatcher's "&Licenses"
// (command 160) runs QLS_1, and the registry runs the name dialog, the password prompt and the
// editor with its sub-dialogs itself.
void RegisterProfileWindows(console::ConsoleSession& session) {
    session.commands().RegisterDialog(LicenseRegistryDialog::kTemplate,
                                      [](console::ConsoleSession& console) {
                                          return std::make_unique<LicenseRegistryDialog>(console);
                                      });
    // The License Profile Replicator (command 431): REPLICATE_LP, on NT servers REPLICATE_LPNT.
    for (const bool nt : {false, true})
        session.commands().RegisterDialog(
            nt ? ReplicatorDialog::kNtTemplate : ReplicatorDialog::kTemplate,
            [nt](console::ConsoleSession& console) {
                return std::make_unique<ReplicatorDialog>(console, nt);
            });
    // The in-use connections of an NT server, which the dispatcher offers after the version.
    session.commands().RegisterDialog(InUseConnectionsDialog::kTemplate,
                                      [](console::ConsoleSession& console) {
                                          return std::make_unique<InUseConnectionsDialog>(console);
                                      });
}

}  // namespace qx::profiles::ui
