// The metering service's request record (type 0xABCD) reaches the NT server it names, whichever
// registry connection REG_Init opened, or none: the console pings NT servers it has not chosen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>

#include "qxnt.h"
#include "support/test_network.h"
#include "support/workstation.h"

namespace {

using qx::netware::testing::TestNetwork;
using qx::network::ServerKind;

// CHARLIE and FOXTROT run the metering service, ECHO does not; FOXTROT refuses its registry.
qx::network::NetworkDescription ServiceNetwork() {
    auto server = [](const char* name, ServerKind kind, uint32_t net) {
        qx::network::ServerDescription s;
        s.name = name;
        s.kind = kind;
        s.networkNumber = net;
        s.domain = "QXDOM";
        return s;
    };
    qx::network::NetworkDescription d;
    d.servers = {server("ALPHA", ServerKind::NetWare3, 0x0A000001),
                 server("CHARLIE", ServerKind::NT, 0x0A000003),
                 server("ECHO", ServerKind::NT, 0x0A000005),
                 server("FOXTROT", ServerKind::NT, 0x0A000006)};
    d.servers[2].meteringLoaded = false;
    d.servers[3].regInitAnswer = REG_ACCESS_DENIED;
    return d;
}

// The library reads its configuration at its first call: one network for the whole program. The
// workstation has logged on to the NT servers it opens as their administrator; the record needs
// no logon on the server it names.
const auto* const kWorkstation = ::testing::AddGlobalTestEnvironment(
    new qx::netware::testing::WorkstationOnNetwork(ServiceNetwork(), {"CHARLIE", "ECHO"}));

constexpr uint16_t kServiceMissing = 1060;

// Request 209 (presence) in a kind-2 record naming `server`.
uint16_t Presence(const char* server) {
    uint8_t record[128] = {};
    std::strncpy(reinterpret_cast<char*>(record), server, 47);
    record[48] = 2;
    record[50] = 209;
    uint8_t more = 0, flags = 0;
    return REG_ReadPropertyValue("", REG_TYPE_SERVICE_REQUEST, "", 1, record, &more, &flags);
}

uint16_t Open(const char* server) {
    char name[48] = {};
    std::strncpy(name, server, sizeof name - 1);
    return REG_Init(name);
}

TEST(ServiceRecord, GoesToTheServerItNames) {
    struct Case {
        const char* opened;  // REG_Init before the request ("" none)
        const char* named;
        uint16_t answer;
    };
    const Case cases[] = {
        {"", "CHARLIE", REG_OK},
        {"", "ECHO", kServiceMissing},
        {"", "FOXTROT", REG_OK},  // its registry refuses the user, its service still answers
        {"", "ALPHA", REG_NETPATH_NOT_FOUND},
        {"", "NOWHERE", REG_NETPATH_NOT_FOUND},
        {"", "", REG_NOT_INITIALISED},
        {"ECHO", "CHARLIE", REG_OK},
        {"CHARLIE", "ECHO", kServiceMissing},
        {"CHARLIE", "", REG_OK},  // no name: the service of the registry opened
        {"ECHO", "", kServiceMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " -> " + c.named);
        REG_DeInit();
        if (*c.opened) {
            ASSERT_EQ(Open(c.opened), REG_OK);
        }
        EXPECT_EQ(Presence(c.named), c.answer);
    }
    REG_DeInit();
}

TEST(ServiceRecord, OpensNoRegistryConnection) {
    REG_DeInit();
    ASSERT_EQ(Presence("CHARLIE"), REG_OK);
    uint8_t data[128] = {};
    uint8_t more = 0, flags = 0;
    EXPECT_EQ(REG_ReadPropertyValue("QUORUMIX_ADMIN", 0x2096, "METER_PATH", 1, data, &more, &flags),
              REG_NOT_INITIALISED);
}

}  // namespace
