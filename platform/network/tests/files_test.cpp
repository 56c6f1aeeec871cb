// Files: searches, information, erase, directories, Macintosh names — and every path confined to
// its volume.
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

#include "network/network_admin.h"
#include "network/volume_path.h"
#include "qxnw.h"
#include "server_store.h"
#include "support.h"

namespace qx::network::testing {
namespace {

namespace fs = std::filesystem;

// Runs the client's file calls against a real folder tree in a temporary directory and checks both
// the returned codes and what is left on disk. SetUp lays out volume SYS of server ALPHA with
// known files, puts one file outside the volume and a link that leads there, and logs in; the
// tests then share that client and connection. Tests that need a second server log in to DELTA
// through the same client. The path resolvers and SetMacintoshName are called directly, since they
// take the network's folder instead of a connection.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path());
        sys_ = VolumeFolder(dir_.Path(), "ALPHA", "SYS");
        fs::create_directories(sys_ / "QXLOG");
        std::ofstream(sys_ / "QXLOG" / "METER.LOG") << "0123456789";
        std::ofstream(sys_ / "QXLOG" / "METER.001") << "abc";
        std::ofstream(sys_ / "QXLOG" / "NOTES.TXT") << "n";
        std::ofstream(dir_.Path() / "outside.txt") << "secret";
        // The link points at the folder that holds outside.txt, so SYS:ESCAPE\outside.txt would
        // reach a file that really exists if links were followed. A refusal therefore cannot be
        // put down to a missing target.
        fs::create_symlink(dir_.Path(), sys_ / "ESCAPE");
        client_ = Embedded(dir_.Path());
        conn_ = LoginAs(*client_, "ALPHA", "SUPERVISOR", "");
    }

    // Collects names until FileSearchContinue returns anything but 0, so an error in mid-search
    // looks like the end of the list. A failed start gives a marker name instead of an empty
    // vector, so that it cannot pass for a search without matches.
    std::vector<std::string> Search(const std::string& path, const std::string& pattern,
                                    uint8_t attrs = 0) {
        SearchContext ctx;
        std::vector<std::string> names;
        if (client_->FileSearchInitialize(conn_, 0, path, &ctx, nullptr) != 0)
            return {"<init failed>"};
        FileEntry e;
        while (client_->FileSearchContinue(conn_, &ctx, attrs, pattern, &e) == 0)
            names.push_back(e.name);
        return names;
    }

    // Members are destroyed in reverse order, so the client goes before the folder it works on is
    // removed.
    TempDir dir_;
    fs::path sys_;
    std::unique_ptr<Client> client_;
    ConnId conn_ = 0;
};

TEST_F(FilesTest, SearchFindsFilesByPatternWithDateAndSize) {
    // The vectors are compared in order: METER.001 must come before METER.LOG although SetUp
    // creates them the other way round.
    EXPECT_EQ(Search("SYS:QXLOG", "METER.*"), (std::vector<std::string>{"METER.001", "METER.LOG"}));
    EXPECT_EQ(Search("sys:\\qxlog", "*.*"),
              (std::vector<std::string>{"METER.001", "METER.LOG", "NOTES.TXT"}));
    EXPECT_TRUE(Search("SYS:", "*.*").empty());  // only directories there
    EXPECT_EQ(Search("SYS:", "*", 0x10),
              (std::vector<std::string>{"QXLOG", "SYSTEM"}));  // directories on request
    uint16_t seq = 0xFFFF;
    FileEntry e;
    ASSERT_EQ(client_->ScanFileInformation(conn_, 0, "SYS:QXLOG\\METER.LOG", 0, &seq, &e), 0);
    EXPECT_EQ(e.size, 10u);
    EXPECT_NE(e.lastWriteDate, 0);
    // The scan takes seq by pointer and may have moved it on, so it is put back to the start value
    // before another scan begins.
    seq = 0xFFFF;
    ASSERT_EQ(client_->ScanDirectoryInformation(conn_, 0, "SYS:QXLOG", &seq, &e), 0);
    // Only the directory bit is compared, which leaves the entry free to carry other attributes.
    EXPECT_EQ(e.attributes & 0x10, 0x10);
}

