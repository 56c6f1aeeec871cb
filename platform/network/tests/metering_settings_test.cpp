// The metering service obeys the administrator's settings: METER.LOG in the directory METER_PATH
// names (refused paths fall back to SYS:\SYSTEM), its turnover at the METER_TURNOVER rate on the
// server's clock, the significant-usage notices to the users of NOTIFY_USERS at the levels of
// NOTIFY_HOW (the overflow alert among them), and the programs of a suite metered against it.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "license_station.h"
#include "metering_log_file.h"
#include "metering_log_turnover.h"
#include "metering_notify.h"
#include "support.h"

namespace qx::network::testing {
namespace {

namespace fs = std::filesystem;

// Checks how the metering service follows the settings stored in QUORUMIX_ADMIN and in the
// profiles, by changing a property, making requests and looking at the resulting files, messages
// and DEPTH entries. The supervisor connection writes the settings, and the stations' uses give
// the service its occasion to write a record or turn the log over. Log files are inspected
// directly on the host, where their size tells the number of records. The schedule tests move the
// fake clock just short of a turn and then just past it. NotifyTest adds a listed user and the
// notice levels to the same fixture.
constexpr const char* kProgram = "SYS:\\APPS\\WP\\WP.EXE";
// File sizes are compared with multiples of this, so a log of two records must measure 66 bytes.
constexpr size_t kRecordSize = 33;
// Adding days this way is exact because the server is set to UTC, which has no daylight saving
// shifts.
constexpr int64_t kDay = 86400;

class MeteringSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path());
        admin_ = Embedded(dir_.Path());
        sup_ = LoginAs(*admin_, "ALPHA", "SUPERVISOR", "");
        for (const char* user : {"JOE", "ANN", "BOB"}) AddUser(*admin_, sup_, user, "PW");
        ASSERT_EQ(admin_->CreateObject(sup_, "QUORUMIX_ADMIN", kAdmin, 0, 0x31), 0);
        SetAdmin("METER_PATH", Bytes("SYS:\\SYSTEM"));
        SegmentData grid{};
        grid[32] = 1;  // the server keeps UTC: the fake clock's Tuesday 14 November 2023 22:13
        SetAdmin("NLM_GRID", grid);
        // Two licenses; MakeProfile() sets the hold time to 0, so a full profile rejects at once
        // and no request waits in a queue.
        MakeProfile("WP", 2, kProgram);
    }
    // An existing property is accepted, so the same call sets a value first and replaces it later
    // in the test.
    void SetAdmin(const std::string& property, const SegmentData& data, uint8_t flags = 0) {
        Code created =
            admin_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, property, flags, 0x31);
        ASSERT_TRUE(created == 0 || created == NWCC_PROPERTY_EXISTS);
        ASSERT_EQ(admin_->WritePropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, property, 1, data, 0),
                  0);
    }
    SegmentData ReadAdmin(const std::string& property) {
        Segment s;
        EXPECT_EQ(admin_->ReadPropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, property, 1, &s), 0);
        return s.data;
    }
    void MakeProfile(const std::string& name, uint16_t maximum, const std::string& program) {
        MakeMeteredProfile(*admin_, sup_, name, maximum, 0, program);
    }
    void Write(const std::string& name, const std::string& property, const SegmentData& data) {
        WriteProfileProperty(*admin_, sup_, name, property, data);
    }
    SegmentData Read(const std::string& name, const std::string& property) {
        Segment s;
        EXPECT_EQ(admin_->ReadPropertyValue(sup_, name, kProfile, property, 1, &s), 0) << property;
        return s.data;
    }
    uint32_t IdOf(const std::string& name, uint16_t type = kProfile) {
        uint32_t id = 0;
        EXPECT_EQ(admin_->GetObjectID(sup_, name, type, &id), 0);
        return id;
    }
    Workstation Station(const std::string& user) { return StationOn(dir_.Path(), user); }
    std::vector<std::string> Messages(const Workstation& w) { return MessagesOf(w); }
    // A use of WP begun and ended: one record of 33 bytes.
    void UseOnce(const Workstation& w) {
        // Start and end fall in the same clock time, and the license is free again afterwards.
        // Only the end writes a record, so each call adds exactly one, and the schedule tests also
        // use it to make the service look at its turnover.
        Answer a = Ask(*w.client, w.conn, kLicenseOpenProgram, kProgram);
        ASSERT_EQ(a.outcome, LicenseOutcome::Granted);
        ASSERT_EQ(Ask(*w.client, w.conn, kLicenseEndUse, "", a.token).outcome,
                  LicenseOutcome::Ended);
    }
    // A path of the host, by which the tests prepare and inspect files without going through the
    // server.
    fs::path OnSys(const std::string& below, const std::string& server = "ALPHA") {
        return dir_.Path() / "servers" / server / "volumes" / "SYS" / below;
    }
    // The error_code overload keeps a missing file from throwing and gives 0 for it. Absent and
    // empty files look alike here, so tests that need absence ask fs::exists.
    static uintmax_t SizeOf(const fs::path& file) {
        std::error_code ec;
        uintmax_t size = fs::file_size(file, ec);
        return ec ? 0 : size;
    }
    static std::vector<uint8_t> FileBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // The archives METER.* (not METER.LOG) of SYS:\SYSTEM, by name.
    std::vector<std::string> Archives() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(OnSys("SYSTEM"))) {
            std::string name = e.path().filename().string();
            // Names are compared with their case, so a lower-case archive is not listed.
            if (name.rfind("METER.", 0) == 0 && name != "METER.LOG") names.push_back(name);
        }
        // Directory iteration has no fixed order, and the tests compare whole lists and take
        // back() as the highest name.
        std::sort(names.begin(), names.end());
        return names;
    }
    void MoveClockTo(int64_t at) {
        // The clock is only meant to go forward; a target in the past would mean that the steps of
        // a test are out of order.
        ASSERT_GE(at, QxClock_Now());
        clock_.AdvanceSeconds(at - QxClock_Now());
    }
    // Rounds down to the day and adds one: Tuesday 22:13:20 gives Wednesday 00:00, while a time
    // exactly at midnight gives the midnight a day later.
    static int64_t MidnightAfter(int64_t t) { return (t / kDay + 1) * kDay; }  // the server: UTC

    // Declared first and so destroyed last: the supervisor's client is gone before the directory
    // and the clock.
    FakeClock clock_;
    TempDir dir_;
    std::unique_ptr<Client> admin_;
    ConnId sup_ = 0;
};

