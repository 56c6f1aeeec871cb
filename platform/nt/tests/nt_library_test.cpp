// The NT services library (NT edition) on a network with NT servers: the list-filling entries,
// the registry connection's special forms and sets on an NT server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qxnt.h"
#include "support/test_network.h"
#include "support/workstation.h"

namespace {

using qx::netware::testing::TestNetwork;

// One NetWare server stands in WORKGROUP beside two NT servers in QXDOM, so a test can tell
// whether a listing keeps to the domain it was asked for.
qx::network::NetworkDescription NtNetwork() {
    qx::network::NetworkDescription d;
    auto server = [](const char* name, qx::network::ServerKind kind, uint32_t net,
                     const char* domain) {
        qx::network::ServerDescription s;
        s.name = name;
        s.kind = kind;
        s.networkNumber = net;
        s.domain = domain;
        return s;
    };
    d.servers = {server("ALPHA", qx::network::ServerKind::NetWare3, 0x0A000001, "WORKGROUP"),
                 server("CHARLIE", qx::network::ServerKind::NT, 0x0A000003, "QXDOM"),
                 server("ECHO", qx::network::ServerKind::NT, 0x0A000005, "QXDOM")};
    return d;
}

// The network is set up for the whole test program before any test runs; the workstation has
// logged on to both NT servers as their administrator.
const auto* const kWorkstation = ::testing::AddGlobalTestEnvironment(
    new qx::netware::testing::WorkstationOnNetwork(NtNetwork(), {"CHARLIE", "ECHO"}));

// A list box of the console: collects what the library adds, refusing after `capacity`.
struct ListBox {
    std::vector<std::string> entries;
    size_t capacity = 1000;
    // The window holds this object's address as its context. The window of a copied ListBox would
    // therefore still add to the original, which is why the helpers take a ListBox by reference.
    QxListWindow window{QXLIST_MAGIC, this, &ListBox::Add};

