/*
 * Checks how MISC_ITEMS and METER_PATH of the administration object are created, changed and read.
 * Each test starts from its own fake bindery, seeds it where needed, calls the helper and then
 * compares the stored segment or the value read back.
 */
#include "admin/admin_object.h"

#include <gtest/gtest.h>

#include "testing/fake_bindery.h"

namespace qx::admin {
namespace {

// Asking for the log choice, as making a server current does, creates the object and a
// MISC_ITEMS holding its defaults: 45 days for both day counts, a grace period of 10.
TEST(AdminObject, MiscItemsAreCreatedWithTheirDefaultsWhenAbsent) {
    testing::FakeBindery bindery;
    // The "x" shows that the call really overwrites the choice.
    std::string choice = "x";
    EXPECT_EQ(SelectAllLogFiles(bindery.Context(), 0, &choice), 0);
    EXPECT_EQ(choice, "METER.LOG");
    const auto* admin = bindery.Find("QUORUMIX_ADMIN", net::kTypeAdminObject);
    ASSERT_NE(admin, nullptr);
    ASSERT_EQ(admin->properties.count("MISC_ITEMS"), 1u);
    net::Segment expected{};
    expected[10] = 45;
    expected[15] = 45;
    expected[40] = 10;
    // Comparing the whole segment also proves that the remaining bytes are zero.
    EXPECT_EQ(admin->properties.at("MISC_ITEMS").at(0), expected);
}

TEST(AdminObject, SelectAllLogFilesStoresOnlyItsOwnBytes) {
    testing::FakeBindery bindery;
    net::Segment misc{};
    misc[10] = 45;
    misc[15] = 45;
    misc[40] = 10;
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "MISC_ITEMS", {misc});
    std::string choice;
    // 2 selects all log files, 1 goes back to the single one, and both return 255. 0 only asks,
    // and returns 1 or 0 for the state found.
    EXPECT_EQ(SelectAllLogFiles(bindery.Context(), 2, &choice), 255);
    EXPECT_EQ(SelectAllLogFiles(bindery.Context(), 0, &choice), 1);
    EXPECT_EQ(choice, "*All METER.??? Files Selected*");
    net::Segment stored =
        bindery.Find("QUORUMIX_ADMIN", net::kTypeAdminObject)->properties.at("MISC_ITEMS")[0];
    // Byte 20 is the one expected difference, so the seeded 45, 45 and 10 must survive.
    misc[20] = 1;
    EXPECT_EQ(stored, misc);
    EXPECT_EQ(SelectAllLogFiles(bindery.Context(), 1, &choice), 255);
    EXPECT_EQ(SelectAllLogFiles(bindery.Context(), 0, &choice), 0);
    EXPECT_EQ(choice, "METER.LOG");
}

TEST(AdminObject, MeterPath) {
    testing::FakeBindery bindery;
    // Without the object the result is no value, not an empty path.
    EXPECT_FALSE(ReadMeterPath(bindery.Context()).has_value());
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "METER_PATH",
                        {testing::TextSegment("SYS:\\SYSTEM")});
    EXPECT_EQ(ReadMeterPath(bindery.Context()), "SYS:\\SYSTEM");
}

TEST(AdminObject, DefaultMeterPath) {
    testing::FakeBindery bindery;
    // Only the object exists here, so the call must also bring about the property.
    bindery.AddObject("QUORUMIX_ADMIN", net::kTypeAdminObject);
    EXPECT_EQ(WriteDefaultMeterPath(bindery.Context()), 0);
    EXPECT_EQ(ReadMeterPath(bindery.Context()), "SYS:\\SYSTEM");
}

}  // namespace
}  // namespace qx::admin
