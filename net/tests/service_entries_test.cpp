// The stub tables and the loader's handling of absent libraries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "net/library_loader.h"
#include "net/service_entries.h"
#include "net/testing/recorders.h"

namespace qx::net {
namespace {

// The macro lists of entry names expand to one check per entry, so an entry added to a list is
// covered without touching this test. The checking macro is defined twice because its body names
// the table, first nw and then nt.
TEST(StubEntries, EveryEntryIsFilled) {
    NetWareEntries nw = StubNetWareEntries();
    NtEntries nt = StubNtEntries();
#define QX_EXPECT_FILLED(name) EXPECT_NE(nw.name, nullptr) << #name;
    QX_NETWARE_ENTRIES(QX_EXPECT_FILLED)
#undef QX_EXPECT_FILLED
#define QX_EXPECT_FILLED(name) EXPECT_NE(nt.name, nullptr) << #name;
    QX_NT_ENTRIES(QX_EXPECT_FILLED)
#undef QX_EXPECT_FILLED
}

// The output arguments hold marker values (77 and a first byte of 1) before each call, so a stub
// that wrote to them would be caught as well as one with a wrong answer. The entry that returns a
// pointer answers null instead of 255.
TEST(StubEntries, AnswerNotOfferedAndTouchNothing) {
    NetWareEntries nw = StubNetWareEntries();
    NtEntries nt = StubNtEntries();
    uint16_t conn = 77;
    EXPECT_EQ(nw.NW_GetDefaultConnectionID(&conn), 255);
    EXPECT_EQ(conn, 77);
    uint8_t data[128] = {1};
    EXPECT_EQ(nw.NW_ReadPropertyValue(1, "X", 0x290C, "P", 1, data, nullptr, nullptr), 255);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(nw.IPX_RelinquishControl(), 255);
    EXPECT_EQ(nw.NW_Llocaleconv(nullptr), nullptr);
    // GetMSNet and GetMSUsers stubs take all their arguments.
    char work[256] = {};
    EXPECT_EQ(nt.GetMSNet(0, nullptr, "", 1, work), 255);
    EXPECT_EQ(nt.GetMSUsers("\\\\NT1", nullptr, 1, work), 255);
    char server[8] = "NT1";
    EXPECT_EQ(nt.REG_Init(server), 255);
}

// Unlike the other stubs checked here, the swaps do real work: they reverse the bytes, so 0x290C
// becomes 0x0C29 and a second swap gives the first value back.
TEST(StubEntries, ByteReversalStandsInForTheSwaps) {
    NetWareEntries nw = StubNetWareEntries();
    EXPECT_EQ(nw.NW_LongSwap(0x12345678u), 0x78563412u);
    EXPECT_EQ(nw.NW_WordSwap(0x290C), 0x0C29);
    EXPECT_EQ(nw.NW_WordSwap(nw.NW_WordSwap(0xABCD)), 0xABCD);
}

TEST(LibraryLoader, EmptyDirectoryLoadsNothingAndShowsNothing) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/qx-no-libraries-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    testing::RecordingMessageBoxes boxes;
    ServiceLibraries libraries;
    libraries.Load(dir.string(), boxes);
    EXPECT_FALSE(libraries.NetWareLoaded());
    EXPECT_FALSE(libraries.NtLoaded());
    EXPECT_FALSE(libraries.NtLibraryIsNtVariant());
    EXPECT_TRUE(libraries.LocalMachineName().empty());
    EXPECT_TRUE(boxes.shown.empty());
    // With nothing loaded, both tables can still be called and answer as the stubs do.
    EXPECT_EQ(libraries.nw().NW_WordSwap(0x0102), 0x0201);
    EXPECT_EQ(libraries.nt().REG_DeInit(), 255);
    std::filesystem::remove_all(dir);
}

TEST(LibraryLoader, DirectoryFromEnvironmentComesFirst) {
    ::setenv(kLibraryDirVariable, "/some/where", 1);
    EXPECT_EQ(LibraryDirectory(), "/some/where");
    ::unsetenv(kLibraryDirVariable);
    // With the variable gone, the directory of the running executable is expected, found through
    // Linux's /proc link.
    EXPECT_EQ(LibraryDirectory(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace qx::net
