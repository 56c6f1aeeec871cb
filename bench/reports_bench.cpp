// The report engine on a large generated log, against `cat` of the same file, the sqlite3
// shell computing the license summary from the records in an indexed table, and DuckDB
// computing it from the records loaded into memory.
//
//   bench_reports [--records N] [--licenses L] [--even 0|1] [--dir DIR] [--repeat R]
//                 [--threads T] [--block BYTES] [--sqlite 0|1] [--duckdb MODULES_DIR]
//                 [--only summary|savings|detail1|detail100|by-user|per-user]
//
// Generates DIR/METER.LOG once (fixed seed; reused while its size matches), loads the SQLite
// table once (DIR/usage.db) and writes the records as DIR/usage.csv for DuckDB (neither load
// is measured), reads the file once to warm the page cache, then times each step R times and
// reports the median. --threads sets the engine's threads (default the machine's cores) and
// DuckDB's. --duckdb runs duckdb_anchor.js with the @duckdb/node-api package installed under
// MODULES_DIR. --only runs one report step R times and prints its median alone (for a
// profiler).
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "loggen/generator.h"
#include "reports/log_scan.h"
#include "reports/report_engine.h"
#if __has_include("reports/work_pool.h")
#include "reports/work_pool.h"
#else
// The single-threaded engine (for a before/after comparison with this benchmark).
namespace qx::reports {
inline void SetEngineThreads(int) {}
inline int EngineThreads() { return 1; }
inline void SetEngineBlockBytes(size_t) {}
}  // namespace qx::reports
#endif

// POSIX leaves this declaration to the program. Spawn hands it on so that the children inherit the
// environment.
extern char** environ;

namespace {

using namespace qx;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Defaults stand for the options not given. records, licenses and even also make up the stamp that
// decides whether the log in dir is reused; the others can change without generating it again.
struct Options {
    uint64_t records = 10'000'000;
    int licenses = 400;
    int repeat = 3;
    std::string dir = "/tmp/qxbench-reports";
    bool even = false;   // every license equally used
    std::string only;    // one report step, for profiling
    int threads = 0;     // 0: the machine's cores
    size_t block = 0;    // the engine's block bytes (0: its default)
    bool sqlite = true;  // time the sqlite3 shell (about 20 s a run)
    std::string duckdb;  // where @duckdb/node-api is installed ("" = no DuckDB anchor)
};

// The median of `repeat` runs.
double Seconds(const std::function<void()>& step, int repeat) {
    std::vector<double> times;
    // At least one run is made, so the median below has an element to index even when repeat is 0
    // or negative.
    for (int i = 0; i < std::max(repeat, 1); ++i) {
        auto t0 = Clock::now();
        step();
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle times: 4 runs give index 2,
    // the third fastest, and 3 runs give index 1.
    return times[times.size() / 2];
}

// Runs a program with stdin and stdout redirected, without a shell.
int Spawn(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
    posix_spawn_file_actions_t actions;
    // The opens listed here are carried out in the child, so the benchmark's own stdin and stdout
    // stay as they are. An empty `in` leaves the child on the inherited stdin, and stderr is
    // inherited in either case.
    posix_spawn_file_actions_init(&actions);
    if (!in.empty()) posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // The array points into the strings of args, which outlive the call. posix_spawnp wants
    // non-const pointers but does not write through them, and it needs the null entry at the end.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The p variant looks the program up in PATH, so callers can pass plain names such as "cat".
    // Failure comes back as the return value, not through errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // Waiting here makes a timed step cover the child's whole run, from its start to its exit.
    waitpid(pid, &status, 0);
    // A child ended by a signal answers −1, the same as one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The least a report run needs from its caller: it is never cancelled, so each timed run goes to
// the end, and messages go to stderr, apart from the results on stdout.
struct QuietProgress : reports::ReportProgress {
    void Tick() override { ++ticks; }
    bool Cancelled() const override { return false; }
    void ShowMessage(const ::qx::ui::MessageBoxRequest& r) override {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
    }
    uint64_t ticks = 0;
};

// Names and IDs depend on the index alone, so the generated log and the report items built later
// agree. A count of 400 gives APP_0000 to APP_0399 with IDs 0x00100000 to 0x0010018F.
std::vector<loggen::NamedId> Licenses(int count) {
    std::vector<loggen::NamedId> out;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "APP_%04d", i);
        out.push_back({name, 0x00100000u + static_cast<uint32_t>(i)});
    }
    return out;
}

// The IDs run from 0x02000000 to 0x020007CF. The number of users is not part of the stamp main
// compares, so after changing it here, delete generated.txt to get a log that matches.
std::vector<loggen::NamedId> Users() {
    std::vector<loggen::NamedId> out;
    for (int i = 0; i < 2000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "USER%04d", i);
        out.push_back({name, 0x02000000u + static_cast<uint32_t>(i)});
    }
    return out;
}

