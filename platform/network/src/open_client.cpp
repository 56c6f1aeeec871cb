// OpenClient: the embedded client (the engine in this process) or the remote one (qxnetd).
#include <unistd.h>

#include "network/client.h"
#include "remote_client.h"
#include "session.h"

namespace qx::network {

std::unique_ptr<Client> OpenClient(const RequesterConfig& config, std::string* error) {
    if (config.mode == RequesterConfig::Mode::Shared)
        return ConnectRemoteClient(config.daemonHost, config.daemonPort, error, config.ntLogonName);
    if (config.networkDir.empty()) {
        if (error) *error = "no network directory configured";
        return nullptr;
    }
    std::shared_ptr<Engine> engine = Engine::Open(config.networkDir, error);
    if (!engine) return nullptr;
    return std::make_unique<WorkstationSession>(std::move(engine), config.ntLogonName,
                                                int64_t(getpid()));
}

}  // namespace qx::network
