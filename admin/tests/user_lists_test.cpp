// The four user lists on the demo network: LOCALMUSTLOAD with its MISC_ITEMS bytes, NOTIFY_U,
// DONT_METER_U and LP_MGRS with the picker's variants.
#include "admin/local_load_settings.h"
#include "admin/ui/excluded_users_dialog.h"
#include "admin/ui/license_managers_dialog.h"
#include "admin/ui/local_load_dialog.h"
#include "admin/ui/notify_users_dialog.h"
#include "admin/ui/user_picker_dialog.h"
#include "admin/user_sets.h"
#include "admin_console.h"

namespace qx::admin::ui::testing {
namespace {

// Scripts the user-list dialogs against the demo server and checks both what they show and what
// they leave stored. A test opens the console, may prepare properties directly, then gives Run a
// script that works one dialog's controls. Where that dialog opens the picker, the picker's own
// script is registered before the click on Insert. The properties are then read back raw through
// Segment or as names through ReadUserSet. Several tests run the same dialog again, so that the
// second run starts from what the first one stored.
class UserListsTest : public AdminConsole {
protected:
    // The demo users of ALPHA, by name.
    std::vector<std::string> Users() {
        std::vector<std::string> users;
        // The id is passed by address and kept between calls, so each scan goes on from the user
        // found before. The loop ends at the first nonzero code, and the bound of 1000 stops a
        // scan that never gives one.
        uint32_t id = net::kScanStart;
        net::ScannedObject found;
        for (int i = 0; i < 1000; ++i) {
            if (context().store().ScanObject(state().CurrentConnection, "*", net::kTypeUser, &id,
                                             &found) != 0)
                break;
            users.emplace_back(found.name);
        }
        return users;
    }
    // A demo user other than SUPERVISOR and GUEST.
    std::vector<std::string> Plain() {
        // Keeps the scan order. Callers take entries 0 and 1, so the demo server needs at least
        // two users besides these two names.
        std::vector<std::string> plain;
        for (const std::string& u : Users())
            if (u != "SUPERVISOR" && u != "GUEST") plain.push_back(u);
        return plain;
    }
    // Only the code of the read counts: 0 means the property exists, whatever its bytes are.
    bool HasProperty(const char* property) { return Segment(property).code == 0; }
};

TEST_F(UserListsTest, LocalMustLoadOnAServerWithoutTheAdministrationObject) {
    Open();
    // With the object gone there are no settings to read, so the dialog must open on its defaults,
    // and OK must create the object before it can store anything.
    ASSERT_EQ(context().store().DeleteObject(state().CurrentConnection, "QUORUMIX_ADMIN",
                                             net::kTypeAdminObject),
              0);
    const std::string user = Plain().at(0);
    Run(LocalLoadDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(kGracePeriodEdit), "10");
        EXPECT_FALSE(d.IsChecked(kNotifyUsersCheck));
        EXPECT_FALSE(d.IsChecked(kWarnUserCheck));
        EXPECT_FALSE(d.IsChecked(kDisconnectCheck));
        EXPECT_EQ(d.ItemCount(kUserList), 0);
        // Registered first because the click on Insert below opens the picker, which this script
        // then answers.
        host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            p.UserSelectItem(kUserList, p.FindExact(kUserList, -1, user));
            // Button 1 is OK and button 2 is Cancel, in the picker as in the dialogs.
            p.UserClick(1);
        });
        d.UserClick(kInsertButton);
        EXPECT_EQ(d.ItemCount(kUserList), 1);
        d.UserType(kGracePeriodEdit, "abc");
        d.UserClick(kWarnUserCheck);
        d.UserClick(1);
    });
    EXPECT_EQ(ReadUserSet(context(), "LOAD_LOCAL"), std::vector<std::string>{user});
    const Read misc = Segment("MISC_ITEMS");
    ASSERT_EQ(misc.code, 0) << "the object and MISC_ITEMS were created";
    // The grace period starts at byte 40 and the action bits are in byte 42.
    EXPECT_EQ(misc.data[40], 0) << "\"abc\" is 0";
    EXPECT_EQ(misc.data[42], kActionWarnUser);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("LOAD_LOCAL"), std::string::npos);
    EXPECT_NE(dump.find(user), std::string::npos) << dump;

    // The picker leaves out who is listed already; an empty list removes LOAD_LOCAL but keeps
    // the settings.
    Run(LocalLoadDialog::kTemplate, [&](qx::ui::Dialog& d) {
        // The stored 0 is shown as it is. The default of 10 stands in only when there are no
        // settings, not when the value is zero.
        EXPECT_EQ(d.Text(kGracePeriodEdit), "0");
        EXPECT_TRUE(d.IsChecked(kWarnUserCheck));
        host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            // A negative index means no entry matches.
            EXPECT_LT(p.FindExact(kUserList, -1, user), 0);
            EXPECT_EQ(p.ItemCount(kUserList), static_cast<int>(Users().size()) - 1);
            // Cancelling adds nobody, so the list still holds its single user, who is entry 0 for
            // the deletion that follows.
            p.UserClick(2);
        });
        d.UserClick(kInsertButton);
        d.UserSelectItem(kUserList, 0);
        d.UserClick(kDeleteButton);
        EXPECT_EQ(d.ItemCount(kUserList), 0);
        // The leading space is skipped and reading stops after the digits, so this text gives 15.
        d.UserType(kGracePeriodEdit, " 15 minutes");
        d.UserClick(1);
    });
    EXPECT_FALSE(HasProperty("LOAD_LOCAL"));
    EXPECT_EQ(Segment("MISC_ITEMS").data[40], 15);
}

