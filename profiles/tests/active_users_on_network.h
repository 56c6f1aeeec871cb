// The active-users windows on the headless host over the embedded demo network, with real
// stations: `qxnet run SERVER USER PROGRAM --hold S` in child processes holding a use of the
// license WP (maximum as the test sets it, WP.EXE in its DOS/Windows files). The platform clock
// is a fake one so that the 10 s refreshes come when the test moves it.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "net/testing/fake_clock.h"
#include "profiles/depth_table.h"
#include "profiles/live_uses.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_record.h"
#include "profiles/tracked_files.h"
#include "profiles/ui/active_users_dialog.h"
#include "registry_on_network.h"
#include "testing/run_program.h"

namespace qx::profiles::ui::testing {

inline constexpr const char* kWpProgram = "SYS:\\APPS\\WP\\WP.EXE";

// A workstation's run of WP.EXE, holding its license until stopped.
struct Station {
    std::unique_ptr<qx::testing::RunningProgram> run;
    uint16_t number = 0;
    std::string firstLine;
};

class ActiveUsersOnNetwork : public RegistryOnNetwork {
protected:
    // The license WP with `maximum`, WP.EXE metered.
    void MakeWp(uint16_t maximum) {
        ASSERT_EQ(CreateProfile(c(), "WP"), 0);
        SetProfileMaximum(c(), "WP", maximum);
        StoreFileEntry(c(), "WP", FileListKind::DosWindows, kWpProgram);
    }
    void AddUser(const std::string& user) { Qxnet({"user", "add", "ALPHA", user}); }
    // `user` runs WP.EXE on ALPHA in a child process; the test fails unless one of its first
    // lines says `expected` ("granted", or "Queued for license").
    Station Run(const std::string& user, const std::string& expected = "granted") {
        Station s;
        s.run = std::make_unique<qx::testing::RunningProgram>(
            std::vector<std::string>{(qx::testing::BinDirectory() / "qxnet").string(), "run",
                                     "ALPHA", user, kWpProgram, "--hold", "120",
                                     "--password-stdin"},
            std::map<std::string, std::string>{}, "\n");
        // The server's status message may come first.
        for (int i = 0; i < 4 && s.firstLine.find(expected) == std::string::npos; ++i)
            s.firstLine = s.run->ReadLine(20000);
        EXPECT_NE(s.firstLine.find(expected), std::string::npos) << s.firstLine;
        const std::size_t at = s.firstLine.find("(station ");
        if (at != std::string::npos)
            s.number = static_cast<uint16_t>(std::stoul(s.firstLine.substr(at + 9)));
        return s;
    }
    std::vector<std::string> Lines(const ::qx::ui::Dialog& d) const {
        std::vector<std::string> lines;
        for (int i = 0; i < d.ItemCount(kUsersList); ++i)
            lines.push_back(d.ItemText(kUsersList, i));
        return lines;
    }
    std::string Selected(const ::qx::ui::Dialog& d) const {
        const int i = d.SelectedIndex(kUsersList);
        return i < 0 ? std::string() : d.ItemText(kUsersList, i);
    }
    // Moves the clock past the next refresh and lets the timer fire.
    void NextRefresh() {
        clock.Advance(kUsersRefreshMs);
        host.RunDueTimers();
    }
    // The console's own connection on the current server and its login time.
    uint16_t OwnStation(std::array<uint8_t, 7>* login) {
        uint16_t station = 0;
        c().nw().NW_GetConnectionNumber(state().CurrentConnection, &station);
        ConnectionFacts facts;
        GetConnectionFacts(c(), station, &facts);
        *login = facts.loginTime;
        return station;
    }

    qx::net::testing::FakeClock clock{5000, static_cast<int64_t>(std::time(nullptr)), 1};
};

}  // namespace qx::profiles::ui::testing
