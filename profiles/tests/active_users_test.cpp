// The active and queued users of a license on the demo network with real stations: live uses
// listed and refreshed (new ones within one refresh, ended ones removed, the selection kept),
// stale and uncounted table entries left out, the queue, check-out and check-in through the
// metering service (NetWare and an NT workstation's IPv4 address), messages, the message to
// all and the in-use connections of an NT server, and a use at an NT workstation listed with its
// user.
#include <cstring>

#include "active_users_on_network.h"
#include "net/byte_order.h"
#include "net/directory_types.h"
#include "profiles/check_out.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"
#include "profiles/ui/check_out_dialog.h"
#include "profiles/ui/in_use_connections_dialog.h"
#include "profiles/ui/message_to_all.h"
#include "profiles/ui/profile_editor.h"
#include "strings/string_table.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
namespace res = ::qx::res;

class ActiveUsers : public testing::ActiveUsersOnNetwork {
protected:
    void SetUp() override {
        ActiveUsersOnNetwork::SetUp();
        Start();
        MakeWp(2);
        for (const char* user : {"JOE", "ANN"}) AddUser(user);
    }
    std::unique_ptr<Dialog> Open(ActiveUsersDialog& users) {
        return host.Open(ActiveUsersDialog::kTemplate, users);
    }
};

TEST_F(ActiveUsers, AUseAppearsWithinOneRefreshAndGoesWhenItsProgramEnds) {
    testing::Station joe = Run("JOE");
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    ASSERT_TRUE(users.TimerRunning());
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(joe.number, "JOE")});
    EXPECT_EQ(UseLine(joe.number, "JOE").size(), kUseLineWidth);
    EXPECT_EQ(d->Caption(), "WP's Active Users, [1]");
    EXPECT_EQ(d->Text(kUsersSinceLabel), "     &Start Time:");
    EXPECT_FALSE(d->IsEnabled(kUsersCheckIn)) << "nothing checked out";

    testing::Station ann = Run("ANN");
    clock.Advance(kUsersRefreshMs - 1000);
    host.RunDueTimers();
    EXPECT_EQ(d->ItemCount(kUsersList), 1) << "no refresh before 10 s";
    clock.Advance(1000);
    host.RunDueTimers();
    ASSERT_EQ(d->ItemCount(kUsersList), 2) << "within one refresh";
    EXPECT_EQ(d->Caption(), "WP's Active Users, [2]");
    EXPECT_EQ(Selected(*d), UseLine(joe.number, "JOE")) << "the selection stays on its line";

    // ANN's line selected; her program ends: the line goes, the selection moves to JOE's.
    d->UserSelectItem(kUsersList, d->FindExact(kUsersList, -1, UseLine(ann.number, "ANN")));
    EXPECT_EQ(ann.run->Stop(), 0);
    // Until the refresh her line is still there; a message to it finds nobody.
    d->UserType(kUsersMessage, "Are you there?");
    d->UserClick(kUsersSend);
    EXPECT_EQ(host.MessageTexts().back(), res::LoadText(res::IDS_MESSAGE_NOT_SENT));
    NextRefresh();
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(joe.number, "JOE")});
    EXPECT_EQ(Selected(*d), UseLine(joe.number, "JOE"));
    EXPECT_EQ(d->Caption(), "WP's Active Users, [1]");
    host.Finish(*d);
    EXPECT_EQ(host.Timers().Count(), 0) << "closing kills the timer";
}

