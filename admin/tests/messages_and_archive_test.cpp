// CUSTOMIZE_USER_MSGS and LOG_ARCHIVE_OPT on the demo network: what the dialogs refuse, warn
// about and store, checked through the console's store and `qxnet bindery dump`.
#include "admin/custom_messages.h"
#include "admin/ui/archive_rate_dialog.h"
#include "admin/ui/customize_messages_dialog.h"
#include "admin_console.h"
#include "net/testing/fake_clock.h"
#include "qxclock.h"

namespace qx::admin::ui::testing {
namespace {

// The edit fields have consecutive IDs and messages count from 1, so message 1 maps to
// kMessageField1 itself.
int FieldOf(int number) { return kMessageField1 - 1 + number; }

class MessagesTest : public AdminConsole {};

// The check runs when the focus leaves a field. The same text goes into two fields to show that
// the message number, not the text, decides about "%t".
TEST_F(MessagesTest, TimeIsRefusedInMessageOneAndAcceptedInMessageFour) {
    Open();
    const std::string text = "%S held until %T";
    Run(CustomizeMessagesDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Customize User License Messages on Server ALPHA");
        EXPECT_EQ(d.Text(FieldOf(1)), "License %s is unavailable.");
        EXPECT_EQ(d.Focus(), FieldOf(1));
        d.UserType(FieldOf(1), text);
        d.UserFocus(FieldOf(2));
        EXPECT_EQ(d.Focus(), FieldOf(1)) << "the refused text keeps the focus";
        EXPECT_EQ(d.Text(FieldOf(1)), "%s held until %t") << "folded in place";
        // Message 1 needs a valid text again, as a refused one would hold the focus and field 4
        // could not be reached.
        d.UserType(FieldOf(1), BuiltInMessage(1));
        d.UserFocus(FieldOf(4));
        d.UserType(FieldOf(4), text);
        d.UserFocus(FieldOf(5));
        EXPECT_EQ(d.Focus(), FieldOf(5));
        d.UserClick(kMessagesOk);
    });
    EXPECT_TRUE(ShowedText(kNoTimeAllowedText));
    EXPECT_EQ(ReadCustomMessage(context(), 4), "%s held until %t");
    // Message 1 had no stored text, so its built-in text leaves nothing behind.
    // RestoringTheBuiltInTextReplacesTheCustomizedOne shows the other case.
    EXPECT_EQ(ReadCustomMessage(context(), 1), "") << "the built-in text is not stored";
    EXPECT_TRUE(ShowedText(res::LoadText(res::IDS_QUORUMIX_LICENSE_SERVER_REFRESHED)))
        << "request 208 answered by the metering service";
}

TEST_F(MessagesTest, ThirtyEightCharactersPassAndThirtyNineWarnButAreStored) {
    Open();
    // 3 + 35 = 38 characters, the longest text without a warning; t39 is one longer.
    const std::string t38 = "%s " + std::string(35, 'x');
    const std::string t39 = t38 + "y";
    Run(CustomizeMessagesDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.UserType(FieldOf(2), t38);
        d.UserFocus(FieldOf(3));
        EXPECT_TRUE(host.MessageTexts().empty());
        d.UserType(FieldOf(3), t39);
        d.UserFocus(FieldOf(5));
        // Still a single message in total, so neither the 38 characters nor the move to field 5
        // added one. It must stop the test on failure because the first entry is read next.
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        EXPECT_NE(host.MessageTexts()[0].find("may be too long"), std::string::npos);
        EXPECT_NE(host.MessageTexts()[0].find(t39), std::string::npos);
        EXPECT_EQ(d.Focus(), FieldOf(5)) << "a warning keeps the move";
        d.UserClick(kMessagesOk);
    });
    EXPECT_EQ(ReadCustomMessage(context(), 2), t38);
    EXPECT_EQ(ReadCustomMessage(context(), 3), t39);
}

