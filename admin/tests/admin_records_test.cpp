// The administration object's records on the in-memory bindery: which bytes of MISC_ITEMS each
// writer leaves alone, the rules of a customized message, METER_TURNOVER's modes, the time zone,
// the server options, NOTIFY_HOW's prefixes.
#include <gtest/gtest.h>

#include "admin/admin_object.h"
#include "admin/archive_rate.h"
#include "admin/custom_messages.h"
#include "admin/local_load_settings.h"
#include "admin/misc_items.h"
#include "admin/notify_levels.h"
#include "admin/server_options.h"
#include "admin/time_zone.h"
#include "testing/fake_bindery.h"

namespace qx::admin {
namespace {

// Gives bytes from 0xA0 to 0xBE, none of them zero and each different from its neighbour, so a
// byte that a writer clears or shifts by one place shows up in a comparison.
net::Segment Pattern() {
    net::Segment s{};
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(0xA0 + i % 31);
    return s;
}

// The object and MISC_ITEMS must already exist: the pointer from Find is used unchecked and at()
// throws for a missing property. The reference points into the bindery's own data, so it needs the
// bindery alive.
const net::Segment& StoredMisc(testing::FakeBindery& bindery) {
    return bindery.Find("QUORUMIX_ADMIN", net::kTypeAdminObject)->properties.at("MISC_ITEMS")[0];
}

// Each writer of MISC_ITEMS changes its own bytes and nothing else.
TEST(MiscItems, EachWriterKeepsTheBytesItDoesNotOwn) {
    struct Writer {
        const char* name;
        std::function<void(net::ConsoleContext&)> write;
        // Positions the writer may change. A writer that gets a new field needs its bytes listed
        // here, or the test fails on them.
        std::vector<std::size_t> owned;
    };
    const std::vector<Writer> writers = {
        {"local metering",
         [](net::ConsoleContext& c) {
             SaveLocalLoadSettings(
                 c, {.gracePeriod = 25, .actions = kActionWarnUser | kActionDisconnect});
         },
         {40, 41, 42, 43}},
        {"history days",
         [](net::ConsoleContext& c) { WriteMiscDays(c, MiscDaysField::History, 30); },
         {10, 11}},
        {"global summary days",
         [](net::ConsoleContext& c) { WriteMiscDays(c, MiscDaysField::GlobalSummaries, 300); },
         {15, 16}},
        {"all log files",
         [](net::ConsoleContext& c) {
             std::string choice;
             SelectAllLogFiles(c, 2, &choice);
         },
         {20, 21}},
    };
    for (const Writer& writer : writers) {
        // A new bindery for each writer keeps one writer's changes from being blamed on the next.
        testing::FakeBindery bindery;
        const net::Segment before = Pattern();
        bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "MISC_ITEMS", {before});
        writer.write(bindery.Context());
        const net::Segment& after = StoredMisc(bindery);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const bool owned =
                std::find(writer.owned.begin(), writer.owned.end(), i) != writer.owned.end();
            // Owned bytes are passed over, since this test knows nothing of their values; the
            // tests below check values byte by byte.
            if (!owned) {
                EXPECT_EQ(after[i], before[i]) << writer.name << " byte " << i;
            }
        }
    }
}

TEST(MiscItems, LocalMeteringBytes) {
    testing::FakeBindery bindery;
    // Reading is not free of side effects: with no MISC_ITEMS present it stores the default
    // segment, which the next lines compare with NewMiscItems().
    const LocalLoadSettings shown = ReadLocalLoadSettings(bindery.Context());
    EXPECT_EQ(shown.gracePeriod, 10);
    EXPECT_EQ(shown.actions, 0);
    EXPECT_EQ(StoredMisc(bindery), NewMiscItems()) << "what is shown is stored";
    EXPECT_EQ(StoredMisc(bindery)[40], 10);
    EXPECT_EQ(ReadLocalLoadSettings(bindery.Context()).gracePeriod, 10) << "also the next time";

    // The period is a signed 16-bit number, low byte first: -2 is 0xFFFE, stored as FE in byte 40
    // and FF in byte 41. The actions follow in bytes 42 and 43, where 0xFFFF is cut to 0x0007.
    SaveLocalLoadSettings(bindery.Context(), {.gracePeriod = -2, .actions = 0xFFFF});
    const net::Segment& misc = StoredMisc(bindery);
    EXPECT_EQ(misc[40], 0xFE);
    EXPECT_EQ(misc[41], 0xFF);
    EXPECT_EQ(misc[42], 0x07) << "bits 0-2 only";
    EXPECT_EQ(misc[43], 0x00);
    EXPECT_EQ(ReadLocalLoadSettings(bindery.Context()).gracePeriod, -2);
}

