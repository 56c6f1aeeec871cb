// quorumix-report: the report engine without a window, for scheduled reports. It loads the
// service libraries, takes the workstation's default connection (or --server NAME), builds the
// license and user items as the definition dialog does, and writes the report file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "admin/admin_object.h"
#include "net/console_context.h"
#include "console/startup/server_setup.h"
#include "files/name_case.h"
#include "qxclock.h"
#include "reports/report_dates.h"
#include "reports/report_engine.h"
#include "reports/report_output.h"
#include "reports/session/report_session.h"
#include "strings/string_table.h"

namespace {

using namespace qx;
using namespace qx::reports;

const char kHelp[] =
    "usage: quorumix-report [options]\n"
    "\n"
    "Writes a usage report of the current server's METER.LOG (the workstation's default\n"
    "connection, see `qxnet login`) as the console's Printed Usage Reports do.\n"
    "\n"
    "  --server NAME         report on this NetWare server (the workstation must be logged in)\n"
    "  --nt NAME             report on this Windows NT server (its registry through the NT\n"
    "                        services library)\n"
    "  --type TYPE           summary (default), detail, license-by-user, per-user, savings\n"
    "  --comma               comma-delimited lines instead of text pages\n"
    "  --lines N             lines per page (default 40)\n"
    "  --date-format F       mdy (MM/DD/YY, 12-hour clock; default) or dmy (DD/MM/YY, 24-hour)\n"
    "  --past N              the past N days (01:00:00 N-1 days ago through 22:59:59 today)\n"
    "  --from DATE --to DATE a date range, dates in the date format (12/31/26, 31.12.26)\n"
    "  --access KINDS        detail report: normal,queued,rejected,purged (default all)\n"
    "  --sort KEY            name (default), elapsed, executions, queues, purges, maximum\n"
    "  --log WHICH           METER.LOG (default), one archive (METER.001) or all\n"
    "  --licenses A,B,...    these licenses only (default all)\n"
    "  --users X,Y,...       these users only (default all)\n"
    "  --output PATH         the report file, - for standard output (default SORTRPT.001)\n"
    "  --library-dir DIR     where the service libraries are (default: beside the program)\n"
    "  --help                this text\n"
    "\n"
    "Exit codes: 0 report written, 1 nothing to report, 2 error.\n";

constexpr int kWritten = 0, kNothing = 1, kError = 2;

int Error(const std::string& text) {
    std::fprintf(stderr, "quorumix-report: %s\n", text.c_str());
    return kError;
}

struct StderrBoxes : ui::MessageBoxes {
    ui::MessageAnswer Show(const ui::MessageBoxRequest& r) override {
        std::fprintf(stderr, "quorumix-report: %s%s%s\n", r.caption.c_str(),
                     r.caption.empty() ? "" : ": ", r.text.c_str());
        ++shown;
        return ui::MessageAnswer::Ok;
    }
    int shown = 0;
};

struct QuietHooks : net::WindowHooks {
    void SetHourglass(bool) override {}
    void PumpOneMessage() override {}
    void Beep() override {}
};

struct NoWindowProgress : ReportProgress {
    explicit NoWindowProgress(StderrBoxes& boxes) : boxes_(boxes) {}
    void Tick() override {}
    bool Cancelled() const override { return false; }
    void ShowMessage(const ui::MessageBoxRequest& r) override { boxes_.Show(r); }
    StderrBoxes& boxes_;
};

// The value of the word `text` names among `choices`; false when it names none.
template <typename T>
bool Choose(const std::string& text, std::initializer_list<std::pair<const char*, T>> choices,
            T* value) {
    for (const auto& [word, choice] : choices)
        if (text == word) {
            *value = choice;
            return true;
        }
    return false;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}


struct Options {
    ReportParams params;
    std::string server, nt, output = "SORTRPT.001", log = "METER.LOG", libraryDir;
    std::string from, to;
    int past = 0;
    std::vector<std::string> licenses, users;
};

// Parses the command line; answers -1 to go on, else the exit code.
int ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return kWritten;
        } else if (arg == "--comma") {
            o->params.commaDelimited = true;
        } else if (arg == "--server" && value(&v)) {
            o->server = files::UpperAscii(v);
        } else if (arg == "--nt" && value(&v)) {
            o->nt = files::UpperAscii(v);
        } else if (arg == "--type" && value(&v)) {
            if (!Choose(v, {{"summary", ReportType::LicenseSummary}, {"detail", ReportType::Detail},
                            {"license-by-user", ReportType::PerLicenseByUser},
                            {"per-user", ReportType::PerUser}, {"savings", ReportType::CostSavings}},
                        &o->params.type))
                return Error("--type must be summary, detail, license-by-user, per-user or savings");
        } else if (arg == "--lines" && value(&v)) {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 1 || n > 32767) return Error("--lines must be a number from 1 to 32767");
            o->params.linesPerPage = static_cast<int>(n);
        } else if (arg == "--date-format" && value(&v)) {
            if (!Choose(v, {{"mdy", false}, {"dmy", true}}, &o->params.dayFirst))
                return Error("--date-format must be mdy or dmy");
        } else if (arg == "--past" && value(&v)) {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 1 || n > 100000) return Error(res::LoadText(res::IDS_REPORT_PERIOD_AT_LEAST));
            o->past = static_cast<int>(n);
        } else if (arg == "--from" && value(&v)) {
            o->from = v;
        } else if (arg == "--to" && value(&v)) {
            o->to = v;
        } else if (arg == "--access" && value(&v)) {
            o->params.normalAccess = o->params.queuedAccess = o->params.rejectedAccess =
                o->params.purgedAccess = false;
            for (const std::string& kind : SplitList(v)) {
                if (kind == "normal") o->params.normalAccess = true;
                else if (kind == "queued") o->params.queuedAccess = true;
                else if (kind == "rejected") o->params.rejectedAccess = true;
                else if (kind == "purged") o->params.purgedAccess = true;
                else return Error("--access takes normal, queued, rejected, purged");
            }
            if (!o->params.normalAccess && !o->params.queuedAccess && !o->params.rejectedAccess &&
                !o->params.purgedAccess)
                o->params.normalAccess = true;
        } else if (arg == "--sort" && value(&v)) {
            if (!Choose(v, {{"name", SortKey::Name}, {"elapsed", SortKey::ElapsedTime},
                            {"executions", SortKey::Executions}, {"queues", SortKey::QueuesRejects},
                            {"purges", SortKey::Purges}, {"maximum", SortKey::Maximum}},
                        &o->params.sortKey))
                return Error("--sort must be name, elapsed, executions, queues, purges or maximum");
        } else if (arg == "--log" && value(&v)) {
            if (v != "all" && (v.find_first_of("/\\:") != std::string::npos || v == ".." || v.empty()))
                return Error("--log names a file of the log directory, or all");
            o->log = v == "all" ? v : files::UpperAscii(v);
        } else if (arg == "--licenses" && value(&v)) {
            for (auto& name : SplitList(v)) o->licenses.push_back(files::UpperAscii(name));
        } else if (arg == "--users" && value(&v)) {
            o->users = SplitList(v);
        } else if (arg == "--output" && value(&v)) {
            o->output = v;
        } else if (arg == "--library-dir" && value(&v)) {
            o->libraryDir = v;
        } else {
            return Error("unknown or incomplete option " + arg + " (see --help)");
        }
    }
    ReportParams& p = o->params;
    if (!o->server.empty() && !o->nt.empty()) return Error("--server and --nt exclude each other");
    if (o->past && (!o->from.empty() || !o->to.empty()))
        return Error("--past and --from/--to exclude each other");
    if (o->past) {
        PastDaysRange(o->past, static_cast<std::time_t>(QxClock_Now()), &p.start, &p.end);
    } else {
        ReportDate date;
        if (!o->from.empty()) {
            if (!ParseReportDate(o->from, p.dayFirst, &date)) return Error(res::LoadText(res::IDS_START_DATE_NOT_COMPLETE));
            p.start = RangeStart(date);
        }
        if (!o->to.empty()) {
            if (!ParseReportDate(o->to, p.dayFirst, &date)) return Error(res::LoadText(res::IDS_END_DATE_NOT_COMPLETE));
            p.end = RangeEnd(date);
        }
        if (p.start && p.end && p.end < p.start)
            return Error(res::LoadText(res::IDS_SELECT_END_DATE_FOLLOWS));
    }
    return -1;
}

