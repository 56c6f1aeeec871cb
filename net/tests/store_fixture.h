// A store on fake library tables, a fake clock, a recording NDS mapping and recording window
// hooks. The current server is connection 7 ("ALPHA"); connection 9 is another server.
#pragma once

#include <gtest/gtest.h>

#include "net/library_loader.h"
#include "net/nlm_channel.h"
#include "net/object_store.h"
#include "net/testing/fake_clock.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recorders.h"
#include "net/testing/recording_nds.h"
#include "state/app_state.h"

namespace qx::net {

inline constexpr uint16_t kCurrent = 7;
inline constexpr uint16_t kOther = 9;
// Differs from the two connections above, so a test can tell which of the three a call went to.
inline constexpr uint16_t kDefaultNetWare = 3;

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        state.CurrentConnection = kCurrent;
        state.DefaultNetWareConnection = kDefaultNetWare;
        state.ServerName = "ALPHA";
        state.Caption = "Quorumix on Server ALPHA";
        state.MainWindow = 42;
        // The three scripts capture the fixture and read its fields at each call, so a test may
        // change `serverMajor`, `accessLevel` or `otherIsNds` at any time without installing
        // again.
        nw.NW_GetFileServerInformation = [this](uint16_t, char*, uint8_t* major, uint8_t*, uint8_t*,
                                                uint16_t*, uint16_t*, uint16_t*,
                                                uint16_t*) -> uint16_t {
            if (major) *major = serverMajor;
            return 0;
        };
        nw.NW_GetBinderyAccessLevel = [this](uint16_t, uint8_t* level, uint32_t*) -> uint16_t {
            *level = accessLevel;
            return 0;
        };
        nw.NW_IsDSServer = [this](uint16_t, char*) -> uint16_t { return otherIsNds ? 1 : 0; };
        Install();
    }

    // Makes the libraries use the fakes (again, after a test changed what counts as loaded).
    void Install(bool netWare = true, bool nt = true) {
        // The tables route to the fakes' members at call time, so scripting an entry later needs
        // no new call here; a change of the two loaded flags does.
        libraries.InstallForTest(nw.Entries(), netWare, ntFake.Entries(), nt);
    }

    // Every entry, road operation and proxy exchange that reached a server, in one list:
    // "NW_CreateObject", "REG_CreateObject", "nds:CreateObject", "proxy".
    std::vector<std::string> Roads() const {
        // Grouped by source, not by time: NetWare entries, then NT, then NDS, and the proxy last.
        // NW_Request, NW_CreateObject, NW_Request gives {"NW_CreateObject", "proxy"}.
        std::vector<std::string> roads;
        // Queries about the server or connection, and the wait call, are left out so that a test
        // compares only the operations themselves.
        static const std::vector<std::string> lookups = {"NW_GetFileServerInformation",
                                                         "NW_GetBinderyAccessLevel",
                                                         "NW_IsDSServer", "IPX_RelinquishControl"};
        bool proxy = false;
        for (const auto& call : nw.calls) {
            if (call == "NW_Request") {
                // Several requests may make up one exchange, so they leave a single mark whatever
                // their number.
                proxy = true;
                continue;
            }
            if (std::find(lookups.begin(), lookups.end(), call) == lookups.end())
                roads.push_back(call);
        }
        for (const auto& call : ntFake.calls)
            if (call != "REG_Init") roads.push_back(call);
        static const std::vector<std::string> ndsHousekeeping = {"NdsEffectiveRights",
                                                                 "RestoreCurrentContext"};
        // The context switch is matched by its beginning, so text recorded after the name does not
        // matter; the housekeeping names must match whole.
        for (const auto& call : nds.calls)
            if (call.rfind("SwitchNdsContext", 0) != 0 &&
                std::find(ndsHousekeeping.begin(), ndsHousekeeping.end(), call) ==
                    ndsHousekeeping.end())
                roads.push_back("nds:" + call);
        if (proxy) roads.emplace_back("proxy");
        return roads;
    }

    // Declaration order matters: the clock is built first and destroyed last, so its source stays
    // installed while the other members live.
    testing::FakeClock clock;
    testing::FakeNetWare nw;
    testing::FakeNt ntFake;
    testing::RecordingNdsMapping nds;
    testing::RecordingMessageBoxes boxes;
    testing::RecordingWindowHooks hooks;
    state::AppState state;
    ServiceLibraries libraries;
    // Holds on to members declared above it, and `nlm` in turn takes the store, so both must stay
    // below what they use.
    ObjectStore store{state, libraries, nds, boxes, hooks};
    NlmChannel nlm{state, libraries, store, boxes};

    // What the scripted entries answer unless a test sets otherwise.
    uint8_t serverMajor = 3;
    uint8_t accessLevel = 0x33;
    bool otherIsNds = false;
};

}  // namespace qx::net