// Reading one day count creates the complete segment, so the other count has its 45 as well. The
// defaults belong to creation only: a stored 0 is shown as 0 and not replaced by 45.
TEST(MiscItems, DayCountsStartAt45WhoeverCreatesMiscItems) {
    testing::FakeBindery bindery;
    EXPECT_EQ(ReadMiscDays(bindery.Context(), MiscDaysField::GlobalSummaries), 45);
    EXPECT_EQ(StoredMisc(bindery), NewMiscItems());
    EXPECT_EQ(ReadMiscDays(bindery.Context(), MiscDaysField::History), 45);
    net::Segment zeros{};  // as an older console left it: what is stored is shown
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "MISC_ITEMS", {zeros});
    EXPECT_EQ(ReadMiscDays(bindery.Context(), MiscDaysField::History), 0);
    // 300 does not fit one byte: it is 0x012C, so byte 15 gets 0x2C and byte 16 gets 1.
    WriteMiscDays(bindery.Context(), MiscDaysField::GlobalSummaries, 300);
    EXPECT_EQ(StoredMisc(bindery)[15], 300 & 0xFF);
    EXPECT_EQ(StoredMisc(bindery)[16], 300 >> 8);
    EXPECT_EQ(ReadMiscDays(bindery.Context(), MiscDaysField::GlobalSummaries), 300);
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit: "3.9" gives 3. In "- 4" the blank after the sign ends the number before it starts, so the
// result is 0, as for text without digits.
TEST(MiscItems, GracePeriodTextIsReadLikeAtoi) {
    const std::vector<std::pair<std::string, long>> cases = {
        {"abc", 0}, {"", 0}, {"15", 15}, {" \t-12x", -12}, {"+7 min", 7}, {"3.9", 3}, {"- 4", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(LeadingNumber(text), value) << text;
}

// The rules of a customized text, message by message.
TEST(CustomMessages, CheckRules) {
    struct Case {
        std::string text;
        // The message number matters because the rules differ: "%t" is refused in messages 1 and 2
        // but accepted in 4.
        int number;
        MessageCheck result;
        std::string alert;      // empty: none
        std::string afterText;  // the text after the check (case folding)
    };
    const std::string l38(38 - 3, 'x');  // with "%s " 38 characters
    // Besides the per-message rule, the table fixes some less obvious cases. A text without
    // identifiers raises an alert yet stays valid, "%%" is not an escape but an illegal
    // identifier, and a lone "%" at the end passes. "%S" and "%T" are folded to lower case even
    // when the text is then refused.
    const std::vector<Case> cases = {
        {"", 1, MessageCheck::Valid, "", ""},
        {"No license today", 1, MessageCheck::Valid, kNoIdentifiersText, "No license today"},
        {"Held %t", 1, MessageCheck::Refused, kNoTimeAllowedText, "Held %t"},
        {"Held %t", 4, MessageCheck::Valid, "", "Held %t"},
        {"%S held until %T", 4, MessageCheck::Valid, "", "%s held until %t"},
        {"%S held until %T", 2, MessageCheck::Refused, kNoTimeAllowedText, "%s held until %t"},
        {"%s %s", 3, MessageCheck::Refused, kOneOfEachText, "%s %s"},
        {"%s %t %t", 4, MessageCheck::Refused, kOneOfEachText, "%s %t %t"},
        {"50%% of %s", 1, MessageCheck::Refused, kIllegalIdentifierText, "50%% of %s"},
        {"%d left", 1, MessageCheck::Refused, kIllegalIdentifierText, "%d left"},
        {"trailing %", 1, MessageCheck::Valid, "", "trailing %"},
        {"%s " + l38, 1, MessageCheck::Valid, "", "%s " + l38},
        {"%s " + l38 + "y", 1, MessageCheck::MayBeTooLong, "may be too long", "%s " + l38 + "y"},
        {BuiltInMessage(2), 2, MessageCheck::Valid, "", BuiltInMessage(2)},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::vector<std::string> alerts;
        // The empty third argument says that nothing is stored yet, so a long text does get its
        // warning. The callback collects the alerts instead of showing them.
        const MessageCheck result = CheckCustomMessage(
            text, c.number, "",
            [&](const std::string& t, qx::ui::MessageIcon) { alerts.push_back(t); });
        EXPECT_EQ(result, c.result) << c.text << " in " << c.number;
        EXPECT_EQ(text, c.afterText);
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty()) << c.text;
        } else {
            // This has to stop the test on failure, because alerts[0] is read next.
            ASSERT_EQ(alerts.size(), 1u) << c.text;
            EXPECT_NE(alerts[0].find(c.alert), std::string::npos) << alerts[0];
        }
    }
    // Guards the table itself: 3 characters of "%s " plus 35 make 38, the longest text that passes
    // without a warning, and the added "y" makes 39.
    ASSERT_EQ(("%s " + l38).size(), 38u);
    // A long text already stored is not warned about again.
    std::string stored = "%s " + l38 + "y";
    // The same 39 characters gave MayBeTooLong above; being equal to the stored text is what
    // silences the warning.
    EXPECT_EQ(CheckCustomMessage(stored, 1, stored), MessageCheck::Valid);
}

