// The date range rules: the date edits, "Report for past N days" with its limits and the kept
// value, "Report for selected date range" with each refusal, and the day-first choice.
#include <gtest/gtest.h>

#include "gathering_support.h"
#include "graphs/history_dates.h"
#include "graphs/history_texts.h"

namespace qx::graphs {
namespace {

using testing::At;

// Runs inputs through the date parser and the two functions that choose a report period, and
// compares each result with the one expected. The parser fills a HistoryDate; the range functions
// answer a HistoryRangeChoice, whose refusal text is empty when the period is accepted. The
// fixture holds the time zone at UTC while a test runs, so the expected instants are the same on
// any machine.
class HistoryDatesTest : public ::testing::Test {
protected:
    testing::FixedZone zone{"UTC"};
};

TEST_F(HistoryDatesTest, DateEditsTakeTheReportDateForms) {
    struct Case {
        const char* text;
        bool dayFirst, isEnd, complete, set;
        std::time_t instant;
    };
    // Complete and set are separate results: an empty edit is complete but sets no date, while a
    // refused text is neither. A start date gets midnight, an end date 22:59:59. Short years turn
    // over between 87 and 88, so 88 gives 1988 and 87 gives 2087; a single digit passes (2 gives
    // 2002), four digits do not.
    const Case cases[] = {
        {"", false, false, true, false, 0},
        {"3/7/26", false, false, true, true, At(2026, 3, 7, 0, 0)},
        {"03.07.26", false, true, true, true, At(2026, 3, 7, 22, 59, 59)},
        {"7/3/26", true, false, true, true, At(2026, 3, 7, 0, 0)},
        {"12/31/99", false, true, true, true, At(1999, 12, 31, 22, 59, 59)},
        {"1/1/88", false, false, true, true, At(1988, 1, 1, 0, 0)},
        {"1/1/87", false, false, true, true, At(2087, 1, 1, 0, 0)},
        {"13/1/26", false, false, false, false, 0},
        {"1/32/26", false, false, false, false, 0},
        {"1/1", false, false, false, false, 0},
        {"1-1-26", false, false, false, false, 0},
        {"01/01/2026", false, false, false, false, 0},
        {"1/1/2", false, false, true, true, At(2002, 1, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        HistoryDate date;
        EXPECT_EQ(ParseHistoryDate(c.text, c.dayFirst, c.isEnd, &date), c.complete) << c.text;
        EXPECT_EQ(date.set, c.set) << c.text;
        // The 0 in the rows without a date is only a filler, so the instant is compared for set
        // dates alone.
        if (c.set) {
            EXPECT_EQ(date.instant, c.instant) << c.text;
        }
    }
}

TEST_F(HistoryDatesTest, PastDaysLimitsAndTheValueKept) {
    const std::time_t now = At(2026, 3, 10, 14, 5, 9);
    const std::string tooMany = kTooManyDaysText;
    struct Case {
        const char* text;
        int days;
        std::string refusal;
        bool stored;
        int storedDays;
    };
    // The days counted are one fewer than the number typed, but at least 1: both 1 and 2 give 1,
    // and 45 gives 44. The highest number accepted is therefore 115, for 114 days. A number
    // outside the limits is refused but still handed back for storing, as 116 and -3 show; the
    // empty text stores nothing.
    const Case cases[] = {
        {"1", 1, "", true, 1},
        {"2", 1, "", true, 2},
        {"45", 44, "", true, 45},
        {"115", 114, "", true, 115},
        {"116", 0, tooMany, true, 116},
        {"0", 0, "Report period must be for at least 1 day.", true, 0},
        {"-3", 0, "Report period must be for at least 1 day.", true, -3},
        {"", 0, "You must enter the number of days.", false, 0},
    };
    for (const Case& c : cases) {
        HistoryRangeChoice choice = PastDaysChoice(c.text, now);
        EXPECT_EQ(choice.refusal, c.refusal) << c.text;
        EXPECT_EQ(choice.days, c.days) << c.text;
        EXPECT_EQ(choice.storeDays, c.stored) << c.text;
        EXPECT_EQ(choice.storedDays, c.storedDays) << c.text;
        // The end is 22:59:59 on the day of now, in refused choices too.
        EXPECT_EQ(choice.end, At(2026, 3, 10, 22, 59, 59)) << c.text;
    }
}

TEST_F(HistoryDatesTest, DateRangeRefusalsAndDayCounts) {
    auto start = [](int m, int d) { return HistoryDate{true, At(2026, m, d, 0, 0)}; };
    auto end = [](int m, int d) { return HistoryDate{true, At(2026, m, d, 22, 59, 59)}; };
    const HistoryDate unset;
    struct Case {
        HistoryDate from, to;
        int days;
        std::string refusal;
    };
    // Both end days count, so 1 March to 1 March is 1 day. With one date missing the refusal
    // depends on which: no end date reads as an end before the start, no start date as a period
    // that is too long. Two equal instants get past the order check and fail on the minimum of 1
    // day.
    const Case cases[] = {
        {unset, unset, 0, kMustEnterBothDatesText},
        {start(3, 1), end(3, 1), 1, ""},
        {start(3, 1), end(3, 2), 2, ""},
        {start(3, 2), end(3, 1), 0, "You must select an End Date that follows the Start Date."},
        {start(3, 1), unset, 0, "You must select an End Date that follows the Start Date."},
        {unset, end(3, 1), 0, kTooManyDaysText},
        {HistoryDate{true, 100}, HistoryDate{true, 100}, 0,
         "Report period must be for at least 1 day."},
        // 114 days, 1 March to 22 June: accepted; 115 refused.
        {start(3, 1), end(6, 22), 114, ""},
        {start(3, 1), end(6, 23), 0, kTooManyDaysText},
    };
    for (const Case& c : cases) {
        HistoryRangeChoice choice = DateRangeChoice(c.from, c.to);
        EXPECT_EQ(choice.refusal, c.refusal) << c.days;
        EXPECT_EQ(choice.days, c.days);
        // A date range must not replace the number kept for the past days edit.
        EXPECT_FALSE(choice.storeDays);
        if (c.refusal.empty()) {
            EXPECT_EQ(choice.end, c.to.instant);
        }
    }
}

// Either condition is enough: the format flag wins even with ENGLISH, and GERMAN gives day-first
// without the flag.
TEST_F(HistoryDatesTest, DayFirstDatesByTheFormatOrTheLanguage) {
    EXPECT_TRUE(DayFirstDates(true, "ENGLISH"));
    EXPECT_FALSE(DayFirstDates(false, "ENGLISH"));
    EXPECT_TRUE(DayFirstDates(false, "GERMAN"));
}

}  // namespace
}  // namespace qx::graphs
