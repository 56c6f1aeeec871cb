/*
 * Gives a test its own demo network, built and driven by running the qxnet program that lies
 * beside the test binary. SetUp prepares the temporary directory and the environment before the
 * first run, because the child processes inherit both settings and paths from it.
 */
#include "testing/demo_network.h"

#include <unistd.h>

#include <cstdlib>

namespace qx::testing {

namespace fs = std::filesystem;

fs::path BinDirectory() { return fs::read_symlink("/proc/self/exe").parent_path(); }

void DemoNetwork::SetUp() {
    char pattern[] = "/tmp/qx-demo-net-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    root = made;
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
    fs::create_directories(root / "config");
    ::setenv("QX_NETWORK", network().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::unsetenv("QX_REQUESTER");
    ::unsetenv("QX_LIBRARY_DIR");
    CreateNetwork();
    // A failed ASSERT_EQ leaves only Qxnet, so the failure is checked here before logging in to a
    // network that was not made.
    if (HasFailure()) return;
    LogInAtStart();
}

void DemoNetwork::TearDown() {
    if (!root.empty()) fs::remove_all(root);
}

void DemoNetwork::CreateNetwork() { Qxnet({"demo", network().string(), "--no-logs"}); }

void DemoNetwork::Qxnet(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), (BinDirectory() / "qxnet").string());
    ProgramOptions options;
    options.errorsInOutput = true;
    const ProgramResult result = RunProgram(args, input, options);
    // The program path now stands at args[0], so args[1] is the subcommand, such as "demo".
    ASSERT_EQ(result.exitCode, 0) << args[1] << ": " << result.output;
}

void DemoNetwork::Login(const std::string& server, const std::string& user,
                        const std::string& password) {
    Qxnet({"login", server, user, "--password-stdin"}, password + "\n");
}

}  // namespace qx::testing
