// A console context on fake library tables: by default a NetWare 3 server ALPHA on connection 7,
// the user SUPERVISOR with supervisor rights, the metering NLM answering every request with 0.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "net/byte_order.h"
#include "net/console_context.h"
#include "net/testing/fake_clock.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recorders.h"
#include "net/testing/recording_nds.h"

namespace qx::console::startup {

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture() {
        auto mapping = std::make_unique<net::testing::RecordingNdsMapping>();
        nds = mapping.get();
        nds->context = false;
        context = std::make_unique<net::ConsoleContext>(boxes, hooks, std::move(mapping));
        ScriptServer();
        Install();
        state().CurrentConnection = 7;
    }

    state::AppState& state() { return context->state(); }

    void Install(bool netWare = true, bool nt = true, bool ntVariant = false) {
        context->libraries().InstallForTest(nw.Entries(), netWare, ntFake.Entries(), nt, ntVariant);
    }

    void SetAdminProperty(const std::string& property, const std::string& text) {
        net::Segment segment{};
        // Copies at most 127 bytes into the zeroed segment, so a long text is cut and still ends
        // in a zero. The length comes from the string, so values with zero bytes inside, such as
        // the NLM_GRID switches at offsets 4 and 16, can be set too.
        std::memcpy(segment.data(), text.data(), std::min<std::size_t>(text.size(), 127));
        adminProperties[property] = segment;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown) texts.push_back(box.text);
        return texts;
    }

    // The connection argument is ignored throughout, so whichever connection is asked about, the
    // same server answers.
    void ScriptServer() {
        nw.NW_GetDefaultConnectionID = [this](uint16_t* conn) -> uint16_t {
            // On a failure code the caller's connection is left as it was.
            if (defaultConnectionCode == 0) *conn = 7;
            return defaultConnectionCode;
        };
        nw.NW_GetFileServerName = [this](uint16_t, char* name) -> uint16_t {
            std::strcpy(name, serverName.c_str());
            return 0;
        };
        nw.NW_GetFileServerInformation = [this](uint16_t, char* name, uint8_t* majorOut,
                                                uint8_t* minor, uint8_t*, uint16_t* maxConns,
                                                uint16_t*, uint16_t*, uint16_t*) -> uint16_t {
            if (name) std::strcpy(name, serverName.c_str());
            if (majorOut) *majorOut = major;
            if (minor) *minor = 12;
            if (maxConns) *maxConns = maxConnections;
            return 0;
        };
        nw.NW_GetOSVersionInfo = [this](uint16_t, uint8_t info[128]) -> uint16_t {
            // Offset 24 is where DetermineServerKind reads the connection limit. With the defaults
            // it gets 100; a non-zero osVersionCode makes it fall back to the 250 of
            // maxConnections.
            if (osVersionCode == 0) net::PutLE16(&info[24], licensedConnections);
            return osVersionCode;
        };
        nw.NW_GetConnectionNumber = [](uint16_t, uint16_t* number) -> uint16_t {
            *number = 5;
            return 0;
        };
        nw.NW_GetConnectionInformation = [](uint16_t, uint16_t, char* name, uint16_t* type,
                                            uint32_t* id, uint8_t*) -> uint16_t {
            std::strcpy(name, "SUPERVISOR");
            *type = 0x0100;
            *id = 1;
            return 0;
        };
        nw.NW_IsDSAuthenticated = [this]() -> uint16_t { return dsAuthenticated ? 1 : 0; };
        nw.NW_GetRequesterVersion = [this](uint8_t* majorOut, uint8_t*, uint8_t*) -> uint16_t {
            // ReadServerSettings then keeps its preset major of 99, which is not 3, so
            // UncPathsNeeded becomes true.
            if (requesterMajor == 0) return 255;  // an old requester fills nothing
            *majorOut = requesterMajor;
            return 0;
        };
        nw.NW_GetBinderyAccessLevel = [this](uint16_t, uint8_t* level, uint32_t*) -> uint16_t {
            *level = accessLevel;
            return 0;
        };
        nw.NW_ReadPropertyValue = [this](uint16_t, const char* object, uint16_t type,
                                         const char* property, uint8_t segment, uint8_t* data,
                                         uint8_t* more, uint8_t*) -> uint16_t {
            // Logged before any check, so reads that fail are recorded as well.
            reads.push_back(std::string(object) + "/" + property);
            // Values here are one segment long; asking for a further one fails like a missing
            // property.
            if (segment != 1) return 0x89FB;
            if (std::strcmp(property, "NET_ADDRESS") == 0 && type == 0x0400) {
                std::memcpy(data, netAddress, sizeof netAddress);
                *more = 0;
                return 0;
            }
            auto it = adminProperties.find(property);
            // Admin properties exist only on objects of type 0x2096 and only once SetAdminProperty
            // has stored them; otherwise the read fails.
            if (type != 0x2096 || it == adminProperties.end()) return 0x89FB;
            std::memcpy(data, it->second.data(), 128);
            *more = 0;
            return 0;
        };
        nw.NW_Request = [this](uint16_t, uint16_t, uint16_t, const NWFragment* request, uint16_t,
                               NWFragment*) -> uint16_t {
            // Keeps just the first byte of the first request fragment. The reply fragment is not
            // filled; the return value alone carries nlmAnswer.
            requestCodes.push_back(static_cast<const uint8_t*>(request[0].address)[0]);
            return nlmAnswer;
        };
    }

    net::testing::FakeClock clock;
    net::testing::FakeNetWare nw;
    net::testing::FakeNt ntFake;
    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;
    net::testing::RecordingNdsMapping* nds = nullptr;
    std::unique_ptr<net::ConsoleContext> context;

    std::string serverName = "ALPHA";
    uint16_t defaultConnectionCode = 0;
    // With 3, DetermineServerKind returns 3 - 2 = 1 and clears IsNDS; with 4, dsAuthenticated
    // decides between a supported server and one without NDS authentication.
    uint8_t major = 3;
    bool dsAuthenticated = false;
    uint16_t maxConnections = 250;
    uint16_t osVersionCode = 0;
    uint16_t licensedConnections = 100;
    uint8_t requesterMajor = 3;
    uint8_t accessLevel = 0x33;
    uint16_t nlmAnswer = 0;
    // The first four bytes are read as a little-endian number, 0x12345678, so NetworkNumberText
    // becomes "12345678".
    uint8_t netAddress[12] = {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 1, 0x04, 0x51};
    std::map<std::string, net::Segment> adminProperties;
    // One "object/property" entry per property read, in call order.
    std::vector<std::string> reads;
    std::vector<uint8_t> requestCodes;
};

}  // namespace qx::console::startup
