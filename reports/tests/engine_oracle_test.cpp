// The one-pass engine against the multi-pass algorithm on generated logs: every report type,
// both forms, every sort key, date ranges, partial selections, access kinds, bindery and NDS
// servers (with NDS names that resolve and names that do not).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include "report_oracle.h"
#include "reports/log_read_fault.h"
#include "reports/report_engine.h"
#include "reports/spill_read_fault.h"
#include "reports/work_pool.h"
#include "strings/string_table.h"
#include "test_support.h"

namespace qx::reports {
namespace {

struct World {
    std::vector<uint32_t> licenseIds, userIds;
    std::vector<uint8_t> log;
};

World MakeWorld(std::mt19937& rng, loggen::IdOrder order) {
    World w;
    for (uint32_t i = 0; i < 9; ++i) w.licenseIds.push_back(0x00300000u + i * 0x1111u);
    for (uint32_t i = 0; i < 14; ++i) w.userIds.push_back(0x01000000u + i * 7u);
    const uint16_t codes[] = {1, 1, 1, 201, 2, 3, 4, 5, 9};
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    for (int n = 0; n < 2500; ++n) {
        loggen::MeterEvent e;
        e.code = codes[pick(rng) % 9];
        // Some records belong to no profile, some users to no user item.
        e.licenseId = pick(rng) % 20 == 0 ? 0x00FFFF01u : w.licenseIds[pick(rng) % 9];
        e.userId = w.userIds[pick(rng) % 14] + (pick(rng) % 9 == 0 ? 3u : 0u);
        int year = 2025 + pick(rng) % 2;
        e.yearByte = loggen::YearByteOf(year);
        int8_t month = static_cast<int8_t>(1 + pick(rng) % 12);
        int8_t day = static_cast<int8_t>(1 + pick(rng) % 28);
        e.in = {month, day, static_cast<int8_t>(pick(rng) % 24),
                static_cast<int8_t>(pick(rng) % 60)};
        if (pick(rng) % 15 == 0) e.in = {12, 31, 22, 0};
        int length = pick(rng) % 400;
        int8_t outHour = static_cast<int8_t>((e.in.hour + length / 60) % 24);
        e.out = {e.in.month, e.in.day, outHour, static_cast<int8_t>(length % 60)};
        if (e.in.month == 12 && e.in.day == 31) e.out = {1, 1, 1, 10};  // over New Year
        if (e.code == 2 || e.code == 3) e.out = {};
        e.network = static_cast<uint32_t>(pick(rng));
        for (auto& b : e.node) b = pick(rng) % 3 ? static_cast<uint8_t>(pick(rng)) : 0;
        e.inUse = static_cast<int16_t>(pick(rng) % 40);
        e.extraBytes = static_cast<uint8_t>(pick(rng) % 10 == 0 ? pick(rng) % 52 : 0);
        loggen::AppendRecord(e, order, &w.log);
    }
    return w;
}

// `copies` worlds made one after the other: their logs one after the other, the last one's
// license and user IDs.
World MakeWorlds(std::mt19937& rng, loggen::IdOrder order, int copies) {
    World world;
    for (int copy = 0; copy < copies; ++copy) {
        World part = MakeWorld(rng, order);
        world.licenseIds = part.licenseIds;
        world.userIds = part.userIds;
        world.log.insert(world.log.end(), part.log.begin(), part.log.end());
    }
    return world;
}

// The world's licenses ("LIC_i") and users ("USERi", in the list box's order) as report items,
// the i-th selected where `licenseSelected(i)` / `userSelected(i)` say so (none by default).
ReportItems ItemsOf(const World& world, const std::function<bool(size_t)>& licenseSelected = {},
                    const std::function<bool(size_t)>& userSelected = {}) {
    ReportItems items;
    for (size_t i = 0; i < world.licenseIds.size(); ++i)
        items.licenses.push_back({"LIC_" + std::to_string(i),
                                  world.licenseIds[i],
                                  licenseSelected && licenseSelected(i),
                                  {}});
    for (size_t i = 0; i < world.userIds.size(); ++i)
        items.users.push_back({"USER" + std::to_string(i),
                               world.userIds[i],
                               userSelected && userSelected(i),
                               false,
                               {}});
    SortUserItems(&items.users);
    return items;
}

// The world's licenses as unselected items named LIC_0, LIC_1, …, and no user items.
ReportItems LicensesOnly(const World& world) {
    ReportItems items;
    for (size_t i = 0; i < world.licenseIds.size(); ++i)
        items.licenses.push_back({"LIC_" + std::to_string(i), world.licenseIds[i], false, {}});
    return items;
}

// One run of the engine as these tests set it up: the parameters, the items and the
// directory's answers; the one-pass engine or the multi-pass oracle; the threads and the tick
// the user cancels at.
struct EngineCase {
    ReportParams params;
    ReportItems items;
    testing::FakeEnvironment env;
    ReportServer server{false, LicenseIdOrder::MostSignificantFirst};
    bool multiPass = false;
    int threads = 0;       // the engine's threads for this run; 0 keeps the test's
    int cancelAtTick = 0;  // 0: never cancelled
};

// What a run leaves: its result and bytes, the items as it left them, the directory calls it
// made and what the progress window saw.
struct EngineOutcome {
    ReportRunResult result;
    std::string text;
    ReportItems items;
    testing::FakeEnvironment env;
    testing::FakeProgress progress;

