// A report definition as a value: its PARAMS segment byte for byte, the type numbers, the date
// texts of a recalled range, and the checks of a run.
#include "reports/report_definition.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "strings/string_ids.h"

namespace qx::reports {
namespace {

// Takes the month from 1 and the full year. With tm_isdst at 0 the time is read as standard time,
// so where daylight saving applies a June 01:00:00 stands for 02:00:00 on the wall clock and
// 22:59:59 for 23:59:59. Both remain on the same day.
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;  // as the records' times and the report dates are converted
    return std::mktime(&tm);
}

TEST(ReportDefinition, ParamsSegmentByteForByte) {
    DefinitionValues v;
    v.type = ReportType::PerUser;
    v.dayFirst = true;
    // Every byte of the two times differs, so a swapped order or a wrong offset shows up in the
    // comparison.
    v.start = 0x11223344;
    v.end = 0x55667788;
    v.normalAccess = true, v.queuedAccess = false, v.rejectedAccess = true, v.purgedAccess = false;
    v.commaDelimited = true;
    v.linesPerPage = "66";
    v.allLicenses = false, v.allUsers = true, v.preview = false;
    v.outputName = "MONTHLY.RPT";
    v.reportForPast = true;
    v.pastDays = "300";
    // Cleared first, so that exactly one button is set whatever the defaults are.
    for (bool& b : v.sortButtons) b = false;
    v.sortButtons[4] = true;

    ParamsSegment expected{};
    // Bytes 0 to 20. The start time fills bytes 1 to 4 with the lowest byte first (44 33 22 11),
    // the end time bytes 5 to 8, and the four access flags bytes 9 to 12. PerUser is split in two:
    // detail kind 1 in byte 13 and by user 1 in byte 17.
    const uint8_t head[] = {1,    0x44,
                            0x33, 0x22,
                            0x11, 0x88,
                            0x77, 0x66,
                            0x55, 1,
                            0,    1,
                            0,    1 /* detail kind */,
                            1,    66,
                            0,    1 /* by user */,
                            0,    1,
                            0};
    std::copy(std::begin(head), std::end(head), expected.begin());
    // Eleven characters without a terminator; the rest of the name field is already zero.
    std::copy_n("MONTHLY.RPT", 11, expected.begin() + 25);
    expected[65] = 1;
    // 300 is 1 * 256 + 44, so byte 66 holds 44 and this one holds 1.
    expected[66] = 300 & 0xFF;
    expected[67] = 300 >> 8;
    expected[72] = 1;  // "Purges"
    EXPECT_EQ(PackParams(v), expected);

    // Unpacked without a shift, the same definition comes back.
    const DefinitionValues back = UnpackParams(expected, 0);
    EXPECT_EQ(back.type, ReportType::PerUser);
    EXPECT_EQ(back.start, 0x11223344);
    EXPECT_EQ(back.end, 0x55667788);
    EXPECT_EQ(back.linesPerPage, "66");
    EXPECT_EQ(back.outputName, "MONTHLY.RPT");
    EXPECT_EQ(back.pastDays, "300");
    EXPECT_TRUE(back.reportForPast && back.commaDelimited && back.allUsers && back.dayFirst);
    EXPECT_FALSE(back.allLicenses || back.preview || back.queuedAccess || back.purgedAccess);
    // Packing again compares the whole segment, which also covers the fields not checked one by
    // one, such as the sort buttons.
    EXPECT_EQ(PackParams(back), expected);
}

// The name field is bytes 25 to 64. A name of 45 characters is cut to 40 and fills it, and a
// terminator would land in byte 65, which belongs to reportForPast. Unpacking must therefore stop
// at 40 characters by itself.
TEST(ReportDefinition, AnOutputNameOfFortyCharactersHasNoTerminator) {
    DefinitionValues v;
    v.outputName = std::string(45, 'X');
    const ParamsSegment s = PackParams(v);
    for (int i = 25; i < 65; ++i) EXPECT_EQ(s[i], 'X') << i;
    EXPECT_EQ(s[65], 0);
    EXPECT_EQ(UnpackParams(s, 0).outputName, std::string(40, 'X'));
}

TEST(ReportDefinition, TypeNumbersFromBytes13And17) {
    // With kind 0 or 1 and by user 0 or 1 the number is 1 + kind + 2 * byUser, for example 1 + 1 +
    // 2 = 4. Kind 2 gives 5 whatever the other byte says. Values outside these count as unset:
    // kind 7 and by user 9 both lead to type 1.
    struct Case {
        uint8_t kind, byUser;
        int number;
    } cases[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4},
                 {2, 0, 5}, {2, 1, 5}, {7, 0, 1}, {0, 9, 1}};
    for (const Case& c : cases) {
        ParamsSegment s{};
        s[13] = c.kind;
        s[17] = c.byUser;
        EXPECT_EQ(TypeNumberOfParams(s), c.number) << int(c.kind) << "," << int(c.byUser);
    }
    // The enumerators carry the type numbers as their values, so packing a type and reading its
    // number must lead back to the same value.
    for (ReportType type :
         {ReportType::LicenseSummary, ReportType::Detail, ReportType::PerLicenseByUser,
          ReportType::PerUser, ReportType::CostSavings}) {
        DefinitionValues v;
        v.type = type;
        EXPECT_EQ(TypeNumberOfParams(PackParams(v)), static_cast<int>(type));
    }
}

