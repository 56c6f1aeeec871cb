// The repair of a damaged log against a table of damage: every record the damage left intact
// is still reported, the repair changes nothing but the damaged stretch, and a second scan
// reads through what the first wrote without writing anything more.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "reports/log_scan.h"
#include "test_support.h"

namespace qx::reports {
namespace {

using testing::ReadBytes;
using testing::RecordingScanHost;
using testing::TempDir;
using testing::Use;
using testing::WriteBytes;

int8_t Byte(int value) { return static_cast<int8_t>(value); }

// A small log of every code and length: 21 (code 4), 23 (code 5), 33, 43 and 84 bytes. Each
// user ID is unique; its low byte is above 84 so that no user field reads as a length.
struct SmallLog {
    std::vector<uint8_t> bytes;
    std::vector<size_t> starts;  // offset of each record
    std::vector<uint32_t> users;

    explicit SmallLog(int count) {
        const uint16_t codes[] = {1, 2, 3, 4, 5, 201};
        const uint8_t extras[] = {0, 10, 51};
        for (int i = 0; i < count; ++i) {
            const uint32_t user = 0x1090u + static_cast<uint32_t>(i);
            const uint16_t code = codes[i % 6];
            loggen::MeterEvent e = Use(7, user, 2026, {3, Byte(1 + i % 28), 9, Byte(i % 60)},
                                       {3, Byte(1 + i % 28), 10, Byte(i * 7 % 60)}, code, 3);
            if (code != 4 && code != 5) e.extraBytes = extras[i % 3];
            starts.push_back(bytes.size());
            users.push_back(user);
            loggen::AppendRecord(e, loggen::IdOrder::LeastSignificantFirst, &bytes);
        }
    }
    size_t End(size_t record) const {
        return record + 1 < starts.size() ? starts[record + 1] : bytes.size();
    }
};

struct Scanned {
    int status = 0;
    std::vector<uint32_t> users;
    RecordingScanHost host;
};

Scanned Scan(const std::filesystem::path& file) {
    Scanned s;
    s.status = ScanLogFiles(
        {{"SYS:\\SYSTEM\\METER.LOG", file}},
        [&](const UsageRecord& r) { s.users.push_back(r.UserId()); }, s.host);
    return s;
}

// Walks the records from offset 0 as every scan does and answers where a length out of range
// stops it (the file size when none does, a partial last record counting as the end).
size_t FirstBadLength(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (bytes.size() - at >= 2) {
        const int length = detail::LengthWord(bytes.data() + at);
        if (!detail::ValidLength(length)) return at;
        if (bytes.size() - at < static_cast<size_t>(length)) break;
        at += static_cast<size_t>(length);
    }
    return bytes.size();
}

bool IsSubsequence(const std::vector<uint32_t>& part, const std::vector<uint32_t>& whole) {
    auto it = whole.begin();
    for (uint32_t u : part) {
        it = std::find(it, whole.end(), u);
        if (it == whole.end()) return false;
        ++it;
    }
    return true;
}

class LogRepairTest : public ::testing::Test {
protected:
    // Scans `damaged` twice and checks what the repair promises. `hit` tells which records
    // the damage touched (the others are intact).
    void CheckRepair(const SmallLog& log, const std::vector<uint8_t>& damaged,
                     const std::vector<bool>& hit, const std::string& what,
                     bool damageMayFormRecords = false) {
        SCOPED_TRACE(what);
        WriteBytes(file_, damaged);
        Scanned first = Scan(file_);
        EXPECT_EQ(first.status, 0);
        EXPECT_TRUE(first.host.messages.empty());

        std::vector<uint32_t> intact;
        for (size_t k = 0; k < log.starts.size(); ++k)
            if (!hit[k]) intact.push_back(log.users[k]);
        if (!IsSubsequence(intact, first.users)) {
            // Random bytes can themselves form well-formed records whose chain runs on into
            // the intact records after the damage, through the first of them read out of step
            // (the record format cannot tell such a chain from real records). Only that record
            // may then be missing, and only behind a record read out of the damage.
            ASSERT_TRUE(damageMayFormRecords) << "an intact record was not reported";
            const size_t firstAfter = static_cast<size_t>(
                std::find(hit.begin() + static_cast<long>(std::find(hit.begin(), hit.end(), true) -
                                                          hit.begin()),
                          hit.end(), false) -
                hit.begin());
            std::vector<uint32_t> others;
            for (uint32_t u : intact)
                if (firstAfter >= log.users.size() || u != log.users[firstAfter])
                    others.push_back(u);
            EXPECT_TRUE(IsSubsequence(others, first.users)) << "an intact record was not reported";
            EXPECT_TRUE(std::any_of(first.users.begin(), first.users.end(), [&](uint32_t u) {
                return std::find(log.users.begin(), log.users.end(), u) == log.users.end();
            })) << "an intact record was lost without a record read out of the damage";
            ++outOfStepChains_;
        }

        const std::vector<uint8_t> repaired = ReadBytes(file_);
        ASSERT_EQ(repaired.size(), damaged.size());
        for (size_t k = 0; k < log.starts.size(); ++k) {
            if (hit[k]) continue;
            for (size_t i = log.starts[k]; i < log.End(k); ++i)
                if (repaired[i] != damaged[i]) {
                    ADD_FAILURE() << "the repair wrote into intact record " << k;
                    break;
                }
        }
        // Nothing was written, or the file now reads from start to end without a repair.
        if (repaired != damaged) {
            EXPECT_EQ(FirstBadLength(repaired), repaired.size())
                << "a later scan would repair again";
        }
        Scanned second = Scan(file_);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.users, first.users);
        EXPECT_EQ(ReadBytes(file_), repaired) << "the second scan wrote";
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "METER.LOG";
    int outOfStepChains_ = 0;
};

// Damage of 1 to 500 bytes of 0x00, of 0xFF and of random bytes, at the start of the log, at a
// record boundary and inside a record in the middle, and in the last record.
TEST_F(LogRepairTest, EveryIntactRecordSurvivesAStretchOfDamage) {
    const SmallLog log(40);
    const size_t middle = log.starts[20];
    const size_t last = log.starts.back();
    const std::pair<const char*, size_t> positions[] = {
        {"start", 0},
        {"middle boundary", middle},
        {"inside middle record", middle + 13},
        {"last record", last},
        {"last length byte", last + 1},
        {"inside last record", last + 9},
    };
    std::mt19937 random(20261221);
    for (const char* fill : {"0x00", "0xFF", "random"}) {
        for (const auto& [where, at] : positions) {
            for (size_t length = 1; length <= 500; ++length) {
                std::vector<uint8_t> damaged = log.bytes;
                const size_t end = std::min(damaged.size(), at + length);
                for (size_t i = at; i < end; ++i)
                    damaged[i] = fill[2] == '0'   ? 0x00
                                 : fill[2] == 'F' ? 0xFF
                                                  : static_cast<uint8_t>(random());
                std::vector<bool> hit(log.starts.size());
                for (size_t k = 0; k < log.starts.size(); ++k)
                    hit[k] = log.starts[k] < end && log.End(k) > at;
                CheckRepair(
                    log, damaged, hit,
                    std::string(fill) + " at " + where + ", " + std::to_string(length) + " bytes",
                    fill[0] == 'r');
                if (HasFatalFailure()) return;
            }
        }
    }
    std::printf("random damage read out of step into the next record: %d of 3000 cases\n",
                outOfStepChains_);
}

// One length word zeroed or overwritten with a length out of range, at every record: only
// that record is lost.
TEST_F(LogRepairTest, EveryOtherRecordSurvivesABadLengthWord) {
    const SmallLog log(40);
    const uint16_t words[] = {0x0000, 0xFFFF, 0x0004, 0x0055, 0x8000, 0x0100, 0x2121};
    for (uint16_t word : words) {
        for (size_t k = 0; k < log.starts.size(); ++k) {
            std::vector<uint8_t> damaged = log.bytes;
            damaged[log.starts[k]] = static_cast<uint8_t>(word & 0xFF);
            damaged[log.starts[k] + 1] = static_cast<uint8_t>(word >> 8);
            std::vector<bool> hit(log.starts.size());
            hit[k] = true;
            char what[64];
            std::snprintf(what, sizeof what, "length word %04x at record %zu", word, k);
            CheckRepair(log, damaged, hit, what);
            if (HasFatalFailure()) return;
        }
    }
}

// The filler chain: records of 5 to 84 bytes that add up to the gap exactly.
TEST(FillerLengths, CoverEveryGapWithRecordsOfValidLength) {
    for (uint64_t gap = 6; gap <= 2000; ++gap) {
        const std::vector<int> lengths = FillerLengths(gap);
        ASSERT_FALSE(lengths.empty()) << gap;
        EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), uint64_t{0}), gap) << gap;
        for (int length : lengths) {
            EXPECT_GE(length, kMinRecordLength) << gap;
            EXPECT_LE(length, kMaxRecordLength) << gap;
        }
    }
    EXPECT_EQ(FillerLengths(84), (std::vector<int>{84}));
    EXPECT_EQ(FillerLengths(85), (std::vector<int>{42, 43}));
    EXPECT_EQ(FillerLengths(300), (std::vector<int>{84, 84, 66, 66}));
}

