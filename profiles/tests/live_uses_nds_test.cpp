// The live uses on a NetWare 4 server through a recording NDS mapping: IDENTIFICATION4 and
// QUEUE4 read, the user shown by the distinguished name mapped from the entry's object ID, the
// entry compared with the connection's login time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "net/byte_order.h"
#include "net/testing/fake_entries.h"
#include "net/testing/nds_context.h"
#include "net/testing/recorders.h"
#include "net/testing/recording_nds.h"
#include "profiles/depth_table.h"
#include "profiles/live_uses.h"

namespace qx::profiles {
namespace {

// The DEPTH entries store bytes 1 to 6 of this login time and the QUEUE4 entry bytes 1 to 5, so
// the first byte is in neither.
constexpr uint8_t kLogin[7] = {126, 12, 21, 9, 15, 30, 1};

// Connection 5 is logged in as JOE. DEPTH holds one entry with this login time and one without it,
// and QUEUE4 holds one entry that matches.
class NdsLiveUses : public ::testing::Test {
protected:
    NdsLiveUses() {
        // This call has to come first, because it fills in nds, which the lines below dereference.
        context = net::testing::MakeNdsContext(boxes, hooks, nw, nt, nds);
        nw.NW_GetConnectionInformation = [](uint16_t, uint16_t number, char* name, uint16_t* type,
                                            uint32_t* id, uint8_t login[7]) -> uint16_t {
            // Only connection 5 answers; any other number fails and so has no user to list.
            if (number != 5) return 0x89FD;
            std::strcpy(name, "JOE");
            *type = 0x0100;
            *id = 0x00AB;
            std::memcpy(login, kLogin, 7);
            return 0;
        };
        nds->distinguishedName = ".CN=JOE.O=QX";
        nds->onRead = [this](const char* property, uint8_t* data) -> uint16_t {
            // Clearing the whole segment makes every byte that a branch leaves unset read as zero.
            std::memset(data, 0, net::kSegmentSize);
            const std::string p = property;
            if (p == "IDENTIFICATION4") {
                data[0] = 8;
                return 0;
            }
            if (p == "DEPTH") {
                DepthEntry e;
                e.connection = 5;
                // This ID differs from the 0x00AB the connection reports, so the two sources stay
                // distinct.
                e.objectId = 0x01020304;
                std::memcpy(e.loginTime.data(), &kLogin[1], 6);
                net::Segment seg{};
                PutDepthEntry(&seg, 0, e);
                // Slot 1 keeps connection 5 and the same object ID; only the last login byte goes
                // from 1 to 0, so a comparison that stopped earlier would list both entries.
                e.loginTime[5] = 0;  // another login (day of week differs)
                PutDepthEntry(&seg, 1, e);
                std::memcpy(data, seg.data(), seg.size());
                return 0;
            }
            if (p == "QUEUE4") {
                // A queue entry here is a little-endian connection number followed by five login
                // bytes, without the day of week.
                net::PutLE16(data, 5);
                std::memcpy(data + 2, &kLogin[1], 5);
                return 0;
            }
            return 0x89FB;
        };
    }

    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;
    net::testing::RecordingNdsMapping* nds = nullptr;
    // Declared last, so it is destroyed before the fakes it was built from.
    std::unique_ptr<net::ConsoleContext> context;
};

TEST_F(NdsLiveUses, TheUserIsTheDistinguishedNameOfTheEntrysId) {
    const std::vector<LiveUse> uses = ListLiveUses(*context, "WP");
    ASSERT_EQ(uses.size(), 1u) << "the entry of another login is stale";
    EXPECT_EQ(uses[0].line, UseLine(5, ".CN=JOE.O=QX"));
    // The facts keep the short name from the connection, while the line shows the distinguished
    // one.
    EXPECT_EQ(uses[0].facts.userName, "JOE");
    const std::vector<LiveUse> queued = ListQueued(*context, "WP");
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].user, ".CN=JOE.O=QX");
    // (GetProfileMaximum also looks for a leftover IDENTIFICATION, as it does on every read.)
    auto called = [&](const std::string& c) {
        // Whole strings are compared, so a read of QUEUE4 does not count as a read of QUEUE.
        return std::count(nds->propertyCalls.begin(), nds->propertyCalls.end(), c) > 0;
    };
    EXPECT_TRUE(called("ReadPropertyValue IDENTIFICATION4"));
    EXPECT_TRUE(called("ReadPropertyValue QUEUE4"));
    EXPECT_FALSE(called("ReadPropertyValue QUEUE"));
}

}  // namespace
}  // namespace qx::profiles
