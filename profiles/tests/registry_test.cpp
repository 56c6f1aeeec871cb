// The License Registry on ALPHA and CHARLIE: a new profile through Add with its properties and
// bytes, the name dialog's blank and taken names, deleting several profiles with a cancelled
// confirmation, the supervisor's password, the license password changed twice, copy and
// rename with the scrolling after them.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/byte_order.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_record.h"
#include "profiles/ui/license_name_dialog.h"
#include "profiles/ui/license_password_prompt.h"
#include "profiles/ui/profile_editor.h"
#include "profiles/ui/profile_window_texts.h"
#include "registry_on_network.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;
using testing::RegistryOnBothKinds;
using testing::RegistryOnNetwork;

// Only counted, to show that the Add test caused no server refresh.
constexpr const char* kRefreshed = "Quorumix License Server Refreshed.";

// Closes the editor with its OK button, so whatever OK stores is written. The signature matches a
// dialog script, so the tests also pass the function itself to AnswerDialog.
void CloseEditor(Dialog& d) { d.UserClick(kEditorOk); }

// The scripts are queued before Add is clicked because the click runs the name dialog and then the
// editor before it returns. The expectations inside a script are therefore checked in the middle
// of that click, and those after it see the finished profile.
TEST_P(RegistryOnBothKinds, AddCreatesTheProfileWithItsBytesAndOpensTheEditor) {
    Dialog& r = OpenRegistry();
    host.AnswerDialog(LicenseNameDialog::kTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Caption(), kAddLicenseCaptionText);
        // The name is typed in lower case with a space, and the profile becomes MY_APP: letters
        // are raised and the space turns into an underscore.
        d.UserType(kLicenseNameEdit, "my app");
        d.UserClick(1);
    });
    host.AnswerDialog(kEditorTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Caption(), "MY_APP's License Profile");
        EXPECT_EQ(d.Text(kMaximumEdit), "1");
        EXPECT_EQ(d.Text(kMinimumEdit), kNotApplicableText);
        EXPECT_FALSE(d.IsEnabled(kMinimumEdit));
        EXPECT_EQ(d.Text(kQueueHoldEdit), "0");
        EXPECT_FALSE(d.IsChecked(kGlobalLicense));
        EXPECT_FALSE(d.IsEnabled(kGlobalPasswordButton));
        EXPECT_TRUE(d.IsChecked(kOwnedSame));
        EXPECT_TRUE(d.IsEnabled(kActiveUsers));
        CloseEditor(d);
    });
    r.UserClick(kRegistryAdd);
    // The registry heads the record because the host opened it too. The order after it shows that
    // the editor came only once the name was accepted.
    EXPECT_EQ(host.DialogsRun(),
              (std::vector<std::string>{LicenseRegistryDialog::kTemplate,
                                        LicenseNameDialog::kTemplate, kEditorTemplate}));

    ASSERT_TRUE(Exists("MY_APP"));
    const auto names = Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "MY_APP"), names.end());
    const auto identification = Segments("MY_APP", kIdentificationBindery);
    ASSERT_EQ(identification.size(), 1u);
    // Both limits are 16-bit little-endian values. The minimum is stored as 1 although the editor
    // showed it as not applicable, so the stored number and the displayed text must not be taken
    // for each other.
    EXPECT_EQ(net::GetLE16(identification[0].data.data() + kMaximumOffset), 1);
    EXPECT_EQ(net::GetLE16(identification[0].data.data() + kMinimumOffset), 1);
    // A new profile has one segment of zeros for each of these properties, marked as the last, so
    // a reader finds a value and stops after it.
    for (const char* p : {"FN", kQueueBindery, kDepthProperty, kDepthOutProperty}) {
        const auto segments = Segments("MY_APP", p);
        ASSERT_EQ(segments.size(), 1u) << p;
        EXPECT_EQ(segments[0].data, net::Segment{}) << p;
        EXPECT_EQ(segments[0].more, net::kLastSegment) << p;
    }
    // The editor created OPTIONS and stored "same as the maximum" as -1 when it closed.
    const auto options = Segments("MY_APP", kOptionsProperty);
    ASSERT_EQ(options.size(), 1u);
    net::Segment expected{};
    // Bytes 60 and 61 together are 0xFFFF, which is -1 as a signed 16-bit number. The comparison
    // covers the whole segment, so the editor may not leave anything else in OPTIONS.
    expected[60] = expected[61] = 0xFF;
    EXPECT_EQ(options[0].data, expected);
    // The profile got an empty password (the NT registry still reads it as none), and nothing
    // counted a change.
    const uint16_t empty = c().store().VerifyObjectPassword(state().CurrentConnection, "MY_APP",
                                                            net::kTypeLicenseProfile, "");
    EXPECT_TRUE(empty == 0 || (GetParam() && empty == net::kNoSuchProperty)) << empty;
    EXPECT_EQ(Count(kRefreshed), 0);
    r.UserClick(kRegistryCancel);
    EXPECT_EQ(CloseRegistry(), 2);
}