// ----- METER_PATH ------------------------------------------------------------------------------

TEST_F(MeteringSettingsTest, RecordsGoWhereMeterPathSaysAndFollowAChange) {
    // Both directories must exist beforehand, as a METER_PATH naming a missing directory is
    // refused.
    fs::create_directories(OnSys("SYSTEM/LOGA"));
    fs::create_directories(OnSys("SYSTEM/LOGB"));
    Workstation joe = Station("JOE");
    SetAdmin("METER_PATH", Bytes("SYS:\\SYSTEM\\LOGA"));
    UseOnce(joe);
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/LOGA/METER.LOG")), kRecordSize);
    // The path as a user might have typed it: lower case, no backslash after the colon, a
    // trailing backslash.
    SetAdmin("METER_PATH", Bytes("sys:system\\logb\\"));
    UseOnce(joe);
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/LOGB/METER.LOG")), kRecordSize) << "the next record moved";
    // The first log still holds its single record, so the change affects later records and moves
    // nothing already written.
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/LOGA/METER.LOG")), kRecordSize);
    EXPECT_FALSE(fs::exists(OnSys("SYSTEM/METER.LOG")));
}

TEST_F(MeteringSettingsTest, ARefusedMeterPathSendsTheRecordsToSysSystem) {
    const fs::path outside = dir_.Path() / "outside";
    fs::create_directories(outside);
    // The link lies inside the volume but leads out of it, so following it would put the log into
    // `outside`.
    fs::create_symlink(outside, OnSys("SYSTEM/OUT"));
    // The directory really exists on DELTA, so the path with the server name is refused for naming
    // another server and not for a missing directory.
    fs::create_directories(OnSys("SYSTEM/GOOD", "DELTA"));
    Workstation joe = Station("JOE");
    for (const char* path : {"SYS:\\..\\..\\ETC", "SYS:\\SYSTEM\\..\\..\\..", "SYS:\\SYSTEM\\OUT",
                             "SYS:\\SYSTEM\\NOSUCH", "NOSUCH:\\LOGS", "SYSTEM\\LOGS",
                             "DELTA/SYS:\\SYSTEM\\GOOD", "SYS:\\SYSTEM\\\x01"}) {
        SCOPED_TRACE(path);
        // Removes the log of the previous path, so that a size of one record proves this round
        // wrote it.
        fs::remove(OnSys("SYSTEM/METER.LOG"));
        SetAdmin("METER_PATH", Bytes(path));
        UseOnce(joe);
        EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.LOG")), kRecordSize) << "the default directory";
    }
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(OnSys("SYSTEM/GOOD/METER.LOG", "DELTA")));
    // From volumes/SYS, one step up would reach volumes/ETC and two steps up ALPHA/ETC; neither
    // may have come into being.
    EXPECT_FALSE(fs::exists(dir_.Path() / "servers" / "ALPHA" / "ETC"));
    EXPECT_FALSE(fs::exists(dir_.Path() / "servers" / "ALPHA" / "volumes" / "ETC"));

    // An erased path keeps no log at all.
    fs::remove(OnSys("SYSTEM/METER.LOG"));
    SetAdmin("METER_PATH", SegmentData{});
    UseOnce(joe);
    EXPECT_FALSE(fs::exists(OnSys("SYSTEM/METER.LOG")));
}