TEST(CustomMessages, BuiltInTexts) {
    EXPECT_STREQ(BuiltInMessage(1), "License %s is unavailable.");
    EXPECT_STREQ(BuiltInMessage(4), "License %s is being held until %t.");
    EXPECT_STREQ(BuiltInMessage(5), "Request for License %s is still queued.");
    // Each built-in text must pass the rules of its own number, since the dialog puts these texts
    // in its fields and checks them like typed ones.
    for (int n = 1; n <= kCustomMessageCount; ++n) {
        std::string text = BuiltInMessage(n);
        EXPECT_EQ(CheckCustomMessage(text, n, ""), MessageCheck::Valid) << n;
    }
}

TEST(ArchiveRate, EveryNDaysStoresTheNextArchive) {
    const std::time_t t = 852076800;
    net::Segment segment{};
    ArchiveRate rate;
    rate.days = 7;
    ApplyArchiveRate(segment, ArchiveMode::EveryNDays, rate, t);
    EXPECT_EQ(DecodeArchiveRate(segment).days, 7);
    // 518400 is 6 * 86400 seconds: the current day counts as the first of the 7, so the next
    // archive falls six days after t.
    EXPECT_EQ(DecodeArchiveRate(segment).nextArchive, t + 518400);
    EXPECT_EQ(segment[48], 0);

    // A count of 0 stores no next time. It also decides the mode shown, since the mode byte 48 is
    // 0 for "every N days" too.
    rate.days = 0;
    ApplyArchiveRate(segment, ArchiveMode::EveryNDays, rate, t);
    EXPECT_EQ(DecodeArchiveRate(segment).nextArchive, 0);
    EXPECT_EQ(ShownArchiveMode(DecodeArchiveRate(segment)), ArchiveMode::Never)
        << "every 0 days reads back as never";
}

