// The profile editor on ALPHA: the leave-field checks of the three limits and their messages,
// Escape after an invalid maximum (nothing written, options still saved), the refresh request
// at closing and what suppresses it, block and overflow stored when the editor closes, and the
// time restrictions of LP_TIME_R.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "net/byte_order.h"
#include "profiles/depth_table.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_notes.h"
#include "profiles/profile_object.h"
#include "profiles/profile_options.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"
#include "profiles/ui/profile_editor.h"
#include "profiles/ui/profile_window_texts.h"
#include "profiles/ui/time_restrictions_dialog.h"
#include "registry_on_network.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;

constexpr const char* kRefreshed = "Quorumix License Server Refreshed.";

class EditorOnAlpha : public testing::RegistryOnNetwork {
protected:
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        Start();
        ASSERT_EQ(CreateProfile(c(), "WORD"), 0);
    }
    ProfileOptions Options(const std::string& name = "WORD") {
        const auto read = ReadProfileOptions(c(), name);
        EXPECT_TRUE(read.has_value());
        return ProfileOptions{read.value_or(net::Segment{})};
    }
};

// Typing into a field and leaving it for the "&Password" button (on the frame, always
// visible); the notes, the licenses owned and the cost are typed on their own page.
void Leave(Dialog& d, int field, const std::string& text) {
    if (field == kNote1Edit || field == kNote2Edit || field == kOwnedEdit || field == kCostEdit)
        d.UserChoosePage(kPageNotesCosts);
    d.UserFocus(field);
    d.UserType(field, text);
    d.UserFocus(kPasswordButton);
}

struct LimitCase {
    bool global;
    int field;
    const char* maximum;  // put into the maximum field first (written when valid)
    const char* typed;
    const char* message;  // nullptr: accepted
    int beeps;
};

TEST_F(EditorOnAlpha, LeavingALimitChecksItAndWritesOnlyAValidValue) {
    const LimitCase cases[] = {
        {false, kMaximumEdit, "5", "1200", kMaximumRangeText, 0},
        {false, kMaximumEdit, "5", "12a", kDigitsOnlyText, 1},
        {false, kMaximumEdit, "5", "", kValueRequiredText, 0},
        {false, kMaximumEdit, "5", "1000", nullptr, 0},
        {true, kMaximumEdit, "5", "1200", nullptr, 0},
        {true, kMaximumEdit, "5", "65001", kGlobalMaximumRangeText, 0},
        {false, kQueueHoldEdit, "5", "30", nullptr, 0},
        {false, kQueueHoldEdit, "5", "31", kQueueHoldRangeText, 0},
        {false, kQueueHoldEdit, "5", "ab", kDigitsOnlyText, 2},
        {false, kQueueHoldEdit, "5", "0", nullptr, 0},
        {true, kMinimumEdit, "8", "9", kMinimumAboveMaximumText, 0},
        {true, kMinimumEdit, "8", "8", nullptr, 0},
        {true, kMinimumEdit, "2000", "1500", kMaximumRangeText, 0},
    };
    for (const LimitCase& t : cases) {
        SCOPED_TRACE(std::string(t.typed) + " in " + std::to_string(t.field));
        const std::string name = t.global ? "GLOBAL" : "WORD";
        if (t.global && !IsGlobalProfile(c(), name)) {
            ASSERT_EQ(CreateProfile(c(), name), 0);
            EnableGlobal(c(), name);
        }
        host.ClearRecords();
        EditProfile(name, [&](Dialog& d) {
            Leave(d, kMaximumEdit, t.maximum);
            const uint16_t maximum = GetProfileMaximum(c(), name);
            const uint16_t minimum = GetProfileMinimum(c(), name);
            const uint8_t hold = GetQueueHoldTime(c(), name);
            host.ClearRecords();
            Leave(d, t.field, t.typed);
            if (t.message) {
                ASSERT_EQ(host.MessageTexts(), (std::vector<std::string>{t.message}));
                EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
                EXPECT_EQ(d.Focus(), t.field);
                EXPECT_EQ(GetProfileMaximum(c(), name), maximum);
                EXPECT_EQ(GetProfileMinimum(c(), name), minimum);
                EXPECT_EQ(GetQueueHoldTime(c(), name), hold);
                d.UserType(t.field, t.field == kMaximumEdit ? t.maximum : "0");
            } else {
                EXPECT_TRUE(host.MessageTexts().empty()) << host.MessageTexts()[0];
                const long value = std::stol(t.typed);
                const long stored = t.field == kMaximumEdit   ? GetProfileMaximum(c(), name)
                                    : t.field == kMinimumEdit ? GetProfileMinimum(c(), name)
                                                              : GetQueueHoldTime(c(), name);
                EXPECT_EQ(stored, value);
            }
            EXPECT_EQ(host.Beeps(), t.beeps);
            d.UserEscape();
        });
    }
    // The global 1200 sized DEPTH to the 1000 users a server serves at most: 125 segments.
    EXPECT_EQ(Segments("GLOBAL", kDepthProperty).size(), 125u);
}