TEST_F(MeteringSettingsTest, MeterPathTakesTheFormOfItsServersKind) {
    NetworkDescription network;
    std::string error;
    ASSERT_TRUE(LoadDescription(dir_.Path(), &network, &error)) << error;
    // Returns a copy of the description. The search result is dereferenced unchecked, so the name
    // must be one of the servers in the network.
    auto server = [&](const char* name) {
        return *std::find_if(network.servers.begin(), network.servers.end(),
                             [&](const ServerDescription& s) { return s.name == name; });
    };
    // CHARLIE is the NT server here: its paths begin with a share name and no colon, and the share
    // QUORUMIX lies in the directory of that name on SYS.
    fs::create_directories(OnSys("QUORUMIX/LOGS", "CHARLIE"));
    struct Case {
        const char* server;
        const char* value;
        // An empty string is not a refusal: it stands for the root of SYS, as in the case "SYS:".
        const char* onSys;  // nullptr: refused
    } cases[] = {
        {"ALPHA", "SYS:\\SYSTEM", "SYSTEM"},
        {"ALPHA", "SYS:", ""},
        {"ALPHA", "SYS\\SYSTEM", nullptr},  // the NT form on NetWare
        {"CHARLIE", "QUORUMIX\\LOGS\\", "QUORUMIX/LOGS"},
        {"CHARLIE", "quorumix", "QUORUMIX"},
        {"CHARLIE", "SYS:\\SYSTEM", nullptr},  // the NetWare form on NT
        {"CHARLIE", "\\\\CHARLIE\\QUORUMIX", nullptr},
        {"CHARLIE", "QUORUMIX\\..\\..", nullptr},
        {"CHARLIE", "NOSHARE\\LOGS", nullptr},
        {"CHARLIE", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.value);
        fs::path out;
        // Calls the resolver directly with the server's description, so these cases need no login
        // and no log record.
        Code code = ResolveMeterPath(dir_.Path(), server(c.server), c.value, &out);
        if (!c.onSys) {
            EXPECT_EQ(code, NWCC_INVALID_PATH);
            continue;
        }
        ASSERT_EQ(code, 0);
        // Compares the identity of the two directories and not their spelling, so "quorumix" may
        // resolve to either case. Both must exist for this to succeed.
        EXPECT_TRUE(fs::equivalent(out, OnSys(c.onSys, c.server)));
    }
}

// ----- METER_TURNOVER --------------------------------------------------------------------------

