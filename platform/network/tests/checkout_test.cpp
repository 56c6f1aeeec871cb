// Check-out and check-in at the metering service: DEPTH_OUT entries with the workstation's
// address and the time, the rights asked of the caller, the checks of the payload; on NT the
// workstations' connections (the "!!" query, request 84), the NT check-out with its IPv4
// address and the message to a workstation (0xBCDE).
#include <cstring>

#include "database.h"
#include "qxnt.h"
#include "qxnw.h"
#include "support.h"

namespace qx::network::testing {
namespace {

// Entry i starts at i * 24, with the user id at +2, the time from +6, the network at +13 and the
// node at +17 to +22. The fifth entry therefore ends at byte 118, while a sixth would run to 142,
// past the 128 bytes of a segment.
constexpr size_t kEntry = 24;

// Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more does not land
// in the sign bit of an int.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Writes the low n bytes and drops the rest: 999 with n = 2 gives E7 03. The caller must have n
// bytes of room at p.
void PutLe(uint8_t* p, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * i));
}

class CheckOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The network has to exist before the clients open it. They all get the same directory,
        // which is why what the supervisor writes is seen by JOE's session and the other way
        // round.
        CreateFourServers(dir_.Path());
        admin_ = Embedded(dir_.Path());
        sup_ = LoginAs(*admin_, "ALPHA", "SUPERVISOR", "");
        for (const char* user : {"JOE", "ANN"}) AddUser(*admin_, sup_, user, "PW");
        ASSERT_EQ(admin_->CreateObject(sup_, "WP", kProfile, 0, 0x31), 0);
        ASSERT_EQ(admin_->CreateProperty(sup_, "WP", kProfile, "DEPTH_OUT", 0, 0x31), 0);
        // Creates segment 1 without an entry. It reads back as 128 zero bytes, the state the tests
        // compare with when nothing is checked out.
        ASSERT_EQ(admin_->WritePropertyValue(sup_, "WP", kProfile, "DEPTH_OUT", 1, {}, 0), 0);
        ASSERT_EQ(admin_->GetObjectID(sup_, "WP", kProfile, &profileId_), 0);
        joe_ = Embedded(dir_.Path());
        joeConn_ = LoginAs(*joe_, "ALPHA", "JOE", "PW");
        ASSERT_EQ(joe_->ConnectionNumber(joeConn_, &joeStation_), 0);
        // A snapshot of JOE's login, with his object id and login time. It is not refreshed later,
        // so after a new login it describes one that is over; the test of stale requests depends
        // on that.
        ASSERT_EQ(joe_->ConnectionInformation(joeConn_, joeStation_, &joeInfo_), 0);
        ASSERT_EQ(joe_->IpxInitialize(), 0);
    }
    // Request 50 for `station` with the login time of `info`, as the console sends it.
    std::vector<uint8_t> CheckOutPayload(uint16_t station, const ConnectionInfo& info) {
        std::vector<uint8_t> p(128, 0);
        PutLe(&p[0], station, 2);
        // Seven bytes of login time fill 2 to 8; byte 9 stays 0. Together with the station number
        // they name one particular login, not just whoever sits at that station now.
        std::memcpy(&p[2], info.loginTime.data(), 7);
        // The marker of a check-out is 1 and that of a check-in is 4, both at offset 10. Any new
        // payload builder has to keep them apart, as the service answers 0x8816 to the wrong one.
        PutLe(&p[10], 1, 2);
        PutLe(&p[12], profileId_, 4);
        return p;
    }
    // Names the entry to clear by user, profile and address, with no station or login time, so a
    // check-in does not need the user to be connected. The address lies at 16 and 21 here but at
    // 13 and 17 in the stored entry, so the two layouts cannot be copied onto each other as one
    // block.
    std::vector<uint8_t> CheckInPayload(uint32_t user, uint32_t network,
                                        const std::array<uint8_t, 6>& node) {
        std::vector<uint8_t> p(128, 0);
        PutLe(&p[6], user, 4);
        PutLe(&p[10], 4, 2);
        PutLe(&p[12], profileId_, 4);
        // The network number goes high byte first, unlike the other numbers of the payload:
        // 0x0000A001 becomes 00 00 A0 01.
        for (int i = 0; i < 4; ++i) p[16 + i] = uint8_t(network >> (8 * (3 - i)));
        std::memcpy(&p[21], node.data(), 6);
        return p;
    }
    // Puts the code at byte 0 and the payload from byte 2, so a payload may have at most 423
    // bytes. The reply is dropped because the tests judge by the returned code and by what
    // DEPTH_OUT holds afterwards.
    Code Send(Client& c, ConnId conn, uint8_t code, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> request(425, 0), reply;
        request[0] = code;
        std::memcpy(&request[2], payload.data(), payload.size());
        return c.Request(conn, NW_METERING_FUNCTION, request, 10, &reply);
    }
    std::vector<uint8_t> CheckedOut(uint8_t segment = 1) {
        Segment s;
        // EXPECT and not ASSERT, because a fatal assertion of GoogleTest can only be used in a
        // function returning void. The read goes through the supervisor whichever client sent the
        // request.
        EXPECT_EQ(admin_->ReadPropertyValue(sup_, "WP", kProfile, "DEPTH_OUT", segment, &s), 0);
        return std::vector<uint8_t>(s.data.begin(), s.data.end());
    }

    // Declared before the clients, and so destroyed after them: members go in reverse order, and
    // the directory must outlast the sessions that work in it.
    TempDir dir_;
    FakeClock clock_;
    std::unique_ptr<Client> admin_, joe_;
    ConnId sup_ = 0, joeConn_ = 0;
    uint16_t joeStation_ = 0;
    ConnectionInfo joeInfo_;
    uint32_t profileId_ = 0;
};

