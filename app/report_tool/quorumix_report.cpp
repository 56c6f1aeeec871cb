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

// Option names, accepted words and defaults are repeated here by hand, so a change in Options or
// ParseOptions must be made in this text too.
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
constexpr int kGoOn = -1;  // what a step answers when the program goes on

// Answers the exit code so that a caller can report and leave in one return statement.
int Error(const std::string& text) {
    std::fprintf(stderr, "quorumix-report: %s\n", text.c_str());
    return kError;
}

// Takes the place of the message boxes for the libraries and the engine. Each text goes to
// standard error and is answered with Ok at once, so a scheduled run never waits for a person.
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

// Lets the engine run to its end, as Cancelled is never true. It keeps a reference to the boxes,
// which must therefore outlive it.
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
    // Words are compared exactly, including case.
    for (const auto& [word, choice] : choices)
        if (text == word) {
            *value = choice;
            return true;
        }
    // The value is left untouched here, so a default set earlier survives an unknown word.
    return false;
}

// Empty items are dropped, while order and repeats are kept: "A,,B," gives A and B, and an empty
// text gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    // The position may equal the size after a trailing comma. For "A," it reaches 2, where find
    // and substr are still allowed and yield an empty item that is dropped.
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

// The initial values are the defaults for options that are not given. Params goes on to the
// engine; the rest steers Run.
struct Options {
    ReportParams params;
    std::string server, nt, output = "SORTRPT.001", log = "METER.LOG", libraryDir, pdf;
    std::string from, to;
    // Zero means that --past was not given, since the parser accepts only 1 and above.
    int past = 0;
    std::vector<std::string> licenses, users;
    std::string definition;        // --definition NAME
    bool listDefinitions = false;  // --list-definitions
    // Needed because output has a default: a saved definition may replace the file name only when
    // the user gave none.
    bool outputGiven = false;
};

// The command line as CLI11 splits it: every valued option keeps what was given, in order (the
// last counts, --licenses adds up).
struct GivenOptions {
    bool help = false;
    std::map<std::string, std::vector<std::string>> values;

    bool Given(const char* name) const { return !values.at(name).empty(); }
    const std::vector<std::string>& All(const char* name) const { return values.at(name); }
    // The last value of `name` into *v; false when the option was not given.
    bool Last(const char* name, std::string* v) const {
        if (!Given(name)) return false;
        *v = values.at(name).back();
        return true;
    }
};

// Splits the command line; the flags go straight into the options. Answers kGoOn, else the exit
// code: the help text printed, or an unknown or incomplete option told in the tool's words.
int SplitCommandLine(int argc, char** argv, Options* o, GivenOptions* given) {
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();  // unknown options are told below, in the tool's words
    app.add_flag("--help,-h", given->help);
    app.add_flag("--comma", o->params.commaDelimited);
    app.add_flag("--list-definitions", o->listDefinitions);
    for (const char* name :
         {"server", "nt", "type", "lines", "date-format", "past", "from", "to", "access", "sort",
          "log", "licenses", "users", "output", "library-dir", "definition", "pdf"})
        app.add_option(std::string("--") + name, given->values[name])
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
    if (given->help) {
        std::fputs(kHelp, stdout);
        return kWritten;
    }
    if (const std::vector<std::string> extras = app.remaining(); !extras.empty())
        return Error("unknown or incomplete option " + extras.front() + " (see --help)");
    return kGoOn;
}

// A whole number from `least` to `most`; false for anything else.
bool ParseNumber(const std::string& text, long least, long most, int* value) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (*end || n < least || n > most) return false;
    *value = static_cast<int>(n);
    return true;
}

// --access: the kinds of access the detail report shows (none named: normal access).
bool ChooseAccess(const std::string& text, ReportParams* p) {
    p->normalAccess = p->queuedAccess = p->rejectedAccess = p->purgedAccess = false;
    for (const std::string& kind : SplitList(text)) {
        if (kind == "normal")
            p->normalAccess = true;
        else if (kind == "queued")
            p->queuedAccess = true;
        else if (kind == "rejected")
            p->rejectedAccess = true;
        else if (kind == "purged")
            p->purgedAccess = true;
        else
            return false;
    }
    if (!p->normalAccess && !p->queuedAccess && !p->rejectedAccess && !p->purgedAccess)
        p->normalAccess = true;
    return true;
}

// --log: "all", or a file of the log directory (no path).
bool ChooseLog(const std::string& text, std::string* log) {
    if (text != "all" &&
        (text.find_first_of("/\\:") != std::string::npos || text == ".." || text.empty()))
        return false;
    *log = text == "all" ? text : files::UpperAscii(text);
    return true;
}

