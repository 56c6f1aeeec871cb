// The fields of OPTIONS segment 1 and the bytes they occupy; bytes no field names stay as read.
#include "profiles/profile_options.h"

#include <gtest/gtest.h>

namespace qx::profiles {
namespace {

TEST(ProfileOptions, FieldsSitWhereTheMeteringServerReadsThem) {
    ProfileOptions o;
    // The filler is neither 0x00 nor 0xFF, the values DoNotAlert writes, so a setter that reached
    // beyond its field would leave a visible trace.
    for (size_t i = 0; i < o.bytes.size(); ++i) o.bytes[i] = 0xA5;  // bytes nobody names
    const net::Segment untouched = o.bytes;
    // The bytes within each number differ, which exposes their order: 0x0102 must be stored as 02
    // at 0 and 01 at 1.
    o.SetBlockedMaximum(0x0102);
    o.SetOverflowAlertLevel(0x0304);
    o.SetEarlyRequest(0x0506);
    o.SetDoNotAlert(false);
    // -1 fills both bytes of its field with 0xFF.
    o.SetLicensesOwned(-1);
    o.SetCostPerLicense(0x0708);
    o.SetSuite(0x11223344);
    struct {
        size_t at;
        uint8_t value;
    } bytes[] = {{0, 0x02},  {1, 0x01},  {4, 0x04},  {5, 0x03},  {8, 0x06},  {9, 0x05},
                 {12, 0x00}, {13, 0x00}, {60, 0xFF}, {61, 0xFF}, {62, 0x08}, {63, 0x07},
                 {96, 0x44}, {97, 0x33}, {98, 0x22}, {99, 0x11}};
    for (auto b : bytes) EXPECT_EQ(o.bytes[b.at], b.value) << b.at;
    // These positions lie beside and between the fields, where a write one byte too wide or
    // misplaced would land.
    for (size_t i : {2u, 3u, 6u, 7u, 10u, 11u, 14u, 59u, 64u, 80u, 95u, 121u, 127u})
        EXPECT_EQ(o.bytes[i], untouched[i]) << i;
    EXPECT_EQ(o.BlockedMaximum(), 0x0102);
    EXPECT_EQ(o.OverflowAlertLevel(), 0x0304);
    EXPECT_EQ(o.EarlyRequest(), 0x0506);
    EXPECT_FALSE(o.DoNotAlert());
    o.SetDoNotAlert(true);
    // "On" is stored as 0xFF in both bytes, not as 1.
    EXPECT_EQ(o.bytes[12], 0xFF);
    EXPECT_EQ(o.bytes[13], 0xFF);
    EXPECT_TRUE(o.DoNotAlert());
    EXPECT_EQ(o.Suite(), 0x11223344u);
    EXPECT_EQ(o.CostPerLicense(), 0x0708);
}

TEST(ProfileOptions, LicensesOwnedZeroOrMinusOneMeanTheMaximum) {
    ProfileOptions o;
    // New options are all zero, so a profile whose owned number was never set counts as owning its
    // maximum.
    EXPECT_TRUE(o.OwnedSameAsMaximum());
    o.SetLicensesOwned(kOwnedSameAsMaximum);
    EXPECT_TRUE(o.OwnedSameAsMaximum());
    o.SetLicensesOwned(40);
    EXPECT_FALSE(o.OwnedSameAsMaximum());
    EXPECT_EQ(o.LicensesOwned(), 40);
}

// The bit is day * 24 + hour, kept in byte 100 + bit / 8 under the mask 1 << bit % 8. Monday
// midnight is bit 24, so byte 103 and mask 0x01; the last hour of Saturday is bit 167, so byte 120
// and mask 0x80.
TEST(ProfileOptions, TimeRestrictionBitsRunFromSundayMidnight) {
    struct {
        int day, hour, byte;
        uint8_t mask;
    } cases[] = {{0, 0, 100, 0x01},
                 {0, 7, 100, 0x80},
                 {0, 8, 101, 0x01},
                 {1, 0, 103, 0x01},
                 {6, 23, 120, 0x80}};
    for (auto t : cases) {
        // Fresh options for each case let the whole segment be compared, which proves that a
        // single bit was set and nothing else.
        ProfileOptions o;
        o.SetRestricted(TimeRestrictionBit(t.day, t.hour), true);
        net::Segment expected{};
        expected[t.byte] = t.mask;
        EXPECT_EQ(o.bytes, expected) << t.day << " " << t.hour;
        EXPECT_TRUE(o.RestrictedHour(t.day, t.hour));
        o.SetRestricted(TimeRestrictionBit(t.day, t.hour), false);
        EXPECT_EQ(o.bytes, net::Segment{});
    }
    EXPECT_EQ(TimeRestrictionBit(6, 23), 167);
    ProfileOptions o;
    o.SetRestricted(168, true);  // outside the week: nothing
    o.SetRestricted(-1, true);
    EXPECT_EQ(o.bytes, net::Segment{});
    // Bit 168 would fall in byte 121, just past the week's 21 bytes. Reading it answers false, and
    // the writes above left every byte alone.
    EXPECT_FALSE(o.Restricted(168));
}

}  // namespace
}  // namespace qx::profiles
