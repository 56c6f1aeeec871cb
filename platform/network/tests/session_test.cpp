// Connections and workstation services: stations seen across processes, connection
// information, server information, broadcasts, and the session ticket of the default connection.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "qxnw.h"
#include "support.h"
#include "tickets.h"

namespace qx::network::testing {
namespace {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so client_ closes its stores before the variable is
// restored and the two temporary folders go. XDG_RUNTIME_DIR points into the test's own folder,
// which keeps the session tickets of these tests apart from those of the user running them.
class SessionTest : public ::testing::Test {
protected:
    // The password given here is the one the tests log in with, as SUPERVISOR on the NetWare
    // servers and as ADMINISTRATOR on CHARLIE.
    void SetUp() override {
        CreateFourServers(dir_.Path(), "SECRET");
        client_ = Embedded(dir_.Path());
    }
    FakeClock clock_;
    TempDir dir_;
    TempDir runtime_;
    // Has to stay below runtime_, whose path its initializer reads.
    ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    std::unique_ptr<Client> client_;
};

TEST_F(SessionTest, AttachLoginAndConnectionInformation) {
    ConnId conn = 0;
    ASSERT_EQ(client_->Attach("ALPHA", &conn), 0);
    ConnId again = 0;
    // The refusal still fills in the handle, so a caller can carry on with the connection it
    // already has.
    EXPECT_EQ(client_->Attach("ALPHA", &again), NWCC_ALREADY_ATTACHED);
    EXPECT_EQ(again, conn);
    EXPECT_EQ(client_->Attach("CHARLIE", &again), NWCC_SERVER_UNKNOWN);  // NT is no NetWare server
    EXPECT_EQ(client_->Attach("NOWHERE", &again), NWCC_SERVER_UNKNOWN);
    uint16_t station = 0;
    // The station number is taken once, before the login, and used until the detach: login and
    // logout change who is on the station, not its number.
    ASSERT_EQ(client_->ConnectionNumber(conn, &station), 0);
    ConnectionInfo info;
    ASSERT_EQ(client_->ConnectionInformation(conn, station, &info), 0);
    EXPECT_EQ(info.objectName, "NOT_LOGGED_IN");
    ASSERT_EQ(client_->Login(conn, "SUPERVISOR", kUser, "SECRET"), 0);
    ASSERT_EQ(client_->ConnectionInformation(conn, station, &info), 0);
    EXPECT_EQ(info.objectName, "SUPERVISOR");
    EXPECT_EQ(info.objectType, kUser);
    EXPECT_EQ(info.objectId, 1u);
    EXPECT_GT(info.loginTime[0], 100);  // years since 1900
    // One entry only: the repeated attach added no second connection and the two failed ones left
    // nothing behind.
    EXPECT_EQ(client_->ConnectionList(), std::vector<ConnId>{conn});

    FileServerInfo fsi;
    ASSERT_EQ(client_->FileServerInformation(conn, &fsi), 0);
    EXPECT_EQ(fsi.name, "ALPHA");
    EXPECT_EQ(fsi.majorVersion, 3);
    EXPECT_EQ(fsi.minorVersion, 12);
    std::array<uint8_t, 128> os{};
    ASSERT_EQ(client_->OSVersionInfo(conn, &os), 0);
    // A 16-bit number with its low byte first: 250 is os[24] = 250 and os[25] = 0.
    EXPECT_EQ(os[24] | os[25] << 8, 250);
    // Starts as the opposite of the expected answer, so the check below fails if the call leaves
    // it untouched.
    bool ds = true;
    ASSERT_EQ(client_->IsDSServer(conn, &ds, nullptr), 0);
    EXPECT_FALSE(ds);
    ConnId bravo = LoginAs(*client_, "BRAVO", "SUPERVISOR", "SECRET");
    ASSERT_EQ(client_->IsDSServer(bravo, &ds, nullptr), 0);
    EXPECT_TRUE(ds);
    EXPECT_FALSE(client_->IsDSAuthenticated());  // the description does not mark NDS logins

    // Logging out keeps the connection: the station still answers, with nobody on it, and the
    // handle becomes invalid only with Detach.
    ASSERT_EQ(client_->Logout(conn), 0);
    ASSERT_EQ(client_->ConnectionInformation(conn, station, &info), 0);
    EXPECT_EQ(info.objectName, "NOT_LOGGED_IN");
    ASSERT_EQ(client_->Detach(conn), 0);
    EXPECT_EQ(client_->ConnectionNumber(conn, &station), NWCC_INVALID_CONNECTION);
}

TEST(NdsMarkTest, ALoginToAMarkedNetWare4ServerCountsAsNdsAuthenticated) {
    TempDir dir;
    NetworkDescription d = FourServers();
    // Index 1 is BRAVO. The mark must be set before CreateNetwork, which builds the network from
    // this description.
    d.servers[1].ndsAuthenticated = true;
    std::string error;
    ASSERT_TRUE(CreateNetwork(dir.Path().string(), d, "", &error)) << error;
    auto c = Embedded(dir.Path());
    ConnId bravo = 0;
    ASSERT_EQ(c->Attach("BRAVO", &bravo), 0);
    EXPECT_FALSE(c->IsDSAuthenticated());  // attached is not enough
    ASSERT_EQ(c->Login(bravo, "SUPERVISOR", kUser, ""), 0);
    EXPECT_TRUE(c->IsDSAuthenticated());
    FileServerInfo info;
    ASSERT_EQ(c->FileServerInformation(bravo, &info), 0);
    EXPECT_EQ(info.majorVersion, 4);
    EXPECT_EQ(info.minorVersion, 11);
}

TEST_F(SessionTest, StationsAreSeenByOtherProcessesAndEndWithTheirProcess) {
    // Logged in before the fork, so this station is the first in the list read below and the
    // child's is the second.
    ConnId mine = LoginAs(*client_, "ALPHA", "SUPERVISOR", "SECRET");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        // The child opens a client of its own instead of using the inherited client_; its station
        // then carries the child's process ID, and no open database is used across the fork.
        auto c = Embedded(dir_.Path());
        ConnId conn = 0;
        // The result is not checked here, since a failed assertion in the child would not reach
        // the parent's test; the parent's count of two stations covers it.
        c->Attach("ALPHA", &conn);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();  // killed by the parent
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has written its byte, which it does after attaching; without this
    // wait the list could be read before the second station exists.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    std::vector<StationEntry> stations;
    ASSERT_EQ(client_->ServerConnections("ALPHA", &stations), 0);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].objectName, "SUPERVISOR");
    EXPECT_EQ(stations[1].objectName, "NOT_LOGGED_IN");
    EXPECT_EQ(stations[1].processId, child);

