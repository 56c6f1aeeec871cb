// Golden outputs: every report type in both forms over a small log whose records each show
// one rule (see BuildLog). Set QX_UPDATE_GOLDEN=1 to rewrite the files after a deliberate
// change, and read the difference before committing it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "report_oracle.h"
#include "reports/report_engine.h"
#include "test_support.h"

namespace qx::reports {
namespace {

using loggen::MeterEvent;
using testing::Use;

// kAccess has no record in the log, so ACCESS stands for a license without use. kNoProfile is the
// reverse case: it has a record but no entry in Items.
constexpr uint32_t kExcel = 0x00020001, kWord = 0x00020002, kAccess = 0x00020003,
                   kLongName = 0x00020004, kNoProfile = 0x000999AA;
constexpr uint32_t kAlice = 0x0000000A, kBob = 0x0000000B, kCarol = 0x0000000C,
                   kStranger = 0x0000000D;

// The arguments of Use are license, user, year, start, end, code and count, with times as month,
// day, hour, minute. The records aren't in date order: the New Year use stands before those of
// March 5. Any change here alters what the golden files must hold.
std::vector<uint8_t> BuildLog() {
    std::vector<uint8_t> log;
    auto add = [&](MeterEvent e) {
        // The byte order has to match the LicenseIdOrder given to ReportRun below. Read the other
        // way round, 0x00020001 would become 0x01000200 and match no license in Items.
        loggen::AppendRecord(e, loggen::IdOrder::MostSignificantFirst, &log);
    };
    add(Use(kExcel, kAlice, 2026, {3, 2, 9, 5}, {3, 2, 10, 35}, 1, 1));     // a normal use
    add(Use(kExcel, kBob, 2026, {3, 2, 12, 30}, {3, 2, 13, 0}, 201, 2));    // code 201, 12:30pm
    add(Use(kExcel, kCarol, 2026, {3, 3, 0, 5}, {}, 2, 3));                 // rejected at 0:05am
    add(Use(kExcel, kBob, 2026, {3, 3, 13, 0}, {}, 3, 2));                  // queued
    add(Use(kWord, kAlice, 2026, {3, 3, 8, 0}, {3, 3, 9, 0}, 4));           // purge, no count
    add(Use(kWord, kBob, 2026, {3, 4, 8, 0}, {3, 4, 11, 0}, 5, 7));         // purge, count 7
    add(Use(kWord, kStranger, 2026, {3, 4, 9, 0}, {3, 4, 9, 30}, 1, 1));    // not in the user list
    add(Use(kExcel, kAlice, 2026, {12, 31, 23, 0}, {1, 1, 1, 15}, 1, 1));   // over New Year
    add(Use(kNoProfile, kAlice, 2026, {3, 5, 9, 0}, {3, 5, 10, 0}, 1, 9));  // no profile
    add(Use(kExcel, kAlice, 2026, {3, 5, 9, 0}, {3, 5, 10, 0}, 7, 50));     // unknown code
    // From March 6, 14:00 to March 8, 16:45 is 2 days and 2:45, so this use has a days part as
    // well. Its license name fills 20 characters.
    MeterEvent zeroNode = Use(kLongName, kCarol, 2026, {3, 6, 14, 0}, {3, 8, 16, 45}, 1, 1);
    zeroNode.node = {0, 0, 0, 0, 0, 0};
    add(zeroNode);
    // Enough uses of one license to run the detail report over a 40-line page.
    for (int i = 0; i < 42; ++i)
        add(Use(kWord, i % 2 ? kAlice : kCarol, 2026, {4, static_cast<int8_t>(1 + i % 28), 8, 0},
                {4, static_cast<int8_t>(1 + i % 28), static_cast<int8_t>(9 + i % 5), 10}, 1,
                static_cast<int16_t>(1 + i % 4)));
    return log;
}

// Gives a new set on each call. The totals sit in the items, so the two runs below must not share
// one.
ReportItems Items() {
    ReportItems items;
    items.licenses = {{"ACCESS", kAccess, false, {}},
                      {"EXCEL", kExcel, false, {}},
                      {"TWENTY_CHARACTERS_20", kLongName, false, {}},
                      {"WORD", kWord, false, {}}};
    items.users = {{"ALICE", kAlice, false, false, {}},
                   {"BOB", kBob, false, false, {}},
                   {"CAROL", kCarol, false, false, {}}};
    return items;
}

std::string GoldenPath(const std::string& name) { return std::string(QX_GOLDEN_DIR) + "/" + name; }

// The parameters are the report type and whether the output is comma-delimited.
class GoldenTest : public ::testing::TestWithParam<std::tuple<ReportType, bool>> {};

TEST_P(GoldenTest, MatchesTheGoldenFile) {
    // The print date is a time stamp turned into a calendar date, so a fixed zone keeps the text
    // the same on machines set to other zones.
    testing::FixedZone zone("UTC");
    testing::TempDir dir;
    const auto file = dir.path() / "METER.LOG";
    testing::WriteBytes(file, BuildLog());
    auto [type, comma] = GetParam();

    ReportParams params;
    params.type = type;
    params.commaDelimited = comma;
    params.serverName = "ALPHA";
    params.requestedBy = "SUPERVISOR";
    params.printDate = 1797768000;
    params.sortKey = type == ReportType::LicenseSummary ? SortKey::Executions : SortKey::Name;
    testing::FakeEnvironment env;
    // The first number is the count owned, the second the price. The other two licenses get no
    // options at all.
    env.options["EXCEL"] = {10, 250};
    env.options["WORD"] = {0, 1234};  // owned 0: the profile's maximum counts
    env.maxima["WORD"] = 5;
    testing::FakeProgress progress;
    ReportItems items = Items();
    StringReportOutput out;
    ReportRun run(params, items, out, env, progress, {false, LicenseIdOrder::MostSignificantFirst});
    ReportRunResult result = RunReport(run, {{"SYS:\\SYSTEM\\METER.LOG", file}});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.printed);

