// DetermineServerKind and InitialServerSetUp.
#include <gtest/gtest.h>

#include "console/startup/server_setup.h"
#include "console_fixture.h"
#include "strings/string_table.h"

namespace qx::console::startup {
namespace {

using ServerKind = ConsoleFixture;

// Login decides the kind only in the version 4 rows here: 3 gives kind 1 with or without it, while
// 4 gives -1 without it and 1 with it. Versions 2 and 5 are tried without a login.
TEST_F(ServerKind, KindsOfNetWareServers) {
    struct {
        uint8_t major;
        bool authenticated;
        int kind;
        bool isNds;
    } cases[] = {
        {2, false, 0, false},  {3, false, 1, false}, {3, true, 1, false},
        {4, false, -1, false}, {4, true, 1, true},   {5, false, 3, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE("NetWare " + std::to_string(c.major) +
                     (c.authenticated ? " authenticated" : ""));
        major = c.major;
        dsAuthenticated = c.authenticated;
        // Starting from the opposite of the expected value makes a row fail if the call leaves
        // IsNDS alone: for version 4 with a login it starts false and must end true.
        state().IsNDS = !c.isNds;  // the answer overwrites what a previous server left
        // Set again in each pass, so that the name found in the NDS row must have been written by
        // that very call.
        state().AdminObjectName = "OTHER";
        EXPECT_EQ(DetermineServerKind(*context), c.kind);
        EXPECT_EQ(state().IsNDS, c.isNds);
        if (c.isNds) {
            EXPECT_EQ(state().AdminObjectName, "QUORUMIX_ADMIN");
        }
    }
}

TEST_F(ServerKind, NetWareServerFieldsAreFilled) {
    EXPECT_EQ(DetermineServerKind(*context), 1);
    EXPECT_EQ(state().NetworkNumberText, "12345678");  // first 4 bytes, little-endian
    EXPECT_EQ(state().MaxConnections, 100);            // byte 24 of the OS version information
    EXPECT_EQ(state().LoginName, "SUPERVISOR");
    // The whole list is compared, so a second property read would fail as well as a missing one.
    EXPECT_EQ(reads, std::vector<std::string>{"ALPHA/NET_ADDRESS"});
    EXPECT_EQ(hooks.hourglassOn, 1);
    EXPECT_EQ(hooks.hourglassOff, 1);
}

TEST_F(ServerKind, WithoutOsVersionInformationTheServersLimitCounts) {
    // The limit moves from byte 24's 100 in the test above to 250 here; the two sources carry
    // different numbers so that the result shows which one was used.
    osVersionCode = 255;
    DetermineServerKind(*context);
    EXPECT_EQ(state().MaxConnections, 250);
}

TEST_F(ServerKind, UnreadableAddressLeavesNetworkNumberEmpty) {
    // The old text shows that a failed read clears the field instead of keeping the previous
    // server's number.
    state().NetworkNumberText = "OLD";
    nw.NW_ReadPropertyValue = nullptr;
    DetermineServerKind(*context);
    EXPECT_EQ(state().NetworkNumberText, "");
}

TEST_F(ServerKind, UnreadableConnectionLeavesLoginNameEmpty) {
    state().LoginName = "OLD";
    nw.NW_GetConnectionInformation = nullptr;
    DetermineServerKind(*context);
    EXPECT_EQ(state().LoginName, "");
}

// IsNT alone leads to kind 3. The login name is taken from NtLoginName, and IsNDS, set beforehand,
// must be cleared.
TEST_F(ServerKind, NtServer) {
    state().IsNT = true;
    state().IsNDS = true;
    state().NtLoginName = "ADMINISTRATOR";
    EXPECT_EQ(DetermineServerKind(*context), 3);
    EXPECT_FALSE(state().IsNDS);
    EXPECT_EQ(state().MaxConnections, 1000);
    EXPECT_EQ(state().LoginName, "ADMINISTRATOR");
    // An NT server must be settled without a single NetWare call, since that library need not be
    // loaded in NT mode.
    EXPECT_TRUE(nw.calls.empty());
}

// ----------------------------------------------------------------------------------------------

using InitialSetUp = ConsoleFixture;

TEST_F(InitialSetUp, ReadsTheDefaultServer) {
    SetAdminProperty("METER_PATH", "SYS:\\SYSTEM");
    net::Segment grid{};
    // Only bytes 4 and 16 are set, and they must arrive as NlmGridBytes[0] and [1]: the reader
    // picks single bytes out of the segment and does not copy its start.
    grid[4] = 1;
    grid[16] = 0xFF;
    adminProperties["NLM_GRID"] = grid;
    InitialServerSetUp(*context);
    EXPECT_EQ(state().DefaultNetWareConnection, 7);
    EXPECT_EQ(state().ServerName, "ALPHA");
    EXPECT_EQ(state().Caption, "Quorumix on Server ALPHA");
    // The comparison reads up to the first zero byte, so the stored path must be terminated within
    // the array.
    EXPECT_STREQ(reinterpret_cast<const char*>(state().MeterPathValue.data()), "SYS:\\SYSTEM");
    EXPECT_EQ(state().NlmGridBytes[0], 1);
    EXPECT_EQ(state().NlmGridBytes[1], 0xFF);
    // The order counts too: the address is read while the server's kind is determined, before the
    // two settings of the admin object.
    EXPECT_EQ(reads, (std::vector<std::string>{"ALPHA/NET_ADDRESS", "QUORUMIX_ADMIN/METER_PATH",
                                               "QUORUMIX_ADMIN/NLM_GRID"}));
    EXPECT_EQ(nds->Count("CreateNdsContext"), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InitialSetUp, MissingSettingsLeaveDefaults) {
    // No property is set in this test, so the X can only go away if the set-up clears the buffer
    // when a read finds nothing.
    state().MeterPathValue[0] = 'X';
    InitialServerSetUp(*context);
    EXPECT_EQ(state().MeterPathValue[0], 0);
    EXPECT_EQ(state().NlmGridBytes[0], 0);
    EXPECT_EQ(state().BaseContextForLists, "");
}

// With requester 3 the border lies between connections 100 and 101: 7 and 100 need no UNC paths,
// 101 does. Requesters 2, 4 and 0 need them even at connection 7.
TEST_F(InitialSetUp, UncPathsNeeded) {
    struct {
        uint8_t requester;  // 0: the entry fills nothing (the preset 99 stays)
        uint16_t connection;
        bool unc;
    } cases[] = {{3, 7, false}, {4, 7, true},    {2, 7, true},
                 {0, 7, true},  {3, 100, false}, {3, 101, true}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.requester) + "/" + std::to_string(c.connection));
        requesterMajor = c.requester;
        // The entry refers to this pass's row by reference, so each pass has to install its own
        // before the set-up calls it.
        nw.NW_GetDefaultConnectionID = [&](uint16_t* conn) -> uint16_t {
            *conn = c.connection;
            return 0;
        };
        // Kept equal to what the entry answers, so the outcome does not depend on which of the two
        // the rule looks at.
        state().CurrentConnection = c.connection;
        InitialServerSetUp(*context);
        EXPECT_EQ(state().UncPathsNeeded, c.unc);
    }
}

// Fixture for a NetWare 4 server with an authenticated directory login. It answers property reads
// from a map and fakes the attach and authentication of a push server, so a test states only the
// properties or the code it is about.
class NdsInitialSetUp : public ConsoleFixture {
protected:
    NdsInitialSetUp() {
        major = 4;
        dsAuthenticated = true;
        nds->context = true;
        nds->onRead = [this](const char* property, uint8_t* data) -> uint16_t {
            // Recorded before the lookup, so properties that are not in the map appear in the list
            // as well.
            ndsReads.emplace_back(property);
            auto it = ndsProperties.find(property);
            if (it == ndsProperties.end()) return 0x89FB;
            // The copy below brings no terminator; clearing 128 bytes first supplies it for values
            // shorter than that. The caller's buffer must therefore hold at least 128 bytes.
            std::memset(data, 0, 128);
            std::memcpy(data, it->second.data(), it->second.size());
            return 0;
        };
        // Every attach succeeds with connection 12, which differs from the default connection 7,
        // so a test can tell the push server's connection from the current one.
        nw.NW_AttachToFileServer = [this](const char* server, uint16_t, uint16_t* conn) {
            attached.emplace_back(server);
            *conn = 12;
            return uint16_t{0};
        };
        nw.NW_IsDSServer = [](uint16_t, char*) -> uint16_t { return 1; };
        nw.NW_DSAuthenticate = [this](uint16_t, uint32_t, void*, void*, void*) -> uint16_t {
            return authenticateCode;
        };
    }

