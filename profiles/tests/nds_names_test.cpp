// The NetWare 4 branches of the profile record through the NDS mapping (a recording one): the
// property names IDENTIFICATION4 and QUEUE4, the leftover IDENTIFICATION, the copy's names, the
// password set again through the key-pair operation and the "Member" attribute of the groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "net/console_context.h"
#include "net/testing/fake_entries.h"
#include "net/testing/nds_context.h"
#include "net/testing/recorders.h"
#include "net/testing/recording_nds.h"
#include "profiles/profile_copy.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_messages.h"
#include "profiles/profile_names.h"
#include "profiles/profile_passwords.h"
#include "profiles/profile_record.h"
#include "profiles/profile_replication.h"
#include "profiles/tracked_groups.h"

namespace qx::profiles {
namespace {

// Each test drives the profile functions through a context on the recording mapping, then checks
// the calls in nds->propertyCalls, which hold the operation, a space and the property name.
class NdsProfile : public ::testing::Test {
protected:
    NdsProfile() { context = net::testing::MakeNdsContext(boxes, hooks, nw, nt, nds); }

    bool Called(const std::string& call) const {
        // The match is on the whole string, so asking for IDENTIFICATION does not find
        // IDENTIFICATION4.
        return std::count(nds->propertyCalls.begin(), nds->propertyCalls.end(), call) > 0;
    }
    // No call names a NetWare 3 name.
    void ExpectNoBinderyNames() const {
        for (const std::string& call : nds->propertyCalls) {
            // The leading space ties the match to the complete property name: "ReadPropertyValue
            // IDENTIFICATION" fails here, while a call ending in IDENTIFICATION4 passes.
            EXPECT_FALSE(call.ends_with(" IDENTIFICATION")) << call;
            EXPECT_FALSE(call.ends_with(" QUEUE")) << call;
        }
    }

    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;
    // Null until MakeNdsContext fills it in; the tests use it without deleting it.
    net::testing::RecordingNdsMapping* nds = nullptr;
    std::unique_ptr<net::ConsoleContext> context;
};

TEST_F(NdsProfile, ANewProfileUsesTheNetWare4Names) {
    EXPECT_STREQ(IdentificationProperty(context->state()), "IDENTIFICATION4");
    EXPECT_STREQ(QueueProperty(context->state()), "QUEUE4");
    ASSERT_EQ(CreateProfile(*context, "EXCEL"), 0);
    EXPECT_EQ(nds->Count("CreateObject"), 1);
    // Each of these five properties must be both created and written by CreateProfile, not just
    // created.
    for (const char* p : {"IDENTIFICATION4", "FN", "QUEUE4", "DEPTH", "DEPTH_OUT"}) {
        EXPECT_TRUE(Called(std::string("CreateProperty ") + p)) << p;
        EXPECT_TRUE(Called(std::string("WritePropertyValue ") + p)) << p;
    }
    SetQueueHoldTime(*context, "EXCEL", 4);
    SetProfileMaximum(*context, "EXCEL", 16);
    EXPECT_TRUE(Called("CreateProperty QUEUE4"));
    // The call list is not cleared after CreateProfile, so this covers the creation and both
    // setters together.
    ExpectNoBinderyNames();
}

TEST_F(NdsProfile, AReadableLeftoverIdentificationIsDeleted) {
    // Captured by reference below, so changing it later switches the answer of the installed
    // handler without setting a new one.
    bool leftover = true;
    nds->onRead = [&](const char* property, uint8_t* data) -> uint16_t {
        // Only the exact old name can be missing; IDENTIFICATION4 is still answered, so the
        // maximum stays readable in both halves of the test.
        if (std::strcmp(property, "IDENTIFICATION") == 0 && !leftover) return net::kNoSuchProperty;
        std::memset(data, 0, 128);
        // The maximum comes from the first byte of the value, so 7 here is the 7 expected from
        // GetProfileMaximum.
        data[0] = 7;
        return 0;
    };
    EXPECT_EQ(GetProfileMaximum(*context, "EXCEL"), 7);
    EXPECT_TRUE(Called("ReadPropertyValue IDENTIFICATION"));
    EXPECT_TRUE(Called("DeleteProperty IDENTIFICATION"));
    EXPECT_TRUE(Called("ReadPropertyValue IDENTIFICATION4"));

    // Without this the deletion recorded in the first half would still be found, and the check for
    // no deletion would fail.
    nds->propertyCalls.clear();
    leftover = false;
    EXPECT_EQ(GetProfileMaximum(*context, "EXCEL"), 7);
    EXPECT_FALSE(Called("DeleteProperty IDENTIFICATION"));
    // The minimum never looks for the leftover.
    nds->propertyCalls.clear();
    GetProfileMinimum(*context, "EXCEL");
    // Comparing the whole list shows that the minimum takes exactly one call, with no probe of the
    // old name before or after it.
    EXPECT_EQ(nds->propertyCalls, (std::vector<std::string>{"ReadPropertyValue IDENTIFICATION4"}));
}

// The copy picks names by the kind of server it runs on. NDS turns IDENTIFICATION and QUEUE into
// their "4" forms and drops OPTIONS; a bindery server keeps names as they are, even
// IDENTIFICATION4. The name "NULL" is dropped on both.
TEST_F(NdsProfile, TheCopyTakesTheNetWare4NamesAndLeavesOptionsOut) {
    struct {
        const char* source;
        const char* nds;
        const char* bindery;
    } cases[] = {{"IDENTIFICATION", "IDENTIFICATION4", "IDENTIFICATION"},
                 {"IDENTIFICATION4", "IDENTIFICATION4", "IDENTIFICATION4"},
                 {"QUEUE", "QUEUE4", "QUEUE"},
                 {"QUEUE4", "QUEUE4", "QUEUE4"},
                 {"OPTIONS", nullptr, "OPTIONS"},
                 {"NULL", nullptr, nullptr},
                 {"FN_MAC", "FN_MAC", "FN_MAC"},
                 {"GROUPS", "GROUPS", "GROUPS"}};
    // A default-constructed state stands for the bindery server, in contrast to the context's NDS
    // state.
    state::AppState bindery;
    for (auto t : cases) {
        SCOPED_TRACE(t.source);
        const char* onNds = CopiedPropertyName(context->state(), t.source);
        const char* onBindery = CopiedPropertyName(bindery, t.source);
        // A null result means the property is not copied. Both sides turn it into "-", because a
        // std::string must not be built from a null pointer.
        EXPECT_EQ(onNds ? std::string(onNds) : "-", t.nds ? std::string(t.nds) : "-");
        EXPECT_EQ(onBindery ? std::string(onBindery) : "-",
                  t.bindery ? std::string(t.bindery) : "-");
    }
}

// Replication names by direction: NetWare 3 to 3 keeps every name; with NDS on either side the
// two changing names take the recipient's form, and only then is the profile-ID cache cleared.
TEST(ReplicationNames, TheRecipientsKindNamesIdentificationAndQueue) {
    struct {
        const char* source;
        const char* threeToThree;
        const char* threeToFour;
        const char* fourToThree;
        const char* fourToFour;
    } cases[] = {
        {"IDENTIFICATION", "IDENTIFICATION", "IDENTIFICATION4", "IDENTIFICATION",
         "IDENTIFICATION4"},
        {"IDENTIFICATION4", "IDENTIFICATION4", "IDENTIFICATION4", "IDENTIFICATION",
         "IDENTIFICATION4"},
        {"QUEUE", "QUEUE", "QUEUE4", "QUEUE", "QUEUE4"},
        {"QUEUE4", "QUEUE4", "QUEUE4", "QUEUE", "QUEUE4"},
        {"OPTIONS", "OPTIONS", "OPTIONS", "OPTIONS", "OPTIONS"},
        {"DEPTH", "DEPTH", "DEPTH", "DEPTH", "DEPTH"},
        {"NULL", nullptr, nullptr, nullptr, nullptr},
    };
    // The two flags tell whether the source and the recipient use NDS, in that order. For example,
    // IDENTIFICATION4 with true, false becomes IDENTIFICATION, but with false, false it stays as
    // it is.
    const auto name = [](const char* source, bool from, bool to) {
        const char* n = ReplicatedPropertyName(source, from, to);
        return n ? std::string(n) : std::string("-");
    };
    const auto expected = [](const char* n) { return n ? std::string(n) : std::string("-"); };
    for (auto t : cases) {
        SCOPED_TRACE(t.source);
        EXPECT_EQ(name(t.source, false, false), expected(t.threeToThree));
        EXPECT_EQ(name(t.source, false, true), expected(t.threeToFour));
        EXPECT_EQ(name(t.source, true, false), expected(t.fourToThree));
        EXPECT_EQ(name(t.source, true, true), expected(t.fourToFour));
    }
    EXPECT_FALSE(ClearsProfileIdCache(false, false));
    EXPECT_TRUE(ClearsProfileIdCache(false, true));
    EXPECT_TRUE(ClearsProfileIdCache(true, false));
    EXPECT_TRUE(ClearsProfileIdCache(true, true));
}

// Only 0x89DE from the change leads to the key-pair operation, whose result then replaces it:
// 0x89DE followed by 0 returns 0 with no message, and followed by 0xFDA7 returns 0xFDA7 and shows
// that code in hex. The two duplicate-password codes are returned unchanged, with a message and no
// second attempt.
TEST_F(NdsProfile, AFailedPasswordChangeIsSetAgainThroughTheKeyPair) {
    struct {
        uint16_t change;
        uint16_t keyPair;
        uint16_t result;
        const char* message;  // null: none
        int keyPairCalls;
    } cases[] = {
        {0, 0, 0, nullptr, 0},
        {0x89D7, 0, 0x89D7, "Duplicate of a previous password, not changed.", 0},
        {0xFF29, 0, 0xFF29, "Duplicate of a previous password, not changed.", 0},
        {0x89DE, 0, 0, nullptr, 1},
        {0x89DE, 0xFDA7, 0xFDA7, "Error [FDA7] occured while attempting to reset Password.", 1},
    };
    for (auto t : cases) {
        SCOPED_TRACE(t.change);
        // The cases share one fixture, so boxes and calls are emptied to make the counts below
        // belong to a single case.
        boxes.shown.clear();
        nds->calls.clear();
        nds->onRoad = [&](const std::string& op) {
            // The answer depends on the operation, which lets the change fail and the key pair
            // succeed within one call of ChangeLicensePassword.
            nds->roadAnswer = op == "ChangeObjectPassword" ? t.change : t.keyPair;
        };
        EXPECT_EQ(ChangeLicensePassword(*context, "EXCEL", "OLD", "NEW"), t.result);
        EXPECT_EQ(nds->Count("ChangeObjectPassword"), 1);
        EXPECT_EQ(nds->Count("GenerateObjectKeyPair"), t.keyPairCalls);
        if (!t.message) {
            EXPECT_TRUE(boxes.shown.empty());
            // With no box expected, the checks below would index an empty list.
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, t.message);
        EXPECT_EQ(boxes.shown[0].caption, "EXCEL");
        EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);
    }
}

// Under NDS a group is kept both in the GROUPS set and in the Member attribute, so adding and
// removing must each touch the two.
TEST_F(NdsProfile, TrackedGroupsAreAlsoMembers) {
    EXPECT_EQ(AddTrackedGroup(*context, "EXCEL", ".STAFF.ACME"), 0);
    // The order matters in this comparison: GROUPS first, then Member is created before the group
    // is added to it.
    EXPECT_EQ(nds->propertyCalls,
              (std::vector<std::string>{"AddObjectToSet GROUPS", "CreateProperty Member",
                                        "AddObjectToSet Member"}));
    nds->propertyCalls.clear();
    // The name is given without the leading dot used when adding, and the removal still succeeds.
    // It takes the group out of both sets but deletes neither property.
    EXPECT_EQ(RemoveTrackedGroup(*context, "EXCEL", "STAFF.ACME"), 0);
    EXPECT_EQ(nds->propertyCalls, (std::vector<std::string>{"DeleteObjectFromSet GROUPS",
                                                            "DeleteObjectFromSet Member"}));
    // One change is counted for the addition and one for the removal, although each makes more
    // than one property call.
    EXPECT_EQ(context->state().ProfileChangeCount, 2u);
}

}  // namespace
}  // namespace qx::profiles