TEST_F(EditorOnAlpha, EscapeAfterAnInvalidMaximumWritesNoLimitButSavesTheOptions) {
    EditProfile("WORD", [](Dialog& d) {
        d.UserClick(kDoNotAlert);
        d.UserFocus(kMaximumEdit);
        d.UserType(kMaximumEdit, "1200");
        d.UserEscape();
    });
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 1);
    EXPECT_TRUE(Options().DoNotAlert());
    // The alert switch counted a change: the metering server was asked to reload.
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{kRefreshed}));
}

TEST_F(EditorOnAlpha, ARefreshIsSentOnlyAfterACountedChangeAndItsMessageCanBeSuppressed) {
    EditProfile("WORD", [](Dialog& d) {
        Leave(d, kNote1Edit, "Word processor");
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(GetProfileNote(c(), "WORD", 1), "Word processor");
    EXPECT_EQ(state().ProfileChangeCount, 0u);
    EXPECT_TRUE(host.MessageTexts().empty());

    EditProfile("WORD", [](Dialog& d) {
        Leave(d, kMaximumEdit, "7");
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{kRefreshed}));
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Information);

    host.ClearRecords();
    state().NlmGridBytes[0] = 1;  // "Do Not Display 'Quorumix Server Refreshed' Messages"
    EditProfile("WORD", [](Dialog& d) {
        Leave(d, kMaximumEdit, "8");
        d.UserClick(kEditorOk);
    });
    EXPECT_NE(state().ProfileChangeCount, 0u);
    EXPECT_TRUE(host.MessageTexts().empty());
}

// Blocking keeps the maximum in bytes 0-1; overflow on a blocked profile changes the saved
// maximum, not the live one; each step is stored when the editor closes.
TEST_F(EditorOnAlpha, BlockAndOverflowAreStoredWhenTheEditorCloses) {
    SetProfileMaximum(c(), "WORD", 25);
    const uint16_t limit = state().MaxConnections;
    ASSERT_NE(limit, 0);

    EditProfile("WORD", [](Dialog& d) {
        d.UserClick(kBlockLicense);
        for (int id : {kMaximumEdit, kQueueHoldEdit, kGlobalLicense}) EXPECT_FALSE(d.IsEnabled(id));
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(Options().BlockedMaximum(), 25);
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 0);

    EditProfile("WORD", [](Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kBlockLicense));
        EXPECT_EQ(d.Text(kMaximumEdit), "25");  // the set-aside maximum
        EXPECT_FALSE(d.IsEnabled(kMaximumEdit));
        d.UserClick(kAllowOverflow);
        EXPECT_EQ(d.Text(kAlertLevelEdit), "25");
        d.UserType(kAlertLevelEdit, "3");
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(Options().BlockedMaximum(), limit);
    EXPECT_EQ(Options().OverflowAlertLevel(), 3);
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 0);

    EditProfile("WORD", [](Dialog& d) {
        EXPECT_EQ(d.Text(kMaximumEdit), "3");  // the alert level is the set-aside maximum
        d.UserClick(kAllowOverflow);
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(Options().OverflowAlertLevel(), 0);
    EXPECT_EQ(Options().BlockedMaximum(), 3);  // the old alert level

    EditProfile("WORD", [](Dialog& d) {
        d.UserClick(kBlockLicense);
        EXPECT_TRUE(d.IsEnabled(kMaximumEdit));
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(Options().BlockedMaximum(), 0);
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 3);

    // Overflow on an unblocked profile raises the maximum; every close while it is allowed
    // counts a change again.
    EditProfile("WORD", [](Dialog& d) {
        d.UserClick(kAllowOverflow);
        d.UserType(kAlertLevelEdit, "2");
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), limit);
    host.ClearRecords();
    EditProfile("WORD", [](Dialog& d) { d.UserClick(kEditorOk); });
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{kRefreshed}));
}

// A blocked profile unblocked and given a new maximum in the same visit keeps the new one: the
// administrator's last edit stands over the maximum saved while it was blocked; blocked again
// in the same visit, the new one is what blocking saves.
TEST_F(EditorOnAlpha, AMaximumTypedAfterUnblockingStands) {
    struct Case {
        bool blockedAgain;
        uint16_t maximum, saved;
    };
    for (const Case& t : {Case{false, 40, 0}, Case{true, 0, 40}}) {
        SCOPED_TRACE(t.blockedAgain ? "blocked again" : "unblocked");
        SetProfileMaximum(c(), "WORD", 25);
        EditProfile("WORD", [](Dialog& d) {
            d.UserClick(kBlockLicense);
            d.UserClick(kEditorOk);
        });
        ASSERT_EQ(Options().BlockedMaximum(), 25);
        EditProfile("WORD", [&](Dialog& d) {
            d.UserClick(kBlockLicense);
            Leave(d, kMaximumEdit, "40");
            if (t.blockedAgain) d.UserClick(kBlockLicense);
            d.UserClick(kEditorOk);
        });
        EXPECT_EQ(GetProfileMaximum(c(), "WORD"), t.maximum);
        EXPECT_EQ(Options().BlockedMaximum(), t.saved);
    }
}

// Switching Global off above 1000 users stores 1000, and the maximum field shows it (and OK
// keeps it).
TEST_F(EditorOnAlpha, SwitchingGlobalOffAbove1000ShowsTheStored1000) {
    EnableGlobal(c(), "WORD");
    SetProfileMaximum(c(), "WORD", 1200);
    host.SetDefaultAnswer(MessageAnswer::Ok);
    EditProfile("WORD", [&](Dialog& d) {
        ASSERT_EQ(d.Text(kMaximumEdit), "1200");
        d.UserClick(kGlobalLicense);
        EXPECT_FALSE(d.IsChecked(kGlobalLicense));
        EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 1000);
        EXPECT_EQ(d.Text(kMaximumEdit), "1000");
        host.ClearRecords();
        d.UserFocus(kMaximumEdit);
        d.UserFocus(kPasswordButton);
        EXPECT_TRUE(host.MessageTexts().empty()) << "the field holds a valid maximum";
        d.UserClick(kEditorOk);
    });
    EXPECT_FALSE(IsGlobalProfile(c(), "WORD"));
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 1000);
}

