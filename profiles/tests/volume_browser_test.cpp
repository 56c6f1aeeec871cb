// The volume browser on the demo network outside the profile editor: BrowseForFile (kind 512)
// answering the typed path or nothing after Cancel; the NT side on CHARLIE — its shares as
// volumes, directories and files through the NT directory query (REG_ReadPropertyValue of type
// 0xAFF1 on METER_PATH) and the query itself kept inside its share.
#include "tracked_on_network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/helpers/volume_browser.h"
#include "profiles/ui/tracked_lists.h"
#include "qxnt.h"

namespace qx::profiles::ui::testing {
namespace {

using ::qx::ui::Dialog;
namespace fs = std::filesystem;
namespace helpers = console::helpers;

class VolumeBrowser : public TrackedOnNetwork {
protected:
    ::qx::ui::Window* OwnerWindow() {
        ::qx::ui::WindowSpec spec;
        spec.className = "BrowserOwnerClass";
        return host.OpenWindow(spec, ownerProcedure);
    }

    // Every entry the NT directory query answers for `pattern`, as (attributes, name).
    std::vector<std::pair<int, std::string>> Query(const std::string& pattern, uint16_t* code) {
        std::vector<std::pair<int, std::string>> entries;
        for (uint8_t segment = 1; entries.size() < 100; segment = 2) {
            uint8_t data[128] = {};
            uint8_t more = 0, flags = 0;
            *code = context->nt().REG_ReadPropertyValue(pattern.c_str(), REG_TYPE_DIRECTORY_QUERY,
                                                        "METER_PATH", segment, data, &more, &flags);
            if (*code != 0) break;
            entries.emplace_back(data[0], reinterpret_cast<const char*>(data + 1));
        }
        return entries;
    }

    ::qx::ui::WindowProcedure ownerProcedure;
};

TEST_F(VolumeBrowser, BrowseForFileAnswersThePathOrNothing) {
    Start();
    ::qx::ui::Window* owner = OwnerWindow();
    ASSERT_NE(owner, nullptr);
    host.AnswerDialog("QUICK_FN", [](Dialog& b) {
        EXPECT_EQ(b.Caption(), "Select Path and Filename to Save To:");
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.FindExact(helpers::kBrowserDirectories, -1, "APPS"));
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.FindExact(helpers::kBrowserDirectories, -1, "WP"));
        // All files are offered.
        EXPECT_NE(b.FindExact(helpers::kBrowserFiles, -1, "README.TXT"), -1);
        b.UserType(helpers::kBrowserFileEdit, b.Text(helpers::kBrowserFileEdit) + "\\report.txt");
        b.UserClick(1);
    });
    // The name as typed: the print preview upper-cases a server path, keeps a local one.
    EXPECT_EQ(helpers::BrowseForFile(*context, owner, "Select Path and Filename to Save To:"),
              "SYS:\\APPS\\WP\\report.txt");
    host.AnswerDialog("QUICK_FN", [](Dialog& b) { b.UserClick(2); });
    EXPECT_EQ(helpers::BrowseForFile(*context, owner, "Select Path and Filename to Save To:"), "");
    EXPECT_EQ(helpers::BrowseForFile(*context, nullptr, "no owner"), "");
}

TEST_F(VolumeBrowser, OnNtTheSharesAndTheDirectoryQueryAnswer) {
    Start(true);
    host.AnswerDialog("SELECT_LICENSE_FILE", [](Dialog& b) {
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserVolumes), std::vector<std::string>{"SYS"});
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS");
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.FindExact(helpers::kBrowserDirectories, -1, "APPS"));
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.FindExact(helpers::kBrowserDirectories, -1, "WP"));
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserDirectories), std::vector<std::string>{" [..]"});
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserFiles),
                  (std::vector<std::string>{"WP.EXE", "WPHELP.DLL"}));
        b.UserSelectItem(helpers::kBrowserFiles, 0);
        b.UserClick(1);
    });
    AddProfileFile(*session, *editor, name, FileKind::DosWindows);
    // An NT path is stored as it is.
    EXPECT_EQ(Items(120), std::vector<std::string>{"SYS\\APPS\\WP\\WP.EXE"});

    uint16_t code = 0;
    const auto wp = Query("\\\\CHARLIE\\SYS\\APPS\\WP\\*.*", &code);
    EXPECT_EQ(code, REG_NO_MORE_ITEMS);
    std::vector<std::string> names;
    for (const auto& [attributes, entry] : wp) {
        EXPECT_EQ(attributes & 0x10, 0) << entry;
        names.push_back(entry);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"README.TXT", "WP.EXE", "WPHELP.DLL"}));
    const auto apps = Query("\\\\CHARLIE\\SYS\\APPS\\*.*", &code);
    ASSERT_FALSE(apps.empty());
    for (const auto& [attributes, entry] : apps) EXPECT_EQ(attributes & 0x10, 0x10) << entry;
    EXPECT_EQ(Query("\\\\CHARLIE\\SYS\\APPS\\WP\\*.DLL", &code).size(), 1u);
    // A pattern longer than an object name may be still reaches the server whole.
    const fs::path deep = network() / "servers" / "CHARLIE" / "volumes" / "SYS" / "APPS" /
                          "ACCOUNTING_SYSTEMS" / "GENERAL_LEDGER";
    fs::create_directories(deep);
    std::ofstream(deep / "LEDGER.EXE") << "x";
    const auto ledger =
        Query("\\\\CHARLIE\\SYS\\APPS\\ACCOUNTING_SYSTEMS\\GENERAL_LEDGER\\*.EXE", &code);
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].second, "LEDGER.EXE");

    // Nothing outside the share, nor on a share or server that does not exist.
    for (const char* outside :
         {"\\\\CHARLIE\\SYS\\..\\..\\*.*", "\\\\CHARLIE\\NOSHARE\\*.*", "\\\\NOWHERE\\SYS\\*.*",
          "CHARLIE\\SYS\\*.*", "\\\\ALPHA\\SYS\\*.*"}) {
        SCOPED_TRACE(outside);
        EXPECT_TRUE(Query(outside, &code).empty());
        EXPECT_NE(code, 0);
    }
    // Segment 2 without a segment 1 before it answers nothing.
    uint8_t data[128] = {};
    uint8_t more = 0, flags = 0;
    EXPECT_NE(context->nt().REG_ReadPropertyValue("\\\\CHARLIE\\SYS\\*.*", REG_TYPE_DIRECTORY_QUERY,
                                                  "METER_PATH", 2, data, &more, &flags),
              0);
}

}  // namespace
}  // namespace qx::profiles::ui::testing