TEST(ReportDefinition, AZeroSegmentLoadsWithEveryFieldZero) {
    // The shift is not zero, so adding it to an empty bound would show as 12345.
    const DefinitionValues v = UnpackParams(ParamsSegment{}, 12345);
    EXPECT_EQ(v.type, ReportType::LicenseSummary);
    EXPECT_FALSE(v.dayFirst || v.commaDelimited || v.preview || v.allLicenses || v.allUsers);
    EXPECT_FALSE(v.normalAccess || v.queuedAccess || v.rejectedAccess || v.purgedAccess);
    EXPECT_EQ(v.start, 0) << "a zero bound stays open, whatever the shift";
    EXPECT_TRUE(v.startText.empty() && v.endText.empty());
    EXPECT_EQ(v.linesPerPage, "0");
    EXPECT_EQ(SortKeyOfButtons(v.sortButtons), SortKey::Name);
}

TEST(ReportDefinition, SortKeyIsNameUnlessExactlyOneButtonIsSet) {
    // Two set buttons count as no choice; the first one does not win.
    bool two[6] = {false, true, false, true, false, false};
    bool one[6] = {false, false, false, false, false, true};
    EXPECT_EQ(SortKeyOfButtons(two), SortKey::Name);
    EXPECT_EQ(SortKeyOfButtons(one), SortKey::Maximum);
}

TEST(ReportDefinition, DateTextsOfARecalledRange) {
    // The year is written modulo 100 and nothing is padded, so 2 January 2003 becomes 1/2/3.
    struct Case {
        int y, m, d;
        bool dayFirst;
        const char* text;
    } cases[] = {{1999, 12, 31, false, "12/31/99"},
                 {1999, 12, 31, true, "31/12/99"},
                 {2003, 1, 2, false, "1/2/3"},
                 {2026, 6, 11, false, "6/11/26"},
                 {1988, 3, 4, true, "4/3/88"}};
    for (const Case& c : cases)
        EXPECT_EQ(DefinitionDateText(Local(c.y, c.m, c.d, 1, 0, 0), c.dayFirst), c.text);
}

TEST(ReportDefinition, ARecalledRangeMovesByTheShift) {
    ParamsSegment s{};
    DefinitionValues saved;
    saved.start = Local(2026, 6, 1, 1, 0, 0);
    saved.end = Local(2026, 6, 7, 22, 59, 59);
    s = PackParams(saved);
    // The shift is in seconds: ten days move 1 June to 11 June and 7 June to 17 June. The texts
    // are made from the moved times, month first because dayFirst was left unset.
    const DefinitionValues recalled = UnpackParams(s, 10 * 86400);
    EXPECT_EQ(recalled.startText, "6/11/26");
    EXPECT_EQ(recalled.endText, "6/17/26");
    EXPECT_EQ(recalled.start, saved.start + 10 * 86400);
}

TEST(ReportDefinition, RunChecks) {
    const std::time_t now = Local(2026, 6, 20, 15, 30, 0);
    DefinitionValues v;
    ReportParams p;
    v.reportForPast = true;
    // Today counts as the first day, so 1 is today alone and 7 reaches back to 20 - 7 + 1 = 14
    // June.
    v.pastDays = "1";
    ASSERT_EQ(DefinitionRunParams(v, now, &p), 0);
    EXPECT_EQ(p.start, Local(2026, 6, 20, 1, 0, 0)) << "today from 01:00:00";
    EXPECT_EQ(p.end, Local(2026, 6, 20, 22, 59, 59)) << "to 22:59:59";
    v.pastDays = "7";
    ASSERT_EQ(DefinitionRunParams(v, now, &p), 0);
    EXPECT_EQ(p.start, Local(2026, 6, 14, 1, 0, 0));

    struct Refusal {
        bool past;
        const char* days;
        std::time_t start, end;
        // The id of the message that explains the refusal; an accepted definition returns 0
        // instead.
        int text;
    } refusals[] = {
        {true, "", 0, 0, res::IDS_MUST_ENTER_NUMBER_OF_DAYS},
        {true, "0", 0, 0, res::IDS_REPORT_PERIOD_AT_LEAST},
        {true, "-3", 0, 0, res::IDS_REPORT_PERIOD_AT_LEAST},
        {false, "", Local(2026, 6, 7, 1, 0, 0), Local(2026, 6, 1, 22, 59, 59),
         res::IDS_SELECT_END_DATE_FOLLOWS},
    };
    for (const Refusal& r : refusals) {
        DefinitionValues bad;
        bad.reportForPast = r.past;
        bad.pastDays = r.days;
        bad.start = r.start;
        bad.end = r.end;
        EXPECT_EQ(DefinitionRunParams(bad, now, &p), r.text) << r.days;
    }
    // An open bound is no end before a start.
    DefinitionValues open;
    // The end stays 0, which is a smaller number than the start, yet the order check passes it and
    // the 0 reaches the run parameters unchanged.
    open.start = Local(2026, 6, 7, 1, 0, 0);
    EXPECT_EQ(DefinitionRunParams(open, now, &p), 0);
    EXPECT_EQ(p.start, open.start);
    EXPECT_EQ(p.end, 0);
}

}  // namespace
}  // namespace qx::reports
