// The acceptance tests' console: the whole console on the headless host over the demo network
// (DemoConsole), on one of its servers — ALPHA (NetWare 3), BRAVO (NetWare 4), CHARLIE
// (Windows NT) — made current as a user makes it, with the server's directory and METER.* files
// read on their own (meter_log_oracle.h) to hold the windows against.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "console/server_selection/server_selection.h"
#include "demo_console.h"
#include "loggen/directory_source.h"
#include "menus/menus.h"
#include "meter_log_oracle.h"
#include "reports/ui/select_log_dialog.h"

namespace qx::app::testing {

using reports::LicenseIdOrder;

struct ServerCase {
    const char* server;
    LicenseIdOrder order;  // how the server's METER.LOG records hold a license ID
    std::vector<std::string> loggedLicenses;
    // The console cannot log in to an NDS server itself (the network keeps no NDS tree): the
    // workstation is logged in there, NDS-authenticated, before the console starts on it.
    bool loggedInBeforehand = false;
};

inline void PrintTo(const ServerCase& c, std::ostream* out) { *out << c.server; }

inline const ServerCase kDemoServers[] = {
    {"ALPHA",
     LicenseIdOrder::MostSignificantFirst,
     {"WORDPERFECT", "LOTUS123", "AUTOCAD", "DBASE", "PROCOMM"}},
    {"BRAVO", LicenseIdOrder::LeastSignificantFirst, {"WORDPERFECT", "QUATTRO", "PARADOX"}, true},
    {"CHARLIE", LicenseIdOrder::LeastSignificantFirst, {"MSOFFICE", "VISIO", "ACCESS"}},
};

class ServerConsole : public DemoConsole, public ::testing::WithParamInterface<ServerCase> {
protected:
    void CreateNetwork() override {
        Qxnet({"demo", network().string()});
        if (!GetParam().loggedInBeforehand) return;
        const std::filesystem::path description = network() / "network.json";
        std::ifstream in(description);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        const std::string flag = "\"nds_authenticated\": false";
        ASSERT_NE(text.find(flag), std::string::npos);
        text.replace(text.find(flag), flag.size(), "\"nds_authenticated\": true");
        std::ofstream(description) << text;
    }
    void LogInAtStart() override {
        if (GetParam().loggedInBeforehand)
            Login(GetParam().server, "SUPERVISOR");
        else
            DemoConsole::LogInAtStart();
    }

    // The license and user IDs as the server's directory gives them, read through the network
    // engine; user names as the console lists them.
    void ReadDirectory() {
        loggen::DirectoryRequest request;
        request.server = server;
        request.user = server == "CHARLIE" ? "ADMINISTRATOR" : "SUPERVISOR";
        loggen::GeneratorOptions options;
        std::string error;
        ASSERT_TRUE(loggen::ReadServerDirectory(request, &options, &error)) << error;
        ids = options.licenses;
        for (loggen::NamedId& user : options.users) {
            if (std::islower(static_cast<unsigned char>(user.name[0])))
                for (char& ch : user.name) ch = static_cast<char>(std::toupper(ch));
            userNames[user.id] = user.name;
        }
    }

    std::filesystem::path LogDirectory(const std::string& server) const {
        return network() / "servers" / server / "volumes" / "SYS" / "SYSTEM" / "QXLOG";
    }

    // CSERVER as a user works it: an attached NetWare server chosen in "Connected Servers", a
    // NetWare server logged in to from "Resources" first, the NT server found in its domain.
    void SelectServer(const std::string& server) {
        using namespace console::server_selection;
        host.AnswerDialog(console::server_selection::kServerDialogTemplate, [this, server](
                                                                                ui::Dialog& d) {
            if (server == "CHARLIE") {
                d.UserDoubleClickItem(
                    console::server_selection::kResourcesList,
                    d.FindExact(console::server_selection::kResourcesList, -1, "zWQUORUMIX"));
                const int nt = d.FindPrefix(console::server_selection::kResourcesList, -1, "zS");
                ASSERT_GE(nt, 0) << "CHARLIE is not in its domain";
                d.UserDoubleClickItem(kResourcesList, nt);
                return;
            }
            if (d.FindPrefix(console::server_selection::kConnectedList, -1, server + "\t") < 0) {
                const int at = d.FindExact(console::server_selection::kResourcesList, -1, server);
                ASSERT_GE(at, 0) << server << " is not in the resources list";
                d.UserSelectItem(console::server_selection::kResourcesList, at);
                d.UserType(console::server_selection::kLoginNameEdit, "SUPERVISOR");
                d.UserType(console::server_selection::kPasswordEdit, "");
                d.UserClick(console::server_selection::kLoginButton);
            }
            const int connected =
                d.FindPrefix(console::server_selection::kConnectedList, -1, server + "\t");
            ASSERT_GE(connected, 0)
                << server << " is not connected: " << ::testing::PrintToString(Texts());
            d.UserSelectItem(console::server_selection::kConnectedList, connected);
            d.UserClick(1);
        });
        DispatchCommand(session(), res::kCmdServer);
    }

    // SELECT_LOG: every METER.??? file.
    void ChooseAllLogFiles() {
        host.AnswerDialog(reports::ui::SelectLogDialog::kTemplate, [](ui::Dialog& d) {
            if (!d.IsChecked(reports::ui::kSelectLogAllFiles))
                d.UserClick(reports::ui::kSelectLogAllFiles);
            d.UserClick(1);
        });
        DispatchCommand(session(), res::kCmdCurrentLogFile);
    }

    // The server of the case with what its directory and METER.* files hold, the console
    // opened and the server made current as the case says, every METER.* file chosen; the
    // host's records cleared for what follows.
    void EnterServer() {
        server = GetParam().server;
        ReadDirectory();
        ASSERT_FALSE(HasFatalFailure());
        records = ReadLogRecords(LogDirectory(server));
        ASSERT_GT(records.size(), 1000u) << "the demo's METER.* files of " << server;
        OpenConsole();
        if (!GetParam().loggedInBeforehand) SelectServer(server);
        ASSERT_EQ(state().ServerName, server) << ::testing::PrintToString(Texts());
        EXPECT_EQ(state().IsNT, server == "CHARLIE");
        EXPECT_EQ(state().IsNDS, server == "BRAVO");
        ChooseAllLogFiles();
        ASSERT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
        host.ClearRecords();
    }
    uint32_t LicenseId(const std::string& license) const {
        for (const loggen::NamedId& id : ids)
            if (id.name == license) return id.id;
        ADD_FAILURE() << license << " is not in " << server << "'s directory";
        return 0;
    }

    std::string server;
    std::vector<reports::UsageRecord> records;
    std::vector<loggen::NamedId> ids;
    std::map<uint32_t, std::string> userNames;
};

}  // namespace qx::app::testing
