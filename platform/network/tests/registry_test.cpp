// The NT registry store: REG_Init answers, the object model with Windows codes, the copy flag,
// creation times and the pseudo-objects "Shares" and "Users".
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "qxnt.h"
#include "server_store.h"
#include "support.h"

namespace qx::network::testing {
namespace {

// Drives an embedded client against CHARLIE, the NT server among the four, and checks both the
// answer codes and what the store then holds. Setup logs the client on as ADMINISTRATOR but does
// not call RegInit, so a test that needs the store opens it first. The directory query works from
// the logon alone. Each test gets its own folder and client, so objects made in one are not seen
// by another. The client is declared after the folder and is therefore destroyed before it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path());
        client_ = Embedded(dir_.Path());
        NtLogonAs(*client_, "CHARLIE", "ADMINISTRATOR", "");
    }
    TempDir dir_;
    std::unique_ptr<Client> client_;
};

TEST_F(RegistryTest, InitAnswersTheConfiguredCodeAndOnlyNtServers) {
    // The logon from setup is not enough: object calls need RegInit as well.
    EXPECT_EQ(client_->RegCreateObject("WORD", kProfile, 0, 0x31, 0), REG_NOT_INITIALISED);
    EXPECT_EQ(client_->RegInit("ALPHA"), REG_NETPATH_NOT_FOUND);
    EXPECT_EQ(client_->RegInit("NOWHERE"), REG_NETPATH_NOT_FOUND);
    EXPECT_EQ(client_->RegInit("CHARLIE"), 0);
    // The two failed RegInit calls above must leave no entry in this list.
    EXPECT_EQ(client_->RegConnectedServers(), (std::vector<std::string>{"CHARLIE"}));
    std::string logon;
    ASSERT_EQ(client_->RegLogonName(&logon), 0);
    EXPECT_EQ(logon, "ADMINISTRATOR");
    ASSERT_EQ(client_->RegDeInit(), 0);
    EXPECT_EQ(client_->RegCreateObject("WORD", kProfile, 0, 0x31, 0), REG_NOT_INITIALISED);

    // Each configured answer comes back, and only 0 and 0x6969 connect.
    for (uint16_t answer : {0x6969, 5, 53, 1114, 1210, 22102}) {
        // The answer is part of the server's description when the network is created, so each
        // value needs a network of its own.
        TempDir dir;
        NetworkDescription d = FourServers();
        // Index 2 is CHARLIE in FourServers(); reordering the servers there would configure the
        // wrong one.
        d.servers[2].regInitAnswer = answer;
        std::string error;
        ASSERT_TRUE(CreateNetwork(dir.Path().string(), d, "", &error)) << error;
        auto c = Embedded(dir.Path());
        NtLogonAs(*c, "CHARLIE", "ADMINISTRATOR", "");
        EXPECT_EQ(c->RegInit("CHARLIE"), answer);
        Code create = c->RegCreateObject("WORD", kProfile, 0, 0x31, 0);
        // Compares two truths, not two codes: for 0x6969 the create must succeed, while for 53 it
        // must fail with whatever code.
        EXPECT_EQ(create == 0, answer == 0x6969) << answer;
    }
}