TEST_F(UserListsTest, LocalMustLoadKeepsTheOtherBytesOfMiscItems) {
    Open();
    net::Segment misc{};
    // Neighbouring bytes get different values, so a byte that is shifted, cleared or overwritten
    // on saving shows up in the comparison below.
    for (std::size_t i = 0; i < misc.size(); ++i) misc[i] = static_cast<uint8_t>(i + 1);
    Write("MISC_ITEMS", misc);
    Run(LocalLoadDialog::kTemplate, [&](qx::ui::Dialog& d) {
        // The period is a 16-bit number with its low byte first: byte 40 holds 41 and byte 41
        // holds 42, which makes 41 + 10752 = 10793.
        EXPECT_EQ(d.Text(kGracePeriodEdit), std::to_string(41 + 42 * 256));
        EXPECT_TRUE(d.IsChecked(kNotifyUsersCheck)) << "byte 42 = 43: bits 0, 1";
        EXPECT_TRUE(d.IsChecked(kWarnUserCheck));
        EXPECT_FALSE(d.IsChecked(kDisconnectCheck));
        d.UserType(kGracePeriodEdit, "5");
        // A click toggles: notify was on and goes off, disconnect was off and goes on, and warn
        // stays on untouched.
        d.UserClick(kNotifyUsersCheck);
        d.UserClick(kDisconnectCheck);
        d.UserClick(1);
    });
    const Read after = Segment("MISC_ITEMS");
    for (std::size_t i = 0; i < misc.size(); ++i) {
        // These four bytes are the dialog's own and are checked one by one below; the rest must
        // come back unchanged.
        if (i >= 40 && i <= 43) continue;
        EXPECT_EQ(after.data[i], misc[i]) << "byte " << i;
    }
    EXPECT_EQ(after.data[40], 5);
    // The high byte must be written too. If the old 42 stayed, the period would read back as 5 +
    // 42 * 256 = 10757.
    EXPECT_EQ(after.data[41], 0);
    // The byte is rebuilt from the three checks. The old 43 is 32 + 8 + 2 + 1, and its bits 3 and
    // 5, which belong to no check, are not carried over.
    EXPECT_EQ(after.data[42], kActionWarnUser | kActionDisconnect);
    EXPECT_EQ(after.data[43], 0);
}

TEST_F(UserListsTest, NotifyWithNobodySelectedRemovesBothProperties) {
    Open();
    const std::vector<std::string> plain = Plain();
    Run(NotifyUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kNotifyAtOverflowCheck)) << "no NOTIFY_HOW: overflow only";
        EXPECT_FALSE(d.IsChecked(kNotifyAtFullCheck));
        EXPECT_EQ(d.ItemCount(kNotifyList), static_cast<int>(Users().size()));
        const std::string entry = d.ItemText(kNotifyList, 0);
        ASSERT_GE(entry.size(), 10u);
        // An entry is the name, a tab and eight hex digits, so the tab is ninth from the end. For
        // a five-letter name the size is 14 and the tab is at index 5.
        EXPECT_EQ(entry[entry.size() - 9], '\t') << entry;
        // The tab in the prefix makes the whole name match; without it a name that begins another
        // user's name could select the wrong entry.
        for (const std::string& u : {plain[0], plain[1]})
            d.UserSelectItem(kNotifyList, d.FindPrefix(kNotifyList, -1, u + "\t"));
        // Overflow was the only level on, so this click leaves two users selected with no level.
        d.UserClick(kNotifyAtOverflowCheck);
        d.UserType(kFullPrefixEdit, std::string(30, 'P'));
        d.UserClick(1);
    });
    // The message does not stop the saving: both properties are stored all the same, as the checks
    // below show.
    EXPECT_TRUE(ShowedText(res::LoadText(res::IDS_ALTHOUGH_USERS_HAVE_BEEN)))
        << "users selected, no level";
    std::vector<std::string> stored = ReadUserSet(context(), "NOTIFY_USERS");
    // Both lists are sorted because the order of the members does not matter here.
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected = {plain[0], plain[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
    const Read how = Segment("NOTIFY_HOW");
    ASSERT_EQ(how.code, 0);
    // The bytes are unsigned, so the sum is 0 only if all three level bytes are 0.
    EXPECT_EQ(how.data[0] + how.data[1] + how.data[2], 0);
    // Of the 30 characters typed, 20 are kept, in bytes 20 to 39. They fill the field with no
    // terminator, hence the explicit length, and byte 40 shows that nothing ran over.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&how.data[20]), 20), std::string(20, 'P'));
    EXPECT_EQ(how.data[40], 0);

    // Without this the message from the first run would still be on record and the last ShowedText
    // check would fail.
    host.ClearRecords();
    Run(NotifyUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.SelectedCount(kNotifyList), 2) << "the members are selected";
        EXPECT_EQ(d.Text(kFullPrefixEdit), std::string(20, 'P'));
        EXPECT_FALSE(d.IsChecked(kNotifyAtOverflowCheck));
        // Index -1 stands for every entry.
        d.SetItemSelected(kNotifyList, -1, false);
        d.UserClick(1);
    });
    EXPECT_FALSE(HasProperty("NOTIFY_USERS"));
    EXPECT_FALSE(HasProperty("NOTIFY_HOW"));
    EXPECT_FALSE(ShowedText(res::LoadText(res::IDS_ALTHOUGH_USERS_HAVE_BEEN)));
    EXPECT_EQ(Dump().find("NOTIFY_"), std::string::npos);
}

