// Where the network's volumes live on this machine.
//
// The console reaches server files like a workstation with mapped network drives; on this
// platform the drives are the volume folders of the network directory:
//   <network>/servers/<SERVER>/volumes/<VOLUME>/...
// The network directory is $QX_NETWORK, else the "network" line of the requester configuration
// ($QX_REQUESTER, else $XDG_CONFIG_HOME/quorumix/requester.conf, else ~/.config/...).
#pragma once

#include <optional>
#include <string>

namespace qx::files {

// The network directory, or nullopt with the reason in *error.
std::optional<std::string> FindNetworkDirectory(std::string* error);

// The configuration file FindNetworkDirectory reads when $QX_NETWORK is not set.
std::string RequesterConfigPath();

}  // namespace qx::files
