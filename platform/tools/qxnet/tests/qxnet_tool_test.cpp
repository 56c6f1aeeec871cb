// qxnet as a user runs it: the demo network, logging in, adding users and groups, the dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "network/client.h"
#include "network/volume_path.h"
#include "support/subprocess.h"
#include "support/test_network.h"

namespace {

namespace fs = std::filesystem;
using qx::netware::testing::ProcessResult;

// A workstation with a private runtime and configuration directory, and a demo network.
class Qxnet : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time apart. remove_all
    // clears what an earlier process with the same id may have left, so each test starts from
    // empty directories.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qxnet-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "run");
        // fs::permissions replaces the mode by default, so only the owner keeps access, as is
        // expected of an XDG_RUNTIME_DIR.
        fs::permissions(root_ / "run", fs::perms::owner_all);
        fs::create_directories(root_ / "config");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Names the path without creating it; the demo and init commands under test make the network
    // there.
    std::string Network() const { return (root_ / "network").string(); }

    // Runs the tool once as a child process with `input` as its standard input. Nothing survives
    // in memory between two calls, so a login made by one is found by the next only through what
    // lies outside the process. That is why each call gets the same network, runtime and
    // configuration directories, all below root_.
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), QX_QXNET);
        return qx::netware::testing::Run(args,
                                         {{"QX_NETWORK", Network()},
                                          {"QX_REQUESTER", qx::testing::kUnset},
                                          {"XDG_RUNTIME_DIR", (root_ / "run").string()},
                                          {"XDG_CONFIG_HOME", (root_ / "config").string()},
                                          {"HOME", root_.string()}},
                                         input);
    }
    // The fixed seed gives each test the same users and groups.
    void Demo() { ASSERT_EQ(Run({"demo", Network(), "--seed", "5"}).exitCode, 0); }
    // A client of the network's engine in this process, logged in as SUPERVISOR on `server`
    // (its connection in *conn); null, with the test failed, when that does not work.
    std::unique_ptr<qx::network::Client> SupervisorClient(const std::string& server,
                                                          qx::network::ConnId* conn) {
        qx::network::RequesterConfig config;
        config.mode = qx::network::RequesterConfig::Mode::Embedded;
        config.networkDir = Network();
        std::string error;
        auto client = qx::network::OpenClient(config, &error);
        if (!client) {
            // ADD_FAILURE rather than an ASSERT macro, because those return without a value and
            // this function has to return a pointer. Callers check for null themselves.
            ADD_FAILURE() << error;
            return nullptr;
        }
        // Attach must come first, since it fills *conn for Login; when it fails, the || skips
        // Login.
        if (client->Attach(server, conn) != 0 ||
            client->Login(*conn, "SUPERVISOR", 0x0100, "") != 0) {
            ADD_FAILURE() << "no SUPERVISOR connection to " << server;
            return nullptr;
        }
        return client;
    }
    // The single newline is an empty password: a line was read, so it does not count as the end of
    // input. The login outlives this process, and later Run calls on the same server act as
    // SUPERVISOR.
    void LoginSupervisor(const std::string& server) {
        auto r = Run({"login", server, "SUPERVISOR", "--password-stdin"}, "\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    fs::path root_;
};

// Every file under dir that contains text.
std::vector<std::string> FilesContaining(const fs::path& dir, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        // Binary mode and a search over the whole content, not line by line, so text inside a
        // database file is found as well.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos) found.push_back(entry.path().string());
    }
    return found;
}

