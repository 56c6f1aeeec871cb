// The NT service's license-profile replication (pseudo-objects 0xC0C0 / 0xC1C1): the copy onto
// another NT server with its bytes and tracked groups, each flag's skip, who may ask on either
// server, and the malformed requests — each answered before anything changes.
#include <string>
#include <vector>

#include "metering_replication.h"
#include "qxnt.h"
#include "support.h"

namespace qx::network::testing {
namespace {

constexpr uint16_t kReplicate = 0xC0C0;
constexpr uint16_t kReplicationDone = 0xC1C1;
constexpr uint8_t kSegment = 254;

// FourServers and a second NT server, ECHO, in CHARLIE's domain; the workstation logged on to
// both as ADMINISTRATOR with CHARLIE's registry open. CHARLIE holds WORD (IDENTIFICATION with a
// maximum of 5 and two segments of FN) tracking the group STAFF; ECHO has STAFF too.
class NtReplication : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkDescription d = FourServers();
        ServerDescription echo = d.servers[2];
        echo.name = "ECHO";
        echo.networkNumber = 0x0000E005;
        d.servers.push_back(echo);
        std::string error;
        ASSERT_TRUE(CreateNetwork(dir_.Path().string(), d, "", &error)) << error;
        client_ = Embedded(dir_.Path());
        for (const char* server : {"ECHO", "CHARLIE"}) {
            NtLogonAs(*client_, server, "ADMINISTRATOR", "");
            ASSERT_EQ(client_->RegInit(server), 0);
            ASSERT_EQ(client_->RegCreateObject("STAFF", kGroup, 0, 0x31, 0), 0);
        }
        ASSERT_EQ(client_->RegCreateObject("WORD", kProfile, 0, 0x31, 0), 0);
        ASSERT_EQ(client_->RegCreateProperty("WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
        identification_[0] = 5;
        ASSERT_EQ(client_->RegWritePropertyValue("WORD", kProfile, "IDENTIFICATION", 1,
                                                 identification_, 0),
                  0);
        ASSERT_EQ(client_->RegCreateProperty("WORD", kProfile, "FN", 0, 0x31), 0);
        ASSERT_EQ(client_->RegWritePropertyValue("WORD", kProfile, "FN", 1, Bytes("WP.EXE"), 0xFF),
                  0);
        ASSERT_EQ(client_->RegWritePropertyValue("WORD", kProfile, "FN", 2, Bytes("WPWIN.EXE"), 0),
                  0);
        ASSERT_EQ(client_->RegCreateProperty("WORD", kProfile, "GROUPS", 2, 0x31), 0);
        ASSERT_EQ(client_->RegAddObjectToSet("WORD", kProfile, "GROUPS", "STAFF", kGroup), 0);
    }

    Code Replicate(const std::string& object, const std::string& recipient = "ECHO",
                   uint8_t segment = kSegment) {
        Segment io;
        io.data[0] = 0x10;  // the console's time, seconds since 1970
        io.data[3] = 0x60;
        return client_->RegReadPropertyValue(object, kReplicate, recipient, segment, &io);
    }
    Code Done() {
        Segment io;
        return client_->RegReadPropertyValue("", kReplicationDone, "", kSegment, &io);
    }
    // What ECHO holds, read there as its administrator; CHARLIE's registry opened again after.
    template <class F>
    void OnEcho(F f) {
        ASSERT_EQ(client_->RegInit("ECHO"), 0);
        f();
        ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    }
    bool EchoHasWord() {
        bool has = false;
        OnEcho([&] {
            uint32_t id = 0;
            has = client_->RegGetObjectID("WORD", kProfile, &id) == 0;
        });
        return has;
    }
    // ECHO's WORD with a maximum of 9 in IDENTIFICATION.
    void PutWordOnEcho() {
        OnEcho([&] {
            ASSERT_EQ(client_->RegCreateObject("WORD", kProfile, 0, 0x31, 0), 0);
            ASSERT_EQ(client_->RegCreateProperty("WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
            SegmentData nine{};
            nine[0] = 9;
            ASSERT_EQ(
                client_->RegWritePropertyValue("WORD", kProfile, "IDENTIFICATION", 1, nine, 0), 0);
        });
    }
    int EchoMaximum() {
        int maximum = -1;
        OnEcho([&] {
            Segment s;
            if (client_->RegReadPropertyValue("WORD", kProfile, "IDENTIFICATION", 1, &s) == 0)
                maximum = s.data[0];
        });
        return maximum;
    }

    TempDir dir_;
    std::unique_ptr<Client> client_;
    SegmentData identification_{};
};

TEST_F(NtReplication, CopiesEveryPropertyWithItsSegmentsAndTheTrackedGroupsByName) {
    ASSERT_EQ(Replicate("WORD000"), 0);
    EXPECT_EQ(Done(), 0);
    OnEcho([&] {
        Segment s;
        ASSERT_EQ(client_->RegReadPropertyValue("WORD", kProfile, "IDENTIFICATION", 1, &s), 0);
        EXPECT_EQ(s.data, identification_);
        ASSERT_EQ(client_->RegReadPropertyValue("WORD", kProfile, "FN", 1, &s), 0);
        EXPECT_EQ(s.data, Bytes("WP.EXE"));
        EXPECT_EQ(s.more, 0xFF);
        ASSERT_EQ(client_->RegReadPropertyValue("WORD", kProfile, "FN", 2, &s), 0);
        EXPECT_EQ(s.data, Bytes("WPWIN.EXE"));
        EXPECT_EQ(s.more, 0);
        // The group is ECHO's own STAFF (its own object ID), not CHARLIE's number.
        EXPECT_EQ(client_->RegIsObjectInSet("WORD", kProfile, "GROUPS", "STAFF", kGroup), 0);
    });
}

TEST_F(NtReplication, EachFlagSkipsWhatItShouldAndTheDefaultOverwrites) {
    struct Case {
        const char* flags;  // new-only, confirm, existing-only
        bool onEcho;        // ECHO has WORD (maximum 9) before
        Code answer;
        int maximumAfter;  // -1: ECHO has no WORD after
    };
    const Case cases[] = {
        {"000", true, 0, 5},
        {"000", false, 0, 5},
        {"100", true, REG_OBJECT_EXISTS, 9},
        {"100", false, 0, 5},
        {"010", true, REG_OBJECT_EXISTS, 9},
        {"010", false, 0, 5},
        {"001", true, 0, 5},
        {"001", false, REG_NOT_FOUND, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + (c.onEcho ? " on ECHO" : " not on ECHO"));
        OnEcho([&] { client_->RegDeleteObject("WORD", kProfile); });
        if (c.onEcho) PutWordOnEcho();
        EXPECT_EQ(Replicate(std::string("WORD") + c.flags), c.answer);
        EXPECT_EQ(EchoMaximum(), c.maximumAfter);
        EXPECT_EQ(EchoHasWord(), c.maximumAfter >= 0);
    }
}

TEST_F(NtReplication, OnlyAnAdministratorOrALicenseManagerOnBothServersMayAsk) {
    ASSERT_EQ(client_->RegCreateUser("MARY", "MARYPW"), 0);
    OnEcho([&] { ASSERT_EQ(client_->RegCreateUser("MARY", "MARYPW"), 0); });

    // A plain user of CHARLIE: refused, nothing reaches ECHO, not even the closing request.
    NtLogonAs(*client_, "CHARLIE", "MARY", "MARYPW");
    ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    EXPECT_EQ(Replicate("WORD000"), REG_ACCESS_DENIED);
    EXPECT_EQ(Done(), REG_ACCESS_DENIED);
    EXPECT_FALSE(EchoHasWord());

    // A license profile manager of CHARLIE may ask, but on ECHO she is a plain user there.
    NtLogonAs(*client_, "CHARLIE", "ADMINISTRATOR", "");
    ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    ASSERT_EQ(client_->RegCreateObject("QUORUMIX_ADMIN", kAdmin, 0, 0x31, 0), 0);
    ASSERT_EQ(client_->RegCreateProperty("QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 2, 0x31), 0);
    ASSERT_EQ(client_->RegAddObjectToSet("QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "MARY", kUser), 0);
    NtLogonAs(*client_, "CHARLIE", "MARY", "MARYPW");
    NtLogonAs(*client_, "ECHO", "MARY", "MARYPW");
    ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    EXPECT_EQ(Done(), 0);
    EXPECT_EQ(Replicate("WORD000"), REG_ACCESS_DENIED);

    // Made a manager on ECHO too, the copy is made.
    NtLogonAs(*client_, "ECHO", "ADMINISTRATOR", "");
    OnEcho([&] {
        ASSERT_EQ(client_->RegCreateObject("QUORUMIX_ADMIN", kAdmin, 0, 0x31, 0), 0);
        ASSERT_EQ(client_->RegCreateProperty("QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 2, 0x31), 0);
        ASSERT_EQ(client_->RegAddObjectToSet("QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "MARY", kUser),
                  0);
    });
    NtLogonAs(*client_, "ECHO", "MARY", "MARYPW");
    EXPECT_EQ(Replicate("WORD000"), 0);
    NtLogonAs(*client_, "ECHO", "ADMINISTRATOR", "");
    EXPECT_EQ(EchoMaximum(), 5);
}

TEST_F(NtReplication, MalformedRequestsAndUnknownRecipientsChangeNothing) {
    struct Case {
        const char* object;
        const char* recipient;
        uint8_t segment;
        Code answer;
    };
    const std::string longName(48, 'W');
    const Case cases[] = {
        {"WORD", "ECHO", kSegment, REG_INVALID_PARAMETER},     // flags missing
        {"000", "ECHO", kSegment, REG_INVALID_PARAMETER},      // no profile name
        {"WORD020", "ECHO", kSegment, REG_INVALID_PARAMETER},  // a flag neither 0 nor 1
        {"WORD101", "ECHO", kSegment, REG_INVALID_PARAMETER},  // new-only and existing-only
        {"WO*D000", "ECHO", kSegment, REG_INVALID_PARAMETER},  // a wildcard
        {"WORD000", "", kSegment, REG_INVALID_PARAMETER},
        {"WORD000", "ECHO", 1, REG_INVALID_PARAMETER},
        {"WORD000", "CHARLIE", kSegment, REG_INVALID_PARAMETER},  // itself
        {"WORD000", "ALPHA", kSegment, REG_NETPATH_NOT_FOUND},    // no NT server
        {"WORD000", "NOWHERE", kSegment, REG_NETPATH_NOT_FOUND},
        {"EXCEL000", "ECHO", kSegment, REG_NOT_FOUND},  // no such profile on CHARLIE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " to " + c.recipient);
        EXPECT_EQ(Replicate(c.object, c.recipient, c.segment), c.answer);
    }
    EXPECT_FALSE(EchoHasWord());
    ProfileReplicationRequest parsed;
    EXPECT_EQ(ParseReplicationRequest(longName + "000", "ECHO", SegmentData{}, &parsed),
              REG_INVALID_PARAMETER);
}

TEST_F(NtReplication, AServerWithoutTheServiceAnswersItIsNotThere) {
    TempDir dir;
    NetworkDescription d = FourServers();
    d.servers[2].meteringLoaded = false;
    std::string error;
    ASSERT_TRUE(CreateNetwork(dir.Path().string(), d, "", &error)) << error;
    auto c = Embedded(dir.Path());
    NtLogonAs(*c, "CHARLIE", "ADMINISTRATOR", "");
    ASSERT_EQ(c->RegInit("CHARLIE"), 0);
    Segment io;
    EXPECT_EQ(c->RegReadPropertyValue("WORD000", kReplicate, "ECHO", kSegment, &io), 1060);
}

}  // namespace
}  // namespace qx::network::testing