TEST_F(CheckOutTest, CheckOutWritesTheUserTheTimeAndTheStationsAddressAndCheckInClearsIt) {
    // The supervisor sends the request but names JOE's station, so the id and address checked
    // below have to come from that station and not from the sender.
    ASSERT_EQ(Send(*admin_, sup_, 50, CheckOutPayload(joeStation_, joeInfo_)), 0);
    std::vector<uint8_t> seg = CheckedOut();
    EXPECT_EQ(Le32(&seg[2]), joeInfo_.objectId);
    const time_t now = time_t(QxClock_Now());
    std::tm t{};
    localtime_r(&now, &t);
    // The year is kept as two digits: tm_year counts from 1900, so 2024 is 124 and is stored as
    // 24. The month is stored from 1, hence the + 1 on the next check.
    EXPECT_EQ(seg[6], t.tm_year % 100);
    EXPECT_EQ(seg[7], t.tm_mon + 1);
    EXPECT_EQ(seg[8], t.tm_mday);
    EXPECT_EQ(seg[9], t.tm_hour);
    EXPECT_EQ(seg[10], t.tm_min);
    const IpxAddress joe = joe_->IpxLocalAddress();
    EXPECT_EQ(seg[13] << 24 | seg[14] << 16 | seg[15] << 8 | seg[16], int(joe.network))
        << "network high byte first";
    EXPECT_TRUE(std::equal(joe.node.begin(), joe.node.end(), &seg[17]));
    EXPECT_EQ(Send(*admin_, sup_, 50, CheckOutPayload(joeStation_, joeInfo_)), 0x89EE)
        << "a user holds the license offline once";

    // User, profile and node are right and only the network is off by one, so the refusal shows
    // that the network number takes part in the match.
    EXPECT_EQ(Send(*admin_, sup_, 51, CheckInPayload(joeInfo_.objectId, joe.network + 1, joe.node)),
              0x89FC)
        << "another workstation's entry";
    ASSERT_EQ(Send(*admin_, sup_, 51, CheckInPayload(joeInfo_.objectId, joe.network, joe.node)), 0);
    // The whole segment is compared, since a check-in has to clear the time and the address as
    // well as the user id.
    EXPECT_EQ(CheckedOut(), std::vector<uint8_t>(128, 0));
    EXPECT_EQ(Send(*admin_, sup_, 51, CheckInPayload(joeInfo_.objectId, joe.network, joe.node)),
              0x89FC)
        << "checked in already";
}

