// What the NT services library may answer that the demo network never does: a server without
// the metering service (0x7777) in the group picker, and a server without shares in the browser.
#include "tracked_on_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/helpers/volume_browser.h"
#include "net/testing/fake_entries.h"
#include "profiles/ui/tracked_lists.h"
#include "qxnt.h"
#include "strings/string_ids.h"
#include "strings/string_table.h"

namespace qx::profiles::ui::testing {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageIcon;

// Feeds the console canned NT registry answers and checks what the profile editor's add actions
// tell the user. The constructor first replaces three registry entry points, then installs them
// beside the fake NetWare ones, marks the state as an NT server with supervisor rights, and only
// then builds the session and opens the editor. Each test drives one add action through that
// editor and reads the message boxes and list contents the headless host recorded.
class NtAnswers : public ::testing::Test {
protected:
    NtAnswers() {
        nt.REG_ScanObject = [](const char*, uint16_t, uint32_t*, char*, uint16_t*, uint8_t*,
                               uint8_t*, uint8_t*) -> uint16_t { return 0x7777; };
        nt.REG_ScanProperty = [](const char*, uint16_t, const char*, uint32_t*, char*, uint8_t*,
                                 uint8_t*, uint8_t*,
                                 uint8_t*) -> uint16_t { return REG_NO_MORE_ITEMS; };
        nt.REG_Init = [](char*) -> uint16_t { return 0; };
        context = std::make_unique<net::ConsoleContext>(host, hooks);
        context->libraries().InstallForTest(nw.Entries(), true, nt.Entries(), true);
        state::AppState& s = context->state();
        s.IsNT = true;
        s.ServerName = "ECHO";
        s.Caption = "Quorumix on NT Server ECHO";
        s.HasSupervisorRights = true;
        session = std::make_unique<console::ConsoleSession>(*context, host);
        editor = host.Open("TRACKED_PAGES", pages);
        // Opening the editor may leave records of its own; clearing them lets the tests take
        // MessageBoxes()[0] as the box their own action raised.
        host.ClearRecords();
    }
    // The destructor body runs before the members are destroyed, so the editor is finished while
    // host, context, session and pages still exist.
    ~NtAnswers() override { host.Finish(*editor); }

    // Declared before host, which is constructed from it; the later members follow the same order,
    // session after the context it is built on.
    TrackedCatalog catalog;
    ::qx::ui::headless::HeadlessHost host{catalog};
    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    net::testing::RecordingWindowHooks hooks;
    std::unique_ptr<net::ConsoleContext> context;
    std::unique_ptr<console::ConsoleSession> session;
    ::qx::ui::DialogProcedure pages;
    std::unique_ptr<Dialog> editor;
};

TEST_F(NtAnswers, AServerWithoutTheServiceHasNoGroupsToPick) {
    AddProfileGroup(*session, *editor, "WORDPERFECT");
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Selected NT Server does not have Quorumix Service Loaded."
                                       "   The service is required to interact with Groups."});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Error);
    EXPECT_TRUE(ItemsOf(*editor, 200).empty());
}

TEST_F(NtAnswers, AServerWithoutSharesIsSaidSo) {
    // The answer must be registered before AddProfileFile, since the browser opens and closes
    // inside that call. Its checks run while the dialog is up.
    host.AnswerDialog("SELECT_LICENSE_FILE", [](Dialog& b) {
        EXPECT_EQ(b.ItemCount(console::helpers::kBrowserVolumes), 0);
        EXPECT_EQ(b.ItemCount(console::helpers::kBrowserDirectories), 0);
        b.UserClick(2);
    });
    AddProfileFile(*session, *editor, "WORDPERFECT", FileKind::Tracked);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{res::LoadText(res::IDS_WARNING_NO_SHARED_DIRECTORIES)});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace qx::profiles::ui::testing