TEST_F(ActiveUsers, SendReachesTheStationAndTheDetailsShowTheTimes) {
    testing::Station joe = Run("JOE");
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    ASSERT_EQ(Selected(*d), UseLine(joe.number, "JOE"));
    EXPECT_NE(d->Text(kUsersLoginTime).find(" ("), std::string::npos) << d->Text(kUsersLoginTime);
    EXPECT_NE(d->Text(kUsersSinceTime).find("m ("), std::string::npos) << d->Text(kUsersSinceTime);

    d->UserClick(kUsersSend);
    EXPECT_EQ(host.MessageTexts().back(), res::LoadText(res::IDS_NO_MESSAGE_TO_SEND));
    d->UserType(kUsersMessage, "Please save your work");
    d->UserClick(kUsersSend);
    EXPECT_EQ(host.MessageTexts().back(), res::LoadText(res::IDS_MESSAGE_SENT));
    EXPECT_EQ(host.MessageBoxes().back().request.icon, ::qx::ui::MessageIcon::Information);
    std::string received;
    for (int i = 0; i < 20 && received.find("Please save") == std::string::npos; ++i)
        received = joe.run->ReadLine(1000);
    EXPECT_NE(received.find("Message from station "), std::string::npos) << received;
    EXPECT_NE(received.find(": Please save your work"), std::string::npos) << received;
    // The server kept it for JOE's station, as `qxnet messages` shows.
    const qx::testing::ProgramResult messages =
        qx::testing::RunProgram({(qx::testing::BinDirectory() / "qxnet").string(), "messages",
                                 "ALPHA", "--station", std::to_string(joe.number)});
    EXPECT_NE(messages.output.find("station " + std::to_string(joe.number) + " from station"),
              std::string::npos)
        << messages.output << messages.errors;
    EXPECT_NE(messages.output.find("Please save your work"), std::string::npos)
        << messages.output << messages.errors;
    host.Finish(*d);
}

// The same connection found with another user: the line is replaced, the selection stays.
TEST_F(ActiveUsers, AConnectionWithAnotherUserReplacesItsLine) {
    std::array<uint8_t, 7> login{};
    const uint16_t own = OwnStation(&login);
    DepthEntry e;
    e.connection = own;
    std::memcpy(e.loginTime.data(), &login[1], 6);
    net::Segment seg{};
    PutDepthEntry(&seg, 0, e);
    WriteProfileSegment(c(), "WP", kDepthProperty, 1, seg, net::kLastSegment);
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    ASSERT_EQ(Lines(*d), std::vector<std::string>{UseLine(own, "SUPERVISOR")});
    // The console's connection logs in as JOE (the frozen clock gives the same login time).
    const uint16_t conn = state().CurrentConnection;
    ASSERT_EQ(c().nw().NW_LogoutFromFileServer(conn), 0);
    ASSERT_EQ(c().nw().NW_LoginToFileServer(conn, "JOE", net::kTypeUser, ""), 0);
    NextRefresh();
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(own, "JOE")});
    EXPECT_EQ(Selected(*d), UseLine(own, "JOE"));
    host.Finish(*d);
}

// A real queued request: listed in the queued view until the license is freed for it.
TEST_F(ActiveUsers, AQueuedStationIsListedUntilItsRequestIsGranted) {
    SetProfileMaximum(c(), "WP", 1);
    SetQueueHoldTime(c(), "WP", 5);
    testing::Station joe = Run("JOE");
    testing::Station ann = Run("ANN", "Queued for license WP");
    ActiveUsersDialog queued(*session, "WP", UsersView::Queued);
    auto d = Open(queued);
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(ann.number, "ANN")});
    EXPECT_NE(d->Text(kUsersSinceTime).find("m ("), std::string::npos);
    EXPECT_EQ(joe.run->Stop(), 0);
    // ANN's run asks again every half second: once granted, her request leaves the queue.
    std::string line;
    for (int i = 0; i < 20 && line.find("granted") == std::string::npos; ++i)
        line = ann.run->ReadLine(1000);
    EXPECT_NE(line.find("License WP granted"), std::string::npos) << line;
    NextRefresh();
    EXPECT_EQ(d->ItemCount(kUsersList), 0);
    host.Finish(*d);
}