TEST_F(FilesTest, EraseAndCreateDirectory) {
    // The pattern takes METER.001 but not METER.LOG, whose extension does not begin with 0; the
    // two checks that follow prove both halves.
    ASSERT_EQ(client_->EraseFiles(conn_, 0, "SYS:QXLOG\\METER.0*", 0), 0);
    EXPECT_FALSE(fs::exists(sys_ / "QXLOG" / "METER.001"));
    EXPECT_TRUE(fs::exists(sys_ / "QXLOG" / "METER.LOG"));
    // A pattern that matches nothing is an error with its own code, not a success that erased no
    // files.
    EXPECT_EQ(client_->EraseFiles(conn_, 0, "SYS:QXLOG\\NONE.*", 0), NWCC_NO_FILES_FOUND);
    ASSERT_EQ(client_->CreateDirectory(conn_, 0, "SYS:QXLOG\\ARCHIVE", 0xFF), 0);
    EXPECT_TRUE(fs::is_directory(sys_ / "QXLOG" / "ARCHIVE"));
    EXPECT_NE(client_->CreateDirectory(conn_, 0, "SYS:QXLOG\\ARCHIVE", 0xFF), 0);
    // A missing parent is not created on the way: NOPE does not exist, so SUB is refused.
    EXPECT_EQ(client_->CreateDirectory(conn_, 0, "SYS:NOPE\\SUB", 0xFF), NWCC_INVALID_PATH);
}

// Every file entry refuses paths that leave the volume.
TEST_F(FilesTest, EveryPathStaysInsideItsVolume) {
    // Covers climbing with either slash, links, an unknown volume and a path without a volume.
    // SYS:QXLOG\..\.. goes one level down and two up, so it ends one level above the volume's
    // root.
    const std::vector<std::string> escapes = {
        "SYS:..\\..\\..",      "SYS:QXLOG\\..\\..",
        "SYS:ESCAPE",          "SYS:ESCAPE\\outside.txt",
        "SYS:/../outside.txt", "NOVOL:QXLOG",
        "/etc/passwd",         "SYS:QXLOG\\..\\..\\..\\outside.txt",
    };
    for (const auto& path : escapes) {
        SearchContext ctx;
        uint16_t seq = 0xFFFF;
        FileEntry e;
        uint32_t entry = 0;
        EXPECT_NE(client_->FileSearchInitialize(conn_, 0, path, &ctx, nullptr), 0) << path;
        EXPECT_NE(client_->ScanFileInformation(conn_, 0, path, 0xFF, &seq, &e), 0) << path;
        seq = 0xFFFF;
        EXPECT_NE(client_->ScanDirectoryInformation(conn_, 0, path, &seq, &e), 0) << path;
        EXPECT_NE(client_->EraseFiles(conn_, 0, path, 0xFF), 0) << path;
        // With NEW appended, the refused path becomes the parent, so this checks that nothing can
        // be created beneath it.
        EXPECT_NE(client_->CreateDirectory(conn_, 0, path + "\\NEW", 0xFF), 0) << path;
        EXPECT_NE(client_->AfpGetEntryID(conn_, 0, path, &entry), 0) << path;
        fs::path resolved;
        EXPECT_NE(ResolveVolumePath(dir_.Path().string(), "ALPHA", path, &resolved), 0) << path;
    }
    EXPECT_TRUE(fs::exists(dir_.Path() / "outside.txt"));
    // The link leading out is not listed either, and search patterns cannot climb.
    EXPECT_EQ(Search("SYS:", "*", 0x10), (std::vector<std::string>{"QXLOG", "SYSTEM"}));
    // The folder itself is valid and the search opens; only the pattern tries to climb. Checking
    // the path when a search starts is therefore not enough, FileSearchContinue has to check its
    // pattern too.
    SearchContext ctx;
    ASSERT_EQ(client_->FileSearchInitialize(conn_, 0, "SYS:QXLOG", &ctx, nullptr), 0);
    FileEntry e;
    EXPECT_NE(client_->FileSearchContinue(conn_, &ctx, 0xFF, "..\\*", &e), 0);
}