    std::map<std::string, std::string> ndsProperties;
    std::vector<std::string> ndsReads;
    std::vector<std::string> attached;
    // Zero lets the authentication succeed; a test sets another code to make it fail.
    uint16_t authenticateCode = 0;
};

TEST_F(NdsInitialSetUp, ReadsTheNdsSettingsThroughTheStore) {
    ndsProperties["BASE_CONTEXT_FOR_UG"] = "OU=SALES.O=ACME";
    ndsProperties["NDS_PUSH_SERVER"] = "BRAVO.SALES.ACME";
    InitialServerSetUp(*context);
    EXPECT_TRUE(state().IsNDS);
    EXPECT_EQ(nds->Count("SwitchNdsContext 7"), 1);
    // METER_PATH and NLM_GRID are asked for although the map lacks them: a missing setting does
    // not stop the reads that follow.
    EXPECT_EQ(ndsReads, (std::vector<std::string>{"METER_PATH", "NLM_GRID", "BASE_CONTEXT_FOR_UG",
                                                  "NDS_PUSH_SERVER"}));
    EXPECT_EQ(state().BaseContextForLists, "OU=SALES.O=ACME");
    // Only the part before the first dot is used to attach: BRAVO.SALES.ACME becomes BRAVO.
    EXPECT_EQ(attached, std::vector<std::string>{"BRAVO"});
    EXPECT_EQ(nds->Count("SetInitialNameContext"), 1) << "authentication from the initial context";
    EXPECT_EQ(state().NdsConnectionOverride, 12);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NdsInitialSetUp, UnauthenticatedPushServerIsReported) {
    ndsProperties["NDS_PUSH_SERVER"] = "BRAVO.SALES.ACME";
    authenticateCode = 0xFDA7;
    // A connection left from before must not survive the failure; the override has to fall back to
    // 0.
    state().NdsConnectionOverride = 3;
    InitialServerSetUp(*context);
    EXPECT_EQ(state().NdsConnectionOverride, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           res::FormatText(res::IDS_WARNING_UNABLE_AUTHENTICATE_SERVER, "BRAVO")});
    EXPECT_EQ(boxes.shown[0].caption, "Quorumix on Server ALPHA");
    // The attach had succeeded before the authentication failed, so its connection slot must be
    // given back.
    EXPECT_EQ(nw.Count("NW_FreeConnectionSlot"), 1);
    EXPECT_GE(nds->Count("RestoreCurrentContext"), 1) << "the name context is set back";
}

TEST_F(NdsInitialSetUp, NoPushServerNoAttach) {
    // Without NDS_PUSH_SERVER the read answers 0x89FB, and the set-up must take that as no push
    // server, not as an error.
    InitialServerSetUp(*context);
    EXPECT_TRUE(attached.empty());
    EXPECT_EQ(state().BaseContextForLists, "");
}

}  // namespace
}  // namespace qx::console::startup
