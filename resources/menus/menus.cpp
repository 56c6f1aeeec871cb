// The menus of the console's window classes. The main window's commands are grouped by what
// they act on; "&Administration" and "&Reports" are enabled and grayed whole by the
// current-server set-up, and item 799 carries the name of the current log file.
#include "menus/menus.h"

#include "ui/text_case.h"

namespace qx::res {
namespace {

using ui::kMenuRightAligned;
using ui::kMenuSeparator;
using ui::MenuItem;
using ui::MenuTemplate;

// Fills the aggregate by position, so the order text, id, flags, children must match ui::MenuItem.
// The empty child list makes it a leaf.
MenuItem Item(const char* text, int id) { return MenuItem{text, id, ui::kMenuNone, {}}; }
MenuItem Separator() { return MenuItem{"", 0, kMenuSeparator, {}}; }
// Takes the children by value and moves them into the item. A popup has id 0, as a separator does,
// so it cannot be told apart by id and is looked up by its text.
MenuItem Popup(const char* text, std::vector<MenuItem> items) { return MenuItem{text, 0, ui::kMenuNone, std::move(items)}; }
MenuItem RightItem(const char* text, int id) { return MenuItem{text, id, kMenuRightAligned, {}}; }

// The menu test looks popups up by their exact text, ampersand included, so renaming
// "&Administration" breaks that lookup. It also expects a command id to occur once in the whole
// tree, and kCmdLocalMustLoad to stand directly before kCmdExcludeUsers.
const MenuTemplate kQuorumixApp{
    "QuorumixApp",
    {
        Popup("&Server", {
            Item("&Server", kCmdServer),
            Separator(),
            Item("Quorumix Server V&ersion", kCmdServerVersion),
            Item("&Issue Immediate Quorumix Server Update", kCmdServerUpdate),
            Item("Quorumix Server &Options", kCmdServerOptions),
            Item("Quorumix Server Time&zone", kCmdTimezone),
            Separator(),
            Item("E&xit Quorumix", kCmdExit),
        }),
        Popup("&Licenses", {
            Item("&Licenses", kCmdLicenses),
            Item("&Replicate License Profiles", kCmdReplicate),
            Item("Print &License Profiles", kCmdPrintProfiles),
            Separator(),
            Item("&View Online Global Licenses", kCmdOnlineGlobal),
        }),
        Popup("&Administration", {
            Item("&Customize License Messages", kCmdCustomizeMessages),
            Item("Set METER.LOG &Path", kCmdMeterLogPath),
            Item("Set METER.LOG &Archive Rate", kCmdArchiveRate),
            Separator(),
            Item("&License Managers", kCmdLicenseManagers),
            Item("&Users to Notify of Significant License Usage", kCmdNotifyUsers),
            Item("Users Required to Load Local &Windows Metering Module", kCmdLocalMustLoad),
            Item("Users to Exclude from &Metering", kCmdExcludeUsers),
            Separator(),
            Item("Mi&grate Quorumix from Bindery Context to NDS", kCmdMigrateToNds),
            Item("Delete Quorumix from &Bindery Context", kCmdDeleteBinderyContext),
            Item("Set NDS NLM A&dministrator Password", kCmdNdsAdminPassword),
            Item("Set Base NDS Con&text for User/Group Listings", kCmdBaseContext),
        }),
        Popup("&Reports", {
            Item("&Printed Usage Reports", kCmdUsageReports),
            Item("&Recall Report Definition", kCmdRecallReport),
            Item("&Current log file: METER.LOG", kCmdCurrentLogFile),
            Separator(),
            Item("&Graph History Of License", kCmdHistoryGraph),
            Item("Report Global License &Summaries", kCmdGlobalSummaries),
        }),
        Popup("&Help", {
            Item("&Contents", kCmdHelpContents),
            Separator(),
            Item("&About Quorumix...", kCmdAbout),
        }),
    },
};

// Ids in the window menus are plain numbers with meaning only inside their own menu: "&Print" is
// 543 here but 800 in the three menus below, and 999 is "E&xit" here but "&Done" in
// Graph1ViewMenu.
const MenuTemplate kPrintPreviewMenu{
    "PrintPreviewMenu",
    {Popup("&File", {Item("&Print", 543), Item("&Save To...", 548), Separator(), Item("E&xit", 999)})},
};

// "&Done" has a different id in this menu (521), in Graph1ViewMenu (999) and in GLSViewMenu (512),
// so a handler cannot be shared between them by number alone.
const MenuTemplate kHistoryGraphMenu{
    "HistoryGraphMenu",
    {Item("&Done", 521), Item("&Print", 800), Item("Save &As Picture...", 803),
     RightItem("&Change Graphing Maximum", 788)},
};

const MenuTemplate kGraph1ViewMenu{
    "Graph1ViewMenu",
    {Item("&Done", 999), Item("&Print", 800), Item("&Save As...", 803), RightItem("P&revious Day", 801),
     RightItem("&Next Day", 802)},
};

const MenuTemplate kGlsViewMenu{
    "GLSViewMenu",
    {Item("&Done", 512), Item("&Print", 800), RightItem("&View Server List", 551), RightItem("Poll &Again", 514)},
};

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference and the
// pointers in it stay valid. A new template must be entered here too, or FindMenuTemplate cannot
// find it.
const std::vector<const ui::MenuTemplate*>& AllMenuTemplates() {
    static const std::vector<const ui::MenuTemplate*> all = {&kQuorumixApp, &kPrintPreviewMenu, &kHistoryGraphMenu,
                                                             &kGraph1ViewMenu, &kGlsViewMenu};
    return all;
}

// Scans in list order and returns the first match, so two names that differ only in case would
// hide the later one. The caller gets a pointer to a static template and must not delete it; an
// unknown name gives nullptr.
const ui::MenuTemplate* FindMenuTemplate(std::string_view name) {
    for (const auto* m : AllMenuTemplates())
        if (ui::EqualsNoCase(m->name, name)) return m;
    return nullptr;
}

}  // namespace qx::res