// The editor's three buttons open the windows of the current profile.
TEST_F(ActiveUsers, TheEditorsButtonsOpenTheWindows) {
    host.AnswerDialogAlways(ActiveUsersDialog::kTemplate, [](Dialog& u) { u.UserClick(1); });
    EditProfile("WP", [](Dialog& e) {
        EXPECT_TRUE(e.IsEnabled(kActiveUsers));
        e.UserClick(kActiveUsers);
        e.UserClick(kQueuedUsers);
        e.UserClick(kMessageToAll);
        e.UserClick(kEditorOk);
    });
    int opened = 0;
    for (const std::string& name : host.DialogsRun())
        opened += name == ActiveUsersDialog::kTemplate;
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Count(res::LoadText(res::IDS_NO_ACTIVE_USERS_FOUND)), 1);
}

// Table entries that must not count: another login of the connection, entries past the
// maximum, free entries; queue entries from 0x8000 on.
TEST_F(ActiveUsers, StaleAndUncountedEntriesAreLeftOut) {
    std::array<uint8_t, 7> login{};
    const uint16_t own = OwnStation(&login);
    ASSERT_NE(own, 0);
    auto entry = [&](uint16_t connection, int secondDelta) {
        DepthEntry e;
        e.connection = connection;
        std::memcpy(e.loginTime.data(), &login[1], 6);
        e.loginTime[4] = uint8_t(e.loginTime[4] + secondDelta);
        e.useBegan = {1, 2, 3, 4};
        return e;
    };
    struct Case {
        const char* what;
        uint16_t maximum;
        int segment;
        std::vector<DepthEntry> entries;
        int counted;
    };
    const std::vector<Case> cases = {
        {"live", 1, 1, {entry(own, 0)}, 1},
        {"logged out and in again", 1, 1, {entry(own, 1)}, 0},
        {"free entry 0x8000 and up", 1, 1, {entry(0x8000 | own, 0)}, 0},
        {"maximum 10: two entries of segment 2",
         10,
         2,
         {entry(own, 0), entry(own, 0), entry(own, 0), entry(own, 0)},
         2},
        {"maximum 9: one entry of segment 2", 9, 2, {entry(own, 0), entry(own, 0)}, 1},
    };
    for (const Case& c : cases) {
        SetProfileMaximum(this->c(), "WP", c.maximum);
        for (int n = 1; n <= DepthSegmentCount(c.maximum); ++n) {
            net::Segment seg{};
            if (n == c.segment)
                for (std::size_t i = 0; i < c.entries.size(); ++i)
                    PutDepthEntry(&seg, int(i), c.entries[i]);
            WriteProfileSegment(this->c(), "WP", kDepthProperty, uint8_t(n), seg,
                                n == DepthSegmentCount(c.maximum) ? net::kLastSegment : 0xFF);
        }
        EXPECT_EQ(CountLiveUses(this->c(), "WP"), c.counted) << c.what;
    }

    // The queue: connections 1 … 0x7FFF with the connection's login (month … second).
    net::Segment queue{};
    auto put = [&](int i, uint16_t connection, int secondDelta) {
        uint8_t* e = queue.data() + i * kQueueEntrySize;
        net::PutLE16(e, connection);
        std::memcpy(e + 2, &login[1], 5);
        e[6] = uint8_t(e[6] + secondDelta);
        e[7] = 5;
        e[8] = 6;
        e[9] = 13;
        e[10] = 30;
    };
    put(0, 0x8000 | own, 0);
    put(1, own, 1);
    put(2, own, 0);
    WriteProfileSegment(c(), "WP", QueueProperty(state()), 1, queue, net::kLastSegment);
    ActiveUsersDialog queued(*session, "WP", UsersView::Queued);
    auto d = Open(queued);
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(own, "SUPERVISOR")});
    EXPECT_EQ(d->Caption(), "WP's Queued Users");
    EXPECT_EQ(d->Text(kUsersSinceLabel), "&Queued Time:");
    EXPECT_EQ(d->Text(kUsersSinceTime).substr(0, 9), "May  6, '") << d->Text(kUsersSinceTime);
    EXPECT_NE(d->Text(kUsersSinceTime).find(" 1:30pm (13:30)"), std::string::npos);
    EXPECT_FALSE(d->IsEnabled(kUsersCheckOut));
    host.Finish(*d);
}

