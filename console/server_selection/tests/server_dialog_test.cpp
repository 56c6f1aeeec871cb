// The server dialog on scripted service libraries: the entry forms, the ping rules of the NT
// entries on the platform clock, and the answers of REG_Init when an NT server is chosen.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/console_resources.h"
#include "console/server_selection/server_lists.h"
#include "console/server_selection/server_selection.h"
#include "net/console_context.h"
#include "net/testing/fake_clock.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recorders.h"
#include "net/testing/recording_nds.h"
#include "qxnt.h"
#include "strings/string_table.h"
#include "ui/headless/headless_host.h"

namespace qx::console::server_selection {
namespace {

// Runs the parsers over the entry forms the lists use. The server name is compared for NT rows and
// the connection for NetWare rows, so the empty names and zeros elsewhere in the table are
// fillers.
TEST(ServerEntries, Forms) {
    struct Case {
        const char* entry;
        EntryKind kind;
        const char* ntServer;
        uint16_t connection;
    };
    const Case cases[] = {
        {"ALPHA\t0007", EntryKind::NetWare, "", 7},
        {"DELTA\t01a2", EntryKind::NetWare, "", 0x1a2},
        {"zWQUORUMIX", EntryKind::Workgroup, "", 0},
        {"zSQUORUMIX:CHARLIE", EntryKind::NtServer, "CHARLIE", 0},
        {"zSCHARLIE\t0000", EntryKind::NtServer, "CHARLIE", 0},
        {"zUDOMAIN:ECHO\t0000", EntryKind::NtServer, "ECHO", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(KindOfEntry(c.entry), c.kind);
        if (c.kind == EntryKind::NtServer) {
            EXPECT_EQ(NtServerOfEntry(c.entry), c.ntServer);
        }
        if (c.kind == EntryKind::NetWare) {
            EXPECT_EQ(EntryConnection(c.entry), c.connection);
        }
    }
    // The padding to four digits matters: EntryConnection finds the tab by its distance from the
    // end.
    EXPECT_EQ(ConnectedServerEntry("ALPHA", 0x2b), "ALPHA\t002b");
    EXPECT_EQ(DisplayTextOfEntry("ALPHA\t0007"), "ALPHA");
    EXPECT_EQ(DisplayTextOfEntry("zWQUORUMIX"), "QUORUMIX");
    // Prefix, domain and connection suffix all disappear from the displayed text.
    EXPECT_EQ(DisplayTextOfEntry("zSQUORUMIX:CHARLIE\t0000"), "CHARLIE");
}

class ServerDialogTest : public ::testing::Test {
protected:
    ServerDialogTest()
        : context(host, hooks,
                  [this] {
                      auto mapping = std::make_unique<net::testing::RecordingNdsMapping>();
                      mapping->context = false;
                      nds = mapping.get();
                      return mapping;
                  }()),
          selection(context, ServerSelectionHooks{
                                 .setUpCurrentServer = [this] { ++setUps; },
                                 .setMainWindowTitle = [this](const std::string& t) { title = t; },
                                 .reloadLogChoice = [] {},
                                 .defineMeterPath = [] {},
                             }) {
        nw.NW_GetConnectionList = [](uint16_t, uint16_t* list, uint16_t,
                                     uint16_t* count) -> uint16_t {
            list[0] = 7;
            *count = 1;
            return 0;
        };
        nw.NW_GetFileServerName = [](uint16_t, char* name) -> uint16_t {
            std::strcpy(name, "ALPHA");
            return 0;
        };
        nw.NW_Request = [](uint16_t, uint16_t, uint16_t, const NWFragment*, uint16_t,
                           NWFragment*) -> uint16_t { return 0; };
        nt.GetMSNet = [](uint16_t mode, QxListWindow* list, const char*, uint16_t,
                         char*) -> uint16_t {
            if (mode == 0) list->addString(list->context, "zSQXDOM:SLOWNT");
            return 0;
        };
        nt.REG_ReadPropertyValue = [this](const char*, uint16_t type, const char*, uint8_t,
                                          uint8_t* data, uint8_t*, uint8_t*) -> uint16_t {
            if (type == net::kTypeNtServiceRequest) {
                ++pings;
                clock.Advance(pingTakes);
                std::memset(data, 0, 128);
            }
            return 0;
        };
        nt.REG_ScanProperty = [this](const char*, uint16_t, const char*, uint32_t* sequence,
                                     char* name, uint8_t*, uint8_t*, uint8_t* hasValue,
                                     uint8_t* more) -> uint16_t {
            if (shares == 0 || *sequence != net::kScanStart) return REG_NO_MORE_ITEMS;
            *sequence = 0;
            std::strcpy(name, "SYS");
            *hasValue = 1;
            *more = 0;
            return 0;
        };
        nt.REG_Init = [this](char* server) -> uint16_t {
            if (server[0] == '\0') {
                std::strcpy(server, "ADMINISTRATOR");
                return 0;
            }
            initNames.push_back(server);
            return registryAnswer;
        };
        context.libraries().InstallForTest(nw.Entries(), true, nt.Entries(), true);
        context.state().CurrentConnection = 7;
        context.state().ServerName = "ALPHA";
        context.state().Caption = "Quorumix on Server ALPHA";
    }

    // Replacing the procedure destroys the one before, so an earlier dialog must be finished
    // before the next is opened.
    std::unique_ptr<ui::Dialog> Open() {
        procedure = selection.NewDialog();
        return host.Open(kServerDialogTemplate, *procedure);
    }

    ui::headless::HeadlessHost host{res::ConsoleResources()};
    net::testing::FakeClock clock;
    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    net::testing::RecordingWindowHooks hooks;
    net::testing::RecordingNdsMapping* nds = nullptr;  // owned by the context
    net::ConsoleContext context;
    ServerSelection selection;
    std::unique_ptr<ui::DialogProcedure> procedure;
    uint32_t pingTakes = 10;
    int pings = 0;
    int shares = 1;
    int setUps = 0;
    uint16_t registryAnswer = 0;
    std::string title;
    std::vector<std::string> initNames;
};

// Opens the dialog three times in one run: with a quick ping, with a late one, and with pinging
// off. The late answer still earns the "up" icon, but it costs a beep and sets PingDisabled, which
// the third opening then obeys.
TEST_F(ServerDialogTest, SlowPingTurnsPingingOffForTheRun) {
    auto d = Open();
    const int nt = d->FindPrefix(kResourcesList, -1, "zS");
    ASSERT_GE(nt, 0);
    EXPECT_EQ(d->ItemIcon(kResourcesList, nt), "NTup");
    EXPECT_EQ(pings, 1) << "pinged once, when it was listed";
    host.DrawListItem(*d, kResourcesList, nt);
    EXPECT_EQ(pings, 1) << "drawing an entry pings nothing";
    EXPECT_EQ(hooks.beeps, 0);
    host.Finish(*d);

    // One millisecond over the limit, so the comparison is tested right at its edge.
    pingTakes = kSlowPingMilliseconds + 1;
    auto slow = Open();
    // The index found in the first dialog is used again, which works because the scripts fill the
    // list the same way each time.
    EXPECT_EQ(slow->ItemIcon(kResourcesList, nt), "NTup") << "answered, but late";
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_TRUE(context.state().PingDisabled);
    host.Finish(*slow);

    // Taken after the late ping, so the comparison below covers the third opening alone.
    const int before = pings;
    auto later = Open();
    EXPECT_EQ(later->ItemIcon(kResourcesList, nt), "NTno");
    EXPECT_EQ(pings, before) << "no more pings for the run";
    EXPECT_FALSE(context.state().IsNT) << "a ping leaves the current server as it is";
    EXPECT_EQ(context.state().ServerName, "ALPHA");
    host.Finish(*later);
}

// Either switch is enough to stop pinging: the NoPing option or the NlmGridBytes flag. The ping
// count stays at 0 through both halves.
TEST_F(ServerDialogTest, NoPingOptionAndNlmGridSwitch) {
    context.state().NoPing = true;
    auto d = Open();
    EXPECT_EQ(d->ItemIcon(kResourcesList, d->FindPrefix(kResourcesList, -1, "zS")), "NTno");
    EXPECT_EQ(pings, 0);
    host.Finish(*d);

    // Both other reasons not to ping are cleared, so the second half can get "NTno" from the grid
    // byte alone.
    context.state().NoPing = false;
    context.state().PingDisabled = false;
    // The hooks are left empty, since this half opens the dialog and chooses no server.
    ServerSelection fresh(context, {});
    context.state().NlmGridBytes[1] = 1;
    auto proc = fresh.NewDialog();
    auto again = host.Open(kServerDialogTemplate, *proc);
    EXPECT_EQ(again->ItemIcon(kResourcesList, again->FindPrefix(kResourcesList, -1, "zS")), "NTno");
    EXPECT_EQ(pings, 0);
    host.Finish(*again);
}

// NtRequested with a server name makes the dialog connect while opening, so it has ended before
// any click. The missing shares bring a warning but do not undo the connection: both passes end
// with ECHO current and one set-up each, 2 in total.
TEST_F(ServerDialogTest, NtServerWithAndWithoutShares) {
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        // Drops the message boxes of the previous pass, so index 0 below belongs to this one.
        host.ClearRecords();
        shares = count;
        // The previous pass left an NT server current and used up the request, so both are set
        // again.
        context.state().IsNT = false;
        context.state().NtRequested = true;
        context.state().NtServerOption = "ECHO";
        auto d = Open();
        EXPECT_TRUE(d->Ended()) << "a named server is connected at once";
        host.Finish(*d);
        EXPECT_TRUE(context.state().IsNT);
        EXPECT_TRUE(context.state().HasSupervisorRights);
        EXPECT_FALSE(context.state().NtRequested);
        EXPECT_EQ(context.state().ServerName, "ECHO");
        EXPECT_EQ(title, "Quorumix on NT Server ECHO");
        EXPECT_EQ(context.state().NtLoginName, "ADMINISTRATOR");
        // The emptiness test comes first because a pass with shares may show no message box to
        // index.
        const bool warned = !host.MessageBoxes().empty() &&
                            host.MessageBoxes()[0].request.text ==
                                res::LoadText(res::IDS_WARNING_NO_SHARED_DIRECTORIES) &&
                            host.MessageBoxes()[0].request.icon == ui::MessageIcon::Warning;
        EXPECT_EQ(warned, count == 0);
    }
    EXPECT_EQ(setUps, 2);
}

// Tries each refusal of REG_Init either through the list and OK or through the "/nt" request. A
// failed request closes the dialog, while a failed choice from the list leaves it open for another
// try. Insufficient rights is the one answer here after which the NT server still becomes current.
TEST_F(ServerDialogTest, RegistryAnswers) {
    struct Case {
        uint16_t answer;
        bool named;  // chosen through "/nt"
        std::string text;
        bool ntAfter;
    };
    // An empty text means that no message box may appear. The answer 77 has no message of its own,
    // so the number itself must show up in the general text.
    const Case cases[] = {
        {REG_ACCESS_DENIED, false, res::FormatText(res::IDS_CONNECTION_REGISTRY_WAS_DENIED, "ECHO"),
         false},
        {REG_NETPATH_NOT_FOUND, true,
         res::FormatText(res::IDS_CONNECTION_REGISTRY_WAS_DENIED, "ECHO"), false},
        {REG_SERVICE_MISSING, false, res::LoadText(res::IDS_REMOTE_REGISTRY_SERVICE_NOT), false},
        {REG_NOT_INITIALISED, true, "", false},
        {REG_INSUFFICIENT_RIGHTS, false,
         res::LoadText(res::IDS_HAVE_INSUFFICIENT_ACCESS_PRIVILEGES), true},
        {77, false, "Registry Connection Failed! [77]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host.ClearRecords();
        registryAnswer = c.answer;
        context.state().IsNT = false;
        // Starts as true so that the check below proves the rights were taken away.
        context.state().HasSupervisorRights = true;
        context.state().NtServerOption = "ECHO";
        context.state().NtRequested = c.named;
        auto d = Open();
        if (!c.named) {
            // The scripted lists do not offer ECHO, so its entry is added by hand, with 0000 in
            // place of a connection number.
            d->AddItem(kConnectedList, "zSECHO\t0000");
            d->UserSelectItem(kConnectedList, d->FindExact(kConnectedList, -1, "zSECHO\t0000"));
            // 1 is the standard identifier of the OK button.
            d->UserClick(1);
        }
        EXPECT_EQ(d->Ended(), c.named) << "a named server's failure closes the dialog";
        host.Finish(*d);
        if (c.text.empty()) {
            EXPECT_TRUE(host.MessageBoxes().empty());
        } else {
            ASSERT_EQ(host.MessageBoxes().size(), 1u);
            EXPECT_EQ(host.MessageBoxes()[0].request.text, c.text);
            EXPECT_EQ(host.MessageBoxes()[0].request.caption,
                      c.named ? res::LoadText(res::IDS_AUTO_CONNECT_NAMED_NT)
                              : "Quorumix on Server ALPHA");
            EXPECT_EQ(host.MessageBoxes()[0].request.icon, ui::MessageIcon::Error);
        }
        EXPECT_EQ(context.state().IsNT, c.ntAfter);
        if (c.ntAfter) {
            EXPECT_FALSE(context.state().HasSupervisorRights);
        }
        EXPECT_FALSE(context.state().NtRequested);
        // 22102 makes the NT server current, without rights; every other refusal leaves ALPHA.
        EXPECT_EQ(context.state().ServerName, c.ntAfter ? "ECHO" : "ALPHA");
        EXPECT_EQ(title, c.ntAfter ? "Quorumix on NT Server ECHO" : "");
        // The insufficient-rights case renames the current server, so the starting values are
        // restored for the next row.
        context.state().ServerName = "ALPHA";
        context.state().Caption = "Quorumix on Server ALPHA";
        title.clear();
    }
    EXPECT_EQ(setUps, 1) << "the set-up ran for the NT server without rights";
}

// Chooses the same server twice, first as a bindery server and then as an NDS server. Each pass
// must make exactly one of the two calls: switch the NDS context to connection 7, or clear the
// name context.
TEST_F(ServerDialogTest, ChosenNetWareServerSetsTheNameContext) {
    nw.NW_GetFileServerInformation = [](uint16_t, char* name, uint8_t* major, uint8_t*, uint8_t*,
                                        uint16_t*, uint16_t*, uint16_t*, uint16_t*) -> uint16_t {
        // Output pointers may be null when the caller does not want that value.
        if (name) std::strcpy(name, "ALPHA");
        // Major version 3 is classified as 3 - 2 = 1, a supported server, so the choice is
        // accepted.
        if (major) *major = 3;
        return 0;
    };
    for (bool dsServer : {false, true}) {
        SCOPED_TRACE(dsServer);
        // The counts below are per pass, so the calls of the previous one must go.
        nds->calls.clear();
        nw.NW_IsDSServer = [dsServer](uint16_t, char*) -> uint16_t { return dsServer ? 1 : 0; };
        auto d = Open();
        d->UserSelectItem(kConnectedList, d->FindExact(kConnectedList, -1, "ALPHA\t0007"));
        d->UserClick(1);
        EXPECT_TRUE(d->Ended());
        host.Finish(*d);
        EXPECT_EQ(nds->Count("SwitchNdsContext 7"), dsServer ? 1 : 0);
        EXPECT_EQ(nds->Count("ClearNameContext"), dsServer ? 0 : 1)
            << "a bindery server leaves no name context of an NDS server behind";
    }
}

TEST_F(ServerDialogTest, AFailedNtServerLeavesTheCurrentNtServerCurrent) {
    state::AppState& s = context.state();
    for (uint16_t answer : {uint16_t{REG_ACCESS_DENIED}, uint16_t{77}}) {
        SCOPED_TRACE(answer);
        host.ClearRecords();
        initNames.clear();
        s.IsNT = true;
        s.ServerName = "CHARLIE";
        s.Caption = "Quorumix on NT Server CHARLIE";
        nt.REG_Init = [&](char* server) -> uint16_t {  // only ECHO refuses
            if (server[0] == '\0') return 0;
            initNames.push_back(server);
            return initNames.back() == "ECHO" ? answer : 0;
        };
        auto d = Open();
        d->AddItem(kConnectedList, "zSECHO\t0000");
        d->UserSelectItem(kConnectedList, d->FindExact(kConnectedList, -1, "zSECHO\t0000"));
        d->UserClick(1);
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(s.IsNT, true) << "CHARLIE is still the current server";
        EXPECT_EQ(s.ServerName, "CHARLIE");
        ASSERT_GE(initNames.size(), 2u);
        EXPECT_EQ(initNames[initNames.size() - 2], "ECHO");
        EXPECT_EQ(initNames.back(), "CHARLIE") << "the registry connection is opened again";
        host.Finish(*d);
    }
    EXPECT_EQ(setUps, 0);
}

// NLM_GRID byte 16 is the switch of the server current when the dialog opens.
TEST_F(ServerDialogTest, NlmGridSwitchIsReadPerServer) {
    // On, off and on again shows that this switch does not stick, unlike PingDisabled, which lasts
    // for the run.
    for (uint8_t noPing : {1, 0, 1}) {
        SCOPED_TRACE(int{noPing});
        context.state().NlmGridBytes[1] = noPing;
        // The fixture's counter runs on across the passes, so each one compares the difference.
        const int before = pings;
        auto d = Open();
        EXPECT_EQ(d->ItemIcon(kResourcesList, d->FindPrefix(kResourcesList, -1, "zS")),
                  noPing ? "NTno" : "NTup");
        EXPECT_EQ(pings - before, noPing ? 0 : 1);
        host.Finish(*d);
    }
}

// The entries are drawn in the system's colours, the text 3 pixels after the 16-pixel icon.
TEST_F(ServerDialogTest, EntriesAreDrawnInTheSystemColours) {
    using SystemColor = ui::WindowSystem::SystemColor;
    // These four values differ from the dialog's built-in defaults, so a match below proves that
    // the system's colours were used.
    const ui::Color window = ui::Rgb(250, 240, 230), windowText = ui::Rgb(10, 20, 30);
    const ui::Color highlight = ui::Rgb(200, 0, 100), highlightText = ui::Rgb(0, 255, 50);
    host.SetSysColor(SystemColor::Window, window);
    host.SetSysColor(SystemColor::WindowText, windowText);
    host.SetSysColor(SystemColor::Highlight, highlight);
    host.SetSysColor(SystemColor::HighlightText, highlightText);
    // Must come after the SetSysColor calls, because the dialog takes the colours while opening.
    auto d = Open();
    // Opening selects the current server ALPHA, so entry 0 is drawn highlighted, while the NT
    // entry shows the plain colours.
    ASSERT_EQ(d->SelectedIndex(kConnectedList), 0);
    const int nt = d->FindPrefix(kResourcesList, -1, "zS");
    struct Case {
        int list, index;
        ui::Color background, text;
    };
    for (const Case& c : {Case{kConnectedList, 0, highlight, highlightText},
                          Case{kResourcesList, nt, window, windowText}}) {
        SCOPED_TRACE(c.list);
        auto canvas = host.DrawListItem(*d, c.list, c.index);
        ASSERT_NE(canvas, nullptr);
        // Sorted by kind, so the test fixes how many calls of each kind are made but not their
        // order.
        std::vector<ui::DrawCall> fills, colours, texts;
        for (const ui::DrawCall& call : canvas->Calls()) {
            if (call.op == ui::DrawCall::Op::FillRect) fills.push_back(call);
            if (call.op == ui::DrawCall::Op::SetTextColor) colours.push_back(call);
            if (call.op == ui::DrawCall::Op::TextOut) texts.push_back(call);
        }
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush, ui::Brush::Solid(c.background));
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[0].color, c.text);
        ASSERT_EQ(texts.size(), 1u);
        // 16 + 3 = 19, counted from an entry whose left edge is at 0.
        EXPECT_EQ(texts[0].a.x, 16 + 3);
    }
    host.Finish(*d);
}

}  // namespace
}  // namespace qx::console::server_selection
