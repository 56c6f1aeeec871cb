// The console's command-line options. Each argument is compared whole, ignoring case; every
// option is tested against every argument (empty arguments are skipped):
//   "/noping"      NoPing
//   "/nt" NAME     when a further argument follows: NtRequested, NtServerOption = NAME (<= 31)
//   "/ntrunhere"   NtRequested, NtServerOption = LocalMachineName
//   "/installreg"  NtRequested, InstallRegistry, NtServerOption = LocalMachineName (window hidden)
//   "/removereg"   NtRequested, RemoveRegistry, NtServerOption = LocalMachineName (window hidden)
#pragma once

#include <string>
#include <vector>

#include "state/app_state.h"

namespace qx::console::startup {

inline constexpr std::size_t kNtServerOptionMax = 31;

// Applies the options of args[1] … args[n-1] to `state` (LocalMachineName must be set first).
void ApplyCommandLine(const std::vector<std::string>& args, state::AppState& state);

// The main window starts hidden ("/installreg", "/removereg").
bool MainWindowStartsHidden(const state::AppState& state);

}  // namespace qx::console::startup