// Every N days, as the console saves it at time t (next archive t + (N - 1) days): the log turns
// over at the N-th midnight after, to the next METER.nnn, and the service stores its own next
// time the same way.
TEST_F(MeteringSettingsTest, EveryNDaysTurnsTheLogOverAtTheNthMidnight) {
    Workstation joe = Station("JOE");
    for (uint16_t days : {1, 7}) {
        SCOPED_TRACE(days);
        // Clears the archives of the previous round so that numbering starts at METER.001 again;
        // the clock keeps running on.
        for (const auto& name : Archives()) fs::remove(OnSys("SYSTEM/" + name));
        fs::remove(OnSys("SYSTEM/METER.LOG"));
        const int64_t saved = QxClock_Now();
        SegmentData rate{};
        rate[0] = uint8_t(days);
        // For N = 1 this is the time of saving itself, for N = 7 six days later.
        const uint32_t next = uint32_t(saved + (days - 1) * kDay);
        // The time is stored in bytes 2 to 5, low byte first; N stands in byte 0 and the mode, 0
        // for every N days, in byte 48.
        for (int i = 0; i < 4; ++i) rate[2 + i] = uint8_t(next >> (8 * i));
        rate[48] = 0;
        SetAdmin("METER_TURNOVER", rate);

        // The first midnight after the stored time: saved on Tuesday at 22:13:20 with N = 1, the
        // log is due on Wednesday at 00:00.
        const int64_t due = MidnightAfter(saved + (days - 1) * kDay);
        UseOnce(joe);
        MoveClockTo(due - 60);
        UseOnce(joe);
        EXPECT_TRUE(Archives().empty()) << "not before its midnight";
        // The turn happens before the third use is recorded, so the archive gets the two earlier
        // records and the new log begins with this one.
        MoveClockTo(due + 60);
        UseOnce(joe);
        ASSERT_EQ(Archives(), std::vector<std::string>{"METER.001"});
        EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.001")), 2 * kRecordSize);
        EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.LOG")), kRecordSize) << "a new log";
        SegmentData stored = ReadAdmin("METER_TURNOVER");
        // Puts the four bytes together again, low byte first. The top byte is widened to unsigned
        // before its shift, so that it cannot run into the sign bit of an int.
        const int64_t storedNext =
            int32_t(stored[2] | stored[3] << 8 | stored[4] << 16 | uint32_t(stored[5]) << 24);
        EXPECT_EQ(storedNext, due + 60 + (days - 1) * kDay) << "archive time + (N - 1) days";
        EXPECT_EQ(stored[0], days);

        // The stored time is due + 60 seconds + (N - 1) days, and the midnight after it is due + N
        // days. The late archiving minute therefore does not push the schedule back.
        MoveClockTo(due + days * kDay - 60);
        UseOnce(joe);
        EXPECT_EQ(Archives().size(), 1u);
        MoveClockTo(due + days * kDay + 60);
        UseOnce(joe);
        EXPECT_EQ(Archives(), (std::vector<std::string>{"METER.001", "METER.002"}))
            << "N days after the first turn";
    }
}

