// The completion codes the profile record tells apart. A name that is taken answers 0x89EE on
// NetWare; the NT registry answers its own code for the same case (183, ERROR_ALREADY_EXISTS),
// which the record treats the same way so that an NT administrator sees the same message.
#pragma once

#include <cstdint>

#include "net/directory_types.h"
#include "state/app_state.h"

namespace qx::profiles {

inline constexpr uint16_t kRegistryObjectExists = 183;

inline bool NameTaken(const state::AppState& state, uint16_t code) {
    return code == net::kObjectExists || (state.IsNT && code == kRegistryObjectExists);
}

}  // namespace qx::profiles
