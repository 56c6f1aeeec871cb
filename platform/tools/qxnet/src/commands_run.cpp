// qxnet run / messages: a workstation runs a metered program, and reads the messages its
// stations received.
//
// `run` is a station of its own: the workstation's login when it is to SERVER as USER (qxnet
// login), else a new login as USER with the password read as `login` reads it. It asks the
// metering service for the program's license (request 60), waits in the queue when the service
// queues it (request 62 every half second), "runs" the program for --hold seconds (or until
// interrupted) and tells the service the program ended (request 61). The station's messages
// are printed as they arrive.
#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

#include "command_line.h"
#include "commands.h"
#include "network/license_requests.h"
#include "network_access.h"
#include "password_input.h"
#include "qxclock.h"
#include "qxnw.h"

namespace qxnet {
namespace {

volatile std::sig_atomic_t gStop = 0;
void OnStop(int) { gStop = 1; }

constexpr int kPollMs = 500;
// A queued request waits at most the longest hold time (30 minutes) and a little more.
constexpr int kMaxWaitSeconds = 31 * 60;

struct Station {
    net::ConnId conn = 0;
    uint16_t number = 0;
    bool own = false;  // logged in here (logged out and detached at the end)
};

// The workstation's login when it is to `server` as `user`, else a login of this process.
Station OpenStation(net::Client& client, const net::ServerSummary& server, const std::string& user,
                    bool passwordStdin) {
    Station s;
    net::ConnId def = 0;
    std::string name;
    net::ConnectionInfo info;
    uint16_t number = 0;
    if (client.DefaultConnection(&def) == NWCC_SUCCESS && client.FileServerName(def, &name) == 0 &&
        Upper(name) == server.name && client.ConnectionNumber(def, &number) == 0 &&
        client.ConnectionInformation(def, number, &info) == 0 && Upper(info.objectName) == user) {
        s.conn = def;
        s.number = number;
        return s;
    }
    auto password =
        ReadPassword("Password for " + user + " on " + server.name + ": ", passwordStdin);
    if (!password) throw CommandError{"no password given (standard input ended)"};
    net::Code code = client.Attach(server.name, &s.conn);
    if (code != NWCC_SUCCESS && code != NWCC_ALREADY_ATTACHED)
        throw CommandError{"cannot attach to " + server.name + ": " + CodeText(code)};
    code = client.Login(s.conn, user, 0x0100, *password);
    if (code != NWCC_SUCCESS) {
        client.Detach(s.conn);
        throw CommandError{"login to " + server.name + " as " + user +
                           " failed: " + CodeText(code)};
    }
    s.own = true;
    client.ConnectionNumber(s.conn, &s.number);
    return s;
}

struct Answer {
    net::LicenseOutcome outcome = net::LicenseOutcome::NotMetered;
    uint32_t token = 0;
    std::string license;
};

Answer Ask(net::Client& client, net::ConnId conn, uint8_t code, const std::string& program,
           uint32_t token) {
    std::vector<uint8_t> request(net::kLicenseRequestSize, 0);
    request[0] = code;
    uint8_t* payload = request.data() + net::kLicensePayloadOffset;
    if (code == net::kLicenseOpenProgram)
        std::memcpy(payload, program.data(), program.size());
    else
        for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(token >> (8 * i));
    std::vector<uint8_t> reply;
    net::Code result =
        client.Request(conn, NW_METERING_FUNCTION, request, net::kLicenseReplySize, &reply);
    if (result == 0x89FF) throw CommandError{"the metering service is not loaded on this server"};
    if (result == net::kLicenseTooMany)
        throw CommandError{"the station holds too many licenses and requests already"};
    if (result != 0)
        throw CommandError{"the metering service refused the request: " + CodeText(result)};
    Answer a;
    a.outcome = static_cast<net::LicenseOutcome>(reply[net::kLicenseReplyOutcome]);
    for (int i = 0; i < 4; ++i) a.token |= uint32_t{reply[net::kLicenseReplyToken + i]} << (8 * i);
    const char* name = reinterpret_cast<const char*>(reply.data() + net::kLicenseReplyName);
    a.license.assign(name, strnlen(name, net::kLicenseReplyNameSize));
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
void Hold(net::Client& client, const std::string& server, const Station& s, double seconds,
          size_t* seen) {
    const uint32_t start = QxClock_TickCount();
    while (!gStop && (seconds < 0 || QxClock_TickCount() - start < uint32_t(seconds * 1000))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ShowNewMessages(client, server, s.number, seen);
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
    if (program.empty() || program.size() > net::kLicenseMaxProgramPath)
        throw UsageError{"the program's path must have 1 to 127 characters"};
    auto client = OpenNetwork(in.networkDir);
    net::ServerSummary server = FindServer(*client, cl.Positional()[0]);
    if (server.kind == net::ServerKind::NT)
        throw CommandError{"metered programs run on NetWare servers in this edition (" +
                           server.name + " is a Windows NT server)"};
    const std::string user = Upper(cl.Positional()[1]);
    Station station = OpenStation(*client, server, user, cl.Has("password-stdin"));
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    size_t seen = 0;
    std::vector<net::Broadcast> before;
    if (client->ReceivedBroadcasts(server.name, station.number, &before) == 0) seen = before.size();

    int status = 0;
    Answer a = Ask(*client, station.conn, net::kLicenseOpenProgram, program, 0);
    ShowNewMessages(*client, server.name, station.number, &seen);
    const uint32_t waitStart = QxClock_TickCount();
    while (a.outcome == net::LicenseOutcome::Queued && !gStop) {
        std::cout << "Queued for license " << a.license << " (station " << station.number << ").\n";
        std::cout.flush();
        net::LicenseOutcome last = a.outcome;
        while (a.outcome == last && !gStop &&
               QxClock_TickCount() - waitStart < kMaxWaitSeconds * 1000u) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            a = Ask(*client, station.conn, net::kLicensePollRequest, program, a.token);
            ShowNewMessages(*client, server.name, station.number, &seen);
        }
        if (a.outcome == net::LicenseOutcome::Queued) break;
    }
    switch (a.outcome) {
        case net::LicenseOutcome::Granted:
            std::cout << "License " << a.license << " granted (station " << station.number
                      << "); running " << program << ".\n";
            std::cout.flush();
            Hold(*client, server.name, station, hold, &seen);
            Ask(*client, station.conn, net::kLicenseEndUse, program, a.token);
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
            Ask(*client, station.conn, net::kLicenseEndUse, program, a.token);
            std::cout << "Stopped waiting for license " << a.license << ".\n";
            status = 3;
            break;
        default:
            std::cout << "License " << a.license << " refused; " << program << " does not run.\n";
            status = 3;
            break;
    }
    ShowNewMessages(*client, server.name, station.number, &seen);
    if (station.own) {
        client->Logout(station.conn);
        client->Detach(station.conn);
    }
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

}  // namespace qxnet
