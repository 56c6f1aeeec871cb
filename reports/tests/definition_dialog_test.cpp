// The report definition dialog, SAVED_RPTS and ADD_NEW_SVRPT on the headless host, on the demo
// network: the date edits, the run checks, saving, recalling (on a fake clock), renaming and
// deleting, the bytes the server keeps, and quorumix-report --definition against the console.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "definition_console.h"
#include "net/directory_types.h"
#include "net/testing/fake_clock.h"
#include "reports/session/saved_definitions.h"
#include "reports/ui/saved_reports_dialog.h"
#include "reports/ui/usage_report_dialog.h"
#include "strings/string_table.h"
#include "testing/run_program.h"
#include "ui/headless/headless_host.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;
using ::qx::ui::headless::HeadlessHost;

// The expected dates go through the local time zone. tm_year counts from 1900 and tm_mon from 0;
// tm_isdst = -1 lets mktime find out itself whether daylight saving time applies on that day.
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Binary mode keeps line ends as they are, so that two reports can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests drive a dialog in two ways: host.Open returns it for step-by-step use, while
// host.AnswerDialog registers a script for a dialog that another one will run. A script has to be
// registered before the click that runs its dialog.
class DefinitionDialogTest : public testing::DefinitionConsole<HeadlessHost> {
protected:
    // Types a date into an edit of the Dates page and leaves it for the other date edit.
    void EnterDate(::qx::ui::Dialog& d, int edit, const std::string& text) {
        d.UserChoosePage(3);
        d.UserFocus(edit);
        d.UserType(edit, text);
        // Moving the focus is what gets the date checked: a message about an incomplete date
        // appears when the edit is left, not while the text is typed.
        d.UserFocus(edit == ui::kDefStartDate ? ui::kDefEndDate : ui::kDefStartDate);
    }
    // Saves the open definition dialog's definition under `name` with Save and ADD_NEW_SVRPT.
    void SaveAs(::qx::ui::Dialog& d, const std::string& name) {
        // Registered ahead of the Save click below, which runs the name dialog. In it 210 is the
        // edit for the name and button 1 accepts it.
        host.AnswerDialog("ADD_NEW_SVRPT", [name](::qx::ui::Dialog& ask) {
            ask.UserType(210, name);
            ask.UserClick(1);
        });
        d.UserClick(ui::kDefSave);
    }
    // The one saved definition of that display name.
    session::SavedDefinition Saved(const std::string& name) {
        session::SavedDefinition found;
        // An ASSERT cannot be used in a function that returns a value, so after a failure the
        // caller goes on with a default SavedDefinition.
        EXPECT_TRUE(session::FindDefinition(context(), name, &found)) << name;
        return found;
    }
    // Counts over all messages the host has recorded so far, so an expected 1 can also mean that a
    // later step added no second one.
    int MessagesWith(int text) {
        int n = 0;
        for (const std::string& t : host.MessageTexts()) n += t == res::LoadText(text);
        return n;
    }
};

// Walks one dialog through accepted and refused dates, first with the month first, then with the
// day first. The message counts add up over the whole test. A start date is taken at 01:00:00 and
// an end date at 22:59:59 of its day.
TEST_F(DefinitionDialogTest, DateEditsFollowTheDateFormat) {
    ui::UsageReportDialog procedure(*session);
    auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended());
    EXPECT_EQ(d->Caption(), "Define Usage Report [ALPHA]");
    EXPECT_TRUE(d->IsChecked(ui::kDefMonthFirst));

    EnterDate(*d, ui::kDefStartDate, "12/31/99");
    EXPECT_TRUE(host.MessageTexts().empty());
    EXPECT_EQ(procedure.Values(*d).start, Local(1999, 12, 31, 1, 0, 0)) << "01:00:00, not midnight";

    // With the month first, 31 cannot be a month, so the text is refused although it is a date the
    // other way round.
    EnterDate(*d, ui::kDefStartDate, "31/12/99");
    // An ASSERT, because the next lines index the first message box.
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, "Start Date is not complete.");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Information);
    EXPECT_EQ(d->Focus(), ui::kDefStartDate) << "the focus goes back to the edit";

    // Dots separate as well as slashes, and short numbers will do: the year 3 is read as 2003,
    // where 99 above was read as 1999.
    EnterDate(*d, ui::kDefStartDate, "1.2.3");
    EXPECT_EQ(host.MessageBoxes().size(), 1u) << "1.2.3 is a complete date";
    EXPECT_EQ(procedure.Values(*d).start, Local(2003, 1, 2, 1, 0, 0));

    // 13 is refused as a month here, and accepted as a day in the next entry.
    EnterDate(*d, ui::kDefEndDate, "13/1/99");
    EXPECT_EQ(MessagesWith(res::IDS_END_DATE_NOT_COMPLETE), 1);
    EnterDate(*d, ui::kDefEndDate, "1/13/99");
    EXPECT_EQ(procedure.Values(*d).end, Local(1999, 1, 13, 22, 59, 59)) << "22:59:59, not 23:59:59";

    // Day first: the same text is refused the other way round.
    d->UserChoosePage(3);
    d->UserClick(ui::kDefDayFirst);
    EXPECT_FALSE(d->IsChecked(ui::kDefMonthFirst));
    EnterDate(*d, ui::kDefStartDate, "31/12/99");
    // Still the one message from the month-first refusal: 31/12/99 is now a valid date and adds
    // none.
    EXPECT_EQ(MessagesWith(res::IDS_START_DATE_NOT_COMPLETE), 1);
    EXPECT_EQ(procedure.Values(*d).start, Local(1999, 12, 31, 1, 0, 0));
    EnterDate(*d, ui::kDefEndDate, "");
    EXPECT_EQ(procedure.Values(*d).end, 0) << "an empty edit opens the bound";

    // Cancel while a date edit holds an incomplete date raises no message.
    d->UserFocus(ui::kDefStartDate);
    d->UserType(ui::kDefStartDate, "99/99");
    // Taken after the typing, so that only a message raised by the Cancel click itself could
    // change the count.
    const size_t before = host.MessageBoxes().size();
    d->UserClick(2);
    EXPECT_TRUE(d->Ended());
    EXPECT_EQ(host.MessageBoxes().size(), before);
    host.Finish(*d);
}