    std::string StatusAndText() const { return std::to_string(result.status) + "|" + text; }
};

EngineOutcome RunEngine(EngineCase c, const std::vector<LogFile>& files) {
    EngineOutcome o;
    o.items = std::move(c.items);
    o.env = std::move(c.env);
    o.progress.cancelAtTick = c.cancelAtTick;
    const int threadsBefore = EngineThreads();
    if (c.threads > 0) SetEngineThreads(c.threads);
    StringReportOutput out;
    ReportRun run(c.params, o.items, out, o.env, o.progress, c.server, c.multiPass);
    o.result = c.multiPass ? testing::RunReportMultiPass(run, files) : RunReport(run, files);
    SetEngineThreads(threadsBefore);
    o.text = out.Text();
    return o;
}

// The engine's thread count, forced for one test and restored after it.
// Small blocks make the generated log span many of them (at odd offsets, records cut by the
// block ends).
class EngineThreadsTest : public ::testing::TestWithParam<std::pair<int, size_t>> {
protected:
    void SetUp() override {
        SetEngineThreads(GetParam().first);
        SetEngineBlockBytes(GetParam().second);
    }
    void TearDown() override {
        SetEngineThreads(0);
        SetEngineBlockBytes(0);
    }
};

TEST_P(EngineThreadsTest, SameBytesSameItemsSameLookups) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(20261220);
    int runs = 0;
    for (bool nds : {false, true}) {
        const auto order =
            nds ? loggen::IdOrder::LeastSignificantFirst : loggen::IdOrder::MostSignificantFirst;
        World world = MakeWorld(rng, order);
        const auto file = dir.path() / (nds ? "NDS.LOG" : "BINDERY.LOG");
        testing::WriteBytes(file, world.log);
        const std::vector<LogFile> files = {{"SYS:\\SYSTEM\\METER.LOG", file}};

        for (int config = 0; config < 160; ++config) {
            std::uniform_int_distribution<int> pick(0, 1 << 20);
            ReportParams params;
            params.type = static_cast<ReportType>(1 + config % 5);
            params.commaDelimited = pick(rng) % 2;
            params.linesPerPage = 10 + pick(rng) % 40;
            params.sortKey = static_cast<SortKey>(pick(rng) % 6);
            params.allLicenses = pick(rng) % 3 != 0;
            params.allUsers = pick(rng) % 3 != 0;
            params.normalAccess = pick(rng) % 4 != 0;
            params.queuedAccess = pick(rng) % 2;
            params.rejectedAccess = pick(rng) % 2;
            params.purgedAccess = pick(rng) % 2;
            params.dayFirst = pick(rng) % 2;
            params.serverName = "ALPHA";
            if (pick(rng) % 2) {
                params.start =
                    CalendarTime({2025, 1 + pick(rng) % 12, 1 + pick(rng) % 28, 1, 0, true});
                params.end = params.start + (1 + pick(rng) % 300) * 86400;
            }
            ReportItems base;
            for (size_t i = 0; i < world.licenseIds.size(); ++i)
                base.licenses.push_back({"LIC_" + std::string(1, char('A' + (i * 5) % 9)),
                                         world.licenseIds[i],
                                         pick(rng) % 2 == 0,
                                         {}});
            SortLicenseItems(&base.licenses);
            for (size_t i = 0; i < world.userIds.size(); i += (i % 4 == 3 ? 2 : 1))
                base.users.push_back({"USER" + std::to_string(100 - i),
                                      world.userIds[i],
                                      pick(rng) % 2 == 0,
                                      false,
                                      {}});
            SortUserItems(&base.users);
            testing::FakeEnvironment env;
            for (uint32_t id : world.userIds)
                if (id % 3 == 0) env.ndsNames[id + 3] = "NDS" + std::to_string(id % 1000);
            env.options["LIC_A"] = {4, 120};
            env.options["LIC_C"] = {0, 99};
            env.maxima["LIC_C"] = 30;

            auto runOnce = [&](bool multiPass) {
                return RunEngine({.params = params,
                                  .items = base,
                                  .env = env,
                                  .server = {nds, nds ? LicenseIdOrder::LeastSignificantFirst
                                                      : LicenseIdOrder::MostSignificantFirst},
                                  .multiPass = multiPass},
                                 files);
            };
            const EngineOutcome fast = runOnce(false), slow = runOnce(true);
            SCOPED_TRACE("nds " + std::to_string(nds) + " config " + std::to_string(config) +
                         " type " + std::to_string(static_cast<int>(params.type)));
            ASSERT_EQ(fast.text, slow.text);
            EXPECT_EQ(fast.result.printed, slow.result.printed);
            EXPECT_EQ(fast.env.resolveCalls, slow.env.resolveCalls);
            EXPECT_EQ(fast.env.optionReads, slow.env.optionReads);
            ASSERT_EQ(fast.items.users.size(), slow.items.users.size());
            for (size_t i = 0; i < fast.items.users.size(); ++i) {
                EXPECT_EQ(fast.items.users[i].name, slow.items.users[i].name);
                EXPECT_EQ(fast.items.users[i].active, slow.items.users[i].active);
            }
            if (params.type == ReportType::LicenseSummary ||
                params.type == ReportType::CostSavings) {
                for (size_t i = 0; i < fast.items.licenses.size(); ++i)
                    EXPECT_EQ(fast.items.licenses[i].totals, slow.items.licenses[i].totals);
            }
            ++runs;
        }
    }
    EXPECT_EQ(runs, 320);
}

// Damaged logs: the records the engine finds on worker threads after each repair, and the
// fillers it writes, are those of the sequential scan. Each run gets its own copy of the
// damaged file (the repair writes into it).
TEST_P(EngineThreadsTest, DamagedLogsGiveTheSameReports) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(7);
    World world = MakeWorld(rng, loggen::IdOrder::LeastSignificantFirst);
    const size_t size = world.log.size();
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages;
    auto damaged = [&](const char* name, size_t at, size_t length, int fill) {
        Damage d{name, world.log};
        for (size_t i = at; i < std::min(size, at + length); ++i)
            d.bytes[i] = fill >= 0 ? static_cast<uint8_t>(fill) : static_cast<uint8_t>(rng());
        damages.push_back(d);
    };
    damaged("300 bytes of 0xFF in the middle", size / 2, 300, 0xFF);
    damaged("2000 random bytes at a third", size / 3, 2000, -1);
    damaged("a zeroed tail", size - 5000, 5000, 0);
    damaged("a bad first length word", 0, 2, 0xFF);
    Damage cut{"a record cut off at the end", world.log};
    cut.bytes.resize(size - 7);
    damages.push_back(cut);