// Makes --server the current server: a connection the workstation already has to it.
bool MakeCurrent(app::ConsoleContext& context, const std::string& server) {
    const net::NetWareEntries& nw = context.nw();
    uint16_t list[64] = {}, count = 0;
    nw.NW_GetConnectionList(0, list, 64, &count);
    for (uint16_t i = 0; i < count && i < 64; ++i) {
        char name[net::kObjectNameField] = {};
        if (nw.NW_GetFileServerName(list[i], name) != 0) continue;
        if (files::UpperAscii(name) != server) continue;
        app::AppState& s = context.state();
        s.CurrentConnection = list[i];
        s.ServerName = server;
        s.Caption = app::NetWareCaption(server);
        app::DetermineServerKind(context);
        uint8_t major = 99, minor = 99, revision = 99;
        nw.NW_GetRequesterVersion(&major, &minor, &revision);
        s.UncPathsNeeded = major != 3 || s.CurrentConnection > 100;
        return true;
    }
    return false;
}

// Makes the NT server current through the NT services library, as the server dialog does.
bool MakeNtCurrent(app::ConsoleContext& context, const std::string& server, std::string* error) {
    char name[64] = {};
    std::snprintf(name, sizeof name, "%s", server.c_str());
    const uint16_t code = context.nt().REG_Init(name);
    if (code != REG_OK && code != REG_ALREADY_CONNECTED) {
        char text[96];
        std::snprintf(text, sizeof text, "Registry Connection Failed! [%d]", static_cast<int>(code));
        *error = text;
        return false;
    }
    app::AppState& s = context.state();
    s.IsNT = s.HasSupervisorRights = true;
    s.IsNDS = s.NdsNotAuthenticated = false;
    s.ServerName = server;
    s.Caption = app::NtCaption(server);
    char logon[64] = {};
    std::strncpy(logon + 1, "LOGON", sizeof logon - 2);
    if (context.nt().REG_Init(logon) == 0) {
        logon[sizeof logon - 1] = '\0';
        s.NtLoginName = logon;
    }
    app::DetermineServerKind(context);
    return true;
}

