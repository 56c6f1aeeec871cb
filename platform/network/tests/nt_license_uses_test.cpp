// NT workstations metered: the license requests in the NT service's request record (kind 102),
// the station the service keeps for the workstation's NT logon, the DEPTH entries it writes for
// it, METER.LOG in the NT byte order, and who may ask what.
#include <cstring>
#include <fstream>
#include <iterator>

#include "loggen/meter_record.h"
#include "network/license_requests.h"
#include "network/volume_path.h"
#include "qxnt.h"
#include "qxnw.h"
#include "support.h"

namespace qx::network::testing {
namespace {

constexpr const char* kProgram = "SYS:\\APPS\\WINWORD\\WINWORD.EXE";

struct Answer {
    Code code = 0;
    LicenseOutcome outcome = LicenseOutcome::NotMetered;
    int message = 0;
    uint32_t token = 0;
    uint16_t station = 0;  // the station the service keeps for the workstation
};

// One license request in the NT record, as qxnet run sends it.
Answer AskNt(Client& c, uint16_t code, const std::string& program, uint32_t token = 0) {
    Segment io;
    io.data.fill(0);
    std::memcpy(io.data.data(), "CHARLIE", 7);
    io.data[kNtRecordKind] = kNtPayloadKind;
    io.data[kNtRecordCode] = uint8_t(code);
    if (code == kLicenseOpenProgram)
        std::memcpy(&io.data[kNtRecordPayload], program.data(), program.size());
    else
        for (int i = 0; i < 4; ++i) io.data[kNtRecordPayload + i] = uint8_t(token >> (8 * i));
    Answer a;
    a.code = c.RegReadPropertyValue("", 0xABCD, "", 1, &io);
    if (a.code != 0) return a;
    a.outcome = LicenseOutcome(io.data[kLicenseReplyOutcome]);
    a.message = io.data[kLicenseReplyMessage];
    for (int i = 0; i < 4; ++i) a.token |= uint32_t(io.data[kLicenseReplyToken + i]) << (8 * i);
    a.station = uint16_t(io.data[kLicenseReplyStation] | io.data[kLicenseReplyStation + 1] << 8);
    return a;
}

class NtLicenseUsesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path());
        admin_ = Embedded(dir_.Path());
        NtLogonAs(*admin_, "CHARLIE", "ADMINISTRATOR", "");
        ASSERT_EQ(admin_->RegInit("CHARLIE"), 0);
        for (const char* user : {"JOE", "ANN"}) ASSERT_EQ(admin_->RegCreateUser(user, "PW"), 0);
        ASSERT_EQ(admin_->RegCreateObject("QUORUMIX_ADMIN", kAdmin, 0, 0x31, 0), 0);
        Write("QUORUMIX_ADMIN", kAdmin, "METER_PATH", Bytes("QUORUMIX\\NTLOG"));
        ASSERT_EQ(admin_->RegCreateObject("WINWORD", kProfile, 0, 0x31, 0), 0);
        SegmentData id{};
        id[0] = 1;  // one user at a time, no queue
        id[126] = 1;
        Write("WINWORD", kProfile, "IDENTIFICATION", id);
        Write("WINWORD", kProfile, "FN", Bytes(kProgram));
        Write("WINWORD", kProfile, "DEPTH", SegmentData{});
        Write("WINWORD", kProfile, "QUEUE", SegmentData{});
        ASSERT_EQ(ResolveVolumePath(dir_.Path().string(), "CHARLIE",
                                    "SYS:\\QUORUMIX\\NTLOG\\METER.LOG", &log_),
                  0);
        std::filesystem::create_directories(log_.parent_path());
    }
    void Write(const std::string& name, uint16_t type, const std::string& property,
               const SegmentData& data) {
        Code created = admin_->RegCreateProperty(name, type, property, 0, 0x31);
        ASSERT_TRUE(created == 0 || created == REG_OBJECT_EXISTS) << created;
        ASSERT_EQ(admin_->RegWritePropertyValue(name, type, property, 1, data, 0), 0);
    }
    SegmentData Depth() {
        Segment s;
        EXPECT_EQ(admin_->RegReadPropertyValue("WINWORD", kProfile, "DEPTH", 1, &s), 0);
        return s.data;
    }
    // A workstation of its own, logged on to CHARLIE as `user` for this client only.
    std::unique_ptr<Client> Workstation(const std::string& user) {
        auto c = Embedded(dir_.Path());
        EXPECT_EQ(c->NtLogon("CHARLIE", user, "PW", kNtLogonThisClientOnly), 0);
        return c;
    }
    uint32_t IdOf(const std::string& name, uint16_t type) {
        uint32_t id = 0;
        EXPECT_EQ(admin_->RegGetObjectID(name, type, &id), 0);
        return id;
    }
    std::vector<uint8_t> Log() {
        std::ifstream in(log_, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    FakeClock clock_;
    TempDir dir_;
    std::unique_ptr<Client> admin_;
    std::filesystem::path log_;
};

TEST_F(NtLicenseUsesTest, AnNtStationIsGrantedItsDepthEntryAndRefusedOverTheMaximum) {
    auto joe = Workstation("JOE");
    const int64_t start = QxClock_Now();
    Answer granted = AskNt(*joe, kLicenseOpenProgram, "sys:/apps/winword/winword.exe");
    ASSERT_EQ(granted.code, 0);
    ASSERT_EQ(granted.outcome, LicenseOutcome::Granted);
    EXPECT_EQ(granted.station, 2) << "JOE's NT connection (the administrator's is 1)";

    // The entry: JOE's station — his NT connection —, JOE's ID low byte first, the connection's
    // login time (month … weekday) and the start of the use.
    const uint32_t joeId = IdOf("JOE", kUser);
    time_t tt = time_t(start);
    std::tm t{};
    localtime_r(&tt, &t);
    const std::vector<uint8_t> want = {2,
                                       0,
                                       uint8_t(joeId),
                                       uint8_t(joeId >> 8),
                                       uint8_t(joeId >> 16),
                                       uint8_t(joeId >> 24),
                                       uint8_t(t.tm_mon + 1),
                                       uint8_t(t.tm_mday),
                                       uint8_t(t.tm_hour),
                                       uint8_t(t.tm_min),
                                       uint8_t(t.tm_sec),
                                       uint8_t(t.tm_wday),
                                       uint8_t(t.tm_mon + 1),
                                       uint8_t(t.tm_mday),
                                       uint8_t(t.tm_hour),
                                       uint8_t(t.tm_min)};
    SegmentData depth = Depth();
    EXPECT_EQ(std::vector<uint8_t>(depth.begin(), depth.begin() + 16), want);

    // Over the maximum without a queue: refused with message 3, a record of code 2.
    auto ann = Workstation("ANN");
    Answer refused = AskNt(*ann, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(refused.code, 0);
    EXPECT_EQ(refused.outcome, LicenseOutcome::Rejected);
    EXPECT_EQ(refused.message, 3);
    // ANN's workstation reads the status message kept for its station, as on NetWare; a
    // workstation without a logon on CHARLIE is told nothing.
    std::vector<Broadcast> kept;
    ASSERT_EQ(ann->ReceivedBroadcasts("CHARLIE", refused.station, &kept), 0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].fromStation, 0);
    EXPECT_EQ(kept[0].text, "License WINWORD is unavailable, cannot queue.");
    EXPECT_EQ(Embedded(dir_.Path())->ReceivedBroadcasts("CHARLIE", refused.station, &kept), 0x897D);

    clock_.AdvanceSeconds(300);
    EXPECT_EQ(AskNt(*joe, kLicenseEndUse, "", granted.token).outcome, LicenseOutcome::Ended);
    depth = Depth();
    EXPECT_EQ(std::vector<uint8_t>(depth.begin(), depth.begin() + 16), std::vector<uint8_t>(16, 0));

    // METER.LOG: the refusal, then the use; the license ID low byte first (NT), network 0.
    loggen::MeterEvent e;
    e.code = 2;
    e.licenseId = IdOf("WINWORD", kProfile);
    e.userId = IdOf("ANN", kUser);
    e.yearByte = loggen::YearByteOf(t.tm_year + 1900);
    e.in = {int8_t(t.tm_mon + 1), int8_t(t.tm_mday), int8_t(t.tm_hour), int8_t(t.tm_min)};
    e.network = 0;
    e.node = ann->IpxLocalAddress().node;
    e.inUse = 1;
    std::vector<uint8_t> expected;
    loggen::AppendRecord(e, loggen::IdOrder::LeastSignificantFirst, &expected);
    std::tm end{};
    time_t endT = time_t(QxClock_Now());
    localtime_r(&endT, &end);
    e.code = 1;
    e.userId = joeId;
    e.yearByte = loggen::YearByteOf(end.tm_year + 1900);
    e.out = {int8_t(end.tm_mon + 1), int8_t(end.tm_mday), int8_t(end.tm_hour), int8_t(end.tm_min)};
    e.node = joe->IpxLocalAddress().node;
    loggen::AppendRecord(e, loggen::IdOrder::LeastSignificantFirst, &expected);
    EXPECT_EQ(Log(), expected);
}

TEST_F(NtLicenseUsesTest, OnlyALoggedOnStationAsksAndItEndsOnlyItsOwnUses) {
    auto nobody = Embedded(dir_.Path());
    EXPECT_EQ(AskNt(*nobody, kLicenseOpenProgram, kProgram).code, kNtLicenseNotLoggedOn)
        << "no NT logon on CHARLIE";

    auto joe = Workstation("JOE");
    auto ann = Workstation("ANN");
    Answer granted = AskNt(*joe, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(granted.outcome, LicenseOutcome::Granted);
    EXPECT_EQ(AskNt(*ann, kLicenseEndUse, "", granted.token).code, kNtLicenseNoSuchUse);
    EXPECT_EQ(AskNt(*ann, kLicensePollRequest, "", granted.token).code, kNtLicenseNoSuchUse);

    // A path that does not end within the record is malformed; nothing is granted for it.
    EXPECT_EQ(AskNt(*ann, kLicenseOpenProgram, std::string(76, 'A')).code, kNtLicenseBadRequest);
    // A station holds at most kLicenseMaxPerStation uses and requests (here: JOE's use and
    // tracked uses of a program the profile only logs, which are never limited otherwise).
    Write("WINWORD", kProfile, "FN_TRACKED", Bytes("NOTEPAD.EXE"));
    for (size_t n = 1; n < kLicenseMaxPerStation; ++n)
        ASSERT_EQ(AskNt(*joe, kLicenseOpenProgram, "NOTEPAD.EXE").code, 0) << n;
    EXPECT_EQ(AskNt(*joe, kLicenseOpenProgram, "NOTEPAD.EXE").code, kNtLicenseTooMany);
}

TEST_F(NtLicenseUsesTest, TheStationEndsWithTheWorkstationOrALogonAsAnotherUser) {
    auto joe = Workstation("JOE");
    ASSERT_EQ(AskNt(*joe, kLicenseOpenProgram, kProgram).outcome, LicenseOutcome::Granted);
    // Logged on again as ANN: JOE's station ends (its use purged) and ANN gets the license at
    // a station of her own.
    ASSERT_EQ(joe->NtLogon("CHARLIE", "ANN", "PW", kNtLogonThisClientOnly), 0);
    Answer ann1 = AskNt(*joe, kLicenseOpenProgram, kProgram);
    EXPECT_EQ(ann1.outcome, LicenseOutcome::Granted);
    EXPECT_EQ(ann1.station, 2) << "the same NT connection, now ANN's";
    joe.reset();  // the workstation ends: its use is purged, its DEPTH entry freed
    SegmentData depth = Depth();
    EXPECT_EQ(std::vector<uint8_t>(depth.begin(), depth.begin() + 16), std::vector<uint8_t>(16, 0));
    std::vector<uint8_t> log = Log();
    // Two purges (code 5): JOE's at the new logon, ANN's at the end.
    int purges = 0;
    for (size_t at = 0; at + 4 <= log.size(); at += log[at] | log[at + 1] << 8)
        purges += (log[at + 2] | log[at + 3] << 8) == 5;
    EXPECT_EQ(purges, 2);
    // The connection is gone with the workstation: a new one gets its number again.
    auto ann = Workstation("ANN");
    Answer again = AskNt(*ann, kLicenseOpenProgram, kProgram);
    EXPECT_EQ(again.outcome, LicenseOutcome::Granted);
    EXPECT_EQ(again.station, 2);
    depth = Depth();
    EXPECT_EQ(depth[0] | depth[1] << 8, 2);
}

// The station is the workstation's NT connection: the connection query ("!!") for the number in
// the DEPTH entry answers the entry's user and login time, as the console's active users need.
TEST_F(NtLicenseUsesTest, TheDepthEntryNamesTheConnectionTheQueryDescribes) {
    auto joe = Workstation("JOE");
    Answer granted = AskNt(*joe, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(granted.outcome, LicenseOutcome::Granted);
    const SegmentData depth = Depth();
    const uint16_t station = uint16_t(depth[0] | depth[1] << 8);
    EXPECT_EQ(station, granted.station);

    Segment io;
    io.data.fill(0);
    std::memcpy(io.data.data(), "CHARLIE", 7);
    io.data[kNtRecordKind] = 4;
    io.data[50] = '!';
    io.data[51] = '!';
    io.data[52] = uint8_t(station);
    io.data[53] = uint8_t(station >> 8);
    ASSERT_EQ(admin_->RegReadPropertyValue("", 0xABCD, "", 1, &io), 0);
    ASSERT_EQ(io.data[0], 0) << "the connection is in use";
    const uint32_t user = uint32_t(io.data[40]) | uint32_t(io.data[41]) << 8 |
                          uint32_t(io.data[42]) << 16 | uint32_t(io.data[43]) << 24;
    EXPECT_EQ(user, IdOf("JOE", kUser));
    // Login time: the query's month … weekday (bytes 2–7) are the entry's (bytes 6–11).
    EXPECT_EQ(std::vector<uint8_t>(io.data.begin() + 2, io.data.begin() + 8),
              std::vector<uint8_t>(depth.begin() + 6, depth.begin() + 12));
}

}  // namespace
}  // namespace qx::network::testing
