/*
 * Runs the resolver over a small network built in the temporary directory: ALPHA lists two volumes
 * and no shares, NTSRV one share and no volumes. The tree and network.json must be there before a
 * resolver is made, because its constructor reads the description. One test compares accepted
 * paths with the exact host path, the other wants a refusal with a reason.
 */
#include "files/volume_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using qx::files::VolumeResolver;

namespace {

class VolumePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the folder keeps the two tests from removing each other's tree when
        // they run side by side.
        root_ = fs::temp_directory_path() /
                ("qxfiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "servers/ALPHA/volumes/SYS/SYSTEM");
        fs::create_directories(root_ / "servers/ALPHA/volumes/VOL1");
        fs::create_directories(root_ / "servers/NTSRV/volumes/SYS/QUORUMIX/LOGS");
        fs::create_directories(root_ / "outside");
        // The lower-case row finds its upper-case spelling only because this file exists.
        std::ofstream(root_ / "servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG") << "x";
        std::ofstream(root_ / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3","volumes":[{"name":"SYS"},{"name":"VOL1"}]},)"
               R"({"name":"NTSRV","kind":"NT","shares":{"QUORUMIX":"SYS:\\QUORUMIX"}}]})";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(VolumePathsTest, ResolvesTheThreeForms) {
    VolumeResolver resolver(root_);
    struct Case {
        const char* path;
        const char* server;
        fs::path expected;
    } cases[] = {
        {"SYS:\\SYSTEM\\METER.LOG", "ALPHA", "servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG"},
        {"sys:system\\meter.log", "alpha", "servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG"},
        {"ALPHA/SYS:\\SYSTEM\\", "", "servers/ALPHA/volumes/SYS/SYSTEM"},
        {"\\\\ALPHA\\SYS\\SYSTEM\\METER.LOG", "", "servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG"},
        {"\\\\NTSRV\\QUORUMIX\\LOGS\\METER.LOG", "",
         "servers/NTSRV/volumes/SYS/QUORUMIX/LOGS/METER.LOG"},
        {"\\\\alpha\\vol1\\NEW.TXT", "", "servers/ALPHA/volumes/VOL1/NEW.TXT"},
    };
    for (const Case& c : cases) {
        auto r = resolver.Resolve(c.path, c.server);
        ASSERT_TRUE(r.ok) << c.path << ": " << r.error;
        EXPECT_EQ(r.hostPath, root_ / c.expected) << c.path;
    }
}

TEST_F(VolumePathsTest, NeverLeavesAVolume) {
    // Nothing in the text of SYS:\ESCAPE\FILE is wrong; only the check of links on disk can refuse
    // it.
    fs::create_directory_symlink(root_ / "outside", root_ / "servers/ALPHA/volumes/SYS/ESCAPE");
    VolumeResolver resolver(root_);
    // \\ALPHA\SYS\..\VOL1 is refused although VOL1 is a real volume, since ".." is not worked out.
    // SYSTEM\METER.LOG fails for want of a volume, even with a current server given.
    const char* refused[] = {
        "SYS:\\SYSTEM\\..\\..\\..\\outside",
        "\\\\ALPHA\\SYS\\..\\VOL1",
        "SYS:\\ESCAPE\\FILE",
        "/etc/passwd",
        "SYSTEM\\METER.LOG",
        "NOVOL:\\X",
        "\\\\NOSERVER\\SYS\\X",
        "\\\\NTSRV\\SYS\\X",  // NTSRV names its shares; a volume is not one of them
        "\\\\ALPHA",
        "SYS:\\SYSTEM\\C:X",
    };
    for (const char* path : refused) {
        auto r = resolver.Resolve(path, "ALPHA");
        EXPECT_FALSE(r.ok) << path << " resolved to " << r.hostPath;
        EXPECT_FALSE(r.error.empty()) << path;
    }
}

}  // namespace