TEST_F(ActiveUsers, CheckOutAndCheckInRoundTrip) {
    testing::Station joe = Run("JOE");
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    host.AnswerDialog(CheckOutDialog::kTemplate, [&](Dialog& q) {
        EXPECT_EQ(q.SelectedCount(kCheckOutList), 1) << "the first line selected";
        q.SetItemSelected(kCheckOutList, -1, false);
        char joeLine[32];
        std::snprintf(joeLine, sizeof joeLine, "%4d\tJOE", joe.number);
        const int at = q.FindExact(kCheckOutList, -1, joeLine);
        ASSERT_GE(at, 0);
        EXPECT_GE(q.FindPrefix(kCheckOutList, -1, "   "), 0);
        q.SetItemSelected(kCheckOutList, at, true);
        q.UserClick(1);
    });
    d->UserClick(kUsersCheckOut);
    ASSERT_EQ(host.DialogsRun().back(), CheckOutDialog::kTemplate);
    const std::vector<CheckedOutUse> out = ListCheckedOut(c(), "WP");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].user, "JOE");
    NextRefresh();
    const int at = d->FindExact(kUsersList, -1, out[0].line);
    ASSERT_GE(at, 0) << "the check-out shows at the next refresh";
    EXPECT_EQ(out[0].line.rfind("OUT\tJOE\t[0000FEED:02", 0), 0u) << out[0].line;
    EXPECT_TRUE(d->IsEnabled(kUsersCheckIn));
    EXPECT_EQ(d->Caption(), "WP's Active Users, [2]");

    // Deleting an ordinary line removes it from the display only: it comes back.
    d->UserSelectItem(kUsersList, d->FindExact(kUsersList, -1, UseLine(joe.number, "JOE")));
    d->UserClick(kUsersCheckIn);
    EXPECT_EQ(Lines(*d), std::vector<std::string>{out[0].line});
    NextRefresh();
    EXPECT_EQ(d->ItemCount(kUsersList), 2);

    d->UserSelectItem(kUsersList, d->FindExact(kUsersList, -1, out[0].line));
    EXPECT_EQ(d->Text(kUsersLoginTime), res::LoadText(res::IDS_LICENSE_CHECKED_OUT_OFFLINE));
    d->UserType(kUsersMessage, "Hello");
    d->UserClick(kUsersSend);
    EXPECT_EQ(host.MessageTexts().back(), res::LoadText(res::IDS_UNABLE_SEND_CHECKED_OUT));

    d->UserClick(kUsersCheckIn);
    EXPECT_TRUE(ListCheckedOut(c(), "WP").empty()) << "checked in";
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(joe.number, "JOE")});
    EXPECT_FALSE(d->IsEnabled(kUsersCheckIn));

    host.Finish(*d);
}

// A check-in the server refuses (here: the license was checked in from another console
// meanwhile) is told with its code, and its line stays until a refresh finds it gone.
TEST_F(ActiveUsers, ARefusedCheckInIsToldAndKeepsItsLine) {
    testing::Station joe = Run("JOE");
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    host.AnswerDialog(CheckOutDialog::kTemplate, [&](Dialog& q) {
        char joeLine[32];
        std::snprintf(joeLine, sizeof joeLine, "%4d\tJOE", joe.number);
        q.SetItemSelected(kCheckOutList, -1, false);
        q.SetItemSelected(kCheckOutList, q.FindExact(kCheckOutList, -1, joeLine), true);
        q.UserClick(1);
    });
    d->UserClick(kUsersCheckOut);
    NextRefresh();
    const std::vector<CheckedOutUse> out = ListCheckedOut(c(), "WP");
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(CheckInLicense(c(), "WP", out[0].line), 0) << "another console checks it in";

    host.ClearRecords();
    d->UserSelectItem(kUsersList, d->FindExact(kUsersList, -1, out[0].line));
    d->UserClick(kUsersCheckIn);
    ASSERT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Check In of License WP for JOE was refused, code: [89fc]"});
    EXPECT_EQ(host.MessageBoxes().back().request.icon, ::qx::ui::MessageIcon::Error);
    EXPECT_GE(d->FindExact(kUsersList, -1, out[0].line), 0) << "the line stays";
    EXPECT_EQ(Selected(*d), out[0].line);
    NextRefresh();
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(joe.number, "JOE")});
    EXPECT_FALSE(d->IsEnabled(kUsersCheckIn));
    host.Finish(*d);
}