    for (const Damage& damage : damages) {
        for (ReportType type : {ReportType::LicenseSummary, ReportType::Detail,
                                ReportType::PerLicenseByUser, ReportType::PerUser}) {
            auto runOnce = [&](bool multiPass, std::vector<uint8_t>* after) {
                const auto file = dir.path() / (multiPass ? "SLOW.LOG" : "FAST.LOG");
                testing::WriteBytes(file, damage.bytes);
                EngineCase c{.items = ItemsOf(world),
                             .server = {true, LicenseIdOrder::LeastSignificantFirst},
                             .multiPass = multiPass};
                c.params.type = type;
                c.params.serverName = "ALPHA";
                const EngineOutcome o = RunEngine(c, {{"SYS:\\SYSTEM\\METER.LOG", file}});
                *after = testing::ReadBytes(file);
                return o.StatusAndText();
            };
            std::vector<uint8_t> fastFile, slowFile;
            const std::string fast = runOnce(false, &fastFile), slow = runOnce(true, &slowFile);
            SCOPED_TRACE(std::string(damage.name) + ", type " +
                         std::to_string(static_cast<int>(type)));
            EXPECT_EQ(fast, slow);
            EXPECT_EQ(fastFile, slowFile);
        }
    }
}

// A log that cannot be read past some point (an I/O error there) is not taken for one that
// ends there, on any number of threads and for every report: text 346, and the run's status
// says the report must not be kept. (The threaded scan had taken a block cut short by a
// failing read for the end of the file, and the report for a whole one.)
TEST_P(EngineThreadsTest, AReadErrorPartWayThroughTheLogShowsText346) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(5);
    // About 600 KB: pieces of a block of 1 MiB.
    const World world = MakeWorlds(rng, loggen::IdOrder::LeastSignificantFirst, 8);
    const auto file = dir.path() / "METER.LOG";
    testing::WriteBytes(file, world.log);
    for (const double at : {0.1, 0.5, 0.97}) {
        for (ReportType type : {ReportType::LicenseSummary, ReportType::Detail,
                                ReportType::PerLicenseByUser, ReportType::PerUser}) {
            SCOPED_TRACE("reads failing from " + std::to_string(at) + " of the log, type " +
                         std::to_string(static_cast<int>(type)));
            EngineCase c{.items = ItemsOf(world, [](size_t i) { return i < 3; }),
                         .server = {false, LicenseIdOrder::LeastSignificantFirst}};
            c.params.type = type;
            c.params.serverName = "ALPHA";
            c.params.allLicenses = type != ReportType::Detail;
            FailLogReadsFrom(static_cast<uint64_t>(static_cast<double>(world.log.size()) * at));
            const EngineOutcome o = RunEngine(c, {{"SYS:\\SYSTEM\\METER.LOG", file}});
            ClearLogReadFault();
            const ReportRunResult& result = o.result;
            const testing::FakeProgress& progress = o.progress;
            EXPECT_EQ(result.status, kScanStoppedByDamage);
            ASSERT_EQ(progress.messages.size(), 1u);
            EXPECT_EQ(
                progress.messages[0].text,
                res::FormatText(res::IDS_AFTER_ATTEMPTING_CORRECT_LOG, "SYS:\\SYSTEM\\METER.LOG"));
        }
    }
}

