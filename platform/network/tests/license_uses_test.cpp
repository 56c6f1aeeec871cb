// The metering service meters: program-start requests against a license profile's limits,
// queue and time restrictions, the DEPTH and QUEUE entries as the console compares them, the
// status messages to the station and the METER.LOG records, the end of uses at logout.
#include <cstring>
#include <fstream>
#include <iterator>

#include "license_station.h"
#include "loggen/meter_record.h"
#include "network/license_requests.h"
#include "network/volume_path.h"
#include "qxnw.h"
#include "support.h"

namespace qx::network::testing {
namespace {

// Runs the metering service through requests 60, 61 and 62 of logged-in stations and checks what
// it leaves behind: answers, DEPTH and QUEUE bytes of the profile WP, stored messages and the
// bytes of METER.LOG. The fixture builds a new network in a temporary directory and keeps one
// supervisor connection, which writes the settings and reads the properties back, while the users
// come in through clients of their own. Time moves with the fake clock, so a test notes
// QxClock_Now() before the request whose minute it later compares. Expected log bytes come from
// the generator's record writer, not from the server.
constexpr const char* kProgram = "SYS:\\APPS\\WP\\WP.EXE";

class LicenseUsesTest : public ::testing::Test {
protected:
    // The users and the QUORUMIX_ADMIN object must exist before properties and logins refer to
    // them. WP gets two licenses and a hold time of 1, numbers the queue test counts on.
    void SetUp() override {
        CreateFourServers(dir_.Path());
        admin_ = Embedded(dir_.Path());
        sup_ = LoginAs(*admin_, "ALPHA", "SUPERVISOR", "");
        for (const char* user : {"JOE", "ANN", "BOB"}) AddUser(*admin_, sup_, user, "PW");
        ASSERT_EQ(admin_->CreateObject(sup_, "QUORUMIX_ADMIN", kAdmin, 0, 0x31), 0);
        SetAdmin("METER_PATH", Bytes("SYS:\\SYSTEM"));
        MakeProfile("WP", 2, 1);
        // Turns the server path into a path of the host, so that Log() reads the file directly and
        // not through the service under test.
        ASSERT_EQ(
            ResolveVolumePath(dir_.Path().string(), "ALPHA", "SYS:\\SYSTEM\\METER.LOG", &log_), 0);
    }
    void SetAdmin(const std::string& property, const SegmentData& data) {
        Code created = admin_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, property, 0, 0x31);
        ASSERT_TRUE(created == 0 || created == NWCC_PROPERTY_EXISTS);
        ASSERT_EQ(admin_->WritePropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, property, 1, data, 0),
                  0);
    }
    // A profile as the License Registry leaves it, with the maximum, hold time and WP.EXE.
    void MakeProfile(const std::string& name, uint16_t maximum, uint8_t hold) {
        MakeMeteredProfile(*admin_, sup_, name, maximum, hold, kProgram);
    }
    void Write(const std::string& name, const std::string& property, const SegmentData& data) {
        WriteProfileProperty(*admin_, sup_, name, property, data);
    }
    // Reads from WP whatever the test. A failed read is recorded with EXPECT_EQ because ASSERT_*
    // can only be used in functions returning void.
    SegmentData Read(const std::string& property, uint8_t segment = 1) {
        Segment s;
        EXPECT_EQ(admin_->ReadPropertyValue(sup_, "WP", kProfile, property, segment, &s), 0)
            << property;
        return s.data;
    }
    Workstation Station(const std::string& user) { return StationOn(dir_.Path(), user); }
    std::vector<std::string> Messages(const Workstation& w) { return MessagesOf(w); }
    // A log that does not exist gives an empty vector, since the iterator of a stream that failed
    // to open equals the end iterator at once. Log().empty() therefore also holds before the first
    // record.
    std::vector<uint8_t> Log() {
        std::ifstream in(log_, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    uint32_t ProfileId() {
        uint32_t id = 0;
        admin_->GetObjectID(sup_, "WP", kProfile, &id);
        return id;
    }
    // The record the server must have written, by the generator's record writer.
    std::vector<uint8_t> Expected(uint16_t code, const Workstation& w, const std::tm& in,
                                  const std::tm& out, int inUse) {
        loggen::MeterEvent e;
        e.code = code;
        e.licenseId = ProfileId();
        e.userId = w.userId;
        // The year comes from the end time, so a use running over New Year is expected under the
        // year in which it ended.
        e.yearByte = loggen::YearByteOf(out.tm_year + 1900);
        auto stamp = [](const std::tm& t) {
            return loggen::MinuteStamp{int8_t(t.tm_mon + 1), int8_t(t.tm_mday), int8_t(t.tm_hour),
                                       int8_t(t.tm_min)};
        };
        // Queued (3) and rejected (2) requests carry a single time, taken from `out` and stored in
        // the `in` field. Only an ended use (1) and one purged at logout (5) have both times; for
        // the others the `out` field keeps its default.
        e.in = stamp(code == 2 || code == 3 ? out : in);
        if (code == 1 || code == 5) e.out = stamp(out);
        IpxAddress address = w.client->IpxLocalAddress();
        e.network = address.network;
        e.node = address.node;
        e.inUse = int16_t(inUse);
        std::vector<uint8_t> bytes;
        loggen::AppendRecord(e, loggen::IdOrder::MostSignificantFirst, &bytes);
        return bytes;
    }
    // Uses the time zone of the test process, so the comparisons need the server to keep the same
    // one. localtime_r fills the caller's own structure, which lets a test hold a start and an end
    // time side by side.
    static std::tm Local(int64_t t) {
        time_t tt = time_t(t);
        std::tm tm{};
        localtime_r(&tt, &tm);
        return tm;
    }
    // Entries lie back to back: index 0 with size 16 is bytes 0 to 15 of DEPTH, and with size 12
    // bytes 0 to 11 of QUEUE. The caller must keep (index + 1) * size within the segment.
    static std::vector<uint8_t> Entry(const SegmentData& seg, int index, int size) {
        return std::vector<uint8_t>(seg.begin() + index * size, seg.begin() + (index + 1) * size);
    }

    // Members are destroyed in reverse order, so the supervisor's client goes before the directory
    // it works in, and the clock goes last.
    FakeClock clock_;
    TempDir dir_;
    std::unique_ptr<Client> admin_;
    ConnId sup_ = 0;
    std::filesystem::path log_;
};

TEST_F(LicenseUsesTest, AUseFillsItsDepthEntryAsTheConsoleComparesItAndFreesItAtTheEnd) {
    Workstation joe = Station("JOE");
    const int64_t start = QxClock_Now();
    // Lower case and forward slashes must still match the tracked file SYS:\APPS\WP\WP.EXE.
    Answer a = Ask(*joe.client, joe.conn, kLicenseOpenProgram, "sys:/apps/wp/wp.exe");
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(a.outcome, LicenseOutcome::Granted);
    EXPECT_EQ(a.message, 0);

    std::vector<uint8_t> entry = Entry(Read("DEPTH"), 0, 16);
    std::tm began = Local(start);
    // A DEPTH entry is 16 bytes: station (2) and user ID (4), both low byte first, six bytes of
    // the login time without its year, then month, day, hour and minute of the start.
    std::vector<uint8_t> want = {uint8_t(joe.station),      uint8_t(joe.station >> 8),
                                 uint8_t(joe.userId),       uint8_t(joe.userId >> 8),
                                 uint8_t(joe.userId >> 16), uint8_t(joe.userId >> 24)};
    want.insert(want.end(), joe.info.loginTime.begin() + 1,
                joe.info.loginTime.end());  // month … weekday
    for (int v : {began.tm_mon + 1, began.tm_mday, began.tm_hour, began.tm_min})
        want.push_back(uint8_t(v));
    EXPECT_EQ(entry, want);
    EXPECT_TRUE(Log().empty()) << "a use is logged when it ends";

    // Ten minutes keep the start and end stamps apart, so a record that mixed them up would not
    // match.
    clock_.AdvanceSeconds(600);
    ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseEndUse, "", a.token).outcome,
              LicenseOutcome::Ended);
    EXPECT_EQ(Entry(Read("DEPTH"), 0, 16), std::vector<uint8_t>(16, 0));
    // The count in the record is 1, so it still includes the use that is just ending.
    EXPECT_EQ(Log(), Expected(1, joe, began, Local(QxClock_Now()), 1));
    EXPECT_TRUE(Messages(joe).empty()) << "a granted license sends no message";
}

