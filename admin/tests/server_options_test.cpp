// NLM_OPT_GRID, SELECT_DOMAINS_1 and TZ_DLG on the demo network: the switches and the zone in
// NLM_GRID, DOMAIN_LIST on the NT server CHARLIE.
#include "admin/domain_list.h"
#include "admin/time_zone.h"
#include "admin/ui/domain_picker_dialog.h"
#include "admin/ui/server_options_dialog.h"
#include "admin/ui/time_zone_dialog.h"
#include "admin/ui/user_list_dialog.h"
#include "admin_console.h"

namespace qx::admin::ui::testing {
namespace {

class TimeZoneTest : public AdminConsole {};

// Follows one zone through NLM_GRID twice: each OK writes the grid, and the next opening of the
// dialog has to show what was stored. Offsets count hours behind as positive and hours ahead as
// negative.
TEST_F(TimeZoneTest, IndiaAndACustomOffset) {
    Open();
    EXPECT_FALSE(TimeZoneIsSet(context()));
    // 255 goes with an unset zone and is no hour count, so a caller has to ask TimeZoneIsSet
    // before using the offset.
    EXPECT_EQ(TimeZoneOffset(context()), 255);
    Run(TimeZoneDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Quorumix on Server ALPHA Timezone");
        EXPECT_EQ(d.ItemCount(kZoneCombo), 28);
        EXPECT_EQ(d.ItemCount(kOffsetCombo), 25);
        EXPECT_TRUE(d.IsChecked(kBehindRadio)) << "no zone yet: behind only";
        EXPECT_FALSE(d.IsChecked(kPredefinedRadio));
        d.UserClick(kPredefinedRadio);
        EXPECT_FALSE(d.IsEnabled(kOffsetCombo));
        const int india = d.FindPrefix(kZoneCombo, -1, "India, Indian Time");
        // The index itself is stored in byte 35 of the grid, so the order of the zones in the
        // combo is part of the stored format.
        ASSERT_EQ(india, 20);
        d.UserSelectItem(kZoneCombo, india);
        d.UserClick(1);
    });
    EXPECT_TRUE(TimeZoneIsSet(context()));
    // India is five and a half hours ahead; in whole hours this comes out as -6.
    EXPECT_EQ(TimeZoneOffset(context()), -6);
    Read grid = Segment("NLM_GRID");
    // Byte 40 holds the hours without their sign: 6 here for an offset of -6.
    EXPECT_EQ(grid.data[40], 6);
    EXPECT_EQ(grid.data[36], 1);
    // The dump row starts at byte 32, so 14 (hex for 20, the zone's index) is byte 35, the 01
    // after it is byte 36, set for a predefined zone, and 06 is byte 40.
    EXPECT_NE(Dump().find("20: 01 00 01 14 01 00 00 00 06"), std::string::npos) << Dump();

    Run(TimeZoneDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kPredefinedRadio));
        EXPECT_EQ(d.SelectedIndex(kZoneCombo), 20);
        EXPECT_FALSE(d.IsEnabled(kAheadRadio));
        d.UserClick(kCustomRadio);
        EXPECT_TRUE(d.IsEnabled(kOffsetCombo));
        EXPECT_FALSE(d.IsEnabled(kZoneCombo));
        ASSERT_EQ(d.ItemText(kOffsetCombo, 7), "03:30 Hours");
        d.UserSelectItem(kOffsetCombo, 7);
        // Ahead and then behind: the second click has to clear the first, and the offset saved is
        // the one behind.
        d.UserClick(kAheadRadio);
        d.UserClick(kBehindRadio);
        EXPECT_FALSE(d.IsChecked(kAheadRadio));
        d.UserClick(1);
    });
    grid = Segment("NLM_GRID");
    // With a custom offset byte 35 holds the index in the offset combo instead, and the 0 in byte
    // 36 tells the two apart.
    EXPECT_EQ(grid.data[35], 7);
    EXPECT_EQ(grid.data[40], 3);
    EXPECT_EQ(grid.data[36], 0);
    // 03:30 behind gives 3: the half hour is dropped here, while for India it led to -6.
    EXPECT_EQ(TimeZoneOffset(context()), 3);
    Run(TimeZoneDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kCustomRadio));
        EXPECT_TRUE(d.IsChecked(kBehindRadio));
        EXPECT_EQ(d.SelectedIndex(kOffsetCombo), 7);
        d.UserClick(2);
    });
}

class ServerOptionsTest : public AdminConsole {};

