// The options as the editor stores them, on ALPHA: what overflow does to the maximum of a
// profile that is not blocked, which option changes count, the numbers read from the edits,
// a suite that cannot be found, and an OPTIONS that cannot be read.
#include <gtest/gtest.h>

#include "profiles/options_page.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_record.h"
#include "profiles_on_network.h"

namespace qx::profiles {
namespace {

// Each test gets a fresh console on ALPHA with one profile, WORD, whose OPTIONS already exists.
// The base class supplies c(), context and changes(), which Options() and Save() build on.
class OptionsOnAlpha : public testing::ProfilesOnNetwork {
protected:
    // The base must be set up and Start() called before c() is used. ASSERT_EQ ends the
    // preparation if WORD cannot be created, so the later steps do not run against a missing
    // profile.
    void SetUp() override {
        ProfilesOnNetwork::SetUp();
        Start();
        ASSERT_EQ(CreateProfile(c(), "WORD"), 0);
        LoadProfileOptions(c(), "WORD");  // the editor's opening creates OPTIONS
        // Drops whatever the preparation counted, so a test may compare the counter with 0
        // outright, as NothingIsStoredWhenOptionsCannotBeRead does.
        context->state().ProfileChangeCount = 0;
    }
    // Calls ReadProfileOptions anew each time, so a test sees what the last save left. value()
    // throws when there is no OPTIONS, so a test that deletes the property has to ask
    // ReadProfileOptions itself.
    ProfileOptions Options() { return ProfileOptions{ReadProfileOptions(c(), "WORD").value()}; }
    // Saves the choices and answers how many changes were counted.
    unsigned Save(const OptionsChoices& choices) {
        // The answer is a difference because a test saves several times and the counter keeps
        // growing.
        const unsigned before = changes();
        SaveProfileOptions(c(), "WORD", choices);
        return changes() - before;
    }
};

TEST_F(OptionsOnAlpha, OverflowRaisesTheMaximumAndTurningItOffPutsTheLevelBack) {
    // A maximum of 10 differs from both alert levels used below, so a level that comes back as the
    // maximum cannot be mistaken for the old 10.
    SetProfileMaximum(c(), "WORD", 10);
    const uint16_t limit = c().state().MaxConnections;
    // The level is text, as in the edit, and is stored as a number: "1" reads back as 1.
    OptionsChoices overflow{.overflow = true, .alertLevel = "1"};
    EXPECT_GT(Save(overflow), 0u);
    EXPECT_EQ(Options().OverflowAlertLevel(), 1);
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), limit);
    // The level typed is stored even when the stored one is the same; every close counts.
    overflow.alertLevel = "4";
    EXPECT_GT(Save(overflow), 0u);
    EXPECT_EQ(Options().OverflowAlertLevel(), 4);
    EXPECT_EQ(GetOverflowAlertLevel(c(), "WORD"), 4);
    // The set-aside maximum follows the typed level: both getters answer 4, and it is no longer
    // the 10 the profile started with.
    EXPECT_EQ(GetSetAsideMaximum(c(), "WORD"), 4);

    // Default choices mean overflow off. The stored level 4 becomes the maximum and the level
    // itself goes to 0.
    EXPECT_GT(Save(OptionsChoices{}), 0u);
    EXPECT_EQ(Options().OverflowAlertLevel(), 0);
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 4);
    // With overflow already off, the same default choices change nothing and count nothing, unlike
    // a repeated save with overflow on.
    EXPECT_EQ(Save(OptionsChoices{}), 0u);
}

