// The entries of the queue and check-out tables at the offsets the metering server writes them.
#include "profiles/use_tables.h"

#include <gtest/gtest.h>

namespace qx::profiles {
namespace {

TEST(UseTables, QueueEntriesAreTwelveBytes) {
    net::Segment s{};
    uint8_t* at = s.data() + 9 * 12;  // the tenth and last entry
    const uint8_t bytes[12] = {0x05, 0x00, 12, 21, 9, 30, 15, 12, 21, 10, 2, 0xEE};
    std::copy(std::begin(bytes), std::end(bytes), at);
    const QueueEntry e = ReadQueueEntry(s, 9);
    EXPECT_EQ(e.connection, 5);
    EXPECT_EQ(e.loginTime, (std::array<uint8_t, 5>{12, 21, 9, 30, 15}));
    EXPECT_EQ(e.queuedAt, (std::array<uint8_t, 4>{12, 21, 10, 2}));
    EXPECT_FALSE(e.Free());
    EXPECT_TRUE(ReadQueueEntry(s, 0).Free());
    s[0] = 0x00;
    s[1] = 0x80;  // 0x8000 and above: free
    EXPECT_TRUE(ReadQueueEntry(s, 0).Free());
}

TEST(UseTables, CheckedOutEntriesAreTwentyFourBytes) {
    net::Segment s{};
    uint8_t* at = s.data() + 4 * 24;  // the fifth and last entry of the segment
    const uint8_t bytes[24] = {0xEE, 0xEE, 0x44, 0x33, 0x22, 0x11, 96,   12, 21, 23, 59, 0,
                               0,    0xC0, 0xA8, 0x00, 0x01, 0x00, 0x00, 10, 0,  0,  7,  0xEE};
    std::copy(std::begin(bytes), std::end(bytes), at);
    const CheckedOutEntry e = ReadCheckedOutEntry(s, 4);
    EXPECT_EQ(e.objectId, 0x11223344u);
    EXPECT_EQ(e.year, 96);
    EXPECT_EQ(e.month, 12);
    EXPECT_EQ(e.day, 21);
    EXPECT_EQ(e.hour, 23);
    EXPECT_EQ(e.minute, 59);
    EXPECT_EQ(e.network, (std::array<uint8_t, 4>{0xC0, 0xA8, 0x00, 0x01}));
    EXPECT_EQ(e.node, (std::array<uint8_t, 6>{0, 0, 10, 0, 0, 7}));
    EXPECT_TRUE(e.NodeIsIpv4());
    EXPECT_FALSE(e.Free());
    EXPECT_TRUE(ReadCheckedOutEntry(s, 0).Free());
}

}  // namespace
}  // namespace qx::profiles
