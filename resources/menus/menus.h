// The console's menus by resource name ("QuorumixApp", "PrintPreviewMenu"), ignoring case.
#pragma once

#include <string_view>
#include <vector>

#include "ui/menu.h"

namespace qx::res {

// Command ids of the main window's menu, named as the console's commands.
enum MainCommand : int {
    kCmdAbout = 104,
    kCmdServer = 105,
    kCmdLicenses = 160,
    kCmdHelpContents = 199,
    kCmdCustomizeMessages = 301,
    kCmdArchiveRate = 303,
    kCmdServerUpdate = 304,
    kCmdMeterLogPath = 305,
    kCmdPrintProfiles = 339,
    kCmdServerVersion = 404,
    kCmdReplicate = 431,
    kCmdOnlineGlobal = 432,
    kCmdServerOptions = 444,
    kCmdLicenseManagers = 445,
    kCmdNotifyUsers = 463,
    kCmdHistoryGraph = 471,
    kCmdGlobalSummaries = 472,
    kCmdExcludeUsers = 621,
    kCmdCurrentLogFile = 799,
    kCmdRecallReport = 883,
    kCmdUsageReports = 887,
    kCmdExit = 999,
    kCmdTimezone = 1489,
    kCmdDeleteBinderyContext = 4210,
    kCmdNdsAdminPassword = 4335,
    kCmdMigrateToNds = 4340,
    kCmdLocalMustLoad = 6211,
    kCmdBaseContext = 7211,
};

const ui::MenuTemplate* FindMenuTemplate(std::string_view name);
const std::vector<const ui::MenuTemplate*>& AllMenuTemplates();

}  // namespace qx::res