// One run of the name dialog covers both cases: the taken name raises a message and leaves the
// dialog and its text as they were, then OK on an emptied field adds no profile and starts no
// editor.
TEST_P(RegistryOnBothKinds, ATakenNameKeepsTheNameDialogOpenAndAnEmptyOneDoesNothing) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    Dialog& r = OpenRegistry();
    const int before = r.ItemCount(kRegistryList);
    host.AnswerDialog(LicenseNameDialog::kTemplate, [](Dialog& d) {
        d.UserType(kLicenseNameEdit, "EXCEL");
        d.UserClick(1);
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(d.Text(kLicenseNameEdit), "EXCEL");
        d.UserType(kLicenseNameEdit, "");
        d.UserClick(1);
    });
    r.UserClick(kRegistryAdd);
    // Comparing the whole list also proves that the empty name brought no message of its own.
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"License Name entered ALREADY exists."}));
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "EXCEL");
    EXPECT_EQ(r.ItemCount(kRegistryList), before);
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{LicenseRegistryDialog::kTemplate,
                                                           LicenseNameDialog::kTemplate}));
}

// DEL_THREE exists but is not selected, so it shows that the deletion keeps to the selection.
TEST_P(RegistryOnBothKinds, DeletingSeveralAsksEachInListOrderAndACancelSkipsOnlyThatOne) {
    for (const char* name : {"DEL_ONE", "DEL_TWO", "DEL_THREE"})
        ASSERT_EQ(CreateProfile(c(), name), 0);
    // With a password on it, DEL_TWO needs the password prompt as well as the confirmation before
    // it can go.
    SetPassword("DEL_TWO", "PW");
    Dialog& r = OpenRegistry();
    for (const char* name : {"DEL_ONE", "DEL_TWO"})
        r.UserSelectItem(kRegistryList, r.FindExact(kRegistryList, -1, name));
    // Edit and Rename work on a single profile, so selecting two switches them off.
    EXPECT_FALSE(r.IsEnabled(kRegistryEdit));
    EXPECT_FALSE(r.IsEnabled(kRegistryRename));

    // The answer is tied to the caption, which is the profile's name, so Cancel reaches only
    // DEL_ONE. The box for DEL_TWO has no scripted answer, and the host's default lets the
    // deletion go on.
    host.AnswerMessageBox("DEL_ONE", MessageAnswer::Cancel);
    host.AnswerDialog(PasswordPromptDialog::kTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Caption(), "DEL_TWO");
        d.UserType(kPasswordEdit, "PW");
        d.UserClick(1);
    });
    r.UserClick(kRegistryDelete);

    // The password prompt is a dialog and not a message box, so only the two confirmations are
    // counted here.
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "DEL_ONE");
    EXPECT_EQ(host.MessageBoxes()[1].request.caption, "DEL_TWO");
    EXPECT_EQ(host.MessageBoxes()[1].request.text, kConfirmDeletionText);
    EXPECT_TRUE(Exists("DEL_ONE"));
    EXPECT_FALSE(Exists("DEL_TWO"));
    EXPECT_TRUE(Exists("DEL_THREE"));
    EXPECT_EQ(r.FindExact(kRegistryList, -1, "DEL_TWO"), -1);
    // With DEL_TWO gone, at most one of the two selected profiles is left, and the buttons for a
    // single profile work again.
    EXPECT_TRUE(r.IsEnabled(kRegistryEdit));
    EXPECT_TRUE(r.IsEnabled(kRegistryRename));
}

