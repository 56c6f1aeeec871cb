/*
 * Creates profile records in a fake bindery, reads them back through the getters, then looks at
 * the raw properties behind them to see what was really written.
 */
#include "profiles/profile_record.h"

#include <gtest/gtest.h>

#include "testing/fake_bindery.h"

namespace qx::profiles {
namespace {

TEST(ProfileRecord, ANewProfileReadsBackAsCreated) {
    qx::testing::FakeBindery bindery;
    auto& c = bindery.Context();
    EXPECT_EQ(CreateProfile(c, "EXCEL"), 0);
    EXPECT_EQ(GetProfileMaximum(c, "EXCEL"), 1);
    EXPECT_EQ(GetProfileMinimum(c, "EXCEL"), 1);
    EXPECT_EQ(GetQueueHoldTime(c, "EXCEL"), 0);
    EXPECT_EQ(GetProfileNote(c, "EXCEL", 1), "");
    EXPECT_FALSE(IsGlobalProfile(c, "EXCEL"));
    EXPECT_FALSE(ReadProfileOptions(c, "EXCEL").has_value());
    const auto* o = bindery.Find("EXCEL", net::kTypeLicenseProfile);
    ASSERT_NE(o, nullptr);
    // Creation leaves exactly one segment in each of these; OPTIONS is absent, in line with
    // ReadProfileOptions giving no value above.
    for (const char* p : {"IDENTIFICATION", "FN", "QUEUE", "DEPTH", "DEPTH_OUT"}) {
        ASSERT_EQ(o->properties.count(p), 1u) << p;
        EXPECT_EQ(o->properties.at(p).size(), 1u) << p;
    }
    EXPECT_EQ(o->properties.count("OPTIONS"), 0u);
    // A taken name is refused with 1 and a single message box; an empty name also gives 1.
    EXPECT_EQ(CreateProfile(c, "EXCEL"), 1);
    ASSERT_EQ(bindery.boxes.shown.size(), 1u);
    EXPECT_EQ(bindery.boxes.shown[0].text, "License Name entered ALREADY exists.");
    EXPECT_EQ(CreateProfile(c, ""), 1);
}

TEST(ProfileRecord, MissingIdentificationIsRepairedOnFirstRead) {
    qx::testing::FakeBindery bindery;
    bindery.AddObject("WORD", net::kTypeLicenseProfile);
    EXPECT_EQ(GetProfileMaximum(bindery.Context(), "WORD"), 1);
    const auto* o = bindery.Find("WORD", net::kTypeLicenseProfile);
    ASSERT_EQ(o->properties.count("IDENTIFICATION"), 1u);
    // The read has a side effect: besides returning 1 it stores an IDENTIFICATION segment, whose
    // byte 126 is 1.
    EXPECT_EQ(o->properties.at("IDENTIFICATION")[0][126], 1);
}

}  // namespace
}  // namespace qx::profiles
