// qxnet run / messages: a workstation runs a metered program, and reads the messages its
// stations received.
//
// `run` is a station of its own (metered_station.h): the workstation's login (NetWare) or logon
// (NT) when it is to SERVER as USER (qxnet login), else a new one as USER with the password read
// as `login` reads it. It asks the metering service for the program's license (request 60),
// waits in the queue when the service queues it (request 62 every half second), "runs" the
// program for --hold seconds (or until interrupted) and tells the service the program ended
// (request 61). The station's messages are printed as they arrive.
#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

#include "command_line.h"
#include "commands.h"
#include "metered_station.h"
#include "network/license_requests.h"
#include "network_access.h"
#include "password_input.h"
#include "qxclock.h"
#include "qxnw.h"

namespace qx::tools::qxnet {
namespace {

volatile std::sig_atomic_t gStop = 0;
void OnStop(int) { gStop = 1; }

constexpr int kPollMs = 500;
// A queued request waits at most the longest hold time (30 minutes) and a little more.
constexpr int kMaxWaitSeconds = 31 * 60;

// One license request; a refusal of the service itself ends the run.
LicenseAnswer Ask(MeteredStation& station, uint8_t code, const std::string& program,
                  uint32_t token) {
    LicenseAnswer a = station.Ask(code, program, token);
    if (a.code != 0) throw CommandError{LicenseRefusalText(station, a.code)};
    return a;
}

// Prints the station's messages it has not printed yet.
void ShowNewMessages(net::Client& client, const std::string& server, uint16_t station,
                     size_t* seen) {
    std::vector<net::Broadcast> messages;
    if (client.ReceivedBroadcasts(server, station, &messages) != 0) return;
    for (size_t i = *seen; i < messages.size(); ++i)
        std::cout << "Message"
                  << (messages[i].fromStation
                          ? " from station " + std::to_string(messages[i].fromStation)
                          : std::string(" from the server"))
                  << ": " << messages[i].text << '\n';
    *seen = std::max(*seen, messages.size());
    std::cout.flush();
}

// Sleeps in small steps until `seconds` passed (negative: until stopped), printing messages.
void Hold(net::Client& client, const std::string& server, const MeteredStation& s, double seconds,
          size_t* seen) {
    const uint32_t start = QxClock_TickCount();
    while (!gStop && (seconds < 0 || QxClock_TickCount() - start < uint32_t(seconds * 1000))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ShowNewMessages(client, server, s.Number(), seen);
    }
}

}  // namespace

int RunCommand(const Invocation& in) {
    CommandLine cl(in.args, {"password-stdin"}, {"hold"});
    cl.ExpectPositional(3, 3);
    double hold = -1;
    if (auto text = cl.Value("hold")) {
        char* end = nullptr;
        hold = std::strtod(text->c_str(), &end);
        if (text->empty() || *end != '\0' || !(hold >= 0) || hold > 7 * 24 * 3600.0)
            throw UsageError{"bad --hold " + *text + " (seconds, 0 to 604800)"};
    }
    const std::string program = cl.Positional()[2];
    auto client = OpenNetwork(in.networkDir);
    net::ServerSummary server = FindServer(*client, cl.Positional()[0]);
    const size_t longest = server.kind == net::ServerKind::NT ? net::kNtLicenseMaxProgramPath
                                                              : net::kLicenseMaxProgramPath;
    if (program.empty() || program.size() > longest)
        throw UsageError{"the program's path must have 1 to " + std::to_string(longest) +
                         " characters on " + server.name};
    const std::string user = Upper(cl.Positional()[1]);
    const bool passwordStdin = cl.Has("password-stdin");
    MeteredStation station = MeteredStation::Open(*client, server, user, [&] {
        return ReadPassword("Password for " + user + " on " + server.name + ": ", passwordStdin);
    });
    // Where the station is: its number (on NT told with the first answer), and the NT server.
    auto at = [&] {
        return "station " + std::to_string(station.Number()) +
               (station.IsNT() ? " on " + server.name : std::string());
    };
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    size_t seen = 0;
    std::vector<net::Broadcast> before;
    if (client->ReceivedBroadcasts(server.name, station.Number(), &before) == 0)
        seen = before.size();

    int status = 0;
    LicenseAnswer a = Ask(station, net::kLicenseOpenProgram, program, 0);
    ShowNewMessages(*client, server.name, station.Number(), &seen);
    const uint32_t waitStart = QxClock_TickCount();
    while (a.outcome == net::LicenseOutcome::Queued && !gStop) {
        std::cout << "Queued for license " << a.license << " (" << at() << ").\n";
        std::cout.flush();
        net::LicenseOutcome last = a.outcome;
        while (a.outcome == last && !gStop &&
               QxClock_TickCount() - waitStart < kMaxWaitSeconds * 1000u) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            a = Ask(station, net::kLicensePollRequest, program, a.token);
            ShowNewMessages(*client, server.name, station.Number(), &seen);
        }
        if (a.outcome == net::LicenseOutcome::Queued) break;
    }
    switch (a.outcome) {
        case net::LicenseOutcome::Granted:
            std::cout << "License " << a.license << " granted (" << at() << "); running " << program
                      << ".\n";
            std::cout.flush();
            Hold(*client, server.name, station, hold, &seen);
            Ask(station, net::kLicenseEndUse, program, a.token);
            std::cout << program << " ended; license " << a.license << " released.\n";
            break;
        case net::LicenseOutcome::NotMetered:
            std::cout << program << " is not metered for " << user << " on " << server.name
                      << "; running it.\n";
            std::cout.flush();
            Hold(*client, server.name, station, hold, &seen);
            std::cout << program << " ended.\n";
            break;
        case net::LicenseOutcome::Queued:  // stopped while waiting: the request is withdrawn
            Ask(station, net::kLicenseEndUse, program, a.token);
            std::cout << "Stopped waiting for license " << a.license << ".\n";
            status = 3;
            break;
        default:
            std::cout << "License " << a.license << " refused; " << program << " does not run.\n";
            status = 3;
            break;
    }
    ShowNewMessages(*client, server.name, station.Number(), &seen);
    station.Close();
    return status;
}

int MessagesCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {"station"});
    cl.ExpectPositional(1, 1);
    auto client = OpenNetwork(in.networkDir);
    net::ServerSummary server = FindServer(*client, cl.Positional()[0]);
    ServerDirectory directory(*client, server);
    const std::string me = directory.Identity();
    std::vector<uint16_t> stations;
    if (auto text = cl.Value("station")) {
        char* end = nullptr;
        unsigned long n = std::strtoul(text->c_str(), &end, 10);
        if (text->empty() || *end != '\0' || n == 0 || n > 0xFFFF)
            throw UsageError{"bad --station " + *text};
        stations.push_back(static_cast<uint16_t>(n));
    } else {
        // Every station where the workstation's user is logged in now.
        std::vector<net::StationEntry> all;
        net::Code code = client->ServerConnections(server.name, &all);
        if (code != 0)
            throw CommandError{"cannot list the stations of " + server.name + ": " +
                               CodeText(code)};
        for (const auto& st : all)
            if (st.objectName == me) stations.push_back(st.station);
    }
    size_t shown = 0;
    for (uint16_t station : stations) {
        std::vector<net::Broadcast> messages;
        net::Code code = client->ReceivedBroadcasts(server.name, station, &messages);
        if (code != 0)
            throw CommandError{"cannot read the messages of station " + std::to_string(station) +
                               ": " + CodeText(code)};
        for (const auto& m : messages) {
            std::cout << "station " << station << " from "
                      << (m.fromStation ? "station " + std::to_string(m.fromStation)
                                        : std::string("the server"))
                      << ": " << m.text << '\n';
            ++shown;
        }
    }
    if (shown == 0) std::cout << "(no messages)\n";
    return 0;
}

}  // namespace qx::tools::qxnet