// The records as rows of an indexed table, loaded once.
bool LoadTable(const fs::path& log, const fs::path& db, int licenses) {
    // Starting from no file keeps rows of an earlier log out of the table and lets CREATE TABLE
    // succeed.
    fs::remove(db);
    sqlite3* handle = nullptr;
    if (sqlite3_open(db.c_str(), &handle) != SQLITE_OK) return false;
    // Journal and syncing are off for loading speed. What is given up is recovery after a crash,
    // and the table can be built again from the log.
    sqlite3_exec(handle,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE usage(license INTEGER, user INTEGER, code INTEGER,"
                 " elapsed INTEGER, inuse INTEGER);",
                 nullptr, nullptr, nullptr);
    // One transaction spans all the inserts; otherwise each row would be committed on its own.
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO usage VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert,
                       nullptr);
    struct Host : reports::LogScanHost {
        void Tick(uint64_t, uint64_t) override {}
        bool Cancelled() const override { return false; }
        void ShowMessage(const ::qx::ui::MessageBoxRequest&) override {}
        void Beep() override {}
    } host;
    reports::ScanLogFiles(
        {{"METER.LOG", log}},
        [&](const reports::UsageRecord& r) {
            const uint16_t code = r.Code();
            // The same ID order as in runReport, so that the query groups by the license IDs the
            // report uses.
            sqlite3_bind_int64(insert, 1,
                               r.LicenseId(reports::LicenseIdOrder::MostSignificantFirst));
            sqlite3_bind_int64(insert, 2, r.UserId());
            sqlite3_bind_int(insert, 3, code);
            // Codes that do not count elapsed time store 0, which lets the query sum the column
            // over all rows without looking at the code.
            sqlite3_bind_int(insert, 4,
                             reports::CountsElapsed(code) ? reports::RecordElapsed(r) : 0);
            // A missing count is stored as null, not 0, because SQL's max() skips nulls.
            if (r.HasInUseCount())
                sqlite3_bind_int(insert, 5, r.InUseCount());
            else
                sqlite3_bind_null(insert, 5);
            // The step performs the insert. The reset must follow before the statement can take
            // the next record's values.
            sqlite3_step(insert);
            sqlite3_reset(insert);
        },
        host);
    // The statement has to be finalized before the close, since sqlite3_close refuses a connection
    // that still has one.
    sqlite3_finalize(insert);
    // Building the index after the load costs less than updating it for each row. With license as
    // its first column, it can deliver the rows already in the order GROUP BY needs.
    sqlite3_exec(handle, "COMMIT; CREATE INDEX usage_license ON usage(license, code);", nullptr,
                 nullptr, nullptr);
    (void)licenses;
    sqlite3_close(handle);
    return true;
}