TEST_P(RegistryOnBothKinds, TheLicensePasswordChangedTwiceStartsFromEmptyAndThenFromTheFirst) {
    ASSERT_EQ(CreateProfile(c(), "WORD"), 0);
    Dialog& r = OpenRegistry();
    r.SetCaretIndex(kRegistryList, r.FindExact(kRegistryList, -1, "WORD"));
    // Two scripts wait under the same template and are used in the order they were queued, ONE for
    // the first click on the password button and TWO for the second. The text is captured by value
    // because the scripts run long after this loop has ended.
    for (const char* typed : {"ONE", "TWO"})
        host.AnswerDialog("SELECT_LICENSE_PASSWORD", [typed](Dialog& d) {
            EXPECT_EQ(d.Caption(), "WORD");
            d.UserType(991, typed);
            d.UserClick(1);
        });
    host.AnswerDialog(kEditorTemplate, [](Dialog& d) {
        d.UserClick(kPasswordButton);
        d.UserClick(kPasswordButton);
        CloseEditor(d);
    });
    r.UserClick(kRegistryEdit);
    // The streamed text is evaluated only when the expectation fails, which means the list then
    // has a first element to show.
    EXPECT_TRUE(host.MessageTexts().empty()) << host.MessageTexts()[0];
    EXPECT_EQ(c().store().VerifyObjectPassword(state().CurrentConnection, "WORD",
                                               net::kTypeLicenseProfile, "TWO"),
              0);
    // The registry's working data must follow every change, since the next change has to give the
    // current password as the old one: empty for the first, ONE for the second.
    EXPECT_EQ(registry->work().currentPassword, "TWO");
}

// Copy: the new profile carries the source's bytes and the list scrolls to it (an entry from
// index 5 on puts the one six places above it at the top); rename counts a change.
TEST_P(RegistryOnBothKinds, CopyAndRenameRefillAndScrollTheList) {
    // Twelve entries make the list long enough for its top index to move. "P%02d" gives three
    // characters and the terminator, and the leading zero keeps the names in numeric order when
    // sorted as text.
    for (int i = 1; i <= 12; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", i);
        ASSERT_EQ(CreateProfile(c(), name), 0);
    }
    // 0A sorts before the P names and holds index 0, so that 0B can land on index 1 further down.
    ASSERT_EQ(CreateProfile(c(), "0A"), 0);
    // A maximum of 20 tells a copied profile from a new one, which starts at 1.
    SetProfileMaximum(c(), "P03", 20);
    Dialog& r = OpenRegistry();
    r.SetCaretIndex(kRegistryList, r.FindExact(kRegistryList, -1, "P03"));
    host.AnswerDialog(LicenseNameDialog::kTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Caption(), kCopyLicenseCaptionText);
        d.UserType(kLicenseNameEdit, "P99");
        d.UserClick(1);
    });
    host.AnswerDialog(kEditorTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Text(kMaximumEdit), "20");
        CloseEditor(d);
    });
    r.UserClick(kRegistryCopy);
    EXPECT_TRUE(host.MessageTexts().empty()) << host.MessageTexts()[0];
    ASSERT_TRUE(Exists("P99"));
    EXPECT_EQ(GetProfileMaximum(c(), "P99"), 20);
    // At a maximum of 20 DEPTH fills three segments, where a new profile has one, so a copy that
    // stopped after the first segment would fail here.
    EXPECT_EQ(Segments("P99", kDepthProperty).size(), 3u);
    const int copied = r.FindExact(kRegistryList, -1, "P99");
    ASSERT_GE(copied, 5);
    // For example, with 0A at index 0 and P01 to P12 at 1 to 12, P99 lands at 13 and the list
    // starts at 7, which is P07.
    EXPECT_EQ(r.TopIndex(kRegistryList), copied - 6);
    // The Add below uses the same registry, and a source left over from the copy would still name
    // P03 then.
    EXPECT_TRUE(registry->work().copySource.empty());

    // An entry at index 1 to 4 becomes the top entry itself ("0B" sorts second, after "0A").
    host.AnswerDialog(LicenseNameDialog::kTemplate, [](Dialog& d) {
        d.UserType(kLicenseNameEdit, "0B");
        d.UserClick(1);
    });
    host.AnswerDialog(kEditorTemplate, CloseEditor);
    r.UserClick(kRegistryAdd);
    // This must hold before the top index is checked, because the scrolling rule depends on the
    // entry's position.
    ASSERT_EQ(r.FindExact(kRegistryList, -1, "0B"), 1);
    EXPECT_EQ(r.TopIndex(kRegistryList), 1);

    r.SetCaretIndex(kRegistryList, r.FindExact(kRegistryList, -1, "P02"));
    host.AnswerDialog(LicenseNameDialog::kTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Caption(), kRenameLicenseCaptionText);
        EXPECT_EQ(d.Text(kLicenseNameEdit), "P02");
        d.UserType(kLicenseNameEdit, "P13");
        d.UserClick(1);
    });
    r.UserClick(kRegistryRename);
    EXPECT_FALSE(Exists("P02"));
    EXPECT_TRUE(Exists("P13"));
    EXPECT_NE(r.FindExact(kRegistryList, -1, "P13"), -1);
    // The count covers the whole test, so the copy and the Add before the rename have added
    // nothing to it.
    EXPECT_EQ(state().ProfileChangeCount, 1u);
}

