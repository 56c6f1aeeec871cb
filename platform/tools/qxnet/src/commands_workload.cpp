// qxnet workload: many stations of a server's users running programs at random for a bounded
// time — a live network for the console to watch. Each station is a workstation of its own
// (OpenWorkstations: embedded on one engine, or each a connection to qxnetd) logged in (NetWare)
// or on (NT) as its user, with the password given once for all of them (typed, one line of
// standard input, or the first line of a file only its owner may read). The stations follow the
// plan drawn from the seed (workload_plan.h): at each planned start the station asks for the
// program's license, runs it when granted, waits in the queue (asking again every half second)
// until its next start comes, and ends the use when the program's time is over. At the end of
// the time, on SIGINT or on SIGTERM every use ends, every queued request is withdrawn and every
// station is logged out; then the tool prints what happened and how fast the service answered.
#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "command_line.h"
#include "commands.h"
#include "metered_station.h"
#include "network_access.h"
#include "password_input.h"
#include "workload_plan.h"

namespace qx::tools::qxnet {
namespace {

volatile std::sig_atomic_t gStop = 0;
void OnStop(int) { gStop = 1; }

constexpr double kPollSeconds = 0.5;
constexpr auto kStep = std::chrono::milliseconds(20);
constexpr uint16_t kTypeUser = 0x0100;

struct Options {
    std::string server;
    size_t users = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    uint32_t seed = 1;
    double pace = 20;
    std::vector<std::string> programs;
    bool passwordStdin = false;
    std::string passwordFile;
};

Options ParseOptions(const std::vector<std::string>& args) {
    CLI::App app;
    app.set_help_flag();
    Options o;
    app.add_option("SERVER", o.server)->required();
    app.add_option("--users", o.users)->required()->check(CLI::Range(1, 1000));
    auto* minutes = app.add_option("--minutes", o.minutes)->check(CLI::Range(1, 1440));
    // Tests and benchmarks: the time in seconds instead of minutes.
    auto* seconds = app.add_option("--seconds", o.seconds)->check(CLI::Range(1, 86400))->group("");
    minutes->excludes(seconds);
    app.add_option("--seed", o.seed);
    app.add_option("--pace", o.pace)->check(CLI::Range(0.2, 3600.0));
    app.add_option("--program", o.programs);
    auto* fromStdin = app.add_flag("--password-stdin", o.passwordStdin);
    app.add_option("--password-file", o.passwordFile)->excludes(fromStdin);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw UsageError{e.what()};
    }
    if (!o.minutes && !o.seconds) throw UsageError{"--minutes is required"};
    for (const std::string& p : o.programs)
        if (p.empty() || p.size() > net::kLicenseMaxProgramPath)
            throw UsageError{"a program's path must have 1 to 127 characters"};
    if (o.programs.empty()) o.programs = DemoWorkloadPrograms();
    return o;
}

// The users of the server as the workstation sees them, its supervisor aside.
std::vector<std::string> ServerUsers(net::Client& client, const net::ServerSummary& server) {
    ServerDirectory directory(client, server);
    std::vector<std::string> users;
    uint32_t id = 0xFFFFFFFFu;
    net::ObjectEntry entry;
    while (directory.ScanObject("*", kTypeUser, &id, &entry) == 0)
        if (entry.name != "SUPERVISOR" && entry.name != "ADMINISTRATOR")
            users.push_back(entry.name);
    if (users.empty())
        throw CommandError{"no users of " + server.name + " can be listed (log in first: qxnet " +
                           "login " + server.name + " SUPERVISOR)"};
    std::sort(users.begin(), users.end());
    return users;
}

// The first line of a file that only its owner may read (a setting kept for unattended runs).
std::optional<std::string> ReadPasswordFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw CommandError{"cannot read " + path};
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw CommandError{path + " may be read by others: allow its owner alone (chmod 600)"};
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

enum class State { Idle, Using, Waiting };

struct Live {
    std::unique_ptr<net::Client> client;
    std::optional<MeteredStation> station;
    const WorkloadStation* plan = nullptr;
    size_t next = 0;  // the next planned start
    State state = State::Idle;
    uint32_t token = 0;
    double until = 0;     // Using: the end of the program; Waiting: the next poll
    double runs = 0;      // Waiting: how long the program runs once granted
    std::string program;  // of the use or the request
};

// The service's answer times in 10-microsecond steps up to 100 ms (and the longest exactly):
// the same few kilobytes however long the workload runs.
class AnswerTimes {
public:
    void Add(double ms) {
        ++count_;
        longest_ = std::max(longest_, ms);
        ++steps_[std::min(kSteps - 1, size_t(ms * 100))];
    }
    size_t Count() const { return count_; }
    double Longest() const { return longest_; }
    // The time that `share` of the answers did not exceed (to the step, never above the
    // longest).
    double Percentile(double share) const {
        const size_t wanted = std::max<size_t>(1, size_t(share * double(count_) + 0.5));
        size_t seen = 0;
        for (size_t i = 0; i < kSteps; ++i)
            if ((seen += steps_[i]) >= wanted) return std::min(longest_, double(i + 1) / 100);
        return longest_;
    }

private:
    static constexpr size_t kSteps = 10000;
    std::vector<size_t> steps_ = std::vector<size_t>(kSteps, 0);
    size_t count_ = 0;
    double longest_ = 0;
};

struct Tally {
    size_t starts = 0, granted = 0, queued = 0, grantedFromQueue = 0, rejected = 0, notMetered = 0,
           withdrawn = 0, refusedByService = 0, ended = 0;
    AnswerTimes answers;
};

class Runner {
public:
    explicit Runner(const std::vector<std::string>& programs) : programs_(programs) {}

