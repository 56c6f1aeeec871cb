// The bindery proxy: the request's bytes and the submit/poll exchange on the platform clock.
#include <gtest/gtest.h>

#include <cstring>

#include "net/bindery_proxy.h"
#include "net/byte_order.h"
#include "store_fixture.h"

namespace qx::net {
namespace {

// One NW_Request call as it arrived. The bytes are copied so that later changes to the sender's
// buffer cannot alter the record, and `tick` allows the gaps between calls to be measured.
struct SentRequest {
    uint16_t conn;
    uint16_t function;
    std::vector<uint8_t> request;
    uint16_t replySize;
    uint32_t tick;
};

// Sets the rights and access level with which the store's calls in these tests go out through
// NW_Request, and scripts that entry. Submits and polls are both logged in `sent`, but only polls
// use up `pollAnswers`.
class ProxyExchange : public StoreFixture {
protected:
    ProxyExchange() {
        state.HasSupervisorRights = false;
        accessLevel = 0x11;
        nw.NW_Request = [this](uint16_t conn, uint16_t function, uint16_t numRequest,
                               const NWFragment* requestFrags, uint16_t numReply,
                               NWFragment* replyFrags) -> uint16_t {
            EXPECT_EQ(numRequest, 1);
            EXPECT_EQ(numReply, 1);
            const auto* bytes = static_cast<const uint8_t*>(requestFrags[0].address);
            sent.push_back({conn, function,
                            std::vector<uint8_t>(bytes, bytes + requestFrags[0].size),
                            replyFrags[0].size, clock.ticks});
            if (bytes[0] == kProxySubmit) return 0x1234;  // never looked at
            // Once the script has run out, polls answer 0, which ends the exchange with success. A
            // test without `pollAnswers` therefore sees one submit and one poll.
            return pollAnswers.empty() ? 0 : Pop();
        };
    }

    // Must not be called on an empty list; the entry's script checks that first.
    uint16_t Pop() {
        uint16_t code = pollAnswers.front();
        pollAnswers.erase(pollAnswers.begin());
        return code;
    }

    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> codes;
        for (const auto& s : sent) codes.push_back(s.request[0]);
        return codes;
    }

    // Cuts the text at its end within the field, so the zero padding does not take part in
    // comparisons.
    std::string Text(const SentRequest& s, std::size_t at, std::size_t width) const {
        return std::string(reinterpret_cast<const char*>(&s.request[at]),
                           TextFieldEnd(&s.request[at], width));
    }