TEST(ArchiveRate, DaysAreOneToTenYearsInDigits) {
    struct Case {
        const char* text;
        ArchiveDaysCheck check;
        // Compared only for accepted texts; the 0 in the other rows is a filler.
        uint16_t days;
    };
    // The upper limit is 10 * 365 = 3650. 65536 would become 0 if it were cut to 16 bits, and the
    // twenty nines exceed even 64 bits, so the range has to be judged before narrowing. A sign
    // counts as a character that is no digit, which is why "-1" is not reported as out of range.
    const Case cases[] = {
        {"7", ArchiveDaysCheck::Accepted, 7},
        {" 30\t", ArchiveDaysCheck::Accepted, 30},
        {"1", ArchiveDaysCheck::Accepted, 1},
        {"0007", ArchiveDaysCheck::Accepted, 7},
        {"3650", ArchiveDaysCheck::Accepted, 3650},
        {"3651", ArchiveDaysCheck::OutOfRange, 0},
        {"0", ArchiveDaysCheck::OutOfRange, 0},
        {"65536", ArchiveDaysCheck::OutOfRange, 0},
        {"99999999999999999999", ArchiveDaysCheck::OutOfRange, 0},
        {"-1", ArchiveDaysCheck::NotDigits, 0},
        {"+5", ArchiveDaysCheck::NotDigits, 0},
        {"7 days", ArchiveDaysCheck::NotDigits, 0},
        {"1e3", ArchiveDaysCheck::NotDigits, 0},
        {"", ArchiveDaysCheck::Empty, 0},
        {"  ", ArchiveDaysCheck::Empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ArchiveDaysReading reading = ReadArchiveDays(c.text);
        EXPECT_EQ(reading.check, c.check);
        if (c.check == ArchiveDaysCheck::Accepted) {
            EXPECT_EQ(reading.days, c.days);
        }
    }
}

// Each mode writes its own fields and the mode byte, so the settings of a mode that is switched
// off are still there when it is chosen again.
TEST(ArchiveRate, OtherModesKeepTheirFields) {
    net::Segment segment = Pattern();
    ArchiveRate monthly;
    monthly.monthDays = {1, 15, 0, 28, 31};
    monthly.monthHours = {0, 12, 0, 23, 6};
    ApplyArchiveRate(segment, ArchiveMode::MonthDays, monthly, 0);
    const net::Segment afterMonthly = segment;
    ArchiveRate daily;
    daily.days = 3;
    ApplyArchiveRate(segment, ArchiveMode::EveryNDays, daily, 1000);
    // Bytes 0 and 1 hold the days, 2 to 5 the next archive and 48 the mode; these may change,
    // everything else must match the segment left by the monthly mode.
    for (std::size_t i = 6; i < segment.size(); ++i)
        if (i != 48) {
            EXPECT_EQ(segment[i], afterMonthly[i]) << "byte " << i;
        }
    const ArchiveRate read = DecodeArchiveRate(segment);
    EXPECT_EQ(read.monthDays, monthly.monthDays);
    EXPECT_EQ(ShownArchiveMode(read), ArchiveMode::EveryNDays);
    ApplyArchiveRate(segment, ArchiveMode::Weekly, {.weekday = 6, .hour = 23}, 0);
    EXPECT_EQ(segment[16], 6);
    EXPECT_EQ(segment[20], 23);
    // The count of 3 is still stored while the mode shown is Weekly, so a count other than 0 does
    // not by itself mean "every N days".
    EXPECT_EQ(DecodeArchiveRate(segment).days, 3);
    EXPECT_EQ(ShownArchiveMode(DecodeArchiveRate(segment)), ArchiveMode::Weekly);
}

TEST(TimeZone, PredefinedAndCustomZones) {
    testing::FakeBindery bindery;
    EXPECT_FALSE(TimeZoneIsSet(bindery.Context())) << "no NLM_GRID";
    EXPECT_EQ(TimeZoneOffset(bindery.Context()), 255);

    net::Segment grid = Pattern();
    // The pattern has a value other than 0 here, which would count as set. The other zone bytes
    // keep theirs, so this byte alone must decide.
    grid[kZoneSetOffset] = 0;
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "NLM_GRID", {grid});
    EXPECT_FALSE(TimeZoneIsSet(bindery.Context()));
    EXPECT_EQ(TimeZoneOffset(bindery.Context()), 255) << "byte 32 = 0";

    const int india = 20;
    // Ties the position to the table's text, so a shifted table fails here and not with a puzzling
    // hour below.
    ASSERT_EQ(kPredefinedZones[india].text, 678);
    SetPredefinedZone(grid, india);
    EXPECT_EQ(grid[40], 6) << "5:30 ahead, rounded up";
    EXPECT_EQ(grid[36], 1);
    EXPECT_EQ(grid[35], india);
    EXPECT_EQ(grid[34], 1);
    // The byte holds 6 without a sign; the ahead flag makes it -6.
    EXPECT_EQ(TimeZoneOffsetOf(grid), -6);

    const int threeThirty = 7;
    EXPECT_EQ(CustomOffsetLine(threeThirty), "03:30 Hours");
    EXPECT_EQ(CustomOffsetLine(0), "00:00 Hours");
    // The last line is 24: 24 / 2 = 12 and no half hour.
    EXPECT_EQ(CustomOffsetLine(kCustomOffsetCount - 1), "12:00 Hours");
    // Reuses the segment of the predefined zone, so the ahead flag and the index left there must
    // both be overwritten.
    SetCustomZone(grid, threeThirty, /*ahead=*/false);
    EXPECT_EQ(grid[35], 7);
    EXPECT_EQ(grid[40], 3) << "the half hour is dropped";
    EXPECT_EQ(grid[34], 0);
    EXPECT_EQ(TimeZoneOffsetOf(grid), 3);
    // SetCustomZone changed only the local copy, so it is stored before the readers that take a
    // context can see it.
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "NLM_GRID", {grid});
    EXPECT_TRUE(TimeZoneIsSet(bindery.Context()));
    EXPECT_EQ(TimeZoneOffset(bindery.Context()), 3);
}