    std::vector<uint8_t> results;
    // Each target gets its own result, in the order asked: 0 for the child's station, 0xFF for 99,
    // which nobody holds. The call as a whole still answers 0.
    ASSERT_EQ(client_->SendBroadcast(mine, "Quorumix: please log out", {stations[1].station, 99},
                                     &results),
              0);
    EXPECT_EQ(results, (std::vector<uint8_t>{0, 0xFF}));
    std::vector<Broadcast> got;
    ASSERT_EQ(client_->ReceivedBroadcasts("ALPHA", stations[1].station, &got), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "Quorumix: please log out");

    // SIGKILL leaves the child no chance to detach or run a destructor, so the station has to go
    // by the death of its process alone. waitpid must come before the count: until it is reaped,
    // the child still exists as a zombie under its process ID.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(client_->ServerConnections("ALPHA", &stations), 0);
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations[0].objectName, "SUPERVISOR");
    close(ready[0]);
    close(ready[1]);
}

TEST_F(SessionTest, TicketMakesTheLoginTheDefaultConnectionOfLaterProcesses) {
    ConnId conn = LoginAs(*client_, "ALPHA", "SUPERVISOR", "SECRET");
    {
        // Checked before any ticket is left: the login held by client_ alone gives another client
        // no default connection.
        auto fresh = Embedded(dir_.Path());
        ConnId d = 0;
        EXPECT_EQ(fresh->DefaultConnection(&d), NWCC_NO_DEFAULT);
    }
    ASSERT_EQ(client_->LeaveSessionTicket(conn, 3600), 0);
    std::string path = TicketFilePath();
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str().find("SECRET"), std::string::npos);  // never the password

    // This client is given no name or password; the ticket is all that logs it in.
    auto later = Embedded(dir_.Path());
    ConnId d = 0;
    ASSERT_EQ(later->DefaultConnection(&d), 0);
    uint16_t station = 0;
    ASSERT_EQ(later->ConnectionNumber(d, &station), 0);
    ConnectionInfo info;
    ASSERT_EQ(later->ConnectionInformation(d, station, &info), 0);
    EXPECT_EQ(info.objectName, "SUPERVISOR");
    ASSERT_EQ(later->CreateObject(d, "WORD", kProfile, 0, 0x31), 0);  // an authenticated connection

    // A ticket file edited by hand (a guessed ticket) gives nothing.
    TicketFile t;
    ASSERT_TRUE(ReadTicketFile(&t));
    // Only the ticket itself changes; the expiry stays as granted, so the refusal cannot come from
    // an expired file.
    t.ticket = std::string(64, '0');
    std::string error;
    ASSERT_TRUE(WriteTicketFile(t, &error));
    auto forged = Embedded(dir_.Path());
    EXPECT_EQ(forged->DefaultConnection(&d), NWCC_NO_DEFAULT);
}