    LicenseAnswer Ask(Live& s, uint8_t code, uint32_t token) {
        const auto t0 = std::chrono::steady_clock::now();
        LicenseAnswer a = s.station->Ask(code, s.program, token);
        tally.answers.Add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        if (a.code != 0) ++tally.refusedByService;
        return a;
    }
    void Start(Live& s, const WorkloadStart& start, double now) {
        s.program = programs_[start.program];
        ++tally.starts;
        LicenseAnswer a = Ask(s, net::kLicenseOpenProgram, 0);
        if (a.code != 0) return;
        switch (a.outcome) {
            case net::LicenseOutcome::Granted:
                ++tally.granted;
                s.state = State::Using;
                s.token = a.token;
                s.until = now + start.runs;
                break;
            case net::LicenseOutcome::Queued:
                ++tally.queued;
                s.state = State::Waiting;
                s.token = a.token;
                s.until = now + kPollSeconds;
                s.runs = start.runs;
                break;
            case net::LicenseOutcome::NotMetered: ++tally.notMetered; break;
            default: ++tally.rejected; break;
        }
    }
    void Poll(Live& s, double now) {
        LicenseAnswer a = Ask(s, net::kLicensePollRequest, s.token);
        if (a.code != 0) {
            s.state = State::Idle;
            return;
        }
        if (a.outcome == net::LicenseOutcome::Granted) {
            ++tally.grantedFromQueue;
            s.state = State::Using;
            s.until = now + s.runs;
        } else if (a.outcome == net::LicenseOutcome::Queued) {
            s.until = now + kPollSeconds;
        } else {
            ++tally.rejected;
            s.state = State::Idle;
        }
    }
    // Ends the use (the program's end) or withdraws the queued request.
    void Stop(Live& s) {
        if (s.state == State::Idle) return;
        ++(s.state == State::Using ? tally.ended : tally.withdrawn);
        Ask(s, net::kLicenseEndUse, s.token);
        s.state = State::Idle;
    }
    // One pass over the stations at time `now`; false once every planned start was made.
    bool Step(std::vector<Live>& stations, double now) {
        bool pending = false;
        for (Live& s : stations) {
            if (s.state == State::Using && now >= s.until) Stop(s);
            if (s.state == State::Waiting && now >= s.until) Poll(s, now);
            if (s.next < s.plan->starts.size() && now >= s.plan->starts[s.next].at) {
                Stop(s);  // a station runs one program at a time
                Start(s, s.plan->starts[s.next++], now);
            }
            pending = pending || s.next < s.plan->starts.size();
        }
        return pending;
    }

