#include "admin/ui/domain_picker_dialog.h"

#include "admin/ui/server_options_dialog.h"
#include "admin/ui/user_list_dialog.h"
#include "net/directory_types.h"
#include "ui/list_window.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

namespace {

constexpr uint8_t kNetworkListSegment = 254;  // the NT variant's list read
constexpr uint16_t kMsNetWorkgroups = 0;      // GetMSNet: workgroups and domains
constexpr std::size_t kWorkBuffer = 256;

}  // namespace

// Drops a leading 'z' with the character after it, and everything from the first tab on:
// "z1SALES\tinfo" becomes "SALES". Other lines are returned unchanged, and a 'z' line of one or
// two characters gives an empty name.
std::string DomainOfLine(const std::string& line) {
    if (line.empty() || line[0] != 'z') return line;
    const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
    return rest.substr(0, rest.find('\t'));
}

void DomainPickerDialog::OnOpen(Dialog& dialog) {
    state::AppState& state = context_.state();
    char work[kWorkBuffer] = {};
    {
        qx::ui::ListWindowAdapter list(dialog, kNetworkList);
        if (state.NtLibraryIsNtVariant) {
            // The library fills the list itself; the list window travels as the object name,
            // with the server kind taken as NT for the call.
            const bool wasNt = state.IsNT;
            state.IsNT = true;
            context_.store().ReadPropertyValue(
                state.CurrentConnection, reinterpret_cast<const char*>(list.Handle()),
                net::kTypeRegistryNetworkList, "", kNetworkListSegment,
                reinterpret_cast<uint8_t*>(work), nullptr, nullptr);
            state.IsNT = wasNt;
        } else {
            context_.nt().GetMSNet(kMsNetWorkgroups, list.Handle(), "", 1, work);
        }
    }
    const std::vector<std::string> lines = ListEntries(dialog, kNetworkList);
    dialog.ResetList(kNetworkList);
    for (const std::string& line : lines) dialog.AddItem(kNetworkList, DomainOfLine(line));
}

void DomainPickerDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    if (id == 1) {
        for (int index : dialog.SelectedIndexes(kNetworkList)) {
            const std::string name = dialog.ItemText(kNetworkList, index);
            // The search starts ahead of the first entry (-1), and a name that it finds is not
            // added again.
            if (owner_.FindPrefix(kDomainList, -1, name) < 0) owner_.AddItem(kDomainList, name);
        }
        dialog.End(1);
    } else if (id == 2) {
        dialog.End(2);
    }
}

}  // namespace qx::admin::ui
