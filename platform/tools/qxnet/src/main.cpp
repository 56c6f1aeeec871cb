// qxnet — the network tool: creates networks, logs the workstation in, shows and seeds servers.
// CLI11 splits the command line: the global --network before the command word (and after it),
// then each command's own options (command_line.h). The help texts are qxnet's own.
#include <CLI/CLI.hpp>

#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"

namespace {

using qx::tools::qxnet::Invocation;

// One row of the command table: Find selects it by its words, and main calls run and hands its
// result back as the exit status.
struct Command {
    // One or two words, each compared whole with an argument, so "user" alone does not select
    // "user add".
    std::vector<std::string> words;
    // Written without the leading "qxnet", which PrintOverview, PrintHelp and the usage error in
    // main put before it.
    const char* usage;
    // Breaks its own lines but has no newline at the end, since PrintHelp adds that one.
    const char* help;
    int (*run)(const Invocation&);
};

// The overview lists the rows in this order. Find takes the first row that matches, so the order
// has no effect on the choice as long as no row's words are the beginning of another's.
const Command kCommands[] = {
    {{"init"},
     "init DIR [--server NAME[:KIND[:NETWORK]]]...",
     "Creates a new network in DIR with empty directories: each server has only SUPERVISOR\n"
     "(no password), EVERYONE and the file server objects. KIND is NW2, NW3 (default), NW4 or NT;\n"
     "NETWORK the IPX network number in hexadecimal. Without --server the network has one\n"
     "NetWare 3 server, ALPHA.",
     qx::tools::qxnet::InitCommand},
    {{"demo"},
     "demo DIR [--seed N] [--no-logs]",
     "Creates the demo network in DIR: ALPHA (NetWare 3), BRAVO (NetWare 4), CHARLIE (Windows NT)\n"
     "and DELTA (NetWare 3, without the metering service); SUPERVISOR without a password on each;\n"
     "users and groups with memberships drawn from the seed (default 1), so the same seed gives\n"
     "the same network; the METER.LOG directory SYS:\\SYSTEM\\QXLOG on each server, named by\n"
     "METER_PATH of the administration object QUORUMIX_ADMIN, holding four months of METER.LOG\n"
     "and archives for a few license profiles on each server (--no-logs: no profiles, no logs).\n"
     "The workstation stays logged on to CHARLIE as ADMINISTRATOR (no password).",
     qx::tools::qxnet::DemoCommand},
    {{"login"},
     "login SERVER USER [--password-stdin]",
     "Attaches to SERVER and logs in as USER, then makes that connection the workstation's\n"
     "default connection for later processes (a session ticket; no password is stored). On a\n"
     "Windows NT server it logs the workstation on instead: later processes open that server's\n"
     "registry as USER (a ticket of its own). The password is asked for without echo, or read\n"
     "as one line of standard input.",
     qx::tools::qxnet::LoginCommand},
    {{"logout"},
     "logout",
     "Ends the workstation's session: the session tickets (NetWare login, NT logon) are revoked\n"
     "and removed.",
     qx::tools::qxnet::LogoutCommand},
    {{"servers"},
     "servers",
     "Lists the servers of the network: name, kind, IPX network number, whether the metering\n"
     "service is loaded.",
     qx::tools::qxnet::ServersCommand},
    {{"connections"},
     "connections SERVER",
     "Lists the connections of SERVER: station, who is logged in there, since when. Needs a\n"
     "login to SERVER (qxnet login SERVER USER).",
     qx::tools::qxnet::ConnectionsCommand},
    {{"user", "add"},
     "user add SERVER NAME [--password-stdin]",
     "Creates the user NAME on SERVER and makes it a member of EVERYONE. With --password-stdin\n"
     "its password is read from standard input, else it has none. Needs supervisor rights: log\n"
     "in to SERVER first (qxnet login SERVER SUPERVISOR).",
     qx::tools::qxnet::UserAddCommand},
    {{"group", "add"},
     "group add SERVER NAME",
     "Creates the group NAME on SERVER. Needs supervisor rights.",
     qx::tools::qxnet::GroupAddCommand},
    {{"member", "add"},
     "member add SERVER GROUP USER",
     "Makes USER a member of GROUP on SERVER (GROUP_MEMBERS and GROUPS_I'M_IN). Needs\n"
     "supervisor rights.",
     qx::tools::qxnet::MemberAddCommand},
    {{"bindery", "dump"},
     "bindery dump SERVER [OBJECT]",
     "Shows the objects of SERVER (or those matching OBJECT, wildcards * and ?): ID, type, flags,\n"
     "security, and every property with its flags, security and segments in hexadecimal, as\n"
     "far as the workstation's connection may read them.",
     qx::tools::qxnet::BinderyDumpCommand},
    {{"run"},
     "run SERVER USER PROGRAM [--hold SECONDS] [--password-stdin]",
     "Runs the metered program PROGRAM (a path on the server, e.g. SYS:\\APPS\\WP\\WP.EXE) at a\n"
     "station of SERVER as USER: the workstation's login when it is to SERVER as USER (qxnet\n"
     "login), else a login of its own with the password asked for without echo or read as one\n"
     "line of standard input. The metering service grants the license whose files name the\n"
     "program, queues the request (qxnet waits until it is granted or its hold time is over) or\n"
     "refuses it. The program then runs for SECONDS (without --hold until interrupted) and its\n"
     "license is released. The station's messages are shown as they arrive. Exit status 3 when\n"
     "the license was refused. On a Windows NT server the station is the workstation's logon\n"
     "there (qxnet login SERVER USER), else a logon of this run alone; paths have at most 75\n"
     "characters there.",
     qx::tools::qxnet::RunCommand},
    {{"workload"},
     "workload SERVER --users N --minutes M [--seed S] [--pace SECONDS] [--program PATH]...\n"
     "      [--password-stdin | --password-file FILE]",
     "Runs N stations on SERVER for M minutes (1 to 1440; N 1 to 1000), each logged in (on an\n"
     "NT server: logged on) as one of the server's users in turn, starting programs at random\n"
     "(the demo's programs, or each --program PATH): a station starts a program every SECONDS\n"
     "(default 20) on average, runs it when its license is granted, waits in the queue when it\n"
     "is queued, and is refused when it is refused, as the license profiles decide. The same\n"
     "seed (default 1) gives the same users, starts and programs. The users' password is asked\n"
     "for once without echo, or read as one line of standard input or from the first line of\n"
     "FILE (readable by its owner alone); the demo's users have none. At the end of the time,\n"
     "on SIGINT or on SIGTERM every use ends and every station is logged out; then the counts\n"
     "and the service's answer times are printed. Needs a login to SERVER that may list its\n"
     "users (qxnet login SERVER SUPERVISOR).",
     qx::tools::qxnet::WorkloadCommand},
    {{"messages"},
     "messages SERVER [--station N]",
     "Shows the broadcast messages received by the stations of SERVER where the workstation's\n"
     "user is logged in now (qxnet login SERVER USER), or by station N.",
     qx::tools::qxnet::MessagesCommand},
    {{"log"},
     "log ...",
     "The METER.LOG tools (generating workloads, damaging files for tests); see qxnet log --help.",
     qx::tools::qxnet::LogCommand},
};

// The caller picks the stream: main uses standard output when the overview was asked for, and
// standard error when it goes with a missing or unknown command.
void PrintOverview(std::ostream& out) {
    out << "usage: qxnet [--network DIR] COMMAND [ARGS]\n\n"
           "The network directory comes from --network DIR, else $QX_NETWORK, else the requester\n"
           "configuration ($QX_REQUESTER or ~/.config/quorumix/requester.conf).\n\ncommands:\n";
    for (const Command& c : kCommands) out << "  qxnet " << c.usage << '\n';
    out << "\nqxnet COMMAND --help explains one command.\n";
}

void PrintHelp(const Command& c, std::ostream& out) {
    out << "usage: qxnet " << c.usage << "\n\n" << c.help << '\n';
}

// The options qxnet itself takes, around the command's: --network DIR and --help. Before the
// command word they end at the first word that is not one of them (`atCommand`); after it they
// are taken out wherever they are and the rest is left for the command. Throws UsageError.
struct GlobalOptions {
    // Stays empty when the option was not given, so that main can keep a value found before the
    // command word.
    std::optional<std::string> networkDir;
    bool help = false;
    // What was not taken, in the order it was typed.
    std::vector<std::string> rest;
};

// Called twice by main. For "--network D login ALPHA BOB --help" the first call (atCommand true)
// takes D and leaves "login ALPHA BOB --help"; the second, on what follows the command word, takes
// --help and leaves "ALPHA BOB".
GlobalOptions ParseGlobalOptions(const std::vector<std::string>& args, bool atCommand) {
    CLI::App app;
    // Removes CLI11's built-in help flag, which would end the parse with an exception. The flag
    // added below merely sets a bool, and main decides which text to print.
    app.set_help_flag();
    // With prefix_command everything from the first unknown word on is left alone, so a command's
    // own options are not looked at yet. With allow_extras the parse goes on past unknown words
    // and collects them. Without either, CLI11 would throw on the command word itself.
    if (atCommand)
        app.prefix_command();
    else
        app.allow_extras();
    std::string network;
    bool help = false;
    // A repeated --network is not an error: the last one counts.
    app.add_option("--network", network)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--help,-h", help);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        // ArgumentMismatch derives from ParseError, so this handler has to stand before the
        // general one to be reached. A --network at the end of the line, with no value after it,
        // leads here.
        throw qx::tools::qxnet::UsageError{"option --network needs a value"};
    } catch (const CLI::ParseError& e) {
        throw qx::tools::qxnet::UsageError{e.what()};
    }
    GlobalOptions out;
    // The count tells an option that was given from one that was not; the string alone would be
    // empty in both cases if an empty value was passed.
    if (app.count("--network")) out.networkDir = network;
    out.help = help;
    // Unlike the input of parse, the remaining words come back first to last.
    out.rest = app.remaining();
    return out;
}