// The queued view fills its list anew at each refresh; the selection stays with its user, and
// goes when that user leaves the queue, so that "&Send" never reaches somebody else.
TEST_F(ActiveUsers, TheQueuedViewKeepsTheSelectedUser) {
    AddUser("BOB");
    SetProfileMaximum(c(), "WP", 1);
    SetQueueHoldTime(c(), "WP", 5);
    testing::Station joe = Run("JOE");
    testing::Station ann = Run("ANN", "Queued for license WP");
    testing::Station bob = Run("BOB", "Queued for license WP");
    ActiveUsersDialog queued(*session, "WP", UsersView::Queued);
    auto d = Open(queued);
    ASSERT_EQ(d->ItemCount(kUsersList), 2);
    const std::string second = d->ItemText(kUsersList, 1);
    d->UserSelectItem(kUsersList, 1);
    NextRefresh();
    EXPECT_EQ(Selected(*d), second);
    EXPECT_NE(d->Text(kUsersSinceTime).find("m ("), std::string::npos) << "its details";

    // The selected user leaves the queue: nothing is selected, and Send sends nothing.
    testing::Station& leaving = second == UseLine(ann.number, "ANN") ? ann : bob;
    EXPECT_EQ(leaving.run->Stop(), 3) << "stopped waiting";
    NextRefresh();
    EXPECT_EQ(d->ItemCount(kUsersList), 1);
    EXPECT_EQ(d->SelectedIndex(kUsersList), -1);
    host.ClearRecords();
    d->UserType(kUsersMessage, "Still waiting?");
    d->UserClick(kUsersSend);
    EXPECT_TRUE(host.MessageTexts().empty());
    host.Finish(*d);
}

// Texts for a field of bytes keep whole characters: a full name of 30 "é" shows 27 in its 55
// bytes, and a message of 30 reaches the station with the 27 a NetWare broadcast carries.
TEST_F(ActiveUsers, TextsAreCutBetweenCharacters) {
    std::string accents;
    for (int i = 0; i < 30; ++i) accents += "\xC3\xA9";
    const std::string kept = accents.substr(0, 2 * 27);
    testing::Station joe = Run("JOE");
    const uint16_t conn = state().CurrentConnection;
    c().store().CreateProperty(conn, "JOE", net::kTypeUser, "IDENTIFICATION", net::kStaticFlags,
                               net::kConsoleSecurity);
    net::Segment fullName{};
    std::memcpy(fullName.data(), accents.data(), accents.size());
    ASSERT_EQ(c().store().WritePropertyValue(conn, "JOE", net::kTypeUser, "IDENTIFICATION", 1,
                                             fullName.data(), net::kLastSegment),
              0);
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    ASSERT_EQ(Selected(*d), UseLine(joe.number, "JOE"));
    EXPECT_EQ(d->Text(kUsersFullName), kept);

    ASSERT_TRUE(SendToConnection(c(), joe.number, accents, ""));
    std::string received;
    for (int i = 0; i < 20 && received.find("Message from") == std::string::npos; ++i)
        received = joe.run->ReadLine(1000);
    ASSERT_NE(received.find(": "), std::string::npos) << received;
    EXPECT_EQ(received.substr(received.find(": ") + 2), kept);
    host.Finish(*d);
}