    std::vector<SentRequest> sent;
    std::vector<uint16_t> pollAnswers;
};

TEST_F(ProxyExchange, CreateObjectRequestLayout) {
    // Four different bytes make the order visible: the stamp must lie as 04 03 02 01 from byte
    // 413.
    clock.now = 0x01020304;
    EXPECT_EQ(store.CreateObject(kCurrent, "WORDPERFECT", kTypeLicenseProfile, 0, 0x31), 0);
    ASSERT_EQ(sent.size(), 2u);
    const SentRequest& r = sent[0];
    EXPECT_EQ(r.conn, kCurrent);
    EXPECT_EQ(r.function, 200);
    ASSERT_EQ(r.request.size(), 420u);
    EXPECT_EQ(r.replySize, 80);
    EXPECT_EQ(r.request[0], 0xE2);
    EXPECT_EQ(r.request[1], 0x23);
    EXPECT_EQ(GetLE16(&r.request[2]), 0x10);
    EXPECT_EQ(Text(r, 4, 48), "WORDPERFECT");
    EXPECT_EQ(r.request[148], 0x29);  // the bindery number 0x0C29, little-endian
    EXPECT_EQ(r.request[149], 0x0C);
    EXPECT_EQ(r.request[155], 0);
    EXPECT_EQ(r.request[156], 0x31);
    EXPECT_EQ(GetLE32(&r.request[413]), 0x01020304u);
    // Everything the operation does not use is zero.
    for (std::size_t i = 0; i < 420; ++i) {
        // The name's 11 letters take bytes 4 to 14, so its closing zero at 15 is already checked
        // as unused. Byte 155 is left out of the list because this call passes 0 for it.
        const bool used = i <= 3 || (i >= 4 && i < 4 + 11) || i == 148 || i == 149 || i == 156 ||
                          (i >= 413 && i < 417);
        if (!used) {
            EXPECT_EQ(r.request[i], 0) << "byte " << i;
        }
    }
    // The poll is the same request with code 0xE3.
    std::vector<uint8_t> poll = sent[1].request;
    EXPECT_EQ(poll[0], 0xE3);
    // With the code put back, the whole buffers can be compared, which also proves that the poll
    // carries the submit's time stamp.
    poll[0] = 0xE2;
    EXPECT_EQ(poll, r.request);
}

TEST_F(ProxyExchange, FieldsOfEachOperation) {
    uint8_t segment[128];
    // Gives the values 1 to 128, all different and none zero, so a shifted or shortened copy would
    // show.
    for (int i = 0; i < 128; ++i) segment[i] = static_cast<uint8_t>(i + 1);

    store.WritePropertyValue(kCurrent, "WP", kTypeLicenseProfile, "FN", 3, segment, 0xFF);
    const SentRequest write = sent[0];
    EXPECT_EQ(GetLE16(&write.request[2]), 0x30);
    EXPECT_EQ(Text(write, 52, 48), "FN");
    EXPECT_EQ(GetLE16(&write.request[152]), 3);
    EXPECT_EQ(write.request[154], 0xFF);
    EXPECT_EQ(std::memcmp(&write.request[157], segment, 128), 0);

    // Without clearing, sent[0] would still be the submit of the previous operation.
    sent.clear();
    store.CreateProperty(kCurrent, "WP", kTypeLicenseProfile, "DEPTH", 0x02, 0x31);
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x20);
    // The name of a property being created travels in the 128-byte field at 157, whereas
    // operations on an existing property name it at 52. That field must stay empty here.
    EXPECT_EQ(Text(sent[0], 157, 128), "DEPTH");
    EXPECT_EQ(sent[0].request[155], 0x02);
    EXPECT_EQ(Text(sent[0], 52, 48), "");

    sent.clear();
    store.AddObjectToSet(kCurrent, "WP", kTypeLicenseProfile, "GROUPS", "STAFF", kTypeGroup);
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x60);
    EXPECT_EQ(Text(sent[0], 52, 48), "GROUPS");
    EXPECT_EQ(Text(sent[0], 100, 48), "STAFF");
    EXPECT_EQ(GetLE16(&sent[0].request[150]), 0x0002);

    sent.clear();
    store.DeleteObjectFromSet(kCurrent, "WP", kTypeLicenseProfile, "GROUPS", "STAFF", kTypeGroup);
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x65);

    sent.clear();
    store.ChangeObjectPassword(kCurrent, "WP", kTypeLicenseProfile, "OLD", "NEW");
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x55);
    EXPECT_EQ(Text(sent[0], 157, 128), "OLD");
    EXPECT_EQ(Text(sent[0], 285, 128), "NEW");

    sent.clear();
    store.VerifyObjectPassword(kCurrent, "WP", kTypeLicenseProfile, "SECRET");
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x50);
    EXPECT_EQ(Text(sent[0], 157, 128), "SECRET");

    sent.clear();
    store.RenameObject(kCurrent, "WP", "WP2", kTypeLicenseProfile);
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x80);
    EXPECT_EQ(Text(sent[0], 4, 48), "WP");
    // A rename uses the field at 52 for the new name, not for a property.
    EXPECT_EQ(Text(sent[0], 52, 48), "WP2");

    sent.clear();
    store.DeleteProperty(kCurrent, "WP", kTypeLicenseProfile, "FN");
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x70);
    EXPECT_EQ(Text(sent[0], 52, 48), "FN");

    sent.clear();
    store.DeleteObject(kCurrent, "WP", kTypeLicenseProfile);
    EXPECT_EQ(GetLE16(&sent[0].request[2]), 0x40);
}

