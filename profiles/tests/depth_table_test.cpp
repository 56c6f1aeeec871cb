// DEPTH sizing: the segment count for a maximum, the flags written, the entries kept when the
// table grows or shrinks, and the NT copy-back of segment 1.
#include "profiles/depth_table.h"

#include <gtest/gtest.h>

#include "net/byte_order.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_record.h"
#include "profiles_on_network.h"

namespace qx::profiles {
namespace {

constexpr uint8_t kMore = net::kMoreSegments;
constexpr uint8_t kLast = net::kLastSegment;

// A segment holds 8 entries and the table stops at 125 segments. A maximum of 9 needs 2 segments
// with 1 entry counted in the last; 999 fills 124 segments (992 entries) and counts 7 in the next;
// 1001 is held at 1000 entries.
TEST(DepthTable, SegmentCountAndCountedEntries) {
    struct {
        uint16_t maximum;
        int segments;
        int countedInLast;
    } cases[] = {{0, 0, 0},     {1, 1, 1},      {8, 1, 8},      {9, 2, 1},      {16, 2, 8},
                 {999, 125, 7}, {1000, 125, 8}, {1001, 125, 8}, {65000, 125, 8}};
    for (auto t : cases) {
        SCOPED_TRACE(t.maximum);
        EXPECT_EQ(DepthSegmentCount(t.maximum), t.segments);
        EXPECT_EQ(DepthEntriesCounted(t.maximum, t.segments), t.countedInLast);
        // A segment behind the last one counts no entries, which also covers a maximum of 0.
        EXPECT_EQ(DepthEntriesCounted(t.maximum, t.segments + 1), 0);
    }
}

// An entry takes 16 bytes: 2 for the connection, 4 for the object ID, 6 for the login time and 4
// for the start of use. Both numbers are stored low byte first.
TEST(DepthTable, EntryLayout) {
    net::Segment s{};
    DepthEntry e;
    e.connection = 0x0102;
    e.objectId = 0x0A0B0C0D;
    e.loginTime = {12, 21, 9, 30, 15, 1};
    e.useBegan = {12, 21, 10, 5};
    PutDepthEntry(&s, 7, e);
    // Index 7 is the last entry of a segment and starts at byte 112, so its last byte is also the
    // last of the segment.
    const uint8_t* at = s.data() + 7 * 16;
    EXPECT_EQ(at[0], 0x02);
    EXPECT_EQ(at[1], 0x01);
    EXPECT_EQ(net::GetLE32(at + 2), 0x0A0B0C0Du);
    EXPECT_EQ(at[6], 12);
    EXPECT_EQ(at[11], 1);
    EXPECT_EQ(at[12], 12);
    EXPECT_EQ(at[15], 5);
    const DepthEntry back = ReadDepthEntry(s, 7);
    EXPECT_EQ(back.objectId, e.objectId);
    EXPECT_EQ(back.useBegan, e.useBegan);
    EXPECT_FALSE(back.Free());
    // Entry 0 was left as zeros, and a connection number of 0 reads as free.
    EXPECT_TRUE(ReadDepthEntry(s, 0).Free());
    // A connection number with its top bit set counts as free as well, even though the object ID
    // is still filled in.
    e.connection = 0x8001;
    EXPECT_TRUE(e.Free());
}

class DepthOnNetwork : public testing::ProfilesOnNetwork {
protected:
    // Puts a live-looking entry (connection `conn`) at entry `index` of DEPTH segment `number`.
    void PutEntry(uint8_t number, int index, uint16_t conn, uint8_t more) {
        // The segment is read first so that entries placed earlier in it survive the write.
        net::Segment s;
        ReadProfileSegment(c(), "EXCEL", kDepthProperty, number, &s);
        DepthEntry e;
        e.connection = conn;
        // Derived from the connection number, so entries of different connections have different,
        // non-zero IDs.
        e.objectId = 0x01000000u + conn;
        PutDepthEntry(&s, index, e);
        WriteProfileSegment(c(), "EXCEL", kDepthProperty, number, s, more);
    }
    uint16_t EntryAt(uint8_t number, int index) {
        net::Segment s;
        // A segment that cannot be read comes back as zeros, so the result is then 0 and a
        // comparison with a real connection fails.
        ReadProfileSegment(c(), "EXCEL", kDepthProperty, number, &s);
        return ReadDepthEntry(s, index).connection;
    }
    // Writes long flag lists as runs: {2, last}, {122, more}, {1, last} becomes 125 flags, one for
    // each segment.
    std::vector<uint8_t> ExpectedFlags(std::initializer_list<std::pair<int, uint8_t>> runs) {
        std::vector<uint8_t> flags;
        for (auto [count, flag] : runs) flags.insert(flags.end(), count, flag);
        return flags;
    }
};

// Resizing must leave entries alone, since they stand for uses in progress. The steps build on
// each other: each one starts from the table and flags that the step before left behind.
TEST_F(DepthOnNetwork, NetWareGrowsAndShrinksWithoutClearingEntries) {
    Start();
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    PutEntry(1, 3, 7, kLast);

    // 9 users: two segments; segment 1 as it was (its flag included), segment 2 new and last.
    SetProfileMaximum(c(), "EXCEL", 9);
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL"), 9);
    EXPECT_EQ(Flags("EXCEL", kDepthProperty), (std::vector<uint8_t>{kLast, kLast}));
    EXPECT_EQ(EntryAt(1, 3), 7);
    PutEntry(2, 0, 9, kLast);

    // 1000 users: 125 segments, the new ones flagged "more" but the last.
    SetProfileMaximum(c(), "EXCEL", 1000);
    // Segments 1 and 2 existed and keep their last flags. Segments 3 to 124 are the 122 new ones
    // flagged more, and 125 closes the table.
    EXPECT_EQ(Flags("EXCEL", kDepthProperty),
              ExpectedFlags({{2, kLast}, {122, kMore}, {1, kLast}}));
    EXPECT_EQ(EntryAt(1, 3), 7);
    EXPECT_EQ(EntryAt(2, 0), 9);

    // Back to 9: segment 2 becomes the last again, the segments beyond stay in place.
    PutEntry(2, 1, 11, kMore);
    SetProfileMaximum(c(), "EXCEL", 9);
    const auto flags = Flags("EXCEL", kDepthProperty);
    ASSERT_EQ(flags.size(), 125u);
    EXPECT_EQ(flags[1], kLast);
    EXPECT_EQ(EntryAt(2, 0), 9);
    EXPECT_EQ(EntryAt(2, 1), 11);

    // 0 users (blocking) writes no DEPTH segment.
    const auto before = Segments("EXCEL", kDepthProperty);
    SetProfileMaximum(c(), "EXCEL", 0);
    const auto after = Segments("EXCEL", kDepthProperty);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].data, before[i].data) << i;
        EXPECT_EQ(after[i].more, before[i].more) << i;
    }
    net::Segment identification;
    ReadProfileSegment(c(), "EXCEL", kIdentificationBindery, 1, &identification);
    // The maximum is held in the first two bytes, low byte first, so the 0 is recorded although
    // the table was not touched.
    EXPECT_EQ(net::GetLE16(identification.data()), 0);
}

