// The single-instance rule and the start-up failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "console/startup/start_up.h"
#include "console_fixture.h"
#include "strings/string_table.h"

namespace qx::console::startup {
namespace {

namespace fs = std::filesystem;

// A directory of its own for each object, removed with its contents when the object goes. The lock
// files of different tests thus never meet, nor do they meet that of a console running on the same
// machine.
class TempDir {
public:
    TempDir() {
        // It has to be a writable array, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/qx-startup-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    const std::string path = dir.path + "/quorumix.lock";
    InstanceLock first, second;
    // Filled beforehand, so that finding it empty proves Acquire cleared it. A caller can then
    // tell a held lock from a fault by the text alone.
    std::string error = "x";
    ASSERT_TRUE(first.Acquire(path));
    EXPECT_FALSE(second.Acquire(path, &error));
    EXPECT_TRUE(error.empty());  // refused because it is held, not because of a fault
    first.Release();
    EXPECT_TRUE(second.Acquire(path));
}

TEST(InstanceLock, LivesInTheUsersRuntimeDirectory) {
    TempDir dir;
    ::setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    EXPECT_EQ(DefaultInstanceLockPath(), dir.path + "/quorumix.lock");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Without the runtime directory the path must contain the user's id, which keeps the locks of
    // different users apart.
    EXPECT_NE(DefaultInstanceLockPath().find(std::to_string(::getuid())), std::string::npos);
}

class StartUp : public ConsoleFixture {
protected:
    StartUpOptions Options() {
        StartUpOptions options;
        options.args = {"quorumix"};
        options.instanceLockPath = dir.path + "/quorumix.lock";
        // The function reads the two flags when it is called, not when the options are made, so a
        // test can change them up to StartConsole.
        options.loadLibraries = [this](net::ServiceLibraries& libraries, ui::MessageBoxes&) {
            libraries.InstallForTest(nw.Entries(), netWareLoaded, ntFake.Entries(), ntLoaded);
        };
        return options;
    }

    TempDir dir;
    bool netWareLoaded = true;
    bool ntLoaded = true;
};

TEST_F(StartUp, SecondInstanceShowsText331AndEndsWith0) {
    InstanceLock running;
    // The path must be the one Options() gives, or the two locks would not meet.
    ASSERT_TRUE(running.Acquire(dir.path + "/quorumix.lock"));
    StartUpResult result = StartConsole(Options(), boxes, hooks);
    EXPECT_EQ(result.context, nullptr);
    // A second instance counts as a normal end, unlike the start-up failures below, which return
    // -1.
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, res::LoadText(res::IDS_QUORUMIX_CURRENTLY_RUNNING_UNABLE));
    EXPECT_EQ(boxes.shown[0].caption, "");
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);
    // The lock is tried before anything is asked of the network.
    EXPECT_TRUE(nw.calls.empty());
}

TEST_F(StartUp, NeitherLibraryShowsText759AndEndsWithMinus1) {
    TempDir empty;
    StartUpOptions options = Options();
    // With no loader given, the libraries are looked for in libraryDirectory, which is empty here,
    // so neither is found.
    options.loadLibraries = nullptr;
    options.libraryDirectory = empty.path;
    StartUpResult result = StartConsole(std::move(options), boxes, hooks);
    EXPECT_EQ(result.context, nullptr);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{res::LoadText(res::IDS_QUORUMIX_UNABLE_INITIALIZE_QXNWDLL)});
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);
}

TEST_F(StartUp, NoDefaultConnectionShowsText333AndEndsWithMinus1) {
    // A code other than zero makes the query for the default connection fail, and a NetWare start
    // cannot go on without one.
    defaultConnectionCode = 0x8847;
    StartUpResult result = StartConsole(Options(), boxes, hooks);
    EXPECT_EQ(result.context, nullptr);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{res::LoadText(res::IDS_QUORUMIX_UNABLE_GET_DEFAULT)});
}

TEST_F(StartUp, NetWareServerIsReadAtStart) {
    StartUpOptions options = Options();
    options.args = {"quorumix", "/noping"};
    StartUpResult result = StartConsole(std::move(options), boxes, hooks);
    ASSERT_NE(result.context, nullptr);
    // The lock travels with the result, so the caller has to keep the result for as long as the
    // console runs.
    EXPECT_TRUE(result.instanceLock.Held());
    const state::AppState& s = result.context->state();
    EXPECT_EQ(s.CurrentConnection, 7);
    EXPECT_EQ(s.DefaultNetWareConnection, 7);
    EXPECT_EQ(s.ServerName, "ALPHA");
    EXPECT_EQ(s.Caption, "Quorumix on Server ALPHA");
    EXPECT_TRUE(s.NoPing);
    EXPECT_FALSE(s.IsNT);
    EXPECT_TRUE(boxes.shown.empty());
    ReleaseConsole(*result.context);
    // ReleaseConsole unloads the libraries but leaves the context object in place, so it can still
    // be queried.
    EXPECT_FALSE(result.context->libraries().NetWareLoaded());
}

TEST_F(StartUp, ExitReleasesTheNdsContextTheRegistryAndTheLibraries) {
    StartUpOptions options = Options();
    auto mapping = std::make_unique<net::testing::RecordingNdsMapping>();
    // Taken before the mapping is moved into the options. The plain pointer owns nothing and is
    // good only while the new owner keeps the mapping; result is therefore still held when the
    // counts are read.
    net::testing::RecordingNdsMapping* recorded = mapping.get();
    options.nds = std::move(mapping);
    StartUpResult result = StartConsole(std::move(options), boxes, hooks);
    ASSERT_NE(result.context, nullptr);
    EXPECT_EQ(recorded->Count("CreateNdsContext"), 1);
    ReleaseConsole(*result.context);
    // One free for the one creation counted above: the directory context must be neither leaked
    // nor freed twice.
    EXPECT_EQ(recorded->Count("FreeNdsContext"), 1);
    EXPECT_EQ(ntFake.Count("REG_DeInit"), 1);
    EXPECT_FALSE(result.context->libraries().NetWareLoaded());
    EXPECT_FALSE(result.context->libraries().NtLoaded());
}

TEST_F(StartUp, OnlyTheNtLibraryForcesNtMode) {
    netWareLoaded = false;
    StartUpResult result = StartConsole(Options(), boxes, hooks);
    ASSERT_NE(result.context, nullptr);
    EXPECT_TRUE(result.context->state().IsNT);
    EXPECT_TRUE(result.context->state().NtForcedByMissingLibrary);
    // The default connection is not asked for in NT mode, so its absence cannot end the start as
    // it does in the test for text 333.
    EXPECT_EQ(nw.Count("NW_GetDefaultConnectionID"), 0);
}

}  // namespace
}  // namespace qx::console::startup