int Run(int argc, char** argv) {
    Options o;
    if (int code = ParseOptions(argc, argv, &o); code >= 0) return code;

    StderrBoxes boxes;
    QuietHooks hooks;
    app::ConsoleContext context(boxes, hooks);
    context.libraries().Load(o.libraryDir.empty() ? net::LibraryDirectory() : o.libraryDir, boxes);
    app::AppState& state = context.state();
    if (!o.nt.empty()) {
        if (!context.libraries().NtLoaded())
            return Error("the NT services library (libqxdll16.so or libqxnt16.so) could not be loaded");
        state.NtLibraryIsNtVariant = context.libraries().NtLibraryIsNtVariant();
        if (context.libraries().NetWareLoaded())
            context.nw().NW_GetDefaultConnectionID(&state.DefaultNetWareConnection);
        std::string error;
        if (!MakeNtCurrent(context, o.nt, &error)) return Error(o.nt + ": " + error);
    } else {
        if (!context.libraries().NetWareLoaded())
            return Error("the NetWare services library (libqxnw.so) could not be loaded");
        if (context.nw().NW_GetDefaultConnectionID(&state.CurrentConnection) != 0 ||
            state.CurrentConnection == 0)
            return Error(res::LoadText(res::IDS_QUORUMIX_UNABLE_GET_DEFAULT) +
                         std::string(" (log the workstation in with qxnet login)"));
        app::InitialServerSetUp(context);
    }
    if (!o.server.empty() && files::UpperAscii(state.ServerName) != o.server && !MakeCurrent(context, o.server))
        return Error("the workstation is not logged in to " + o.server + " (qxnet login " +
                     o.server + ")");

    std::string choice = o.log == "all" ? res::LoadText(res::IDS_ALL_METER_FILES_SELECTED) : o.log;
    ReportSession session(context, choice);
    ReportItems items = session.GatherItems();
    ReportParams& p = o.params;
    p.serverName = state.ServerName;
    p.requestedBy = session.RequestingUser();
    p.printDate = static_cast<std::time_t>(QxClock_Now());
    p.allLicenses = o.licenses.empty();
    p.allUsers = o.users.empty();
    for (const std::string& name : o.licenses) {
        bool found = false;
        for (auto& item : items.licenses)
            if (item.name == name) item.selected = found = true;
        if (!found) return Error("no license profile " + name + " on " + state.ServerName);
    }
    for (const std::string& name : o.users) {
        bool found = false;
        for (auto& item : items.users)
            if (item.name == name || files::UpperAscii(item.name) == files::UpperAscii(name)) item.selected = found = true;
        if (!found) return Error("no user " + name + " on " + state.ServerName);
    }

    FileReportOutput output;
    if (o.output == "-") {
        output.UseStandardOutput();
    } else {
        std::string error;
        if (!output.Create(o.output, &error))
            return Error(std::string(res::LoadText(res::IDS_OUTPUT_FILE_CANNOT_OPENED)) + " " + error);
    }
    NoWindowProgress progress(boxes);
    std::vector<LogFile> files;
    RunScanHost collectHost(progress, false, 1);
    if (!session.CollectFiles(collectHost, &files)) return kError;
    StoreReportEnvironment environment(context);
    ReportRun run(p, items, output, environment, progress, session.Server());
    ReportRunResult result = RunReport(run, files);
    output.Close();
    if (result.status != 0) return kError;
    if (!result.printed) {
        std::fprintf(stderr, "quorumix-report: %s\n", res::LoadText(res::IDS_NOTHING_FOUND_TO_REPORT));
        return kNothing;
    }
    return kWritten;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