// Weekly on a day at an hour, and on days of the month at their hours (a day the month lacks is
// its last day). A schedule newly set never archives at once for a turn that already passed.
TEST_F(MeteringSettingsTest, WeeklyAndMonthlyTurnsFollowTheServersClock) {
    Workstation joe = Station("JOE");
    const int64_t tuesday = QxClock_Now();             // 14 November 2023 22:13:20
    const int64_t wednesday = MidnightAfter(tuesday);  // 15 November 00:00
    SegmentData rate{};
    // Byte 16 is the day of the week counted from Sunday as 0, byte 20 the hour, and mode 1 in
    // byte 48 selects the weekly schedule.
    rate[16] = 3;  // Wednesday
    rate[20] = 2;  // 2 am
    rate[48] = 1;
    SetAdmin("METER_TURNOVER", rate);
    UseOnce(joe);
    EXPECT_TRUE(Archives().empty()) << "last Wednesday's turn passed before the schedule was set";
    // Thirty seconds before and after the hour frame the turn closely, so an error of a minute or
    // an hour would show.
    MoveClockTo(wednesday + 2 * 3600 - 30);
    UseOnce(joe);
    EXPECT_TRUE(Archives().empty());
    MoveClockTo(wednesday + 2 * 3600 + 30);
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 1u);
    // Monday 20 November: a use between two turns must not archive again.
    MoveClockTo(wednesday + 5 * kDay);
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 1u) << "once a week";
    MoveClockTo(wednesday + 7 * kDay + 2 * 3600 + 30);
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 2u);

    // The 25th at midnight and the 31st at 11 pm, set on 22 November: in November the 30th.
    SegmentData monthly = ReadAdmin("METER_TURNOVER");
    // Days of the month start at byte 32 and their hours at byte 37, paired by position: 25 with
    // hour 0 and 31 with hour 23.
    monthly[32] = 25;
    monthly[33] = 31;
    monthly[37] = 0;
    monthly[38] = 23;
    monthly[48] = 2;
    SetAdmin("METER_TURNOVER", monthly);
    // It is 22 November, and October's turns lie before the new schedule, so nothing is archived
    // yet.
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 2u);
    // Wednesday is the 15th, so ten days later is the 25th at 00:00.
    const int64_t the25th = wednesday + 10 * kDay;
    MoveClockTo(the25th + 30);
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 3u);
    // Five days after the 25th is the 30th, the last day of November, which stands in for the 31st
    // at the same hour.
    MoveClockTo(the25th + 5 * kDay + 23 * 3600 - 30);
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 3u);
    MoveClockTo(the25th + 5 * kDay + 23 * 3600 + 30);
    UseOnce(joe);
    EXPECT_EQ(Archives().size(), 4u) << "30 November 11 pm";
    EXPECT_EQ(Archives().back(), "METER.004");
}

TEST_F(MeteringSettingsTest, NeverAndEveryZeroDaysKeepOneLog) {
    Workstation joe = Station("JOE");
    // Mode 3 switches the turnover off. Mode 0 with zero days must have the same effect and not
    // count as due all the time.
    for (uint8_t mode : {3, 0}) {
        SegmentData rate{};
        rate[48] = mode;  // mode 0 with N = 0
        SetAdmin("METER_TURNOVER", rate);
        // Runs for day 0, 13, 26 and 39, four uses in each mode, which makes the eight records
        // expected below. The clock moves on 104 days in all.
        for (int day = 0; day < 40; day += 13) {
            MoveClockTo(QxClock_Now() + 13 * kDay);
            UseOnce(joe);
        }
    }
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.LOG")), 8 * kRecordSize);
}

// The next archive is one above the highest there, whatever the gaps below it and the case of
// the names; other METER.* names do not count; a request to re-read the settings turns a log
// whose time has come over without waiting for a record.
TEST_F(MeteringSettingsTest, TheTurnoverTakesTheNextNumberAboveTheHighest) {
    // Only METER. with three digits counts, in either case: meter.005 is the highest, so METER.006
    // comes next. METER.0042 has four digits and METER.BAK none.
    for (const char* name : {"METER.001", "meter.005", "METER.BAK", "METER.0042"})
        std::ofstream(OnSys(std::string("SYSTEM/") + name)) << "old";
    Workstation joe = Station("JOE");
    // Puts one record in the log, so there is something to archive when the request arrives.
    UseOnce(joe);
    SegmentData rate{};
    rate[0] = 1;  // every day, next archive time never stored: due at once
    SetAdmin("METER_TURNOVER", rate);
    std::vector<uint8_t> request = {208, 0xDA, 0x9A}, reply;
    // The request writes no record of its own, so the one record moves to METER.006 and no new
    // METER.LOG appears.
    ASSERT_EQ(admin_->Request(sup_, NW_METERING_FUNCTION, request, 16, &reply), 0);
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.006")), kRecordSize);
    EXPECT_FALSE(fs::exists(OnSys("SYSTEM/METER.LOG")));
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.001")), 3u) << "the archives are left alone";

    // With 999 taken there is no higher three-digit number, so the search goes back to the lowest
    // free one, even though METER.003 exists.
    fs::create_directories(dir_.Path() / "numbers");
    for (const char* name : {"METER.003", "METER.999"})
        std::ofstream(dir_.Path() / "numbers" / name) << "x";
    EXPECT_EQ(NextArchiveName(dir_.Path() / "numbers"), "METER.001")
        << "after 999: the lowest free";
    // A directory that does not exist counts as one without archives.
    EXPECT_EQ(NextArchiveName(dir_.Path() / "nothing"), "METER.001");
}

