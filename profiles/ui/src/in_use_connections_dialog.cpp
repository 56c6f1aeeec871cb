#include "profiles/ui/in_use_connections_dialog.h"

#include <cstdio>

#include "profiles/connections.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {

using ::qx::ui::Dialog;
using ::qx::ui::Notify;

void InUseConnectionsDialog::OnOpen(Dialog& dialog) {
    ::qx::ui::HourglassCursor hourglass(dialog.System());
    net::ConsoleContext& context = session_.context();
    dialog.SetTabStops(kInUseList, {10});
    const int wanted = CountNtConnections(context);
    int answered = 0;
    for (uint16_t n = 1; n <= kMaxConnectionNumber && answered < wanted; ++n) {
        ConnectionFacts facts;
        if (!GetConnectionFacts(context, n, &facts)) continue;
        ++answered;
        const std::string name =
            facts.workstation.empty()
                ? std::string(::qx::res::LoadText(::qx::res::IDS_NO_MACHINE_NAME))
                : facts.workstation;
        char line[96];
        std::snprintf(line, sizeof line, "%s...\t%d", name.c_str(), n);
        dialog.AddItem(kInUseList, line);
    }
    if (dialog.ItemCount(kInUseList) > 0) dialog.SelectItem(kInUseList, 0);
}

void InUseConnectionsDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // A double click on a line acts as the default button.
    if (id == kInUseList && code == Notify::DoubleClicked) return dialog.End(1);
    DialogProcedure::OnCommand(dialog, id, code);
}

}  // namespace qx::profiles::ui