// The resynchronisation point needs 8 well-formed records in a row, or fewer up to the end of
// the file; shorter runs inside the damage are passed over.
TEST_F(LogRepairTest, ShortRunsInsideTheDamageAreNotAResynchronisationPoint) {
    const SmallLog log(12);
    std::vector<uint8_t> bytes(log.bytes.begin(), log.bytes.begin() + log.starts[2]);
    const size_t p = bytes.size();
    // Damage holding runs of 7 and 1 well-formed 5-byte records between bad words.
    bytes.insert(bytes.end(), {0xFF, 0xFF});
    for (int i = 0; i < 7; ++i) bytes.insert(bytes.end(), {5, 0, 9, 0, 0});
    bytes.insert(bytes.end(), {0xFF, 0xFF, 5, 0, 9, 0, 0, 0xFF, 0xFF});
    const size_t q = bytes.size();
    bytes.insert(bytes.end(), log.bytes.begin() + log.starts[2], log.bytes.end());
    WriteBytes(file_, bytes);

    Scanned s = Scan(file_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.users, log.users) << "no record of the damage is read, every real one is";
    std::vector<uint8_t> after = ReadBytes(file_);
    size_t at = p;
    for (int length : FillerLengths(q - p)) {
        EXPECT_EQ(detail::LengthWord(after.data() + at), length);
        EXPECT_EQ(after[at + 2], 0xFF);
        EXPECT_EQ(after[at + 3], 0xFF);
        at += static_cast<size_t>(length);
    }
    EXPECT_EQ(at, q);
}