// Finds the command whose words start args; nullptr when none does.
const Command* Find(const std::vector<std::string>& args) {
    for (const Command& c : kCommands) {
        // Keeps the loop below from indexing past the end of args: "user" without a second word is
        // skipped for "user add" and ends as an unknown command.
        if (args.size() < c.words.size()) continue;
        bool match = true;
        for (size_t i = 0; i < c.words.size(); ++i) match = match && args[i] == c.words[i];
        if (match) return &c;
    }
    return nullptr;
}

}  // namespace

// Works in two stages: the global options and the command word are settled first, then the command
// runs inside a try block that turns exceptions into exit statuses. Status 2 stands for a wrong
// command line, 1 for a command that failed; other values come from the command itself.
int main(int argc, char** argv) {
    Invocation in;
    std::vector<std::string> args;
    try {
        // The program name in argv[0] is left out, so the first element is either a global option
        // or the command word.
        GlobalOptions global =
            ParseGlobalOptions(std::vector<std::string>(argv + 1, argv + argc), true);
        in.networkDir = global.networkDir;
        args = global.rest;
        // The parse has taken --help out of the words, so it is put back in front. "qxnet --help
        // login" thus becomes "--help login" and gives the overview, whereas "qxnet login --help"
        // explains login.
        if (global.help) args.insert(args.begin(), "--help");
    } catch (const qx::tools::qxnet::UsageError& e) {
        std::cerr << "qxnet: " << e.message << '\n';
        return 2;
    }
    // An empty command line gets the same text as a request for help, but on standard error and
    // with status 2. The empty test must come first, since the others read args[0].
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintOverview(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    const Command* command = Find(args);
    if (!command) {
        // Up to two words are shown because a command may have two: "user remove" is more telling
        // than "user" alone.
        std::cerr << "qxnet: unknown command '" << args[0]
                  << (args.size() > 1 ? " " + args[1] : std::string()) << "'\n\n";
        PrintOverview(std::cerr);
        return 2;
    }
    // Drops the command's own words: of "user add ALPHA BOB" two are removed and ALPHA and BOB
    // stay.
    in.args.assign(args.begin() + static_cast<long>(command->words.size()), args.end());
    try {
        // The log tools take their arguments as they are; the other commands see --network and
        // --help wherever they stand after the command.
        if (command->run != qx::tools::qxnet::LogCommand) {
            // The --network and --help found here are removed from the arguments, so these
            // commands do not have to know them.
            GlobalOptions after = ParseGlobalOptions(in.args, false);
            if (after.help) {
                PrintHelp(*command, std::cout);
                return 0;
            }
            // A directory named after the command wins over one named before it. Without one, the
            // earlier value stands, and if that is empty too, RequesterFor loads the requester
            // configuration.
            if (after.networkDir) in.networkDir = after.networkDir;
            in.args = after.rest;
        }
        return command->run(in);
    } catch (const qx::tools::qxnet::UsageError& e) {
        // Only this handler repeats the command's usage line, since the mistake lies in how the
        // command was written; the two below print the message alone.
        std::cerr << "qxnet: " << e.message << "\nusage: qxnet " << command->usage << '\n';
        return 2;
    } catch (const qx::tools::qxnet::CommandError& e) {
        std::cerr << "qxnet: " << e.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "qxnet: " << e.what() << '\n';
        return 1;
    }
}
