#include "state/app_state.h"

namespace qx::state {

std::string NetWareCaption(const std::string& serverName) {
    return "Quorumix on Server " + serverName;
}

std::string NtCaption(const std::string& serverName) {
    return "Quorumix on NT Server " + serverName;
}

}  // namespace qx::state