// On NT servers the Macintosh and OS/2 pages have no title and cannot be chosen; the local
// Windows page stays. Global on and off: the minimum becomes editable with 1, and "n/a" again.
TEST_P(RegistryOnBothKinds, PagesOfTheServerKindAndGlobalOnAndOff) {
    ASSERT_EQ(CreateProfile(c(), "WORD"), 0);
    const bool nt = GetParam();
    // This answers only the first of the two questions. The second finds no scripted answer left
    // and gets the host's default, which accepts.
    host.AnswerMessageBox("Confirm Disabling", MessageAnswer::Cancel);
    EditProfile("WORD", [nt](Dialog& d) {
        for (int page : {kPageMacintosh, kPageOs2}) {
            EXPECT_EQ(d.IsPageEnabled(page), !nt) << page;
            EXPECT_EQ(d.PageTitle(page).empty(), nt) << page;
            // Choosing a disabled page must leave the current page where it was, so on NT the
            // comparison below is expected to be false.
            d.UserChoosePage(page);
            EXPECT_EQ(d.CurrentPage() == page, !nt) << page;
        }
        EXPECT_TRUE(d.IsPageEnabled(kPageLocalWindows));
        EXPECT_EQ(d.PageTitle(kPageLocalWindows), "Local Windows Files");

        d.UserClick(kGlobalLicense);
        EXPECT_TRUE(d.IsChecked(kGlobalLicense));
        EXPECT_EQ(d.Text(kMinimumEdit), "1");
        for (int id : {kMinimumEdit, kGlobalPasswordButton, kEarlyRequest})
            EXPECT_TRUE(d.IsEnabled(id));
        d.UserClick(kGlobalLicense);  // the question is answered Cancel below: nothing changes
        EXPECT_TRUE(d.IsChecked(kGlobalLicense));
        d.UserClick(kGlobalLicense);  // and OK
        EXPECT_FALSE(d.IsChecked(kGlobalLicense));
        EXPECT_EQ(d.Text(kMinimumEdit), kNotApplicableText);
        for (int id : {kMinimumEdit, kGlobalPasswordButton, kEarlyRequest, kEarlyRequestEdit})
            EXPECT_FALSE(d.IsEnabled(id));
        d.UserClick(kEditorOk);
    });
    // The question, its Cancel, the question again; then the refresh of the two changes.
    EXPECT_FALSE(IsGlobalProfile(c(), "WORD"));
    const auto texts = host.MessageTexts();
    // Only a lower bound is set because the refresh may add texts of its own after the two
    // questions, which must come first.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], kConfirmDisableGlobalText);
    EXPECT_EQ(texts[1], kConfirmDisableGlobalText);
    // Switching global on and switching it off each count, while the cancelled attempt in between
    // need not.
    EXPECT_GE(state().ProfileChangeCount, 2u);
}

INSTANTIATE_TEST_SUITE_P(NetWareAndNt, RegistryOnBothKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Nt" : "NetWare"; });

// For tests that need ALPHA only, such as those that rely on its SUPERVISOR account; they run once
// and not per server kind.
class RegistryOnAlpha : public RegistryOnNetwork {
protected:
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        Start();
    }
};

