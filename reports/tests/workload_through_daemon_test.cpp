// A live network end to end through qxnetd (the shared mode): the console and two workload
// processes are workstations of one daemon; the workloads' stations meter against ALPHA, the
// console sees their uses in DEPTH and their users at those connections, and the METER.LOG the
// workloads wrote gives the same summary report, byte for byte, through the console's report
// definition dialog and through quorumix-report.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "definition_console.h"
#include "net/directory_types.h"
#include "reports/ui/saved_reports_dialog.h"
#include "reports/ui/usage_report_dialog.h"
#include "testing/run_program.h"
#include "ui/headless/headless_host.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;
using ::qx::ui::headless::HeadlessHost;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WorkloadThroughDaemon : public testing::DefinitionConsole<HeadlessHost> {
protected:
    // The demo network with its logs, then served by qxnetd: the workstation's requester
    // configuration names the daemon, and every process of the test reaches the network
    // through it.
    void CreateNetwork() override {
        Qxnet({"demo", network().string()});
        if (HasFailure()) return;
        const fs::path portFile = root / "qxnetd.port";
        daemon_ = fork();
        ASSERT_GE(daemon_, 0);
        if (daemon_ == 0) {
            const std::string qxnetd = (qx::testing::BinDirectory() / "qxnetd").string();
            execl(qxnetd.c_str(), qxnetd.c_str(), "--network", network().c_str(), "--port", "0",
                  "--port-file", portFile.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string port;
        for (int i = 0; i < 200 && port.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream in(portFile);
            std::getline(in, port);
        }
        ASSERT_FALSE(port.empty()) << "qxnetd did not start";
        fs::create_directories(root / "config" / "quorumix");
        std::ofstream(root / "config" / "quorumix" / "requester.conf")
            << "mode = shared\ndaemon = 127.0.0.1:" << port << "\nnetwork = " << network().string()
            << "\nserver = ALPHA\n";
        ::unsetenv("QX_NETWORK");
    }
    void TearDown() override {
        DefinitionConsole::TearDown();
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            int status = 0;
            waitpid(daemon_, &status, 0);
        }
    }

    // The console's license summary of the past day, comma-delimited, into `file` — through
    // the definition saved as "Today" (the first call saves it).
    void ConsoleSummary(const fs::path& file) {
        if (!saved_) {
            ui::UsageReportDialog procedure(*session);
            auto d = host.Open(ui::UsageReportDialog::kTemplate, procedure);
            d->UserClick(ui::kDefLicenseSummary);
            d->UserChoosePage(2);
            d->UserClick(ui::kDefComma);
            d->UserClick(ui::kDefPreview);
            d->UserChoosePage(3);
            d->UserClick(ui::kDefPast);
            d->UserType(ui::kDefPastDays, "1");
            host.AnswerDialog("ADD_NEW_SVRPT", [](::qx::ui::Dialog& ask) {
                ask.UserType(210, "Today");
                ask.UserClick(1);
            });
            d->UserClick(ui::kDefSave);
            d->UserClick(2);
            host.Finish(*d);
            saved_ = true;
        }
        host.AnswerDialog(ui::UsageReportDialog::kTemplate, [&](::qx::ui::Dialog& d) {
            d.SetText(ui::kDefOutputName, file.string());
            d.UserClick(ui::kDefOk);
            d.UserClick(2);
        });
        ui::SavedReportsDialog list(*session);
        auto s = host.Open(ui::SavedReportsDialog::kTemplate, list);
        s->SelectItem(ui::kSavedList, s->FindPrefix(ui::kSavedList, -1, "Today"));
        s->UserClick(1);
        host.Finish(*s);
        ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(host.MessageTexts());
    }

    // A live entry of the profile's DEPTH as the console reads it: its connection number, 0
    // when there is none.
    uint16_t LiveUse(const char* profile) {
        uint8_t data[128] = {};
        if (context().store().ReadPropertyValue(context().state().CurrentConnection, profile,
                                                net::kTypeLicenseProfile, "DEPTH", 1, data, nullptr,
                                                nullptr) != 0)
            return 0;
        for (int at = 0; at < 128; at += 16)
            if (uint16_t conn = uint16_t(data[at] | data[at + 1] << 8); conn && conn < 0x8000)
                return conn;
        return 0;
    }

    pid_t daemon_ = -1;
    bool saved_ = false;
};

TEST_F(WorkloadThroughDaemon, TwoWorkloadsMeterOneServerAndTheirLogReportsAlike) {
    ASSERT_EQ(context().state().ServerName, "ALPHA");
    // The workstation's login is one of the daemon's (the ticket names it, not the directory).
    EXPECT_NE(ReadFile(root / "run" / "quorumix" / "ticket").find("network=tcp:127.0.0.1:"),
              std::string::npos);
    ConsoleSummary(root / "before.console");

    // Two workload processes, each eight stations of ALPHA's users, through the daemon.
    qx::testing::ProgramResult loads[2];
    std::thread runs[2];
    for (int i = 0; i < 2; ++i)
        runs[i] = std::thread([&, i] {
            loads[i] = qx::testing::RunProgram(
                {(qx::testing::BinDirectory() / "qxnet").string(), "workload", "ALPHA", "--users",
                 "8", "--seconds", "4", "--pace", "0.5", "--seed", std::to_string(i + 1),
                 "--password-stdin"},
                "\n");
        });
    // The console, a workstation of its own, sees a use of theirs: a DEPTH entry whose
    // connection is a demo user's station (bounded wait).
    std::string user;
    for (int i = 0; i < 150 && user.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const char* profile : {"WORDPERFECT", "LOTUS123"}) {
            const uint16_t conn = LiveUse(profile);
            if (!conn) continue;
            char name[48] = {};
            uint16_t type = 0;
            uint32_t id = 0;
            uint8_t login[7] = {};
            if (context().nw().NW_GetConnectionInformation(context().state().CurrentConnection,
                                                           conn, name, &type, &id, login) == 0)
                user = name;
        }
    }
    for (auto& t : runs) t.join();
    EXPECT_FALSE(user.empty()) << "no use of the workloads was seen by the console";
    EXPECT_NE(user, "SUPERVISOR");
    for (const auto& load : loads) {
        ASSERT_EQ(load.exitCode, 0) << load.output << load.errors;
        EXPECT_NE(load.output.find("refused by the service 0\n"), std::string::npos) << load.output;
        EXPECT_NE(load.output.find("time is up: 8 stations logged out"), std::string::npos)
            << load.output;
    }
    EXPECT_EQ(LiveUse("WORDPERFECT"), 0) << "every use ended";
    EXPECT_EQ(LiveUse("LOTUS123"), 0);

    // The summary now counts the workloads' uses, and reads the same both ways.
    ConsoleSummary(root / "after.console");
    const std::string console = ReadFile(root / "after.console");
    EXPECT_NE(console, ReadFile(root / "before.console")) << "the workloads' records count";
    qx::testing::ProgramResult runner = qx::testing::RunProgram(
        {QX_REPORT_RUNNER, "--definition", "Today", "--output", (root / "after.runner").string()});
    ASSERT_EQ(runner.exitCode, 0) << runner.errors;
    EXPECT_GT(console.size(), 10u);
    EXPECT_EQ(ReadFile(root / "after.runner"), console);
}

}  // namespace
}  // namespace qx::reports