// Five entries a segment: the sixth goes into a new segment, the one before flagged "more".
TEST_F(CheckOutTest, AFullSegmentIsFollowedByANewOne) {
    // Holding the clients keeps all six sessions logged in until the test ends; a client destroyed
    // in the loop would take its login with it.
    std::vector<std::unique_ptr<Client>> stations;
    for (int i = 0; i < 6; ++i) {
        // Each turn needs a user of its own, as a second check-out for the same user would be
        // answered with 0x89EE.
        const std::string user = "U" + std::to_string(i);
        AddUser(*admin_, sup_, user, "PW");
        stations.push_back(Embedded(dir_.Path()));
        ConnId conn = LoginAs(*stations.back(), "ALPHA", user, "PW");
        uint16_t station = 0;
        ConnectionInfo info;
        stations.back()->ConnectionNumber(conn, &station);
        stations.back()->ConnectionInformation(conn, station, &info);
        ASSERT_EQ(Send(*admin_, sup_, 50, CheckOutPayload(station, info)), 0) << i;
    }
    Segment first, second;
    ASSERT_EQ(admin_->ReadPropertyValue(sup_, "WP", kProfile, "DEPTH_OUT", 1, &first), 0);
    ASSERT_EQ(admin_->ReadPropertyValue(sup_, "WP", kProfile, "DEPTH_OUT", 2, &second), 0);
    EXPECT_EQ(first.more, 0xFF);
    EXPECT_EQ(second.more, 0);
    // The ids of the five entries lie at 2, 26, 50, 74 and 98.
    for (int i = 0; i < 5; ++i) EXPECT_NE(Le32(&first.data[i * kEntry + 2]), 0u) << i;
    EXPECT_NE(Le32(&second.data[2]), 0u);
    EXPECT_EQ(Le32(&second.data[kEntry + 2]), 0u);
}

// Who may check out and in: a logged-in supervisor(-equivalent) or license profile manager.
TEST_F(CheckOutTest, OnlyThoseWhoManageLicensesCheckOutAndIn) {
    const IpxAddress joe = joe_->IpxLocalAddress();
    // JOE asks for his own station with a payload that works for the supervisor, so 0x89F8 is
    // about his rights alone.
    EXPECT_EQ(Send(*joe_, joeConn_, 50, CheckOutPayload(joeStation_, joeInfo_)), 0x89F8);
    // Leaves an entry for the check-ins below. The refused ones must not touch it, or ANN's at the
    // end would find nothing to clear.
    ASSERT_EQ(Send(*admin_, sup_, 50, CheckOutPayload(joeStation_, joeInfo_)), 0);
    EXPECT_EQ(Send(*joe_, joeConn_, 51, CheckInPayload(joeInfo_.objectId, joe.network, joe.node)),
              0x89F8);
    EXPECT_NE(Le32(&CheckedOut()[2]), 0u) << "nothing changed";

    // Attached, not logged in.
    ConnId anonymous = 0;
    auto other = Embedded(dir_.Path());
    ASSERT_EQ(other->Attach("ALPHA", &anonymous), 0);
    EXPECT_EQ(Send(*other, anonymous, 51, CheckInPayload(joeInfo_.objectId, joe.network, joe.node)),
              0x897D);

    // ANN becomes a license profile manager (LP_MGRS of QUORUMIX_ADMIN).
    auto ann = Embedded(dir_.Path());
    // ANN logs in before LP_MGRS exists and does not log in again, so membership has to count for
    // a session already open.
    ConnId annConn = LoginAs(*ann, "ALPHA", "ANN", "PW");
    ASSERT_EQ(admin_->CreateObject(sup_, "QUORUMIX_ADMIN", kAdmin, 0, 0x31), 0);
    ASSERT_EQ(admin_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 2, 0x31), 0);
    ASSERT_EQ(admin_->AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "ANN", kUser), 0);
    EXPECT_EQ(Send(*ann, annConn, 51, CheckInPayload(joeInfo_.objectId, joe.network, joe.node)), 0);
}