TEST_F(LicenseUsesTest, AboveTheMaximumARequestIsQueuedAndRejectedWhenItsHoldTimeIsOver) {
    Workstation joe = Station("JOE"), ann = Station("ANN"), bob = Station("BOB");
    ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::Granted);
    ASSERT_EQ(Ask(*ann.client, ann.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::Granted);
    // JOE and ANN hold both licenses, so BOB's request has to wait. Its time is noted now because
    // the QUEUE entry and the first log record both carry it.
    const int64_t queuedAt = QxClock_Now();
    Answer q = Ask(*bob.client, bob.conn, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(q.outcome, LicenseOutcome::Queued);
    EXPECT_EQ(q.message, 2);
    EXPECT_EQ(Messages(bob), std::vector<std::string>{"Request for License WP has been queued."});

    std::tm at = Local(queuedAt);
    // A QUEUE entry is 12 bytes: station (2), five bytes of the login time, the minute of the
    // request (4) and a closing zero. Unlike DEPTH it holds no user ID and no weekday.
    std::vector<uint8_t> want = {uint8_t(bob.station), uint8_t(bob.station >> 8)};
    want.insert(want.end(), bob.info.loginTime.begin() + 1,
                bob.info.loginTime.begin() + 6);  // month … second
    for (int v : {at.tm_mon + 1, at.tm_mday, at.tm_hour, at.tm_min}) want.push_back(uint8_t(v));
    want.push_back(0);
    EXPECT_EQ(Entry(Read("QUEUE"), 0, 12), want);

    // The hold time of 1 counts as one minute: after 59 seconds the request still waits, and after
    // exactly 60 it is rejected.
    clock_.AdvanceSeconds(59);
    EXPECT_EQ(Ask(*bob.client, bob.conn, kLicensePollRequest, "", q.token).outcome,
              LicenseOutcome::Queued);
    clock_.AdvanceSeconds(1);
    Answer over = Ask(*bob.client, bob.conn, kLicensePollRequest, "", q.token);
    EXPECT_EQ(over.outcome, LicenseOutcome::Rejected);
    EXPECT_EQ(over.message, 1);
    EXPECT_EQ(Entry(Read("QUEUE"), 0, 12), std::vector<uint8_t>(12, 0));
    EXPECT_EQ(Messages(bob).back(), "License WP is unavailable.");

    // The log holds the queueing first and the rejection second. Expected() stamps the rejection
    // with its own time, one minute after `at`, and both records count the two licenses in use.
    std::vector<uint8_t> records = Expected(3, bob, at, at, 2);
    std::vector<uint8_t> rejected = Expected(2, bob, at, Local(QxClock_Now()), 2);
    records.insert(records.end(), rejected.begin(), rejected.end());
    EXPECT_EQ(Log(), records);
}

TEST_F(LicenseUsesTest, AQueuedRequestGetsTheLicenseAUseFreesAndIsToldItIsHeld) {
    Workstation joe = Station("JOE"), ann = Station("ANN"), bob = Station("BOB");
    Answer first = Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(Ask(*ann.client, ann.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::Granted);
    Answer q = Ask(*bob.client, bob.conn, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(q.outcome, LicenseOutcome::Queued);
    // A repeated request for a program already waited for answers with message 5, not with message
    // 2 of the first queueing.
    EXPECT_EQ(Ask(*bob.client, bob.conn, kLicenseOpenProgram, kProgram).message, 5)
        << "asking again";
    ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseEndUse, "", first.token).outcome,
              LicenseOutcome::Ended);
    // Only the freed license can satisfy this poll, as ANN still holds the other one. BOB's use
    // then stands in entry 0, which was JOE's.
    EXPECT_EQ(Ask(*bob.client, bob.conn, kLicensePollRequest, "", q.token).outcome,
              LicenseOutcome::Granted);
    EXPECT_EQ(Entry(Read("DEPTH"), 0, 16)[0], uint8_t(bob.station)) << "the freed entry";
    // rfind with position 0 tests for a prefix; the time that follows depends on the clock and is
    // left out of the comparison.
    EXPECT_EQ(Messages(bob).back().rfind("License WP is being held until ", 0), 0u)
        << Messages(bob).back();
}

TEST_F(LicenseUsesTest, RefusalsSendTheirMessageCustomizedOrBuiltIn) {
    SegmentData custom{};
    custom[0] = 1;  // message 1 customized, slot 1
    // Copies exactly the 19 characters without a terminator; the zeroed rest of the segment ends
    // the text. The %s becomes the name of the profile.
    std::memcpy(&custom[2], "Sorry, %s is closed", 19);
    // A maximum of 0 blocks the program even with a hold time set, whereas a hold time of 0 leaves
    // a full profile without a queue. The two refusals have different texts and message numbers.
    struct Case {
        const char* what;
        uint16_t maximum;
        uint8_t hold;
        bool customized;
        const char* text;
        int message;
    } cases[] = {
        {"blocked, customized", 0, 1, true, "Sorry, WP is closed", 1},
        {"blocked, built in", 0, 1, false, "License WP is unavailable.", 1},
        {"full without a queue", 1, 0, false, "License WP is unavailable, cannot queue.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAdmin("CUSTOM_LS_MSGS", c.customized ? custom : SegmentData{});
        // The segment is read and changed in place, so its other bytes, such as byte 126, survive.
        // Writing only byte 0 is enough because the maxima here stay below 256.
        SegmentData id = Read("IDENTIFICATION");
        id[0] = uint8_t(c.maximum);
        id[2] = c.hold;
        Write("WP", "IDENTIFICATION", id);
        Workstation holder = Station("ANN"), joe = Station("JOE");
        // Fills the single license of the last case. In the blocked cases this request is refused
        // like JOE's.
        Answer held = Ask(*holder.client, holder.conn, kLicenseOpenProgram, kProgram);
        Answer a = Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
        EXPECT_EQ(a.outcome, LicenseOutcome::Rejected);
        EXPECT_EQ(a.message, c.message);
        EXPECT_EQ(Messages(joe), std::vector<std::string>{c.text});
        if (held.outcome == LicenseOutcome::Granted)
            Ask(*holder.client, holder.conn, kLicenseEndUse, "", held.token);
    }
}

TEST_F(LicenseUsesTest, TheRestrictedHourOfTheServersTimeZoneRefuses) {
    // The server keeps GMT (NLM_GRID byte 32 set, 0 hours): the fake clock's Tuesday 22:13 UTC.
    SegmentData grid{};
    grid[32] = 1;
    SetAdmin("NLM_GRID", grid);
    // The restricted hours are one bit for each hour of the week, counted from Sunday 0:00, so
    // Tuesday 22:00 is bit 2 * 24 + 22 = 70.
    const int tuesday22 = 2 * 24 + 22;
    // The neighbouring hour is tried as well, to show that a restriction which does not cover the
    // present hour lets the program start.
    for (int bit : {tuesday22, tuesday22 + 1}) {
        SegmentData options{};
        // Bit 70 lands in byte 100 + 8 = 108 as bit 6, value 0x40; bit 71 is the next one in the
        // same byte.
        options[100 + bit / 8] = uint8_t(1 << (bit % 8));
        Write("WP", "OPTIONS", options);
        Workstation joe = Station("JOE");
        Answer a = Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
        EXPECT_EQ(a.outcome, bit == tuesday22 ? LicenseOutcome::Rejected : LicenseOutcome::Granted)
            << bit;
        if (a.outcome == LicenseOutcome::Granted)
            Ask(*joe.client, joe.conn, kLicenseEndUse, "", a.token);
    }
}

TEST_F(LicenseUsesTest, AnExcludedUserAndAnUntrackedProgramAreNotMetered) {
    ASSERT_EQ(admin_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "EXCLUDE_METER", 2, 0x31), 0);
    ASSERT_EQ(admin_->AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "EXCLUDE_METER", "JOE", kUser),
              0);
    // Each request has just one reason to go unmetered: JOE is excluded but starts the tracked
    // program, while ANN is not excluded but starts another one.
    Workstation joe = Station("JOE"), ann = Station("ANN");
    EXPECT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::NotMetered);
    EXPECT_EQ(Ask(*ann.client, ann.conn, kLicenseOpenProgram, "SYS:\\APPS\\OTHER.EXE").outcome,
              LicenseOutcome::NotMetered);
    EXPECT_EQ(Entry(Read("DEPTH"), 0, 16), std::vector<uint8_t>(16, 0));
    EXPECT_TRUE(Log().empty());
}

