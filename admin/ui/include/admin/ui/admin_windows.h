// The server administration's one entry point into the console: RegisterAdminWindows registers
// the administration dialogs (CUSTOMIZE_USER_MSGS, LOG_ARCHIVE_OPT, DEF_METER_PATH, LOCALMUSTLOAD,
// NOTIFY_U, DONT_METER_U, LP_MGRS, NLM_OPT_GRID, TZ_DLG) with the console session's command
// registry, so their menu commands open them and other windows can run them by template name. The
// console program calls it once, in its list of the subsystems.
#pragma once

#include "console/console_session.h"

namespace qx::admin::ui {

void RegisterAdminWindows(console::ConsoleSession& session);

}  // namespace qx::admin::ui