// The licenses owned and the cost are 16-bit numbers: one above 65535 (or not a number) is
// refused as the limits are, and closing then leaves the stored number as it was.
TEST_F(EditorOnAlpha, LicensesOwnedAndCostAbove65535AreRefused) {
    struct Case {
        int field;
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* caption;
        int16_t owned;  // stored after closing
        uint16_t cost;
    };
    const Case cases[] = {
        {kCostEdit, "70000", kOptionNumberRangeText, kCostFieldName, 12, 250},
        {kCostEdit, "-5", kDigitsOnlyText, kCostFieldName, 12, 250},
        {kOwnedEdit, "70000", kOptionNumberRangeText, kOwnedFieldName, 12, 250},
        {kCostEdit, "65535", nullptr, nullptr, 12, 65535},
        {kOwnedEdit, "40000", nullptr, nullptr, static_cast<int16_t>(40000), 250},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.typed) + " in " + std::to_string(t.field));
        ProfileOptions o = LoadOrCreateProfileOptions(c(), "WORD");
        o.SetLicensesOwned(12);
        o.SetCostPerLicense(250);
        WriteProfileOptions(c(), "WORD", o);
        host.ClearRecords();
        EditProfile("WORD", [&](Dialog& d) {
            ASSERT_TRUE(d.IsChecked(kOwnedDifferent));
            Leave(d, t.field, t.typed);
            if (t.message) {
                ASSERT_EQ(host.MessageTexts(), (std::vector<std::string>{t.message}));
                EXPECT_EQ(host.MessageBoxes()[0].request.caption, t.caption);
                EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
                EXPECT_EQ(d.Focus(), t.field);
            } else {
                EXPECT_TRUE(host.MessageTexts().empty()) << host.MessageTexts()[0];
            }
            d.UserClick(kEditorOk);
        });
        EXPECT_EQ(Options().LicensesOwned(), t.owned);
        EXPECT_EQ(Options().CostPerLicense(), t.cost);
    }
    // Shown again as the number stored, not as a negative one.
    EditProfile("WORD", [](Dialog& d) {
        EXPECT_EQ(d.Text(kOwnedEdit), "40000");
        d.UserClick(kEditorOk);
    });
}