// Zeros to the end of the file (a server that stopped while extending the file): the file
// ends at the damage, every record before it is reported, nothing is written. Records the
// server appends after the zeros later are found again.
TEST_F(LogRepairTest, DamageRunningToTheEndEndsTheFileQuietly) {
    const SmallLog log(10);
    std::vector<uint8_t> bytes = log.bytes;
    bytes.resize(bytes.size() + 100000, 0x00);
    WriteBytes(file_, bytes);
    Scanned s = Scan(file_);
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.host.messages.empty());
    EXPECT_EQ(s.users, log.users);
    EXPECT_EQ(ReadBytes(file_), bytes) << "nothing written";

    // One record after the zeros is enough, as it runs to the end.
    const SmallLog more(1);
    bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
    WriteBytes(file_, bytes);
    Scanned again = Scan(file_);
    std::vector<uint32_t> expected = log.users;
    expected.push_back(more.users[0]);
    EXPECT_EQ(again.users, expected);
    EXPECT_EQ(FirstBadLength(ReadBytes(file_)), bytes.size());
}

// A long search keeps the progress window live: its Cancel ends the scan without writing.
TEST_F(LogRepairTest, CancelStopsTheSearch) {
    const SmallLog log(10);
    std::vector<uint8_t> bytes = log.bytes;
    bytes.resize(bytes.size() + 3000000, 0xFF);
    bytes.insert(bytes.end(), log.bytes.begin(), log.bytes.end());
    WriteBytes(file_, bytes);
    Scanned s;
    s.host.cancelAfterTicks = 1000;
    s.status = ScanLogFiles(
        {{"METER.LOG", file_}}, [&](const UsageRecord& r) { s.users.push_back(r.UserId()); },
        s.host);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.users, log.users);
    EXPECT_LT(s.host.ticks, 20000) << "the search stopped soon after the cancel";
    EXPECT_EQ(ReadBytes(file_), bytes) << "a cancelled repair writes nothing";
}

}  // namespace
}  // namespace qx::reports
