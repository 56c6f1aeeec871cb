// The request channel to the metering server: both transports, the three NetWare request forms
// and the code-specific results and messages.
#include <gtest/gtest.h>

#include <cstring>

#include "net/byte_order.h"
#include "net/nlm_channel.h"
#include "store_fixture.h"
#include "strings/string_table.h"

namespace qx::net {
namespace {

// Replaces NW_Request with a recorder: a test sets `answer` and `reply`, sends a request through
// the channel, then inspects the connection, function, request bytes and reply size that arrived.
class NetWareChannel : public StoreFixture {
protected:
    NetWareChannel() {
        // The lambda captures `this`, so it reads `answer` and `reply` at the moment of the call.
        // Tests can therefore change them between two requests without installing it again.
        nw.NW_Request = [this](uint16_t conn, uint16_t function, uint16_t,
                               const NWFragment* requestFrags, uint16_t,
                               NWFragment* replyFrags) -> uint16_t {
            const auto* bytes = static_cast<const uint8_t*>(requestFrags[0].address);
            lastConn = conn;
            lastFunction = function;
            // The bytes are copied because the fragment points into the caller's memory, which
            // need not outlive the call.
            lastRequest.assign(bytes, bytes + requestFrags[0].size);
            lastReplySize = replyFrags[0].size;
            // The copy is bounded by the caller's buffer. The default reply has 18 bytes with its
            // zero, so the 10-byte buffer of the payload form receives only the first 10.
            std::memcpy(replyFrags[0].address, reply.data(),
                        std::min<std::size_t>(reply.size(), replyFrags[0].size));
            return answer;
        };
    }

