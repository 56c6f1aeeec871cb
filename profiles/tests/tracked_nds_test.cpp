// The groups list on a NetWare 4 server through a recording NDS mapping: every value of the
// profile's "Member" attribute that the list lacks joins GROUPS and the list; the picker's names
// carry the context; a typed group is tracked as typed.
#include "tracked_on_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "net/console_context.h"
#include "net/testing/fake_entries.h"
#include "net/testing/nds_context.h"
#include "net/testing/recorders.h"
#include "net/testing/recording_nds.h"
#include "profiles/ui/tracked_lists.h"
#include "ui/headless/headless_host.h"

namespace qx::profiles::ui::testing {
namespace {

using ::qx::ui::Dialog;

class TrackedNds : public ::testing::Test {
protected:
    TrackedNds() {
        // This call sets `nds`, which is null until then, so the mapping can be scripted only
        // after it.
        context = net::testing::MakeNdsContext(host, hooks, nw, nt, nds);
        nds->objectName = "WORDPROC.ACME";
        session = std::make_unique<console::ConsoleSession>(*context, host);
        editor = host.Open("TRACKED_PAGES", pages);
        host.ClearRecords();
    }
    // The editor is finished here, while the host, session and context still exist; the members
    // are destroyed after this body.
    ~TrackedNds() override { host.Finish(*editor); }

    std::vector<std::string> ItemsOfList() const { return ItemsOf(*editor, 200); }
    // Counts exact matches of the recorded text, operation and property together, such as
    // "AddObjectToSet GROUPS".
    int Calls(const std::string& call) const {
        return static_cast<int>(
            std::count(nds->propertyCalls.begin(), nds->propertyCalls.end(), call));
    }

    // Declaration order matters: the host is constructed from the catalog, so the catalog has to
    // come first and outlive it.
    TrackedCatalog catalog;
    ::qx::ui::headless::HeadlessHost host{catalog};
    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    net::testing::RecordingWindowHooks hooks;
    net::testing::RecordingNdsMapping* nds = nullptr;
    std::unique_ptr<net::ConsoleContext> context;
    std::unique_ptr<console::ConsoleSession> session;
    ::qx::ui::DialogProcedure pages;
    std::unique_ptr<Dialog> editor;
};

TEST_F(TrackedNds, MembersTheListLacksJoinGroups) {
    // GROUPS holds one ID (named WORDPROC.ACME); "Member" holds it and two more.
    std::vector<std::string> members = {"WORDPROC.ACME", "STAFF.ACME", "SALES.ACME"};
    std::size_t nextMember = 0;
    // One hook serves both reads: GROUPS answers a single segment, any other property the next
    // member name, one value per call, until the end code stops the caller's loop.
    nds->onRead = [&](const char* property, uint8_t* data) -> uint16_t {
        if (std::strcmp(property, "GROUPS") == 0) {
            static bool first = true;
            if (!first) return 0x89EC;  // no more segments
            first = false;
            std::memset(data, 0, 128);
            data[3] = 0x2A;  // one object ID
            return 0;
        }
        if (nextMember == members.size()) return 0xFDA6;  // no more values
        std::memset(data, 0, 128);
        std::strcpy(reinterpret_cast<char*>(data), members[nextMember++].c_str());
        return 0;
    };
    FillGroupList(*session, *editor, 200, "WORDPERFECT");
    EXPECT_EQ(ItemsOfList(),
              (std::vector<std::string>{"WORDPROC.ACME", "STAFF.ACME", "SALES.ACME"}));
    // Three values less the one already listed through GROUPS leaves two to add.
    EXPECT_EQ(Calls("AddObjectToSet GROUPS"), 2);
    EXPECT_EQ(Calls("CreateProperty Member"), 2);
    EXPECT_NE(std::find(nds->calls.begin(), nds->calls.end(), "RestoreCurrentContext"),
              nds->calls.end());
}

// The typed ".staff.acme" is listed in upper case without its leading dot. It goes into both
// GROUPS and "Member", and the picker never opens.
TEST_F(TrackedNds, ATypedGroupIsTrackedAsTyped) {
    host.AnswerDialog("PROMPT_GROUP_4X", [](Dialog& d) {
        d.UserType(991, ".staff.acme");
        d.UserClick(1);
    });
    AddProfileGroup(*session, *editor, "WORDPERFECT");
    EXPECT_EQ(host.DialogsRun(), std::vector<std::string>{"PROMPT_GROUP_4X"});
    EXPECT_EQ(Calls("AddObjectToSet GROUPS"), 1);
    EXPECT_EQ(Calls("AddObjectToSet Member"), 1);
    EXPECT_EQ(ItemsOfList(), std::vector<std::string>{"STAFF.ACME"});  // without the dot
}

TEST_F(TrackedNds, SearchOpensThePickerWithTheContextAppended) {
    context->state().BaseContextForLists = "O=ACME";
    nds->roadAnswer = 0;
    int scans = 0;
    // The first ScanObject succeeds and the second switches the answer to 0x89FC, which ends the
    // scan with one group. Without that switch the mapping would go on answering success.
    nds->onRoad = [&](const std::string& operation) {
        if (operation == "ScanObject" && ++scans > 1) nds->roadAnswer = 0x89FC;
    };
    // Button 420 leads from the prompt to the picker. Both answers are registered beforehand
    // because the dialogs run inside AddProfileGroup.
    host.AnswerDialog("PROMPT_GROUP_4X", [](Dialog& d) { d.UserClick(420); });
    std::vector<std::string> offered;
    host.AnswerDialog("SELECT_GROUP_TO_TRACK", [&offered](Dialog& d) {
        offered = ItemsOf(d, 101);
        d.UserClick(2);
    });
    AddProfileGroup(*session, *editor, "WORDPERFECT");
    EXPECT_EQ(host.DialogsRun(),
              (std::vector<std::string>{"PROMPT_GROUP_4X", "SELECT_GROUP_TO_TRACK"}));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(offered[0].ends_with(".O=ACME")) << offered[0];
}

}  // namespace
}  // namespace qx::profiles::ui::testing