    // The multi-pass algorithm writes the same bytes.
    ReportItems oracleItems = Items();
    StringReportOutput oracleOut;
    testing::FakeEnvironment oracleEnv = env;
    ReportRun oracle(params, oracleItems, oracleOut, oracleEnv, progress,
                     {false, LicenseIdOrder::MostSignificantFirst}, true);
    // This comparison comes before the update branch, so a run that rewrites the golden files
    // still checks both algorithms against each other.
    testing::RunReportMultiPass(oracle, {{"SYS:\\SYSTEM\\METER.LOG", file}});
    EXPECT_EQ(out.Text(), oracleOut.Text());

    // The enum's number is part of the file name, so renumbering ReportType makes the test look
    // for other files.
    const std::string name =
        "type" + std::to_string(static_cast<int>(type)) + (comma ? "_comma.txt" : "_text.txt");
    // Only the variable's presence counts: a value of 0 rewrites the files too. The skip then ends
    // the test before the comparison.
    if (std::getenv("QX_UPDATE_GOLDEN")) {
        std::ofstream(GoldenPath(name), std::ios::binary) << out.Text();
        GTEST_SKIP() << "rewrote " << name;
    }
    // Binary mode on both sides keeps carriage returns and line ends as they are, since the
    // comparison is byte for byte.
    std::ifstream in(GoldenPath(name), std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << name;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(out.Text(), golden.str()) << name;
}

// Five types in two forms give ten tests. The names are built by hand because gtest accepts only
// letters, digits and underscores in them and needs them to be unique.
INSTANTIATE_TEST_SUITE_P(
    AllReports, GoldenTest,
    ::testing::Combine(::testing::Values(ReportType::LicenseSummary, ReportType::Detail,
                                         ReportType::PerLicenseByUser, ReportType::PerUser,
                                         ReportType::CostSavings),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ReportType, bool>>& info) {
        return "Type" + std::to_string(static_cast<int>(std::get<0>(info.param))) +
               (std::get<1>(info.param) ? "Comma" : "Text");
    });

}  // namespace
}  // namespace qx::reports