// ----- NOTIFY_USERS / NOTIFY_HOW ---------------------------------------------------------------

struct Levels {
    // The switches go into bytes 0 to 2 of NOTIFY_HOW, and the prefixes into fields of 20 bytes at
    // 20, 40 and 60, in the same order.
    bool full, ninety, overflow;
    const char *fullPrefix, *ninetyPrefix, *overflowPrefix;
};

class NotifyTest : public MeteringSettingsTest {
protected:
    // Lists ANN alone, so that BOB and JOE can show that nobody else is told. NOTIFY_USERS is
    // created with flag 2, as a set of objects.
    void SetUp() override {
        MeteringSettingsTest::SetUp();
        ASSERT_EQ(admin_->CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "NOTIFY_USERS", 2, 0x31),
                  0);
        ASSERT_EQ(
            admin_->AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "NOTIFY_USERS", "ANN", kUser),
            0);
    }
    void SetLevels(const std::optional<Levels>& levels) {
        // Deleting first lets nullopt mean that the property is absent, which differs from one
        // with all levels off. The result is ignored because there may be nothing to delete.
        admin_->DeleteProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "NOTIFY_HOW");
        if (!levels) return;
        SegmentData how{};
        how[0] = levels->full;
        how[1] = levels->ninety;
        how[2] = levels->overflow;
        // strncpy fills a short prefix up with zeros, while one of exactly 20 characters takes the
        // whole field and has no terminator.
        std::strncpy(reinterpret_cast<char*>(&how[20]), levels->fullPrefix, 20);
        std::strncpy(reinterpret_cast<char*>(&how[40]), levels->ninetyPrefix, 20);
        std::strncpy(reinterpret_cast<char*>(&how[60]), levels->overflowPrefix, 20);
        SetAdmin("NOTIFY_HOW", how);
    }
    // WP with the maximum, or overflowing with the alert level (maximum the connection limit).
    void SetLimits(uint16_t maximum, uint16_t alert, bool doNotAlert) {
        // Changes only the maximum in IDENTIFICATION, but writes OPTIONS anew as a whole, so
        // nothing of the previous case remains in it.
        SegmentData id = Read("WP", "IDENTIFICATION");
        id[0] = uint8_t(maximum);
        id[1] = uint8_t(maximum >> 8);
        Write("WP", "IDENTIFICATION", id);
        SegmentData options{};
        // Only the low byte of the alert level is written, so the tests must keep it below 256.
        options[4] = uint8_t(alert);
        options[12] = options[13] = doNotAlert ? 0xFF : 0;
        Write("WP", "OPTIONS", options);
    }
    // The notices of significant usage a station received (the refusals' messages left out).
    std::vector<std::string> Notices(const Workstation& w) {
        std::vector<std::string> notices;
        // Level notices contain "% (" and overflow notices " overflow (", while a refusal text
        // such as "License WP is unavailable, cannot queue." has neither.
        for (const std::string& m : Messages(w))
            if (m.find("% (") != std::string::npos || m.find(" overflow (") != std::string::npos)
                notices.push_back(m);
        return notices;
    }
};

