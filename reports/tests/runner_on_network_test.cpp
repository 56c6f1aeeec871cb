// quorumix-report on the embedded demo network: the workstation logged in with `qxnet login`,
// license profiles created through the console's profile operations, a log generated with
// `qxnet log generate` for them, and the runner started as a scheduled job would start it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "console/startup/server_setup.h"
#include "net/directory_types.h"
#include "net/testing/recorders.h"
#include "profiles/profile_record.h"

// Passed on to the started programs, which is how they see the variables that SetUp sets.
extern char** environ;

namespace qx::reports {
namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays -1 when the program could not be started, and is -1 too when a signal ended it.
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs argv without a shell, `input` on standard input.
Result RunProgram(const std::vector<std::string>& argv, const std::string& input = {}) {
    // Writable arrays, because mkstemp puts the real name in place of the X characters.
    char inPath[] = "/tmp/qxrun-in-XXXXXX", outPath[] = "/tmp/qxrun-out-XXXXXX",
         errPath[] = "/tmp/qxrun-err-XXXXXX";
    // Files instead of pipes: the program can write any amount while this process just waits for
    // it, where a full pipe would block both.
    int in = ::mkstemp(inPath), out = ::mkstemp(outPath), err = ::mkstemp(errPath);
    if (::write(in, input.data(), input.size()) < 0) return {};
    ::lseek(in, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program shares the file offset with this process, hence the rewind above; without it, it
    // would start reading at the end of its input.
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which stay alive for the whole call. The cast is
    // needed for the parameter type of posix_spawn, which does not change the strings.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The status also encodes signals, so the exit code is taken from it only after a normal
        // exit.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Rewinds first, since the program's writing moved the shared offset to the end, then reads
    // until nothing is left and closes the file.
    auto slurp = [](int fd) {
        std::string text;
        ::lseek(fd, 0, SEEK_SET);
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        ::close(fd);
        return text;
    };
    result.output = slurp(out);
    result.errors = slurp(err);
    ::close(in);
    ::unlink(inPath);
    ::unlink(outPath);
    ::unlink(errPath);
    return result;
}

// Gives each test a demo network of its own in a new temporary directory, with the user already
// logged in to ALPHA. Tests can therefore create profiles and logs without affecting one another.
class RunnerOnNetwork : public ::testing::Test {
protected:
    // The UNC form of CHARLIE's METER_PATH in the demo network ("SYS\\SYSTEM\\QXLOG": the share
    // SYS is the volume's root).
    static std::string NtLogDirectory() { return "\\\\CHARLIE\\SYS\\SYSTEM\\QXLOG"; }

    // The variables come first because the two programs started below inherit them. The network
    // has to exist before the login, and the asserts stop the test when either step fails.
    void SetUp() override {
        char pattern[] = "/tmp/qx-report-net-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "run");
        fs::create_directories(root_ / "config");
        ::setenv("QX_NETWORK", (root_ / "network").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::unsetenv("QX_REQUESTER");
        ASSERT_EQ(RunProgram({QX_QXNET, "demo", (root_ / "network").string(), "--no-logs"}).exitCode, 0);
        // The line break on standard input is an empty password.
        ASSERT_EQ(RunProgram({QX_QXNET, "login", "ALPHA", "SUPERVISOR", "--password-stdin"}, "\n").exitCode, 0);
    }
    // Removes the network, the login's run directory and the configuration together.
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(RunnerOnNetwork, WritesTheReportOfTheDefaultServer) {
    // The license profiles, created as the License Registry creates them.
    std::string licenses, users;
    {
        // The console context lives in this block alone and is gone before the generator and the
        // runner start.
        net::testing::RecordingMessageBoxes boxes;
        net::testing::RecordingWindowHooks hooks;
        app::ConsoleContext context(boxes, hooks);
        // The libraries are taken from the runner's own folder, so this process and the runner
        // load the same ones.
        context.libraries().Load(fs::path(QX_REPORT_RUNNER).parent_path().string(), boxes);
        ASSERT_TRUE(context.libraries().NetWareLoaded());
        // The connection has to be known before the server is set up, and the server name is
        // checked after that.
        ASSERT_EQ(context.nw().NW_GetDefaultConnectionID(&context.state().CurrentConnection), 0);
        app::InitialServerSetUp(context);
        ASSERT_EQ(context.state().ServerName, "ALPHA");
        for (const char* name : {"EXCEL", "WORD"}) {
            ASSERT_EQ(profiles::CreateProfile(context, name), 0) << name;
            uint32_t id = 0;
            context.store().GetObjectID(context.state().CurrentConnection, name,
                                        net::kTypeLicenseProfile, &id);
            char item[64];
            // The ids are in hex and the comma goes before each name but the first, as in
            // EXCEL=1a,WORD=1b.
            std::snprintf(item, sizeof item, "%s%s=%x", licenses.empty() ? "" : ",", name, id);
            licenses += item;
        }
        // Goes in as the place to continue from and comes back as the id of the object found, so
        // the same variable drives the scan and supplies the number for the list.
        uint32_t id = net::kScanStart;
        net::ScannedObject found;
        // Five users at most. The count is tested first, so no sixth scan is made.
        for (int n = 0; n < 5 && context.store().ScanObject(context.state().CurrentConnection, "*",
                                                            net::kTypeUser, &id, &found) == 0;
             ++n) {
            char item[64];
            std::snprintf(item, sizeof item, "%s%s=%x", users.empty() ? "" : ",", found.name, id);
            users += item;
        }
    }
    Result generated = RunProgram({QX_QXNET, "log", "generate", "ALPHA", "--path", "SYS:\\SYSTEM\\QXLOG",
                            "--records", "3000", "--archives", "1", "--end", "2026-12-20",
                            "--licenses", licenses, "--users", users});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;

    Result summary = RunProgram({QX_REPORT_RUNNER, "--type", "summary", "--comma", "--log", "all",
                          "--output", "-"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    // A search from the end limited to position 0 is a test for the beginning. WORD is looked for
    // after a line break, so that it has to start a line.
    EXPECT_EQ(summary.output.rfind("EXCEL,", 0), 0u) << summary.output;
    EXPECT_NE(summary.output.find("\nWORD,"), std::string::npos) << summary.output;
    // The total line, ending in three asterisks, must be the very last thing written.
    EXPECT_EQ(summary.output.substr(summary.output.size() - 4), "***\n");

    const fs::path file = root_ / "DETAIL.TXT";
    // The name is in lower case and still finds WORD; a report with nothing in it would not exit
    // with 0.
    Result detail = RunProgram({QX_REPORT_RUNNER, "--type", "detail", "--licenses", "word", "--from",
                         "12/01/26", "--to", "12/20/26", "--output", file.string()});
    ASSERT_EQ(detail.exitCode, 0) << detail.errors;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 0u);

    // The range lies decades before the generated records. An empty report has its own exit code,
    // 1, and its notice goes to standard error, which keeps standard output for the report.
    Result nothing = RunProgram({QX_REPORT_RUNNER, "--from", "1/1/90", "--to", "1/2/90", "--output", "-"});
    EXPECT_EQ(nothing.exitCode, 1) << nothing.errors;
    EXPECT_NE(nothing.errors.find("There was nothing found to report."), std::string::npos);

    // Arguments that must be refused with 2, as distinct from the 1 of an empty report: an unknown
    // license, an unknown type, a date with the day first where the month is expected, and a log
    // name that climbs out of its directory.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--licenses", "NOSUCH"},
                                         {"--type", "monthly"},
                                         {"--from", "31/12/26"},
                                         {"--log", "..\\..\\X"}}) {
        // The program goes to the front, so bad[1] in the messages below is the option under test.
        bad.insert(bad.begin(), QX_REPORT_RUNNER);
        bad.push_back("--output");
        bad.push_back("-");
        Result r = RunProgram(bad);
        EXPECT_EQ(r.exitCode, 2) << bad[1] << ": " << r.output;
        EXPECT_FALSE(r.errors.empty()) << bad[1];
    }
}

TEST_F(RunnerOnNetwork, TheGeneratorReadsTheServersOwnProfilesAndUsers) {
    // The generator looks up the users and creates the two profiles itself, so no ids are passed.
    // The line break is again the empty password.
    Result generated = RunProgram({QX_QXNET, "log", "generate", "ALPHA", "--path",
                                   "SYS:\\SYSTEM\\QXLOG", "--records", "2000", "--from-server",
                                   "SUPERVISOR", "--password-stdin", "--create-profiles",
                                   "LOTUS123,ACCESS"},
                                  "\n");
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;
    Result summary = RunProgram({QX_REPORT_RUNNER, "--comma", "--output", "-"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    // The profiles were named in the opposite order, so this also shows that the report sorts them
    // by name.
    EXPECT_EQ(summary.output.rfind("ACCESS,", 0), 0u) << summary.output;
    EXPECT_NE(summary.output.find("\nLOTUS123,"), std::string::npos) << summary.output;
    Result perUser = RunProgram({QX_REPORT_RUNNER, "--type", "per-user", "--output", "-"});
    ASSERT_EQ(perUser.exitCode, 0) << perUser.errors;
    // A record whose user id the server does not know would bring this word into the report.
    EXPECT_EQ(perUser.output.find("UNKNOWN"), std::string::npos) << "every user is the server's";
}

TEST_F(RunnerOnNetwork, TheGeneratorReadsAnNtServersRegistry) {
    Result generated = RunProgram({QX_QXNET, "log", "generate", "CHARLIE", "--path",
                                   "SYS:\\NTLOG", "--records", "500", "--archives", "0",
                                   "--from-server", "ADMINISTRATOR", "--create-profiles",
                                   "VISIO,PROJECT"});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;
    // The host file behind SYS:\NTLOG: a volume is a folder below its server, and the rest of the
    // path follows as folders.
    const fs::path log = root_ / "network/servers/CHARLIE/volumes/SYS/NTLOG/METER.LOG";
    ASSERT_TRUE(fs::exists(log));
    // 500 * 21 = 10500 bytes, which the log has to exceed.
    EXPECT_GT(fs::file_size(log), 500u * 21);
}

TEST_F(RunnerOnNetwork, ReportsOnAnNtServer) {
    // CHARLIE keeps METER_PATH as a share path; the log goes where that path leads.
    Result generated = RunProgram({QX_QXNET, "log", "generate", "CHARLIE", "--path",
                                   NtLogDirectory(), "--records", "800", "--archives", "0",
                                   "--from-server", "ADMINISTRATOR", "--create-profiles",
                                   "VISIO,PROJECT"});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;
    // The login in SetUp was to ALPHA, so the server has to be named here. The runner finds the
    // log through CHARLIE's own METER_PATH, and the output passes only if that leads to where the
    // generator wrote.
    Result summary = RunProgram({QX_REPORT_RUNNER, "--nt", "CHARLIE", "--comma", "--output", "-"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    EXPECT_EQ(summary.output.rfind("PROJECT,", 0), 0u) << summary.output;
    EXPECT_NE(summary.output.find("\nVISIO,"), std::string::npos) << summary.output;
}

}  // namespace
}  // namespace qx::reports
