// The commands of qxnet. Each takes the arguments after its own name (the global --network
// option already removed) and answers the process's exit status: 0 done, 1 failed, 2 usage.
#ifndef QXNET_COMMANDS_H
#define QXNET_COMMANDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx::tools::qxnet {

struct Invocation {
    std::optional<std::string> networkDir;  // --network DIR
    std::vector<std::string> args;          // after the command's words
};

int InitCommand(const Invocation& in);
int DemoCommand(const Invocation& in);
int LoginCommand(const Invocation& in);
int LogoutCommand(const Invocation& in);
int ServersCommand(const Invocation& in);
int ConnectionsCommand(const Invocation& in);
int UserAddCommand(const Invocation& in);
int GroupAddCommand(const Invocation& in);
int MemberAddCommand(const Invocation& in);
int BinderyDumpCommand(const Invocation& in);
int LogCommand(const Invocation& in);
int RunCommand(const Invocation& in);
int MessagesCommand(const Invocation& in);
int WorkloadCommand(const Invocation& in);
// Writes months of METER.LOG (and the license profiles it speaks of) on every demo server.
bool GenerateDemoLogs(const std::string& networkDir, uint32_t seed);

}  // namespace qx::tools::qxnet

#endif
