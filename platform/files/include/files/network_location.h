// Where the network's volumes live on this machine.
//
// The console reaches server files like a workstation with mapped network drives; on this
// platform the drives are the volume folders of the network directory:
//   <network>/servers/<SERVER>/volumes/<VOLUME>/...
// The network directory is the one the requester configuration names (platform/requester owns
// the rules: $QX_NETWORK, else the "network" line of $QX_REQUESTER, else of
// $XDG_CONFIG_HOME/quorumix/requester.conf, else of ~/.config/...).
#pragma once

#include <optional>
#include <string>

namespace qx::files {

// The network directory, or nullopt with the reason in *error.
std::optional<std::string> FindNetworkDirectory(std::string* error);

}  // namespace qx::files