// The progress window sees the same ticks and the same last percentage on any number of
// threads, and a cancel at a given tick ends the run there, with nothing printed.
TEST_P(EngineThreadsTest, TicksPercentageAndCancelAsOnOneThread) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(11);
    // About 10,000 records: ten ticks.
    const World world = MakeWorlds(rng, loggen::IdOrder::MostSignificantFirst, 4);
    const auto file = dir.path() / "METER.LOG";
    testing::WriteBytes(file, world.log);
    struct Seen {
        int ticks, percentage;
        bool cancelled, printed;
        bool operator==(const Seen&) const = default;
    };
    auto runOnce = [&](int threads, int cancelAt) {
        EngineCase c{.items = LicensesOnly(world), .threads = threads, .cancelAtTick = cancelAt};
        c.params.type = ReportType::LicenseSummary;
        const EngineOutcome o = RunEngine(c, {{"METER.LOG", file}});
        return Seen{o.progress.ticks, o.progress.percentage, o.result.cancelled, o.result.printed};
    };
    const Seen whole = runOnce(1, 0);
    EXPECT_GE(whole.ticks, 8);
    EXPECT_GT(whole.percentage, 80);  // the last tick's position
    EXPECT_TRUE(whole.printed);
    EXPECT_EQ(runOnce(GetParam().first, 0), whole);
    const Seen cancelled = runOnce(GetParam().first, 3);
    EXPECT_EQ(cancelled.ticks, 3);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.printed);
    EXPECT_LT(cancelled.percentage, 100);
}