TEST_F(UserListsTest, ExcludedUsersPickerLeavesOutTheExcludedAndSaysWhenNoneAreLeft) {
    Open();
    const std::vector<std::string> users = Users();
    SaveUserSet(context(), kExcludeMeterSet, {users[0]});
    Run(ExcludedUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(ListEntries(d, kUserList), std::vector<std::string>{users[0]});
        host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            EXPECT_LT(p.FindExact(kUserList, -1, users[0]), 0);
            EXPECT_EQ(p.ItemCount(kUserList), static_cast<int>(users.size()) - 1);
            p.SetItemSelected(kUserList, -1, true);
            p.UserClick(1);
        });
        d.UserClick(kInsertButton);
        d.UserClick(1);
    });
    // The count equals the number of users only if the one excluded before is kept and nobody is
    // added twice.
    EXPECT_EQ(ReadUserSet(context(), "EXCLUDE_METER").size(), users.size());
    EXPECT_EQ(Segment("EXCLUDE_METER").flags, net::kSetPropertyFlags);

    Run(ExcludedUsersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        bool pickerStayed = false;  // the script runs only while the picker is open
        host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            pickerStayed = true;
            p.UserClick(2);
        });
        d.UserClick(kInsertButton);
        EXPECT_FALSE(pickerStayed) << "nobody left: text 625, the picker closes";
        d.UserClick(2);
    });
    EXPECT_TRUE(ShowedText(res::LoadText(res::IDS_NO_ADDITIONAL_USERS_AVAILABLE)));
}

// The LP_MGRS picker never offers SUPERVISOR, a user equivalent to the supervisor, nor a
// current manager.
TEST_F(UserListsTest, LicenseManagersPickerNeverOffersASupervisorEquivalent) {
    Open();
    const std::vector<std::string> plain = Plain();
    const std::string equivalent = plain[0], manager = plain[1];
    // Done before the dialog runs, because the equivalence must be in place when the picker builds
    // its list.
    ASSERT_EQ(context().store().AddObjectToSet(state().CurrentConnection, equivalent.c_str(),
                                               net::kTypeUser, "SECURITY_EQUALS", "SUPERVISOR",
                                               net::kTypeUser),
              0);
    SaveUserSet(context(), kLicenseManagersSet, {manager});
    std::vector<std::string> offered;
    Run(LicenseManagersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(ListEntries(d, kUserList), std::vector<std::string>{manager});
        host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            offered = ListEntries(p, kUserList);
            p.UserClick(2);
        });
        d.UserClick(kInsertButton);
        // OK with an unchanged list still leaves the property in place, which the read of LP_MGRS
        // below relies on.
        d.UserClick(1);
    });
    // The three missing are SUPERVISOR, the equivalent and the manager. The count holds only while
    // no other demo user is equivalent to the supervisor.
    EXPECT_EQ(offered.size(), Users().size() - 3);
    for (const std::string& left : {std::string("SUPERVISOR"), equivalent, manager})
        EXPECT_EQ(std::find(offered.begin(), offered.end(), left), offered.end()) << left;
    const Read r = Segment("LP_MGRS");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(Dump().find("LP_MGRS"), std::string::npos);

    // With nobody left to offer the picker stays open on its empty list.
    std::vector<std::string> everyoneButTheSupervisor;
    for (const std::string& u : Users())
        if (u != "SUPERVISOR") everyoneButTheSupervisor.push_back(u);
    SaveUserSet(context(), kLicenseManagersSet, everyoneButTheSupervisor);
    bool stayed = false;
    Run(LicenseManagersDialog::kTemplate, [&](qx::ui::Dialog& d) {
        host.AnswerDialog(UserPickerDialog::kTemplate, [&](qx::ui::Dialog& p) {
            // Unlike the picker for excluded users, this one must still run its script, so the
            // flag also proves that it opened and had not ended.
            stayed = !p.Ended() && p.ItemCount(kUserList) == 0;
            p.UserClick(2);
        });
        d.UserClick(kInsertButton);
        d.UserClick(2);
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(ShowedText(res::LoadText(res::IDS_NO_ADDITIONAL_USERS_AVAILABLE)));
}

}  // namespace
}  // namespace qx::admin::ui::testing
