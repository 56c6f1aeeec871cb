// Every service library is loaded by name as the console loads it, every entry its header
// declares is resolved with dlsym, and a few are called through the header's signatures.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qxnt.h"
#include "qxnw.h"
#include "support/header_entries.h"

namespace {

using qx::netware::testing::EntriesDeclaredIn;

// The argument may include a subdirectory, as "incomplete/libqxnw_nogetos.so" does.
std::string Bin(const std::string& file) { return std::string(QX_BIN_DIR) + "/" + file; }

// Points the libraries at a network that does not exist, in a private configuration and
// runtime directory, so nothing of the user's is touched.
class Workstation : public ::testing::Environment {
public:
    // Runs before the first test, and the libraries are loaded only inside test bodies, so these
    // variables are in place before any library code can read them.
    void SetUp() override {
        // The process ID keeps test programs running at the same time out of each other's
        // directories.
        root_ =
            std::filesystem::temp_directory_path() / ("qxlibs-exports-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "run");
        // This path is deliberately never created, unlike the two directories above; creating it
        // would undo the premise of the tests that expect no network.
        setenv("QX_NETWORK", (root_ / "no-network").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        // Removed, not replaced, so a value inherited from the developer's shell cannot influence
        // the results.
        unsetenv("QX_REQUESTER");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

private:
    std::filesystem::path root_;
};
// The initialiser runs before main starts the tests, which is what registers the environment in
// time. GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const kWorkstation = ::testing::AddGlobalTestEnvironment(new Workstation);

// Holds one loaded library for the length of a test. Pointers obtained from Entry or Function are
// valid only while this object lives, because the destructor unloads the library.
class Library {
public:
    // RTLD_NOW makes an unresolved function reference fail the load instead of a later call.
    // RTLD_LOCAL keeps the symbols private, which matters because several of the tested libraries
    // export the same names.
    explicit Library(const std::string& path)
        : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    bool Loaded() const { return handle_ != nullptr; }
    // Check Loaded first: with glibc a null handle means the default search scope, so a lookup
    // after a failed load could find a symbol from somewhere else.
    void* Entry(const std::string& name) const { return dlsym(handle_, name.c_str()); }
    // F is a function type such as decltype(NW_WordSwap). decltype does not evaluate its operand,
    // so the header's signature is used without linking this program against the library.
    template <class F>
    F* Function(const char* name) const {
        return reinterpret_cast<F*>(Entry(name));
    }
    // Keeps the order of the input, so the result can be compared directly with an expected list;
    // an empty result means that every name resolved.
    std::vector<std::string> Missing(const std::vector<std::string>& names) const {
        std::vector<std::string> missing;
        for (const auto& n : names)
            if (!Entry(n)) missing.push_back(n);
        return missing;
    }

private:
    void* handle_;
};

std::vector<std::string> NetWareEntries() { return EntriesDeclaredIn(QXNW_HEADER, "QXNW_EXPORT"); }
std::vector<std::string> NtEntries() { return EntriesDeclaredIn(QXNT_HEADER, "QXNT_EXPORT"); }

TEST(HeaderEntries, ReadsEveryDeclarationOfTheHeaders) {
    // Guards the tests below: if the header reader returned too few names, or none, Missing would
    // have nothing to report and EveryEntry would pass without checking anything. The totals must
    // be updated whenever an entry is added to or removed from a header.
    auto nw = NetWareEntries();
    // 109 functions and the edition marker.
    EXPECT_EQ(nw.size(), 110u);
    // These names differ in kind: the marker is a character array and not a function, and
    // NW_Llocaleconv returns a pointer where most entries return a code.
    EXPECT_NE(std::find(nw.begin(), nw.end(), "NW_DLL_VERSION"), nw.end());
    EXPECT_NE(std::find(nw.begin(), nw.end(), "NW_DSGetPartitionInfo"), nw.end());
    EXPECT_NE(std::find(nw.begin(), nw.end(), "NW_Llocaleconv"), nw.end());
    EXPECT_EQ(NtEntries().size(), 25u);
}

struct LibraryCase {
    std::string file;
    // A function and not a finished list, so the header is read when the test runs and not while
    // the parameters are being set up.
    std::vector<std::string> (*entries)();
    std::vector<std::string> expectedMissing;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LibraryCase; failures then show the file name instead of raw bytes.
void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.file; }

class EveryEntry : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(EveryEntry, ResolvesAllButTheDeliberatelyMissing) {
    const LibraryCase& c = GetParam();
    Library lib(Bin(c.file));
    ASSERT_TRUE(lib.Loaded()) << c.file << ": " << dlerror();
    // Equality works both ways: an entry that disappears fails the test, and so does a
    // deliberately missing one that turns up again.
    EXPECT_EQ(lib.Missing(c.entries()), c.expectedMissing) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, EveryEntry,
    ::testing::Values(
        LibraryCase{"libqxnw.so", NetWareEntries, {}}, LibraryCase{"libqxdll16.so", NtEntries, {}},
        LibraryCase{"libqxnt16.so", NtEntries, {}},
        LibraryCase{"incomplete/libqxnw_nogetos.so", NetWareEntries, {"NW_GetOSVersionInfo"}},
        LibraryCase{"incomplete/libqxnw_noversion.so", NetWareEntries, {"NW_DLL_VERSION"}}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) {
        // "incomplete/libqxnw_nogetos.so" -> "qxnw_nogetos"
        std::string name = info.param.file;
        // Without a slash, rfind gives npos and the name is kept from position 0.
        name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
        // Cuts the three characters of "lib" and the three of ".so": "libqxnw_nogetos.so" has 18
        // characters, so 12 are kept from position 3. The path itself would not do, since test
        // names may not contain slashes or dots.
        return name.substr(3, name.size() - 6);
    });

TEST(NetWareLibrary, LocalEntriesAnswerThroughTheHeaderSignatures) {
    Library lib(Bin("libqxnw.so"));
    ASSERT_TRUE(lib.Loaded());
    // The bytes 29 0C become 0C 29; in the next check 0A 00 00 01 becomes 01 00 00 0A.
    EXPECT_EQ(lib.Function<decltype(NW_WordSwap)>("NW_WordSwap")(0x290C), 0x0C29);
    EXPECT_EQ(lib.Function<decltype(NW_LongSwap)>("NW_LongSwap")(0x0A000001u), 0x0100000Au);
    NWLConv conv;
    // A non-zero fill ensures that the values and string terminators checked below were really
    // written by the library.
    std::memset(&conv, 0x55, sizeof conv);
    EXPECT_EQ(lib.Function<decltype(NW_Llocaleconv)>("NW_Llocaleconv")(&conv), &conv);
    EXPECT_STREQ(conv.decimalPoint, ".");
    EXPECT_EQ(conv.codePage, 437);
    // For data, dlsym gives the address of the array itself, so the result is used as the text and
    // not as a pointer to it.
    auto* version = static_cast<const char*>(lib.Entry("NW_DLL_VERSION"));
    ASSERT_NE(version, nullptr);
    EXPECT_GT(std::strlen(version), 0u);
}

TEST(NetWareLibrary, WithoutANetworkEveryCallFailsWithACode) {
    Library lib(Bin("libqxnw.so"));
    ASSERT_TRUE(lib.Loaded());
    // Starts at 99 so that the later check for 0 proves the output was cleared on failure.
    uint16_t conn = 99;
    EXPECT_EQ(lib.Function<decltype(NW_GetDefaultConnectionID)>("NW_GetDefaultConnectionID")(&conn),
              NWCC_NO_DEFAULT);
    EXPECT_EQ(conn, 0);
    EXPECT_EQ(
        lib.Function<decltype(NW_AttachToFileServer)>("NW_AttachToFileServer")("ALPHA", 0, &conn),
        NWCC_SERVER_UNKNOWN);
    uint8_t data[128], more = 0, flags = 0;
    EXPECT_EQ(lib.Function<decltype(NW_ReadPropertyValue)>("NW_ReadPropertyValue")(
                  1, "QUORUMIX_ADMIN", 0x2096, "METER_PATH", 1, data, &more, &flags),
              NWCC_FAILURE);
    EXPECT_EQ(lib.Function<decltype(NW_IsDSServer)>("NW_IsDSServer")(1, nullptr), 0);
    uint32_t task = 0;
    // 0xFF is the code the IPX entries use for an unavailable network.
    EXPECT_EQ(lib.Function<decltype(IPX_Initialize)>("IPX_Initialize")(&task, 20, 576), 0xFF);
}

// Mostly asks for any code other than 0, because the point is that each call returns instead of
// crashing. NW_Llocaleconv has no code to give and returns null.
TEST(NetWareLibrary, NullPointersAreRefusedNotFollowed) {
    Library lib(Bin("libqxnw.so"));
    ASSERT_TRUE(lib.Loaded());
    uint8_t more = 0, flags = 0;
    EXPECT_NE(lib.Function<decltype(NW_ReadPropertyValue)>("NW_ReadPropertyValue")(
                  1, "QUORUMIX_ADMIN", 0x2096, "METER_PATH", 1, nullptr, &more, &flags),
              0);
    EXPECT_NE(
        lib.Function<decltype(NW_CreateObject)>("NW_CreateObject")(1, nullptr, 0x290C, 0, 0x31), 0);
    EXPECT_NE(
        lib.Function<decltype(NW_GetDefaultConnectionID)>("NW_GetDefaultConnectionID")(nullptr), 0);
    EXPECT_NE(lib.Function<decltype(NW_Request)>("NW_Request")(1, 200, 1, nullptr, 0, nullptr), 0);
    EXPECT_EQ(lib.Function<decltype(NW_Llocaleconv)>("NW_Llocaleconv")(nullptr), nullptr);
    EXPECT_NE(lib.Function<decltype(IPX_ListenForPacket)>("IPX_ListenForPacket")(0, nullptr), 0);
}

// Collects what a library reports through a list callback. Add is static so that it fits a plain
// function pointer, and the context argument leads back to the object.
struct Listed {
    std::vector<std::string> entries;
    static int Add(void* context, const char* text) {
        static_cast<Listed*>(context)->entries.emplace_back(text);
        return 0;
    }
};

// Only the NT edition answers the list reads; neither touches a list that is not one.
TEST(NtLibrary, OnlyTheNtEditionAnswersTheListReads) {
    for (const char* file : {"libqxdll16.so", "libqxnt16.so"}) {
        Library lib(Bin(file));
        ASSERT_TRUE(lib.Loaded()) << file;
        auto* read = lib.Function<decltype(REG_ReadPropertyValue)>("REG_ReadPropertyValue");
        Listed listed;
        // Only the marker is wrong. The callback and context are valid, so a library that ignored
        // the marker would add to listed and be caught by the check below.
        QxListWindow notAList{0, &listed, &Listed::Add};
        uint8_t data[128] = {}, more = 0, flags = 0;
        EXPECT_EQ(read(reinterpret_cast<const char*>(&notAList), REG_TYPE_NETWORK_LIST, "", 254,
                       data, &more, &flags),
                  REG_INVALID_PARAMETER)
            << file;
        EXPECT_TRUE(listed.entries.empty());
    }
    Library dll16(Bin("libqxdll16.so"));
    Listed listed;
    // Here the marker is right, so the refusal must come from the edition and not from a malformed
    // list.
    QxListWindow list{QXLIST_MAGIC, &listed, &Listed::Add};
    uint8_t data[128] = {}, more = 0, flags = 0;
    EXPECT_EQ(dll16.Function<decltype(REG_ReadPropertyValue)>("REG_ReadPropertyValue")(
                  reinterpret_cast<const char*>(&list), REG_TYPE_NETWORK_LIST, "", 254, data, &more,
                  &flags),
              REG_INVALID_PARAMETER);
}

TEST(NtLibrary, TheLogonFormsAndTheMachineName) {
    Library lib(Bin("libqxnt16.so"));
    ASSERT_TRUE(lib.Loaded());
    char in[] = "a";
    char out[48];
    // The buffer starts without any terminator, so a length below 48 shows that the library wrote
    // one inside it.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(lib.Function<decltype(CallTestFunc)>("CallTestFunc")(in, out), REG_OK);
    EXPECT_LT(std::strlen(out), sizeof out);
    EXPECT_EQ(lib.Function<decltype(CallTestFunc)>("CallTestFunc")(nullptr, out),
              REG_INVALID_PARAMETER);
    EXPECT_EQ(lib.Function<decltype(REG_Init)>("REG_Init")(nullptr), REG_INVALID_PARAMETER);
}

}  // namespace