// Clicks OK on three bad periods in a row: no number of days, 0 days, and an end before its start.
// Each must give its own error and leave the dialog open for the next attempt; a good period then
// runs.
TEST_F(DefinitionDialogTest, RunChecksRefuseBeforeAnyRun) {
    ui::UsageReportDialog procedure(*session);
    auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
    d->UserChoosePage(3);
    d->UserClick(ui::kDefPast);
    // The two kinds of period exclude each other: choosing "past" opens the number of days and
    // locks the date edits.
    EXPECT_TRUE(d->IsEnabled(ui::kDefPastDays));
    EXPECT_FALSE(d->IsEnabled(ui::kDefStartDate));
    // The number of days is still empty here, which gives the first message of the list below; the
    // 0 typed next gives the second.
    d->UserClick(ui::kDefOk);
    d->UserType(ui::kDefPastDays, "0");
    d->UserClick(ui::kDefOk);
    // Back to the range, which enables the date edits again. Month first, 6/7/26 to 6/1/26 runs
    // from June 7 back to June 1 and gives the third message.
    d->UserClick(ui::kDefRange);
    EnterDate(*d, ui::kDefStartDate, "6/7/26");
    EnterDate(*d, ui::kDefEndDate, "6/1/26");
    d->UserClick(ui::kDefOk);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{
                  "You must enter the number of days.", "Report period must be for at least 1 day.",
                  "You must select an End Date that follows the Start Date."}));
    for (const auto& box : host.MessageBoxes())
        EXPECT_EQ(box.request.icon, ::qx::ui::MessageIcon::Error);
    // "300" is the definition dialog itself, so a run that got past the checks would show up as a
    // second entry, PRINT_RPT.
    EXPECT_EQ(host.DialogsRun(), std::vector<std::string>{"300"}) << "no progress window";

    // "Report for past" 1 day runs; the dialog stays open for the next run.
    d->UserChoosePage(3);
    d->UserClick(ui::kDefPast);
    d->UserType(ui::kDefPastDays, "1");
    d->UserChoosePage(2);
    d->UserClick(ui::kDefComma);
    // The preview box is ticked in a new definition. This click unticks it, which sends the run to
    // a file and enables the output name.
    d->UserClick(ui::kDefPreview);
    EXPECT_TRUE(d->IsEnabled(ui::kDefOutputName));
    const fs::path out = root / "PAST1.TXT";
    d->SetText(ui::kDefOutputName, out.string());
    d->UserClick(ui::kDefOk);
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"300", "PRINT_RPT"}));
    EXPECT_TRUE(fs::exists(out));
    EXPECT_FALSE(d->Ended());
    host.Finish(*d);
}

