#include "support/test_network.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

#include "network/client.h"
#include "network/network_admin.h"

namespace qx::netware::testing {

namespace fs = std::filesystem;

TestNetwork::TestNetwork(const network::NetworkDescription& description) {
    static int counter = 0;
    // Process number and counter keep parallel programs and several networks in one program apart;
    // what an earlier process with the same number left is removed first.
    root_ = fs::temp_directory_path() /
            ("qxlibs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(root_);
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all);
    std::string error;
    if (!network::CreateNetwork(Dir(), description, "", &error))
        throw std::runtime_error("cannot create the test network: " + error);
}

TestNetwork::~TestNetwork() {
    // The daemon ends before its directory goes away. The removal reports through an error code,
    // because a destructor must not throw.
    daemon_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

Environment TestNetwork::Private() const {
    return {{"XDG_CONFIG_HOME", (root_ / "config").string()},
            {"XDG_RUNTIME_DIR", (root_ / "run").string()},
            {"HOME", root_.string()}};
}

Environment TestNetwork::Embedded() const {
    Environment env = Private();
    env["QX_NETWORK"] = Dir();
    env["QX_REQUESTER"] = qx::testing::kUnset;
    return env;
}

Environment TestNetwork::Shared(const std::string& qxnetd) {
    daemon_ = std::make_unique<Daemon>(
        std::vector<std::string>{qxnetd, "--network", Dir(), "--port", "0"}, Private());
    // "qxnetd: serving DIR on 127.0.0.1:PORT"
    std::string line = daemon_->ReadLine();
    size_t colon = line.rfind(':');
    if (line.find("serving") == std::string::npos || colon == std::string::npos)
        throw std::runtime_error("qxnetd did not start: '" + line + "'");
    std::string port = line.substr(colon + 1);
    fs::path conf = root_ / "config" / "shared.conf";
    std::ofstream(conf) << "mode = shared\ndaemon = 127.0.0.1:" << port << "\n";
    Environment env = Private();
    env["QX_NETWORK"] = qx::testing::kUnset;
    env["QX_REQUESTER"] = conf.string();
    return env;
}

void TestNetwork::LogOnNt(const Environment& env, const std::string& server,
                          const std::string& user, const std::string& password) {
    // The requester configuration and the ticket file follow the environment: take it on for the
    // logon, then put this process's own back.
    std::map<std::string, std::optional<std::string>> saved;
    for (const auto& [name, value] : env) {
        const char* old = getenv(name.c_str());
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        if (value == qx::testing::kUnset)
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::string error;
    auto config = network::RequesterConfig::Load(&error);
    std::unique_ptr<network::Client> client =
        config ? network::OpenClient(*config, &error) : nullptr;
    network::Code code = client ? client->NtLogon(server, user, password) : network::Code(0xFFFF);
    client.reset();
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    if (code != 0)
        throw std::runtime_error("cannot log on to " + server + " as " + user + ": " + error +
                                 " code " + std::to_string(code));
}

network::NetworkDescription SmallNetwork() {
    network::NetworkDescription d;
    network::ServerDescription alpha;
    alpha.name = "ALPHA";
    alpha.kind = network::ServerKind::NetWare3;
    // The IPX tests spell out this number byte by byte.
    alpha.networkNumber = 0x0A000001;
    network::ServerDescription charlie;
    charlie.name = "CHARLIE";
    charlie.kind = network::ServerKind::NT;
    charlie.networkNumber = 0x0A000003;
    d.servers = {alpha, charlie};
    return d;
}

}  // namespace qx::netware::testing