// The rows are saved in order on one profile, so each is judged against what the row before it
// stored and they cannot be reordered. The licenses row repeats doNotAlert so that the owned
// number and the cost are all that differ from its predecessor.
TEST_F(OptionsOnAlpha, WhatCountsAChangeAndWhatDoesNot) {
    const struct {
        const char* what;
        OptionsChoices choices;
        bool counts;
    } steps[] = {
        {"early request on", {.earlyRequest = true, .earlyUsers = "3"}, true},
        {"the same again", {.earlyRequest = true, .earlyUsers = "3"}, false},
        {"early request off", {}, true},
        {"do not alert", {.doNotAlert = true}, true},
        {"licenses owned and cost",
         {.doNotAlert = true, .ownedSameAsMaximum = false, .owned = "12", .cost = "250"},
         false},
        {"a suite", {.suiteOption = true, .suiteOfApplications = true}, true},
        {"a suite that is not found", {.suiteOption = true, .suiteMember = "NO_SUCH"}, true},
    };
    // Save() answers a number, but the table fixes only whether a save counts, not how often.
    for (const auto& step : steps) EXPECT_EQ(Save(step.choices) > 0, step.counts) << step.what;
    // The last row sets nothing but the suite, so the other options must be back at their
    // defaults. A suite name that is not found is stored as kSuiteNone, even though that save
    // counted.
    const ProfileOptions o = Options();
    EXPECT_EQ(o.EarlyRequest(), 0);
    EXPECT_FALSE(o.DoNotAlert());
    EXPECT_TRUE(o.OwnedSameAsMaximum());
    EXPECT_EQ(o.CostPerLicense(), 0);
    EXPECT_EQ(o.Suite(), kSuiteNone);

    Save({.ownedSameAsMaximum = false, .owned = "12", .cost = "250"});
    EXPECT_EQ(Options().LicensesOwned(), 12);
    EXPECT_EQ(Options().CostPerLicense(), 250);
    // Default choices overwrite the 12 with kOwnedSameAsMaximum; an option left out is reset, not
    // kept.
    Save({});
    EXPECT_EQ(Options().LicensesOwned(), kOwnedSameAsMaximum);
}

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit:
// "12a" gives 12, while "abc" and an empty edit give 0.
TEST(OptionNumber, ReadsADecimalWithAnOptionalSign) {
    const struct {
        const char* text;
        long value;
    } cases[] = {{"25", 25}, {"+7", 7}, {"-2", -2}, {"12a", 12}, {"abc", 0}, {"", 0}, {" 9", 9}};
    for (const auto& t : cases) EXPECT_EQ(OptionNumber(t.text), t.value) << t.text;
}

TEST_F(OptionsOnAlpha, NothingIsStoredWhenOptionsCannotBeRead) {
    ASSERT_EQ(c().store().DeleteProperty(c().state().CurrentConnection, "WORD",
                                         net::kTypeLicenseProfile, kOptionsProperty),
              0);
    // Two choices are asked for, yet the save neither recreates OPTIONS nor counts, and the
    // maximum stays at the 1 a new profile has.
    SaveProfileOptions(c(), "WORD", {.blocked = true, .doNotAlert = true});
    EXPECT_FALSE(ReadProfileOptions(c(), "WORD").has_value());
    EXPECT_EQ(GetProfileMaximum(c(), "WORD"), 1);
    EXPECT_EQ(changes(), 0u);
}

TEST_F(OptionsOnAlpha, ASuiteIsListedAndNamedByItsId) {
    ASSERT_EQ(CreateProfile(c(), "OFFICE"), 0);
    LoadProfileOptions(c(), "OFFICE");
    SaveProfileOptions(c(), "OFFICE", {.suiteOption = true, .suiteOfApplications = true});
    // WORD also has OPTIONS but is no suite, so the list holds OFFICE alone.
    EXPECT_EQ(ListSuiteProfiles(c()), (std::vector<std::string>{"OFFICE"}));
    SaveProfileOptions(c(), "WORD", {.suiteOption = true, .suiteMember = "OFFICE"});
    EXPECT_EQ(LoadProfileOptions(c(), "WORD").suiteName, "OFFICE");
    // OFFICE is the suite itself, not a member of one, so it has no suite name to show.
    EXPECT_FALSE(LoadProfileOptions(c(), "OFFICE").suiteName.has_value());
}

}  // namespace
}  // namespace qx::profiles