    uint16_t answer = 0;
    // Building a string from a literal drops its terminator. The zero is added back because the
    // channel shows this reply as text.
    std::string reply = std::string("Quorumix NLM 3.1b") + '\0';
    uint16_t lastConn = 0, lastFunction = 0, lastReplySize = 0;
    std::vector<uint8_t> lastRequest;
};

// The short form is three bytes, the code 212 followed by 0xDA and 0x9A, sent with function 200 on
// the connection the caller named and with room for 256 reply bytes.
TEST_F(NetWareChannel, ShortRequestForm) {
    EXPECT_EQ(nlm.NlmRequest(kOther, kNlmRefreshProfiles), 0);
    EXPECT_EQ(lastConn, kOther);
    EXPECT_EQ(lastFunction, 200);
    EXPECT_EQ(lastRequest, (std::vector<uint8_t>{212, 0xDA, 0x9A}));
    EXPECT_EQ(lastReplySize, 256);
}

// Refresh, presence and settings requests return the completion code unchanged. The license
// manager check turns it into a yes or no: completion 0 gives 1, and 0x89FF gives 0. The version
// request returns 0 even when it failed.
TEST_F(NetWareChannel, ResultsByCode) {
    struct {
        uint16_t code;
        uint16_t completion;
        int result;
    } cases[] = {
        {kNlmRefreshProfiles, 0, 0},
        {kNlmRefreshProfiles, 0x89FF, 0x89FF},
        {kNlmPresence, 0, 0},
        {kNlmPresence, 255, 255},
        {kNlmReadSettings, 0x8801, 0x8801},
        {kNlmLicenseManagerCheck, 0, 1},
        {kNlmLicenseManagerCheck, 0x89FF, 0},
        {kNlmVersion, 0, 0},
        {kNlmVersion, 0x89FF, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " answered " + std::to_string(c.completion));
        answer = c.completion;
        EXPECT_EQ(nlm.NlmRequest(kCurrent, c.code), c.result);
    }
}

TEST_F(NetWareChannel, VersionIsShownByTheChannel) {
    nlm.NlmRequest(kCurrent, kNlmVersion);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Quorumix NLM 3.1b");
    EXPECT_EQ(boxes.shown[0].caption, "Quorumix on Server ALPHA");
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(boxes.shown[0].owner, 42u);

    answer = 0x89FF;  // an NLM older than 1.5c
    // The failure is reported with the same information icon, only with the resource text. Boxes
    // accumulate during a test, so this one is found at index 1.
    nlm.NlmRequest(kCurrent, kNlmVersion);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, res::LoadText(res::IDS_ERROR_RETRIEVING_NLM_VERSION));
    EXPECT_EQ(boxes.shown[1].icon, ui::MessageIcon::Information);
}

// The payload form has a fixed length of 425 bytes: 2 for the code, 128 of payload and 295 zeros.
// The payload runs from 0x80 to 0xFF and contains no zero, so it cannot be mistaken for the
// padding.
TEST_F(NetWareChannel, PayloadRequestForm) {
    uint8_t payload[128];
    for (int i = 0; i < 128; ++i) payload[i] = static_cast<uint8_t>(0x80 + i);
    EXPECT_EQ(nlm.NlmPayloadRequest(kCurrent, kNlmCheckOut, payload, sizeof payload), 0);
    ASSERT_EQ(lastRequest.size(), 425u);
    EXPECT_EQ(lastReplySize, 10);
    EXPECT_EQ(lastRequest[0], 50);
    EXPECT_EQ(lastRequest[1], 0);
    EXPECT_EQ(std::memcmp(&lastRequest[2], payload, 128), 0);
    for (std::size_t i = 2 + 128; i < 425; ++i) {
        EXPECT_EQ(lastRequest[i], 0) << i;
    }
}

TEST_F(StoreFixture, WithoutTheNetWareLibraryRequestsAnswer255) {
    // Both libraries are replaced by stub entries and marked as not loaded.
    libraries.InstallForTest(StubNetWareEntries(), false, StubNtEntries(), false);
    EXPECT_EQ(nlm.NlmRequest(kCurrent, kNlmRefreshProfiles), 255);
    // The stub's 255 is a failed completion, which the license manager check turns into 0, so a
    // missing library reads as "no".
    EXPECT_EQ(nlm.NlmRequest(kCurrent, kNlmLicenseManagerCheck), 0);
}

// ----------------------------------------------------------------------------------------------

class NtChannel : public StoreFixture {
protected:
    // On an NT server the channel travels through a registry read with an empty name, type 0xABCD
    // and segment 1. The data buffer carries the request in and the reply out.
    NtChannel() {
        state.IsNT = true;
        state.ServerName = "CHARLIE";
        state.Caption = "Quorumix on NT Server CHARLIE";
        ntFake.REG_ReadPropertyValue = [this](const char* name, uint16_t type, const char* property,
                                              uint8_t segment, uint8_t* data, uint8_t*,
                                              uint8_t*) -> uint16_t {
            EXPECT_STREQ(name, "");
            EXPECT_EQ(type, 0xABCD);
            EXPECT_STREQ(property, "");
            EXPECT_EQ(segment, 1);
            // The request has to be saved before the next line, since the reply overwrites the
            // same buffer.
            record.assign(data, data + 132);
            // A failing call leaves the buffer as the channel filled it, so the channel has to
            // judge by the completion code and not by the contents.
            if (answer == 0) std::memcpy(data, reply.data(), reply.size());
            return answer;
        };
    }

    uint16_t answer = 0;
    std::vector<uint8_t> reply = {0, 0, 0, 0};
    std::vector<uint8_t> record;
};

// The 132-byte record starts with the server name as a terminated string. Byte 48 is 2 for a short
// request, and the code follows at offset 50, low byte first.
TEST_F(NtChannel, ShortRequestRecord) {
    EXPECT_EQ(nlm.NlmRequest(kCurrent, kNlmRefreshProfiles), 0);
    ASSERT_EQ(record.size(), 132u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data()), "CHARLIE");
    EXPECT_EQ(record[48], 2);
    EXPECT_EQ(record[49], 0);
    EXPECT_EQ(GetLE16(&record[50]), 212);
    EXPECT_EQ(nw.Count("NW_Request"), 0);
}