// While QLS_CHECKOUT is open the dialog is not the active window: its timer refreshes nothing.
// A refused check-out (the user holds the license offline already) says so and sends no more.
TEST_F(ActiveUsers, NoRefreshWhileAChildIsOpenAndARefusedCheckOutIsTold) {
    testing::Station joe = Run("JOE");
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    const uint32_t next = users.NextRefresh();
    auto checkOutJoe = [&](Dialog& q) {
        char joeLine[32];
        std::snprintf(joeLine, sizeof joeLine, "%4d\tJOE", joe.number);
        q.SetItemSelected(kCheckOutList, -1, false);
        q.SetItemSelected(kCheckOutList, q.FindExact(kCheckOutList, -1, joeLine), true);
        clock.Advance(3 * kUsersRefreshMs);
        host.RunDueTimers();
        EXPECT_EQ(users.NextRefresh(), next) << "no refresh while the child is open";
        q.UserDoubleClickItem(kCheckOutList, q.FindExact(kCheckOutList, -1, joeLine));
    };
    host.AnswerDialog(CheckOutDialog::kTemplate, checkOutJoe);
    d->UserClick(kUsersCheckOut);
    EXPECT_EQ(ListCheckedOut(c(), "WP").size(), 1u) << "a double click acts as OK";
    host.ClearRecords();
    host.AnswerDialog(CheckOutDialog::kTemplate, checkOutJoe);
    d->UserClick(kUsersCheckOut);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{res::LoadText(res::IDS_CHECK_OUT_NOT_SUPPORTED)});
    EXPECT_EQ(host.MessageBoxes().back().request.icon, ::qx::ui::MessageIcon::Error);
    clock.Advance(kUsersTickMs);
    host.RunDueTimers();
    EXPECT_NE(users.NextRefresh(), next) << "the first tick after the child closed refreshes";
    EXPECT_EQ(d->ItemCount(kUsersList), 2);
    host.Finish(*d);
}

TEST_F(ActiveUsers, MessageToAllListsEachRecipient) {
    host.AnswerMessageBox(res::LoadText(res::IDS_NO_ACTIVE_USERS_FOUND),
                          ::qx::ui::MessageAnswer::Ok);
    Dialog& owner = OpenRegistry();
    SendMessageToAll(*session, owner, "WP");
    ASSERT_FALSE(host.MessageTexts().empty());
    EXPECT_EQ(host.MessageTexts().back(), res::LoadText(res::IDS_NO_ACTIVE_USERS_FOUND));

    testing::Station joe = Run("JOE");
    std::string filled;
    host.AnswerDialog(SendAllTextDialog::kTemplate, [&](Dialog& g) {
        EXPECT_EQ(g.Caption(), "WP");
        filled = g.Text(kSendAllEdit);
        g.UserType(kSendAllEdit, filled + "closing at six");
        g.UserClick(1);
    });
    std::vector<std::string> results;
    std::string caption;
    host.AnswerDialog(SendAllResultsDialog::kTemplate, [&](Dialog& r) {
        for (int i = 0; i < r.ItemCount(kSendAllResults); ++i)
            results.push_back(r.ItemText(kSendAllResults, i));
        caption = r.Caption();
        r.UserClick(1);
    });
    SendMessageToAll(*session, owner, "WP");
    EXPECT_EQ(filled.rfind("Fm:SUPERVISOR[", 0), 0u) << filled;
    char line[64];
    std::snprintf(line, sizeof line, "%4d\tJOE [Message Sent Successfully]", joe.number);
    EXPECT_EQ(results, std::vector<std::string>{line});
    EXPECT_EQ(caption, "WP's Active Users, [1]");
}

TEST_F(ActiveUsers, WithoutATimerTheListIsShownOnce) {
    for (int i = 1; i <= ::qx::ui::TimerTable::kMaxTimers; ++i)
        ASSERT_TRUE(host.SetTimer(9999, i, 60000, [] {}));
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = Open(users);
    EXPECT_FALSE(users.TimerRunning());
    ASSERT_FALSE(host.MessageBoxes().empty());
    EXPECT_EQ(host.MessageBoxes().back().request.text, res::LoadText(res::IDS_ACTIVE_NO_TIMERS));
    EXPECT_EQ(host.MessageBoxes().back().request.owner, 0u) << "no owner";
    host.Finish(*d);
    host.Timers().KillAll(9999);
}

