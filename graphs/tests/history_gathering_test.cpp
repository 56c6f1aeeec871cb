// The gathering on small hand-built logs: day maxima, the half-hour grid (a use within a half
// hour, over several half hours, over midnight, over several days), queued and rejected
// requests, the user tally and the two top-five tables with their ties, the records that do not
// count, the byte order of bindery servers, the range start, and a cancelled scan.
#include <gtest/gtest.h>

#include "gathering_support.h"

namespace qx::graphs {
namespace {

using loggen::MinuteStamp;
using testing::At;
using testing::Event;
using testing::TallyText;

constexpr uint32_t kLicense = 0x0A0B0C0D;
constexpr uint32_t kOtherLicense = 0x01020304;
constexpr int kYear = 2026;

class GatheringTest : public ::testing::Test {
protected:
    void SetUp() override {
        history.SelectionOpened();
        history.ClearForGathering();
        history.range.days = 5;
        history.range.end = At(kYear, 3, 10, 22, 59, 59);
        history.range.start = HistoryRangeStart(history.range.end, history.range.days);
    }

    // Gathers the events as one METER.LOG; answers the scan's status.
    int Gather(const std::vector<loggen::MeterEvent>& events,
               loggen::IdOrder order = loggen::IdOrder::LeastSignificantFirst,
               reports::LicenseIdOrder readOrder = reports::LicenseIdOrder::LeastSignificantFirst,
               int cancelAfter = -1, bool isNDS = false) {
        testing::WriteLog(dir.path() / "METER.LOG", events, order);
        host.cancelAfterTicks = cancelAfter;
        HistoryGathering gathering(history, tally, kLicense, readOrder);
        return GatherHistory({{"SYS:\\SYSTEM\\METER.LOG", dir.path() / "METER.LOG"}}, gathering,
                             host, isNDS);
    }

    const HalfHourSlot& Slot(int day, int slot) const { return history.halfHours->At(day, slot); }

    testing::FixedZone zone{"UTC"};
    testing::TempLogDir dir;
    testing::ScanHost host;
    LocalHistory history;
    UserTally tally = UserTally::FromTexts({TallyText("ALICE", 0x11), TallyText("BOB", 0x22)});
};

TEST_F(GatheringTest, RangeStartIsOneOClockOnTheDayDaysBeforeTheEnd) {
    EXPECT_EQ(history.range.start, At(kYear, 3, 5, 1, 0));
    // A date range: slot 0 is the day before the entered start date.
    EXPECT_EQ(HistoryRangeStart(At(kYear, 3, 31, 22, 59, 59), 31), At(kYear, 2, 28, 1, 0));
}

TEST_F(GatheringTest, UseWithinOneHalfHourMarksTheSlotOfItsEnd) {
    // 10:10 to 10:40 on the 7th (day 2): the end minute becomes 59, slot 21 gets 0x8000 | 4;
    // 10:10 to 10:59 is 2,940 s, so slot 20 counts one running use.
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {3, 7, 10, 10}, {3, 7, 10, 40}, 4),
                      // 12:00 to 12:29: 1,740 s, one slot.
                      Event(1, kLicense, 0x11, kYear, {3, 7, 12, 0}, {3, 7, 12, 29}, 1)}),
              0);
    EXPECT_EQ(Slot(2, 21).inUse, 0x8004);
    EXPECT_EQ(Slot(2, 20).inUse, 1);
    EXPECT_EQ(Slot(2, 19).inUse, 0);
    EXPECT_EQ(Slot(2, 24).inUse, 0x8001);
    EXPECT_EQ(Slot(2, 23).inUse, 0);
    EXPECT_EQ(history.dayMaxima[2], 4);
    EXPECT_EQ(history.dayMaxima[1], 0);
    EXPECT_EQ(history.dayMaxima[3], 0);
}