TEST_F(ServerOptionsTest, NetWareSwitchesKeepTheBytesAroundThem) {
    Open();
    net::Segment grid{};
    // The filler is neither 0 nor 1, so a byte the save leaves alone can be told from one it
    // writes as a cleared or set switch.
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = 0x5A;
    grid[4] = 1;
    grid[16] = 0;
    Write("NLM_GRID", grid);
    Run(ServerOptionsDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Quorumix on Server ALPHA Options");
        EXPECT_TRUE(d.IsChecked(kNoRefreshedCheck));
        EXPECT_FALSE(d.IsEnabled(kNoRefreshedCheck)) << "shown, never changed";
        EXPECT_FALSE(d.IsEnabled(kDomainList));
        EXPECT_FALSE(d.IsEnabled(kAddDomainButton));
        EXPECT_FALSE(d.IsEnabled(kRecordUnmeteredCheck));
        EXPECT_TRUE(d.IsEnabled(kUseQxBlocCheck));
        d.UserClick(kNoDispatchCheck);
        d.UserClick(kNoPingCheck);
        d.UserClick(kUseQxBlocCheck);
        d.UserClick(1);
    });
    const Read after = Segment("NLM_GRID");
    // The first 16 bytes are written as a whole: the filler in bytes 1 to 3 and 5 to 15 becomes 0,
    // byte 4 keeps its 1 and byte 0 gets a newly set switch.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(after.data[i], i == 0 || i == 4 ? 1 : 0) << "byte " << i;
    EXPECT_EQ(after.data[16], 1);
    EXPECT_EQ(after.data[48], 1);
    EXPECT_EQ(after.data[52], 0) << "0x5A is not 1: the box was clear";
    // Past byte 16 only the switches at 48 and 52 are written; the rest, the time zone's bytes 35,
    // 36 and 40 among them, must come through unchanged.
    for (std::size_t i = 17; i < 128; ++i)
        if (i != 48 && i != 52) {
            EXPECT_EQ(after.data[i], 0x5A) << "byte " << i;
        }
    EXPECT_EQ(state().NlmGridBytes, (std::array<uint8_t, 2>{1, 1}));
    EXPECT_EQ(Segment("DOMAIN_LIST").code == 0, false) << "never written on NetWare";
}

class NtServerOptionsTest : public AdminConsole {
protected:
    // The domain list can be edited only on an NT server; on NetWare its controls are disabled.
    void OpenOnCharlie() {
        Open({"/nt", "CHARLIE"});
        ASSERT_TRUE(state().IsNT);
        ASSERT_EQ(state().ServerName, "CHARLIE");
    }
};

TEST_F(NtServerOptionsTest, TheDomainListIsDeletedWhenItIsEmpty) {
    OpenOnCharlie();
    SaveDomainList(context(), {"QUORUMIX", "SALES"});
    ASSERT_EQ(ReadDomainList(context()), (std::vector<std::string>{"QUORUMIX", "SALES"}));
    // Each domain takes a segment of its own, so two names give a first segment with more to
    // follow and a second that ends the list.
    EXPECT_EQ(Segment("DOMAIN_LIST", 1).more, net::kMoreSegments);
    EXPECT_EQ(Segment("DOMAIN_LIST", 2).more, net::kLastSegment);
    Run(ServerOptionsDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_FALSE(d.IsEnabled(kUseQxBlocCheck));
        EXPECT_TRUE(d.IsEnabled(kRecordUnmeteredCheck));
        ASSERT_EQ(d.ItemCount(kDomainList), 2);
        EXPECT_EQ(d.ItemIcon(kDomainList, 0), kDomainIcon);
        while (d.ItemCount(kDomainList) > 0) {
            // The remaining items move up after a delete, so index 0 is valid until the list is
            // empty.
            d.UserSelectItem(kDomainList, 0);
            d.UserClick(kDeleteDomainButton);
        }
        d.UserClick(1);
    });
    EXPECT_NE(Segment("DOMAIN_LIST").code, 0) << "deleted and not created again";
    EXPECT_TRUE(ReadDomainList(context()).empty());
}

TEST_F(NtServerOptionsTest, DomainsAreAddedOnceFromTheNetworkList) {
    OpenOnCharlie();
    std::vector<std::string> offered;
    Run(ServerOptionsDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.AddItem(kDomainList, "QUORUMIXES");  // a listed name that begins with QUORUMIX
        // The answer has to be in place before the Add button is clicked, since that click opens
        // the picker.
        host.AnswerDialog(DomainPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            offered = ListEntries(p, kNetworkList);
            // Index -1 selects every item of the list.
            p.SetItemSelected(kNetworkList, -1, true);
            p.UserClick(1);
        });
        d.UserClick(kAddDomainButton);
        d.UserClick(1);
    });
    ASSERT_FALSE(offered.empty());
    for (const std::string& line : offered) EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    EXPECT_NE(std::find(offered.begin(), offered.end(), "QUORUMIX"), offered.end());
    const std::vector<std::string> stored = ReadDomainList(context());
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "QUORUMIX"), 0)
        << "QUORUMIXES begins with it";
    // QUORUMIX is left out and QUORUMIXES was there before, so the two cancel out and the count
    // equals the number offered.
    EXPECT_EQ(stored.size(), offered.size()) << "the others added, QUORUMIXES kept";
}

// A leading "z" goes together with the character after it, and the text ends at the tab; a line
// without the "z" is kept, and a lone "z" gives an empty name.
TEST(DomainLines, TheLibrarysPrefixAndDataAreCut) {
    EXPECT_EQ(DomainOfLine("zWQUORUMIX\t0001"), "QUORUMIX");
    EXPECT_EQ(DomainOfLine("zDSALES"), "SALES");
    EXPECT_EQ(DomainOfLine("PLAIN"), "PLAIN");
    EXPECT_EQ(DomainOfLine("z"), "");
}

}  // namespace
}  // namespace qx::admin::ui::testing
