/*
 * Opens the dialog that picks the log file to report on, on a headless host against a fake
 * bindery. The bindery's file search is replaced by one that walks a list of names, so a test
 * decides what the dialog finds. A choice shows up in three places, which the tests compare: the
 * session's current choice, a flag byte kept on the server, and the menu text passed to a
 * callback.
 */
#include "reports/ui/select_log_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "catalog/console_resources.h"
#include "test_support.h"
#include "testing/fake_bindery.h"
#include "ui/headless/headless_host.h"

namespace qx::reports {
namespace {

using qx::testing::FakeBindery;

struct SelectLogFixture : ::testing::Test {
    void SetUp() override {
        bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "METER_PATH",
                            {qx::testing::TextSegment("SYS:\\SYSTEM")});
        bindery.nw.NW_FileSearchInitialize = [](uint16_t, uint8_t, const char*, uint8_t*, uint16_t*,
                                                uint16_t* sequence, uint8_t*) {
            *sequence = 0;
            return uint16_t{0};
        };
        bindery.nw.NW_FileSearchContinue = [this](uint16_t, uint8_t, uint16_t, uint16_t* sequence,
                                                  uint8_t, const char*, NWFileEntry* entry) {
            // The sequence is the index of the next name. Past the end, or at once when a test has
            // emptied the list, the nonzero code ends the search.
            if (*sequence >= files.size()) return uint16_t{0x89FF};
            std::strcpy(entry->name, files[*sequence].c_str());
            entry->size = 1234;
            // A DOS date: year 1980 + 46, month 12, day 20, which the list shows as Dec 20, 2026.
            entry->lastWriteDate = static_cast<uint16_t>((46 << 9) | (12 << 5) | 20);
            ++*sequence;
            return uint16_t{0};
        };
    }
    // SetUp writes no MISC_ITEMS, and at() throws when the property is absent, so call this after
    // a dialog has stored its choice.
    uint8_t AllFilesByte() const {
        return bindery.Find("QUORUMIX_ADMIN", net::kTypeAdminObject)
            ->properties.at("MISC_ITEMS")[0][20];
    }

    FakeBindery bindery;
    std::vector<std::string> files = {"METER.LOG", "METER.001"};
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    std::string menuText;
};

TEST_F(SelectLogFixture, TickingAllFilesIsKeptOnTheServer) {
    session::ReportSession session(bindery.Context(), "METER.LOG");
    ui::SelectLogDialog procedure(session, [&](const std::string& t) { menuText = t; });
    auto dialog = host.Open(ui::SelectLogDialog::kTemplate, procedure);
    ASSERT_EQ(dialog->ItemCount(ui::kSelectLogList), 2);
    // Both files carry the same date, yet METER.001 comes ahead of METER.LOG: the list does not
    // keep the order of the search.
    EXPECT_EQ(dialog->ItemText(ui::kSelectLogList, 0), "METER.001\tDec 20, 2026\t[1234 bytes]");
    EXPECT_FALSE(dialog->IsChecked(ui::kSelectLogAllFiles));
    dialog->UserClick(ui::kSelectLogAllFiles);
    dialog->UserClick(1);
    EXPECT_EQ(host.Finish(*dialog), 1);
    EXPECT_EQ(AllFilesByte(), 1);
    EXPECT_EQ(session.CurrentChoice(), "*All METER.??? Files Selected*");
    EXPECT_EQ(menuText, "&Current log file: *All METER.??? Files Selected*");

    // Opening again shows the stored choice; a single file chosen now clears the flag.
    session::ReportSession again(bindery.Context(), "METER.LOG");
    ui::SelectLogDialog second(again, [&](const std::string& t) { menuText = t; });
    auto next = host.Open(ui::SelectLogDialog::kTemplate, second);
    EXPECT_TRUE(next->IsChecked(ui::kSelectLogAllFiles));
    next->UserClick(ui::kSelectLogAllFiles);
    // The double click both chooses the file and closes the dialog with 1; no OK click is needed.
    next->UserDoubleClickItem(ui::kSelectLogList, 0);
    EXPECT_EQ(host.Finish(*next), 1);
    EXPECT_EQ(AllFilesByte(), 0);
    EXPECT_EQ(menuText, "&Current log file: METER.001");
}

TEST_F(SelectLogFixture, NoLogFilesClosesWithText386) {
    files.clear();
    session::ReportSession session(bindery.Context(), "METER.LOG");
    int activated = 0;
    ui::SelectLogDialog procedure(
        session, [&](const std::string& t) { menuText = t; }, [&] { ++activated; });
    // No click is posted: the dialog closes itself with 2, and menuText stays as it was.
    EXPECT_EQ(host.RunDialog(ui::SelectLogDialog::kTemplate, procedure, 0), 2);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              "No METER.* log files found, unable to continue.");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Warning);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(menuText, "");
}

}  // namespace
}  // namespace qx::reports
