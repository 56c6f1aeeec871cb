// The list fillers' text forms on the demo network, read through the object store.
#include <regex>

#include "console/helpers/list_fillers.h"
#include "demo_console.h"
#include "net/directory_types.h"

namespace qx::app::testing {
namespace {

using console::helpers::ListTarget;

// Runs the console's list fillers on the demo network and holds the items they write into a
// dialog's list to exact text patterns. Each test opens the console first and the dialog second,
// since the dialog is owned by the main window, and then passes the session's context to the
// fillers. The profile test first creates its objects straight in the object store that the
// fillers then read.
constexpr int kList = 211;  // a sorted single-selection list of the CSERVER template

class FillersTest : public DemoConsole {
protected:
    void OpenList() {
        dialog = host.Open("CSERVER", procedure, mainWindow().Id());
        dialog->ResetList(kList);
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        for (int i = 0; i < dialog->ItemCount(kList); ++i)
            items.push_back(dialog->ItemText(kList, i));
        return items;
    }
    net::ObjectStore& store() { return session().context().store(); }
    uint16_t conn() { return state().CurrentConnection; }
    // The dialog is finished with the host and freed before the base class tears down. The null
    // check covers a test that stops before OpenList.
    void TearDown() override {
        if (dialog) host.Finish(*dialog);
        dialog.reset();
        DemoConsole::TearDown();
    }
    // Declared before the dialog so that it is destroyed after it, as the dialog is opened with
    // this procedure.
    ui::DialogProcedure procedure;
    std::unique_ptr<ui::Dialog> dialog;
};

TEST_F(FillersTest, UsersInTheDefaultAndTallyForms) {
    OpenConsole();
    OpenList();
    const int count =
        console::helpers::FillUserList(session().context(), ListTarget{*dialog, kList}, "");
    EXPECT_GT(count, 20);
    // Name, tab, then 48 hex digits: 40 zeros and the object's ID in the last 8, so SUPERVISOR
    // with ID 1 ends in 00000001.
    const std::regex form("[A-Z0-9_]+\t0{40}[0-9a-f]{8}");
    for (const std::string& item : Items()) EXPECT_TRUE(std::regex_match(item, form)) << item;
    EXPECT_GE(dialog->FindExact(kList, -1, "SUPERVISOR\t" + std::string(40, '0') + "00000001"), 0);
    EXPECT_EQ(dialog->SelectedIndex(kList), 0);

    console::helpers::FillUserList(session().context(), ListTarget{*dialog, kList},
                                   console::helpers::kUserTallyForm);
    EXPECT_EQ(dialog->ItemCount(kList), count) << "the list is reset first";
    // The tally form puts the ID first: 00000001 and 16 zeros, 24 digits in all.
    EXPECT_GE(dialog->FindExact(kList, -1, "SUPERVISOR\t000000010000000000000000"), 0);
}

TEST_F(FillersTest, ProfilesAndTheirReportForm) {
    OpenConsole();
    ASSERT_EQ(store().CreateObject(conn(), "WORDPERFECT", net::kTypeLicenseProfile, 0, 0x31), 0);
    ASSERT_EQ(store().CreateProperty(conn(), "WORDPERFECT", net::kTypeLicenseProfile,
                                     "IDENTIFICATION", 0, 0x31),
              0);
    // EXCEL gets no property, unlike WORDPERFECT, so the two fillers below differ on it: the first
    // returns 1, the second 2.
    ASSERT_EQ(store().CreateObject(conn(), "EXCEL", net::kTypeLicenseProfile, 0, 0x31), 0);
    ASSERT_EQ(store().CreateObject(conn(), "MONTHLY", net::kTypeReportDefinition, 0, 0x31), 0);
    // The set property has to exist before WORDPERFECT can be added to it as a member.
    ASSERT_EQ(store().CreateProperty(conn(), "MONTHLY", net::kTypeReportDefinition, "LICENSES",
                                     net::kSetPropertyFlags, 0x31),
              0);
    ASSERT_EQ(store().AddObjectToSet(conn(), "MONTHLY", net::kTypeReportDefinition, "LICENSES",
                                     "WORDPERFECT", net::kTypeLicenseProfile),
              0);
    OpenList();

    EXPECT_EQ(console::helpers::FillProfileList(session().context(), ListTarget{*dialog, kList}),
              1);
    EXPECT_EQ(Items(), std::vector<std::string>{"WORDPERFECT"}) << "only profiles with properties";

    EXPECT_EQ(console::helpers::FillReportProfileList(session().context(),
                                                      ListTarget{*dialog, kList}, "MONTHLY"),
              2);
    // 48 zeros come before the ID here, which makes 56 digits after the tab against 48 in the
    // default user form.
    const std::regex form("(EXCEL|WORDPERFECT)\t0{48}[0-9a-f]{8}");
    for (const std::string& item : Items()) EXPECT_TRUE(std::regex_match(item, form)) << item;
    // EXCEL sorts before WORDPERFECT, so a selection that merely fell on the first line would fail
    // the check below.
    const int selected = dialog->SelectedIndex(kList);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(dialog->ItemText(kList, selected).rfind("WORDPERFECT\t", 0), 0u)
        << "the profile in the definition's LICENSES set";
}

TEST_F(FillersTest, NtUsersAndShares) {
    OpenConsole({"/nt", "CHARLIE"});
    ASSERT_TRUE(state().IsNT);
    OpenList();
    EXPECT_GT(console::helpers::FillUserList(session().context(), ListTarget{*dialog, kList},
                                             console::helpers::kUserNtForm),
              20);
    // The NT form leads with the 8-digit ID and has no tab before the name.
    const std::regex ntForm("[0-9a-f]{8}[A-Z0-9_]+");
    for (const std::string& item : Items()) EXPECT_TRUE(std::regex_match(item, ntForm)) << item;

    // Without a dialog there is no list to write to, so the count is the whole result; the call
    // that does fill the list must return the same number.
    const int shares = console::helpers::FillShareList(session().context(), nullptr, 0, true);
    EXPECT_GE(shares, 1);
    EXPECT_EQ(console::helpers::FillShareList(session().context(), dialog.get(), kList, false),
              shares);
    EXPECT_GE(dialog->FindExact(kList, -1, "SYS"), 0);
}

}  // namespace
}  // namespace qx::app::testing