TEST_F(RegistryOnAlpha, TheSupervisorsPasswordOpensEveryProfileAndAWrongOneIsRefused) {
    ASSERT_EQ(CreateProfile(c(), "SECRET"), 0);
    SetPassword("SECRET", "MINE");
    // The old password is empty because SUPERVISOR has none at the start. BOSS differs from the
    // profile's own MINE, so the prompt can accept it only as the supervisor's.
    ASSERT_EQ(c().store().ChangeObjectPassword(state().CurrentConnection, "SUPERVISOR",
                                               net::kTypeUser, "", "BOSS"),
              0);
    Dialog& r = OpenRegistry();
    r.SetCaretIndex(kRegistryList, r.FindExact(kRegistryList, -1, "SECRET"));
    host.AnswerDialog(PasswordPromptDialog::kTemplate, [](Dialog& d) {
        d.UserType(kPasswordEdit, "BOSS");
        d.UserClick(1);
    });
    host.AnswerDialog(kEditorTemplate, CloseEditor);
    r.UserClick(kRegistryEdit);
    EXPECT_TRUE(host.MessageTexts().empty());
    EXPECT_EQ(host.DialogsRun().back(), kEditorTemplate);

    // The records start again here, so the still open registry is missing from the dialogs below
    // and only the second attempt is seen.
    host.ClearRecords();
    host.AnswerDialog(PasswordPromptDialog::kTemplate, [](Dialog& d) {
        d.UserType(kPasswordEdit, "GUESS");
        d.UserClick(1);
    });
    r.UserClick(kRegistryEdit);
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{kWrongPasswordText}));
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "SECRET");
    // The prompt alone was run: after a wrong password the editor must not open.
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{PasswordPromptDialog::kTemplate}));

    // A cancelled prompt skips the operation silently.
    host.ClearRecords();
    host.AnswerDialog(PasswordPromptDialog::kTemplate, [](Dialog& d) { d.UserClick(2); });
    // Rename is used this time, which shows that the prompt guards it as well as Edit.
    r.UserClick(kRegistryRename);
    EXPECT_TRUE(host.MessageTexts().empty());
    EXPECT_TRUE(Exists("SECRET"));
}

// The question depends on a global profile having been drawn, not merely on one existing, so the
// test draws the list entry itself before it clicks Cancel.
TEST_F(RegistryOnAlpha, CancelAfterAGlobalProfileWasDrawnAsksForTheTimeZone) {
    ASSERT_EQ(CreateProfile(c(), "SHARED"), 0);
    Dialog& r = OpenRegistry();
    ASSERT_NE(host.DrawListItem(r, kRegistryList, r.FindExact(kRegistryList, -1, "SHARED")),
              nullptr);
    r.UserClick(kRegistryCancel);
    EXPECT_TRUE(host.MessageTexts().empty());  // no global profile drawn yet
    CloseRegistry();

    EnableGlobal(c(), "SHARED");
    // A new registry is opened after the profile has become global, so the drawing and the
    // question start afresh.
    Dialog& again = OpenRegistry();
    host.DrawListItem(again, kRegistryList, again.FindExact(kRegistryList, -1, "SHARED"));
    host.AnswerMessageBox("TimeZone", MessageAnswer::Cancel);
    again.UserClick(kRegistryCancel);
    EXPECT_TRUE(again.Ended());
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_EQ(host.MessageTexts()[0], kSetTimeZoneText);
    CloseRegistry();

    // OK asks for TZ_DLG, which this build may not have: the console says so, and the registry
    // closes all the same.
    host.ClearRecords();
    Dialog& third = OpenRegistry();
    host.DrawListItem(third, kRegistryList, third.FindExact(kRegistryList, -1, "SHARED"));
    // TZ_DLG has no script, so if it is run it ends with this result. The question itself is left
    // to the host's default answer, which leads on to the dialog.
    host.SetUnscriptedDialogResult(2);
    third.UserClick(kRegistryCancel);
    EXPECT_TRUE(third.Ended());
    const auto texts = host.MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], kSetTimeZoneText);
    const bool ranTimeZone =
        std::count(host.DialogsRun().begin(), host.DialogsRun().end(), std::string("TZ_DLG")) == 1;
    // Either the dialog ran exactly once, or the second and last text is the console's notice that
    // the command is not available.
    EXPECT_TRUE(ranTimeZone ||
                (texts.size() == 2 && texts[1] == console::kCommandNotAvailableText));
}

// The registry is reached through the session's registered dialogs, which Start filled, and not
// through OpenRegistry. The script has to click Cancel, or the run would have nothing to end it.
TEST_F(RegistryOnAlpha, TheLicensesCommandRunsTheRegistry) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    host.AnswerDialog(LicenseRegistryDialog::kTemplate, [](Dialog& d) {
        EXPECT_EQ(d.Caption(), "Select License Profile");
        EXPECT_NE(d.FindExact(kRegistryList, -1, "EXCEL"), -1);
        d.UserClick(kRegistryCancel);
    });
    EXPECT_TRUE(session->RunRegisteredDialog(LicenseRegistryDialog::kTemplate));
    EXPECT_TRUE(host.MessageTexts().empty());
}

}  // namespace
}  // namespace qx::profiles::ui