TEST_F(NotifyTest, EachLevelReachesTheListedUsersStationsOnly) {
    struct Case {
        const char* what;
        std::optional<Levels> levels;
        uint16_t maximum, alert;
        bool doNotAlert;
        std::vector<std::string> notices;  // ANN's, after 12 requests of JOE
    } cases[] = {
        {"100% only, with its prefix",
         Levels{true, false, false, "ALERT:", "", ""},
         10,
         0,
         false,
         {"ALERT: License WP at 100% (10 of 10)"}},
        {"90% only",
         Levels{false, true, false, "X", "", "Y"},
         10,
         0,
         false,
         {"License WP at 90% (9 of 10)"}},
        {"90% and 100%",
         Levels{true, true, true, "FULL", "NEARLY FULL", "OVER"},
         10,
         0,
         false,
         {"NEARLY FULL License WP at 90% (9 of 10)", "FULL License WP at 100% (10 of 10)"}},
        {"an overflowing profile at every level, the alert level as its licensed count",
         Levels{true, true, true, "P100", "P90", "12345678901234567890"},
         250,
         10,
         false,
         {"P90 License WP at 90% (9 of 10)", "P100 License WP at 100% (10 of 10)",
          "12345678901234567890 License WP overflow (11, alert 10)"}},  // 55: all of it
        {"overflow without NOTIFY_HOW: the overflow alert only",
         std::nullopt,
         250,
         10,
         false,
         {"License WP overflow (11, alert 10)"}},
        {"no level", Levels{false, false, false, "", "", ""}, 250, 10, false, {}},
        {"do not alert on significant usage",
         Levels{true, true, true, "", "", ""},
         250,
         10,
         true,
         {}},
    };
    // With a licensed count of 10, the 9th use reaches 90% and the 10th 100%. A maximum of 10
    // refuses the last two requests; a maximum of 250 with alert level 10 lets the 11th overflow,
    // and the 12th must not send the notice again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLevels(c.levels);
        SetLimits(c.maximum, c.alert, c.doNotAlert);
        // New logins for each case, since the exact comparison allows ANN's station no notices
        // from an earlier one.
        Workstation ann = Station("ANN"), bob = Station("BOB"), joe = Station("JOE");
        for (int i = 0; i < 12; ++i) Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
        EXPECT_EQ(Notices(ann), c.notices);
        EXPECT_TRUE(Notices(bob).empty()) << "not listed";
        EXPECT_TRUE(Notices(joe).empty()) << "the user himself is not listed";
        ASSERT_EQ(joe.client->Logout(joe.conn), 0);  // purges JOE's uses
    }
}

TEST_F(NotifyTest, ANoticeComesAgainOnlyAfterTheUsesFellBelowItsLevel) {
    SetLevels(Levels{true, false, false, "", "", ""});
    // With two licenses, one use is 50% and two are 100%, so ending a single use is enough to fall
    // below the level.
    SetLimits(2, 0, false);
    Workstation ann = Station("ANN"), ann2 = Station("ANN"), joe = Station("JOE");
    Answer first = Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
    Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
    Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);  // refused: still at 100 %
    EXPECT_EQ(Notices(ann).size(), 1u);
    EXPECT_EQ(Notices(ann2).size(), 1u) << "every station of a listed user";
    // Falls back to 1 of 2; the next start reaches 100% again and brings the second notice with
    // the same text.
    Ask(*joe.client, joe.conn, kLicenseEndUse, "", first.token);
    Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram);
    EXPECT_EQ(Notices(ann), (std::vector<std::string>(2, "License WP at 100% (2 of 2)")));
}

// What an outsider can make the server keep for his station is bounded.
TEST_F(NotifyTest, AStationKeepsABoundedNumberOfServerMessages) {
    SetLimits(0, 0, false);  // blocked: every request refused with a message
    Workstation joe = Station("JOE");
    // Ten requests more than the server keeps messages for. They are still answered as rejected,
    // and only the stored texts stop at the limit.
    for (int i = 0; i < kMaxServerMessagesKept + 10; ++i)
        ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseOpenProgram, kProgram).outcome,
                  LicenseOutcome::Rejected);
    EXPECT_EQ(Messages(joe).size(), size_t(kMaxServerMessagesKept));
}

// ----- suites ----------------------------------------------------------------------------------