TEST_F(ProxyExchange, PollsEvery112MsWhileTheNlmWorks) {
    // 0x8950 means poll again; any other code here ends the exchange and is returned. Four answers
    // thus give one submit and four polls, with 0x89EE as the result.
    pollAnswers = {0x8950, 0x8950, 0x8950, 0x89EE};
    EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 0x89EE);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{0xE2, 0xE3, 0xE3, 0xE3, 0xE3}));
    // Starts at the gap between submit and first poll, so the wait before the first poll is
    // checked as well.
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].tick - sent[i - 1].tick, 112u) << "poll " << i;
    // The waits gave the processor away through IPX, not through the message queue.
    EXPECT_GE(nw.Count("IPX_RelinquishControl"), 4 * 100);
    EXPECT_EQ(hooks.pumps, 0);
}

TEST_F(ProxyExchange, UnderOs2TheWaitPumpsMessages) {
    state.RunningUnderOS2 = true;
    pollAnswers = {0x8950, 0};
    store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31);
    EXPECT_EQ(nw.Count("IPX_RelinquishControl"), 0);
    // Two polls mean two waits, each expected to pump at least 100 times.
    EXPECT_GE(hooks.pumps, 2 * 100);
}

TEST_F(ProxyExchange, ResubmitsTheSameRequestOn0051) {
    // The first poll's 0x0051 causes a second submit, which uses up no answer; the next two polls
    // then take 0x8950 and 0.
    pollAnswers = {0x0051, 0x8950, 0};
    clock.now = 1000;
    // Time moves on during the exchange; the stamp stays the one taken first.
    hooks.onPump = nullptr;
    nw.IPX_RelinquishControl = [this]() -> uint16_t {
        // Moves the date while the exchange waits, so a stamp taken anew for the second submit
        // would no longer be 1000.
        clock.now += 1;
        return 0;
    };
    EXPECT_EQ(store.DeleteObject(kCurrent, "WP", kTypeLicenseProfile), 0);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{0xE2, 0xE3, 0xE2, 0xE3, 0xE3}));
    EXPECT_EQ(sent[2].request, sent[0].request);
    EXPECT_EQ(GetLE32(&sent[2].request[413]), 1000u);
}

TEST_F(ProxyExchange, ServerWithoutTheServiceAnswersTheFirstPollsCode) {
    nw.NW_Request = nullptr;  // the stub's 255, as a server without the NLM answers
    EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 255);
    // Counted through the fake's own log, because removing the script also stops `sent` from
    // filling. The two calls are the submit and a single poll, since 255 does not ask for another.
    EXPECT_EQ(nw.Count("NW_Request"), 2);
}

TEST_F(ProxyExchange, NameLongerThanItsFieldIsNotSent) {
    // 48 letters would fill the 48-byte field and leave no room for the closing zero, so 47 is the
    // longest name that goes out.
    const std::string longName(48, 'A');
    EXPECT_EQ(store.CreateObject(kCurrent, longName.c_str(), kTypeLicenseProfile, 0, 0x31),
              kProxyFieldTooLong);
    EXPECT_TRUE(sent.empty());
    const std::string longest(47, 'A');
    EXPECT_EQ(store.CreateObject(kCurrent, longest.c_str(), kTypeLicenseProfile, 0, 0x31), 0);
    EXPECT_EQ(Text(sent[0], 4, 48), longest);
}

TEST(ProxyRequest, FieldsAlwaysEndInAZero) {
    // Here the builder is called directly, without the store's refusal of long names. Of the 60
    // letters, 47 land in bytes 4 to 50, byte 51 stays zero, and the next field at 52 is not
    // overrun.
    std::string longName(60, 'A');
    ProxyRequest r = BuildProxyRequest(
        {.operation = ProxyOperation::CreateObject, .name1 = longName.c_str()}, 0);
    EXPECT_EQ(r[4 + 46], 'A');
    EXPECT_EQ(r[4 + 47], 0);
    EXPECT_EQ(r[52], 0);
}

}  // namespace
}  // namespace qx::net
