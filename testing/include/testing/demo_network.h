// DemoNetwork: a test on a fresh embedded network in a temporary directory. The environment
// points at it (QX_NETWORK, XDG_RUNTIME_DIR, XDG_CONFIG_HOME; QX_REQUESTER and QX_LIBRARY_DIR
// unset), the network is the demo network — ALPHA (NetWare 3), BRAVO (NetWare 4 without NDS
// authentication), CHARLIE (Windows NT, domain QUORUMIX), DELTA (NetWare 3 without the metering
// service) — and the workstation is logged in to ALPHA as SUPERVISOR (no password). The real
// service libraries and the network tool are the ones beside the test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace qx::testing {

// The directory of the running test program (where every binary of the build lands).
std::filesystem::path BinDirectory();

class DemoNetwork : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The network of the test; the demo network without log files unless a fixture says
    // otherwise.
    virtual void CreateNetwork();
    // The login the test starts from; SUPERVISOR on ALPHA unless a fixture says otherwise.
    virtual void LogInAtStart() { Login("ALPHA", "SUPERVISOR"); }

    std::filesystem::path network() const { return root / "network"; }

    // Runs the network tool; the test fails when it does.
    void Qxnet(std::vector<std::string> args, const std::string& input = {});
    void Login(const std::string& server, const std::string& user,
               const std::string& password = "");

    std::filesystem::path root;
};

}  // namespace qx::testing