TEST_F(MeteringSettingsTest, TheProgramsOfASuiteTakeTheSuitesLicenseOneSeatAStation) {
    // OFFICE, a suite of one license; WORD and EXCEL its applications, with licenses of their own
    // that do not count.
    MakeProfile("OFFICE", 1, "SYS:\\APPS\\OFFICE\\SETUP.EXE");
    SegmentData suite{};
    // Bytes 96 to 99 of OPTIONS tie a suite together: the value 1 marks the suite itself, while an
    // application holds the object ID of its suite there, low byte first.
    suite[96] = 1;
    Write("OFFICE", "OPTIONS", suite);
    const uint32_t officeId = IdOf("OFFICE");
    for (auto [name, program] : {std::pair{"WORD", "SYS:\\APPS\\WINWORD\\WINWORD.EXE"},
                                 std::pair{"EXCEL", "SYS:\\APPS\\EXCEL\\EXCEL.EXE"}}) {
        // Five licenses of their own would easily admit both stations, so ANN's refusal below can
        // only come from the suite.
        MakeProfile(name, 5, program);
        SegmentData member{};
        for (int i = 0; i < 4; ++i) member[96 + i] = uint8_t(officeId >> (8 * i));
        Write(name, "OPTIONS", member);
    }
    Workstation joe = Station("JOE"), ann = Station("ANN");
    Answer word =
        Ask(*joe.client, joe.conn, kLicenseOpenProgram, "SYS:\\APPS\\WINWORD\\WINWORD.EXE");
    ASSERT_EQ(word.outcome, LicenseOutcome::Granted);
    Answer excel = Ask(*joe.client, joe.conn, kLicenseOpenProgram, "SYS:\\APPS\\EXCEL\\EXCEL.EXE");
    ASSERT_EQ(excel.outcome, LicenseOutcome::Granted) << "the same station's seat";
    EXPECT_EQ(Read("OFFICE", "DEPTH")[0], uint8_t(joe.station));
    // Byte 16 begins the second 16-byte entry; a zero there shows that EXCEL shares the entry WORD
    // has taken.
    EXPECT_EQ(Read("OFFICE", "DEPTH")[16], 0) << "one seat";
    EXPECT_EQ(Read("WORD", "DEPTH")[0], 0) << "the application's own license is not taken";

    // The only license of OFFICE belongs to JOE's station, and the message names the suite and not
    // the program that was asked for.
    Answer refused =
        Ask(*ann.client, ann.conn, kLicenseOpenProgram, "SYS:\\APPS\\WINWORD\\WINWORD.EXE");
    EXPECT_EQ(refused.outcome, LicenseOutcome::Rejected);
    EXPECT_EQ(Messages(ann),
              std::vector<std::string>{"License OFFICE is unavailable, cannot queue."});

    ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseEndUse, "", word.token).outcome,
              LicenseOutcome::Ended);
    EXPECT_EQ(Read("OFFICE", "DEPTH")[0], uint8_t(joe.station)) << "EXCEL still holds the seat";
    EXPECT_EQ(
        Ask(*ann.client, ann.conn, kLicenseOpenProgram, "SYS:\\APPS\\EXCEL\\EXCEL.EXE").outcome,
        LicenseOutcome::Rejected);
    ASSERT_EQ(Ask(*joe.client, joe.conn, kLicenseEndUse, "", excel.token).outcome,
              LicenseOutcome::Ended);
    EXPECT_EQ(Read("OFFICE", "DEPTH")[0], 0) << "freed with the station's last program";
    EXPECT_EQ(
        Ask(*ann.client, ann.conn, kLicenseOpenProgram, "SYS:\\APPS\\EXCEL\\EXCEL.EXE").outcome,
        LicenseOutcome::Granted);

    // Every record names the suite (license ID high byte first on NetWare 3).
    std::vector<uint8_t> log = FileBytes(OnSys("SYSTEM/METER.LOG"));
    // The two refusals of ANN and the two ended uses of JOE. ANN's last use is still running and
    // has no record yet.
    ASSERT_EQ(log.size(), 4 * kRecordSize) << "two refusals and two uses";
    for (size_t at = 0; at < log.size(); at += kRecordSize) {
        // The license ID stands in bytes 4 to 7 of a record, high byte first, the reverse of the
        // order in the profile's OPTIONS.
        uint32_t license =
            uint32_t(log[at + 4]) << 24 | log[at + 5] << 16 | log[at + 6] << 8 | log[at + 7];
        EXPECT_EQ(license, officeId) << at;
    }

    // An application whose suite is no longer a suite is metered on its own license.
    Write("OFFICE", "OPTIONS", SegmentData{});
    // ANN still holds the single license of OFFICE, so this grant is possible only because WORD
    // now counts on its own.
    EXPECT_EQ(
        Ask(*joe.client, joe.conn, kLicenseOpenProgram, "SYS:\\APPS\\WINWORD\\WINWORD.EXE").outcome,
        LicenseOutcome::Granted);
    EXPECT_EQ(Read("WORD", "DEPTH")[0], uint8_t(joe.station));
}

}  // namespace
}  // namespace qx::network::testing