// A file search opened on a logged-in connection goes on only there: not after a logout, not
// through a connection to another server.
TEST_F(FilesTest, ASearchGoesOnOnlyOnItsLoggedInConnection) {
    ConnId delta = LoginAs(*client_, "DELTA", "SUPERVISOR", "");
    FileEntry e;
    SearchContext ctx;
    ASSERT_EQ(client_->FileSearchInitialize(conn_, 0, "SYS:QXLOG", &ctx, nullptr), 0);
    // The context is tried on the wrong server first and on its own connection next. The success
    // there shows that the context was good and that the refusal was due to the connection.
    EXPECT_EQ(client_->FileSearchContinue(delta, &ctx, 0, "*", &e), NWCC_INVALID_PATH);
    ASSERT_EQ(client_->FileSearchContinue(conn_, &ctx, 0, "*", &e), 0);
    ASSERT_EQ(client_->Logout(conn_), 0);
    // QXLOG holds three files and only one has been read, so this is not the end of the list but
    // the effect of the logout.
    EXPECT_EQ(client_->FileSearchContinue(conn_, &ctx, 0, "*", &e), NWCC_INVALID_PATH);
}

TEST_F(FilesTest, ResolveVolumePathFindsTheFileOnDisk) {
    fs::path p;
    ASSERT_EQ(ResolveVolumePath(dir_.Path().string(), "ALPHA", "SYS:\\QXLOG\\METER.LOG", &p), 0);
    EXPECT_EQ(fs::canonical(p), fs::canonical(sys_ / "QXLOG" / "METER.LOG"));
    // Server, volume and folder match whatever their case, and the result has the folder's
    // spelling on disk. Only the parent is compared, because new.dat does not exist and has no
    // spelling to match.
    ASSERT_EQ(ResolveVolumePath(dir_.Path().string(), "alpha", "sys:qxlog/new.dat", &p),
              0);  // need not exist
    EXPECT_EQ(p.parent_path(), sys_ / "QXLOG");
    EXPECT_EQ(ResolveVolumePath(dir_.Path().string(), "NOSUCH", "SYS:\\X", &p),
              NWCC_SERVER_UNKNOWN);
    fs::create_directories(VolumeFolder(dir_.Path(), "CHARLIE", "SYS") / "QUORUMIX");
    // The share name alone leads to the folder of that name on volume SYS, again without regard to
    // case. Only the folder was created here, so METER.LOG need not exist.
    ASSERT_EQ(ResolveSharePath(dir_.Path().string(), "CHARLIE", "quorumix", "METER.LOG", &p), 0);
    EXPECT_EQ(p, VolumeFolder(dir_.Path(), "CHARLIE", "SYS") / "QUORUMIX" / "METER.LOG");
    EXPECT_EQ(ResolveSharePath(dir_.Path().string(), "CHARLIE", "QUORUMIX", "..\\..", &p),
              NWCC_INVALID_PATH);
}

TEST_F(FilesTest, VolumesAndMacintoshNameSpace) {
    ConnId delta = LoginAs(*client_, "DELTA", "SUPERVISOR", "");
    std::string name;
    ASSERT_EQ(client_->GetVolumeName(delta, 1, &name), 0);
    EXPECT_EQ(name, "MAC");
    // Volume numbers start at 0, so DELTA's two volumes are 0 and 1, and 2 is the first number
    // without a volume.
    EXPECT_NE(client_->GetVolumeName(delta, 2, &name), 0);
    uint16_t vol = 0;
    ASSERT_EQ(client_->GetVolumeNumber(delta, "mac", &vol), 0);
    EXPECT_EQ(vol, 1);
    EXPECT_FALSE(client_->AfpSupported(delta, 0));
    EXPECT_TRUE(client_->AfpSupported(delta, 1));
    fs::path mac = VolumeFolder(dir_.Path(), "DELTA", "MAC");
    fs::create_directories(mac / "APPS");
    std::ofstream(mac / "APPS" / "WORD") << "word";
    uint32_t id = 0;
    ASSERT_EQ(client_->AfpGetEntryID(delta, 0, "MAC:APPS\\WORD", &id), 0);
    uint32_t again = 0;
    // Another spelling of the same file must give the same entry ID, or callers would take one
    // file for two.
    ASSERT_EQ(client_->AfpGetEntryID(delta, 0, "MAC:apps\\word", &again), 0);
    EXPECT_EQ(id, again);
    AfpInfo info;
    ASSERT_EQ(client_->AfpGetFileInformation(delta, 1, id, 0xFFFF, "", &info), 0);
    // No Macintosh name has been set for this file, so its name on disk serves as the long name.
    // The data fork length is the four bytes written above.
    EXPECT_EQ(info.longName, "WORD");
    EXPECT_EQ(info.dataForkLength, 4u);
    EXPECT_EQ(client_->AfpGetEntryID(delta, 0, "SYS:SYSTEM", &id),
              0x89BF);  // not a Macintosh volume
    ParsedPath parsed;
    ASSERT_EQ(client_->ParsePath("DELTA/MAC:APPS\\WORD", &parsed), 0);
    EXPECT_EQ(parsed.server, "DELTA");
    // The server name in the path is turned into the connection already logged in to it. The
    // volume comes back without its colon and the directory path without the volume.
    EXPECT_EQ(parsed.conn, delta);
    EXPECT_EQ(parsed.volume, "MAC");
    EXPECT_EQ(parsed.dirPath, "APPS\\WORD");
}