// ----- NT ---------------------------------------------------------------------------------------

class NtActiveUsers : public testing::ActiveUsersOnNetwork {
protected:
    void SetUp() override {
        ActiveUsersOnNetwork::SetUp();
        Start(/*nt=*/true);
        MakeWp(2);
    }
};

TEST_F(NtActiveUsers, CheckOutToAnNtWorkstationCarriesItsIpv4Address) {
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = host.Open(ActiveUsersDialog::kTemplate, users);
    EXPECT_EQ(d->Text(kUsersFullNameLabel), " &Computer:");
    EXPECT_GT(d->ItemCount(kUsersNtList), 0) << "the hidden NT user list";
    std::string checkOutLine;
    host.AnswerDialog(CheckOutDialog::kTemplate, [&](Dialog& q) {
        ASSERT_EQ(q.ItemCount(kCheckOutList), 1);
        checkOutLine = q.ItemText(kCheckOutList, 0);
        q.UserClick(1);
    });
    d->UserClick(kUsersCheckOut);
    EXPECT_EQ(checkOutLine.rfind("   1\tQXWS", 0), 0u) << checkOutLine;
    EXPECT_NE(checkOutLine.find(" (ADMINISTRATOR)"), std::string::npos) << checkOutLine;
    NextRefresh();
    ASSERT_EQ(d->ItemCount(kUsersList), 1);
    const std::string line = d->ItemText(kUsersList, 0);
    EXPECT_EQ(line.rfind("OUT\tADMINISTRATOR\t[127.000.000.001]", 0), 0u) << line;
    EXPECT_NE(line.find("\t7F000001\t"), std::string::npos) << line;
    const auto parts = ParseCheckedOutLine(line, /*nt=*/true);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->node, (std::array<uint8_t, 6>{0, 0, 127, 0, 0, 1})) << "first two bytes 0";
    EXPECT_EQ(parts->network, (std::array<uint8_t, 4>{}));

    d->UserSelectItem(kUsersList, 0);
    d->UserClick(kUsersCheckIn);
    EXPECT_TRUE(ListCheckedOut(c(), "WP").empty());
    host.Finish(*d);
}

// A license checked in from another console: the next refresh removes its line.
TEST_F(NtActiveUsers, ALicenseCheckedInElsewhereLeavesAtTheNextRefresh) {
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = host.Open(ActiveUsersDialog::kTemplate, users);
    host.AnswerDialog(CheckOutDialog::kTemplate, [](Dialog& q) { q.UserClick(1); });
    d->UserClick(kUsersCheckOut);
    NextRefresh();
    const std::vector<CheckedOutUse> out = ListCheckedOut(c(), "WP");
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(Lines(*d), std::vector<std::string>{out[0].line});
    ASSERT_EQ(CheckInLicense(c(), "WP", out[0].line), 0);
    NextRefresh();
    EXPECT_TRUE(Lines(*d).empty());
    EXPECT_FALSE(d->IsEnabled(kUsersCheckIn));
    EXPECT_EQ(d->Caption(), "WP's Active Users, [0]");
    host.Finish(*d);
}

