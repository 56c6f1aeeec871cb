#include "support.h"

#include <unistd.h>

#include <cstdlib>

#include "engine.h"

namespace qx::network::testing {
namespace {

// The tickets that logins and NT logons of the tests leave stay in a runtime directory of this
// test process, never in the user's own.
struct PrivateRuntimeDir {
    // The member dir is built before this body runs, so the path already exists. The last argument
    // 1 replaces an inherited value.
    PrivateRuntimeDir() { setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1); }
    TempDir dir;
};
const PrivateRuntimeDir kRuntimeDir;

}  // namespace

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qxnet-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable string.
    char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp");
    path_ = made;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor, which would end
    // the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

NetworkDescription FourServers() {
    NetworkDescription d;
    ServerDescription alpha;
    alpha.name = "ALPHA";
    alpha.kind = ServerKind::NetWare3;
    alpha.networkNumber = 0x0000A001;
    alpha.proxyDelayMs = 300;
    ServerDescription bravo;
    bravo.name = "BRAVO";
    bravo.kind = ServerKind::NetWare4;
    bravo.networkNumber = 0x0000B002;
    bravo.treeName = "QX_TREE";
    ServerDescription charlie;
    charlie.name = "CHARLIE";
    charlie.kind = ServerKind::NT;
    charlie.networkNumber = 0x0000C003;
    charlie.domain = "QXDOMAIN";
    charlie.shares = {{"QUORUMIX", "SYS:\\QUORUMIX"}};
    ServerDescription delta;
    delta.name = "DELTA";
    delta.kind = ServerKind::NetWare3;
    delta.networkNumber = 0x0000D004;
    delta.meteringLoaded = false;
    delta.volumes = {{"SYS", false}, {"MAC", true}};
    d.servers = {alpha, bravo, charlie, delta};
    return d;
}

void CreateFourServers(const std::filesystem::path& dir, const std::string& supervisorPassword) {
    std::string error;
    // ASSERT_TRUE returns from this helper only; the calling test goes on.
    ASSERT_TRUE(CreateNetwork(dir.string(), FourServers(), supervisorPassword, &error)) << error;
}

std::unique_ptr<Client> Embedded(const std::filesystem::path& dir) {
    RequesterConfig config;
    config.networkDir = dir.string();
    config.ntLogonName = "ADMINISTRATOR";
    std::string error;
    auto c = OpenClient(config, &error);
    // A function with a result cannot use ASSERT, so a failed open still returns, with a null
    // pointer.
    EXPECT_TRUE(c) << error;
    return c;
}

InProcessDaemon::InProcessDaemon(const std::filesystem::path& dir) {
    std::string error;
    auto engine = Engine::Open(dir.string(), &error);
    if (!engine) throw std::runtime_error(error);
    server_ = std::make_unique<DaemonServer>(engine);
    // Port 0 lets the system choose a free port.
    if (!server_->Listen("127.0.0.1", 0, &error)) throw std::runtime_error(error);
    // Started last, because an exception after this point would destroy a joinable thread and
    // terminate the process.
    thread_ = std::thread([this] { server_->Run(); });
}

InProcessDaemon::~InProcessDaemon() {
    // The order matters: Run must end and the thread be joined before the server it uses is
    // destroyed.
    server_->Stop();
    thread_.join();
    server_.reset();
}

std::unique_ptr<Client> InProcessDaemon::Connect() {
    RequesterConfig config;
    config.mode = RequesterConfig::Mode::Shared;
    config.daemonPort = Port();
    config.ntLogonName = "ADMINISTRATOR";
    std::string error;
    auto c = OpenClient(config, &error);
    EXPECT_TRUE(c) << error;
    return c;
}

ConnId LoginAs(Client& c, const std::string& server, const std::string& user,
               const std::string& password) {
    ConnId conn = 0;
    Code code = c.Attach(server, &conn);
    EXPECT_TRUE(code == 0 || code == 0x8800) << std::hex << code;
    EXPECT_EQ(c.Login(conn, user, kUser, password), 0);
    return conn;
}

void NtLogonAs(Client& c, const std::string& server, const std::string& user,
               const std::string& password) {
    ASSERT_EQ(c.NtLogon(server, user, password), 0) << server << " " << user;
}

void AddUser(Client& c, ConnId conn, const std::string& name, const std::string& password) {
    // The object must exist before the next two calls name it.
    ASSERT_EQ(c.CreateObject(conn, name, kUser, 0, 0x31), 0);
    ASSERT_EQ(c.ChangeObjectPassword(conn, name, kUser, "", password), 0);
    ASSERT_EQ(c.AddObjectToSet(conn, "EVERYONE", kGroup, "GROUP_MEMBERS", name, kUser), 0);
}

SegmentData Bytes(const std::string& text) {
    SegmentData s{};
    // Longer text is cut at the segment size; shorter text leaves zeros behind it.
    std::copy_n(text.begin(), std::min(text.size(), s.size()), s.begin());
    return s;
}

FakeClock::FakeClock() {
    source_.context = this;
    source_.tickCount = &FakeClock::Tick;
    source_.now = &FakeClock::Now;
    source_.yield = &FakeClock::Yield;
    QxClock_Install(&source_);
}

FakeClock::~FakeClock() { QxClock_Install(nullptr); }

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer from getenv.
    if (old) old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    // had_ tells an unset variable from one set to an empty value.
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}  // namespace qx::network::testing
