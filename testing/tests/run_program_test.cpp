// RunProgram, the tests' one way to start a program: exit codes, the two streams, the input, the
// environment, and the time bound.
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qx::testing {
namespace {

ProgramResult Shell(const std::string& script, const std::string& input = {},
                    const ProgramOptions& options = {}) {
    return RunProgram({"/bin/sh", "-c", script}, input, options);
}

TEST(RunProgram, ExitCodeAndBothStreams) {
    const ProgramResult separate = Shell("echo out; echo err >&2; exit 3");
    EXPECT_EQ(separate.exitCode, 3);
    EXPECT_EQ(separate.output, "out\n");
    EXPECT_EQ(separate.errors, "err\n");
    EXPECT_FALSE(separate.timedOut);

    ProgramOptions merged;
    merged.errorsInOutput = true;
    const ProgramResult joined = Shell("echo out; echo err >&2", {}, merged);
    EXPECT_EQ(joined.exitCode, 0);
    EXPECT_EQ(joined.output, "out\nerr\n");
    EXPECT_TRUE(joined.errors.empty());
}

TEST(RunProgram, NoShellAndAMissingProgram) {
    // The arguments reach the program as they stand: no word splitting, no expansion.
    const ProgramResult echoed = RunProgram({"/bin/echo", "a  b", "$HOME", "*"});
    EXPECT_EQ(echoed.output, "a  b $HOME *\n");
    EXPECT_EQ(RunProgram({"/nonexistent/program"}).exitCode, -1);
    EXPECT_EQ(RunProgram({}).exitCode, -1);
}

TEST(RunProgram, InputLargerThanAPipeWhileTheChildWrites) {
    // cat writes while it reads: the input must be fed as the output is drained.
    const std::string input(1 << 20, 'x');
    const ProgramResult echoed = RunProgram({"/bin/cat"}, input);
    EXPECT_EQ(echoed.exitCode, 0);
    EXPECT_EQ(echoed.output.size(), input.size());
    // A child that never reads its input still ends normally.
    EXPECT_EQ(Shell("exit 0", input).exitCode, 0);
}

TEST(RunProgram, EnvironmentChangesForTheChildOnly) {
    ::setenv("QX_RUN_PROGRAM_KEPT", "kept", 1);
    ::setenv("QX_RUN_PROGRAM_GONE", "gone", 1);
    ProgramOptions options;
    options.env = {{"QX_RUN_PROGRAM_NEW", "new"}, {"QX_RUN_PROGRAM_GONE", kUnset}};
    const ProgramResult r =
        Shell("echo \"$QX_RUN_PROGRAM_KEPT/$QX_RUN_PROGRAM_NEW/${QX_RUN_PROGRAM_GONE-unset}\"", {},
              options);
    EXPECT_EQ(r.output, "kept/new/unset\n");
    EXPECT_STREQ(std::getenv("QX_RUN_PROGRAM_GONE"), "gone");
    EXPECT_EQ(std::getenv("QX_RUN_PROGRAM_NEW"), nullptr);
}

TEST(RunProgram, AChildOverItsTimeIsKilled) {
    ProgramOptions options;
    options.timeoutMs = 200;
    const ProgramResult r = Shell("echo started; exec sleep 30", {}, options);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.output, "started\n");
}

// A program kept running: its lines as they come (bounded waits), its input, its stop.
TEST(RunningProgram, LinesInputAndStop) {
    RunningProgram p({"/bin/sh", "-c", "read x; echo got $x; echo err >&2; sleep 30"}, {}, "one\n");
    ASSERT_TRUE(p.Started());
    EXPECT_EQ(p.ReadLine(5000), "got one");
    EXPECT_EQ(p.ReadLine(5000), "err");
    EXPECT_EQ(p.ReadLine(100), "") << "nothing more within the bound";
    EXPECT_EQ(p.Stop(), -1) << "ended by the signal";
    EXPECT_EQ(p.ReadLine(100), "");

    RunningProgram done({"/bin/sh", "-c", "exit 4"});
    EXPECT_EQ(done.Wait(5000), 4);
}

}  // namespace
}  // namespace qx::testing
