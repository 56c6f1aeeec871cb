#include "console/server_selection/server_selection.h"

#include "server_dialog.h"

namespace qx::console::server_selection {

EntryKind KindOfEntry(const std::string& entry) {
    if (entry.size() >= 2 && entry[0] == 'z') {
        if (entry[1] == 'W') return EntryKind::Workgroup;
        if (entry[1] == 'S' || entry[1] == 'U') return EntryKind::NtServer;
    }
    return EntryKind::NetWare;
}

// Drops the prefix, then the tab and what follows, then the part up to the colon:
// "zUDOMAIN:ECHO\t0000" gives "ECHO".
std::string NtServerOfEntry(const std::string& entry) {
    std::string name = entry.size() >= 2 ? entry.substr(2) : std::string();
    name = name.substr(0, name.find('\t'));
    const std::size_t colon = name.find(':');
    if (colon != std::string::npos) name = name.substr(colon + 1);
    return name;
}

std::string DisplayTextOfEntry(const std::string& entry) {
    switch (KindOfEntry(entry)) {
        case EntryKind::Workgroup: {
            const std::string name = entry.substr(2);
            return name.substr(0, name.find('\t'));
        }
        case EntryKind::NtServer: return NtServerOfEntry(entry);
        case EntryKind::NetWare: break;
    }
    return entry.substr(0, entry.find('\t'));
}

ServerSelection::ServerSelection(net::ConsoleContext& context, ServerSelectionHooks hooks)
    : context_(context), hooks_(std::move(hooks)) {}

std::unique_ptr<ui::DialogProcedure> ServerSelection::NewDialog() {
    return std::make_unique<ServerDialog>(*this);
}

int ServerSelection::Run(ui::WindowSystem& system, ui::WindowId owner) {
    // A local object is enough, because the dialog is modal and RunDialog returns after it closes.
    ServerDialog dialog(*this);
    return system.RunDialog(kServerDialogTemplate, dialog, owner);
}

}  // namespace qx::console::server_selection