// Whatever lifetime the workstation asks for, the server grants at most its own longest.
TEST_F(SessionTest, TheServerCapsATicketsLifetime) {
    ConnId conn = LoginAs(*client_, "ALPHA", "SUPERVISOR", "SECRET");
    // The second value would overflow a signed 64-bit integer as soon as the current time were
    // added to it, while 2^62 plus the time still fits; both must end at the same cap.
    for (int64_t asked : {int64_t(1) << 62, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(asked);
        ASSERT_EQ(client_->LeaveSessionTicket(conn, asked), 0);
        TicketFile t;
        ASSERT_TRUE(ReadTicketFile(&t));
        // The exact comparison relies on clock_ standing still between the grant and this line.
        // The time is read anew in each round, because the first round moves the clock past the
        // cap.
        EXPECT_EQ(t.expires, QxClock_Now() + kMaxTicketLifetimeSeconds);
        // The server keeps that expiry: past it the ticket is refused.
        clock_.AdvanceSeconds(kMaxTicketLifetimeSeconds + 1);
        ConnId d = 0;
        EXPECT_EQ(Embedded(dir_.Path())->DefaultConnection(&d), NWCC_NO_DEFAULT);
    }
    EXPECT_EQ(
        client_->NtLogon("CHARLIE", "ADMINISTRATOR", "SECRET", std::numeric_limits<int64_t>::max()),
        0);
    TicketFile nt;
    // NT tickets are looked up by kind and server, apart from the ticket of the default connection
    // read above.
    ASSERT_TRUE(ReadTicketFile(&nt, TicketKind::Nt, "CHARLIE"));
    EXPECT_EQ(nt.expires, QxClock_Now() + kMaxTicketLifetimeSeconds);
}

// Who is on a server and the messages kept for its stations are told only to a workstation
// logged in there, in both modes; Hello (or an attach) alone is not enough.
TEST_F(SessionTest, StationsAndMessagesNeedALoginToTheServer) {
    // Serves the same directory that client_ has open, so the station and the message made below
    // are there for both kinds of client.
    InProcessDaemon daemon(dir_.Path());
    ConnId sup = LoginAs(*client_, "ALPHA", "SUPERVISOR", "SECRET");
    std::vector<uint8_t> results;
    uint16_t station = 0;
    ASSERT_EQ(client_->ConnectionNumber(sup, &station), 0);
    ASSERT_EQ(client_->SendBroadcast(sup, "hello", {station}, &results), 0);
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have two
    // different types, from which the list could deduce no common one; for the same reason both
    // take both parameters, though each uses one.
    for (auto open : {+[](const fs::path&dir, InProcessDaemon&) { return Embedded(dir); },
                      +[](const fs::path&, InProcessDaemon&d) { return d.Connect(); }}) {
        auto c = open(dir_.Path(), daemon);
        std::vector<StationEntry> stations;
        std::vector<Broadcast> messages;
        EXPECT_EQ(c->ServerConnections("ALPHA", &stations), 0x897D);  // after Hello alone
        EXPECT_EQ(c->ReceivedBroadcasts("ALPHA", station, &messages), 0x897D);
        ConnId attached = 0;
        ASSERT_EQ(c->Attach("ALPHA", &attached), 0);
        EXPECT_EQ(c->ServerConnections("ALPHA", &stations), 0x897D);
        EXPECT_EQ(c->ReceivedBroadcasts("ALPHA", station, &messages), 0x897D);
        EXPECT_TRUE(stations.empty());
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(c->Login(attached, "SUPERVISOR", kUser, "SECRET"), 0);
        EXPECT_EQ(c->ServerConnections("ALPHA", &stations), 0);
        EXPECT_FALSE(stations.empty());
        EXPECT_EQ(c->ReceivedBroadcasts("ALPHA", station, &messages), 0);
        // Holds in both rounds, so reading a message does not use it up: the second client finds
        // the one the first has read.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(c->ServerConnections("DELTA", &stations), 0x897D);  // logged in elsewhere only
    }
}

// The directory holds the password hashes: only its owner may read it, its folder included.
TEST_F(SessionTest, TheDirectoryIsPrivateToItsOwner) {
    LoginAs(*client_, "ALPHA", "SUPERVISOR", "SECRET");  // the write-ahead log exists now
    for (const char* server : {"ALPHA", "CHARLIE"}) {
        SCOPED_TRACE(server);
        fs::path folder = dir_.Path() / "servers" / server;
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        for (const char* file : {"directory.db", "directory.db-wal", "directory.db-shm"}) {
            // SQLite creates the log and shared-memory files as needed and may remove them on the
            // last close, so a missing one is skipped. The check after the loop requires the
            // database itself, or a wrong path would pass with nothing examined.
            if (stat((folder / file).c_str(), &st) != 0) continue;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
        ASSERT_EQ(stat((folder / "directory.db").c_str(), &st), 0);
    }
}

TEST_F(SessionTest, TicketsExpireAndLogoutRevokesThem) {
    ConnId conn = LoginAs(*client_, "ALPHA", "SUPERVISOR", "SECRET");
    ASSERT_EQ(client_->LeaveSessionTicket(conn, 60), 0);
    ConnId d = 0;
    EXPECT_EQ(Embedded(dir_.Path())->DefaultConnection(&d), 0);
    clock_.AdvanceSeconds(61);
    EXPECT_EQ(Embedded(dir_.Path())->DefaultConnection(&d), NWCC_NO_DEFAULT);
    // The server keeps the expiry too: a file claiming a later one does not help.
    TicketFile t;
    ASSERT_TRUE(ReadTicketFile(&t));
    // The file now claims 60 + 3600 seconds from the grant, of which 61 have passed, so by its own
    // word it has 3599 left. The refusal must therefore come from the server's record.
    t.expires += 3600;
    std::string error;
    ASSERT_TRUE(WriteTicketFile(t, &error));
    EXPECT_EQ(Embedded(dir_.Path())->DefaultConnection(&d), NWCC_NO_DEFAULT);

    ASSERT_EQ(client_->LeaveSessionTicket(conn, 60), 0);
    // The copy has to be taken before EndSessionTicket, which removes the file.
    ASSERT_TRUE(ReadTicketFile(&t));
    ASSERT_EQ(client_->EndSessionTicket(), 0);
    EXPECT_FALSE(fs::exists(TicketFilePath()));
    ASSERT_TRUE(WriteTicketFile(t, &error));  // a copy kept from before the logout
    auto c = Embedded(dir_.Path());
    // The clock has not moved since this ticket was granted, so its 60 seconds are not over and
    // the refusal comes from the revocation.
    EXPECT_EQ(c->DefaultConnection(&d), NWCC_NO_DEFAULT);
    ConnId notLoggedIn = 0;
    ASSERT_EQ(c->Attach("DELTA", &notLoggedIn), 0);
    // An attached station with no login has no identity to pass on, so it gets no ticket.
    EXPECT_NE(c->LeaveSessionTicket(notLoggedIn, 60), 0);
}

}  // namespace
}  // namespace qx::network::testing
