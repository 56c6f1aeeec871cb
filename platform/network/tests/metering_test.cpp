// The metering service: short requests, the bindery proxy on the platform clock, NT records.
#include <cstring>

#include "metering.h"
#include "qxnt.h"
#include "qxnw.h"
#include "support.h"

namespace qx::network::testing {
namespace {

std::vector<uint8_t> ShortRequest(uint8_t code) { return {code, 0xDA, 0x9A}; }

void PutName(std::vector<uint8_t>& r, size_t at, const std::string& s) {
    std::memcpy(&r[at], s.data(), s.size());
}

// A proxy request (420 bytes) for operation `op` on object `name` of type `type` (passed form).
std::vector<uint8_t> ProxyRequest(uint8_t code, uint16_t op, const std::string& name, uint16_t type,
                                  uint32_t stamp) {
    std::vector<uint8_t> r(420, 0);
    r[0] = code;
    r[1] = 0x23;
    r[2] = uint8_t(op);
    r[3] = uint8_t(op >> 8);
    PutName(r, 4, name);
    uint16_t bindery = uint16_t(type >> 8 | type << 8);
    r[148] = uint8_t(bindery);
    r[149] = uint8_t(bindery >> 8);
    r[155] = 0;     // flags
    r[156] = 0x31;  // security
    for (int i = 0; i < 4; ++i) r[413 + i] = uint8_t(stamp >> (8 * i));
    return r;
}

class MeteringTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path());
        client_ = Embedded(dir_.Path());
        sup_ = LoginAs(*client_, "ALPHA", "SUPERVISOR", "");
        AddUser(*client_, sup_, "JOE", "JOEPW");
        other_ = Embedded(dir_.Path());
        joe_ = LoginAs(*other_, "ALPHA", "JOE", "JOEPW");
    }
    Code Send(Client& c, ConnId conn, const std::vector<uint8_t>& req, size_t replySize,
              std::vector<uint8_t>* reply) {
        return c.Request(conn, NW_METERING_FUNCTION, req, replySize, reply);
    }
    // The supervisor makes `user` a license profile manager (LP_MGRS of QUORUMIX_ADMIN).
    void MakeLicenseManager(const std::string& user) {
        Code created = client_->CreateObject(sup_, "QUORUMIX_ADMIN", kAdmin, 0, 0x31);
        ASSERT_TRUE(created == 0 || created == NWCC_OBJECT_EXISTS);
        Code list = client_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 0x02, 0x33);
        ASSERT_TRUE(list == 0 || list == NWCC_PROPERTY_EXISTS);
        ASSERT_EQ(client_->AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", user, kUser),
                  0);
    }
    // One whole proxy exchange (submit, wait, poll): the operation's code.
    Code Proxied(Client& c, ConnId conn, uint16_t op, const std::string& object, uint16_t type,
                 const std::string& name2 = "", const std::string& name3 = "",
                 const std::string& data1 = "", const std::string& data2 = "") {
        ++stamp_;
        auto submit = ProxyRequest(0xE2, op, object, type, stamp_);
        PutName(submit, 52, name2);
        PutName(submit, 100, name3);
        submit[150] = 0x01;  // member type: user, the bindery number 0x0001 little-endian
        submit[151] = 0x00;
        if (op == 0x30) submit[152] = 1;  // a write goes to segment 1
        PutName(submit, 157, data1);
        PutName(submit, 285, data2);
        std::vector<uint8_t> reply;
        if (Code code = Send(c, conn, submit, 80, &reply)) return code;
        clock_.Advance(1000);
        auto poll = submit;
        poll[0] = 0xE3;
        return Send(c, conn, poll, 80, &reply);
    }

    FakeClock clock_;
    TempDir dir_;
    std::unique_ptr<Client> client_, other_;
    ConnId sup_ = 0, joe_ = 0;
    uint32_t stamp_ = 1700000000;
};

