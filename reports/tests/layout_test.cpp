/*
 * Checks the text that ReportLayout writes, character by character, without a scan or a report
 * run. Single records and totals are handed straight to its line methods, and a string output
 * collects the result. The two helpers for numbers and names are tested on their own first. Tests
 * of single lines set 1000 lines per page to keep page breaks out of the way, while one test fills
 * a page of 40 to show the break, the trailer and the end of the report.
 */
#include "reports/report_layout.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace qx::reports {
namespace {

// The sign doesn't count as a digit, so -999 gets no comma. Ten digits come back ungrouped, while
// -123456789, just as long in characters, is grouped: the limit goes by digits.
TEST(GroupThousands, Cases) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"0", "0"},
                 {"999", "999"},
                 {"-999", "-999"},
                 {"1234", "1,234"},
                 {"-1234", "-1,234"},
                 {"123456", "123,456"},
                 {"1234567", "1,234,567"},
                 {"-123456789", "-123,456,789"},
                 {"1234567890", "1234567890"},
                 {"-12", "-12"}};
    for (const Case& c : cases) EXPECT_EQ(GroupThousands(c.in), c.out) << c.in;
}

// A tab ends the name, and blanks fill it up to the width. With the last argument true the first
// period ends it as well; with false the name is only cut, here after 13 characters and so behind
// the second period.
TEST(NameField, CutsPadsAndTheNdsPeriod) {
    EXPECT_EQ(NameField("ABCDEFGHIJKLMNOPQRST", 20, false), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(NameField("WORD\t0000", 8, false), "WORD    ");
    EXPECT_EQ(NameField("JSMITH.SALES.ACME", 13, true), "JSMITH       ");
    EXPECT_EQ(NameField("JSMITH.SALES.ACME", 13, false), "JSMITH.SALES.");
}

// Record packs an event into log bytes and reads them back, so the layout gets its data in the
// form a scan would deliver. The fixed zone makes printed dates independent of the machine.
struct LayoutFixture : ::testing::Test {
    testing::FixedZone zone{"UTC"};
    StringReportOutput out;
    ReportParams params;
    UsageRecord Record(loggen::MeterEvent e) {
        std::vector<uint8_t> bytes;
        loggen::AppendRecord(e, loggen::IdOrder::LeastSignificantFirst, &bytes);
        UsageRecord r;
        r.Assign(bytes.data(), static_cast<int>(bytes.size()));
        return r;
    }
};

TEST_F(LayoutFixture, DetailTimeStampsOnBothClocksAndTheNode) {
    params.type = ReportType::Detail;
    params.linesPerPage = 1000;
    ReportLayout layout(out, params, false);
    auto e = testing::Use(1, 2, 2026, {3, 2, 12, 30}, {3, 2, 13, 0});
    e.node = {0, 0, 0, 0, 0, 0};
    e.network = 0xABCD;
    layout.DetailLine(Record(e), "EXCEL", "ALICE\t0000");
    auto early = testing::Use(1, 2, 2026, {3, 2, 0, 5}, {}, 2);
    layout.DetailLine(Record(early), "EXCEL", "BOB");
    std::string text = out.Text();
    // The header ends with 80 hyphens and a line end, 81 characters in all, so the body starts
    // right behind them.
    size_t body = text.find(std::string(80, '-') + "\n") + 81;
    // Five minutes past midnight prints as 0:05am and not 12:05am, while half past noon is
    // 12:30pm. A rejected use has no end time, so the word takes its place. An all-zero node
    // shrinks to 00.
    EXPECT_EQ(text.substr(body),
              "ALICE           3/ 2/26 at 12:30pm   3/ 2/26 at  1:00pm [    ABCD][          00]\n"
              "BOB             3/ 2/26 at  0:05am  REJECTED            [    ABCD][    1B2C3D4E]\n");

    StringReportOutput dayFirst;
    // Day first also switches to the 24-hour clock: 1:00pm becomes 13:00, without the am or pm.
    params.dayFirst = true;
    ReportLayout layout24(dayFirst, params, false);
    layout24.DetailLine(Record(e), "EXCEL", "ALICE");
    EXPECT_NE(dayFirst.Text().find("ALICE           2/ 3/26 at 12:30   2/ 3/26 at 13:00 ["),
              std::string::npos)
        << dayFirst.Text();

    StringReportOutput comma;
    params.commaDelimited = true;
    ReportLayout commaLayout(comma, params, false);
    commaLayout.DetailLine(Record(e), "EXCEL", "ALICE SMITH");
    commaLayout.DetailLine(Record(early), "EXCEL", "BOB");
    commaLayout.DetailLine(Record(testing::Use(1, 2, 2026, {3, 2, 9, 0}, {3, 2, 10, 0}, 4)),
                           "EXCEL", "BOB");
    // 90061 seconds are 86400 + 3600 + 60 + 1, so the total line shows 1 day, 1 hour and 1 minute,
    // then the 3 uses. The odd second is dropped.
    commaLayout.LicenseTotal(90061, "EXCEL", 3);
    commaLayout.WriteEndOfReport();
    // This form has no header, and the name ends at its first blank, so ALICE SMITH becomes ALICE.
    // Where there is no end time, a marker stands in its first field and zeros follow: 99 for code
    // 2, 97 for code 4.
    EXPECT_EQ(comma.Text(),
              "EXCEL,ALICE,2,3,26,12,30,2,3,26,13,0,ABCD,00,\n"
              "EXCEL,BOB,2,3,26,0,5,99,0,0,0,0,ABCD,1B2C3D4E,\n"
              "EXCEL,BOB,2,3,26,9,0,97,0,0,0,0,0,0,\n"
              "*,1,1,1,3,**,\n"
              "***\n");
}

TEST_F(LayoutFixture, FortyGroupedLinesFillOnePage) {
    params.type = ReportType::LicenseSummary;
    params.serverName = "ALPHA";
    params.requestedBy = "SUPERVISOR";
    params.printDate = 1797768000;  // 20 December 2026
    ReportLayout layout(out, params, false);
    LicenseItem item{"EXCEL", 1, true, {}};
    item.totals.executions = 1;
    for (int i = 0; i < 40; ++i) layout.LicenseSummaryLine(item);
    layout.LicenseSummaryLine(item);
    const std::string& text = out.Text();
    const std::string header =
        "\rType of Report: Summary of License use Report\n"
        "\n"
        "File Server:    ALPHA\n"
        "Requested by:   SUPERVISOR\n"
        "Print Date:     December 20, 2026\n\n"
        "Report Dates:   All Dates  \n\n"
        "License Name           Elapsed Time  #Execd  #Queued  #Purged  #Rejected  #Max\n" +
        std::string(80, '-') + "\n";
    const std::string line =
        "EXCEL                  0 days  0:00       1        0        0          0     0\n";
    std::string page;
    // An empty line follows each group of five. The eight of them on a full page don't count
    // towards its 40 lines.
    for (int i = 1; i <= 40; ++i) {
        page += line;
        if (i % 5 == 0) page += "\n";
    }
    std::string expected =
        header + page + "\n\r                                    Page   1\f" + header + line;
    EXPECT_EQ(text, expected);
    EXPECT_EQ(layout.LineCounter(), 1);
    // The end of report fills the page with empty lines and closes it with the trailer.
    layout.WriteEndOfReport();
    std::string fill;
    for (int c = 1; c < 40; ++c) {
        if (c % 5 == 0) fill += "\n";
        fill += "\n";
    }
    EXPECT_EQ(out.Text(), expected + fill + "\n\r                                    Page   2\f");
}

TEST_F(LayoutFixture, CostLinesAndSavings) {
    params.type = ReportType::CostSavings;
    params.linesPerPage = 1000;
    ReportLayout layout(out, params, false);
    // The arguments are name, owned, price and maximum in use. Owned less used is 10 - 12 = -2,
    // times 1234 gives the returned -2468, so a negative saving means more in use than owned.
    EXPECT_EQ(layout.CostLine("ABCDEFGHIJKLMNOPQRST", 10, 1234, 12), -2468);
    layout.CostLine("FREE", 5, 0, 2);
    layout.CostLineWithoutOptions("NOOPTS");
    layout.TotalSavings(-2468);
    std::string text = out.Text();
    std::string body = text.substr(text.find(std::string(80, '-') + "\n") + 81);
    // A saving of nothing prints as ZERO, here (5 - 2) * 0. The total is handed in by the caller
    // and ends without a line end.
    EXPECT_EQ(body,
              "ABCDEFGHIJKLMNOPQRST    10  $  1,234  $   12,340         12      -2   $   -2,468\n"
              "FREE                     5  $      0  $        0          2       3   $     ZERO\n"
              "NOOPTS              Information Not Provided In License Profile\n"
              "\n                                       Total Savings with Quorumix:  $    -2,468");
}

// The global header has no line for the report dates and has its own column titles. Day first
// turns the date into 20. December 2026.
TEST_F(LayoutFixture, GlobalSummaryHeaderAndDayFirstDates) {
    params.serverName = "ALPHA";
    params.requestedBy = "SUPERVISOR";
    params.printDate = 1797768000;
    params.dayFirst = true;
    ReportLayout layout(out, params, false);
    layout.WriteGlobalHeader();
    EXPECT_EQ(out.Text(),
              "\rType of Report: Global License Summary\n"
              "\n"
              "File Server:    ALPHA\n"
              "Requested by:   SUPERVISOR\n"
              "Print Date:     20. December 2026\n\n"
              "License Name           Elapsed Time    #Execd    #Rej/Queued      #Max\n" +
                  std::string(80, '-') + "\n");

    StringReportOutput ranged;
    params.type = ReportType::PerUser;
    // Start and end lie on the same day, at 01:00 and 22:59:59. Both are printed as dates without
    // a time, so the range names that day twice.
    params.start = 1797728400;  // 20 December 2026, 01:00
    params.end = 1797807599;
    ReportLayout withDates(ranged, params, false);
    withDates.BlockTitle("ALICE");
    EXPECT_NE(ranged.Text().find("Report Dates:   20. December 2026 through 20. December 2026\n\n"),
              std::string::npos)
        << ranged.Text();
    EXPECT_NE(ranged.Text().find("Type of Report: Summary of User License use Report\n"),
              std::string::npos);
}

}  // namespace
}  // namespace qx::reports