    Tally tally;

private:
    const std::vector<std::string>& programs_;
};

}  // namespace

int WorkloadCommand(const Invocation& in) {
    Options o = ParseOptions(in.args);
    const double seconds = o.seconds ? double(o.seconds) : o.minutes * 60.0;
    gStop = 0;
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);

    const net::RequesterConfig config = RequesterFor(in.networkDir);
    std::string error;
    auto admin = net::OpenClient(config, &error);
    if (!admin) throw CommandError{"cannot reach the network: " + error};
    const net::ServerSummary server = FindServer(*admin, o.server);
    if (!server.meteringLoaded)
        throw CommandError{"the metering service is not loaded on " + server.name};
    if (server.kind == net::ServerKind::NT)
        for (const std::string& p : o.programs)
            if (p.size() > net::kNtLicenseMaxProgramPath)
                throw UsageError{"a program's path has at most 75 characters on " + server.name};
    const std::vector<std::string> users = ServerUsers(*admin, server);
    admin.reset();

    WorkloadShape shape;
    shape.stations = o.users;
    shape.seconds = seconds;
    shape.pace = o.pace;
    shape.programs = o.programs.size();
    shape.seed = o.seed;
    const WorkloadPlan plan = PlanWorkload(users, shape);

    auto clients = net::OpenWorkstations(config, plan.stations.size(), &error);
    if (clients.empty()) throw CommandError{"cannot reach the network: " + error};
    std::optional<std::string> password;
    bool asked = false;
    auto passwordSource = [&]() -> std::optional<std::string> {
        if (!asked) {
            password = o.passwordFile.empty()
                           ? ReadPassword("Password of the users on " + server.name + ": ",
                                          o.passwordStdin)
                           : ReadPasswordFile(o.passwordFile);
            asked = true;
        }
        return password;
    };
    std::vector<Live> stations(plan.stations.size());
    size_t opened = 0;
    try {
        for (size_t i = 0; i < stations.size() && !gStop; ++i, ++opened) {
            stations[i].client = std::move(clients[i]);
            stations[i].plan = &plan.stations[i];
            stations[i].station = MeteredStation::Open(*stations[i].client, server,
                                                       plan.stations[i].user, passwordSource);
        }
    } catch (const CommandError&) {
        for (size_t i = 0; i < opened; ++i) stations[i].station->Close();
        throw;
    }
    std::printf(
        "Workload on %s: %zu stations of %zu users for %.0f s (seed %u), %zu starts "
        "planned.\n",
        server.name.c_str(), opened, std::min(users.size(), opened), seconds, o.seed,
        plan.Starts());
    std::fflush(stdout);

    Runner runner(o.programs);
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    if (opened == stations.size()) {
        while (!gStop) {
            const double now = elapsed();
            bool pending = runner.Step(stations, now);
            if (!pending && now >= seconds) break;
            std::this_thread::sleep_for(kStep);
        }
    }
    const double ran = elapsed();
    // The end: uses ended, requests withdrawn, stations logged out and detached, workstations
    // closed (an NT station ends with its workstation).
    for (size_t i = 0; i < opened; ++i) {
        runner.Stop(stations[i]);
        stations[i].station->Close();
        stations[i].client.reset();
    }
    const Tally& t = runner.tally;
    std::printf(
        "starts %zu: granted %zu, queued %zu (granted later %zu, withdrawn %zu), "
        "rejected %zu, not metered %zu, refused by the service %zu\n",
        t.starts, t.granted, t.queued, t.grantedFromQueue, t.withdrawn, t.rejected, t.notMetered,
        t.refusedByService);
    std::printf(
        "requests %zu in %.1f s (%.1f per second); answer time median %.2f ms, 95th "
        "percentile %.2f ms, max %.2f ms\n",
        t.answers.Count(), ran, ran > 0 ? double(t.answers.Count()) / ran : 0.0,
        t.answers.Percentile(0.5), t.answers.Percentile(0.95), t.answers.Longest());
    std::printf("%s: %zu stations logged out, every use ended.\n", gStop ? "stopped" : "time is up",
                opened);
    return 0;
}

}  // namespace qx::tools::qxnet
