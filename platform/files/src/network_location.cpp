#include "files/network_location.h"

#include "requester/requester_config.h"

namespace qx::files {

std::optional<std::string> FindNetworkDirectory(std::string* error) {
    return requester::NetworkDirectory(error);
}

}  // namespace qx::files
