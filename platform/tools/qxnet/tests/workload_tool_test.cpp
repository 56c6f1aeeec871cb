// qxnet workload and qxnet run on an NT server, run as a user would in child processes on the
// demo network: the seed's count of starts, nothing left behind at the end of the time or after
// SIGTERM, options out of range refused; an NT station granted, refused over the maximum,
// released, its METER.LOG records in the NT byte order; an NT workload through qxnetd.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_network.h"
#include "network/client.h"
#include "network/volume_path.h"
#include "support/subprocess.h"
#include "workload_plan.h"

namespace {

namespace fs = std::filesystem;
namespace net = qx::network;
using qx::netware::testing::ProcessResult;

constexpr uint16_t kProfile = 0x290C;
constexpr uint32_t kDemoSeed = 5;

class Workload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One demo network for the suite, copied for each test (building it takes a while).
        template_ = fs::temp_directory_path() / ("qxnet-workload-demo-" + std::to_string(getpid()));
        fs::remove_all(template_);
        fs::create_directories(template_ / "run");
        fs::permissions(template_ / "run", fs::perms::owner_all);
        ProcessResult r =
            qx::netware::testing::Run({QX_QXNET, "demo", (template_ / "network").string(), "--seed",
                                       std::to_string(kDemoSeed)},
                                      {{"QX_REQUESTER", qx::testing::kUnset},
                                       {"XDG_RUNTIME_DIR", (template_ / "run").string()},
                                       {"HOME", template_.string()}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    static void TearDownTestSuite() { fs::remove_all(template_); }

    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qxnet-workload-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "run");
        fs::permissions(root_ / "run", fs::perms::owner_all);
        fs::copy(template_ / "network", root_ / "network", fs::copy_options::recursive);
        fs::copy(template_ / "run", root_ / "run",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(Run({"login", "ALPHA", "SUPERVISOR", "--password-stdin"}, "\n").exitCode, 0);
        ASSERT_EQ(Run({"login", "CHARLIE", "ADMINISTRATOR", "--password-stdin"}, "\n").exitCode, 0);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Network() const { return (root_ / "network").string(); }
    qx::netware::testing::Environment Env() const {
        return {{"QX_NETWORK", Network()},
                {"QX_REQUESTER", qx::testing::kUnset},
                {"XDG_RUNTIME_DIR", (root_ / "run").string()},
                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                {"HOME", root_.string()}};
    }
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), QX_QXNET);
        return qx::netware::testing::Run(args, Env(), input);
    }
    // The users of a demo server the workload takes (all but its supervisor), sorted.
    static std::vector<std::string> DemoUsers(const std::string& server) {
        for (const auto& s : qx::tools::qxnet::PlanDemoNetwork(kDemoSeed).servers)
            if (s.name == server) {
                std::vector<std::string> users = s.users;
                std::sort(users.begin(), users.end());
                return users;
            }
        return {};
    }
    // An administrator's client of its own on the network (embedded).
    std::unique_ptr<net::Client> Admin() {
        net::RequesterConfig config;
        config.mode = net::RequesterConfig::Mode::Embedded;
        config.networkDir = Network();
        std::string error;
        auto c = net::OpenClient(config, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    // The live DEPTH and QUEUE entries of a profile (connection numbers that are set).
    int TableEntries(net::Client& admin, net::ConnId sup, const std::string& profile) {
        int live = 0;
        for (const char* table : {"DEPTH", "QUEUE"}) {
            net::Segment seg;
            const net::Code code =
                sup ? admin.ReadPropertyValue(sup, profile, kProfile, table, 1, &seg)
                    : admin.RegReadPropertyValue(profile, kProfile, table, 1, &seg);
            EXPECT_EQ(code, 0) << profile << " " << table;
            const int size = std::string(table) == "DEPTH" ? 16 : 12;
            for (int at = 0; at + size <= 128; at += size) {
                const int conn = seg.data[at] | seg.data[at + 1] << 8;
                live += conn != 0 && conn < 0x8000;
            }
        }
        return live;
    }
    // No use or queued request on ALPHA's metered profiles, no station but the workstation's.
    void ExpectNothingLeftOnAlpha() {
        auto admin = Admin();
        net::ConnId sup = 0;
        ASSERT_EQ(admin->Attach("ALPHA", &sup), 0);
        ASSERT_EQ(admin->Login(sup, "SUPERVISOR", 0x0100, ""), 0);
        for (const char* profile : {"WORDPERFECT", "LOTUS123"})
            EXPECT_EQ(TableEntries(*admin, sup, profile), 0) << profile;
        std::vector<net::StationEntry> stations;
        ASSERT_EQ(admin->ServerConnections("ALPHA", &stations), 0);
        for (const auto& st : stations)
            EXPECT_EQ(st.processId, int64_t(getpid()))
                << "station " << st.station << " of " << st.objectName << " is left";
    }
    // ALPHA's METER.LOG and the event codes of its records from byte `from` on.
    fs::path AlphaLog() const {
        fs::path log;
        EXPECT_EQ(
            net::ResolveVolumePath(Network(), "ALPHA", "SYS:\\SYSTEM\\QXLOG\\METER.LOG", &log), 0);
        return log;
    }
    std::vector<int> CodesFrom(uintmax_t from) const {
        std::ifstream in(AlphaLog(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int> codes;
        for (size_t at = from; at + 4 <= bytes.size() && bytes[at] >= 5;
             at += bytes[at] | bytes[at + 1] << 8)
            codes.push_back(bytes[at + 2] | bytes[at + 3] << 8);
        return codes;
    }
    // The workload ended its uses itself (records of code 1), none was purged (code 5) as a
    // station that vanished would be.
    void ExpectUsesEndedNotPurged(uintmax_t from) const {
        const std::vector<int> codes = CodesFrom(from);
        EXPECT_GT(std::count(codes.begin(), codes.end(), 1), 0);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 5), 0);
    }
    static size_t Count(const std::string& text, const std::string& key) {
        const size_t at = text.find(key);
        return at == std::string::npos ? size_t(-1) : std::stoul(text.substr(at + key.size()));
    }

    static inline fs::path template_;
    fs::path root_;
};

TEST_F(Workload, TheSeedGivesItsCountOfStartsAndTheEndLeavesNoUseOrStation) {
    const uintmax_t before = fs::file_size(AlphaLog());
    ProcessResult r = Run({"workload", "ALPHA", "--users", "14", "--seconds", "3", "--pace", "0.4",
                           "--seed", "7", "--password-stdin"},
                          "\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    qx::tools::qxnet::WorkloadShape shape;
    shape.stations = 14;
    shape.seconds = 3;
    shape.pace = 0.4;
    shape.programs = qx::tools::qxnet::DemoWorkloadPrograms().size();
    shape.seed = 7;
    const size_t planned = qx::tools::qxnet::PlanWorkload(DemoUsers("ALPHA"), shape).Starts();
    ASSERT_GT(planned, 14u * 3);
    EXPECT_EQ(Count(r.out, "\nstarts "), planned) << r.out;
    EXPECT_EQ(Count(r.out, "stations of 14 users for 3 s (seed 7), "), planned) << r.out;
    EXPECT_EQ(Count(r.out, "refused by the service "), 0u) << r.out;
    // 14 stations on WORDPERFECT (4, queue) and LOTUS123 (3, no queue): some are refused.
    EXPECT_GT(Count(r.out, "rejected "), 0u) << r.out;
    EXPECT_NE(r.out.find("time is up: 14 stations logged out"), std::string::npos) << r.out;
    ExpectNothingLeftOnAlpha();
    ExpectUsesEndedNotPurged(before);
}

TEST_F(Workload, SigtermEndsEveryUseAndLogsTheStationsOut) {
    const fs::path password = root_ / "password";
    std::ofstream(password) << "\n";
    fs::permissions(password, fs::perms::owner_read | fs::perms::owner_write);
    qx::netware::testing::Environment env = Env();
    std::vector<std::string> argv = {
        QX_QXNET, "workload", "ALPHA",           "--users",        "12", "--minutes", "10",
        "--pace", "0.3",      "--password-file", password.string()};
    const uintmax_t before = fs::file_size(AlphaLog());
    qx::netware::testing::Daemon workload(argv, env);
    std::string first = workload.ReadLine();
    ASSERT_NE(first.find("Workload on ALPHA: 12 stations"), std::string::npos) << first;
    // Wait (bounded) until the stations hold licenses.
    auto admin = Admin();
    net::ConnId sup = 0;
    ASSERT_EQ(admin->Attach("ALPHA", &sup), 0);
    ASSERT_EQ(admin->Login(sup, "SUPERVISOR", 0x0100, ""), 0);
    int live = 0;
    for (int i = 0; i < 100 && live == 0; ++i) {
        usleep(50 * 1000);
        live = TableEntries(*admin, sup, "WORDPERFECT") + TableEntries(*admin, sup, "LOTUS123");
    }
    ASSERT_GT(live, 0) << "the stations hold licenses";
    admin.reset();
    EXPECT_EQ(workload.Stop(), 0);
    ExpectNothingLeftOnAlpha();
    ExpectUsesEndedNotPurged(before);
}

TEST_F(Workload, OptionsOutOfRangeAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--users", "0", "--minutes", "1"},
        {"--users", "1001", "--minutes", "1"},
        {"--users", "5", "--minutes", "0"},
        {"--users", "5", "--minutes", "1441"},
        {"--users", "5"},
        {"--users", "5", "--minutes", "1", "--seconds", "5"},
        {"--users", "5", "--minutes", "1", "--pace", "0.1"},
        {"--users", "five", "--minutes", "1"},
        {"--minutes", "1"},
        {"--users", "5", "--minutes", "1", "--password-stdin", "--password-file", "x"},
    };
    for (std::vector<std::string> args : bad) {
        args.insert(args.begin(), {"workload", "ALPHA"});
        ProcessResult r = Run(args, "\n");
        EXPECT_EQ(r.exitCode, 2) << args[3] << " " << args[4] << ": " << r.out << r.err;
        EXPECT_NE(r.err.find("usage: qxnet workload"), std::string::npos) << r.err;
    }
    // A password file others may read is refused, and nothing has started.
    const fs::path open = root_ / "open";
    std::ofstream(open) << "\n";
    fs::permissions(open, fs::perms::owner_read | fs::perms::others_read);
    ProcessResult r = Run(
        {"workload", "ALPHA", "--users", "2", "--seconds", "1", "--password-file", open.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("chmod 600"), std::string::npos) << r.err;
    ExpectNothingLeftOnAlpha();
}

// The NT service's station: granted (its DEPTH entry with the user's ID low byte first), a
// second station refused over the maximum, the use released when the run ends; the records in
// the NT byte order; a workload on CHARLIE leaves no entry behind.
TEST_F(Workload, RunAndTheWorkloadAreMeteredOnAnNtServer) {
    auto admin = Admin();
    ASSERT_EQ(admin->NtLogon("CHARLIE", "ADMINISTRATOR", "", net::kNtLogonThisClientOnly), 0);
    ASSERT_EQ(admin->RegInit("CHARLIE"), 0);
    net::Segment id;
    ASSERT_EQ(admin->RegReadPropertyValue("MSOFFICE", kProfile, "IDENTIFICATION", 1, &id), 0);
    id.data[0] = 1;  // one user, no queue
    id.data[2] = 0;
    ASSERT_EQ(admin->RegWritePropertyValue("MSOFFICE", kProfile, "IDENTIFICATION", 1, id.data, 0),
              0);
    const std::vector<std::string> users = DemoUsers("CHARLIE");
    ASSERT_GE(users.size(), 2u);
    fs::path log;
    ASSERT_EQ(net::ResolveVolumePath(Network(), "CHARLIE", "SYS:\\SYSTEM\\QXLOG\\METER.LOG", &log),
              0);
    const uintmax_t before = fs::file_size(log);

    std::vector<std::string> argv = {
        QX_QXNET, "run", "CHARLIE", users[0], "SYS:\\APPS\\WINWORD\\WINWORD.EXE", "--hold", "60"};
    // The first station's password: one line of standard input is what `run` reads; the
    // daemon helper gives none, so the user logs on through `qxnet login` first.
    ASSERT_EQ(Run({"login", "CHARLIE", users[0], "--password-stdin"}, "\n").exitCode, 0);
    qx::netware::testing::Daemon first(argv, Env());
    std::string granted = first.ReadLine();
    // The station is the workstation's NT connection; the administrator's store holds 1.
    ASSERT_NE(granted.find("License MSOFFICE granted (station 2 on CHARLIE)"), std::string::npos)
        << granted;
    uint32_t firstId = 0;
    ASSERT_EQ(admin->RegGetObjectID(users[0], 0x0100, &firstId), 0);
    net::Segment depth;
    ASSERT_EQ(admin->RegReadPropertyValue("MSOFFICE", kProfile, "DEPTH", 1, &depth), 0);
    EXPECT_NE(depth.data[0] | depth.data[1] << 8, 0) << "the station's number";
    EXPECT_EQ(uint32_t(depth.data[2] | depth.data[3] << 8 | depth.data[4] << 16 |
                       uint32_t(depth.data[5]) << 24),
              firstId);

    ProcessResult second = Run({"run", "CHARLIE", users[1], "SYS:\\APPS\\WINWORD\\WINWORD.EXE",
                                "--hold", "0", "--password-stdin"},
                               "\n");
    EXPECT_EQ(second.exitCode, 3) << second.out << second.err;
    EXPECT_NE(second.out.find("License MSOFFICE refused"), std::string::npos) << second.out;
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(TableEntries(*admin, 0, "MSOFFICE"), 0);

    // The two new records: the refusal (2), then the use (1); license ID low byte first.
    std::ifstream in(log, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), before + 66) << "a refusal and a completed use";
    uint32_t profileId = 0;
    ASSERT_EQ(admin->RegGetObjectID("MSOFFICE", kProfile, &profileId), 0);
    for (size_t at : {size_t(before), size_t(before + 33)}) {
        EXPECT_EQ(bytes[at], 33);
        EXPECT_EQ(uint32_t(bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                           uint32_t(bytes[at + 7]) << 24),
                  profileId);
    }
    EXPECT_EQ(bytes[before + 2], 2);
    EXPECT_EQ(bytes[before + 35], 1);

    ProcessResult load =
        Run({"workload", "CHARLIE", "--users", "5", "--seconds", "2", "--pace", "0.3", "--program",
             "SYS:\\APPS\\WINWORD\\WINWORD.EXE", "--password-stdin"},
            "\n");
    ASSERT_EQ(load.exitCode, 0) << load.out << load.err;
    EXPECT_GT(Count(load.out, "granted "), 0u) << load.out;
    EXPECT_GT(Count(load.out, "rejected "), 0u) << load.out;
    EXPECT_EQ(Count(load.out, "refused by the service "), 0u) << load.out;
    EXPECT_EQ(TableEntries(*admin, 0, "MSOFFICE"), 0);
    // The workload's five stations are gone: the next station is number 2 again (the first
    // connection after the administrator's).
    ProcessResult after = Run({"run", "CHARLIE", users[1], "SYS:\\APPS\\WINWORD\\WINWORD.EXE",
                               "--hold", "0", "--password-stdin"},
                              "\n");
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_NE(after.out.find("granted (station 2 on CHARLIE)"), std::string::npos) << after.out;
}

// Through qxnetd: NT stations log on for their workstation alone (no ticket) over the daemon's
// protocol, meter against CHARLIE and are gone when the workload ends.
TEST_F(Workload, AnNtWorkloadThroughTheDaemon) {
    qx::netware::testing::Daemon daemon({QX_QXNETD, "--network", Network(), "--port", "0"}, Env());
    const std::string line = daemon.ReadLine();  // "qxnetd: serving DIR on 127.0.0.1:PORT"
    ASSERT_NE(line.find("serving"), std::string::npos) << line;
    const fs::path conf = root_ / "shared.conf";
    std::ofstream(conf) << "mode = shared\ndaemon = 127.0.0.1:" << line.substr(line.rfind(':') + 1)
                        << "\n";
    qx::netware::testing::Environment env = Env();
    env["QX_NETWORK"] = qx::testing::kUnset;
    env["QX_REQUESTER"] = conf.string();
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), QX_QXNET);
        return qx::netware::testing::Run(args, env, "\n");
    };
    ASSERT_EQ(run({"login", "CHARLIE", "ADMINISTRATOR", "--password-stdin"}).exitCode, 0);
    ProcessResult load =
        run({"workload", "CHARLIE", "--users", "6", "--seconds", "2", "--pace", "0.4", "--program",
             "SYS:\\APPS\\WINWORD\\WINWORD.EXE", "--password-stdin"});
    ASSERT_EQ(load.exitCode, 0) << load.out << load.err;
    EXPECT_GT(Count(load.out, "granted "), 0u) << load.out;
    EXPECT_GT(Count(load.out, "queued "), 0u) << load.out;
    EXPECT_EQ(Count(load.out, "refused by the service "), 0u) << load.out;
    ProcessResult after =
        run({"run", "CHARLIE", "ADMINISTRATOR", "SYS:\\APPS\\WINWORD\\WINWORD.EXE", "--hold", "0"});
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_NE(after.out.find("granted (station 1 on CHARLIE)"), std::string::npos) << after.out;
}

}  // namespace