// Requests that do not say what they are about, or name a login that is over, change nothing.
TEST_F(CheckOutTest, MalformedAndStaleRequestsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        Code expected;
    };
    // Each case spoils one field of a valid payload, so the code can be traced to that field:
    // 0x8816 for the marker, 0x89FC for the profile, 0x89FD for the station or its login time. The
    // login time is changed with XOR, which differs from the original whatever the byte was.
    const std::vector<Case> cases = {
        {"marker not 1", [](auto& p) { p[10] = 2; }, 0x8816},
        {"no such profile", [](auto& p) { PutLe(&p[12], 0x7777, 4); }, 0x89FC},
        {"a user, not a profile", [&](auto& p) { PutLe(&p[12], joeInfo_.objectId, 4); }, 0x89FC},
        {"another login time", [](auto& p) { p[2 + 5] ^= 1; }, 0x89FD},
        {"no such station", [](auto& p) { PutLe(&p[0], 999, 2); }, 0x89FD},
        {"station 0", [](auto& p) { PutLe(&p[0], 0, 2); }, 0x89FD},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> p = CheckOutPayload(joeStation_, joeInfo_);
        c.spoil(p);
        EXPECT_EQ(Send(*admin_, sup_, 50, p), c.expected) << c.what;
    }
    std::vector<uint8_t> in = CheckInPayload(joeInfo_.objectId, 0, {});
    // JOE has no entry at this point, which alone would give 0x89FC; 0x8816 shows that the marker
    // is judged first.
    in[10] = 1;
    EXPECT_EQ(Send(*admin_, sup_, 51, in), 0x8816) << "check-in marker not 4";
    EXPECT_EQ(CheckedOut(), std::vector<uint8_t>(128, 0));

    // JOE logs out and in again: a check-out for his old login is refused.
    ASSERT_EQ(joe_->Logout(joeConn_), 0);
    // Without this step the new login could carry the same time as the old one, and the old
    // payload would then match it.
    clock_.AdvanceSeconds(60);
    ASSERT_EQ(joe_->Login(joeConn_, "JOE", kUser, "PW"), 0);
    EXPECT_EQ(Send(*admin_, sup_, 50, CheckOutPayload(joeStation_, joeInfo_)), 0x89FD);
}

// ----- NT ---------------------------------------------------------------------------------------

class NtCheckOutTest : public CheckOutTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the override, so the base has to be called by hand; it creates the
        // network and the admin_ client used below.
        CheckOutTest::SetUp();
        NtLogonAs(*admin_, "CHARLIE", "ADMINISTRATOR", "");
        ASSERT_EQ(admin_->RegInit("CHARLIE"), 0);
        ASSERT_EQ(admin_->RegCreateObject("WP", kProfile, 0, 0x31, 0), 0);
        // The NT server has a WP of its own with its own id. Requests to it must carry this one
        // and not profileId_, which belongs to ALPHA.
        ASSERT_EQ(admin_->RegGetObjectID("WP", kProfile, &ntProfileId_), 0);
    }
    Segment Record(uint8_t kind) {
        Segment io;
        std::memcpy(io.data.data(), "CHARLIE", 7);
        io.data[48] = kind;
        return io;
    }
    // Starts from a fresh record because the answer comes back in the same segment: byte 0 tells
    // whether the connection is in use, the login time follows at 1, the workstation's name at 10
    // and the user id at 40.
    Code Query(Client& c, uint16_t connection, Segment* io) {
        *io = Record(4);
        io->data[50] = '!';
        io->data[51] = '!';
        PutLe(&io->data[52], connection, 2);
        return c.RegReadPropertyValue("", 0xABCD, "", 1, io);
    }
    Code Payload(Client& c, uint16_t code, const std::vector<uint8_t>& payload) {
        Segment io = Record(102);
        PutLe(&io.data[50], code, 2);
        // Only 76 bytes fit behind the header, as 52 + 76 = 128. Whatever a payload holds from
        // byte 76 on is not sent, and a shorter vector would be read past its end.
        std::memcpy(&io.data[52], payload.data(), 76);
        return c.RegReadPropertyValue("", 0xABCD, "", 1, &io);
    }
    uint32_t ntProfileId_ = 0;
};