    // The callback is static because the window stores a plain function pointer; the object comes
    // back through `context`. It answers the new entry's index, or -1 to refuse.
    static int Add(void* context, const char* text) {
        auto* self = static_cast<ListBox*>(context);
        // The test comes before the adding: with capacity 1 the first entry goes in at index 0 and
        // the second gets -1.
        if (self->entries.size() >= self->capacity) return -1;
        self->entries.emplace_back(text);
        return static_cast<int>(self->entries.size() - 1);
    }
    bool Has(const std::string& text) const {
        return std::find(entries.begin(), entries.end(), text) != entries.end();
    }
    // The registry calls take an object name as text. Here that argument carries the address of
    // the window structure, so the bytes behind it are not a string.
    const char* AsName() const { return reinterpret_cast<const char*>(&window); }
};

// The list travels in the object name argument and the domain in the data buffer, which serves as
// input here. An empty domain leaves the buffer all zero.
uint16_t ReadList(const ListBox& list, uint16_t type, const char* domain = "") {
    uint8_t data[128] = {};
    // At most 127 of the 128 bytes are copied, so the last zero byte remains as the terminator.
    std::strncpy(reinterpret_cast<char*>(data), domain, sizeof data - 1);
    uint8_t more = 0, flags = 0;
    return REG_ReadPropertyValue(list.AsName(), type, "", 254, data, &more, &flags);
}

TEST(NetworkLists, DomainsAndTheirServersAsTheConsoleListsThem) {
    ListBox viaRead, viaGetMSNet;
    ASSERT_EQ(ReadList(viaRead, REG_TYPE_NETWORK_LIST), REG_OK);
    EXPECT_TRUE(viaRead.Has("zWQXDOM"));
    char work[256];
    ASSERT_EQ(GetMSNet(0, &viaGetMSNet.window, "", 1, work), REG_OK);
    // Comparing the whole vectors checks the order of the entries as well as their texts.
    EXPECT_EQ(viaGetMSNet.entries, viaRead.entries);

    ListBox servers, serversViaGetMSNet;
    ASSERT_EQ(ReadList(servers, REG_TYPE_DOMAIN_SERVERS, "QXDOM"), REG_OK);
    EXPECT_TRUE(servers.Has("zSQXDOM:CHARLIE"));
    EXPECT_TRUE(servers.Has("zSQXDOM:ECHO"));
    // ALPHA belongs to WORKGROUP, so it must not appear under QXDOM.
    EXPECT_FALSE(servers.Has("zSQXDOM:ALPHA"));
    ASSERT_EQ(GetMSNet(1, &serversViaGetMSNet.window, "QXDOM", 1, work), REG_OK);
    EXPECT_EQ(serversViaGetMSNet.entries, servers.entries);
}

TEST(NetworkLists, AFullListBoxEndsTheFillingWithAnError) {
    ListBox small;
    // QXDOM has two servers: the first fills the box, the second is refused, and the call answers
    // 8, the value of kListRefused.
    small.capacity = 1;
    char work[256];
    EXPECT_EQ(GetMSNet(1, &small.window, "QXDOM", 1, work), 8);
    EXPECT_EQ(small.entries.size(), 1u);
}

TEST(NetworkLists, SomethingThatIsNoListIsRefused) {
    ListBox list;
    // The context and callback stay valid, so the wrong magic is the only reason for a refusal.
    list.window.magic = 0;
    char work[256];
    EXPECT_EQ(GetMSNet(0, &list.window, "", 1, work), REG_INVALID_PARAMETER);
    EXPECT_EQ(GetMSUsers("\\\\CHARLIE", &list.window, 0, work), REG_INVALID_PARAMETER);
    EXPECT_EQ(REG_IsObjectInSet("QUORUMIX_ADMIN", 0x2096, "LP_MGRS", list.AsName(), 0x1111),
              REG_INVALID_PARAMETER);
    // The callback would still have worked, so an empty vector shows that no entry was added
    // before the refusal.
    EXPECT_TRUE(list.entries.empty());
}

TEST(RegistryConnection, ListEntriesOpenTheirServerAndShowAsConnected) {
    // REG_Init takes a writable buffer because its logon form writes into it. This text opens
    // ECHO, which the list of connected servers then shows without its domain.
    char entry[48] = "QXDOM:ECHO";
    ASSERT_EQ(REG_Init(entry), REG_OK);
    ListBox connected;
    char work[256];
    ASSERT_EQ(GetMSNet(66, &connected.window, "", 1, work), REG_OK);
    EXPECT_TRUE(connected.Has("zSECHO\t0000"));
    char unknown[48] = "NOSUCHSERVER";
    EXPECT_NE(REG_Init(unknown), REG_OK);
}

TEST(RegistryConnection, TheLogonFormWritesTheLogonNameIntoTheBuffer) {
    char buffer[48] = {};
    // The six bytes are "LOGON" and its terminator. The zero in buffer[0] stays, and that leading
    // zero is what marks a special form.
    std::memcpy(buffer + 1, "LOGON", 6);
    ASSERT_EQ(REG_Init(buffer), REG_OK);
    // The buffer began as an empty string, so a length above zero proves that a name replaced the
    // form.
    EXPECT_GT(std::strlen(buffer), 0u);
    EXPECT_LT(std::strlen(buffer), sizeof buffer);
}

// On NT servers the console creates its user sets with flag 1 and lists LP_MGRS through the
// 0x1111 member type.
TEST(RegistrySets, FlagOneMakesASetWhoseMembersFillTheList) {
    char server[48] = "CHARLIE";
    ASSERT_EQ(REG_Init(server), REG_OK);
    // The order matters for reading the test: users and the owning object first, then the LP_MGRS
    // property, then its members. The ASSERT checks stop the test early, since the later results
    // rest on these objects.
    for (const char* user : {"JSMITH", "AJONES"})
        ASSERT_EQ(REG_CreateObject(user, 0x0100, 0, 0x31, 0), REG_OK) << user;
    ASSERT_EQ(REG_CreateObject("QUORUMIX_ADMIN", 0x2096, 0, 0x31, 0), REG_OK);
    ASSERT_EQ(REG_CreateProperty("QUORUMIX_ADMIN", 0x2096, "LP_MGRS", 0x01, 0x33), REG_OK);
    EXPECT_EQ(REG_AddObjectToSet("QUORUMIX_ADMIN", 0x2096, "LP_MGRS", "JSMITH", 0x0100), REG_OK);
    EXPECT_EQ(REG_AddObjectToSet("QUORUMIX_ADMIN", 0x2096, "LP_MGRS", "AJONES", 0x0100), REG_OK);
    EXPECT_EQ(REG_IsObjectInSet("QUORUMIX_ADMIN", 0x2096, "LP_MGRS", "JSMITH", 0x0100), REG_OK);

    ListBox managers;
    // With member type 0x1111 the member argument is a list to fill, where the call above passed
    // the name of one member to look for.
    EXPECT_EQ(REG_IsObjectInSet("QUORUMIX_ADMIN", 0x2096, "LP_MGRS", managers.AsName(), 0x1111),
              REG_OK);
    // The members are expected in the order they were added, which is not alphabetical.
    EXPECT_EQ(managers.entries, (std::vector<std::string>{"JSMITH", "AJONES"}));

    ListBox users;
    char work[256];
    EXPECT_EQ(GetMSUsers("\\\\CHARLIE", &users.window, 0, work), REG_OK);
    // Only the presence of the two names is checked, so other users on the server do not fail the
    // test.
    EXPECT_TRUE(users.Has("JSMITH"));
    EXPECT_TRUE(users.Has("AJONES"));
}

}  // namespace