// Enter in a date edit runs OK on the date just typed: the edit is read (and checked) before
// the run, as when the user clicks OK.
TEST_F(DefinitionDialogTest, EnterInADateEditReadsTheDateBeforeOk) {
    // The first end date is complete but lies before the start, so its message shows that the
    // typed text had reached the period check. The second is stopped by the edit's own check, and
    // the exact list shows that no message about the period follows it.
    struct Case {
        const char* end;
        std::vector<std::string> messages;
    } cases[] = {
        {"6/1/26", {"You must select an End Date that follows the Start Date."}},
        {"6/1", {"End Date is not complete."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // Both turns share one host, and the whole message list is compared, so the first turn's
        // messages have to go.
        host.ClearRecords();
        ui::UsageReportDialog procedure(*session);
        auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
        d->UserChoosePage(3);
        d->UserClick(ui::kDefRange);
        EnterDate(*d, ui::kDefStartDate, "6/7/26");
        // EnterDate is not used for the end, since it would move the focus away and have the date
        // read before Enter is pressed.
        d->UserFocus(ui::kDefEndDate);
        d->UserType(ui::kDefEndDate, c.end);
        d->UserEnter();
        EXPECT_EQ(host.MessageTexts(), c.messages);
        EXPECT_FALSE(d->Ended());
        // The refused run left the dialog open, so it is cancelled before it is finished.
        d->UserClick(2);
        host.Finish(*d);
    }
}

// Goes through the controls that change one another: the access kinds, the report type and its
// sort keys, and the user list with its "all users" box.
TEST_F(DefinitionDialogTest, ControlsKeepTheirRules) {
    ui::UsageReportDialog procedure(*session);
    auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
    // Unticking the last access kind ticks "Normal Access" again.
    for (int box : {ui::kDefNormal, ui::kDefQueued, ui::kDefRejected, ui::kDefPurged})
        d->UserClick(box);
    // All four boxes start ticked, so the clicks clear them one by one and only the last, on
    // Purged, leaves none. That is the moment when Normal comes back.
    EXPECT_TRUE(d->IsChecked(ui::kDefNormal));
    EXPECT_FALSE(d->IsChecked(ui::kDefQueued) || d->IsChecked(ui::kDefRejected) ||
                 d->IsChecked(ui::kDefPurged));
    // The detail report disables the sort keys; the other types enable them.
    d->UserClick(ui::kDefDetail);
    // The report types are one group: choosing the detail report clears the license summary.
    EXPECT_FALSE(d->IsChecked(ui::kDefLicenseSummary));
    EXPECT_FALSE(d->IsEnabled(ui::kDefSortName));
    d->UserClick(ui::kDefSavings);
    // The sort keys have consecutive ids from kDefSortName on, so + 5 looks at a later key of the
    // same group, and the click on + 2 below must clear the first.
    EXPECT_TRUE(d->IsEnabled(ui::kDefSortName + 5));
    d->UserClick(ui::kDefSortName + 2);
    EXPECT_FALSE(d->IsChecked(ui::kDefSortName));
    // The user list is the large-item list box: its texts live in memory blocks.
    d->UserChoosePage(4);
    // Items 0 and 1 are used below, and the order check would prove nothing on a single item.
    ASSERT_GT(d->ItemCount(ui::kDefUsers), 1);
    EXPECT_EQ(d->List(ui::kDefUsers)->Text(0), "") << "the list keeps only the item's place";
    const std::string first = d->ItemText(ui::kDefUsers, 0);
    // An item is a name, a tab and 48 more characters: with the tab at position 5, the size must
    // be 5 + 1 + 48 = 54.
    EXPECT_EQ(first.size(), first.find('\t') + 1 + 48) << first;
    // Whole items are compared by character code, so "Z" comes before "a". Two equal neighbours
    // would fail too, because the comparison is strict.
    for (int i = 1; i < d->ItemCount(ui::kDefUsers); ++i)
        EXPECT_LT(d->ItemText(ui::kDefUsers, i - 1), d->ItemText(ui::kDefUsers, i))
            << "case-sensitive order";
    EXPECT_TRUE(d->IsChecked(ui::kDefAllUsers));
    d->UserSelectItem(ui::kDefUsers, 1);
    EXPECT_FALSE(d->IsChecked(ui::kDefAllUsers));
    // Selecting the same item again deselects it. With no user left selected, the "all users" box
    // ticks itself.
    d->UserSelectItem(ui::kDefUsers, 1);
    EXPECT_TRUE(d->IsChecked(ui::kDefAllUsers));
    d->UserSelectItem(ui::kDefUsers, 0);
    // Item 0 has just unticked the box, so this click ticks it and has to drop the selection. The
    // click after it tries to untick the box with no user selected, which the dialog does not
    // accept.
    d->UserClick(ui::kDefAllUsers);
    EXPECT_EQ(d->SelectedCount(ui::kDefUsers), 0) << "ticking clears the selection";
    d->UserClick(ui::kDefAllUsers);
    EXPECT_TRUE(d->IsChecked(ui::kDefAllUsers)) << "unticked with none selected: ticked again";
    d->UserClick(2);
    host.Finish(*d);
    // The dialog object can still be asked after Finish, which is how the emptied list is seen.
    EXPECT_EQ(d->ItemCount(ui::kDefUsers), 0) << "the blocks are freed when the dialog closes";
}

// A recalled period moves along with the time since the definition was created: June 1 to 7, saved
// on June 20 and recalled on June 30, is shown as June 11 to 17.
TEST_F(DefinitionDialogTest, SavedOnTheFirstToSeventhAndRecalledTenDaysLater) {
    // In place before the save, because the saved object is named by the time of its creation.
    net::testing::FakeClock clock(5000, Local(2026, 6, 20, 12, 0, 0));
    {
        ui::UsageReportDialog procedure(*session);
        auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
        EnterDate(*d, ui::kDefStartDate, "6/1/26");
        EnterDate(*d, ui::kDefEndDate, "6/7/26");
        SaveAs(*d, "First week of June");
        d->UserClick(2);
        host.Finish(*d);
    }
    const session::SavedDefinition saved = Saved("First week of June");
    // The name is that time in seconds as eight hex digits. The format writes small letters, so
    // the loop below raises them to match the stored name.
    char expectedName[16];
    std::snprintf(expectedName, sizeof expectedName, "%08lx",
                  static_cast<unsigned long>(clock.now));
    for (char* c = expectedName; *c; ++c) *c = static_cast<char>(std::toupper(*c));
    EXPECT_EQ(saved.objectName, expectedName) << "named by its creation time (the bindery's case)";

    // 10 * 86400 seconds are ten days, the distance by which both dates must move.
    clock.now += 10 * 86400;
    std::string start, end, caption;
    std::time_t shownStart = 0;
    // The list creates the recalled dialog itself, so the test sees it only inside this script.
    // The values are copied out to locals and compared once the click that runs it has returned.
    host.AnswerDialog(ui::UsageReportDialog::kTemplate, [&](::qx::ui::Dialog& d) {
        start = d.Text(ui::kDefStartDate);
        end = d.Text(ui::kDefEndDate);
        caption = d.Caption();
        // The cast to a reference throws std::bad_cast if the list should ever recall with another
        // kind of procedure.
        shownStart = dynamic_cast<ui::UsageReportDialog&>(d.Procedure()).Values(d).start;
        d.UserClick(2);
    });
    ui::SavedReportsDialog list(*session);
    auto s = host.Open(ui::SavedReportsDialog::kTemplate, list);
    ASSERT_EQ(s->ItemCount(ui::kSavedList), 1);
    // An item is the display name, a tab, the object name and the type number without a separator;
    // the final 1 is the license summary.
    EXPECT_EQ(s->ItemText(ui::kSavedList, 0), "First week of June\t" + saved.objectName + "1");
    EXPECT_EQ(s->ItemIcon(ui::kSavedList, 0), "LicenseSortSummary");
    // The test has selected nothing, so button 1 recalls the item that the list itself selected on
    // opening.
    s->UserClick(1);
    EXPECT_EQ(start, "6/11/26");
    EXPECT_EQ(end, "6/17/26");
    EXPECT_EQ(caption, "First week of June [ALPHA]");
    EXPECT_EQ(shownStart, Local(2026, 6, 1, 1, 0, 0) + 10 * 86400);
    EXPECT_EQ(s->SelectedIndex(ui::kSavedList), 0) << "the same position again after the recall";

    // Saved again under the same name ten days later: overwritten, same object, so a later
    // recall still counts from the first save.
    host.AnswerDialog(ui::UsageReportDialog::kTemplate, [&](::qx::ui::Dialog& d) {
        // A script within a script: the recalled dialog is open here, and its Save click runs the
        // name dialog, for which SaveAs registers its own answer.
        SaveAs(d, "First week of June");
        d.UserClick(2);
    });
    s->UserClick(1);
    host.Finish(*s);
    EXPECT_EQ(session::ListDefinitions(context()).size(), 1u);
    // The clock stands ten days later by now, so a newly created object would have another name.
    // The same name shows that the first one was kept.
    EXPECT_EQ(Saved("First week of June").objectName, saved.objectName);
}

// Builds a definition directly in the store with a display name and no PARAMS, then checks what
// the list makes of it, what a recall shows and which security is stored afterwards.
TEST_F(DefinitionDialogTest, ADefinitionWithoutParams) {
    net::ObjectStore& store = context().store();
    const uint16_t conn = context().state().CurrentConnection;
    // Written by another program with another security: the listing gives it 0x31 again.
    ASSERT_EQ(store.CreateObject(conn, "5f000000", net::kTypeReportDefinition, 0, 0x11), 0);
    // The property has to exist before its value can be written. Every step must return 0, or the
    // rest of the test would have nothing to recall.
    ASSERT_EQ(store.CreateProperty(conn, "5f000000", net::kTypeReportDefinition, "IDENTIFICATION",
                                   0, 0x11),
              0);
    // Starts out all zero, so the four letters of the name are followed by zeros up to the end of
    // the segment.
    net::Segment name{};
    std::copy_n("Bare", 4, name.begin());
    ASSERT_EQ(store.WritePropertyValue(conn, "5f000000", net::kTypeReportDefinition,
                                       "IDENTIFICATION", 1, name.data(), 0),
              0);

    // The script only collects the states. They are compared as one map further down, so a failure
    // prints all nine at once.
    std::map<int, bool> checked;
    std::string caption, lines;
    host.AnswerDialog(ui::UsageReportDialog::kTemplate, [&](::qx::ui::Dialog& d) {
        caption = d.Caption();
        lines = d.Text(ui::kDefLines);
        for (int id :
             {ui::kDefMonthFirst, ui::kDefText, ui::kDefSortName, ui::kDefLicenseSummary,
              ui::kDefNormal, ui::kDefPreview, ui::kDefAllLicenses, ui::kDefAllUsers, ui::kDefPast})
            checked[id] = d.IsChecked(id);
        d.UserClick(2);
    });
    ui::SavedReportsDialog list(*session);
    auto s = host.Open(ui::SavedReportsDialog::kTemplate, list);
    ASSERT_EQ(s->ItemCount(ui::kSavedList), 1);
    EXPECT_EQ(s->ItemText(ui::kSavedList, 0), "Bare\t5F0000001")
        << "an unreadable PARAMS counts as type 1";
    // A double click recalls the definition just as button 1 does, and so runs the script above.
    s->UserDoubleClickItem(ui::kSavedList, 0);
    host.Finish(*s);
    // Dumped by a separate program and only after the list was opened, since it is the listing
    // that sets the security. The object name was created in small letters and is stored in
    // capitals.
    qx::testing::ProgramResult dump =
        qx::testing::RunProgram({QX_QXNET, "bindery", "dump", "ALPHA", "5F000000"});
    EXPECT_NE(dump.output.find("property IDENTIFICATION  flags 0x00 (static item) security 0x31"),
              std::string::npos)
        << dump.output;
    // No 0x11 anywhere in the dump means that the object itself was changed along with its
    // property.
    EXPECT_EQ(dump.output.find("0x11"), std::string::npos) << dump.output;
    EXPECT_EQ(caption, "Bare [ALPHA]");
    EXPECT_EQ(lines, "0");
    // Each group of choices falls back to its first one, and the boxes are clear. That includes
    // Normal and "all users", which a new definition has ticked: the rules that tick them again
    // follow a click, and none is made here.
    EXPECT_EQ(checked, (std::map<int, bool>{{ui::kDefMonthFirst, true},
                                            {ui::kDefText, true},
                                            {ui::kDefSortName, true},
                                            {ui::kDefLicenseSummary, true},
                                            {ui::kDefNormal, false},
                                            {ui::kDefPreview, false},
                                            {ui::kDefAllLicenses, false},
                                            {ui::kDefAllUsers, false},
                                            {ui::kDefPast, false}}));
}

// The last argument of SaveDefinition is the creation time, which becomes the object name:
// 0x60000000 gives "60000000". The list is then taken from two definitions to none.
TEST_F(DefinitionDialogTest, RenameAndDelete) {
    DefinitionValues values;
    session::SaveDefinition(context(), "Alpha", values, {}, {}, 0x60000000);
    // Takes the second right after Alpha's, so that Delta below finds two names in use and ends up
    // at 60000002.
    session::SaveDefinition(context(), "Beta", values, {}, {}, 0x60000001);
    // A third one created in the same second as the first takes the next free second.
    EXPECT_EQ(session::SaveDefinition(context(), "Delta", values, {}, {}, 0x60000000), "60000002");
    // Delta has served its purpose; the dialog starts with Alpha and Beta.
    ASSERT_EQ(session::DeleteDefinition(context(), "60000002"), 0);
    ui::SavedReportsDialog list(*session);
    auto s = host.Open(ui::SavedReportsDialog::kTemplate, list);
    ASSERT_EQ(s->ItemCount(ui::kSavedList), 2);
    s->SelectItem(ui::kSavedList, 1);

    std::string shown, renameCaption;
    // Renaming uses the same dialog as saving, with the current name filled in. It is read before
    // the new one is typed over it.
    host.AnswerDialog("ADD_NEW_SVRPT", [&](::qx::ui::Dialog& ask) {
        shown = ask.Text(210);
        renameCaption = ask.Caption();
        ask.UserType(210, "Gamma");
        ask.UserClick(1);
    });
    s->UserClick(reports::ui::kSavedRename);
    EXPECT_EQ(shown, "Beta");
    EXPECT_EQ(renameCaption, "Rename Report Definition");
    // Name, tab, object 60000001, type 1: only the display name has changed. The object, and with
    // it the creation time that a recall counts from, stays the same.
    EXPECT_EQ(s->ItemText(ui::kSavedList, 1), "Gamma\t600000011");
    EXPECT_EQ(s->SelectedIndex(ui::kSavedList), 1);

    // Delete asks with the display name as caption; Cancel keeps it.
    host.AnswerMessageBox("Confirm Report Definition Removal?", ::qx::ui::MessageAnswer::Cancel);
    s->UserClick(reports::ui::kSavedDelete);
    EXPECT_EQ(s->ItemCount(ui::kSavedList), 2);
    // back() picks the box just shown, as the host keeps the earlier ones.
    EXPECT_EQ(host.MessageBoxes().back().request.caption, "Gamma");
    host.AnswerMessageBox("Confirm Report Definition Removal?", ::qx::ui::MessageAnswer::Ok);
    s->UserClick(ui::kSavedDelete);
    ASSERT_EQ(s->ItemCount(ui::kSavedList), 1);
    EXPECT_EQ(s->ItemText(ui::kSavedList, 0), "Alpha\t600000001");
    // The deleted item was the last in the list, so the selection moves up to the one that
    // remains.
    EXPECT_EQ(s->SelectedIndex(ui::kSavedList), 0);

    // Deleting the last one closes the dialog after the message.
    host.AnswerMessageBox("Confirm Report Definition Removal?", ::qx::ui::MessageAnswer::Ok);
    s->UserClick(ui::kSavedDelete);
    EXPECT_TRUE(s->Ended());
    EXPECT_EQ(host.MessageTexts().back(), "No Report Definitions found to recall.");
    host.Finish(*s);
    EXPECT_TRUE(session::ListDefinitions(context()).empty());
}

// The PARAMS segment as `qxnet bindery dump` prints it (eight rows of 16 bytes).
std::vector<uint8_t> DumpedSegment(const std::string& dump, const std::string& property) {
    std::vector<uint8_t> bytes;
    size_t at = dump.find("property " + property);
    // A missing property gives an empty vector, which cannot equal the 128 expected bytes and so
    // fails the caller's comparison.
    if (at == std::string::npos) return bytes;
    // Searched from the property on, so that the segment of a property listed earlier is not
    // taken.
    at = dump.find("segment 1", at);
    std::istringstream lines(dump.substr(at));
    std::string line;
    // Drops the rest of the "segment 1" line; the rows of bytes start on the next one.
    std::getline(lines, line);
    for (int row = 0; row < 8 && std::getline(lines, line); ++row) {
        // Skips what stands before the colon of a row. Sixteen hex fields are read after it and
        // the remainder of the line is ignored, so eight rows give 8 * 16 = 128 bytes.
        std::istringstream fields(line.substr(line.find(':') + 1));
        for (int i = 0; i < 16; ++i) {
            std::string hex;
            fields >> hex;
            bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
        }
    }
    return bytes;
}

// Saves a definition with many settings changed from their defaults, compares the stored bytes
// with a segment built by hand, and then recalls it to see the selections return.
TEST_F(DefinitionDialogTest, TheSavedObjectsBytes) {
    net::testing::FakeClock clock(5000, Local(2026, 6, 20, 12, 0, 0));
    std::string license, user;
    {
        ui::UsageReportDialog procedure(*session);
        auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
        d->UserClick(ui::kDefPerUser);
        d->UserClick(ui::kDefSortName + 3);
        d->UserClick(ui::kDefQueued);
        d->UserChoosePage(2);
        d->UserClick(ui::kDefComma);
        d->UserType(ui::kDefLines, "55");
        d->UserClick(ui::kDefPreview);
        d->UserType(ui::kDefOutputName, "USERS.CSV");
        d->UserChoosePage(3);
        // Has to come before the date is typed: with the day first 2/6/26 is June 2, as the
        // expected bytes have it, and not February 6.
        d->UserClick(ui::kDefDayFirst);
        EnterDate(*d, ui::kDefStartDate, "2/6/26");
        d->UserChoosePage(5);
        ASSERT_GT(d->ItemCount(ui::kDefLicenses), 0);
        d->UserSelectItem(ui::kDefLicenses, 0);
        // The part before the tab is the object's name, which the dump must list as a member of
        // the LICENSES set. The user's name below is cut out the same way.
        license =
            d->ItemText(ui::kDefLicenses, 0).substr(0, d->ItemText(ui::kDefLicenses, 0).find('\t'));
        d->UserChoosePage(4);
        d->UserSelectItem(ui::kDefUsers, 0);
        user = d->ItemText(ui::kDefUsers, 0).substr(0, d->ItemText(ui::kDefUsers, 0).find('\t'));
        SaveAs(*d, "Users by queue");
        d->UserClick(2);
        host.Finish(*d);
    }
    const session::SavedDefinition saved = Saved("Users by queue");
    EXPECT_EQ(saved.typeNumber, 4);
    // Read back through a separate program, so the comparison is with what the server holds and
    // not with what the dialog remembers.
    qx::testing::ProgramResult dump =
        qx::testing::RunProgram({QX_QXNET, "bindery", "dump", "ALPHA", saved.objectName});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors;

    // Starts as a full segment of zeros, so a stray byte in a place that is not set below fails
    // the test as well.
    std::vector<uint8_t> params(128, 0);
    const uint32_t start = static_cast<uint32_t>(Local(2026, 6, 2, 1, 0, 0));
    // Bytes 1 to 4 are the start date, low byte first: a value of 0x12345678 would be stored as 78
    // 56 34 12. The four zeros after them are the end date, which was never entered.
    const uint8_t head[] = {1,
                            uint8_t(start),
                            uint8_t(start >> 8),
                            uint8_t(start >> 16),
                            uint8_t(start >> 24),
                            0,
                            0,
                            0,
                            0,
                            1,
                            0,
                            1,
                            1,
                            1,
                            1,
                            55,
                            0,
                            1,
                            0,
                            0,
                            0};
    // The table fills bytes 0 to 20. The output name starts at 25 and the sort keys at 68, one
    // byte each, so the key chosen with kDefSortName + 3 is byte 71.
    std::copy(std::begin(head), std::end(head), params.begin());
    std::copy_n("USERS.CSV", 9, params.begin() + 25);
    params[68 + 3] = 1;  // "Queues/Rejects"
    EXPECT_EQ(DumpedSegment(dump.output, "PARAMS"), params) << dump.output;
    std::vector<uint8_t> name(128, 0);
    std::copy_n("Users by queue", 14, name.begin());
    EXPECT_EQ(DumpedSegment(dump.output, "IDENTIFICATION"), name);
    EXPECT_NE(dump.output.find("object " + saved.objectName), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("type 310C flags 0x00 (static) security 0x31"), std::string::npos);
    EXPECT_NE(dump.output.find("property PARAMS          flags 0x00 (static item) security 0x31"),
              std::string::npos)
        << dump.output;
    // The selections are kept as sets of objects, unlike PARAMS, which is a plain item. That is
    // why the chosen license and user appear in the dump by name and type.
    EXPECT_NE(dump.output.find("property LICENSES        flags 0x02 (static set) security 0x31"),
              std::string::npos);
    EXPECT_NE(dump.output.find("property USERS           flags 0x02 (static set) security 0x31"),
              std::string::npos);
    // The blank in front and the type behind make the whole name match, not just the end of a
    // longer one.
    EXPECT_NE(dump.output.find(" " + license + " (type 290C)"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find(" " + user + " (type 0100)"), std::string::npos) << dump.output;

    // Recalled, the selections come back from the sets.
    std::vector<int> licenses, users;
    // The sets hold names, not positions, so the recall has to find each name in its list again to
    // select it.
    host.AnswerDialog(ui::UsageReportDialog::kTemplate, [&](::qx::ui::Dialog& d) {
        licenses = d.SelectedIndexes(ui::kDefLicenses);
        users = d.SelectedIndexes(ui::kDefUsers);
        d.UserClick(2);
    });
    ui::SavedReportsDialog list(*session);
    auto s = host.Open(ui::SavedReportsDialog::kTemplate, list);
    s->UserClick(1);
    host.Finish(*s);
    EXPECT_EQ(licenses, std::vector<int>{0});
    EXPECT_EQ(users, std::vector<int>{0});
}

TEST_F(DefinitionDialogTest, TheRunnerGivesTheConsolesBytes) {
    // Two definitions: every license summed, and a per-user report of some users over the past
    // 4000 days (the demo logs' dates), each run by the console's recall and by the runner.
    struct Case {
        // The name is used for saving, for finding the definition in the list and for the runner's
        // argument, so one case ties the three together.
        const char* name;
        int type;
        bool someUsers;
    } cases[] = {{"Everything", ui::kDefLicenseSummary, false},
                 {"Some users", ui::kDefPerUser, true}};
    // Both definitions are saved before either is run, so the list and the runner each have to
    // pick the right one of two.
    for (const Case& c : cases) {
        ui::UsageReportDialog procedure(*session);
        auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
        d->UserClick(c.type);
        d->UserChoosePage(2);
        d->UserClick(ui::kDefComma);
        d->UserClick(ui::kDefPreview);
        if (c.someUsers) {
            d->UserChoosePage(3);
            d->UserClick(ui::kDefPast);
            d->UserType(ui::kDefPastDays, "4000");
            d->UserChoosePage(4);
            // Every second user, starting with the first: 0, 2, 4 and so on, which leaves the
            // selection neither empty nor complete when there are at least two.
            for (int i = 0; i < d->ItemCount(ui::kDefUsers); i += 2)
                d->UserSelectItem(ui::kDefUsers, i);
        }
        SaveAs(*d, c.name);
        d->UserClick(2);
        host.Finish(*d);
    }
    for (const Case& c : cases) {
        const fs::path console = root / (std::string(c.name) + ".console");
        const fs::path runner = root / (std::string(c.name) + ".runner");
        host.AnswerDialog(ui::UsageReportDialog::kTemplate, [&](::qx::ui::Dialog& d) {
            // Set for this run only: the dialog is closed without Save, so the stored definition
            // is unchanged, and the runner gets its own path through --output.
            d.SetText(ui::kDefOutputName, console.string());
            d.UserClick(ui::kDefOk);
            // The dialog stays open after a run, so the script has to cancel it before the list
            // gets control back.
            d.UserClick(2);
        });
        ui::SavedReportsDialog list(*session);
        auto s = host.Open(ui::SavedReportsDialog::kTemplate, list);
        // An item's text begins with the display name, so a search by prefix finds it wherever it
        // stands in the list.
        s->SelectItem(ui::kSavedList, s->FindPrefix(ui::kSavedList, -1, c.name));
        s->UserClick(1);
        host.Finish(*s);
        // Checked first, since a missing file reads as empty. With the size check below, two empty
        // reports cannot pass as equal.
        ASSERT_TRUE(fs::exists(console))
            << c.name << ": " << ::testing::PrintToString(host.MessageTexts())
            << ::testing::PrintToString(host.DialogsRun()) << console;

        qx::testing::ProgramResult run = qx::testing::RunProgram(
            {QX_REPORT_RUNNER, "--definition", c.name, "--output", runner.string()});
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.errors;
        const std::string bytes = ReadFile(console);
        EXPECT_GT(bytes.size(), 10u) << c.name;
        EXPECT_EQ(ReadFile(runner), bytes) << c.name;
    }
    qx::testing::ProgramResult listed =
        qx::testing::RunProgram({QX_REPORT_RUNNER, "--list-definitions"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("Everything\tsummary\n"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("Some users\tper-user\n"), std::string::npos) << listed.output;

    // An unknown name, a definition together with a type, and a definition together with the
    // listing are all refused with exit code 2 and an error text. Each list is taken by value
    // because the program's path is inserted in front, which makes bad[2] the definition's name.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--definition", "No such"},
                                         {"--definition", "Everything", "--type", "detail"},
                                         {"--definition", "Everything", "--list-definitions"}}) {
        bad.insert(bad.begin(), QX_REPORT_RUNNER);
        qx::testing::ProgramResult r = qx::testing::RunProgram(bad);
        EXPECT_EQ(r.exitCode, 2) << bad[2];
        EXPECT_FALSE(r.errors.empty());
    }
}

// Covers two outcomes of OK on a new definition, which has preview ticked: a run that finds no
// records, and a run refused because a viewer is open.
TEST_F(DefinitionDialogTest, ARunWithNothingToReportAndAViewerInUse) {
    ui::UsageReportDialog procedure(*session);
    auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
    // Two days in January 1990, for which the demo logs have no records.
    EnterDate(*d, ui::kDefStartDate, "1/1/90");
    EnterDate(*d, ui::kDefEndDate, "1/2/90");
    d->UserClick(ui::kDefOk);
    // The progress window did run: that nothing was found is known only after the run, unlike the
    // refusals of the period checks.
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"300", "PRINT_RPT"}));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              "There was nothing found to report.  The report output is empty.");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Warning);

    // With a print preview window open, a run that would preview is refused before it starts.
    ::qx::ui::WindowProcedure viewer;
    ::qx::ui::Window* open = host.OpenWindow({.className = ui::kPrintPreviewClass}, viewer);
    ASSERT_NE(open, nullptr);
    d->UserClick(ui::kDefOk);
    EXPECT_EQ(host.MessageTexts().back(),
              "The Print Viewer is currently in use.  To view the selected output, please Exit "
              "the current viewer instance.");
    // Still the two entries from the first run, the dialog and its progress window.
    EXPECT_EQ(host.DialogsRun().size(), 2u) << "no second run";
    open->Close();

    d->UserClick(ui::kDefHelp);
    ASSERT_EQ(host.HelpRequests().size(), 1u);
    EXPECT_EQ(host.HelpRequests()[0].file, "QUORUMIX.HLP");
    EXPECT_EQ(host.HelpRequests()[0].context, 121u);
    d->UserClick(2);
    host.Finish(*d);
}

// Without METER.* files the dialog says so and closes.
class DefinitionWithoutLogs : public DefinitionDialogTest {
protected:
    // Goes past DefinitionConsole's version, which creates the network with its log files, to the
    // plain one of DemoNetwork.
    void CreateNetwork() override { DemoNetwork::CreateNetwork(); }
};

TEST_F(DefinitionWithoutLogs, ClosesWhenThereIsNoLogFile) {
    ui::UsageReportDialog procedure(*session);
    // Open returns the dialog even though it has ended itself while opening, so its state and the
    // message can still be checked.
    auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
    EXPECT_TRUE(d->Ended());
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"No METER.* log files found, unable to continue."});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Warning);
    host.Finish(*d);
}

}  // namespace
}  // namespace qx::reports
