// The tracked groups of a profile: the picker offers only groups not tracked yet and closes with
// its message when none is left, a group already in GROUPS joins the list without an error,
// removal asks first; on CHARLIE the NT services library fills the list through the member type
// 0x1111.
#include "tracked_on_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/directory_types.h"
#include "profiles/tracked_groups.h"
#include "profiles/ui/tracked_lists.h"

namespace qx::profiles::ui::testing {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;
using ::qx::ui::MessageIcon;

class TrackedGroups : public TrackedOnNetwork {
protected:
    // Every group of the picker, then the one named chosen with a double click.
    void Pick(const std::string& group, std::vector<std::string>* offered = nullptr) {
        host.AnswerDialog("SELECT_GROUP_TO_TRACK", [group, offered](Dialog& d) {
            if (offered) *offered = ItemsOf(d, 101);
            const int index = d.FindExact(101, -1, group);
            ASSERT_GE(index, 0) << group;
            d.UserDoubleClickItem(101, index);
        });
        AddProfileGroup(*session, *editor, name);
    }
};

TEST_F(TrackedGroups, ThePickerOffersOnlyGroupsNotTracked) {
    Start();
    FillGroupList(*session, *editor, 200, name);
    EXPECT_TRUE(Items(200).empty());
    uint32_t sequence = net::kScanStart;
    EXPECT_EQ(context->store().ScanProperty(context->state().CurrentConnection, name.c_str(),
                                            net::kTypeLicenseProfile, "GROUPS", &sequence, nullptr),
              0);  // created on the first fill

    std::vector<std::string> offered;
    Pick("ACCOUNTING", &offered);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "ACCOUNTING"), offered.end());
    EXPECT_EQ(Items(200), std::vector<std::string>{"ACCOUNTING"});
    EXPECT_TRUE(host.MessageBoxes().empty());

    std::vector<std::string> offeredAgain;
    Pick("SALES", &offeredAgain);
    EXPECT_EQ(offeredAgain.size(), offered.size() - 1);
    EXPECT_EQ(std::find(offeredAgain.begin(), offeredAgain.end(), "ACCOUNTING"),
              offeredAgain.end());

    // Read back from GROUPS, as the editor opens the page.
    FillGroupList(*session, *editor, 200, name);
    std::vector<std::string> listed = Items(200);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"ACCOUNTING", "SALES"}));

    // Track the rest; then the picker closes with its message.
    for (const std::string& group : offeredAgain)
        if (group != "SALES") {
            ASSERT_EQ(AddGroupEntry(*session, *editor, name, group), 1);
        }
    host.ClearRecords();
    AddProfileGroup(*session, *editor, name);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"All Available Groups have been selected."});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Information);
}

TEST_F(TrackedGroups, AGroupAlreadyTrackedJoinsTheListWithoutAnError) {
    Start();
    FillGroupList(*session, *editor, 200, name);
    ASSERT_EQ(AddTrackedGroup(*context, name, "SALES"), 0);  // in GROUPS, not in the list
    const unsigned before = changes();
    EXPECT_EQ(AddGroupEntry(*session, *editor, name, "SALES"), 1);
    EXPECT_TRUE(host.MessageBoxes().empty());
    EXPECT_EQ(Items(200), std::vector<std::string>{"SALES"});
    EXPECT_EQ(changes(), before + 1);

    // A group the server does not have: the error with its code, nothing listed.
    EXPECT_EQ(AddGroupEntry(*session, *editor, name, "NOSUCHGROUP"), 0);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "!ERROR!");
    EXPECT_EQ(host.MessageTexts()[0].rfind("Error [", 0), 0u);
    EXPECT_NE(host.MessageTexts()[0].find("] adding Group [NOSUCHGROUP]."), std::string::npos);
    EXPECT_EQ(Items(200), std::vector<std::string>{"SALES"});
}

TEST_F(TrackedGroups, RemovalAsksFirst) {
    Start();
    FillGroupList(*session, *editor, 200, name);
    ASSERT_EQ(AddGroupEntry(*session, *editor, name, "SALES"), 1);
    host.AnswerMessageBox("Confirm Selected Group Removal?", MessageAnswer::Cancel);
    RemoveProfileGroup(*session, *editor, 200, name);
    EXPECT_EQ(Items(200), std::vector<std::string>{"SALES"});
    EXPECT_EQ(host.MessageBoxes().back().request.caption, "SALES");
    host.AnswerMessageBox("Confirm Selected Group Removal?", MessageAnswer::Ok);
    RemoveProfileGroup(*session, *editor, 200, name);
    EXPECT_TRUE(Items(200).empty());
    FillGroupList(*session, *editor, 200, name);
    EXPECT_TRUE(Items(200).empty());
}

TEST_F(TrackedGroups, OnNtTheLibraryFillsTheListFromGroups) {
    Start(true);
    FillGroupList(*session, *editor, 200, name);
    EXPECT_TRUE(Items(200).empty());
    std::vector<std::string> offered;
    host.AnswerDialog("SELECT_GROUP_TO_TRACK", [&offered](Dialog& d) {
        offered = ItemsOf(d, 101);
        d.UserSelectItem(101, 0);
        d.UserClick(1);
    });
    AddProfileGroup(*session, *editor, name);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(Items(200), std::vector<std::string>{offered[0]});
    editor->ResetList(200);
    FillGroupList(*session, *editor, 200, name);  // through REG_IsObjectInSet, type 0x1111
    EXPECT_EQ(Items(200), std::vector<std::string>{offered[0]});
}

}  // namespace
}  // namespace qx::profiles::ui::testing
