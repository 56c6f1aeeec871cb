// quorumix-report on the embedded demo network: the workstation logged in with `qxnet login`,
// license profiles created through the console's profile operations, a log generated with
// `qxnet log generate` for them, and the runner started as a scheduled job would start it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/startup/server_setup.h"
#include "net/console_context.h"
#include "net/directory_types.h"
#include "net/testing/recorders.h"
#include "profiles/profile_record.h"
#include "testing/demo_network.h"

namespace qx::app::report_tool {
namespace {

namespace fs = std::filesystem;

using Result = qx::testing::ProgramResult;
using qx::testing::RunProgram;

// The fixture adds one helper to DemoNetwork. Googletest builds a fresh fixture object for each
// test, so every test here first generates its own log and then starts the runner as a separate
// program, judging it by exit code, output and files.
class RunnerOnNetwork : public qx::testing::DemoNetwork {
protected:
    // The UNC form of CHARLIE's METER_PATH in the demo network ("SYS\\SYSTEM\\QXLOG": the share
    // SYS is the volume's root).
    static std::string NtLogDirectory() { return "\\\\CHARLIE\\SYS\\SYSTEM\\QXLOG"; }
};

// The order matters: the profiles must exist before the log, because their IDs go into the
// generator's arguments, and the log must exist before the runner can report on it.
TEST_F(RunnerOnNetwork, WritesTheReportOfTheDefaultServer) {
    // The license profiles, created as the License Registry creates them.
    std::string licenses, users;
    {
        // The block ends the in-process console context before the first program starts; the two
        // ID lists are what outlives it.
        net::testing::RecordingMessageBoxes boxes;
        net::testing::RecordingWindowHooks hooks;
        net::ConsoleContext context(boxes, hooks);
        context.libraries().Load(fs::path(QX_REPORT_RUNNER).parent_path().string(), boxes);
        ASSERT_TRUE(context.libraries().NetWareLoaded());
        ASSERT_EQ(context.nw().NW_GetDefaultConnectionID(&context.state().CurrentConnection), 0);
        console::startup::InitialServerSetUp(context);
        // The generator below is told ALPHA by name, while the runner gets no server at all, so
        // the default connection has to be ALPHA for both to meet on the same log.
        ASSERT_EQ(context.state().ServerName, "ALPHA");
        for (const char* name : {"EXCEL", "WORD"}) {
            ASSERT_EQ(profiles::CreateProfile(context, name), 0) << name;
            uint32_t id = 0;
            context.store().GetObjectID(context.state().CurrentConnection, name,
                                        net::kTypeLicenseProfile, &id);
            char item[64];
            // Builds a list such as "EXCEL=1a,WORD=1b": the ID is in hex without a prefix, and the
            // comma comes before each entry except the first, when the list is still empty.
            std::snprintf(item, sizeof item, "%s%s=%x", licenses.empty() ? "" : ",", name, id);
            licenses += item;
        }
        uint32_t id = net::kScanStart;
        net::ScannedObject found;
        // The scan uses id both ways: it starts at kScanStart, and each successful call leaves the
        // found object's ID there, which is also the position for the next call. A nonzero result
        // ends the loop early; otherwise it stops after five users.
        for (int n = 0; n < 5 && context.store().ScanObject(context.state().CurrentConnection, "*",
                                                            net::kTypeUser, &id, &found) == 0;
             ++n) {
            char item[64];
            std::snprintf(item, sizeof item, "%s%s=%x", users.empty() ? "" : ",", found.name, id);
            users += item;
        }
    }
    // The end date is also the --to date of the detail reports below, so their range covers the
    // end of the log.
    Result generated = RunProgram(
        {QX_QXNET, "log", "generate", "ALPHA", "--path", "SYS:\\SYSTEM\\QXLOG", "--records", "3000",
         "--archives", "1", "--end", "2026-12-20", "--licenses", licenses, "--users", users});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;

    Result summary = RunProgram(
        {QX_REPORT_RUNNER, "--type", "summary", "--comma", "--log", "all", "--output", "-"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    // rfind with position 0 can match at the very start and nowhere else, so this is a "begins
    // with" test. WORD is then searched with a leading newline, to be found at the start of a
    // later line.
    EXPECT_EQ(summary.output.rfind("EXCEL,", 0), 0u) << summary.output;
    EXPECT_NE(summary.output.find("\nWORD,"), std::string::npos) << summary.output;
    EXPECT_EQ(summary.output.substr(summary.output.size() - 4), "***\n");

    const fs::path file = root / "DETAIL.TXT";
    // The profile is WORD but is asked for as "word": the runner has to find licenses regardless
    // of case.
    Result detail =
        RunProgram({QX_REPORT_RUNNER, "--type", "detail", "--licenses", "word", "--from",
                    "12/01/26", "--to", "12/20/26", "--output", file.string()});
    ASSERT_EQ(detail.exitCode, 0) << detail.errors;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(fs::file_size(file), 0u);

    // --pdf: the report's pages as the print preview prints them, one PDF page per report page.
    const fs::path pdf = root / "DETAIL.PDF";
    // Writes the text report again, over the same file, together with the PDF, so that the two
    // page counts compared below come from one run.
    Result printed = RunProgram({QX_REPORT_RUNNER, "--type", "detail", "--licenses", "word",
                                 "--from", "12/01/26", "--to", "12/20/26", "--lines", "40",
                                 "--output", file.string(), "--pdf", pdf.string()});
    ASSERT_EQ(printed.exitCode, 0) << printed.errors;
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Form feeds are counted as pages with nothing added, so the last page must have one too:
    // three form feeds require "Pages: 3" from pdfinfo.
    const auto pages = std::count(text.begin(), text.end(), '\f');
    // With a single page the comparison below would prove little about page breaks.
    ASSERT_GT(pages, 1);
    Result info = RunProgram({"/usr/bin/pdfinfo", pdf.string()});
    ASSERT_EQ(info.exitCode, 0) << info.errors;
    const std::size_t at = info.output.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info.output;
    // Skips the six characters of "Pages:"; stol passes over the blanks after it and stops at the
    // end of the number.
    EXPECT_EQ(std::stol(info.output.substr(at + 6)), pages) << info.output;
    // A PDF cannot be combined with a report on standard output; the runner refuses with 2, the
    // same code as for the bad arguments at the end of this test.
    Result toStandardOutput =
        RunProgram({QX_REPORT_RUNNER, "--output", "-", "--pdf", pdf.string()});
    EXPECT_EQ(toStandardOutput.exitCode, 2);

    // Every type, with no record in the range, has nothing to report (the per-license-by-user
    // report prints only its license titles then).
    for (const char* type : {"summary", "detail", "license-by-user", "per-user", "savings"}) {
        // The range lies decades before the generated records. Exit code 1 means nothing to
        // report, distinct from 0 for a report and 2 for refused arguments.
        Result nothing = RunProgram({QX_REPORT_RUNNER, "--type", type, "--from", "1/1/90", "--to",
                                     "1/2/90", "--output", "-"});
        EXPECT_EQ(nothing.exitCode, 1) << type << ": " << nothing.errors;
        EXPECT_NE(nothing.errors.find("There was nothing found to report."), std::string::npos)
            << type;
    }

    // The first element spells out its type so that the list's element type can be deduced; the
    // plain braces after it convert to that. Dates are month first, as in 12/20/26, so 31/12/26
    // asks for month 31. The loop variable is a copy because the elements of an initializer list
    // are const.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--licenses", "NOSUCH"},
                                         {"--type", "monthly"},
                                         {"--from", "31/12/26"},
                                         {"--log", "..\\..\\X"}}) {
        // With the program put in front, bad[1] is the option under test, which the failure
        // messages name.
        bad.insert(bad.begin(), QX_REPORT_RUNNER);
        bad.push_back("--output");
        bad.push_back("-");
        Result r = RunProgram(bad);
        EXPECT_EQ(r.exitCode, 2) << bad[1] << ": " << r.output;
        EXPECT_FALSE(r.errors.empty()) << bad[1];
    }
}

// Here the generator is given no IDs: it creates the two profiles and takes the users from the
// server itself.
TEST_F(RunnerOnNetwork, TheGeneratorReadsTheServersOwnProfilesAndUsers) {
    Result generated = RunProgram(
        {QX_QXNET, "log", "generate", "ALPHA", "--path", "SYS:\\SYSTEM\\QXLOG", "--records", "2000",
         "--from-server", "SUPERVISOR", "--password-stdin", "--create-profiles", "LOTUS123,ACCESS"},
        "\n");
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;
    Result summary = RunProgram({QX_REPORT_RUNNER, "--comma", "--output", "-"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    // ACCESS is expected first although LOTUS123 is named first in --create-profiles, so the
    // report does not follow the order of creation.
    EXPECT_EQ(summary.output.rfind("ACCESS,", 0), 0u) << summary.output;
    EXPECT_NE(summary.output.find("\nLOTUS123,"), std::string::npos) << summary.output;
    Result perUser = RunProgram({QX_REPORT_RUNNER, "--type", "per-user", "--output", "-"});
    ASSERT_EQ(perUser.exitCode, 0) << perUser.errors;
    EXPECT_EQ(perUser.output.find("UNKNOWN"), std::string::npos) << "every user is the server's";
}

TEST_F(RunnerOnNetwork, TheGeneratorReadsAnNtServersRegistry) {
    Result generated = RunProgram({QX_QXNET, "log", "generate", "CHARLIE", "--path", "SYS:\\NTLOG",
                                   "--records", "500", "--archives", "0", "--from-server",
                                   "ADMINISTRATOR", "--create-profiles", "VISIO,PROJECT"});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;
    // The demo network keeps its volumes as directories under root, so SYS:\NTLOG on CHARLIE can
    // be checked directly on disk.
    const fs::path log = root / "network/servers/CHARLIE/volumes/SYS/NTLOG/METER.LOG";
    ASSERT_TRUE(fs::exists(log));
    // 500 * 21 = 10500, so the file must hold more than 21 bytes for each of the 500 records asked
    // for.
    EXPECT_GT(fs::file_size(log), 500u * 21);
}

TEST_F(RunnerOnNetwork, ReportsOnAnNtServer) {
    // CHARLIE keeps METER_PATH as a share path; the log goes where that path leads.
    Result generated =
        RunProgram({QX_QXNET, "log", "generate", "CHARLIE", "--path", NtLogDirectory(), "--records",
                    "800", "--archives", "0", "--from-server", "ADMINISTRATOR", "--create-profiles",
                    "VISIO,PROJECT"});
    ASSERT_EQ(generated.exitCode, 0) << generated.output << generated.errors;
    // Unlike the tests on ALPHA, the runner has to be pointed at the server with --nt. No log path
    // is passed; the runner must find the log through the server's own setting.
    Result summary = RunProgram({QX_REPORT_RUNNER, "--nt", "CHARLIE", "--comma", "--output", "-"});
    ASSERT_EQ(summary.exitCode, 0) << summary.errors;
    EXPECT_EQ(summary.output.rfind("PROJECT,", 0), 0u) << summary.output;
    EXPECT_NE(summary.output.find("\nVISIO,"), std::string::npos) << summary.output;
}

}  // namespace
}  // namespace qx::app::report_tool