// Messages 1 and 2 in segment 1, 3 and 4 in segment 2: message 5 opens segment 3 and segment 2
// is written again with the more-segments flag.
TEST_F(MessagesTest, MessageFiveCreatesSegmentThreeAndReflagsSegmentTwo) {
    Open();
    // Fills both slots of segments 1 and 2, so message 5 finds no free slot and needs a new
    // segment.
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(StoreCustomMessage(context(), n, "Site text %s " + std::to_string(n)));
    // Makes sure that segment 2 starts out as the last one; without this, the changed flag below
    // would prove nothing.
    ASSERT_EQ(Segment("CUSTOM_LS_MSGS", 2).more, net::kLastSegment);
    Run(CustomizeMessagesDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(FieldOf(3)), "Site text %s 3");
        d.UserType(FieldOf(5), "Still waiting for %s");
        d.UserClick(kMessagesOk);
    });
    const Read one = Segment("CUSTOM_LS_MSGS", 1), two = Segment("CUSTOM_LS_MSGS", 2),
               three = Segment("CUSTOM_LS_MSGS", 3);
    ASSERT_EQ(three.code, 0);
    EXPECT_EQ(one.more, net::kMoreSegments);
    EXPECT_EQ(two.more, net::kMoreSegments);
    EXPECT_EQ(three.more, net::kLastSegment);
    // A slot is a 16-bit message number, low byte first, followed by the text. The second slot
    // starts at byte 62, and number 0 marks a free one.
    EXPECT_EQ(net::GetLE16(&two.data[0]), 3);
    EXPECT_EQ(net::GetLE16(&two.data[62]), 4);
    EXPECT_EQ(net::GetLE16(&three.data[0]), 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(&three.data[2]), "Still waiting for %s");
    EXPECT_EQ(net::GetLE16(&three.data[62]), 0) << "slot 2 free";

    const std::string dump = Dump();
    // Searching from the property's name onwards skips segments printed for properties before it.
    const auto at = dump.find("CUSTOM_LS_MSGS");
    ASSERT_NE(at, std::string::npos) << dump;
    EXPECT_NE(dump.find("segment 2 (more 0xFF)", at), std::string::npos) << dump;
    EXPECT_NE(dump.find("segment 3 (more 0x00)", at), std::string::npos) << dump;
}

// A character outside ASCII is stored in its OEM form and shown again in the ANSI form; one the
// OEM set lacks comes back changed.
TEST_F(MessagesTest, NonAsciiTextsTravelThroughTheOemSet) {
    Open();
    Run(CustomizeMessagesDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.UserType(FieldOf(1), "Lizenz %s für Sie");
        d.UserType(FieldOf(2), "Licence %s – file");  // an en dash: not in code page 437
        d.UserClick(kMessagesOk);
    });
    const Read one = Segment("CUSTOM_LS_MSGS", 1);
    ASSERT_EQ(one.code, 0);
    // The 2 skips the message number, and "Lizenz %s f" is 11 characters long, so the umlaut is
    // byte 13. In the second slot the text starts at 62 + 2 = 64, and the dash again follows 11
    // characters.
    EXPECT_EQ(one.data[2 + 11], 0x81) << "ü in code page 437";
    EXPECT_EQ(one.data[64 + 11], '?');
    Run(CustomizeMessagesDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(FieldOf(1)), "Lizenz %s für Sie");
        // The loss is already in the stored byte, so opening the dialog again cannot bring the
        // dash back.
        EXPECT_EQ(d.Text(FieldOf(2)), "Licence %s ? file");
        d.UserClick(2);
    });
}

