#include "profiles/ui/check_out_dialog.h"

#include <cstdlib>

#include "net/directory_types.h"
#include "profiles/check_out.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {

using ::qx::ui::Dialog;
using ::qx::ui::Notify;
namespace res = ::qx::res;

void CheckOutDialog::OnOpen(Dialog& dialog) {
    ::qx::ui::HourglassCursor hourglass(dialog.System());
    dialog.SetTabStops(kCheckOutList, {10});
    dialog.SetRedraw(kCheckOutList, false);
    for (const ServerConnection& c : ListConnections(session_.context(), ntNames_))
        dialog.AddItem(kCheckOutList, c.line);
    dialog.SetRedraw(kCheckOutList, true);
    // The list allows several selections; the first line is preselected so that OK has something
    // to act on.
    if (dialog.ItemCount(kCheckOutList) > 0) dialog.SetItemSelected(kCheckOutList, 0, true);
}

void CheckOutDialog::CheckOutSelected(Dialog& dialog) {
    net::ConsoleContext& context = session_.context();
    const state::AppState& s = context.state();
    uint32_t profileId = 0;
    context.store().GetObjectID(s.CurrentConnection, profile_.c_str(), net::kTypeLicenseProfile,
                                &profileId);
    for (int index : dialog.SelectedIndexes(kCheckOutList)) {
        const std::string line = dialog.ItemText(kCheckOutList, index);
        const uint16_t number = static_cast<uint16_t>(std::strtol(line.c_str(), nullptr, 10));
        ConnectionFacts facts;
        GetConnectionFacts(context, number, &facts);
        if (CheckOutLicense(context, profile_, profileId, number, facts) != 0) {
            dialog.MessageBox(res::LoadText(res::IDS_CHECK_OUT_NOT_SUPPORTED), s.Caption,
                              ::qx::ui::MessageIcon::Error);
            break;
        }
    }
    dialog.End(1);
}

void CheckOutDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // A double click on a line acts as the default button.
    if (id == kCheckOutList && code == Notify::DoubleClicked) return CheckOutSelected(dialog);
    if (code != Notify::Clicked) return;
    if (id == 1) return CheckOutSelected(dialog);
    if (id == kCheckOutHelp) return;  // no help for this dialog
    DialogProcedure::OnCommand(dialog, id, code);
}

}  // namespace qx::profiles::ui