// The detail report on any number of threads writes what it writes on one, also when it is
// cancelled part-way through the scan (the first license's lines up to the record that ticked)
// and with every access kind, user and date filter the configurations of the oracle test use.
TEST_P(EngineThreadsTest, DetailLinesAndTicksAsOnOneThreadAlsoWhenCancelled) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(23);
    // About 10,000 records: ten ticks.
    const World world = MakeWorlds(rng, loggen::IdOrder::LeastSignificantFirst, 4);
    const auto file = dir.path() / "METER.LOG";
    testing::WriteBytes(file, world.log);
    struct Seen {
        std::string text;
        int ticks;
        bool cancelled, printed;
        std::vector<uint32_t> resolveCalls;
        bool operator==(const Seen&) const = default;
    };
    auto runOnce = [&](int threads, int cancelAt, bool nds, bool comma, bool someUsers) {
        EngineCase c{
            .items = ItemsOf(
                world, [](size_t i) { return i % 3 != 1; }, [](size_t i) { return i % 2 == 0; }),
            .server = {nds, LicenseIdOrder::LeastSignificantFirst},
            .threads = threads,
            .cancelAtTick = cancelAt};
        c.params.type = ReportType::Detail;
        c.params.commaDelimited = comma;
        c.params.linesPerPage = 23;
        c.params.allLicenses = false;
        c.params.allUsers = !someUsers;
        c.params.queuedAccess = false;
        c.params.start = CalendarTime({2025, 3, 1, 0, 0, true});
        c.params.end = CalendarTime({2026, 9, 30, 0, 0, true});
        for (uint32_t id : world.userIds) c.env.ndsNames[id + 3] = "NDS" + std::to_string(id % 100);
        const EngineOutcome o = RunEngine(c, {{"METER.LOG", file}});
        return Seen{o.text, o.progress.ticks, o.result.cancelled, o.result.printed,
                    o.env.resolveCalls};
    };
    for (bool nds : {false, true})
        for (bool comma : {false, true})
            for (bool someUsers : {false, true})
                for (int cancelAt : {0, 3, 9}) {
                    SCOPED_TRACE("nds " + std::to_string(nds) + " comma " + std::to_string(comma) +
                                 " some users " + std::to_string(someUsers) + " cancel at " +
                                 std::to_string(cancelAt));
                    const Seen one = runOnce(1, cancelAt, nds, comma, someUsers);
                    EXPECT_EQ(one.cancelled, cancelAt > 0);
                    EXPECT_FALSE(one.text.empty());
                    EXPECT_EQ(runOnce(GetParam().first, cancelAt, nds, comma, someUsers), one);
                }
}

// Without a temporary file for the records held back, the detail report and the per license
// by user report read the log again for each later license, and write the same bytes.
TEST_P(EngineThreadsTest, WithoutATemporaryFileTheLogIsReadAgainPerLicense) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(5);
    World world = MakeWorld(rng, loggen::IdOrder::LeastSignificantFirst);
    const auto file = dir.path() / "METER.LOG";
    testing::WriteBytes(file, world.log);
    const char* tmp = std::getenv("TMPDIR");
    const std::string saved = tmp ? tmp : "";
    for (ReportType type : {ReportType::Detail, ReportType::PerLicenseByUser}) {
        auto runOnce = [&](bool multiPass) {
            EngineCase c{.items = ItemsOf(world),
                         .server = {true, LicenseIdOrder::LeastSignificantFirst},
                         .multiPass = multiPass};
            c.params.type = type;
            if (!multiPass) ::setenv("TMPDIR", (dir.path() / "missing").c_str(), 1);
            const EngineOutcome o = RunEngine(c, {{"METER.LOG", file}});
            if (tmp)
                ::setenv("TMPDIR", saved.c_str(), 1);
            else
                ::unsetenv("TMPDIR");
            return o.StatusAndText();
        };
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)));
        const std::string slow = runOnce(true);
        EXPECT_GT(slow.size(), 1000u);
        EXPECT_EQ(runOnce(false), slow);
    }
}