TEST_F(MeteringTest, ShortRequestsOfALoadedService) {
    std::vector<uint8_t> reply;
    for (uint8_t code : {209, 212, 208, 239, 135})
        EXPECT_EQ(Send(*client_, sup_, ShortRequest(code), 256, &reply), 0) << int(code);
    ASSERT_EQ(Send(*client_, sup_, ShortRequest(241), 256, &reply), 0);
    ASSERT_EQ(reply.size(), 256u);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.data()), MeteringService::VersionText());
    EXPECT_EQ(Send(*client_, sup_, {209, 0xDA}, 256, &reply), kBadRequest);
    EXPECT_EQ(Send(*client_, sup_, ShortRequest(50), 256, &reply),
              kBadRequest);  // check-out comes with its payload only
}

TEST_F(MeteringTest, LicenseManagerCheckFollowsLpMgrs) {
    std::vector<uint8_t> reply;
    EXPECT_NE(Send(*other_, joe_, ShortRequest(225), 256, &reply), 0);
    ASSERT_EQ(client_->CreateObject(sup_, "QUORUMIX_ADMIN", kAdmin, 0, 0x31), 0);
    ASSERT_EQ(client_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 0x02, 0x33), 0);
    ASSERT_EQ(client_->AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "JOE", kUser), 0);
    EXPECT_EQ(Send(*other_, joe_, ShortRequest(225), 256, &reply), 0);
}

TEST_F(MeteringTest, ProxyAnswersBusyUntilTheWorkingDelayThenTheResult) {
    std::vector<uint8_t> reply;
    const uint32_t stamp = 1700000000;
    auto submit = ProxyRequest(0xE2, 0x10, "WORD", kProfile, stamp);
    auto poll = ProxyRequest(0xE3, 0x10, "WORD", kProfile, stamp);
    // JOE, a license profile manager, may not create objects himself; the service does it with
    // its own rights.
    MakeLicenseManager("JOE");
    ASSERT_EQ(other_->CreateObject(joe_, "WORD", kProfile, 0, 0x31), NWCC_NO_OBJECT_CREATE);
    EXPECT_EQ(Send(*other_, joe_, submit, 80, &reply), 0);
    EXPECT_EQ(Send(*other_, joe_, poll, 80, &reply), kProxyBusy);
    clock_.Advance(112);
    EXPECT_EQ(Send(*other_, joe_, poll, 80, &reply), kProxyBusy);
    uint32_t id = 0;
    EXPECT_EQ(client_->GetObjectID(sup_, "WORD", kProfile, &id),
              NWCC_NO_SUCH_OBJECT);  // not yet done
    clock_.Advance(200);
    EXPECT_EQ(Send(*other_, joe_, poll, 80, &reply), 0);
    EXPECT_EQ(reply.size(), 80u);
    EXPECT_EQ(client_->GetObjectID(sup_, "WORD", kProfile, &id), 0);
    // The request is forgotten once answered: a further poll asks for a resubmit.
    EXPECT_EQ(Send(*other_, joe_, poll, 80, &reply), kProxyUnknownStamp);
    // Submitting the same creation again gives the operation's own code.
    EXPECT_EQ(Send(*other_, joe_, submit, 80, &reply), 0);
    clock_.Advance(300);
    EXPECT_EQ(Send(*other_, joe_, poll, 80, &reply), NWCC_OBJECT_EXISTS);
}

TEST_F(MeteringTest, ProxyPollOfAnUnknownStampAsksForAResubmit) {
    std::vector<uint8_t> reply;
    EXPECT_EQ(Send(*other_, joe_, ProxyRequest(0xE3, 0x10, "WORD", kProfile, 42), 80, &reply),
              kProxyUnknownStamp);
    // A pending request seen by another process (the table lives in the server's database).
    ASSERT_EQ(Send(*other_, joe_, ProxyRequest(0xE2, 0x40, "NOPE", kProfile, 43), 80, &reply), 0);
    clock_.Advance(1000);
    EXPECT_EQ(Send(*client_, sup_, ProxyRequest(0xE3, 0x40, "NOPE", kProfile, 43), 80, &reply),
              NWCC_NO_SUCH_OBJECT);
}

