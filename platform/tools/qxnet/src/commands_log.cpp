// qxnet log ...: the METER.LOG tools, built in when the log generator library is.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "commands.h"

#ifdef QXNET_WITH_LOGGEN
#include "loggen/log_command.h"
#endif

namespace qx::tools::qxnet {

#ifdef QXNET_WITH_LOGGEN
namespace {

// Hands the log tools their words as a command line ("generate", SERVER, options...); the network
// they work on is $QX_NETWORK.
int RunLogTool(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return RunLogCommand(static_cast<int>(words.size()), argv.data());
}

}  // namespace
#endif

int LogCommand(const Invocation& in) {
#ifdef QXNET_WITH_LOGGEN
    // A --network given to qxnet before the command reaches the log tools the standard way.
    if (in.networkDir) setenv("QX_NETWORK", in.networkDir->c_str(), 1);
    return RunLogTool(in.args);
#else
    (void)in;
    std::cerr << "qxnet: the log tools are not built into this qxnet\n";
    return 1;
#endif
}

bool GenerateDemoLogs(const std::string& networkDir, uint32_t seed) {
#ifdef QXNET_WITH_LOGGEN
    // A few months of use on every server, for license profiles created the way the License
    // Registry leaves a new one; the log goes to the directory METER_PATH names.
    struct ServerLog {
        const char* server;
        const char* path;
        const char* user;
        const char* profiles;
    };
    const ServerLog logs[] = {
        {"ALPHA", "SYS:\\SYSTEM\\QXLOG", "SUPERVISOR",
         "WORDPERFECT,LOTUS123,AUTOCAD,DBASE,PROCOMM"},
        {"BRAVO", "SYS:\\SYSTEM\\QXLOG", "SUPERVISOR", "WORDPERFECT,QUATTRO,PARADOX"},
        {"CHARLIE", "\\\\CHARLIE\\SYS\\SYSTEM\\QXLOG", "ADMINISTRATOR", "MSOFFICE,VISIO,ACCESS"},
        {"DELTA", "SYS:\\SYSTEM\\QXLOG", "SUPERVISOR", "WORDPERFECT,HARVARD"},
    };
    setenv("QX_NETWORK", networkDir.c_str(), 1);
    uint32_t serverSeed = seed * 16;
    for (const ServerLog& log : logs) {
        const std::string seedText = std::to_string(++serverSeed);
        if (RunLogTool({"generate", log.server, "--path", log.path, "--from-server", log.user,
                        "--create-profiles", log.profiles, "--days", "120", "--records", "20000",
                        "--seed", seedText}) != 0) {
            std::cerr << "qxnet: the METER.LOG of " << log.server << " could not be generated\n";
            return false;
        }
    }
    return true;
#else
    (void)networkDir;
    (void)seed;
    std::cerr << "qxnet: the log tools are not built into this qxnet; the demo has no METER.LOG\n";
    return true;
#endif
}

}  // namespace qx::tools::qxnet
