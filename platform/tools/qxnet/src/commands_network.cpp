// qxnet init / demo / servers / connections.
#include <cstdio>
#include <ctime>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "demo_metering.h"
#include "demo_network.h"
#include "network/network_admin.h"
#include "network_access.h"

namespace qx::tools::qxnet {
namespace {

// "NAME[:KIND[:NETWORK]]"
net::ServerDescription ParseServerOption(const std::string& text, uint32_t defaultNetwork) {
    // Splits at the colons, then fills in what is left out: "BRAVO" is a NetWare 3 server on
    // defaultNetwork, while "BRAVO:NT:1F" is an NT server on network 0x1F.
    net::ServerDescription s;
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        size_t colon = text.find(':', from);
        // For the last part colon is npos, and substr cuts the oversized length at the end of the
        // text. Empty parts are kept, so ":NT" has an empty name and is refused below.
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    if (parts.size() > 3 || parts[0].empty()) throw UsageError{"bad --server " + text};
    s.name = Upper(parts[0]);
    s.kind = net::ServerKind::NetWare3;
    if (parts.size() >= 2 && !net::ParseServerKind(Upper(parts[1]), &s.kind))
        throw UsageError{"unknown server kind " + parts[1] + " (NW2, NW3, NW4 or NT)"};
    s.networkNumber = defaultNetwork;
    if (parts.size() == 3) {
        char* end = nullptr;
        unsigned long n = std::strtoul(parts[2].c_str(), &end, 16);
        // strtoul accepts an empty text as 0 and stops quietly at a bad digit, hence the tests on
        // the text and on *end: "1G" stops at G and is refused. The range is checked on the
        // unsigned long, before the cast to 32 bits could drop high bits.
        if (parts[2].empty() || *end != '\0' || n == 0 || n > 0xFFFFFFFEul)
            throw UsageError{"bad network number " + parts[2] + " (hexadecimal, 1 to FFFFFFFE)"};
        s.networkNumber = static_cast<uint32_t>(n);
    }
    return s;
}

std::string Hex8(uint32_t n) {
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", n);
    return text;
}

std::string TimeText(int64_t t) {
    // Zero is shown as a dash rather than as a date in 1970. Other times are given in the
    // workstation's local time zone, 19 characters long to fit the LOGIN TIME column.
    if (t == 0) return "-";
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

}  // namespace

int InitCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {"server"});
    cl.ExpectPositional(1, 1);
    // --server may be repeated: every occurrence is a server.
    net::NetworkDescription description;
    // The default network number follows the server's position, counted before it is added: the
    // first gets 0A000001, the second 0A000002. A server with an explicit number still takes up
    // its position, so the third default is 0A000003 either way.
    for (const std::string& value : cl.Values("server"))
        description.servers.push_back(ParseServerOption(
            value, 0x0A000001u + static_cast<uint32_t>(description.servers.size())));
    // With no --server at all the network gets a single NetWare 3 server, ALPHA.
    if (description.servers.empty())
        description.servers.push_back(ParseServerOption("ALPHA", 0x0A000001));
    std::string error;
    if (!net::CreateNetwork(cl.Positional()[0], description, "", &error))
        throw CommandError{"cannot create the network: " + error};
    std::cout << "Created the network " << cl.Positional()[0] << " with "
              << description.servers.size() << " server(s).\n";
    return 0;
}

int DemoCommand(const Invocation& in) {
    CommandLine cl(in.args, {"no-logs"}, {"seed"});
    cl.ExpectPositional(1, 1);
    uint32_t seed = 1;
    if (auto text = cl.Value("seed")) {
        char* end = nullptr;
        unsigned long n = std::strtoul(text->c_str(), &end, 10);
        // The whole text must be a decimal number that fits 32 bits; "12x" leaves end at the x and
        // is refused.
        if (text->empty() || *end != '\0' || n > 0xFFFFFFFFul)
            throw UsageError{"bad seed " + *text};
        seed = static_cast<uint32_t>(n);
    }
    // One plan serves both the building and the summary printed below, so the table shows what was
    // asked for without reading the network back.
    DemoPlan plan = PlanDemoNetwork(seed);
    BuildDemoNetwork(cl.Positional()[0], plan);
    if (!cl.Has("no-logs")) {
        // When the log tools are not built in, GenerateDemoLogs warns and still answers true, so
        // the demo is completed without logs. --no-logs skips the metering of the demo programs as
        // well.
        if (!GenerateDemoLogs(cl.Positional()[0], seed))
            throw CommandError{"cannot write the demo's METER.LOG files"};
        MeterDemoPrograms(cl.Positional()[0]);
    }
    std::cout << "Created the demo network " << cl.Positional()[0] << " (seed " << seed << "):\n";
    // plan.servers and plan.description.servers are read with the same index, so both must list
    // the servers in the same order.
    for (size_t i = 0; i < plan.servers.size(); ++i)
        std::printf("  %-8s %-10s %2zu users, %zu groups%s\n", plan.servers[i].name.c_str(),
                    KindText(plan.description.servers[i].kind).c_str(),
                    plan.servers[i].users.size(), plan.servers[i].groups.size(),
                    plan.description.servers[i].meteringLoaded ? "" : ", no metering service");
    // Pushes out the table written with printf before the closing text goes through cout.
    std::fflush(stdout);
    std::cout << "SUPERVISOR has no password on any server, nor ADMINISTRATOR on CHARLIE (the\n"
                 "workstation stays logged on there); METER.LOG goes to "
              << kDemoMeterDirectory << ".\n";
    return 0;
}

int ServersCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {});
    cl.ExpectPositional(0, 0);
    auto client = OpenNetwork(in.networkDir);
    std::printf("%-16s %-11s %-8s %s\n", "SERVER", "KIND", "NETWORK", "METERING SERVICE");
    for (const auto& s : client->Servers())
        std::printf("%-16s %-11s %-8s %s\n", s.name.c_str(), KindText(s.kind).c_str(),
                    Hex8(s.networkNumber).c_str(), s.meteringLoaded ? "loaded" : "not loaded");
    return 0;
}

int ConnectionsCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {});
    cl.ExpectPositional(1, 1);
    auto client = OpenNetwork(in.networkDir);
    net::ServerSummary server = FindServer(*client, cl.Positional()[0]);
    // The workstation's login (qxnet login), which the station list is told to.
    net::ConnId own = 0;
    // The result is not checked: without a login the connections are still listed.
    client->DefaultConnection(&own);
    std::vector<net::StationEntry> stations;
    net::Code code = client->ServerConnections(server.name, &stations);
    if (code != 0)
        throw CommandError{"cannot list the connections of " + server.name + ": " + CodeText(code)};
    std::printf("%-7s %-24s %-6s %-8s %-19s %s\n", "STATION", "OBJECT", "TYPE", "ID", "LOGIN TIME",
                "PROCESS");
    for (const auto& st : stations) {
        char type[8];
        // The type is formatted to text first so that its four digits can be padded to the width
        // of the TYPE column.
        std::snprintf(type, sizeof type, "%04X", st.objectType);
        std::printf("%-7u %-24s %-6s %-8s %-19s %lld\n", st.station, st.objectName.c_str(), type,
                    Hex8(st.objectId).c_str(), TimeText(st.loginTime).c_str(),
                    static_cast<long long>(st.processId));
    }
    if (stations.empty()) std::printf("(no connections)\n");
    return 0;
}

}  // namespace qx::tools::qxnet