TEST_F(NtCheckOutTest, WorkstationsAreConnectionsAnsweredByTheQueryAndCounted) {
    Segment io = Record(2);
    PutLe(&io.data[50], 84, 2);
    ASSERT_EQ(admin_->RegReadPropertyValue("", 0xABCD, "", 1, &io), 0);
    EXPECT_EQ(io.data[0] | io.data[1] << 8, 1) << "the workstation that opened the store";

    ASSERT_EQ(Query(*admin_, 1, &io), 0);
    EXPECT_EQ(io.data[0], 0) << "in use";
    EXPECT_EQ(Le32(&io.data[40]), 1u) << "ADMINISTRATOR";
    const std::string workstation(reinterpret_cast<const char*>(&io.data[10]));
    EXPECT_EQ(workstation.rfind("QXWS", 0), 0u) << workstation;
    EXPECT_NE(io.data[1] | io.data[2], 0) << "login time";
    // An unused connection number is no error: the call still returns 0, and only the 0xFF in byte
    // 0 tells.
    ASSERT_EQ(Query(*admin_, 2, &io), 0);
    EXPECT_EQ(io.data[0], 0xFF) << "not in use";

    // A second workstation logged on as another user.
    ASSERT_EQ(admin_->RegCreateUser("CAROL", "PW"), 0);
    {
        // CAROL's client lives only in this block, so her session is over before the last count is
        // taken.
        auto carol = Embedded(dir_.Path());
        NtLogonAs(*carol, "CHARLIE", "CAROL", "PW");
        ASSERT_EQ(carol->RegInit("CHARLIE"), 0);
        io = Record(2);
        PutLe(&io.data[50], 84, 2);
        ASSERT_EQ(carol->RegReadPropertyValue("", 0xABCD, "", 1, &io), 0);
        EXPECT_EQ(io.data[0], 2);
    }
    io = Record(2);
    PutLe(&io.data[50], 84, 2);
    ASSERT_EQ(admin_->RegReadPropertyValue("", 0xABCD, "", 1, &io), 0);
    EXPECT_EQ(io.data[0], 1) << "the session ended, its connection with it";
}