// A temporary file that fails to read part-way through a license: the records of that license
// already taken from it are not taken again when the log is read for the rest, so the report
// is the bytes of a run whose temporary file never failed, with the same NDS look-ups in the
// same order and the same user items added (the detail report's later licenses, the per
// license by user report's held-back records on NDS with all users).
TEST_P(EngineThreadsTest, ATemporaryFileFailingPartWayGivesTheBytesOfASoundRun) {
    testing::FixedZone zone("Europe/Berlin");
    testing::TempDir dir;
    std::mt19937 rng(31);
    // About 20,000 records: 16 KiB chunks per license.
    const World world = MakeWorlds(rng, loggen::IdOrder::LeastSignificantFirst, 8);
    const auto file = dir.path() / "METER.LOG";
    testing::WriteBytes(file, world.log);
    struct Seen {
        std::string text;
        std::vector<uint32_t> resolveCalls;
        std::vector<std::string> users;
    };
    auto runOnce = [&](ReportType type, bool nds, bool someUsers, std::optional<uint64_t> failAfter,
                       bool* met) {
        EngineCase c{.items = LicensesOnly(world),
                     .server = {nds, LicenseIdOrder::LeastSignificantFirst}};
        c.params.type = type;
        c.params.linesPerPage = 31;
        c.params.allUsers = !someUsers;
        c.params.rejectedAccess = false;
        // Half the users in no user item: held back on NDS with all users.
        for (size_t i = 0; i < world.userIds.size(); i += 2)
            c.items.users.push_back(
                {"USER" + std::to_string(i), world.userIds[i], i % 4 == 0, false, {}});
        SortUserItems(&c.items.users);
        for (size_t i = 0; i < world.userIds.size(); i += 3)
            c.env.ndsNames[world.userIds[i]] = "NDS" + std::to_string(i);
        if (failAfter) FailSpillReadsAfter(*failAfter);
        const EngineOutcome o = RunEngine(c, {{"METER.LOG", file}});
        *met = SpillReadFaultMet();
        ClearSpillReadFault();
        Seen seen{o.StatusAndText(), o.env.resolveCalls, {}};
        for (const UserItem& user : o.items.users) seen.users.push_back(user.name);
        return seen;
    };
    int faults[2] = {0, 0};
    for (ReportType type : {ReportType::Detail, ReportType::PerLicenseByUser})
        for (bool nds : {false, true})
            for (bool someUsers : {false, true}) {
                bool met = false;
                const Seen sound = runOnce(type, nds, someUsers, std::nullopt, &met);
                EXPECT_GT(sound.text.size(), 1000u);
                for (uint64_t limit : {0, 1, 5000, 16384, 16385, 40000, 200000, 500000}) {
                    SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)) + " nds " +
                                 std::to_string(nds) + " some users " + std::to_string(someUsers) +
                                 " failing after " + std::to_string(limit) + " bytes");
                    const Seen failed = runOnce(type, nds, someUsers, limit, &met);
                    // (Compared whole: a diff of two reports of a megabyte takes minutes.)
                    EXPECT_TRUE(failed.text == sound.text)
                        << failed.text.size() << " bytes against " << sound.text.size();
                    EXPECT_EQ(failed.resolveCalls, sound.resolveCalls);
                    EXPECT_EQ(failed.users, sound.users);
                    faults[type == ReportType::Detail ? 0 : 1] += met ? 1 : 0;
                }
            }
    // The failure was met: in the detail report in every configuration, in the other where
    // records are held back (NDS, all users).
    EXPECT_GE(faults[0], 24);
    EXPECT_GE(faults[1], 4);
}

// One thread runs everything on the calling thread; two and seven split the blocks.
INSTANTIATE_TEST_SUITE_P(OneTwoMany, EngineThreadsTest,
                         ::testing::Values(std::pair<int, size_t>{1, 0},
                                           std::pair<int, size_t>{1, 997},
                                           std::pair<int, size_t>{2, 4093},
                                           std::pair<int, size_t>{7, 997},
                                           std::pair<int, size_t>{7, 1 << 20}));

}  // namespace
}  // namespace qx::reports