// What is reported and how: type, page length, date format, period, access and order.
int TakeReportForm(const GivenOptions& given, Options* o) {
    std::string v;
    if (given.Last("type", &v) && !Choose(v,
                                          {{"summary", ReportType::LicenseSummary},
                                           {"detail", ReportType::Detail},
                                           {"license-by-user", ReportType::PerLicenseByUser},
                                           {"per-user", ReportType::PerUser},
                                           {"savings", ReportType::CostSavings}},
                                          &o->params.type))
        return Error("--type must be summary, detail, license-by-user, per-user or savings");
    if (given.Last("lines", &v) && !ParseNumber(v, 1, 32767, &o->params.linesPerPage))
        return Error("--lines must be a number from 1 to 32767");
    if (given.Last("date-format", &v) &&
        !Choose(v, {{"mdy", false}, {"dmy", true}}, &o->params.dayFirst))
        return Error("--date-format must be mdy or dmy");
    if (given.Last("past", &v) && !ParseNumber(v, 1, 100000, &o->past))
        return Error(res::LoadText(res::IDS_REPORT_PERIOD_AT_LEAST));
    given.Last("from", &o->from);
    given.Last("to", &o->to);
    if (given.Last("access", &v) && !ChooseAccess(v, &o->params))
        return Error("--access takes normal, queued, rejected, purged");
    if (given.Last("sort", &v) && !Choose(v,
                                          {{"name", SortKey::Name},
                                           {"elapsed", SortKey::ElapsedTime},
                                           {"executions", SortKey::Executions},
                                           {"queues", SortKey::QueuesRejects},
                                           {"purges", SortKey::Purges},
                                           {"maximum", SortKey::Maximum}},
                                          &o->params.sortKey))
        return Error("--sort must be name, elapsed, executions, queues, purges or maximum");
    return kGoOn;
}

// The values of the options, each checked in the order of the help text.
int TakeValues(const GivenOptions& given, Options* o) {
    std::string v;
    if (given.Last("server", &v)) o->server = files::UpperAscii(v);
    if (given.Last("nt", &v)) o->nt = files::UpperAscii(v);
    if (int code = TakeReportForm(given, o); code != kGoOn) return code;
    if (given.Last("log", &v) && !ChooseLog(v, &o->log))
        return Error("--log names a file of the log directory, or all");
    for (const std::string& list : given.All("licenses"))
        for (auto& name : SplitList(list)) o->licenses.push_back(files::UpperAscii(name));
    if (given.Last("users", &v)) o->users = SplitList(v);
    o->outputGiven = given.Last("output", &o->output);
    given.Last("library-dir", &o->libraryDir);
    given.Last("definition", &o->definition);
    given.Last("pdf", &o->pdf);
    return kGoOn;
}

// The options that exclude each other.
int CheckCombinations(const GivenOptions& given, const Options& o) {
    if (!o.definition.empty() || o.listDefinitions) {
        // A saved definition brings its own report, dates and selections.
        if (!o.definition.empty() && o.listDefinitions)
            return Error("--definition and --list-definitions exclude each other");
        if (o.params.commaDelimited) return Error("--comma does not go with a saved definition");
        for (const char* name : {"type", "lines", "date-format", "past", "from", "to", "access",
                                 "sort", "licenses", "users"})
            if (given.Given(name))
                return Error(std::string("--") + name + " does not go with a saved definition");
    }
    if (!o.pdf.empty() && o.output == "-")
        return Error("--pdf prints the report file: give it with --output PATH, not -");
    if (!o.server.empty() && !o.nt.empty()) return Error("--server and --nt exclude each other");
    if (o.past && (!o.from.empty() || !o.to.empty()))
        return Error("--past and --from/--to exclude each other");
    return kGoOn;
}

// The report's dates: the past N days up to now, or --from and --to in the date format.
int SetReportDates(Options* o) {
    ReportParams& p = o->params;
    if (o->past) {
        PastDaysRange(o->past, static_cast<std::time_t>(QxClock_Now()), &p.start, &p.end);
        return kGoOn;
    }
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
    return kGoOn;
}

// Parses the command line (CLI11 splits it; the values are checked here, and the help text is
// the tool's own); answers kGoOn to go on, else the exit code.
int ParseOptions(int argc, char** argv, Options* o) {
    GivenOptions given;
    if (int code = SplitCommandLine(argc, argv, o, &given); code != kGoOn) return code;
    if (int code = TakeValues(given, o); code != kGoOn) return code;
    if (int code = CheckCombinations(given, *o); code != kGoOn) return code;
    return SetReportDates(o);
}

