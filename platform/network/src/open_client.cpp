// OpenClient: the embedded or the remote client, as the configuration says.
#include "network/client.h"

namespace qx::network {

std::unique_ptr<Client> OpenClient(const RequesterConfig& config, std::string* error) {
    (void)config;
    if (error) *error = "the network engine is not built yet";
    return nullptr;
}

}  // namespace qx::network