TEST_F(GatheringTest, LongerUseCountsInTheEarlierSlotsUnlessTheyHoldALoggedCount) {
    ASSERT_EQ(Gather({
                  // 08:40 to 08:50: slot 17 is logged with 9 first.
                  Event(1, kLicense, 0x11, kYear, {3, 7, 8, 40}, {3, 7, 8, 50}, 9),
                  // 08:00 to 10:20 = 8,400 s: five slots, 20 marked, 19, 18, 16 gain one.
                  Event(1, kLicense, 0x22, kYear, {3, 7, 8, 0}, {3, 7, 10, 20}, 2),
              }),
              0);
    EXPECT_EQ(Slot(2, 20).inUse, 0x8002);
    EXPECT_EQ(Slot(2, 19).inUse, 1);
    EXPECT_EQ(Slot(2, 18).inUse, 1);
    EXPECT_EQ(Slot(2, 17).inUse, 0x8009);
    EXPECT_EQ(Slot(2, 16).inUse, 1);
    EXPECT_EQ(Slot(2, 15).inUse, 0);
    EXPECT_EQ(history.dayMaxima[2], 9);
}

TEST_F(GatheringTest, AHigherLoggedCountMovesTheMarkToTheSlotBefore) {
    ASSERT_EQ(Gather({
                  Event(1, kLicense, 0x11, kYear, {3, 7, 10, 0}, {3, 7, 10, 10}, 6),
                  // Ends in slot 20 too, with a lower count: slot 19 takes the mark.
                  Event(1, kLicense, 0x22, kYear, {3, 7, 9, 0}, {3, 7, 10, 5}, 3),
              }),
              0);
    EXPECT_EQ(Slot(2, 20).inUse, 0x8006);
    EXPECT_EQ(Slot(2, 19).inUse, 0x8003);
    EXPECT_EQ(Slot(2, 18).inUse, 1);
}

TEST_F(GatheringTest, UseOverMidnightWalksBackThroughTheRowsAsTheyLieInTheTable) {
    // 23:10 on the 6th to 00:40 on the 7th: the end (00:59) lies in day 1 (from 01:00 on the
    // 6th), slot 1; 6,540 s make four slots, walked back through slot 0 of day 1 into slots 47
    // and 46 of day 0, the slots before it in the table.
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {3, 6, 23, 10}, {3, 7, 0, 40}, 5)}), 0);
    EXPECT_EQ(Slot(1, 1).inUse, 0x8005);
    EXPECT_EQ(Slot(1, 0).inUse, 1);
    EXPECT_EQ(Slot(0, 47).inUse, 1);
    EXPECT_EQ(Slot(0, 46).inUse, 1);
    EXPECT_EQ(Slot(0, 45).inUse, 0);
    EXPECT_EQ(Slot(1, 47).inUse, 0);
    EXPECT_EQ(history.dayMaxima[1], 5);
    EXPECT_EQ(history.dayMaxima[0], 0);
    EXPECT_EQ(history.dayMaxima[2], 0);
}

TEST_F(GatheringTest, UseOverSeveralDaysRaisesEveryDayItTouches) {
    // 10:00 on the 7th (day 2) to 09:00 on the 9th (day 4): 47 hours, 95 slots back from
    // slot 18 of day 4.
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {3, 7, 10, 0}, {3, 9, 9, 0}, 7)}), 0);
    EXPECT_EQ(history.dayMaxima[1], 0);
    EXPECT_EQ(history.dayMaxima[2], 7);
    EXPECT_EQ(history.dayMaxima[3], 7);
    EXPECT_EQ(history.dayMaxima[4], 7);
    EXPECT_EQ(history.dayMaxima[5], 0);
    EXPECT_EQ(Slot(4, 18).inUse, 0x8007);
    const int end = 4 * kHalfHoursPerDay + 18;
    for (int index = end - 94; index < end; ++index)
        EXPECT_EQ(history.halfHours->Slot(index).inUse, 1) << index;
    EXPECT_EQ(history.halfHours->Slot(end - 95).inUse, 0);
    EXPECT_EQ(history.halfHours->Slot(end + 1).inUse, 0);
}

TEST_F(GatheringTest, UseEndingAfterTheLastDaySlotIsEnteredOnTheLastDay) {
    history.range.days = kMaxHistoryDays;
    history.range.end = At(kYear, 6, 30, 22, 59, 59);
    history.range.start = HistoryRangeStart(history.range.end, kMaxHistoryDays);
    // Starts in range on the last day, ends the next morning (past day 114).
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {6, 30, 22, 0}, {7, 1, 9, 0}, 3)}), 0);
    EXPECT_EQ(history.dayMaxima[kMaxHistoryDays], 3);
    EXPECT_EQ(history.dayMaxima[kMaxHistoryDays - 1], 0);
    EXPECT_EQ(Slot(kMaxHistoryDays, 18).inUse, 0x8003);
}

