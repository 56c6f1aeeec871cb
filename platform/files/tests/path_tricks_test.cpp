// Every way of naming a file of the console (volume paths, UNC paths, NT shares) against the
// tricks that would take it out of its volume: each row is a path and what it must give —
// refused, or a file inside the volume — and after every row nothing has appeared outside the
// volume folders (next to directory.db nor anywhere else). Links are planted in the volume:
// one leading out, one dangling towards the outside, and links swapped in between the check and
// the open, for both ways of opening (openat2 and the component walk).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "files/file_access.h"
#include "files/open_beneath.h"
#include "files/volume_paths.h"

namespace fs = std::filesystem;
using qx::files::File;
using qx::files::ResolvedPath;
using qx::files::VolumeResolver;

namespace {

class PathTricks : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qxtricks-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(sys() / "SYSTEM");
        fs::create_directories(root_ / "servers/NTSRV/volumes/SYS/QUORUMIX");
        fs::create_directories(outside());
        std::ofstream(root_ / "servers/ALPHA/directory.db") << "hashes";
        std::ofstream(root_ / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3","volumes":[{"name":"SYS"}]},)"
               R"({"name":"NTSRV","kind":"NT","shares":{"QUORUMIX":"SYS:\\QUORUMIX"}}]})";
        fs::create_directory_symlink(outside(), sys() / "ESCAPE");
        fs::create_symlink(outside() / "PLANTED.LOG", sys() / "SYSTEM" / "DANGLE.LOG");
        fs::create_symlink("/etc/passwd", sys() / "SYSTEM" / "ABSOLUTE.LOG");
        before_ = Listing();
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path sys() const { return root_ / "servers/ALPHA/volumes/SYS"; }
    fs::path outside() const { return root_ / "outside"; }
    // Every entry of the network directory outside the volume folders, and of `outside`, with
    // the sizes of the files (a truncated directory.db shows).
    std::set<std::string> Listing() const {
        std::set<std::string> out;
        for (auto it = fs::recursive_directory_iterator(root_);
             it != fs::recursive_directory_iterator(); ++it) {
            std::string rel = fs::relative(it->path(), root_).string();
            if (rel.find("/volumes/") != std::string::npos) {
                it.disable_recursion_pending();
                continue;
            }
            std::error_code ec;
            out.insert(rel +
                       (it->is_regular_file(ec) ? " " + std::to_string(it->file_size(ec)) : ""));
        }
        return out;
    }
    bool Inside(const fs::path& p) const {
        std::string s = fs::weakly_canonical(p).string(), v = fs::canonical(sys()).string();
        return s.compare(0, v.size(), v) == 0 ||
               s.find(fs::canonical(root_ / "servers/NTSRV/volumes/SYS").string()) == 0;
    }

    fs::path root_;
    std::set<std::string> before_;
};

enum class Want { Refused, Inside };

TEST_F(PathTricks, NoPathLeavesItsVolume) {
    const std::string overlong(5000, 'A');
    struct Case {
        const char* trick;
        std::string path;
        Want want;
    };
    const Case cases[] = {
        {"dot-dot volume", "..:", Want::Refused},
        {"dot-dot volume of a server", "ALPHA/..:", Want::Refused},
        {"dot-dot volume with a file", "..:\\directory.db", Want::Refused},
        {"dot volume", ".:", Want::Refused},
        {"dot volume of a server", "ALPHA/.:", Want::Refused},
        {"dot-dot server", "../SYS:\\X", Want::Refused},
        {"unconfigured folder as volume", "volumes:\\X", Want::Refused},
        {"dot-dot component", "SYS:\\SYSTEM\\..\\..\\directory.db", Want::Refused},
        {"dot components", "SYS:\\.\\SYSTEM\\.\\NEW.LOG", Want::Inside},
        {"absolute host path", "/etc/passwd", Want::Refused},
        {"absolute after the colon", "SYS:/SYSTEM/NEW2.LOG", Want::Inside},
        {"UNC dot-dot share", "\\\\ALPHA\\..\\directory.db", Want::Refused},
        {"UNC dot share", "\\\\ALPHA\\.\\X", Want::Refused},
        {"UNC dot-dot server", "\\\\..\\SYS\\X", Want::Refused},
        {"UNC unknown server", "\\\\OTHER\\SYS\\X", Want::Refused},
        {"UNC share dot-dot", "\\\\NTSRV\\QUORUMIX\\..\\..\\X", Want::Refused},
        {"colon in a component", "SYS:\\SYSTEM\\C:X", Want::Refused},
        {"second colon", "SYS:A:B", Want::Refused},
        {"NUL byte", std::string("SYS:\\SYSTEM\\A\0B", 15), Want::Refused},
        {"overlong component", "SYS:\\SYSTEM\\" + overlong, Want::Refused},
        {"CP437 high bytes", "SYS:\\SYSTEM\\\x81\x84\x94.LOG", Want::Inside},
        {"link out", "SYS:\\ESCAPE\\X.LOG", Want::Refused},
        {"link out, lower case", "sys:\\escape\\x.log", Want::Refused},
        {"dangling link out", "SYS:\\SYSTEM\\DANGLE.LOG", Want::Refused},
        {"absolute link", "SYS:\\SYSTEM\\ABSOLUTE.LOG", Want::Refused},
    };
    VolumeResolver resolver(root_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trick);
        ResolvedPath r = resolver.Resolve(c.path, "ALPHA");
        File created;
        bool opened = r.ok && created.Open(r, File::Mode::CreateTruncate);
        if (c.want == Want::Refused) {
            EXPECT_FALSE(r.ok && opened) << r.hostPath;
            EXPECT_TRUE(r.ok || !r.error.empty());
        } else {
            EXPECT_TRUE(opened) << r.error;
            EXPECT_TRUE(Inside(r.hostPath)) << r.hostPath;
        }
        // Also by the host path, as the callers that only keep that one open it.
        if (r.ok) {
            File byPath;
            if (byPath.Open(r.hostPath, File::Mode::CreateTruncate)) {
                EXPECT_TRUE(Inside(r.hostPath));
            }
        }
        EXPECT_EQ(Listing(), before_);
        EXPECT_TRUE(fs::is_empty(outside()));
    }
}