// The same rows as CSV, for DuckDB's in-memory table.
bool WriteCsv(const fs::path& log, const fs::path& csv) {
    std::FILE* out = std::fopen(csv.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "license,user,code,elapsed,inuse\n");
    struct Host : reports::LogScanHost {
        void Tick(uint64_t, uint64_t) override {}
        bool Cancelled() const override { return false; }
        void ShowMessage(const ::qx::ui::MessageBoxRequest&) override {}
        void Beep() override {}
    } host;
    reports::ScanLogFiles(
        {{"METER.LOG", log}},
        [&](const reports::UsageRecord& r) {
            const uint16_t code = r.Code();
            // The line ends in a comma here, and the count follows only if the record has one.
            // Otherwise the last field stays empty, the counterpart of the null in the SQLite
            // table.
            std::fprintf(out, "%u,%u,%u,%d,",
                         r.LicenseId(reports::LicenseIdOrder::MostSignificantFirst), r.UserId(),
                         code, reports::CountsElapsed(code) ? reports::RecordElapsed(r) : 0);
            if (r.HasInUseCount()) std::fprintf(out, "%d", r.InUseCount());
            std::fputc('\n', out);
        },
        host);
    // Closing writes out what is still buffered, so a full disk may show up only in this result.
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Arguments are taken as name and value pairs, so a switch needs its value too: `--even 1`,
    // not `--even` alone.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--records")
            o.records = std::stoull(v);
        else if (a == "--licenses")
            o.licenses = std::stoi(v);
        else if (a == "--dir")
            o.dir = v;
        else if (a == "--repeat")
            o.repeat = std::stoi(v);
        else if (a == "--even")
            o.even = v == "1" || v == "yes";
        else if (a == "--only")
            o.only = v;
        else if (a == "--threads")
            o.threads = std::stoi(v);
        else if (a == "--block")
            o.block = std::stoul(v);
        else if (a == "--sqlite")
            o.sqlite = v == "1" || v == "yes";
        else if (a == "--duckdb")
            o.duckdb = fs::absolute(v).string();
        else {
            std::fprintf(stderr,
                         "usage: bench_reports [--records N] [--licenses L] [--even 0|1] [--dir "
                         "DIR] [--repeat R] [--threads T] [--block BYTES] [--sqlite 0|1] [--duckdb "
                         "DIR] [--only STEP]\n");
            return 2;
        }
    }
    // Both settings go in before the first report runs. EngineThreads is read back later, for the
    // DuckDB step and the printed summary.
    reports::SetEngineThreads(o.threads);
    reports::SetEngineBlockBytes(o.block);
    fs::create_directories(o.dir);
    const fs::path log = fs::path(o.dir) / "METER.LOG";
    const fs::path stamp = fs::path(o.dir) / "generated.txt";
    // The options that shape the log, as one line of text: the defaults give "10000000 400", and
    // with --even 1 "10000000 400 even". A new option that changes the generated records must be
    // added here, or an old log would be reused.
    const std::string want =
        std::to_string(o.records) + " " + std::to_string(o.licenses) + (o.even ? " even" : "");
    std::string have;
    // Without a stamp file `have` stays empty, which differs from any wanted text, so the log is
    // generated.
    if (std::ifstream in(stamp); in) std::getline(in, have);
    const auto licenses = Licenses(o.licenses);
    const auto users = Users();
    if (have != want || !fs::exists(log)) {
        std::fprintf(stderr, "generating %llu records ...\n",
                     static_cast<unsigned long long>(o.records));
        loggen::GeneratorOptions g;
        g.licenses = licenses;
        g.users = users;
        g.records = o.records;
        g.archives = 0;
        g.seed = 42;
        g.evenLicenseUse = o.even;
        // A fixed end time, not the current one, keeps the log the same from run to run, as the
        // fixed seed does. The start lies five years of 365 days earlier, 157,680,000 seconds,
        // which gives 1640088000.
        g.end = 1797768000;
        g.start = g.end - 5 * 365 * 86400;
        std::vector<loggen::GeneratedFile> files;
        std::string error;
        if (!loggen::GenerateLog(g, o.dir, &files, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "loading the SQLite table (not measured) ...\n");
        LoadTable(log, fs::path(o.dir) / "usage.db", o.licenses);
        // The old CSV belongs to the log just replaced. It is written again below only when DuckDB
        // is asked for.
        fs::remove(fs::path(o.dir) / "usage.csv");
        // The stamp comes last, so a run stopped while generating or loading does not record these
        // options as done.
        std::ofstream(stamp) << want << "\n";
    }
    const fs::path csv = fs::path(o.dir) / "usage.csv";
    if (!o.duckdb.empty() && !fs::exists(csv)) {
        std::fprintf(stderr, "writing the records as CSV for DuckDB (not measured) ...\n");
        WriteCsv(log, csv);
    }
    const fs::path query = fs::path(o.dir) / "summary.sql";
    // A comparison yields 1 or 0, so each sum over one counts rows: codes 1, 3 and 4 give 2, 1, 1
    // and 0 for the four counts. The CASE has no ELSE, so other codes give null and max() passes
    // over them. The temporary stream closes at the end of the statement, before sqlite3 reads the
    // file.
    std::ofstream(query)
        << "SELECT license, sum(elapsed),"
           " sum(code IN (1, 201, 4, 5)), sum(code = 3), sum(code IN (4, 5)),"
           " sum(code = 2), max(CASE WHEN code IN (1, 2, 3, 5, 201) THEN inuse END)"
           " FROM usage GROUP BY license ORDER BY license;\n";
    // Each report run writes this same file, so it holds the output of the latest one. The copy
    // step and the size below rely on that.
    const fs::path report = fs::path(o.dir) / "REPORT.OUT";

    // Runs one whole report, from building the items to closing the output, all of it inside the
    // measured time. A `selected` of 0 means all licenses; any other number marks that many from
    // the front of the list.
    auto runReport = [&](reports::ReportType type, size_t selected) {
        reports::ReportParams params;
        params.type = type;
        params.allLicenses = selected == 0;
        params.serverName = "ALPHA";
        reports::ReportItems items;
        // With 100 selected, APP_0000 to APP_0099 are marked. If there are fewer licenses than
        // that, all of them are.
        for (size_t i = 0; i < licenses.size(); ++i)
            items.licenses.push_back({licenses[i].name, licenses[i].id, i < selected, {}});
        for (const auto& u : users) items.users.push_back({u.name, u.id, false, false, {}});
        reports::FileReportOutput out;
        std::string error;
        out.Create(report, &error);
        reports::ReportEnvironment env;
        QuietProgress progress;
        reports::ReportRun run(params, items, out, env, progress,
                               {false, reports::LicenseIdOrder::MostSignificantFirst});
        reports::RunReport(run, {{"METER.LOG", log}});
        out.Close();
    };

    Spawn({"cat", log.string()}, "", "/dev/null");  // warm the page cache
    if (!o.only.empty()) {
        // The names --only accepts, with the same report types and license counts as the full run
        // below, so a profiled step does the same work as the measured one.
        const struct {
            const char* name;
            reports::ReportType type;
            size_t selected;
        } steps[] = {
            {"summary", reports::ReportType::LicenseSummary, 0},
            {"savings", reports::ReportType::CostSavings, 0},
            {"detail1", reports::ReportType::Detail, 1},
            {"detail100", reports::ReportType::Detail, 100},
            {"by-user", reports::ReportType::PerLicenseByUser, 100},
            {"per-user", reports::ReportType::PerUser, 0},
        };
        for (const auto& step : steps)
            if (o.only == step.name) {
                std::printf("%s: %.3f s\n", step.name,
                            Seconds([&] { runReport(step.type, step.selected); }, o.repeat));
                return 0;
            }
        std::fprintf(stderr, "unknown step %s\n", o.only.c_str());
        return 2;
    }
    const double cat = Seconds([&] { Spawn({"cat", log.string()}, "", "/dev/null"); }, o.repeat);
    const double summary =
        Seconds([&] { runReport(reports::ReportType::LicenseSummary, 0); }, o.repeat);
    const double savings =
        Seconds([&] { runReport(reports::ReportType::CostSavings, 0); }, o.repeat);
    const double detail1 = Seconds([&] { runReport(reports::ReportType::Detail, 1); }, o.repeat);
    // This must stay the last report before the copy: cp is timed on the file it leaves, and the
    // detail100/cp figure compares the two.
    const double detail100 =
        Seconds([&] { runReport(reports::ReportType::Detail, 100); }, o.repeat);
    const fs::path copy = fs::path(o.dir) / "REPORT.COPY";
    const double cp = Seconds(
        [&] {
            Spawn({"cp", report.string(), copy.string()}, "", "/dev/null");
        },
        o.repeat);
    // Taken before the next report overwrites the file.
    const double reportBytes = static_cast<double>(fs::file_size(report));
    fs::remove(copy);
    const double byUser =
        Seconds([&] { runReport(reports::ReportType::PerLicenseByUser, 100); }, o.repeat);
    const double perUser = Seconds([&] { runReport(reports::ReportType::PerUser, 0); }, o.repeat);
    const fs::path db = fs::path(o.dir) / "usage.db";
    const fs::path sqlOut = fs::path(o.dir) / "sqlite.out";
    // The 0.0 of a skipped step is not divided by: both places that print SQLite figures check the
    // option first.
    const double sqlite =
        !o.sqlite ? 0.0
                  : Seconds(
                        [&] {
                            Spawn({"sqlite3", db.string()}, query.string(), sqlOut.string());
                        },
                        o.repeat);

    // Zero stands for no result. It keeps the DuckDB rows out of the table and makes the
    // summary/DuckDB figure print as 0.00.
    double duckSummary = 0, duckByUser = 0;
    if (!o.duckdb.empty()) {
        const fs::path anchor = fs::path(o.dir) / "duckdb.json";
        // The script is looked for beside the modules directory, not in it: for
        // /opt/bench/node_modules it is /opt/bench/duckdb_anchor.js.
        const std::string script = (fs::path(o.duckdb) / ".." / "duckdb_anchor.js").string();
        // DuckDB gets the engine's thread count, for an equal comparison, and a repeat count of at
        // least 5: the default 3 becomes 5.
        Spawn({"node", script, o.duckdb, csv.string(), std::to_string(reports::EngineThreads()),
               std::to_string(std::max(o.repeat, 5))},
              "", anchor.string());
        std::ifstream in(anchor);
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The text is matched literally, so the script must print both keys in this order without
        // spaces before them. On a mismatch, the values not yet read keep their 0.
        std::sscanf(json.c_str(), "{\"summary\":%lf,\"by_license_and_user\":%lf}", &duckSummary,
                    &duckByUser);
        if (duckSummary <= 0) std::fprintf(stderr, "the DuckDB anchor failed: %s\n", json.c_str());
    }
    const double size = static_cast<double>(fs::file_size(log));
    std::printf("log: %llu records, %.0f MB, %d licenses (%s), %zu users\n",
                static_cast<unsigned long long>(o.records), size / 1e6, o.licenses,
                o.even ? "equally used" : "the first ones most used", users.size());
    std::printf("engine threads: %d (machine cores: %u); medians of %d runs\n",
                reports::EngineThreads(), std::thread::hardware_concurrency(), o.repeat);
    std::printf("%-44s %9s %12s\n", "step", "seconds", "ratio");
    // The ratio is the step's time over the base named at the end of the row: 0.6 s against a cat
    // of 0.5 s prints 1.20 x cat. The row for 100 licenses takes the one-license detail as its
    // base instead.
    auto row = [&](const char* name, double s, double base, const char* of) {
        std::printf("%-44s %9.3f %8.2f x %s\n", name, s, s / base, of);
    };
    row("cat METER.LOG > /dev/null", cat, cat, "cat");
    row("license summary (all licenses)", summary, cat, "cat");
    row("cost savings (all licenses)", savings, cat, "cat");
    row("detail, 1 license", detail1, cat, "cat");
    row("detail, 100 licenses", detail100, detail1, "detail 1");
    row("license by user, 100 licenses", byUser, cat, "cat");
    row("per user (all users, all licenses)", perUser, cat, "cat");
    row("cp of the detail-100 report file", cp, cat, "cat");
    if (o.sqlite) row("sqlite3 shell: license summary (indexed)", sqlite, cat, "cat");
    if (duckSummary > 0) {
        row("DuckDB in memory: license summary", duckSummary, cat, "cat");
        row("DuckDB in memory: per license and user", duckByUser, cat, "cat");
    }
    std::printf("detail-100 report file: %.0f MB\n", reportBytes / 1e6);
    // The limits in parentheses are only printed beside the figures; missing one does not change
    // the exit status.
    std::printf(
        "targets: summary/cat %.2f (<= 1.5); summary/DuckDB %.2f (<= 1.0); "
        "by-user/cat %.2f (<= 6); per-user/cat %.2f (<= 6); detail100/cp %.2f (<= 3)\n",
        summary / cat, duckSummary > 0 ? summary / duckSummary : 0.0, byUser / cat, perUser / cat,
        detail100 / cp);
    // Here each report is divided by the one SQLite summary query, whatever the report computes.
    // Below 1 the report was faster: 2 s against 20 s prints 0.10.
    if (o.sqlite)
        std::printf(
            "every report vs sqlite3: summary %.2f, savings %.2f, detail1 %.2f, detail100 %.2f,"
            " by-user %.2f, per-user %.2f\n",
            summary / sqlite, savings / sqlite, detail1 / sqlite, detail100 / sqlite,
            byUser / sqlite, perUser / sqlite);
    return 0;
}
