// OpenWorkstations: many workstations of one process. Embedded, one engine serves them all (one
// database connection per server instead of one per workstation); through qxnetd each is a
// connection of its own, as separate machines would be.
#include <unistd.h>

#include "network/client.h"
#include "remote_client.h"
#include "session.h"

namespace qx::network {

std::vector<std::unique_ptr<Client>> OpenWorkstations(const RequesterConfig& config, size_t count,
                                                      std::string* error) {
    std::vector<std::unique_ptr<Client>> out;
    if (config.mode == RequesterConfig::Mode::Shared) {
        for (size_t i = 0; i < count; ++i) {
            auto client = ConnectRemoteClient(config.daemonHost, config.daemonPort, error,
                                              config.ntLogonName);
            if (!client) return {};
            out.push_back(std::move(client));
        }
        return out;
    }
    if (config.networkDir.empty()) {
        if (error) *error = "no network directory configured";
        return {};
    }
    std::shared_ptr<Engine> engine = Engine::Open(config.networkDir, error);
    if (!engine) return {};
    for (size_t i = 0; i < count; ++i)
        out.push_back(
            std::make_unique<WorkstationSession>(engine, config.ntLogonName, int64_t(getpid())));
    return out;
}

}  // namespace qx::network
