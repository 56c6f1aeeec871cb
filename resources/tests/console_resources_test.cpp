#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "dialogs/dialog_templates.h"
#include "menus/menus.h"
#include "pictures/pictures.h"
#include "ui/help.h"

namespace qx::res {
namespace {

// Walks the controls of every listed template, so a dialog added to AllDialogTemplates is covered
// without a change here.
TEST(DialogTemplates, ControlsHaveUniqueIdsAndLieInsideTheirDialog) {
    for (const auto* t : AllDialogTemplates()) {
        SCOPED_TRACE(t->name);
        std::set<int> ids;
        for (const auto& c : t->controls) {
            // Id -1 marks controls that need no id of their own, such as static labels, and may
            // repeat; any other id may be inserted into the set only once.
            if (c.id != -1) {
                EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
            }
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            // The right edge may touch the border but not cross it: in SELECT_USERS_1 the buttons
            // end at 140 + 52 = 192, within the width of 200.
            EXPECT_LE(c.x + c.width, t->width) << "control " << c.id << " " << c.text;
            EXPECT_LE(c.y + c.height, t->height) << "control " << c.id << " " << c.text;
            // The bound is inclusive: page 0 passes even in a dialog without pages, and a dialog
            // with three pages accepts page 3.
            EXPECT_LE(c.page, static_cast<int>(t->pages.size()));
            // An icon control's text is a picture name, so a misspelled one is caught here.
            if (c.kind == ui::ControlKind::Icon) {
                EXPECT_NE(FindPicture(c.text), nullptr) << c.text;
            }
        }
    }
}

TEST(DialogTemplates, AreFoundByNameIgnoringCase) {
    ASSERT_NE(FindDialogTemplate("CSERVER"), nullptr);
    // Compares pointers: both spellings must reach the same template object, not just equal ones.
    EXPECT_EQ(FindDialogTemplate("cserver"), FindDialogTemplate("CSERVER"));
    EXPECT_NE(FindDialogTemplate("About"), nullptr);
    EXPECT_EQ(FindDialogTemplate("NO_SUCH_DIALOG"), nullptr);
}

TEST(Menus, MainMenuCarriesEveryCommandOnce) {
    const auto* menu = FindMenuTemplate("QuorumixApp");
    ASSERT_NE(menu, nullptr);
    ui::Menu live(*menu);
    // The ids are written as numbers rather than MainCommand names, so renumbering a command in
    // the enum fails here instead of passing unnoticed.
    for (int id : {104, 105, 160, 199, 301, 303, 304, 305, 339,  404,  431,  432,  444,  445,
                   463, 471, 472, 621, 799, 883, 887, 999, 1489, 4210, 4335, 4340, 6211, 7211})
        EXPECT_EQ(live.CountItems(id), 1) << id;
    for (const char* popup : {"&Server", "&Licenses", "&Administration", "&Reports", "&Help"})
        EXPECT_NE(live.FindPopup(popup), nullptr) << popup;
}

TEST(Menus, LocalMustLoadStandsRightBeforeExcludeUsers) {
    const ui::Menu menu(*FindMenuTemplate("QuorumixApp"));
    const auto* admin = menu.FindPopup("&Administration");
    ASSERT_NE(admin, nullptr);
    bool found = false;
    // Writing the bound as i + 1 < size() keeps the look-ahead in range and also copes with an
    // empty list, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < admin->children.size(); ++i) {
        if (admin->children[i + 1].id != kCmdExcludeUsers) continue;
        EXPECT_EQ(admin->children[i].id, kCmdLocalMustLoad);
        found = true;
    }
    // Without this check the test would pass with no comparison made if kCmdExcludeUsers were
    // missing or stood first.
    EXPECT_TRUE(found);
}

TEST(Menus, ClassMenusExistWithTheirRightAlignedItems) {
    // "HISTORYGRAPHMENU" is in capitals on purpose: the template is named "HistoryGraphMenu", so
    // this also exercises the lookup that ignores case.
    for (const char* name :
         {"PrintPreviewMenu", "GLSViewMenu", "HISTORYGRAPHMENU", "Graph1ViewMenu"})
        EXPECT_NE(FindMenuTemplate(name), nullptr) << name;
    ui::Menu history(*FindMenuTemplate("HistoryGraphMenu"));
    ASSERT_NE(history.FindItem(788), nullptr);
    EXPECT_TRUE(history.FindItem(788)->flags & ui::kMenuRightAligned);
}

TEST(Pictures, EveryNameTheConsoleUsesExistsWithASize) {
    for (const char* name : {"UserSortDetail",
                             "UserSortSummary",
                             "LicenseSortDetail",
                             "LicenseSortSummary",
                             "SavingsSummary",
                             "NLMup",
                             "NLMdn",
                             "NTup",
                             "NTdn",
                             "NTno",
                             "NTico",
                             "NVico",
                             "WFWwg",
                             "NWserverR",
                             "LicenseGlobal",
                             "LicenseSingle",
                             "NDSorg",
                             "NDSsrv",
                             "ArrowUp",
                             "DomainGLS",
                             "FileServerOne",
                             "FileServerOneNT",
                             "HistoryGraph",
                             "GlobalGraph",
                             "Graph48",
                             "Clock1",
                             "SRVconico",
                             "SRVresico",
                             "SRVconNTico",
                             "SRVresNTico",
                             "PrintPreico",
                             "GreyOut",
                             "QuorumixApp",
                             "QuorumixBMP",
                             "PrydexBMP",
                             "DOSico",
                             "WINico",
                             "DOGico",
                             "MACico",
                             "OS2GUIico",
                             "OS2CMDico",
                             "OS2CMDTALLico",
                             "CDROMico",
                             "FILESTRico",
                             "GROUPico",
                             "LOGico",
                             "BExit",
                             "BLicenses",
                             "BReplicate",
                             "BChangeServer",
                             "BReports",
                             "BRecallRpt",
                             "BHistoryRpt",
                             "BGLSView",
                             "BGHistoryRpt",
                             "BNLMUpdate"}) {
        const ui::Picture* p = FindPicture(name);
        ASSERT_NE(p, nullptr) << name;
        // A size of 0 is what the loader stores when the SVG tag has no numeric width or height,
        // so these two checks catch such files.
        EXPECT_GT(p->width, 0) << name;
        EXPECT_GT(p->height, 0) << name;
    }
    // Pins exact sizes for two bitmaps, which shows that the numbers come from the SVG and that
    // width and height are not swapped.
    EXPECT_EQ(FindPicture("QuorumixBMP")->width, 534);
    EXPECT_EQ(FindPicture("QuorumixBMP")->height, 161);
    EXPECT_EQ(FindPicture("PrydexBMP")->width, 242);
}

// The contexts the help file lists, in its order.
std::vector<unsigned> HelpContexts(const std::string& dir) {
    std::ifstream index(std::filesystem::path(dir) / "QUORUMIX.HLP");
    std::vector<unsigned> contexts;
    for (std::string line; std::getline(index, line);) {
        unsigned context = 0;
        if (!line.empty() && line[0] != '#' && std::istringstream(line) >> context)
            contexts.push_back(context);
    }
    return contexts;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Help, EveryTopicOfTheHelpFileHasItsPage) {
    const std::string dir = ConsoleResources().HelpDirectory();
    const std::vector<unsigned> contexts = HelpContexts(dir);
    for (unsigned context :
         {0u, 100u, 101u, 103u, 105u, 121u, 122u, 139u, 140u, 141u, 145u, 148u, 150u, 159u, 163u})
        EXPECT_NE(std::find(contexts.begin(), contexts.end(), context), contexts.end()) << context;
    for (unsigned context : contexts)
        EXPECT_TRUE(ui::FindHelpTopic(dir, "QUORUMIX.HLP", context)) << context;
    EXPECT_TRUE(ui::FindHelpTopic(dir, "quorumix.hlp", 0));
    EXPECT_FALSE(ui::FindHelpTopic(dir, "QUORUMIX.HLP", 999999));
    EXPECT_FALSE(ui::FindHelpTopic(dir, "MISSING.HLP", 0));
}

// Every page of the help folder is reached from the contents, and the contents names the menus
// as the menu bar shows them, without their access keys' "&".
TEST(Help, EveryPageIsReachedFromTheContents) {
    namespace fs = std::filesystem;
    const fs::path dir = ConsoleResources().HelpDirectory();
    const std::string contents = FileText(dir / "contents.html");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".html" || name == "contents.html") continue;
        EXPECT_NE(contents.find("href=\"" + name + "\""), std::string::npos) << name;
        EXPECT_NE(FileText(entry.path()).find("href=\"contents.html\""), std::string::npos)
            << name << " leads back to the contents";
    }
    for (const char* menu : {"Server", "Licenses", "Administration", "Reports"}) {
        EXPECT_NE(contents.find(std::string("<th>") + menu + "</th>"), std::string::npos) << menu;
    }
    EXPECT_EQ(contents.find("&amp;"), std::string::npos);
}

// The contents name the main menu's menus as the menu bar shows them: without the "&" that
// marks their access keys.
TEST(Help, TheContentsNameTheMenusWithoutTheirAccessKeyMarkers) {
    const auto contents = ui::FindHelpTopic(ConsoleResources().HelpDirectory(), "QUORUMIX.HLP", 0);
    ASSERT_TRUE(contents);
    std::ifstream in(contents->page);
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(page.empty());
    const ui::MenuTemplate* main = FindMenuTemplate("QuorumixApp");
    ASSERT_NE(main, nullptr);
    for (const ui::MenuItem& menu : main->bar) {
        std::string shown = menu.text;
        std::erase(shown, '&');
        if (shown == "Help") continue;  // the contents do not list the help menu
        EXPECT_NE(page.find("<th>" + shown + "</th>"), std::string::npos) << shown;
    }
    EXPECT_EQ(page.find("<th>&amp;"), std::string::npos) << "an access-key marker shows";
}

}  // namespace
}  // namespace qx::res