// Makes --server the current server: a connection the workstation already has to it.
bool MakeCurrent(net::ConsoleContext& context, const std::string& server) {
    const net::NetWareEntries& nw = context.nw();
    uint16_t list[64] = {}, count = 0;
    nw.NW_GetConnectionList(0, list, 64, &count);
    for (uint16_t i = 0; i < count && i < 64; ++i) {
        char name[net::kObjectNameField] = {};
        if (nw.NW_GetFileServerName(list[i], name) != 0) continue;
        if (files::UpperAscii(name) != server) continue;
        state::AppState& s = context.state();
        s.CurrentConnection = list[i];
        s.ServerName = server;
        s.Caption = state::NetWareCaption(server);
        console::startup::DetermineServerKind(context);
        uint8_t major = 99, minor = 99, revision = 99;
        nw.NW_GetRequesterVersion(&major, &minor, &revision);
        s.UncPathsNeeded = major != 3 || s.CurrentConnection > 100;
        return true;
    }
    return false;
}

// Makes the NT server current through the NT services library, as the server dialog does.
bool MakeNtCurrent(net::ConsoleContext& context, const std::string& server, std::string* error) {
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
    state::AppState& s = context.state();
    s.IsNT = s.HasSupervisorRights = true;
    s.IsNDS = s.NdsNotAuthenticated = false;
    s.ServerName = server;
    s.Caption = state::NtCaption(server);
    char logon[64] = {};
    std::strncpy(logon + 1, "LOGON", sizeof logon - 2);
    if (context.nt().REG_Init(logon) == 0) {
        logon[sizeof logon - 1] = '\0';
        s.NtLoginName = logon;
    }
    console::startup::DetermineServerKind(context);
    return true;
}

// --list-definitions: one line per saved definition, "name<TAB>type" (the type words of --type).
int ListSavedDefinitions(net::ConsoleContext& context) {
    static const char* const kTypeWords[] = {"summary", "detail", "license-by-user", "per-user",
                                             "savings"};
    const std::vector<session::SavedDefinition> definitions = session::ListDefinitions(context);
    for (const session::SavedDefinition& d : definitions)
        std::printf("%s\t%s\n", d.displayName.c_str(),
                    kTypeWords[static_cast<int>(TypeOfNumber(d.typeNumber)) - 1]);
    if (definitions.empty()) {
        std::fprintf(stderr, "quorumix-report: %s\n",
                     res::LoadText(res::IDS_NO_REPORT_DEFINITIONS_FOUND));
        return kNothing;
    }
    return kWritten;
}

// --nt NAME: the NT server made current through the NT services library.
int StartOnNtServer(net::ConsoleContext& context, const std::string& server) {
    if (!context.libraries().NtLoaded())
        return Error("the NT services library (libqxdll16.so or libqxnt16.so) could not be loaded");
    state::AppState& state = context.state();
    state.NtLibraryIsNtVariant = context.libraries().NtLibraryIsNtVariant();
    if (context.libraries().NetWareLoaded())
        context.nw().NW_GetDefaultConnectionID(&state.DefaultNetWareConnection);
    std::string error;
    if (!MakeNtCurrent(context, server, &error)) return Error(server + ": " + error);
    return kGoOn;
}

// The workstation's default connection as the current server, set up as the console sets it up.
int StartOnDefaultConnection(net::ConsoleContext& context) {
    if (!context.libraries().NetWareLoaded())
        return Error("the NetWare services library (libqxnw.so) could not be loaded");
    state::AppState& state = context.state();
    if (context.nw().NW_GetDefaultConnectionID(&state.CurrentConnection) != 0 ||
        state.CurrentConnection == 0)
        return Error(res::LoadText(res::IDS_QUORUMIX_UNABLE_GET_DEFAULT) +
                     std::string(" (log the workstation in with qxnet login)"));
    console::startup::InitialServerSetUp(context);
    return kGoOn;
}

// Loads the service libraries and makes the report's server current: --nt NAME, else the default
// connection and then --server NAME, a server the workstation is logged in to.
int StartOnServer(net::ConsoleContext& context, const Options& o, StderrBoxes& boxes) {
    context.libraries().Load(o.libraryDir.empty() ? net::LibraryDirectory() : o.libraryDir, boxes);
    const int started =
        o.nt.empty() ? StartOnDefaultConnection(context) : StartOnNtServer(context, o.nt);
    if (started != kGoOn) return started;
    if (!o.server.empty() && files::UpperAscii(context.state().ServerName) != o.server &&
        !MakeCurrent(context, o.server))
        return Error("the workstation is not logged in to " + o.server + " (qxnet login " +
                     o.server + ")");
    return kGoOn;
}