TEST_F(MessagesTest, RestoringTheBuiltInTextReplacesTheCustomizedOne) {
    Open();
    ASSERT_TRUE(StoreCustomMessage(context(), 2, "Queued: %s"));
    Run(CustomizeMessagesDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(FieldOf(2)), "Queued: %s");
        // The click below names no field, so the focus set here points the button at message 2.
        d.UserFocus(FieldOf(2));
        d.UserClick(kRestoreDefault);
        EXPECT_EQ(d.Text(FieldOf(2)), BuiltInMessage(2));
        // An emptied field brings up its own message but does not stop OK from storing the others.
        d.UserType(FieldOf(3), "");
        d.UserClick(kMessagesOk);
    });
    // Message 2 already has a slot, so the built-in text overwrites it; skipping it would leave
    // the old "Queued: %s" in force.
    EXPECT_EQ(ReadCustomMessage(context(), 2), BuiltInMessage(2)) << "stored in its slot";
    EXPECT_TRUE(ShowedText(kEmptyMessageText));
    EXPECT_EQ(ReadCustomMessage(context(), 3), "");
    // One stored message fits segment 1, so a second segment would mean that the empty text was
    // stored too.
    EXPECT_NE(Segment("CUSTOM_LS_MSGS", 2).code, 0) << "nothing else stored";
}

class ArchiveRateTest : public AdminConsole {};

TEST_F(ArchiveRateTest, EverySevenDaysStoresTheTimeOfTheNextArchive) {
    Open();
    const int64_t t = QxClock_Now();
    // The dialog asks the clock for the time by itself. Giving the clock t makes the expected
    // value exact, however long the test takes.
    net::testing::FakeClock clock(100000, t, 1);
    Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kNeverRadio)) << "no METER_TURNOVER yet";
        EXPECT_FALSE(d.IsEnabled(kDaysEdit));
        // The property made now is shown as stored, as it is the next time.
        EXPECT_EQ(d.Text(kDaysEdit), "0");
        // The hour lists start at midnight, so an item's index is the hour. The day lists start
        // with "n/a", so there the index is the day of the month and 0 means unused.
        EXPECT_EQ(d.ItemText(kWeeklyHourCombo, 0), "midnight");
        EXPECT_EQ(d.ItemText(kWeeklyHourCombo, 1), " 1 am");
        EXPECT_EQ(d.ItemText(kWeeklyHourCombo, 12), "noon");
        EXPECT_EQ(d.ItemText(kWeeklyHourCombo, 23), "11 pm");
        EXPECT_EQ(d.ItemText(kMonthDayCombos[0], 0), "n/a");
        EXPECT_EQ(d.ItemText(kMonthDayCombos[0], 31), "31");
        d.UserClick(kEveryNDaysRadio);
        EXPECT_TRUE(d.IsEnabled(kDaysEdit));
        EXPECT_FALSE(d.IsEnabled(kWeekdayCombo));
        d.UserType(kDaysEdit, "7");
        d.UserClick(1);
    });
    const Read r = Segment("METER_TURNOVER");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(net::GetLE16(&r.data[0]), 7);
    // Bytes 2 to 5 hold the time as a signed 32-bit number. The offset is 6 * 86400: 7 days with
    // today as the first.
    EXPECT_EQ(static_cast<int32_t>(net::GetLE32(&r.data[2])), t + 518400);
    EXPECT_EQ(r.data[48], 0);
    char expected[64];
    // The first row of the dump starts with the days as 07 00, low byte first, and then the four
    // time bytes. It shows that a separate program finds the same bytes on the server.
    std::snprintf(expected, sizeof expected, "00: 07 00 %02X %02X %02X %02X", r.data[2], r.data[3],
                  r.data[4], r.data[5]);
    EXPECT_NE(Dump().find(expected), std::string::npos) << expected;
}