// The service lends its rights to license profile managers, for the metering system's own objects
// only, and not so far that a user could raise his own: other objects are changed with the
// caller's rights, a proxied grant of a security equivalence is checked with the caller's rights, a
// proxied password change needs the old password, and a connection nobody is logged in on is
// refused.
TEST_F(MeteringTest, ProxyDoesNotLetAUserRaiseHisOwnRights) {
    MakeLicenseManager("JOE");
    ASSERT_EQ(client_->CreateProperty(sup_, "JOE", kUser, "SECURITY_EQUALS", 0x02, 0x32), 0);
    AddUser(*client_, sup_, "ANN", "ANNPW");
    ASSERT_EQ(client_->CreateProperty(sup_, "ANN", kUser, "SECURITY_EQUALS", 0x02, 0x32), 0);
    ASSERT_EQ(client_->CreateObject(sup_, "WORD", kProfile, 0, 0x31), 0);
    struct Case {
        const char* what;
        uint16_t op;
        const char* object;
        uint16_t type;
        const char* name2;
        const char* name3;
        const char* data1;
        const char* data2;
        bool bySupervisor;
        Code expected;
    };
    const Case cases[] = {
        {"user makes himself supervisor-equivalent", 0x60, "JOE", kUser, "SECURITY_EQUALS",
         "SUPERVISOR", "", "", false, NWCC_NO_PROPERTY_WRITE},
        {"supervisor grants the equivalence", 0x60, "ANN", kUser, "SECURITY_EQUALS", "SUPERVISOR",
         "", "", true, 0},
        // Objects other than the metering system's own are changed with the caller's own rights.
        {"user adds himself to a group", 0x60, "QX_GROUP", kGroup, "GROUP_MEMBERS", "JOE", "", "",
         false, NWCC_NO_PROPERTY_WRITE},
        {"user deletes another user", 0x40, "ANN", kUser, "", "", "", "", false,
         NWCC_NO_OBJECT_DELETE},
        {"user creates a group", 0x10, "HIS_GROUP", kGroup, "", "", "", "", false,
         NWCC_NO_OBJECT_CREATE},
        {"manager creates a license profile", 0x10, "EXCEL", kProfile, "", "", "", "", false, 0},
        {"supervisor adds him to the group", 0x60, "QX_GROUP", kGroup, "GROUP_MEMBERS", "JOE", "",
         "", true, 0},
        {"user sets SUPERVISOR's password without the old one", 0x55, "SUPERVISOR", kUser, "", "",
         "guess", "MINE", false, NWCC_BAD_PASSWORD},
        {"user changes his own password with the old one", 0x55, "JOE", kUser, "", "", "JOEPW",
         "NEWPW", false, 0},
        {"manager sets a profile password (none before)", 0x55, "WORD", kProfile, "", "", "",
         "SECRET", false, 0},
        {"manager changes the profile password without the old one", 0x55, "WORD", kProfile, "", "",
         "", "OTHER", false, NWCC_BAD_PASSWORD},
        {"supervisor changes it without the old one", 0x55, "WORD", kProfile, "", "", "", "OTHER",
         true, 0},
    };
    ASSERT_EQ(client_->CreateObject(sup_, "QX_GROUP", kGroup, 0, 0x31), 0);
    ASSERT_EQ(client_->CreateProperty(sup_, "QX_GROUP", kGroup, "GROUP_MEMBERS", 0x02, 0x31), 0);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Client& c = t.bySupervisor ? *client_ : *other_;
        ConnId conn = t.bySupervisor ? sup_ : joe_;
        EXPECT_EQ(Proxied(c, conn, t.op, t.object, t.type, t.name2, t.name3, t.data1, t.data2),
                  t.expected);
    }
    EXPECT_EQ(client_->VerifyObjectPassword(sup_, "SUPERVISOR", kUser, ""), 0);  // unchanged
    EXPECT_EQ(client_->VerifyObjectPassword(sup_, "JOE", kUser, "NEWPW"), 0);
    uint8_t level = 0;
    EXPECT_EQ(other_->GetBinderyAccessLevel(joe_, &level, nullptr), 0);
    EXPECT_EQ(level, 0x22);
    // Attached, nobody logged in.
    auto anonymous = Embedded(dir_.Path());
    ConnId attached = 0;
    ASSERT_EQ(anonymous->Attach("ALPHA", &attached), 0);
    EXPECT_EQ(Proxied(*anonymous, attached, 0x10, "SNEAK", kProfile), kProxyNeedsLogin);
}