// The link is made after the path was checked: the open still keeps to the volume, by openat2
// and by the component walk, for the last component and for a directory on the way.
TEST_F(PathTricks, ALinkSwappedInAfterTheCheckIsNotFollowed) {
    VolumeResolver resolver(root_);
    using Opener = int (*)(const fs::path&, const fs::path&, int, mode_t);
    const Opener openers[] = {&qx::files::OpenBeneath, &qx::files::OpenBeneathByWalk};
    for (Opener open : openers) {
        SCOPED_TRACE(open == openers[0] ? "openat2" : "walk");
        fs::create_directories(sys() / "SUB");
        ResolvedPath last = resolver.Resolve("SYS:\\SYSTEM\\SWAP.LOG", "ALPHA");
        ResolvedPath onTheWay = resolver.Resolve("SYS:\\SUB\\METER.LOG", "ALPHA");
        ASSERT_TRUE(last.ok && onTheWay.ok);
        fs::create_symlink(outside() / "SWAP.LOG", sys() / "SYSTEM" / "SWAP.LOG");
        fs::remove(sys() / "SUB");
        fs::create_directory_symlink(outside(), sys() / "SUB");
        for (const ResolvedPath* r : {&last, &onTheWay}) {
            int fd = open(r->root, r->relative, O_RDWR | O_CREAT | O_TRUNC, 0644);
            EXPECT_LT(fd, 0) << r->hostPath;
            if (fd >= 0) close(fd);
        }
        File file;
        EXPECT_FALSE(file.Open(last, File::Mode::CreateTruncate));
        EXPECT_TRUE(fs::is_empty(outside()));
        fs::remove(sys() / "SYSTEM" / "SWAP.LOG");
        fs::remove(sys() / "SUB");
    }
    // Links that stay inside the volume (relative ones) are still followed by openat2.
    fs::create_directory_symlink("SYSTEM", sys() / "ALIAS");
    ResolvedPath alias = resolver.Resolve("SYS:\\ALIAS\\VIA.LOG", "ALPHA");
    ASSERT_TRUE(alias.ok) << alias.error;
    int fd = qx::files::OpenBeneath(alias.root, alias.relative, O_RDWR | O_CREAT, 0644);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    EXPECT_TRUE(fs::exists(sys() / "SYSTEM" / "VIA.LOG"));
}

}  // namespace
