#include "reports/usage_record.h"

#include <gtest/gtest.h>

#include "reports/calendar_cache.h"
#include "reports/report_dates.h"
#include "test_support.h"

namespace qx::reports {
namespace {

using loggen::MinuteStamp;
using testing::Use;

UsageRecord Decode(const loggen::MeterEvent& event,
                   loggen::IdOrder order = loggen::IdOrder::LeastSignificantFirst) {
    std::vector<uint8_t> bytes;
    loggen::AppendRecord(event, order, &bytes);
    UsageRecord r;
    r.Assign(bytes.data(), static_cast<int>(bytes.size()));
    return r;
}

TEST(UsageRecord, YearMappingAndTheNewYearRule) {
    struct Case {
        uint8_t yearByte;
        int8_t inMonth, outMonth;
        int yearIn, yearOut;
    } cases[] = {
        {96, 3, 3, 1996, 1996},  {100, 1, 1, 2000, 2000}, {0, 1, 1, 2000, 2000},
        {97, 12, 1, 1996, 1997}, {0, 12, 1, 1999, 2000},  {26, 12, 1, 2025, 2026},
        {88, 5, 5, 1988, 1988},  {87, 5, 5, 2087, 2087},
    };
    for (const Case& c : cases) {
        auto e = Use(1, 2, 2000, {c.inMonth, 31, 23, 50}, {c.outMonth, 1, 0, 10});
        e.yearByte = c.yearByte;
        UsageRecord r = Decode(e);
        EXPECT_EQ(TimeIn(r).year, c.yearIn) << int(c.yearByte) << " " << int(c.inMonth);
        EXPECT_EQ(TimeOut(r).year, c.yearOut) << int(c.yearByte);
    }
}

TEST(UsageRecord, ElapsedSecondsAndAbsentTimes) {
    testing::FixedZone zone("UTC");
    UsageRecord overNewYear = Decode(Use(1, 2, 2026, {12, 31, 23, 50}, {1, 1, 0, 10}));
    EXPECT_EQ(RecordElapsed(overNewYear), 20 * 60);
    UsageRecord absentIn = Decode(Use(1, 2, 2026, {0, 0, 0, 0}, {1, 1, 0, 10}));
    EXPECT_EQ(RecordElapsed(absentIn), 0);
    UsageRecord backwards = Decode(Use(1, 2, 2026, {3, 1, 10, 0}, {3, 1, 9, 0}));
    EXPECT_EQ(RecordElapsed(backwards), -3600);
    // Calendar times ignore daylight saving: the flag is 0 whatever the date.
    testing::FixedZone berlin("Europe/Berlin");
    UsageRecord summer = Decode(Use(1, 2, 2026, {7, 1, 10, 0}, {7, 1, 11, 30}));
    EXPECT_EQ(RecordElapsed(summer), 5400);
}

// The calendar cache gives every day of the years a record can name (1988 to 2155, and 1999
// and 2000 wrapped by the New-Year rule) the conversion's own midnight, in zones whose offsets
// change in odd ways: summer time, half-hour summer time, summer time as the standard (Dublin),
// standard time moved (Moscow 2011 and 2014), a day left out (Apia, 30 December 2011); also the
// hours and minutes of a day, and dates past the end of their month (converted as given).
TEST(CalendarCache, EveryDayAsTheConversionGivesIt) {
    for (const char* name :
         {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Europe/Dublin",
          "Europe/Moscow", "Pacific/Apia", "America/Sao_Paulo"}) {
        testing::FixedZone zone(name);
        CalendarCache cache, copy = cache;  // the copy shares the months the first one learns
        int mismatches = 0;
        for (int year = 1988; year <= 2155; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= 31; ++day) {
                    const RecordTime t =
                        MakeRecordTime(year >= 2000 ? year - 2000 : year - 1900,
                                       static_cast<int8_t>(month), static_cast<int8_t>(day), 0, 0);
                    CalendarCache& used = (day % 2) ? cache : copy;
                    if (used.Convert(t) != CalendarTime(t) && ++mismatches < 5)
                        ADD_FAILURE() << name << " " << year << "-" << month << "-" << day;
                }
        EXPECT_EQ(mismatches, 0) << name;
        for (int hour : {0, 1, 2, 3, 12, 23}) {
            const RecordTime t = MakeRecordTime(111, 12, 30, static_cast<int8_t>(hour), 59);
            EXPECT_EQ(cache.Convert(t), CalendarTime(t)) << name << " " << hour;
        }
    }
}

TEST(UsageRecord, IdTextsInEachByteOrder) {
    auto e = Use(0x12345678, 0x0A0B0C0D, 2026, {1, 1, 1, 1}, {1, 1, 2, 1});
    UsageRecord bindery = Decode(e, loggen::IdOrder::MostSignificantFirst);
    EXPECT_EQ(bindery.bytes[4], 0x12);
    EXPECT_EQ(IdText(bindery.LicenseId(LicenseIdOrder::MostSignificantFirst)), "12345678");
    UsageRecord nds = Decode(e, loggen::IdOrder::LeastSignificantFirst);
    EXPECT_EQ(nds.bytes[4], 0x78);
    EXPECT_EQ(IdText(nds.LicenseId(LicenseIdOrder::LeastSignificantFirst)), "12345678");
    // The same four bytes read the other way round.
    EXPECT_EQ(IdText(nds.LicenseId(LicenseIdOrder::MostSignificantFirst)), "78563412");
    EXPECT_EQ(nds.bytes[9], 0x0D);
    EXPECT_EQ(IdText(nds.UserId()), "0a0b0c0d");
    uint32_t id = 0;
    EXPECT_TRUE(ParseIdText("0a0b0c0d", &id));
    EXPECT_EQ(id, 0x0A0B0C0Du);
    EXPECT_FALSE(ParseIdText("0A0B0C0D", &id));
    EXPECT_FALSE(ParseIdText("0a0b0c0", &id));
}

TEST(UsageRecord, InUseCountByCode) {
    auto five = Use(1, 2, 2026, {1, 1, 1, 1}, {1, 1, 2, 1}, 5, 7);
    EXPECT_EQ(Decode(five).InUseCount(), 7);
    EXPECT_EQ(Decode(five).length, 23);
    auto one = Use(1, 2, 2026, {1, 1, 1, 1}, {1, 1, 2, 1}, 1, -3);
    EXPECT_EQ(Decode(one).InUseCount(), -3);
    EXPECT_FALSE(Decode(Use(1, 2, 2026, {1, 1, 1, 1}, {1, 1, 2, 1}, 4)).HasInUseCount());
}

TEST(RecordInRange, TimesInOutAndOpenRanges) {
    testing::FixedZone zone("UTC");
    auto day = [](int d, int h) { return CalendarTime(RecordTime{2026, 3, d, h, 0, true}); };
    const std::time_t start = day(10, 1), end = day(12, 22);
    struct Case {
        loggen::MeterEvent event;
        bool passes;
    } cases[] = {
        {Use(1, 2, 2026, {3, 9, 10, 0}, {3, 10, 2, 0}), true},   // ends inside
        {Use(1, 2, 2026, {3, 12, 10, 0}, {3, 13, 2, 0}), true},  // begins inside
        {Use(1, 2, 2026, {3, 9, 10, 0}, {3, 13, 2, 0}), false},  // spans the whole range
        {Use(1, 2, 2026, {3, 12, 22, 0}, {3, 14, 2, 0}), true},  // begins at the end, inclusive
        {Use(1, 2, 2026, {3, 9, 10, 0}, {}, 2), false},          // rejected before the range
        {Use(1, 2, 2026, {3, 11, 10, 0}, {}, 3), true},          // queued inside
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        loggen::AppendRecord(c.event, loggen::IdOrder::LeastSignificantFirst, &bytes);
        UsageRecord r;
        r.Assign(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(RecordInRange(r, start, end), c.passes)
            << int(c.event.code) << " in " << int(c.event.in.day);
        EXPECT_TRUE(RecordInRange(r, 0, end));
        EXPECT_TRUE(RecordInRange(r, start, 0));
        EXPECT_TRUE(RecordInRange(r, start, start));
    }
}

// A report's dates and a record's times come from the calendar the same way, so a record
// belongs to the days it was logged on in summer time as in winter: one from 22:30 on the last
// day is in, one from 00:40 on the first day (before 01:00) is out.
TEST(RecordInRange, DaysOfAReportInSummerTimeAsInWinter) {
    testing::FixedZone berlin("Europe/Berlin");
    for (const int month : {1, 7}) {
        SCOPED_TRACE(month);
        const int8_t m = static_cast<int8_t>(month);
        const std::time_t start = RangeStart({2026, month, 10}), end = RangeEnd({2026, month, 12});
        EXPECT_TRUE(
            RecordInRange(Decode(Use(1, 2, 2026, {m, 12, 22, 30}, {m, 12, 22, 45})), start, end));
        EXPECT_TRUE(
            RecordInRange(Decode(Use(1, 2, 2026, {m, 10, 1, 0}, {m, 10, 1, 20})), start, end));
        EXPECT_FALSE(
            RecordInRange(Decode(Use(1, 2, 2026, {m, 10, 0, 40}, {m, 10, 0, 50})), start, end));
        EXPECT_FALSE(
            RecordInRange(Decode(Use(1, 2, 2026, {m, 12, 23, 0}, {m, 12, 23, 10})), start, end));
    }
}

}  // namespace
}  // namespace qx::reports