// The maximum itself is kept as 65000 while the table ends at its limit. Segment 1 keeps the flag
// from the profile's creation, then come 123 new segments and the last: 1 + 123 + 1 = 125.
TEST_F(DepthOnNetwork, AGlobalMaximumOf65000StillUses125Segments) {
    Start();
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    EnableGlobal(c(), "EXCEL");
    SetProfileMaximum(c(), "EXCEL", 65000);
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL"), 65000);
    EXPECT_EQ(Flags("EXCEL", kDepthProperty),
              ExpectedFlags({{1, kLast}, {123, kMore}, {1, kLast}}));
}

TEST_F(DepthOnNetwork, AMissingTableIsCreated) {
    Start();
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    ASSERT_EQ(c().store().DeleteProperty(c().state().CurrentConnection, "EXCEL",
                                         net::kTypeLicenseProfile, kDepthProperty),
              0);
    // 17 users need 3 segments, two full ones and 1 entry in the third. With no old segment 1 to
    // preserve, all three are new and get regular flags.
    SetProfileMaximum(c(), "EXCEL", 17);
    const auto segments = Segments("EXCEL", kDepthProperty);
    EXPECT_EQ(Flags("EXCEL", kDepthProperty), (std::vector<uint8_t>{kMore, kMore, kLast}));
    // New segments are all zeros, so each entry in them is free.
    for (const auto& s : segments) EXPECT_EQ(s.data, net::Segment{});
}

// On NT segment 1 is written again with the flag that fits the new size, unlike the NetWare case,
// where it keeps its old one.
TEST_F(DepthOnNetwork, NtWritesSegmentOneBackWithTheFlagOfTheTable) {
    Start(/*nt=*/true);
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    // Placed in segment 1 because that is the one written back: the entry shows whether its data
    // survives.
    PutEntry(1, 2, 5, kLast);

    SetProfileMaximum(c(), "EXCEL", 9);
    EXPECT_EQ(Flags("EXCEL", kDepthProperty), (std::vector<uint8_t>{kMore, kLast}));
    EXPECT_EQ(EntryAt(1, 2), 5);

    SetProfileMaximum(c(), "EXCEL", 1000);
    // Only segment 1 is corrected. Segment 2 keeps the last flag from the step with 9 users,
    // followed by 122 new segments flagged more and the closing one.
    EXPECT_EQ(Flags("EXCEL", kDepthProperty),
              ExpectedFlags({{1, kMore}, {1, kLast}, {122, kMore}, {1, kLast}}));

    // One segment: segment 1 is flagged last again; the rest stays in place.
    SetProfileMaximum(c(), "EXCEL", 5);
    const auto flags = Flags("EXCEL", kDepthProperty);
    ASSERT_EQ(flags.size(), 125u);
    EXPECT_EQ(flags[0], kLast);
    EXPECT_EQ(EntryAt(1, 2), 5);
}

}  // namespace
}  // namespace qx::profiles