TEST_F(GatheringTest, QueuedAndRejectedRequestsCountInTheirHalfHour) {
    ASSERT_EQ(Gather({
                  Event(3, kLicense, 0x11, kYear, {3, 8, 14, 35}, {}, 1),
                  Event(2, kLicense, 0x22, kYear, {3, 8, 14, 50}, {}, 1),
                  Event(3, kLicense, 0x22, kYear, {3, 8, 14, 10}, {}, 1),
                  // The last day: 22:45 counts in slot 45, 23:30 lies after the range's end.
                  Event(3, kLicense, 0x11, kYear, {3, 10, 22, 45}, {}, 1),
                  Event(2, kLicense, 0x11, kYear, {3, 10, 23, 30}, {}, 1),
              }),
              0);
    EXPECT_EQ(Slot(3, 29).queued, 2);
    EXPECT_EQ(Slot(3, 28).queued, 1);
    EXPECT_EQ(Slot(5, 45).queued, 1);
    EXPECT_EQ(Slot(5, 47).queued, 0);
    EXPECT_EQ(Slot(3, 29).inUse, 0);
    // Requests are not uses: no day maximum, no tally, no activity.
    EXPECT_EQ(history.dayMaxima[3], 0);
    EXPECT_FALSE(history.HasActivity());
}

TEST_F(GatheringTest, RecordsThatDoNotCountLeaveEveryTableEmpty) {
    ASSERT_EQ(Gather({
                  // Another license.
                  Event(1, kOtherLicense, 0x11, kYear, {3, 7, 10, 0}, {3, 7, 11, 0}, 4),
                  // A purge without a count.
                  Event(4, kLicense, 0x11, kYear, {3, 7, 10, 0}, {3, 7, 11, 0}, 4),
                  // From before the range's start to after its end: fails the range test.
                  Event(1, kLicense, 0x11, kYear, {3, 4, 10, 0}, {3, 11, 11, 0}, 4),
                  // Outside the range.
                  Event(1, kLicense, 0x11, kYear, {3, 12, 10, 0}, {3, 12, 11, 0}, 4),
                  Event(1, kLicense, 0x11, kYear, {3, 1, 10, 0}, {3, 1, 11, 0}, 4),
              }),
              0);
    for (uint16_t v : history.dayMaxima) EXPECT_EQ(v, 0);
    EXPECT_EQ(history.halfHours->Bytes(), std::vector<uint8_t>(kHalfHourTableBytes, 0));
    EXPECT_FALSE(history.HasActivity());
    EXPECT_EQ(tally.Entries()[0].uses, 0u);
}

TEST_F(GatheringTest, PurgeWithCountIsAUseWithTheCountOfOffset21) {
    ASSERT_EQ(Gather({Event(5, kLicense, 0x11, kYear, {3, 7, 10, 0}, {3, 7, 10, 20}, 12),
                      Event(201, kLicense, 0x22, kYear, {3, 8, 10, 0}, {3, 8, 10, 20}, 3)}),
              0);
    EXPECT_EQ(history.dayMaxima[2], 12);
    EXPECT_EQ(history.dayMaxima[3], 3);
    EXPECT_EQ(tally.Entries()[0].uses, 1u);
    EXPECT_EQ(tally.Entries()[1].uses, 1u);
}

TEST_F(GatheringTest, BinderyServersHoldTheLicenseIdMostSignificantByteFirst) {
    const auto use = Event(1, kLicense, 0x11, kYear, {3, 7, 10, 0}, {3, 7, 10, 20}, 2);
    ASSERT_EQ(Gather({use}, loggen::IdOrder::MostSignificantFirst,
                     reports::LicenseIdOrder::MostSignificantFirst),
              0);
    EXPECT_EQ(history.dayMaxima[2], 2);
    history.ClearForGathering();
    // Read in the other order the ID is another license.
    ASSERT_EQ(Gather({use}, loggen::IdOrder::MostSignificantFirst,
                     reports::LicenseIdOrder::LeastSignificantFirst),
              0);
    EXPECT_EQ(history.dayMaxima[2], 0);
}