// Every file entry of the library against the tricks that would leave the volume: each is
// refused and nothing outside the volume is seen, erased or created; as a table of entries x
// paths. Links: one leading out (ESCAPE), one dangling towards the outside (TRAP\DANGLE).
TEST_F(FilesTest, NoFileEntryLeavesItsVolume) {
    fs::create_directories(sys_ / "TRAP");
    // The link's target does not exist. A call that created something through it would add
    // made-outside to the listing, where the comparison would show it.
    fs::create_symlink(dir_.Path() / "made-outside", sys_ / "TRAP" / "DANGLE");
    std::ofstream(ServerFolder(dir_.Path(), "ALPHA") / "KEEP.TXT") << "k";
    // Lists the relative paths of everything except folders named volumes and their contents, so
    // changes inside volumes do not count. Recursion must be switched off before the loop's
    // increment, which would otherwise descend into the folder. Names are compared, not contents.
    auto outsideListing = [&] {
        std::set<std::string> out;
        for (auto it = fs::recursive_directory_iterator(dir_.Path());
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path().filename() == "volumes") {
                it.disable_recursion_pending();
                continue;
            }
            out.insert(fs::relative(it->path(), dir_.Path()).string());
        }
        return out;
    };
    const auto before = outsideListing();
    // The prefix and 5000 letters make a path of 5005 characters.
    const std::string overlong = "SYS:\\" + std::string(5000, 'A');
    // The string with a zero byte is built with an explicit length, because a plain literal would
    // end at SYS:QX and lose the part under test. The last path is well formed but names BRAVO
    // while the connection is to ALPHA.
    const std::vector<std::string> tricks = {
        "..:",
        "ALPHA/..:",
        ".:",
        "ALPHA/.:",
        "SYS:..",
        "SYS:\\..\\..",
        "SYS:QXLOG\\..\\..\\..",
        "/etc",
        "\\\\ALPHA\\..\\X",
        "SYS:A:B",
        std::string("SYS:QX\0LOG", 11),
        overlong,
        "SYS:ESCAPE",
        "SYS:ESCAPE\\servers",
        "SYS:TRAP\\DANGLE",
        "SYS:TRAP\\DANGLE\\NEW",
        "BRAVO/SYS:QXLOG",
    };
    // Reduces every call to a path in and a code out, so that one loop can drive them all.
    struct Entry {
        const char* name;
        std::function<Code(const std::string&)> call;
    };
    const std::vector<Entry> entries = {
        {"FileSearchInitialize",
         [&](const std::string& p) {
             SearchContext ctx;
             return client_->FileSearchInitialize(conn_, 0, p, &ctx, nullptr);
         }},
        {"ScanFileInformation",
         [&](const std::string& p) {
             uint16_t seq = 0xFFFF;
             FileEntry e;
             // The appended pattern makes the trick the folder to be scanned instead of the name
             // looked for.
             return client_->ScanFileInformation(conn_, 0, p + "\\*", 0, &seq, &e);
         }},
        {"ScanDirectoryInformation",
         [&](const std::string& p) {
             uint16_t seq = 0xFFFF;
             FileEntry e;
             return client_->ScanDirectoryInformation(conn_, 0, p + "\\*", &seq, &e);
         }},
        {"EraseFiles",
         [&](const std::string& p) { return client_->EraseFiles(conn_, 0, p + "\\*.*", 0x06); }},
        {"CreateDirectory",
         [&](const std::string& p) {
             // Here the trick is the parent of the new folder. The entry after this one passes it
             // as the folder itself, so that SYS:TRAP\DANGLE is also tried with the link as last
             // component.
             return client_->CreateDirectory(conn_, 0, p + "\\NEWDIR", 0xFF);
         }},
        {"CreateDirectory itself",
         [&](const std::string& p) { return client_->CreateDirectory(conn_, 0, p, 0xFF); }},
        {"AfpGetEntryID",
         [&](const std::string& p) {
             uint32_t id = 0;
             return client_->AfpGetEntryID(conn_, 0, p, &id);
         }},
        {"ResolveVolumePath",
         [&](const std::string& p) {
             fs::path out;
             return ResolveVolumePath(dir_.Path().string(), "ALPHA", p, &out);
         }},
    };
    for (const Entry& e : entries)
        for (const std::string& trick : tricks) {
            // The path is cut to 40 characters to keep the overlong one from flooding the failure
            // message.
            SCOPED_TRACE(std::string(e.name) + " " + trick.substr(0, 40));
            EXPECT_NE(e.call(trick), 0);
            // The listing is taken again after each call, so the first mismatch names the call
            // that caused it. The baseline stays the same, so later calls would then report the
            // difference as well.
            EXPECT_EQ(outsideListing(), before);
        }
    EXPECT_TRUE(fs::exists(dir_.Path() / "outside.txt"));
}