// A use at an NT workstation: its station is the workstation's NT connection, so the line names
// the connection and the user the connection query tells, and it goes when the program ends.
TEST_F(NtActiveUsers, AnNtWorkstationsUseIsListedWithItsUser) {
    ActiveUsersDialog users(*session, "WP", UsersView::Active);
    auto d = host.Open(ActiveUsersDialog::kTemplate, users);
    ASSERT_GT(d->ItemCount(kUsersNtList), 0) << "the hidden NT user list";
    std::string user;
    for (int i = 0; i < d->ItemCount(kUsersNtList) && user.empty(); ++i) {
        const std::string entry = d->ItemText(kUsersNtList, i);  // 8 hex digits, the name
        if (entry.size() > 8 && entry.substr(8) != "ADMINISTRATOR") user = entry.substr(8);
    }
    ASSERT_FALSE(user.empty());
    const std::string qxnet = (qx::testing::BinDirectory() / "qxnet").string();
    qx::testing::RunningProgram run(
        std::vector<std::string>{qxnet, "run", "CHARLIE", user, testing::kWpProgram, "--hold",
                                 "120", "--password-stdin"},
        std::map<std::string, std::string>{}, "\n");
    std::string granted;
    for (int i = 0; i < 4 && granted.find("granted") == std::string::npos; ++i)
        granted = run.ReadLine(20000);
    ASSERT_NE(granted.find("granted (station "), std::string::npos) << granted;
    const uint16_t station =
        static_cast<uint16_t>(std::stoul(granted.substr(granted.find("(station ") + 9)));
    EXPECT_NE(station, 1) << "the console's own connection is 1";
    NextRefresh();
    EXPECT_EQ(Lines(*d), std::vector<std::string>{UseLine(station, user)});
    EXPECT_EQ(run.Stop(), 0);
    NextRefresh();
    EXPECT_TRUE(Lines(*d).empty());
    host.Finish(*d);
}

TEST_F(NtActiveUsers, InUseConnectionsListsTheWorkstations) {
    InUseConnectionsDialog connections(*session);
    auto d = host.Open(InUseConnectionsDialog::kTemplate, connections);
    ASSERT_EQ(d->ItemCount(kInUseList), 1);
    const std::string line = d->ItemText(kInUseList, 0);
    EXPECT_EQ(line.rfind("QXWS", 0), 0u) << line;
    EXPECT_NE(line.find("...\t1"), std::string::npos) << line;
    EXPECT_EQ(d->SelectedIndex(kInUseList), 0);
    host.Finish(*d);

    // The NT send-message question reaches the workstation of the connection.
    ConnectionFacts facts;
    ASSERT_TRUE(GetConnectionFacts(c(), 1, &facts));
    EXPECT_EQ(line.substr(0, line.find("...")), facts.workstation);
    EXPECT_TRUE(SendToConnection(c(), 1, "Please log out", facts.workstation));
    EXPECT_FALSE(SendToConnection(c(), 1, "Please log out", "NOWHERE"));
    EXPECT_FALSE(GetConnectionFacts(c(), 2, &facts)) << "not in use";
}

// NetWare lines: "NNNNNNNN:HHHHHHHHHHHH"; NT: an adapter address or IPv4 with its hex field.
TEST(CheckedOutLines, AddressesParseBackFromTheLine) {
    CheckedOutEntry e;
    e.objectId = 7;
    e.network = {0x00, 0x00, 0xFE, 0xED};
    e.node = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    const std::string netware = CheckedOutLine("JOE", e, false);
    EXPECT_EQ(netware.rfind("OUT\tJOE\t[0000FEED:021122334455]", 0), 0u) << netware;
    auto parts = ParseCheckedOutLine(netware, false);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->user, "JOE");
    EXPECT_EQ(parts->network, e.network);
    EXPECT_EQ(parts->node, e.node);

    const std::string adapter = CheckedOutLine("JOE", e, true);
    EXPECT_EQ(adapter.rfind("OUT\tJOE\t[021122334455]", 0), 0u) << adapter;
    parts = ParseCheckedOutLine(adapter, true);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->node, e.node);

    EXPECT_FALSE(ParseCheckedOutLine("   1\tJOE", false));
    EXPECT_FALSE(ParseCheckedOutLine("OUT\tJOE\t[00FEED:0211]", false));
    EXPECT_FALSE(ParseCheckedOutLine("OUT\tJOE\t[zzzzzzzz:021122334455]", false));
}

TEST(CheckedOutLines, TimeTextUsesBothClocks) {
    EXPECT_EQ(TimeText(126, 1, 5, 0, 7), "January  5, '26  0:07am (00:07)");
    EXPECT_EQ(TimeText(99, 12, 31, 23, 59), "December 31, '99 11:59pm (23:59)");
    EXPECT_EQ(TimeText(100, 7, 4, 12, 0), "July  4, ' 0 12:00pm (12:00)");
}

}  // namespace
}  // namespace qx::profiles::ui