TEST_F(Qxnet, TheDemoNetworkListsItsFourServers) {
    Demo();
    auto r = Run({"servers"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The padding between the columns is part of each expected line, so a change to the table's
    // layout fails here too.
    for (const char* line : {"ALPHA            NetWare 3   0A000001 loaded",
                             "BRAVO            NetWare 4   0A000002 loaded",
                             "CHARLIE          Windows NT  0A000003 loaded",
                             "DELTA            NetWare 3   0A000004 not loaded"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    for (const char* server : {"ALPHA", "BRAVO", "CHARLIE", "DELTA"}) {
        fs::path dir;
        // Translates the server's path into one on the host, with 0 for success, so that the files
        // can be checked directly and not through the tool.
        ASSERT_EQ(qx::network::ResolveVolumePath(Network(), server, "SYS:\\SYSTEM\\QXLOG", &dir),
                  0);
        EXPECT_TRUE(fs::is_directory(dir)) << server;
        // Months of use: METER.LOG and its archives, for profiles the server really keeps.
        for (const char* file : {"METER.LOG", "METER.001", "METER.003"})
            EXPECT_GT(fs::file_size(dir / file), 0u) << server << " " << file;
    }
    LoginSupervisor("ALPHA");
    auto dump = Run({"bindery", "dump", "ALPHA", "WORDPERFECT"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("WORDPERFECT"), std::string::npos) << dump.out;
}

TEST_F(Qxnet, TheDemoNamesItsMeterLogDirectoryInTheAdministrationObject) {
    Demo();
    // DELTA is the server without the metering service, and its administration object names the
    // log directory all the same.
    LoginSupervisor("DELTA");
    auto r = Run({"bindery", "dump", "DELTA", "QUORUMIX_ADMIN"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("type 2096"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("property METER_PATH      flags 0x00 (static item) security 0x31"),
              std::string::npos);
    // These are the first 16 characters of SYS:\SYSTEM\QXLOG, so the match holds even if the dump
    // breaks the value after 16 bytes.
    EXPECT_NE(r.out.find("SYS:\\SYSTEM\\QXLO"), std::string::npos) << r.out;
}

// The dump shows every segment the server keeps, each with its more-segments flag: the DEPTH of
// a profile with a maximum of 9 has two segments, and the first keeps the flag 0 it was created
// with.
TEST_F(Qxnet, TheDumpShowsEverySegmentAndItsFlag) {
    ASSERT_EQ(Run({"demo", Network(), "--seed", "5", "--no-logs"}).exitCode, 0);
    LoginSupervisor("ALPHA");
    namespace net = qx::network;
    net::ConnId sup = 0;
    // A second connection, opened in this process, writes the segments directly; the tool is used
    // only to read them back.
    const auto admin = SupervisorClient("ALPHA", &sup);
    ASSERT_TRUE(admin);
    ASSERT_EQ(admin->CreateObject(sup, "NINE", 0x290C, 0, 0x31), 0);
    ASSERT_EQ(admin->CreateProperty(sup, "NINE", 0x290C, "DEPTH", 0, 0x31), 0);
    // Segments are written in ascending order, and both with a more flag of 0, although a second
    // one follows the first.
    for (uint8_t number : {1, 2}) {
        // Zeroed first, so the byte after the marker is known: the rows must begin A1 00 and A2
        // 00.
        net::SegmentData data{};
        data[0] = static_cast<uint8_t>(0xA0 + number);  // a connection number to recognise
        ASSERT_EQ(admin->WritePropertyValue(sup, "NINE", 0x290C, "DEPTH", number, data, 0), 0);
    }

    auto dump = Run({"bindery", "dump", "ALPHA", "NINE"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Each expected text runs across the line break, which ties the bytes to their own segment;
    // two separate searches would also accept them swapped.
    for (const char* line : {"      segment 1 (more 0x00)\n        00: A1 00",
                             "      segment 2 (more 0x00)\n        00: A2 00"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
    EXPECT_EQ(dump.out.find("segment 3"), std::string::npos) << dump.out;
}

TEST_F(Qxnet, AWrongPasswordIsRefusedAndNoPasswordIsStored) {
    Demo();
    ASSERT_EQ(Run({"login", "ALPHA", "SUPERVISOR", "--password-stdin"}, "\n").exitCode, 0);
    // Added in lower case and used in upper case below, so this also checks that user names are
    // matched without regard to case.
    ASSERT_EQ(Run({"user", "add", "ALPHA", "kwhite", "--password-stdin"}, "Sesame-4711\n").exitCode,
              0);

    auto wrong = Run({"login", "ALPHA", "KWHITE", "--password-stdin"}, "sesame\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("wrong password"), std::string::npos) << wrong.err;
    auto right = Run({"login", "ALPHA", "KWHITE", "--password-stdin"}, "Sesame-4711\n");
    EXPECT_EQ(right.exitCode, 0) << right.err;

    // The network, the runtime directory and the configuration all lie below root_, so one search
    // covers them, after a refused and a successful login. It looks for the password exactly as
    // typed.
    EXPECT_TRUE(FilesContaining(root_, "Sesame-4711").empty());
}

TEST_F(Qxnet, ChangesNeedSupervisorRights) {
    Demo();
    // Nobody has logged in yet, so this runs without SUPERVISOR's rights. The same command
    // succeeds after the login below, which shows that the rights made the difference.
    auto refused = Run({"group", "add", "ALPHA", "AUDITORS"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("no rights"), std::string::npos) << refused.err;

    LoginSupervisor("ALPHA");
    // Added in lower case and addressed as AUDITORS from here on.
    EXPECT_EQ(Run({"group", "add", "ALPHA", "auditors"}).exitCode, 0);
    EXPECT_EQ(Run({"user", "add", "ALPHA", "ZED"}).exitCode, 0);
    auto added = Run({"member", "add", "ALPHA", "AUDITORS", "ZED"});
    EXPECT_EQ(added.exitCode, 0);
    EXPECT_NE(added.out.find("is now a member"), std::string::npos);
    // A repeated membership is reported in the normal output, whereas a repeated group is an error
    // with exit code 1 and the server's code.
    EXPECT_NE(Run({"member", "add", "ALPHA", "AUDITORS", "ZED"}).out.find("already"),
              std::string::npos);
    auto twice = Run({"group", "add", "ALPHA", "AUDITORS"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("0x89EE"), std::string::npos) << twice.err;

    auto dump = Run({"bindery", "dump", "ALPHA", "AUDITORS"});
    EXPECT_NE(dump.out.find("member"), std::string::npos);
    EXPECT_NE(dump.out.find("ZED (type 0100)"), std::string::npos) << dump.out;
}

// A user add that fails half-way (here the password is refused, after the object would have been
// made) leaves nothing behind, on NetWare and NT servers alike: the same command runs again.
TEST_F(Qxnet, AUserAddThatFailsLeavesNothingAndCanBeRunAgain) {
    Demo();
    // Only ALPHA needs this login: CHARLIE is an NT server, whose directory the tool reaches over
    // the registry connection.
    LoginSupervisor("ALPHA");
    // 200 characters, which both kinds of server must refuse as a password.
    const std::string overlong(200, 'x');
    for (const char* server : {"ALPHA", "CHARLIE"}) {
        SCOPED_TRACE(server);
        auto failed = Run({"user", "add", server, "BOB", "--password-stdin"}, overlong + "\n");
        EXPECT_EQ(failed.exitCode, 1) << failed.out;
        // The same name again: an object left by the failed attempt would make this one fail as a
        // duplicate.
        auto again = Run({"user", "add", server, "BOB", "--password-stdin"}, "Sesame-4711\n");
        EXPECT_EQ(again.exitCode, 0) << again.err;
        auto dump = Run({"bindery", "dump", server, "BOB"});
        // Exit code 0 alone could hide a half-made user, so the dump must also show the properties
        // that belong to a complete one.
        EXPECT_NE(dump.out.find("SECURITY_EQUALS"), std::string::npos) << dump.out;
        EXPECT_NE(dump.out.find("GROUPS_I'M_IN"), std::string::npos) << dump.out;
    }
}

// Every option of the tool that takes a path on a volume, against the tricks that would leave
// the volume: each is refused, and nothing is written next to directory.db or outside.
TEST_F(Qxnet, PathOptionsNeverLeaveTheirVolume) {
    Demo();
    const fs::path server = fs::path(Network()) / "servers" / "ALPHA";
    const fs::path sys = server / "volumes" / "SYS";
    const fs::path outside = root_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "KEEP.LOG") << "precious";
    // ESCAPE leads a whole directory out of the volume, while the two links in TRAP do so for
    // single files: one whose target does not exist yet and one whose target does.
    fs::create_directory_symlink(outside, sys / "ESCAPE");
    fs::create_directories(sys / "TRAP");
    fs::create_symlink(outside / "PLANTED.LOG", sys / "TRAP" / "METER.LOG");  // dangling, out
    fs::create_symlink(outside / "KEEP.LOG", sys / "TRAP" / "METER.001");  // an existing file out
    // Takes the names beside the volumes and the names and sizes in the outside directory. A write
    // through the dangling link would show as a new PLANTED.LOG, and one that lengthens or cuts
    // KEEP.LOG as a size other than 8, the length of "precious".
    auto listing = [&] {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(server))
            out.insert(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(outside))
            out.insert("outside/" + e.path().filename().string() + " " +
                       std::to_string(fs::file_size(e.path())));
        return out;
    };
    const auto before = listing();
    const std::string overlong = "SYS:\\" + std::string(5000, 'A');
    struct Case {
        const char* trick;
        std::vector<std::string> args;
    };
    // The generate cases aim at creating files and the damage cases at changing existing ones.
    // Both commands are covered because each takes a path of its own, and damage a file name as
    // well.
    const std::vector<Case> cases = {
        {"dot-dot volume", {"log", "generate", "ALPHA", "--path", "..:", "--records", "10"}},
        {"dot-dot volume of a server",
         {"log", "generate", "ALPHA", "--path", "ALPHA/..:", "--records", "10"}},
        {"dot volume", {"log", "generate", "ALPHA", "--path", ".:", "--records", "10"}},
        {"dot-dot components",
         {"log", "generate", "ALPHA", "--path", "SYS:\\..\\..", "--records", "10"}},
        {"UNC dot-dot",
         {"log", "generate", "ALPHA", "--path", "\\\\ALPHA\\..\\X", "--records", "10"}},
        {"absolute", {"log", "generate", "ALPHA", "--path", outside.string(), "--records", "10"}},
        {"colon", {"log", "generate", "ALPHA", "--path", "SYS:\\A:B", "--records", "10"}},
        {"overlong", {"log", "generate", "ALPHA", "--path", overlong, "--records", "10"}},
        {"link out", {"log", "generate", "ALPHA", "--path", "SYS:\\ESCAPE", "--records", "10"}},
        {"dangling link as the log",
         {"log", "generate", "ALPHA", "--path", "SYS:\\TRAP", "--records", "10"}},
        {"damage through a dot-dot volume",
         {"log", "damage", "ALPHA", "--path", "..:", "--file", "directory.db"}},
        {"damage a dot-dot file", {"log", "damage", "ALPHA", "--file", ".."}},
        {"damage a dot file", {"log", "damage", "ALPHA", "--file", "."}},
        {"damage through a link out",
         {"log", "damage", "ALPHA", "--path", "SYS:\\TRAP", "--file", "METER.001"}},
        {"damage a colon file", {"log", "damage", "ALPHA", "--file", "C:X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        auto r = Run(c.args);
        // Any nonzero code will do, as a path may be refused as a usage mistake or as a failed
        // command.
        EXPECT_NE(r.exitCode, 0) << r.out;
        // Compared after each case, so that the trace names the trick that changed something.
        EXPECT_EQ(listing(), before);
    }
}

TEST_F(Qxnet, AfterLogoutTheWorkstationReadsAsNotLoggedIn) {
    Demo();
    LoginSupervisor("ALPHA");
    EXPECT_NE(Run({"bindery", "dump", "ALPHA", "SUPERVISOR"}).out.find("read as SUPERVISOR"),
              std::string::npos);
    ASSERT_EQ(Run({"logout"}).exitCode, 0);
    // The dump still works after the logout, over a connection that is not logged in; what changes
    // is the identity it reports.
    EXPECT_NE(Run({"bindery", "dump", "ALPHA", "EVERYONE"}).out.find("read as NOT_LOGGED_IN"),
              std::string::npos);
}

TEST_F(Qxnet, UsageMistakesAndUnknownNamesGiveClearErrors) {
    Demo();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // Exit code 2 stands for a command line that is wrong in itself, and 1 for a well-formed
    // command that could not be carried out, such as one naming an unknown server.
    const Case cases[] = {
        {{"frobnicate"}, 2, "unknown command"},
        {{"login", "ALPHA"}, 2, "usage: qxnet login"},
        {{"servers", "--bogus"}, 2, "unknown option --bogus"},
        {{"demo", "x", "--seed", "many"}, 2, "bad seed"},
        {{"connections", "ZULU"}, 1, "no server ZULU"},
        {{"login", "CHARLIE", "SUPERVISOR", "--password-stdin"},
         1,
         "logon to CHARLIE as SUPERVISOR failed"},
        {{"demo"}, 2, "missing arguments"},
        {{"init", Network()}, 1, "already holds a network"},
        {{"bindery", "dump", "ALPHA", "NOBODY"}, 1, "no object matches NOBODY"},
    };
    for (const Case& c : cases) {
        // The newline is there for the login case, which then fails on an empty password and not
        // for want of input.
        auto r = Run(c.args, "\n");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        // The two streams are joined, so a message may appear on either.
        EXPECT_NE((r.err + r.out).find(c.message), std::string::npos)
            << c.args[0] << ": " << r.err << r.out;
    }
}

// Demo() is not called: help has to work before any network exists.
TEST_F(Qxnet, EveryCommandExplainsItself) {
    const std::vector<std::vector<std::string>> commands = {
        {"init"},        {"demo"},        {"login"},        {"logout"},        {"servers"},
        {"connections"}, {"user", "add"}, {"group", "add"}, {"member", "add"}, {"bindery", "dump"}};
    // A copy, because --help is appended to it.
    for (auto words : commands) {
        std::string joined = words[0] + (words.size() > 1 ? " " + words[1] : "");
        words.push_back("--help");
        auto r = Run(words);
        EXPECT_EQ(r.exitCode, 0) << joined;
        // rfind with start position 0 can match only at the very beginning, so nothing may be
        // printed before the usage line.
        EXPECT_EQ(r.out.rfind("usage: qxnet " + joined, 0), 0u) << r.out;
    }
    EXPECT_EQ(Run({"--help"}).exitCode, 0);
}

TEST_F(Qxnet, InitMakesTheServersItIsGiven) {
    // The first server gives only a name and gets the defaults, NetWare 3 and network 0A000001.
    // The second gives name, kind and a hexadecimal network number, so echo:nt:1f must be listed
    // as ECHO, Windows NT, 0000001F.
    auto r = Run({"init", Network(), "--server", "ALPHA", "--server", "echo:nt:1f"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto servers = Run({"servers"});
    EXPECT_NE(servers.out.find("ALPHA            NetWare 3   0A000001"), std::string::npos)
        << servers.out;
    EXPECT_NE(servers.out.find("ECHO             Windows NT  0000001F"), std::string::npos)
        << servers.out;
    EXPECT_EQ(Run({"init", Network()}).exitCode, 1) << "an existing network is kept";
    // Uses a fresh directory, so the refusal can only come from the unknown kind NW9, and exit
    // code 2 marks it as a usage mistake.
    EXPECT_EQ(Run({"init", (root_ / "other").string(), "--server", "X:NW9"}).exitCode, 2);
}

// The same commands through qxnetd: the tool follows the requester configuration.
TEST(QxnetShared, WorksThroughTheDaemon) {
    // Declared first, so that the network outlasts the commands run against it. The environment
    // comes from this object and not from the Qxnet fixture.
    qx::netware::testing::TestNetwork network(qx::netware::testing::SmallNetwork());
    auto env = network.Shared(QX_QXNETD);
    auto run = [&](std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), QX_QXNET);
        return qx::netware::testing::Run(args, env, input);
    };
    EXPECT_NE(run({"servers"}).out.find("CHARLIE"), std::string::npos);
    // The login and the user add are separate processes, so the add works only if the login
    // persists between them.
    ASSERT_EQ(run({"login", "ALPHA", "SUPERVISOR", "--password-stdin"}, "\n").exitCode, 0);
    auto added = run({"user", "add", "ALPHA", "REMOTE"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_NE(run({"bindery", "dump", "ALPHA", "REMOTE"}).out.find("object REMOTE"),
              std::string::npos);
}

}  // namespace

// A metered program run at real stations in child processes: granted to the first, refused to
// the second with the server's message, freed when the first run ends; the messages a station
// received; the METER.LOG records of both.
TEST_F(Qxnet, RunMetersAProgramAtRealStations) {
    // --no-logs matters here: the last checks expect METER.LOG to hold only the two records this
    // test causes.
    ASSERT_EQ(Run({"demo", Network(), "--seed", "5", "--no-logs"}).exitCode, 0);
    LoginSupervisor("ALPHA");
    for (const char* user : {"JOE", "ANN"})
        ASSERT_EQ(Run({"user", "add", "ALPHA", user}).exitCode, 0);
    // The profile WP as the console leaves it: maximum 1, no queue, WP.EXE in FN.
    namespace net = qx::network;
    net::ConnId sup = 0;
    const auto admin = SupervisorClient("ALPHA", &sup);
    ASSERT_TRUE(admin);
    // Creates one property of WP and fills its first segment. The text goes into a zeroed buffer
    // and must fit it. A nonzero maximum then replaces the first byte, so IDENTIFICATION starts
    // with 1, while FN passes 0 and keeps the S of its path.
    auto write = [&](const char* property, const std::string& text, uint8_t maximum) {
        ASSERT_EQ(admin->CreateProperty(sup, "WP", 0x290C, property, 0, 0x31), 0);
        net::SegmentData data{};
        std::copy(text.begin(), text.end(), data.begin());
        if (maximum) data[0] = maximum;
        ASSERT_EQ(admin->WritePropertyValue(sup, "WP", 0x290C, property, 1, data, 0), 0);
    };
    // The object must exist before write() adds properties to it.
    ASSERT_EQ(admin->CreateObject(sup, "WP", 0x290C, 0, 0x31), 0);
    write("IDENTIFICATION", "", 1);
    write("FN", "SYS:\\APPS\\WP\\WP.EXE", 0);
    write("DEPTH", "", 0);

    // JOE logs in beforehand because his run below is given no password; ANN's run passes hers on
    // standard input.
    auto login = Run({"login", "ALPHA", "JOE", "--password-stdin"}, "\n");
    ASSERT_EQ(login.exitCode, 0) << login.err;
    // Runs in the background and holds for 60 seconds, so the only license stays taken while ANN
    // asks for it. Stop() ends it earlier.
    qx::netware::testing::Daemon joe(
        {QX_QXNET, "run", "ALPHA", "JOE", "SYS:\\APPS\\WP\\WP.EXE", "--hold", "60"},
        {{"QX_NETWORK", Network()},
         {"QX_REQUESTER", qx::testing::kUnset},
         {"XDG_RUNTIME_DIR", (root_ / "run").string()},
         {"XDG_CONFIG_HOME", (root_ / "config").string()},
         {"HOME", root_.string()}});
    // Waiting for this line also sets the order: DEPTH is read only after the license has been
    // granted.
    std::string granted = joe.ReadLine();
    ASSERT_NE(granted.find("License WP granted (station "), std::string::npos) << granted;
    // The 8 is the length of "station ", and stoul stops at the first character that is not a
    // digit.
    unsigned station = std::stoul(granted.substr(granted.find("station ") + 8));

    net::Segment depth;
    ASSERT_EQ(admin->ReadPropertyValue(sup, "WP", 0x290C, "DEPTH", 1, &depth), 0);
    // The holder's station is kept low byte first: 2C 01 would be 0x012C, station 300. The shift
    // binds tighter than the |, so no parentheses are needed.
    EXPECT_EQ(depth.data[0] | depth.data[1] << 8, int(station));

    auto ann = Run(
        {"run", "ALPHA", "ANN", "SYS:\\APPS\\WP\\WP.EXE", "--hold", "0", "--password-stdin"}, "\n");
    // A refused license has an exit code of its own, apart from 1 for failures and 2 for usage
    // mistakes.
    EXPECT_EQ(ann.exitCode, 3) << ann.out << ann.err;
    EXPECT_NE(ann.out.find("Message from the server: License WP is unavailable, cannot queue."),
              std::string::npos)
        << ann.out;

    std::vector<uint8_t> results;
    // Sent to JOE's station alone, while his run is still holding; the next line he prints must be
    // this message.
    ASSERT_EQ(admin->SendBroadcast(sup, "Please save your work", {uint16_t(station)}, &results), 0);
    EXPECT_NE(joe.ReadLine().find(": Please save your work"), std::string::npos);
    auto messages = Run({"messages", "ALPHA"});
    EXPECT_NE(messages.out.find("station " + std::to_string(station) + " from station"),
              std::string::npos)
        << messages.out << messages.err;

    EXPECT_EQ(joe.Stop(), 0) << "interrupted, the run still releases its license";
    // Read after Stop() has returned, when the run is over. A station number of 0 means that the
    // place is free again.
    ASSERT_EQ(admin->ReadPropertyValue(sup, "WP", 0x290C, "DEPTH", 1, &depth), 0);
    EXPECT_EQ(depth.data[0] | depth.data[1] << 8, 0);
    fs::path log;
    ASSERT_EQ(
        qx::network::ResolveVolumePath(Network(), "ALPHA", "SYS:\\SYSTEM\\QXLOG\\METER.LOG", &log),
        0);
    std::ifstream in(log, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Two records of 33 bytes each. ANN was refused while JOE still held the license, so her
    // record comes first and his follows when the run ends.
    ASSERT_EQ(bytes.size(), 66u) << "a refusal and a completed use";
    // Byte 2 of a record tells its kind; for the second record that is offset 33 + 2 = 35.
    EXPECT_EQ(bytes[2], 2) << "refused";
    EXPECT_EQ(bytes[33 + 2], 1) << "completed use";
}
