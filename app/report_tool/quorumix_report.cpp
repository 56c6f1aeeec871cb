// quorumix-report: the report engine without a window, for scheduled reports. It loads the
// service libraries, takes the workstation's default connection (or --server NAME), builds the
// license and user items as the definition dialog does, and writes the report file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "admin/admin_object.h"
#include "console/startup/server_setup.h"
#include "files/name_case.h"
#include "net/console_context.h"
#include "qxclock.h"
#include "report_pdf.h"
#include "reports/report_dates.h"
#include "reports/report_engine.h"
#include "reports/report_output.h"
#include "reports/session/report_session.h"
#include "reports/session/saved_definitions.h"
#include "strings/string_table.h"

namespace qx::app::report_tool {
namespace {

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
    "  --pdf FILE            also the report as the print preview prints it, as PDF pages\n"
    "  --library-dir DIR     where the service libraries are (default: beside the program)\n"
    "  --definition NAME     run the report definition saved on the server under NAME, as the\n"
    "                        console recalls it (its dates moved by the time since it was saved);\n"
    "                        with --server, --nt, --log, --output, --library-dir only\n"
    "  --list-definitions    list the report definitions saved on the server\n"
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
        std::string item =
            text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

struct Options {
    ReportParams params;
    std::string server, nt, output = "SORTRPT.001", log = "METER.LOG", libraryDir, pdf;
    std::string from, to;
    int past = 0;
    std::vector<std::string> licenses, users;
    std::string definition;        // --definition NAME
    bool listDefinitions = false;  // --list-definitions
    bool outputGiven = false;
};

// Parses the command line (CLI11 splits it; the values are checked here, and the help text is
// the tool's own); answers -1 to go on, else the exit code.
int ParseOptions(int argc, char** argv, Options* o) {
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();  // unknown options are told below, in the tool's words
    bool help = false;
    app.add_flag("--help,-h", help);
    app.add_flag("--comma", o->params.commaDelimited);
    app.add_flag("--list-definitions", o->listDefinitions);
    // Every valued option keeps what was given, in order: the last counts, --licenses adds up.
    std::map<std::string, std::vector<std::string>> given;
    for (const char* name :
         {"server", "nt", "type", "lines", "date-format", "past", "from", "to", "access", "sort",
          "log", "licenses", "users", "output", "library-dir", "definition", "pdf"})
        app.add_option(std::string("--") + name, given[name])
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch&) {
        // Only a valued option at the end of the line lacks its value.
        return Error(std::string("unknown or incomplete option ") + argv[argc - 1] +
                     " (see --help)");
    } catch (const CLI::ParseError& e) {
        return Error(std::string(e.what()) + " (see --help)");  // a flag given a value it cannot be
    }
    if (help) {
        std::fputs(kHelp, stdout);
        return kWritten;
    }
    if (const std::vector<std::string> extras = app.remaining(); !extras.empty())
        return Error("unknown or incomplete option " + extras.front() + " (see --help)");
    auto last = [&](const char* name, std::string* v) {
        if (given[name].empty()) return false;
        *v = given[name].back();
        return true;
    };
    std::string v;
    if (last("server", &v)) o->server = files::UpperAscii(v);
    if (last("nt", &v)) o->nt = files::UpperAscii(v);
    if (last("type", &v) && !Choose(v,
                                    {{"summary", ReportType::LicenseSummary},
                                     {"detail", ReportType::Detail},
                                     {"license-by-user", ReportType::PerLicenseByUser},
                                     {"per-user", ReportType::PerUser},
                                     {"savings", ReportType::CostSavings}},
                                    &o->params.type))
        return Error("--type must be summary, detail, license-by-user, per-user or savings");
    if (last("lines", &v)) {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (*end || n < 1 || n > 32767) return Error("--lines must be a number from 1 to 32767");
        o->params.linesPerPage = static_cast<int>(n);
    }
    if (last("date-format", &v) && !Choose(v, {{"mdy", false}, {"dmy", true}}, &o->params.dayFirst))
        return Error("--date-format must be mdy or dmy");
    if (last("past", &v)) {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (*end || n < 1 || n > 100000)
            return Error(res::LoadText(res::IDS_REPORT_PERIOD_AT_LEAST));
        o->past = static_cast<int>(n);
    }
    last("from", &o->from);
    last("to", &o->to);
    if (last("access", &v)) {
        o->params.normalAccess = o->params.queuedAccess = o->params.rejectedAccess =
            o->params.purgedAccess = false;
        for (const std::string& kind : SplitList(v)) {
            if (kind == "normal")
                o->params.normalAccess = true;
            else if (kind == "queued")
                o->params.queuedAccess = true;
            else if (kind == "rejected")
                o->params.rejectedAccess = true;
            else if (kind == "purged")
                o->params.purgedAccess = true;
            else
                return Error("--access takes normal, queued, rejected, purged");
        }
        if (!o->params.normalAccess && !o->params.queuedAccess && !o->params.rejectedAccess &&
            !o->params.purgedAccess)
            o->params.normalAccess = true;
    }
    if (last("sort", &v) && !Choose(v,
                                    {{"name", SortKey::Name},
                                     {"elapsed", SortKey::ElapsedTime},
                                     {"executions", SortKey::Executions},
                                     {"queues", SortKey::QueuesRejects},
                                     {"purges", SortKey::Purges},
                                     {"maximum", SortKey::Maximum}},
                                    &o->params.sortKey))
        return Error("--sort must be name, elapsed, executions, queues, purges or maximum");
    if (last("log", &v)) {
        if (v != "all" && (v.find_first_of("/\\:") != std::string::npos || v == ".." || v.empty()))
            return Error("--log names a file of the log directory, or all");
        o->log = v == "all" ? v : files::UpperAscii(v);
    }
    for (const std::string& list : given["licenses"])
        for (auto& name : SplitList(list)) o->licenses.push_back(files::UpperAscii(name));
    if (last("users", &v)) o->users = SplitList(v);
    o->outputGiven = last("output", &o->output);
    last("library-dir", &o->libraryDir);
    last("definition", &o->definition);
    if (!o->definition.empty() || o->listDefinitions) {
        // A saved definition brings its own report, dates and selections.
        if (!o->definition.empty() && o->listDefinitions)
            return Error("--definition and --list-definitions exclude each other");
        if (o->params.commaDelimited) return Error("--comma does not go with a saved definition");
        for (const char* name : {"type", "lines", "date-format", "past", "from", "to", "access",
                                 "sort", "licenses", "users"})
            if (!given[name].empty())
                return Error(std::string("--") + name + " does not go with a saved definition");
    }
    last("pdf", &o->pdf);
    if (!o->pdf.empty() && o->output == "-")
        return Error("--pdf prints the report file: give it with --output PATH, not -");
    ReportParams& p = o->params;
    if (!o->server.empty() && !o->nt.empty()) return Error("--server and --nt exclude each other");
    if (o->past && (!o->from.empty() || !o->to.empty()))
        return Error("--past and --from/--to exclude each other");
    if (o->past) {
        PastDaysRange(o->past, static_cast<std::time_t>(QxClock_Now()), &p.start, &p.end);
    } else {
        ReportDate date;
        if (!o->from.empty()) {
            if (!ParseReportDate(o->from, p.dayFirst, &date))
                return Error(res::LoadText(res::IDS_START_DATE_NOT_COMPLETE));
            p.start = RangeStart(date);
        }
        if (!o->to.empty()) {
            if (!ParseReportDate(o->to, p.dayFirst, &date))
                return Error(res::LoadText(res::IDS_END_DATE_NOT_COMPLETE));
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
        std::snprintf(text, sizeof text, "Registry Connection Failed! [%d]",
                      static_cast<int>(code));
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

// --list-definitions: one line per saved definition, "name<TAB>type" (the type words of --type).
int ListSavedDefinitions(app::ConsoleContext& context) {
    static const char* const kTypeWords[] = {"summary", "detail", "license-by-user", "per-user",
                                             "savings"};
    const std::vector<SavedDefinition> definitions = ListDefinitions(context);
    for (const SavedDefinition& d : definitions)
        std::printf("%s\t%s\n", d.displayName.c_str(),
                    kTypeWords[static_cast<int>(TypeOfNumber(d.typeNumber)) - 1]);
    if (definitions.empty()) {
        std::fprintf(stderr, "quorumix-report: %s\n",
                     res::LoadText(res::IDS_NO_REPORT_DEFINITIONS_FOUND));
        return kNothing;
    }
    return kWritten;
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
            return Error(
                "the NT services library (libqxdll16.so or libqxnt16.so) could not be loaded");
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
    if (!o.server.empty() && files::UpperAscii(state.ServerName) != o.server &&
        !MakeCurrent(context, o.server))
        return Error("the workstation is not logged in to " + o.server + " (qxnet login " +
                     o.server + ")");

    if (o.listDefinitions) return ListSavedDefinitions(context);
    SavedDefinition definition;
    DefinitionValues recalled;
    if (!o.definition.empty()) {
        if (!FindDefinition(context, o.definition, &definition))
            return Error("no report definition " + o.definition + " on " + state.ServerName +
                         " (see --list-definitions)");
        const std::time_t now = static_cast<std::time_t>(QxClock_Now());
        recalled = RecallDefinition(context, definition, now);
        if (const int refused = DefinitionRunParams(recalled, now, &o.params))
            return Error(res::LoadText(refused));
        o.params.definitionName = definition.displayName;
        if (!o.outputGiven) o.output = recalled.outputName;
    }

    std::string choice = o.log == "all" ? res::LoadText(res::IDS_ALL_METER_FILES_SELECTED) : o.log;
    ReportSession session(context, choice);
    ReportItems items = session.GatherItems();
    ReportParams& p = o.params;
    p.serverName = state.ServerName;
    p.requestedBy = session.RequestingUser();
    p.printDate = static_cast<std::time_t>(QxClock_Now());
    if (!o.definition.empty()) {
        SelectDefinitionMembers(context, definition, recalled, &items);
    } else {
        p.allLicenses = o.licenses.empty();
        p.allUsers = o.users.empty();
    }
    for (const std::string& name : o.licenses) {
        bool found = false;
        for (auto& item : items.licenses)
            if (item.name == name) item.selected = found = true;
        if (!found) return Error("no license profile " + name + " on " + state.ServerName);
    }
    for (const std::string& name : o.users) {
        bool found = false;
        for (auto& item : items.users)
            if (item.name == name || files::UpperAscii(item.name) == files::UpperAscii(name))
                item.selected = found = true;
        if (!found) return Error("no user " + name + " on " + state.ServerName);
    }

    FileReportOutput output;
    if (o.output == "-") {
        output.UseStandardOutput();
    } else {
        std::string error;
        if (!output.Create(o.output, &error))
            return Error(std::string(res::LoadText(res::IDS_OUTPUT_FILE_CANNOT_OPENED)) + " " +
                         error);
    }
    NoWindowProgress progress(boxes);
    std::vector<LogFile> files;
    RunScanHost collectHost(progress, false, 1);
    if (!session.CollectFiles(collectHost, &files)) return kError;
    StoreReportEnvironment environment(context);
    // The per-license-by-user report prints a title for each selected license: only lines
    // beyond those titles are something to report.
    uint64_t titles = 0;
    if (p.type == ReportType::PerLicenseByUser)
        for (const auto& item : items.licenses) titles += p.allLicenses || item.selected;
    ReportRun run(p, items, output, environment, progress, session.Server());
    ReportRunResult result = RunReport(run, files);
    output.Close();
    if (result.status == kScanStoppedByDamage && o.output != "-") {
        std::error_code ignored;
        std::filesystem::remove(o.output, ignored);  // a report cut short is not kept
    }
    if (result.status != 0) return kError;
    if (!result.printed || run.Printed() <= titles) {
        std::fprintf(stderr, "quorumix-report: %s\n",
                     res::LoadText(res::IDS_NOTHING_FOUND_TO_REPORT));
        return kNothing;
    }
    std::string error;
    if (!o.pdf.empty() && !WriteReportPdf(o.output, o.pdf, &error)) return Error(error);
    return kWritten;
}

}  // namespace
}  // namespace qx::app::report_tool

int main(int argc, char** argv) { return qx::app::report_tool::Run(argc, argv); }