TEST_F(RegistryTest, ObjectsPropertiesAndWindowsCodes) {
    ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    ASSERT_EQ(client_->RegCreateObject("WORD", kProfile, 0, 0x31, 123456), 0);
    EXPECT_EQ(client_->RegCreateObject("WORD", kProfile, 0, 0x31, 0), REG_OBJECT_EXISTS);
    ASSERT_EQ(client_->RegCreateProperty("WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
    ASSERT_EQ(client_->RegWritePropertyValue("WORD", kProfile, "IDENTIFICATION", 1, Bytes("id"), 0),
              0);
    Segment seg;
    ASSERT_EQ(client_->RegReadPropertyValue("WORD", kProfile, "IDENTIFICATION", 1, &seg), 0);
    EXPECT_EQ(seg.data, Bytes("id"));
    // Only segment 1 was written. Reading past the last segment gives the same code as a missing
    // object, so a caller cannot tell the two apart.
    EXPECT_EQ(client_->RegReadPropertyValue("WORD", kProfile, "IDENTIFICATION", 2, &seg),
              REG_NOT_FOUND);
    EXPECT_EQ(client_->RegReadPropertyValue("EXCEL", kProfile, "IDENTIFICATION", 1, &seg),
              REG_NOT_FOUND);
    // 0xFFFFFFFF starts a scan. The call stores its position in id, so the second call goes on
    // from WORD and finds no further profile; users are of another type and do not appear.
    uint32_t id = 0xFFFFFFFFu;
    ObjectEntry e;
    ASSERT_EQ(client_->RegScanObject("*", kProfile, &id, &e), 0);
    EXPECT_EQ(e.name, "WORD");
    EXPECT_EQ(client_->RegScanObject("*", kProfile, &id, &e), REG_NO_MORE_ITEMS);

    // Copy keeps the original and copies every property; rename moves.
    ASSERT_EQ(client_->RegRenameObject("WORD", "WORD2", kProfile, 1), 0);
    ASSERT_EQ(client_->RegReadPropertyValue("WORD2", kProfile, "IDENTIFICATION", 1, &seg), 0);
    EXPECT_EQ(seg.data, Bytes("id"));

    // Copied onto a profile that exists, the target keeps its ID and takes the source's
    // properties in place of its own.
    ASSERT_EQ(client_->RegCreateObject("WORD4", kProfile, 0, 0x31, 0), 0);
    // FN exists only on the target, so its absence after the copy shows that properties are
    // replaced and not merged.
    ASSERT_EQ(client_->RegCreateProperty("WORD4", kProfile, "FN", 0, 0x31), 0);
    ASSERT_EQ(client_->RegWritePropertyValue("WORD4", kProfile, "FN", 1, Bytes("fn"), 0), 0);
    uint32_t before = 0, after = 0;
    ASSERT_EQ(client_->RegGetObjectID("WORD4", kProfile, &before), 0);
    ASSERT_EQ(client_->RegRenameObject("WORD", "WORD4", kProfile, 1), 0);
    ASSERT_EQ(client_->RegGetObjectID("WORD4", kProfile, &after), 0);
    EXPECT_EQ(after, before);
    ASSERT_EQ(client_->RegReadPropertyValue("WORD4", kProfile, "IDENTIFICATION", 1, &seg), 0);
    EXPECT_EQ(seg.data, Bytes("id"));
    EXPECT_EQ(client_->RegReadPropertyValue("WORD4", kProfile, "FN", 1, &seg), REG_NOT_FOUND);
    // An existing target is accepted above, but an object cannot be copied onto itself.
    EXPECT_EQ(client_->RegRenameObject("WORD", "WORD", kProfile, 1), REG_OBJECT_EXISTS);
    // With the last argument 0 the object moves: WORD is gone afterwards, while the copies WORD2
    // and WORD4 stay.
    ASSERT_EQ(client_->RegRenameObject("WORD", "WORD3", kProfile, 0), 0);
    uint32_t gone = 0;
    EXPECT_EQ(client_->RegGetObjectID("WORD", kProfile, &gone), REG_NOT_FOUND);
    EXPECT_EQ(client_->RegGetObjectID("WORD3", kProfile, &gone), 0);

    // The creation time is kept with the object.
    Database db((ServerFolder(dir_.Path(), "CHARLIE") / "directory.db").string());
    // Read straight from the server's database. WORD3 is the renamed WORD, so the 123456 given at
    // creation must also have survived the rename.
    auto st = db.Prepare("SELECT created FROM objects WHERE name = 'WORD3'");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 123456);

    // Passwords: 2 for an object without one.
    ASSERT_EQ(client_->RegCreateObject("ADMIN", kUser, 0, 0x31, 0), 0);
    // Even an empty password does not match here: no password is a different state from an empty
    // one. The change below still takes "" as the old password.
    EXPECT_EQ(client_->RegVerifyObjectPassword("ADMIN", kUser, ""), REG_NOT_FOUND);
    ASSERT_EQ(client_->RegChangeObjectPassword("ADMIN", kUser, "", "PW"), 0);
    EXPECT_EQ(client_->RegVerifyObjectPassword("ADMIN", kUser, "PW"), 0);
    EXPECT_EQ(client_->RegVerifyObjectPassword("ADMIN", kUser, "XX"), REG_BAD_PASSWORD);
}

TEST_F(RegistryTest, SharesAndUsersPseudoObjects) {
    ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    ASSERT_EQ(client_->RegCreateObject("MARY", kUser, 0, 0x31, 0), 0);
    ASSERT_EQ(client_->RegCreateObject("PAUL", kUser, 0, 0x31, 0), 0);
    // Collects property names in the order the store returns them. Any non-zero code ends the
    // loop, so a failed scan looks like an empty list.
    auto scan = [&](const std::string& name, uint16_t type) {
        std::vector<std::string> out;
        uint32_t seq = 0xFFFFFFFFu;
        PropertyEntry p;
        while (client_->RegScanProperty(name, type, "*", &seq, &p) == 0) out.push_back(p.name);
        return out;
    };
    EXPECT_EQ(scan("Shares", 0x0808), (std::vector<std::string>{"QUORUMIX"}));
    // ADMINISTRATOR is there from the network's creation. The comparison includes the order.
    EXPECT_EQ(scan("Users", 0x2096), (std::vector<std::string>{"ADMINISTRATOR", "MARY", "PAUL"}));
    Segment seg;
    ASSERT_EQ(client_->RegReadPropertyValue("Users", 0x2096, "MARY", 1, &seg), 0);
    uint32_t id = 0;
    ASSERT_EQ(client_->RegGetObjectID("MARY", kUser, &id), 0);
    // The value holds the user's object ID in four bytes, lowest first: 01 02 00 00 gives 0x0201,
    // or 513. The last byte is cast before the shift because 0x80 << 24 does not fit a signed int.
    EXPECT_EQ(
        uint32_t(seg.data[0] | seg.data[1] << 8 | seg.data[2] << 16 | uint32_t(seg.data[3]) << 24),
        id);
    ASSERT_EQ(client_->RegReadPropertyValue("Shares", 0x0808, "QUORUMIX", 1, &seg), 0);
    // The path is read as a C string, so the segment must hold a terminating zero after it.
    EXPECT_STREQ(reinterpret_cast<const char*>(seg.data.data()), "SYS:\\QUORUMIX");

    EXPECT_EQ(client_->MsNetDomains(), (std::vector<std::string>{"QXDOMAIN"}));
    EXPECT_EQ(client_->MsNetServers("QXDOMAIN"), (std::vector<std::string>{"CHARLIE"}));
    std::vector<std::string> users;
    ASSERT_EQ(client_->MsUsers("\\\\CHARLIE", &users), 0);
    EXPECT_EQ(users, (std::vector<std::string>{"ADMINISTRATOR", "MARY", "PAUL"}));
}

// The NT directory query: a share's directory entry by entry, with the workstation's NT logon,
// never outside the share's volume.
TEST_F(RegistryTest, DirectoryQueryListsAShareEntryByEntry) {
    const std::filesystem::path share = VolumeFolder(dir_.Path(), "CHARLIE", "SYS") / "QUORUMIX";
    std::filesystem::create_directories(share / "APPS");
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the query looks.
    std::ofstream(share / "APP.EXE") << "x";
    std::ofstream(share / "NOTES.TXT") << "x";
    auto list = [&](Client& c, const std::string& pattern, Code* last) {
        std::vector<std::pair<int, std::string>> entries;
        // Segment 1 starts the listing and segment 2 asks for the next entry each time. The limit
        // of 50 stops a query that would never end; last would then still be 0.
        for (uint8_t segment = 1; entries.size() < 50; segment = 2) {
            // A new Segment each round means the position in the listing is not carried by the
            // caller.
            Segment io;
            *last = c.RegReadPropertyValue(pattern, REG_TYPE_DIRECTORY_QUERY, "METER_PATH", segment,
                                           &io);
            if (*last != 0) break;
            // Byte 0 is the attribute, 0x10 for a directory and 0x20 for a file here, and the
            // zero-terminated name starts at byte 1.
            entries.emplace_back(io.data[0], reinterpret_cast<const char*>(io.data.data() + 1));
        }
        return entries;
    };
    Code last = 0;
    EXPECT_EQ(list(*client_, "\\\\CHARLIE\\QUORUMIX\\*.*", &last),
              (std::vector<std::pair<int, std::string>>{
                  {0x20, "APP.EXE"}, {0x10, "APPS"}, {0x20, "NOTES.TXT"}}));
    EXPECT_EQ(last, REG_NO_MORE_ITEMS);
    // Server and share match in any case, and the pattern leaves only APP.EXE.
    EXPECT_EQ(list(*client_, "\\\\charlie\\quorumix\\*.EXE", &last).size(), 1u);
    // In turn: a step up out of the share, a volume in place of a share, a folder that does not
    // exist yet, a server that is not NT, no share at all, and a missing leading \\.
    for (const char* refused : {"\\\\CHARLIE\\QUORUMIX\\..\\*.*", "\\\\CHARLIE\\SYS\\*.*",
                                "\\\\CHARLIE\\QUORUMIX\\ESCAPE\\*.*", "\\\\ALPHA\\SYS\\*.*",
                                "\\\\CHARLIE\\*.*", "CHARLIE\\QUORUMIX\\*.*"}) {
        SCOPED_TRACE(refused);
        EXPECT_TRUE(list(*client_, refused, &last).empty());
        EXPECT_NE(last, 0);
    }
    // The link leads to the network's root folder, which is not empty, so an empty list shows it
    // was not followed. It is made only now because the loop above needs ESCAPE to be absent.
    std::filesystem::create_symlink(dir_.Path(), share / "ESCAPE");
    EXPECT_TRUE(list(*client_, "\\\\CHARLIE\\QUORUMIX\\ESCAPE\\*.*", &last).empty());
    // Without an NT logon on the server the query lists nothing.
    auto stranger = Embedded(dir_.Path());
    // The same pattern listed three entries for client_. This client has called neither NtLogon
    // nor RegInit, and the other client's logon does not serve it here.
    EXPECT_TRUE(list(*stranger, "\\\\CHARLIE\\QUORUMIX\\*.*", &last).empty());
    EXPECT_EQ(last, REG_ACCESS_DENIED);
}

}  // namespace
}  // namespace qx::network::testing