TEST_F(FilesTest, MacintoshNamesSetForTheNameSpaceAreAnswered) {
    ConnId delta = LoginAs(*client_, "DELTA", "SUPERVISOR", "");
    fs::path mac = VolumeFolder(dir_.Path(), "DELTA", "MAC");
    fs::create_directories(mac / "APPS");
    std::ofstream(mac / "APPS" / "WORD") << "word";
    std::string error;
    // The name is written straight to the network's folder while the client is already logged in;
    // the calls below must see it without a new login.
    ASSERT_TRUE(SetMacintoshName(dir_.Path().string(), "DELTA", "MAC:APPS\\WORD", "Microsoft Word",
                                 "APPL", &error))
        << error;
    ASSERT_TRUE(
        SetMacintoshName(dir_.Path().string(), "delta", "MAC:\\APPS", "Applications", "", &error))
        << error;
    AfpInfo info;
    ASSERT_EQ(client_->AfpGetFileInformation(delta, 1, 0, 0xFFFF, "MAC:APPS\\WORD", &info), 0);
    EXPECT_EQ(info.longName, "Microsoft Word");
    EXPECT_EQ(std::string(info.finderInfo.begin(), info.finderInfo.begin() + 4), "APPL");
    // Setting a long name leaves the short name as the file's name on disk.
    EXPECT_EQ(info.shortName, "WORD");
    ASSERT_EQ(client_->AfpGetFileInformation(delta, 1, 0, 0xFFFF, "MAC:APPS", &info), 0);
    EXPECT_EQ(info.longName, "Applications");
    struct Refused {
        const char* server;
        const char* path;
        const char* longName;
        const char* finderType;
    };
    const std::string tooLong(32, 'L');
    // Each row differs from an accepted call in one respect, such as a Finder type of three
    // characters instead of four or a long name of 32 characters. Every refusal must come with an
    // error text.
    for (const Refused& r : {Refused{"DELTA", "SYS:SYSTEM", "System", ""},        // no name space
                             Refused{"DELTA", "MAC:APPS\\NONE", "None", "APPL"},  // no such file
                             Refused{"DELTA", "MAC:APPS\\WORD", "Word", "APP"},   // Finder type
                             Refused{"DELTA", "MAC:APPS\\WORD", tooLong.c_str(), ""},
                             Refused{"DELTA", "MAC:..\\..\\outside.txt", "Out", ""},
                             Refused{"NOWHERE", "MAC:APPS", "Apps", ""}}) {
        SCOPED_TRACE(r.path);
        EXPECT_FALSE(SetMacintoshName(dir_.Path().string(), r.server, r.path, r.longName,
                                      r.finderType, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qx::network::testing
