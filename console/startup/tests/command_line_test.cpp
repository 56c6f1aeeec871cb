#include <gtest/gtest.h>

#include "console/startup/command_line.h"

namespace qx::console::startup {
namespace {

struct OptionCase {
    std::vector<std::string> args;  // without the program name
    bool noPing, ntRequested, installRegistry, removeRegistry;
    std::string ntServer;
};

TEST(CommandLine, OptionsComparedWholeIgnoringCase) {
    const std::string longName(40, 'N');
    const OptionCase cases[] = {
        {{}, false, false, false, false, ""},
        {{"/noping"}, true, false, false, false, ""},
        {{"/NoPing"}, true, false, false, false, ""},
        {{"/nopinged"}, false, false, false, false, ""},
        {{"noping"}, false, false, false, false, ""},
        {{"/nt", "CHARLIE"}, false, true, false, false, "CHARLIE"},
        {{"/NT", "charlie"}, false, true, false, false, "charlie"},
        {{"/nt"}, false, false, false, false, ""},  // "/nt" as the last argument does nothing
        {{"/nt", longName}, false, true, false, false, std::string(31, 'N')},
        {{"/ntrunhere"}, false, true, false, false, "WKSTN1"},
        {{"/installreg"}, false, true, true, false, "WKSTN1"},
        {{"/REMOVEREG"}, false, true, false, true, "WKSTN1"},
        {{"", "/noping", ""}, true, false, false, false, ""},
        // Every option is tested against every argument, the name after "/nt" too.
        {{"/nt", "/noping"}, true, true, false, false, "/noping"},
        {{"/noping", "/nt", "DELTA", "/ntrunhere"}, true, true, false, false, "WKSTN1"},
    };
    for (const OptionCase& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        state::AppState state;
        state.LocalMachineName = "WKSTN1";
        std::vector<std::string> args = {"quorumix"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ApplyCommandLine(args, state);
        EXPECT_EQ(state.NoPing, c.noPing);
        EXPECT_EQ(state.NtRequested, c.ntRequested);
        EXPECT_EQ(state.InstallRegistry, c.installRegistry);
        EXPECT_EQ(state.RemoveRegistry, c.removeRegistry);
        EXPECT_EQ(state.NtServerOption, c.ntServer);
        EXPECT_EQ(MainWindowStartsHidden(state), c.installRegistry || c.removeRegistry);
    }
}

}  // namespace
}  // namespace qx::console::startup