// --definition NAME: the saved definition recalled as the console recalls it, its dates moved
// by the time since it was saved, and its output file unless --output names one.
int RecallSavedDefinition(net::ConsoleContext& context, Options* o,
                          session::SavedDefinition* definition, DefinitionValues* recalled) {
    if (!session::FindDefinition(context, o->definition, definition))
        return Error("no report definition " + o->definition + " on " + context.state().ServerName +
                     " (see --list-definitions)");
    const std::time_t now = static_cast<std::time_t>(QxClock_Now());
    *recalled = RecallDefinition(context, *definition, now);
    if (const int refused = DefinitionRunParams(*recalled, now, &o->params))
        return Error(res::LoadText(refused));
    o->params.definitionName = definition->displayName;
    if (!o->outputGiven) o->output = recalled->outputName;
    return kGoOn;
}

// Selects the items named by --licenses and --users; a name the server does not have is an
// error (user names match in any case).
int SelectNamedItems(const Options& o, const std::string& serverName, ReportItems* items) {
    for (const std::string& name : o.licenses) {
        bool found = false;
        for (auto& item : items->licenses)
            if (item.name == name) item.selected = found = true;
        if (!found) return Error("no license profile " + name + " on " + serverName);
    }
    for (const std::string& name : o.users) {
        bool found = false;
        for (auto& item : items->users)
            if (item.name == name || files::UpperAscii(item.name) == files::UpperAscii(name))
                item.selected = found = true;
        if (!found) return Error("no user " + name + " on " + serverName);
    }
    return kGoOn;
}

// The report file: --output PATH, or standard output for -.
int OpenOutput(const std::string& path, FileReportOutput* output) {
    if (path == "-") {
        output->UseStandardOutput();
        return kGoOn;
    }
    std::string error;
    if (!output->Create(path, &error))
        return Error(std::string(res::LoadText(res::IDS_OUTPUT_FILE_CANNOT_OPENED)) + " " + error);
    return kGoOn;
}

// The per-license-by-user report prints a title for each selected license: only lines beyond
// those titles are something to report.
uint64_t LicenseTitles(const ReportParams& p, const ReportItems& items) {
    uint64_t titles = 0;
    if (p.type == ReportType::PerLicenseByUser)
        for (const auto& item : items.licenses) titles += p.allLicenses || item.selected;
    return titles;
}

// Runs the engine over the log files of the session's choice into the report file; a report
// cut short by damage is not kept. Then --pdf prints the file.
int WriteReport(net::ConsoleContext& context, session::ReportSession& session, ReportItems& items,
                const Options& o, StderrBoxes& boxes) {
    FileReportOutput output;
    if (int code = OpenOutput(o.output, &output); code != kGoOn) return code;
    NoWindowProgress progress(boxes);
    std::vector<LogFile> files;
    RunScanHost collectHost(progress, false, 1);
    if (!session.CollectFiles(collectHost, &files)) return kError;
    session::StoreReportEnvironment environment(context);
    const uint64_t titles = LicenseTitles(o.params, items);
    ReportRun run(o.params, items, output, environment, progress, session.Server());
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

// The program: the options, the server, a saved definition when one is named, the items the
// report covers, then the report written.
int Run(int argc, char** argv) {
    Options o;
    if (int code = ParseOptions(argc, argv, &o); code != kGoOn) return code;

    StderrBoxes boxes;
    QuietHooks hooks;
    net::ConsoleContext context(boxes, hooks);
    if (int code = StartOnServer(context, o, boxes); code != kGoOn) return code;
    if (o.listDefinitions) return ListSavedDefinitions(context);
    session::SavedDefinition definition;
    DefinitionValues recalled;
    if (!o.definition.empty()) {
        if (int code = RecallSavedDefinition(context, &o, &definition, &recalled); code != kGoOn)
            return code;
    }

    std::string choice = o.log == "all" ? res::LoadText(res::IDS_ALL_METER_FILES_SELECTED) : o.log;
    session::ReportSession session(context, choice);
    ReportItems items = session.GatherItems();
    ReportParams& p = o.params;
    p.serverName = context.state().ServerName;
    p.requestedBy = session.RequestingUser();
    p.printDate = static_cast<std::time_t>(QxClock_Now());
    if (!o.definition.empty()) {
        session::SelectDefinitionMembers(context, definition, recalled, &items);
    } else {
        p.allLicenses = o.licenses.empty();
        p.allUsers = o.users.empty();
    }
    if (int code = SelectNamedItems(o, context.state().ServerName, &items); code != kGoOn)
        return code;
    return WriteReport(context, session, items, o, boxes);
}

}  // namespace
}  // namespace qx::app::report_tool

int main(int argc, char** argv) { return qx::app::report_tool::Run(argc, argv); }