// For connections in use the first two reply bytes are the result, low byte first: 0x2C + 0x01 *
// 256 = 300, while a failure gives -1. A refresh ignores the 7 in its reply, and the license
// manager check gives 0 even on success, unlike on NetWare.
TEST_F(NtChannel, ResultsByCode) {
    struct {
        uint16_t code;
        uint16_t completion;
        std::vector<uint8_t> reply;
        int result;
    } cases[] = {
        {kNlmRefreshProfiles, 0, {7, 0}, 0},          {kNlmRefreshProfiles, 2, {}, 2},
        {kNlmConnectionsInUse, 0, {0x2C, 0x01}, 300}, {kNlmConnectionsInUse, 2, {}, -1},
        {kNlmLicenseManagerCheck, 0, {5, 0}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        answer = c.completion;
        reply = c.reply;
        EXPECT_EQ(nlm.NlmRequest(kCurrent, c.code), c.result);
    }
}

TEST_F(NtChannel, MissingServiceAnswersMinusOneForConnectionsAfterOneRetry) {
    answer = 1114;  // in the retry range: one reconnection, one retry, then -1
    EXPECT_EQ(nlm.NlmRequest(kCurrent, kNlmConnectionsInUse), -1);
    EXPECT_EQ(ntFake.Count("REG_ReadPropertyValue"), 2);
    EXPECT_EQ(ntFake.Count("REG_Init"), 1);
}

TEST_F(NtChannel, VersionTexts) {
    std::string version = "Quorumix NT Service 4.0a";
    reply.assign(version.begin(), version.end());
    // The text was copied without its terminator, and the channel needs one to find the end of the
    // string.
    reply.push_back(0);
    EXPECT_EQ(nlm.NlmRequest(kCurrent, kNlmVersion), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, version);
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Information);

    // Here the failure code reaches the caller as well as the message box, whereas the NetWare
    // transport returns 0 for the version request.
    answer = 2;
    EXPECT_EQ(nlm.NlmRequest(kCurrent, kNlmVersion), 2);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, res::LoadText(res::IDS_ERROR_RETRIEVING_NT_SERVICE));
    EXPECT_EQ(boxes.shown[1].caption, "Quorumix on NT Server CHARLIE");
}

// The record has 132 bytes and the payload starts at offset 52, which leaves 80 of the 128 bytes.
// Byte 48 is 102 here, not the 2 of a short request.
TEST_F(NtChannel, PayloadRecord) {
    uint8_t payload[128];
    for (int i = 0; i < 128; ++i) payload[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(nlm.NlmPayloadRequest(kCurrent, kNlmCheckIn, payload, sizeof payload), 0);
    EXPECT_EQ(record[48], 102);
    EXPECT_EQ(GetLE16(&record[50]), 51);
    EXPECT_EQ(std::memcmp(&record[52], payload, 80), 0);  // the first 80 bytes travel
}

// A failed call gives 242 whatever the buffer holds. On success both reply bytes count: {1, 1}
// gives 255, {0, 1} gives 1, and {0, 0} and {0, 7} give 0.
TEST_F(NtChannel, ServiceProbe) {
    struct {
        uint16_t completion;
        std::vector<uint8_t> reply;
        int probe;
    } cases[] = {
        {2, {}, 242}, {0, {1, 1}, 255}, {0, {0, 1}, 1}, {0, {0, 0}, 0}, {0, {0, 7}, 0},
    };
    for (auto& c : cases) {
        answer = c.completion;
        reply = c.reply;
        EXPECT_EQ(nlm.NtServiceProbe(), c.probe);
        EXPECT_EQ(record[48], 4);
        // The probe puts text starting with two backslashes at offset 50, where the other records
        // carry their code.
        EXPECT_EQ(record[50], '\\');
        EXPECT_EQ(record[51], '\\');
    }
}

}  // namespace
}  // namespace qx::net