TEST_F(LicenseUsesTest, TrackedGroupsLimitAProfileToTheirMembers) {
    ASSERT_EQ(admin_->CreateObject(sup_, "STAFF", kGroup, 0, 0x31), 0);
    ASSERT_EQ(admin_->CreateProperty(sup_, "WP", kProfile, "GROUPS", 2, 0x31), 0);
    ASSERT_EQ(admin_->AddObjectToSet(sup_, "WP", kProfile, "GROUPS", "STAFF", kGroup), 0);
    admin_->CreateProperty(sup_, "ANN", kUser, "GROUPS_I'M_IN", 2, 0x31);  // "exists" is fine
    ASSERT_EQ(admin_->AddObjectToSet(sup_, "ANN", kUser, "GROUPS_I'M_IN", "STAFF", kGroup), 0);
    Workstation joe = Station("JOE"), ann = Station("ANN");
    // JOE is in no tracked group, so his request passes unmetered; it is not rejected.
    EXPECT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::NotMetered);
    EXPECT_EQ(Ask(*ann.client, ann.conn, kLicenseOpenProgram, "WP.EXE").outcome,
              LicenseOutcome::NotMetered)
        << "a bare name in the request is no path on the server";
    EXPECT_EQ(Ask(*ann.client, ann.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::Granted);
}

