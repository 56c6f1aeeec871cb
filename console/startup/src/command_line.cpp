#include "console/startup/command_line.h"

#include <strings.h>

namespace qx::console::startup {
namespace {

bool Is(const std::string& argument, const char* option) {
    return strcasecmp(argument.c_str(), option) == 0;
}

}  // namespace

void ApplyCommandLine(const std::vector<std::string>& args, state::AppState& state) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty()) continue;
        if (Is(arg, "/noping")) state.NoPing = true;
        if (Is(arg, "/nt") && i + 1 < args.size()) {
            state.NtRequested = true;
            state.NtServerOption = args[i + 1].substr(0, kNtServerOptionMax);
        }
        if (Is(arg, "/ntrunhere")) {
            state.NtRequested = true;
            state.NtServerOption = state.LocalMachineName.substr(0, kNtServerOptionMax);
        }
        if (Is(arg, "/installreg")) {
            state.NtRequested = true;
            state.InstallRegistry = true;
            state.NtServerOption = state.LocalMachineName.substr(0, kNtServerOptionMax);
        }
        if (Is(arg, "/removereg")) {
            state.NtRequested = true;
            state.RemoveRegistry = true;
            state.NtServerOption = state.LocalMachineName.substr(0, kNtServerOptionMax);
        }
    }
}

bool MainWindowStartsHidden(const state::AppState& state) {
    return state.InstallRegistry || state.RemoveRegistry;
}

}  // namespace qx::console::startup
