// The user lists' entry forms on an NDS server, on the in-memory bindery with the server taken as
// NDS: the excluded users are listed as "name.context" (the bare name with the base context
// "[Root]") and stored from the root, with a leading "."; NOTIFY_U shows the IDs with their
// bytes reversed.
#include <gtest/gtest.h>

#include <cstdio>

#include "admin/ui/excluded_users_dialog.h"
#include "admin/ui/notify_users_dialog.h"
#include "admin/ui/user_picker_dialog.h"
#include "catalog/console_resources.h"
#include "net/directory_types.h"
#include "testing/fake_bindery.h"
#include "ui/headless/headless_host.h"

namespace qx::admin::ui::testing {
namespace {

// Runs the excluded-users and notify dialogs directly on a headless host, with a fake bindery
// marked as NDS, and checks the text of their entries and the member names they store. The
// constructor prepares the users and replaces the call that adds members, so that each one lands
// in a list the tests compare. Server state such as the base context must be set before a dialog
// runs, since the entries are built from it.
class NdsEntries : public ::testing::Test {
protected:
    NdsEntries() {
        aliceId = bindery.AddObject("ALICE", net::kTypeUser);
        bindery.AddObject("BOB", net::kTypeUser);
        // Takes the place of the real addition: it notes "property:member" and answers 0 for
        // success, so the dialog carries on although the bindery's set does not change.
        bindery.nw.NW_AddObjectToSet = [this](uint16_t, const char*, uint16_t, const char* property,
                                              const char* member, uint16_t) -> uint16_t {
            added.emplace_back(std::string(property) + ":" + member);
            return 0;
        };
        bindery.Context().state().IsNDS = true;
    }

    // Runs DONT_METER_U, inserts every user the picker offers and saves.
    std::vector<std::string> ExcludeEveryone() {
        std::vector<std::string> offered;
        // Only registers the script. It runs inside RunDialog below and registers the picker's
        // script in turn, before the click on Insert. Both fill locals by reference, which works
        // because RunDialog ends before this method returns.
        host.AnswerDialog(ExcludedUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
            host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
                offered = ListEntries(p, kUserList);
                p.SetItemSelected(kUserList, -1, true);
                p.UserClick(1);
            });
            d.UserClick(kInsertButton);
            d.UserClick(1);
        });
        ExcludedUsersDialog procedure(bindery.Context());
        host.RunDialog(ExcludedUsersDialog::kTemplate, procedure, 0);
        return offered;
    }

    qx::testing::FakeBindery bindery;
    qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    std::vector<std::string> added;
    uint32_t aliceId = 0;
};

TEST_F(NdsEntries, ExcludedUsersCarryTheBaseContextAndAreStoredFromTheRoot) {
    bindery.Context().state().BaseContextForLists = "OU=SALES.O=QX";
    EXPECT_EQ(ExcludeEveryone(),
              (std::vector<std::string>{"ALICE.OU=SALES.O=QX", "BOB.OU=SALES.O=QX"}));
    // The stored member is the entry with a "." in front: "ALICE" and the context give
    // "ALICE.OU=SALES.O=QX", stored as ".ALICE.OU=SALES.O=QX".
    EXPECT_EQ(added, (std::vector<std::string>{"EXCLUDE_METER:.ALICE.OU=SALES.O=QX",
                                               "EXCLUDE_METER:.BOB.OU=SALES.O=QX"}));
}

TEST_F(NdsEntries, WithTheRootAsBaseContextTheEntryIsTheBareName) {
    bindery.Context().state().BaseContextForLists = "";
    EXPECT_EQ(ExcludeEveryone(), (std::vector<std::string>{"ALICE", "BOB"}));
    // The leading "." is added on storing even when the entry is the bare name.
    EXPECT_EQ(added, (std::vector<std::string>{"EXCLUDE_METER:.ALICE", "EXCLUDE_METER:.BOB"}));
}

TEST_F(NdsEntries, NotifyEntriesShowTheIdWithItsBytesReversed) {
    std::vector<std::string> entries;
    host.AnswerDialog(NotifyUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        entries = ListEntries(d, kNotifyList);
        // Entry 0 is ALICE, the first user added. BOB stays unselected and so must not appear
        // among the added members.
        d.UserSelectItem(kNotifyList, 0);
        d.UserClick(1);
    });
    NotifyUsersDialog procedure(bindery.Context());
    host.RunDialog(NotifyUsersDialog::kTemplate, procedure, 0);
    char expected[32];
    // Swaps the four bytes end for end: 0x12345678 gives 0x12 + 0x3400 + 0x560000 + 0x78000000 =
    // 0x78563412.
    const uint32_t r = (aliceId >> 24) | ((aliceId >> 8) & 0xFF00u) | ((aliceId << 8) & 0xFF0000u) |
                       (aliceId << 24);
    // The cast matches the "l" in the format, as uint32_t need not be unsigned long. The padding
    // to eight digits matters because the name is found by cutting a fixed length from the end.
    std::snprintf(expected, sizeof expected, "ALICE\t%08lx", static_cast<unsigned long>(r));
    // Stops the test here if the script never ran or the list was empty, before entry 0 is read.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], expected);
    EXPECT_EQ(added, std::vector<std::string>{"NOTIFY_USERS:ALICE"}) << "the name without the ID";
}

}  // namespace
}  // namespace qx::admin::ui::testing