TEST_F(NtCheckOutTest, CheckOutCarriesTheIpv4AddressAndCheckInTakesItBack) {
    Segment q;
    ASSERT_EQ(Query(*admin_, 1, &q), 0);
    std::vector<uint8_t> out(128, 0);
    PutLe(&out[0], 1, 2);
    // The query's answer supplies the login time here and the workstation's name below, so the
    // query has to come before the check-out.
    std::memcpy(&out[2], &q.data[1], 7);
    PutLe(&out[10], 1, 2);
    PutLe(&out[12], ntProfileId_, 4);
    std::memcpy(&out[20], &q.data[10], 20);
    std::memcpy(&out[50], "WP", 2);
    ASSERT_EQ(Payload(*admin_, 50, out), 0);
    Segment seg;
    ASSERT_EQ(admin_->RegReadPropertyValue("WP", kProfile, "DEPTH_OUT", 1, &seg), 0);
    EXPECT_EQ(Le32(&seg.data[2]), 1u);
    EXPECT_EQ(Le32(&seg.data[13]), 0u) << "network 0";
    const uint8_t ipv4[6] = {0, 0, 127, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&seg.data[17], ipv4, 6), 0);

    std::vector<uint8_t> wrongName = out;
    // Ten bytes take in the terminating zero, so nothing of the real name remains behind the new
    // one.
    std::memcpy(&wrongName[20], "ELSEWHERE", 10);
    EXPECT_EQ(Payload(*admin_, 50, wrongName), 6) << "not that workstation";

    std::vector<uint8_t> in(128, 0);
    PutLe(&in[6], 1, 4);
    PutLe(&in[10], 4, 2);
    PutLe(&in[12], ntProfileId_, 4);
    // The network bytes at 16 to 19 stay 0, which matches the network 0 stored by the check-out.
    std::memcpy(&in[21], ipv4, 6);
    std::memcpy(&in[60], "WP", 2);
    ASSERT_EQ(Payload(*admin_, 51, in), 0);
    ASSERT_EQ(admin_->RegReadPropertyValue("WP", kProfile, "DEPTH_OUT", 1, &seg), 0);
    EXPECT_EQ(Le32(&seg.data[2]), 0u);
}

TEST_F(NtCheckOutTest, MessagesAndCheckOutsNeedTheRightsToManageLicenses) {
    Segment q;
    ASSERT_EQ(Query(*admin_, 1, &q), 0);
    const std::string workstation(reinterpret_cast<const char*>(&q.data[10]));
    auto message = [&](Client& c, const std::string& to, const char* text) {
        Segment io;
        std::memcpy(&io.data[3], "CHARLIE", 7);
        std::memcpy(&io.data[39], text, std::strlen(text));
        return c.RegReadPropertyValue(to, 0xBCDE, "METER_PATH", 1, &io);
    };
    EXPECT_EQ(message(*admin_, workstation, "Please log out"), 0);
    EXPECT_EQ(message(*admin_, "NOBODY", "Please log out"), REG_NOT_FOUND);
    EXPECT_EQ(message(*admin_, workstation, ""), 87) << "no text";
    // A message comes from the sender's connection (here 1, the workstation's own), as a
    // NetWare broadcast comes from the sender's station; 0 would be the server's own notices.
    std::vector<Broadcast> received;
    ASSERT_EQ(admin_->ReceivedBroadcasts("CHARLIE", 1, &received), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].fromStation, 1);
    EXPECT_EQ(received[0].text, "Please log out");
    // The server keeps a workstation's newest 32 messages, however many come.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(message(*admin_, workstation, "again"), 0);
    {
        Database db((dir_.Path() / "servers" / "CHARLIE" / "directory.db").string());
        auto st = db.Prepare("SELECT COUNT(*) FROM broadcasts WHERE station = 1");
        ASSERT_TRUE(st.Step());
        EXPECT_EQ(st.Int(0), 32);
    }

    ASSERT_EQ(admin_->RegCreateUser("CAROL", "PW"), 0);
    auto carol = Embedded(dir_.Path());
    NtLogonAs(*carol, "CHARLIE", "CAROL", "PW");
    ASSERT_EQ(carol->RegInit("CHARLIE"), 0);
    EXPECT_EQ(message(*carol, workstation, "Hello"), 5);
    std::vector<uint8_t> out(128, 0);
    PutLe(&out[0], 1, 2);
    std::memcpy(&out[2], &q.data[1], 7);
    PutLe(&out[10], 1, 2);
    PutLe(&out[12], ntProfileId_, 4);
    std::memcpy(&out[20], workstation.data(), workstation.size());
    EXPECT_EQ(Payload(*carol, 50, out), 5);
    EXPECT_EQ(Payload(*carol, 51, out), 5);
}

}  // namespace
}  // namespace qx::network::testing