TEST_F(GatheringTest, TopFiveByUsesAndByTimeKeepTheListOrderAmongEquals) {
    // Six users (list order by text): ANNA, BERT, CARL, DORA, EMIL, FRED; GUS is not listed.
    tally =
        UserTally::FromTexts({TallyText("ANNA", 1), TallyText("BERT", 2), TallyText("CARL", 3),
                              TallyText("DORA", 4), TallyText("EMIL", 5), TallyText("FRED", 6)});
    std::vector<loggen::MeterEvent> events;
    auto uses = [&](uint32_t user, int count, int minutes) {
        for (int i = 0; i < count; ++i)
            events.push_back(Event(
                1, kLicense, user, kYear, {3, 7, 9, 0},
                {3, 7, static_cast<int8_t>(9 + minutes / 60), static_cast<int8_t>(minutes % 60)},
                1));
    };
    uses(1, 1, 50);  // ANNA: 1 use, 50 min
    uses(2, 3, 10);  // BERT: 3 uses, 30 min
    uses(3, 3, 20);  // CARL: 3 uses, 60 min
    uses(4, 2, 25);  // DORA: 2 uses, 50 min
    uses(5, 4, 5);   // EMIL: 4 uses, 20 min
    uses(6, 1, 10);  // FRED: 1 use, 10 min
    uses(7, 9, 59);  // GUS: not in the list
    ASSERT_EQ(Gather(events), 0);

    auto names = [](const TopUsers& t) {
        std::vector<std::string> out;
        for (const TopUser& u : t) out.push_back(u.name.substr(0, u.name.find('\t')));
        return out;
    };
    auto values = [](const TopUsers& t) {
        std::vector<uint32_t> out;
        for (const TopUser& u : t) out.push_back(u.value);
        return out;
    };
    // EMIL comes last of the five and pushes BERT and CARL (3 each) down together.
    EXPECT_EQ(names(history.byUses),
              (std::vector<std::string>{"EMIL", "BERT", "CARL", "DORA", "ANNA"}));
    EXPECT_EQ(values(history.byUses), (std::vector<uint32_t>{4, 3, 3, 2, 1}));
    EXPECT_EQ(history.byUses[0].index, 4);
    EXPECT_EQ(history.byUses[0].name, tally.Entries()[4].Text());
    EXPECT_EQ(names(history.byTime),
              (std::vector<std::string>{"CARL", "ANNA", "DORA", "BERT", "EMIL"}));
    EXPECT_EQ(values(history.byTime), (std::vector<uint32_t>{3600, 3000, 3000, 1800, 1200}));
    // The tally itself, in its list form.
    EXPECT_EQ(tally.Entries()[2].Text(), "CARL\t000000030000000300000e10");
}

TEST_F(GatheringTest, TopFiveLeavesEntriesEmptyWithoutUsesAndCutsNdsNamesAtTheDot) {
    tally = UserTally::FromTexts({TallyText("ADMIN.SALES.ACME", 0x11), TallyText("BOB", 0x22)});
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {3, 7, 9, 0}, {3, 7, 9, 30}, 1)},
                     loggen::IdOrder::LeastSignificantFirst,
                     reports::LicenseIdOrder::LeastSignificantFirst, -1, true),
              0);
    EXPECT_EQ(history.byUses[0].name, "ADMIN");
    EXPECT_EQ(history.byUses[0].value, 1u);
    for (int r = 1; r < kTopUserCount; ++r) {
        EXPECT_TRUE(history.byUses[r].Empty());
        EXPECT_TRUE(history.byTime[r].Empty());
    }
}

TEST_F(GatheringTest, UsesOfUnlistedUsersGiveDayMaximaButNoActivity) {
    ASSERT_EQ(Gather({Event(1, kLicense, 0x99, kYear, {3, 7, 9, 0}, {3, 7, 9, 30}, 2)}), 0);
    EXPECT_EQ(history.dayMaxima[2], 2);
    EXPECT_FALSE(history.HasActivity());
}