// Who is served with the service's rights: a license profile manager works with profiles and the
// administration object; an ordinary user gets, for every operation, the code his own direct
// bindery call gives, so he can neither make himself a manager nor move METER.LOG; and a manager
// may not make managers.
TEST_F(MeteringTest, ProxyLendsItsRightsToLicenseManagersOnly) {
    MakeLicenseManager("JOE");
    ASSERT_EQ(client_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", 0, 0x31), 0);
    ASSERT_EQ(client_->CreateObject(sup_, "WORD", kProfile, 0, 0x31), 0);
    AddUser(*client_, sup_, "ANN", "ANNPW");
    auto ann = Embedded(dir_.Path());
    ConnId annConn = LoginAs(*ann, "ALPHA", "ANN", "ANNPW");
    SegmentData path{};
    std::memcpy(path.data(), "VOL1:ELSEWHERE", 14);
    // What ANN's own calls answer; the proxy must answer the same.
    const Code ownAdd =
        ann->AddObjectToSet(annConn, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "ANN", kUser);
    const Code ownWrite =
        ann->WritePropertyValue(annConn, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", 1, path, 0);
    const Code ownCreate = ann->CreateObject(annConn, "EXCEL", kProfile, 0, 0x31);
    const Code ownDelete = ann->DeleteObject(annConn, "WORD", kProfile);
    ASSERT_EQ(ownAdd, NWCC_NO_PROPERTY_WRITE);
    ASSERT_EQ(ownWrite, NWCC_NO_PROPERTY_WRITE);
    ASSERT_EQ(ownCreate, NWCC_NO_OBJECT_CREATE);
    ASSERT_EQ(ownDelete, NWCC_NO_OBJECT_DELETE);
    struct Case {
        const char* what;
        bool manager;  // JOE (a manager) or ANN (an ordinary user)
        uint16_t op;
        const char* object;
        uint16_t type;
        const char* name2;
        const char* name3;
        const char* data1;
        Code expected;
    };
    const Case cases[] = {
        {"user adds himself to LP_MGRS", false, 0x60, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "ANN",
         "", ownAdd},
        {"user rewrites METER_PATH", false, 0x30, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", "",
         "VOL1:ELSEWHERE", ownWrite},
        {"user creates a license profile", false, 0x10, "EXCEL", kProfile, "", "", "", ownCreate},
        {"user deletes a license profile", false, 0x40, "WORD", kProfile, "", "", "", ownDelete},
        {"user creates a property on a profile", false, 0x20, "WORD", kProfile, "", "", "NOTES",
         NWCC_NO_PROPERTY_CREATE},
        {"manager creates a license profile", true, 0x10, "EXCEL", kProfile, "", "", "", 0},
        {"manager creates a property on it", true, 0x20, "EXCEL", kProfile, "", "", "NOTES", 0},
        {"manager writes the property", true, 0x30, "EXCEL", kProfile, "NOTES", "", "hello", 0},
        {"manager rewrites METER_PATH", true, 0x30, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", "",
         "SYS:QXLOG", 0},
        {"manager adds a user to LP_MGRS", true, 0x60, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "ANN",
         "", NWCC_NO_PROPERTY_WRITE},
        {"manager removes LP_MGRS", true, 0x70, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "", "",
         NWCC_NO_PROPERTY_DELETE},
        {"manager deletes the administration object", true, 0x40, "QUORUMIX_ADMIN", kAdmin, "", "",
         "", NWCC_NO_OBJECT_DELETE},
        {"manager renames the administration object", true, 0x80, "QUORUMIX_ADMIN", kAdmin,
         "OLD_ADMIN", "", "", NWCC_NO_OBJECT_RENAME},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Client& c = t.manager ? *other_ : *ann;
        ConnId conn = t.manager ? joe_ : annConn;
        EXPECT_EQ(Proxied(c, conn, t.op, t.object, t.type, t.name2, t.name3, t.data1), t.expected);
    }
    std::vector<uint8_t> reply;
    EXPECT_EQ(Send(*ann, annConn, ShortRequest(225), 256, &reply),
              NWCC_NO_SUCH_MEMBER);  // still no manager
    Segment meterPath;
    ASSERT_EQ(
        client_->ReadPropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", 1, &meterPath), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(meterPath.data.data()),
                 "SYS:QXLOG");  // the manager's
    Segment notes;
    ASSERT_EQ(client_->ReadPropertyValue(sup_, "EXCEL", kProfile, "NOTES", 1, &notes), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(notes.data.data()), "hello");
    EXPECT_EQ(client_->IsObjectInSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "ANN", kUser),
              NWCC_NO_SUCH_MEMBER);
}

TEST_F(MeteringTest, AServerWithoutTheServiceFailsEveryRequest) {
    ConnId delta = LoginAs(*client_, "DELTA", "SUPERVISOR", "");
    std::vector<uint8_t> reply;
    EXPECT_EQ(Send(*client_, delta, ShortRequest(209), 256, &reply), kServiceNotLoaded);
    EXPECT_EQ(Send(*client_, delta, ProxyRequest(0xE2, 0x10, "WORD", kProfile, 1), 80, &reply),
              kServiceNotLoaded);
    EXPECT_EQ(Send(*client_, delta, ProxyRequest(0xE3, 0x10, "WORD", kProfile, 1), 80, &reply),
              kServiceNotLoaded);
}

TEST_F(MeteringTest, PseudoObjectsOfLaterWorkAnswerNotServed) {
    ConnId delta = LoginAs(*client_, "DELTA", "SUPERVISOR", "");
    for (uint16_t type : {0xAFF1, 0xBCDE, 0xC0C0, 0xC1C1, 0xF1F1}) {
        Segment seg;
        EXPECT_EQ(client_->ReadPropertyValue(sup_, "", type, "METER_PATH", 1, &seg), kNotServed)
            << type;
        EXPECT_EQ(client_->ReadPropertyValue(delta, "", type, "METER_PATH", 1, &seg),
                  kServiceNotLoaded)
            << type;
    }
}

TEST_F(MeteringTest, NtRecordsReachTheServiceThroughPseudoObjectAbcd) {
    NtLogonAs(*client_, "CHARLIE", "ADMINISTRATOR", "");
    ASSERT_EQ(client_->RegInit("CHARLIE"), 0);
    Segment io;
    std::memcpy(io.data.data(), "CHARLIE", 7);
    io.data[48] = 2;
    io.data[50] = 241;
    ASSERT_EQ(client_->RegReadPropertyValue("", 0xABCD, "", 1, &io), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(io.data.data()), MeteringService::VersionText());
    io.data.fill(0);
    io.data[48] = 4;
    io.data[50] = '\\';
    io.data[51] = '\\';
    ASSERT_EQ(client_->RegReadPropertyValue("", 0xABCD, "", 1, &io), 0);
    EXPECT_EQ(io.data[0], 0);
}

}  // namespace
}  // namespace qx::network::testing
