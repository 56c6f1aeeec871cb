// The help button of the administration dialogs: QUORUMIX.HLP at the dialog's context, and
// text 348 (error icon) when it cannot be shown; the dialog stays open.
#pragma once

#include "net/console_context.h"
#include "ui/dialog.h"

namespace qx::admin::ui {

inline constexpr int kHelpButton = 199;

void ShowDialogHelp(qx::ui::Dialog& dialog, net::ConsoleContext& context, unsigned helpContext);

// After a change the metering server is told to re-read: shows text 291 when it answered 0,
// else 292 (information icon), unless the server's option suppresses these messages.
void ShowRefreshResult(qx::ui::Dialog& dialog, net::ConsoleContext& context, int answer);

}  // namespace qx::admin::ui