TEST(ServerOptions, SavingClearsBytes0To15AndKeepsTheRest) {
    // With no zero in the pattern, zeros in bytes 0 to 15 can only come from the call. The bytes
    // that must stay include 32 to 40, where the time zone setters write.
    net::Segment grid = Pattern();
    const net::Segment before = grid;
    ApplyServerOptions(grid, {.noDispatch = true,
                              .noRefreshedMessages = false,
                              .noPing = true,
                              .useQxBloc = false,
                              .recordUnmetered = true});
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(grid[i], i == 0 ? 1 : 0) << "byte " << i;
    EXPECT_EQ(grid[16], 1);
    EXPECT_EQ(grid[48], 0);
    EXPECT_EQ(grid[52], 1);
    for (std::size_t i = 17; i < grid.size(); ++i)
        if (i != 48 && i != 52) {
            EXPECT_EQ(grid[i], before[i]) << "byte " << i;
        }
}

TEST(NotifyLevels, PrefixesAreTwentyBytes) {
    NotifyLevels levels;
    levels.levels = {false, true, false};
    // Three slots of 20 bytes start at 20, 40 and 60. The 30 characters must be cut, or they would
    // run into the slot of "NINETY".
    levels.prefixes = {std::string(30, 'A'), "NINETY", std::string(20, 'C')};
    const net::Segment segment = EncodeNotifyLevels(levels);
    EXPECT_EQ(segment[0], 0);
    EXPECT_EQ(segment[1], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&segment[20]), 20), std::string(20, 'A'));
    // "NINETY" fills bytes 40 to 45, so the rest of its slot starts with a zero at 46.
    EXPECT_EQ(segment[40 + 6], 0);
    for (std::size_t i = 80; i < segment.size(); ++i) EXPECT_EQ(segment[i], 0);
    // A full slot has no terminator, so decoding must stop after 20 bytes; otherwise the first
    // prefix would read on into the second.
    const NotifyLevels read = DecodeNotifyLevels(segment);
    EXPECT_EQ(read.prefixes[0], std::string(20, 'A')) << "a 30-character prefix keeps 20";
    EXPECT_EQ(read.prefixes[1], "NINETY");
    EXPECT_EQ(read.prefixes[2], std::string(20, 'C')) << "20 characters without terminator";

    testing::FakeBindery bindery;
    // With nothing stored, the third level alone is on.
    const NotifyLevels missing = ReadNotifyLevels(bindery.Context());
    EXPECT_EQ(missing.levels, (std::array<bool, 3>{false, false, true})) << "only overflow";
}

}  // namespace
}  // namespace qx::admin