TEST_F(LicenseUsesTest, LoggingOutPurgesTheUse) {
    Workstation joe = Station("JOE");
    std::tm began = Local(QxClock_Now());
    ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).outcome,
              LicenseOutcome::Granted);
    clock_.AdvanceSeconds(120);
    ASSERT_EQ(joe.client->Logout(joe.conn), 0);
    EXPECT_EQ(Entry(Read("DEPTH"), 0, 16), std::vector<uint8_t>(16, 0));
    // Code 5 marks a use ended by logout and carries both its start and its end. The user ID was
    // copied at login, so it is still at hand after the logout.
    EXPECT_EQ(Log(), Expected(5, joe, began, Local(QxClock_Now()), 1));
}

TEST_F(LicenseUsesTest, OnlyTheStationItselfEndsItsUseAndItsHoldingsAreBounded) {
    Workstation joe = Station("JOE"), ann = Station("ANN");
    Answer a = Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
    ASSERT_EQ(a.outcome, LicenseOutcome::Granted);
    // Knowing the token is not enough: from another station it answers as if no such use existed,
    // for ending and for polling alike.
    EXPECT_EQ(Ask(*ann.client, ann.conn, kLicenseEndUse, "", a.token).code, kLicenseNoSuchUse);
    EXPECT_EQ(Ask(*ann.client, ann.conn, kLicensePollRequest, "", a.token).code, kLicenseNoSuchUse);
    ConnId anonymous = 0;
    auto stranger = Embedded(dir_.Path());
    // Attached but not logged in, this connection is refused with an error code before any license
    // question arises.
    ASSERT_EQ(stranger->Attach("ALPHA", &anonymous), 0);
    EXPECT_EQ(Ask(*stranger, anonymous, kLicenseOpenProgram, kProgram).code, 0x897D);
    EXPECT_EQ(Ask(*stranger, anonymous, kLicenseEndUse, "", a.token).code, 0x897D);
    EXPECT_NE(Entry(Read("DEPTH"), 0, 16)[0], 0) << "the use is still there";

    // A station may hold a bounded number of uses and requests.
    SegmentData id = Read("IDENTIFICATION");
    // The maximum must lie above kLicenseMaxPerStation, or the profile would fill up before the
    // limit of the station is reached.
    id[0] = 100;
    Write("WP", "IDENTIFICATION", id);
    // Starts at 1 because the use granted at the top of the test already counts for this station.
    for (size_t i = 1; i < kLicenseMaxPerStation; ++i)
        ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).outcome,
                  LicenseOutcome::Granted)
            << i;
    EXPECT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).code, kLicenseTooMany);
}

}  // namespace
}  // namespace qx::network::testing
