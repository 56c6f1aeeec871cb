// The user lists' entry forms on an NDS server, on the in-memory bindery with the server taken as
// NDS: the excluded users are listed as "name.context" (the bare name with the base context
// "[Root]") and stored from the root, with a leading "."; NOTIFY_U shows the IDs with their
// bytes reversed; the lists are scanned with the base context as the name context, the user's
// own set back after the scan.
#include <gtest/gtest.h>

#include <cstdio>

#include "admin/ui/excluded_users_dialog.h"
#include "admin/ui/notify_users_dialog.h"
#include "admin/ui/user_picker_dialog.h"
#include "catalog/console_resources.h"
#include "net/directory_types.h"
#include "net/testing/recording_nds.h"
#include "testing/fake_bindery.h"
#include "ui/headless/headless_host.h"

namespace qx::admin::ui::testing {
namespace {

class NdsEntries : public ::testing::Test {
protected:
    NdsEntries() {
        // Without an NDS context the store takes the bindery road; the mapping still hears
        // the name-context calls.
        nds->context = false;
        aliceId = bindery.AddObject("ALICE", net::kTypeUser);
        bindery.AddObject("BOB", net::kTypeUser);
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

    // The scans and the name-context calls, in the order they came.
    std::vector<std::string> ScansAndContexts() {
        std::vector<std::string> seen;
        for (const std::string& call : nds->calls)
            if (call.starts_with("SetNameContext") || call == "RestoreCurrentContext" ||
                call == "scan")
                seen.push_back(call);
        return seen;
    }
    void CountScans() {
        bindery.nw.NW_ScanObject = [this, scan = bindery.nw.NW_ScanObject](auto... arguments) {
            nds->calls.emplace_back("scan");
            return scan(arguments...);
        };
    }

    net::testing::RecordingNdsMapping* nds = new net::testing::RecordingNdsMapping;
    qx::testing::FakeBindery bindery{std::unique_ptr<net::NdsMapping>(nds)};
    qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    std::vector<std::string> added;
    uint32_t aliceId = 0;
};

TEST_F(NdsEntries, ExcludedUsersCarryTheBaseContextAndAreStoredFromTheRoot) {
    bindery.Context().state().BaseContextForLists = "OU=SALES.O=QX";
    EXPECT_EQ(ExcludeEveryone(),
              (std::vector<std::string>{"ALICE.OU=SALES.O=QX", "BOB.OU=SALES.O=QX"}));
    EXPECT_EQ(added, (std::vector<std::string>{"EXCLUDE_METER:.ALICE.OU=SALES.O=QX",
                                               "EXCLUDE_METER:.BOB.OU=SALES.O=QX"}));
}

TEST_F(NdsEntries, WithTheRootAsBaseContextTheEntryIsTheBareName) {
    bindery.Context().state().BaseContextForLists = "";
    EXPECT_EQ(ExcludeEveryone(), (std::vector<std::string>{"ALICE", "BOB"}));
    EXPECT_EQ(added, (std::vector<std::string>{"EXCLUDE_METER:.ALICE", "EXCLUDE_METER:.BOB"}));
}

TEST_F(NdsEntries, NotifyEntriesShowTheIdWithItsBytesReversed) {
    std::vector<std::string> entries;
    host.AnswerDialog(NotifyUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        entries = ListEntries(d, kNotifyList);
        d.UserSelectItem(kNotifyList, 0);
        d.UserClick(1);
    });
    NotifyUsersDialog procedure(bindery.Context());
    host.RunDialog(NotifyUsersDialog::kTemplate, procedure, 0);
    char expected[32];
    const uint32_t r = (aliceId >> 24) | ((aliceId >> 8) & 0xFF00u) | ((aliceId << 8) & 0xFF0000u) |
                       (aliceId << 24);
    std::snprintf(expected, sizeof expected, "ALICE\t%08lx", static_cast<unsigned long>(r));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], expected);
    EXPECT_EQ(added, std::vector<std::string>{"NOTIFY_USERS:ALICE"}) << "the name without the ID";
}

TEST_F(NdsEntries, ThePickerScansFromTheBaseContextForTheWholeFill) {
    CountScans();
    for (const char* base : {"OU=SALES.O=QX", ""}) {
        SCOPED_TRACE(base);
        bindery.Context().state().BaseContextForLists = base;
        nds->calls.clear();
        ExcludeEveryone();
        const std::string set = std::string("SetNameContext ") + (*base ? base : "[Root]");
        // ALICE, BOB and the scan's end.
        EXPECT_EQ(ScansAndContexts(),
                  (std::vector<std::string>{set, "scan", "scan", "scan", "RestoreCurrentContext"}));
    }
}

TEST_F(NdsEntries, NotifyListSetsTheBaseContextForEachScanStepOnly) {
    bindery.Context().state().BaseContextForLists = "OU=SALES.O=QX";
    CountScans();
    host.AnswerDialog(NotifyUsersDialog::kTemplate, [&](qx::ui::Dialog& d) { d.UserClick(2); });
    NotifyUsersDialog procedure(bindery.Context());
    host.RunDialog(NotifyUsersDialog::kTemplate, procedure, 0);
    const std::vector<std::string> step = {"SetNameContext OU=SALES.O=QX", "scan",
                                           "RestoreCurrentContext"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), step.begin(), step.end());
    EXPECT_EQ(ScansAndContexts(), expected);
}

TEST_F(NdsEntries, BinderyServersLeaveTheNameContextAlone) {
    bindery.Context().state().IsNDS = false;
    bindery.Context().state().BaseContextForLists = "OU=SALES.O=QX";
    ExcludeEveryone();
    EXPECT_EQ(nds->Count("RestoreCurrentContext"), 0);
    for (const std::string& call : nds->calls) EXPECT_FALSE(call.starts_with("SetNameContext"));
}

}  // namespace
}  // namespace qx::admin::ui::testing
