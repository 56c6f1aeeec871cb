// A network in a temporary directory for a test, with a private configuration and runtime
// directory for the workstation, and a qxnetd serving it when the test wants the shared mode.
#ifndef QX_LIBS_TEST_NETWORK_H
#define QX_LIBS_TEST_NETWORK_H

#include <filesystem>
#include <memory>
#include <string>

#include "network/types.h"
#include "support/subprocess.h"

namespace qx::netware::testing {

class TestNetwork {
public:
    // Creates the network (SUPERVISOR without a password) in a fresh temporary directory.
    explicit TestNetwork(const network::NetworkDescription& description);
    ~TestNetwork();

    std::string Dir() const { return (root_ / "network").string(); }
    std::filesystem::path Root() const { return root_; }

    // The environment of a workstation process in embedded mode on this network.
    Environment Embedded() const;
    // Starts qxnetd (program path) on port 0 and answers the environment of a workstation
    // process in shared mode through it.
    Environment Shared(const std::string& qxnetd);

    // Logs the workstation of `env` (Embedded() or Shared()) on to the NT server as `user`, as
    // `qxnet login SERVER USER` does: later processes with that environment open its registry.
    static void LogOnNt(const Environment& env, const std::string& server,
                        const std::string& user = "ADMINISTRATOR",
                        const std::string& password = "");

private:
    Environment Private() const;

    std::filesystem::path root_;
    std::unique_ptr<Daemon> daemon_;
};

// ALPHA (NetWare 3, metering service loaded) and CHARLIE (Windows NT).
network::NetworkDescription SmallNetwork();

}  // namespace qx::netware::testing

#endif