// A note too long for its field keeps its whole characters: 70 "é" typed into note 1 (119
// bytes) store 59, and the field shows what was stored.
TEST_F(EditorOnAlpha, ANoteIsCutBetweenCharacters) {
    std::string accents;
    for (int i = 0; i < 70; ++i) accents += "\xC3\xA9";
    const std::string kept = accents.substr(0, 2 * 59);
    EditProfile("WORD", [&](Dialog& d) {
        Leave(d, kNote1Edit, accents);
        EXPECT_EQ(d.Text(kNote1Edit), kept);
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(GetProfileNote(c(), "WORD", 1), kept);
    net::Segment identification{};
    ASSERT_EQ(ReadProfileSegment(c(), "WORD", kIdentificationBindery, 1, &identification), 0);
    EXPECT_EQ(identification[kNote1Offset + kept.size()], 0) << "no first byte of a character";
}

TEST_F(EditorOnAlpha, ASuiteIsListedInItsOwnComboAndAMemberStoresTheSuitesId) {
    ASSERT_EQ(CreateProfile(c(), "OFFICE"), 0);
    EditProfile("OFFICE", [](Dialog& d) {
        d.UserChoosePage(kPageSuiteTime);
        d.UserClick(kSuiteOption);
        EXPECT_TRUE(d.IsChecked(kSuiteMemberRadio));
        d.UserClick(kSuiteOfApplicationsRadio);
        EXPECT_TRUE(d.IsChecked(kSuiteOfApplicationsRadio));
        EXPECT_FALSE(d.IsChecked(kSuiteMemberRadio));
        EXPECT_FALSE(d.IsEnabled(kSuiteCombo));
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(Options("OFFICE").Suite(), profiles::kSuiteOfApplications);
    EditProfile("WORD", [](Dialog& d) {
        ASSERT_EQ(d.ItemCount(kSuiteCombo), 1);
        EXPECT_EQ(d.ItemText(kSuiteCombo, 0), "OFFICE");
        d.UserChoosePage(kPageSuiteTime);
        d.UserClick(kSuiteOption);
        d.UserSelectItem(kSuiteCombo, 0);
        d.UserClick(kEditorOk);
    });
    uint32_t office = 0;
    ASSERT_EQ(c().store().GetObjectID(state().CurrentConnection, "OFFICE", net::kTypeLicenseProfile,
                                      &office),
              0);
    EXPECT_EQ(Options().Suite(), office);
    EditProfile("WORD", [](Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kSuiteMemberRadio));
        EXPECT_EQ(d.SelectedIndex(kSuiteCombo), 0);
        d.UserClick(kEditorOk);
    });
    EditProfile("OFFICE", [](Dialog& d) {
        EXPECT_EQ(d.ItemCount(kSuiteCombo), 1);  // a suite lists itself
        d.UserClick(kEditorOk);
    });
}

// Saturday 23:00 is bit 167, the top bit of byte 120; clicks left of the grid or below it do
// nothing, and Cancel leaves the bytes as they were.
TEST_F(EditorOnAlpha, TheTimeGridTogglesTheBitUnderTheClick) {
    const TimeGrid grid = TimeGrid::ForScreen(96);
    const ::qx::ui::Point saturday23{TimeGrid::kLeft + 6 * grid.columnWidth + 3,
                                     TimeGrid::kTop + 23 * grid.rowHeight + 3};
    host.AnswerDialog(TimeRestrictionsDialog::kTemplate, [&](Dialog& d) {
        EXPECT_EQ(d.Caption(), "Time Restrictions for License Profile WORD");
        d.UserMouseDown({TimeGrid::kLeft - 1, 60});
        d.UserMouseDown({100, TimeGrid::kTop + 24 * grid.rowHeight});
        d.UserMouseDown(saturday23);
        d.UserClick(kTimeRestrictionsHelp);
        d.UserClick(1);
    });
    EditProfile("WORD", [](Dialog& d) {
        d.UserChoosePage(kPageSuiteTime);
        d.UserClick(kTimeRestrictions);
        d.UserClick(kEditorOk);
    });
    ASSERT_EQ(host.HelpRequests().size(), 1u);
    EXPECT_EQ(host.HelpRequests()[0].context, kTimeRestrictionsHelpContext);
    ProfileOptions o = Options();
    EXPECT_EQ(o.bytes[120], 0x80);
    for (std::size_t i = kOptionsTimeOffset; i < 120; ++i) EXPECT_EQ(o.bytes[i], 0) << i;
    EXPECT_EQ(state().ProfileChangeCount, 0u);

    host.AnswerDialog(TimeRestrictionsDialog::kTemplate, [&](Dialog& d) {
        d.UserMouseDown(saturday23);
        d.UserMouseDown({TimeGrid::kLeft + 1, TimeGrid::kTop + 1});
        d.UserClick(2);
    });
    EditProfile("WORD", [](Dialog& d) {
        d.UserChoosePage(kPageSuiteTime);
        d.UserClick(kTimeRestrictions);
        d.UserClick(kEditorOk);
    });
    EXPECT_EQ(Options().bytes, o.bytes);
}

// The hour labels of LP_TIME_R stand in one column left of the grid and end before it, and
// the grey ground takes in the labels on both sides, on both geometries.
TEST_F(EditorOnAlpha, TheHourLabelsOfTheTimeGridEndBeforeItAndStandOnItsGround) {
    for (int dpi : {96, 120}) {
        ::qx::ui::headless::HeadlessHost screen{res::ConsoleResources()};
        screen.SetScreen({1280, 1024, dpi, dpi});
        TimeRestrictionsDialog times(*session, "WORD");
        auto dialog = screen.Open(TimeRestrictionsDialog::kTemplate, times);
        const auto paint = screen.PaintDialog(*dialog);
        const TimeGrid grid = TimeGrid::ForScreen(dpi);
        const int right = TimeGrid::kLeft + 7 * grid.columnWidth;
        std::optional<::qx::ui::Rect> ground;
        std::set<int> leftColumn;
        int labels = 0;
        for (const ::qx::ui::DrawCall& c : paint->Calls()) {
            if (c.op == ::qx::ui::DrawCall::Op::FillRect && !ground) ground = c.rect;
            if (c.op != ::qx::ui::DrawCall::Op::TextOut || c.a.y == TimeGrid::kDayNameY) continue;
            ASSERT_TRUE(ground.has_value());
            const int end = c.a.x + paint->TextExtent(c.text).width;
            SCOPED_TRACE(std::to_string(dpi) + " " + c.text);
            if (c.a.x < TimeGrid::kLeft) {
                leftColumn.insert(c.a.x);
                EXPECT_LT(end, TimeGrid::kLeft);
            } else {
                EXPECT_GT(c.a.x, right);
            }
            EXPECT_GE(c.a.x, ground->left);
            EXPECT_LE(end, ground->right);
            ++labels;
        }
        EXPECT_EQ(labels, 48) << dpi;
        EXPECT_EQ(leftColumn.size(), 1u) << dpi;
        screen.Finish(*dialog);
    }
}

// A file list of the editor holds one selected entry: a click on the selected entry keeps it
// selected and a click on another moves the selection there, so "&Del" removes the entry the
// user last clicked, and only that one.
TEST_F(EditorOnAlpha, DelRemovesTheEntryLastClickedInAFileList) {
    const struct {
        const char* name;
        std::vector<int> clicks;  // on the list holding A.EXE, B.EXE, C.EXE
        std::vector<std::string> left;
    } cases[] = {
        {"the selected entry (added last) clicked", {2}, {"A.EXE", "B.EXE"}},
        {"one entry, then another", {0, 1}, {"A.EXE", "C.EXE"}},
        {"the same entry three times", {0, 0, 0}, {"B.EXE", "C.EXE"}},
    };
    for (const auto& t : cases) {
        ASSERT_EQ(DeleteProfile(c(), "WORD"), 0);
        ASSERT_EQ(CreateProfile(c(), "WORD"), 0);
        for (const char* file : {"A.EXE", "B.EXE", "C.EXE"})
            host.AnswerDialog("PROMPT_LWIN_ADD", [file](Dialog& d) {
                d.UserType(101, file);
                d.UserClick(1);
            });
        host.AnswerMessageBox("Confirm Selected File Removal?", MessageAnswer::Ok);
        std::vector<std::string> shown;
        EditProfile("WORD", [&](Dialog& d) {
            d.UserChoosePage(kPageLocalWindows);
            for (int i = 0; i < 3; ++i) d.UserClick(kLocalWindowsAdd);
            for (int index : t.clicks) d.UserSelectItem(kLocalWindowsList, index);
            EXPECT_EQ(d.SelectedCount(kLocalWindowsList), 1) << t.name;
            d.UserClick(kLocalWindowsDel);
            for (int i = 0; i < d.ItemCount(kLocalWindowsList); ++i)
                shown.push_back(d.ItemText(kLocalWindowsList, i));
            d.UserClick(kEditorOk);
        });
        EXPECT_EQ(shown, t.left) << t.name;
        std::vector<std::string> stored;
        for (const StoredSegment& s : Segments("WORD", "FN_LWIN"))
            if (s.data[0] != 0) stored.push_back(SegmentText(s.data, 0, s.data.size()));
        EXPECT_EQ(stored, t.left) << t.name;
    }
}

TEST(TimeGrid, BothGeometriesMapPointsToBits) {
    const struct {
        int dpi, x, y, bit;
    } cases[] = {
        {96, 55, 50, 0},     {96, 114, 60, 0},   {96, 115, 50, 24},    {96, 55, 61, 1},
        {96, 474, 313, 167}, {96, 475, 60, -1},  {96, 54, 60, -1},     {96, 60, 314, -1},
        {120, 134, 62, 0},   {120, 135, 63, 25}, {120, 614, 361, 167}, {120, 615, 100, -1},
    };
    for (const auto& t : cases)
        EXPECT_EQ(TimeGrid::ForScreen(t.dpi).BitAt({t.x, t.y}), t.bit)
            << t.dpi << " " << t.x << "," << t.y;
}

}  // namespace
}  // namespace qx::profiles::ui
