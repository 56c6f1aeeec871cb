#include "dialog_help.h"

#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::admin::ui {

void ShowDialogHelp(qx::ui::Dialog& dialog, net::ConsoleContext& context, unsigned helpContext) {
    bool shown = false;
    {
        qx::ui::HourglassCursor hourglass(dialog.System());
        shown = dialog.System().ShowHelp("QUORUMIX.HLP", helpContext);
    }
    if (!shown)
        dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE),
                          context.state().Caption, qx::ui::MessageIcon::Error);
}

void ShowRefreshResult(qx::ui::Dialog& dialog, net::ConsoleContext& context, int answer) {
    if (context.state().NlmGridBytes[0] != 0) return;  // NLM_GRID byte 4
    dialog.MessageBox(res::LoadText(answer == 0 ? res::IDS_QUORUMIX_LICENSE_SERVER_REFRESHED
                                                : res::IDS_QUORUMIX_LICENSE_SERVER_NOT),
                      context.state().Caption, qx::ui::MessageIcon::Information);
}

}  // namespace qx::admin::ui
