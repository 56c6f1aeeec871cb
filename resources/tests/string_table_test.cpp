/*
 * Checks that table texts keep their line breaks and placeholders, and that unknown numbers give
 * empty text.
 */
#include <gtest/gtest.h>

#include "strings/string_table.h"

using namespace qx::res;

TEST(StringTable, TextsKeepTheirEscapesAndPlaceholders) {
    EXPECT_STREQ(LoadText(IDS_CONNECTION_REGISTRY_WAS_DENIED),
                 "Connection to Registry on %s was denied.\n\nTypically this indicates "
                 "insufficient logon privileges.");
    // %x prints lower-case digits without a prefix, so 0x89fc becomes 89fc.
    EXPECT_EQ(FormatText(256, "ALPHA", 0x89fc), "Attach to Server ALPHA Failed, code: [89fc]");
}

TEST(StringTable, UnknownNumberIsEmpty) {
    EXPECT_STREQ(LoadText(1), "");
    EXPECT_EQ(FormatText(99999), "");
}
