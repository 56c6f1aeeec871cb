// Loading the real service libraries, and the deliberately incomplete builds of the NetWare
// library, from a directory of their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "net/library_loader.h"
#include "net/testing/recorders.h"

namespace qx::net {
namespace {

namespace fs = std::filesystem;

// The directory the build puts the libraries in: beside this test program.
fs::path BuildDirectory() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A temporary library directory holding links to chosen builds under the names the console
// loads.
class LibraryLoading : public ::testing::Test {
protected:
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal. Each test gets a directory of its own, and links made by one
    // test cannot influence the next.
    LibraryLoading() {
        char pattern[] = "/tmp/qx-libdir-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    // remove_all deletes the symbolic links themselves and does not follow them, so the built
    // libraries stay where they are.
    ~LibraryLoading() override { fs::remove_all(dir); }

    // `built` is relative to the build directory and may name a subdirectory. create_symlink
    // throws if `loadedAs` already exists, so a test can link each name once.
    void Link(const fs::path& built, const char* loadedAs) {
        fs::create_symlink(BuildDirectory() / built, dir / loadedAs);
    }

    fs::path dir;
    testing::RecordingMessageBoxes boxes;
    ServiceLibraries libraries;
};

// The expected machine name is the host name up to its first dot, in upper case and at most 47
// characters long: "node7.lab" becomes "NODE7". Without a dot, find returns npos and substr keeps
// the whole name.
std::string ShortHostName() {
    char host[256] = {};
    // The last byte is held back and stays zero, so a truncated host name still ends properly.
    gethostname(host, sizeof host - 1);
    std::string name(host);
    name = name.substr(0, name.find('.'));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.substr(0, 47);
}

TEST_F(LibraryLoading, CompleteLibrariesLoadWithEveryEntry) {
    libraries.Load(BuildDirectory().string(), boxes);
    EXPECT_TRUE(libraries.NetWareLoaded());
    EXPECT_TRUE(libraries.NtLoaded());
    EXPECT_FALSE(libraries.NtLibraryIsNtVariant());  // libqxdll16.so comes first
    EXPECT_TRUE(libraries.MissingEntries().empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(libraries.LocalMachineName(), ShortHostName());
    EXPECT_EQ(libraries.nw().NW_WordSwap(0x290C), 0x0C29);
    libraries.FreeAll();
    EXPECT_FALSE(libraries.NetWareLoaded());
    // After FreeAll the entry can still be called and answers 255, as it does when the library was
    // not loaded.
    EXPECT_EQ(libraries.nw().NW_GetOSVersionInfo(1, nullptr), 255);
}

// One missing entry does not reject the library: it counts as loaded, a single warning appears,
// and the missing entry answers 255 in place of a real result.
TEST_F(LibraryLoading, NetWareLibraryWithoutOsVersionInfo) {
    Link("incomplete/libqxnw_nogetos.so", kNetWareLibraryFile);
    libraries.Load(dir.string(), boxes);
    ASSERT_TRUE(libraries.NetWareLoaded());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Your QXNWDLL.DLL is out of date, please update to April 1997 edition or later.");
    EXPECT_EQ(boxes.shown[0].caption, "QUORUMIX ERROR");
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(libraries.MissingEntries(), std::vector<std::string>{"NW_GetOSVersionInfo"});
    uint8_t info[128] = {};
    EXPECT_EQ(libraries.nw().NW_GetOSVersionInfo(1, info), 255);
}

TEST_F(LibraryLoading, NetWareLibraryWithoutEditionMarker) {
    Link("incomplete/libqxnw_noversion.so", kNetWareLibraryFile);
    libraries.Load(dir.string(), boxes);
    ASSERT_TRUE(libraries.NetWareLoaded());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Your QXNWDLL.DLL is OUT of date, Please Update.");
    EXPECT_EQ(boxes.shown[0].caption, "QUORUMIX");
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);
}

// With no NetWare library in the directory the load stays silent. Only the NT side is loaded, and
// it is recognised as the NT variant.
TEST_F(LibraryLoading, OnlyTheNtVariant) {
    Link("libqxnt16.so", kNtVariantLibraryFile);
    libraries.Load(dir.string(), boxes);
    EXPECT_FALSE(libraries.NetWareLoaded());
    EXPECT_TRUE(libraries.NtLoaded());
    EXPECT_TRUE(libraries.NtLibraryIsNtVariant());
    EXPECT_TRUE(boxes.shown.empty());
    // Without the NetWare library the console reverses the bytes itself.
    EXPECT_EQ(libraries.nw().NW_LongSwap(0x11223344u), 0x44332211u);
    uint16_t conn = 0;
    EXPECT_EQ(libraries.nw().NW_GetDefaultConnectionID(&conn), 255);
}

}  // namespace
}  // namespace qx::net