TEST_F(ArchiveRateTest, SwitchingModesKeepsTheDaysOfTheMonth) {
    Open();
    Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.UserClick(kMonthDaysRadio);
        d.UserSelectItem(kMonthDayCombos[0], 5);
        // Uses the last of the five slots: days start at byte 32, so this one is byte 36, and
        // hours start at 37, so its hour is byte 41.
        d.UserSelectItem(kMonthDayCombos[4], 31);
        d.UserSelectItem(kMonthHourCombos[4], 23);
        d.UserClick(1);
    });
    // A second dialog must read the choice back from the store, and then changes only the mode and
    // the day count.
    Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kMonthDaysRadio));
        EXPECT_EQ(d.SelectedIndex(kMonthDayCombos[4]), 31);
        d.UserClick(kEveryNDaysRadio);
        d.UserType(kDaysEdit, "3");
        d.UserClick(1);
    });
    Read r = Segment("METER_TURNOVER");
    EXPECT_EQ(r.data[48], 0);
    EXPECT_EQ(net::GetLE16(&r.data[0]), 3);
    EXPECT_EQ(r.data[32], 5);
    EXPECT_EQ(r.data[36], 31);
    EXPECT_EQ(r.data[41], 23);

    // A 0 the dialog no longer stores (another console's, an older one's) reads back as never.
    net::PutLE16(&r.data[0], 0);
    // The mode byte 48 is still 0 from the step before, so the day count alone turns "every N
    // days" into never here.
    Write("METER_TURNOVER", r.data);
    Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kNeverRadio)) << "every 0 days reads back as never";
        EXPECT_EQ(d.Text(kDaysEdit), "0");
        d.UserClick(2);
    });
}

// The days of "every N days" are 1 to 3650: -1 once stored 65535 and 70000 stored 4464, and the
// server then turned METER.LOG over at every record. A refused field gets its message, keeps the
// focus and stores nothing; the dialog stays open.
TEST_F(ArchiveRateTest, DaysOutsideOneToTenYearsAreRefused) {
    Open();
    // Stores a valid 7 first. It gives the loop below bytes to compare with, and it leaves the
    // mode on "every N days", so the loop can type without clicking the radio button.
    Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.UserClick(kEveryNDaysRadio);
        d.UserType(kDaysEdit, "7");
        d.UserClick(1);
    });
    const Read before = Segment("METER_TURNOVER");
    ASSERT_EQ(net::GetLE16(&before.data[0]), 7);
    const std::string mustEnter = res::LoadText(res::IDS_MUST_ENTER_NUMBER_OF_DAYS);
    // Characters other than digits are reported before the range is looked at, so "-1" gets the
    // digits message and not the range one. An empty field has a text of its own.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"-1", kArchiveDigitsOnlyText},
        {"70000", kArchiveDaysRangeText},
        {"65535", kArchiveDaysRangeText},
        {"3651", kArchiveDaysRangeText},
        {"0", kArchiveDaysRangeText},
        {"7 d", kArchiveDigitsOnlyText},
        {"", mustEnter},
    };
    for (const auto& [typed, message] : refused) {
        SCOPED_TRACE(typed);
        // Drops the messages of the previous entry, so that the count of one below belongs to this
        // entry alone.
        host.ClearRecords();
        Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
            d.UserType(kDaysEdit, typed);
            d.UserClick(1);
            EXPECT_FALSE(d.Ended());
            EXPECT_EQ(d.Focus(), kDaysEdit);
            // OK left the dialog open, so the script has to leave through button 2, which stores
            // nothing.
            d.UserClick(2);
        });
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(host.MessageBoxes()[0].request.text, message);
        EXPECT_EQ(host.MessageBoxes()[0].request.caption, kArchiveRateErrorCaption);
        EXPECT_EQ(host.MessageBoxes()[0].request.icon, qx::ui::MessageIcon::Error);
        EXPECT_EQ(Segment("METER_TURNOVER").data, before.data) << "nothing stored";
    }
    // The upper limit itself is accepted, which also shows that the refusals above did not block
    // later changes.
    Run(ArchiveRateDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.UserType(kDaysEdit, "3650");
        d.UserClick(1);
    });
    EXPECT_EQ(net::GetLE16(&Segment("METER_TURNOVER").data[0]), 3650);
}

}  // namespace
}  // namespace qx::admin::ui::testing