TEST_F(GatheringTest, WithoutTheHalfHourBlockOnlyTheDaysAndUsersAreGathered) {
    history.halfHours.reset();
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {3, 7, 9, 0}, {3, 7, 9, 30}, 2),
                      Event(3, kLicense, 0x11, kYear, {3, 7, 9, 0}, {}, 2)}),
              0);
    EXPECT_EQ(history.dayMaxima[2], 2);
    EXPECT_TRUE(history.HasActivity());
}

TEST_F(GatheringTest, CancelledScanKeepsWhatItHadGathered) {
    ASSERT_EQ(Gather({Event(1, kLicense, 0x11, kYear, {3, 7, 9, 0}, {3, 7, 9, 30}, 2),
                      Event(1, kLicense, 0x22, kYear, {3, 8, 9, 0}, {3, 8, 9, 30}, 3),
                      Event(1, kLicense, 0x22, kYear, {3, 9, 9, 0}, {3, 9, 9, 30}, 4)},
                     loggen::IdOrder::LeastSignificantFirst,
                     reports::LicenseIdOrder::LeastSignificantFirst, 2),
              0);
    // The cancel flag set at the second record's tick stops before the third length read.
    EXPECT_EQ(history.dayMaxima[2], 2);
    EXPECT_EQ(history.dayMaxima[3], 3);
    EXPECT_EQ(history.dayMaxima[4], 0);
    EXPECT_TRUE(host.cancelled);
}

TEST_F(GatheringTest, DamagedLogIsRepairedAsTheReportsRepairIt) {
    testing::WriteLog(dir.path() / "METER.LOG",
                      {Event(1, kLicense, 0x11, kYear, {3, 7, 9, 0}, {3, 7, 9, 30}, 2)});
    {
        std::ofstream out(dir.path() / "METER.LOG", std::ios::binary | std::ios::app);
        const char garbage[40] = {};
        out.write(garbage, sizeof garbage);
    }
    std::vector<uint8_t> rest;
    loggen::AppendRecord(Event(1, kLicense, 0x22, kYear, {3, 8, 9, 0}, {3, 8, 9, 30}, 3),
                         loggen::IdOrder::LeastSignificantFirst, &rest);
    {
        std::ofstream out(dir.path() / "METER.LOG", std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(rest.data()),
                  static_cast<std::streamsize>(rest.size()));
    }
    HistoryGathering gathering(history, tally, kLicense,
                               reports::LicenseIdOrder::LeastSignificantFirst);
    EXPECT_EQ(GatherHistory({{"METER.LOG", dir.path() / "METER.LOG"}}, gathering, host, false), 0);
    EXPECT_EQ(history.dayMaxima[2], 2);
    EXPECT_EQ(history.dayMaxima[3], 3);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GatheringTest, UnopenableFileStopsWithTheScansMessage) {
    HistoryGathering gathering(history, tally, kLicense,
                               reports::LicenseIdOrder::LeastSignificantFirst);
    EXPECT_EQ(GatherHistory({{"SYS:\\SYSTEM\\METER.LOG", dir.path() / "missing"}}, gathering, host,
                            false),
              reports::kScanStopped);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Log File cannot be opened.");
}

TEST(LocalHistoryLifetime, TheHalfHourBlockGoesWithWhicheverClosesLast) {
    LocalHistory history;
    EXPECT_TRUE(history.SelectionOpened());
    ASSERT_TRUE(history.halfHours);
    history.license = "WORD";
    history.HistoryWindowOpened();
    history.SelectionClosed();
    EXPECT_TRUE(history.halfHours) << "the history window still shows it";
    history.HistoryWindowClosed();
    EXPECT_FALSE(history.halfHours);
    EXPECT_TRUE(history.license.empty());

    history.SelectionOpened();
    history.license = "WORD";
    history.HistoryWindowOpened();
    history.HistoryWindowClosed();
    EXPECT_TRUE(history.halfHours) << "the selection is still open";
    history.SelectionClosed();
    EXPECT_FALSE(history.halfHours);
}

TEST(LocalHistoryLifetime, GraphMaximumIsNeverZero) {
    LocalHistory history;
    history.SetGraphMaximum(0);
    EXPECT_EQ(history.graphMaximum, 1);
    history.SetGraphMaximum(1500);
    EXPECT_EQ(history.graphMaximum, 1500);
}

}  // namespace
}  // namespace qx::graphs
