// The metering service's answer to a workstation's license request, embedded (the engine in
// this process): a program start granted and its end (requests 60 and 61), and a request
// refused because the profile is blocked (request 60 alone, with its message and log record).
// The server holds 20 license profiles of 5 files each, the program is named by the last one.
//
// Run: <build>/bin/bench_license_request
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "network/client.h"
#include "network/license_requests.h"
#include "network/network_admin.h"
#include "qxnw.h"

namespace {

namespace net = qx::network;
namespace fs = std::filesystem;

constexpr uint16_t kProfile = 0x290C, kAdmin = 0x2096;
// The program path in BM_GrantedAndEnded depends on these counts: APP19 is the last of 20 profiles
// and FILE4 the last of 5 files. Change them together.
constexpr int kProfiles = 20, kFilesEach = 5;

// A network in a temporary directory with two clients on it: admin fills the bindery in the
// constructor, user then sends the timed requests through Ask. The destructor removes the
// directory.
struct Server {
    fs::path dir;
    std::unique_ptr<net::Client> admin, user;
    // Each connection goes with its own client: sup with admin, conn with user.
    net::ConnId sup = 0, conn = 0;

    Server() {
        // The process id keeps benchmarks running at the same time apart; the removal that follows
        // clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("qx-license-bench-" + std::to_string(getpid()));
        fs::remove_all(dir);
        net::NetworkDescription d;
        net::ServerDescription alpha;
        alpha.name = "ALPHA";
        alpha.networkNumber = 0x0A000001;
        d.servers.push_back(alpha);
        std::string error;
        if (!net::CreateNetwork(dir.string(), d, "", &error)) throw std::runtime_error(error);
        net::RequesterConfig config;
        config.mode = net::RequesterConfig::Mode::Embedded;
        config.networkDir = dir.string();
        admin = net::OpenClient(config, &error);
        user = net::OpenClient(config, &error);
        admin->Attach("ALPHA", &sup);
        admin->Login(sup, "SUPERVISOR", 0x0100, "");
        admin->CreateUser(sup, "JOE", "");
        admin->CreateObject(sup, "QUORUMIX_ADMIN", kAdmin, 0, 0x31);
        Put("QUORUMIX_ADMIN", kAdmin, "METER_PATH", 1, "SYS:\\SYSTEM", 0);
        for (int p = 0; p < kProfiles; ++p) {
            std::string name = "APP" + std::to_string(p);
            admin->CreateObject(sup, name, kProfile, 0, 0x31);
            Put(name, kProfile, "IDENTIFICATION", 1, "", 50);
            // Segments count from 1, so f = 0 to 4 become segments 1 to 5, and all but the fifth
            // are marked as having a successor.
            for (int f = 0; f < kFilesEach; ++f)
                Put(name, kProfile, "FN", uint8_t(f + 1),
                    "SYS:\\APPS\\" + name + "\\FILE" + std::to_string(f) + ".EXE", 0,
                    f + 1 < kFilesEach);
            Put(name, kProfile, "DEPTH", 1, "", 0);
        }
        admin->CreateObject(sup, "BLOCKED", kProfile, 0, 0x31);
        // This profile gets a maximum of 0 where the others get 50, and BM_RefusedBlocked expects
        // it to be rejected.
        Put("BLOCKED", kProfile, "IDENTIFICATION", 1, "", 0);
        Put("BLOCKED", kProfile, "FN", 1, "SYS:\\APPS\\BLOCKED.EXE", 0);
        user->Attach("ALPHA", &conn);
        user->Login(conn, "JOE", 0x0100, "");
    }
    ~Server() {
        // Both clients are closed before their network's directory is deleted, since the embedded
        // engine runs in this process and works on it.
        admin.reset();
        user.reset();
        fs::remove_all(dir);
    }
    // Writes one segment, creating the property only along with segment 1, so a property's
    // segments must be written starting from 1. The text must fit into one segment, as the copy
    // does not check its length. The maximum counts for IDENTIFICATION alone.
    void Put(const std::string& name, uint16_t type, const std::string& property, uint8_t segment,
             const std::string& text, uint16_t maximum, bool more = false) {
        if (segment == 1) admin->CreateProperty(sup, name, type, property, 0, 0x31);
        net::SegmentData data{};
        std::copy(text.begin(), text.end(), data.begin());
        // The maximum takes the first two bytes, low byte first: 50 becomes 0x32, 0x00. It would
        // overwrite the start of a text, so these calls pass an empty one.
        if (property == "IDENTIFICATION") {
            data[0] = uint8_t(maximum);
            data[1] = uint8_t(maximum >> 8);
        }
        admin->WritePropertyValue(sup, name, type, property, segment, data, more ? 0xFF : 0);
    }
    // Byte 0 holds the code and byte 1 stays zero. From byte 2 comes the program's path when
    // opening, otherwise the four bytes of the token; the argument not needed is ignored. The path
    // must fit into the request after those two bytes.
    std::vector<uint8_t> Ask(uint8_t code, const std::string& program, uint32_t token) {
        std::vector<uint8_t> request(net::kLicenseRequestSize, 0), reply;
        request[0] = code;
        if (code == net::kLicenseOpenProgram)
            std::memcpy(&request[2], program.data(), program.size());
        else
            std::memcpy(&request[2], &token, 4);
        // A nonzero result means the call itself failed. A refused license still comes back as a
        // normal reply, with the outcome in its first byte.
        if (user->Request(conn, NW_METERING_FUNCTION, request, net::kLicenseReplySize, &reply) != 0)
            throw std::runtime_error("request refused");
        return reply;
    }
};

uint32_t Token(const std::vector<uint8_t>& reply) {
    uint32_t t = 0;
    // Copied in the machine's own byte order, just as Ask puts it back, so the token returns to
    // the service unchanged.
    std::memcpy(&t, &reply[net::kLicenseReplyToken], 4);
    return t;
}

void BM_GrantedAndEnded(benchmark::State& state) {
    Server s;
    const std::string program = "SYS:\\APPS\\APP19\\FILE4.EXE";
    for (auto _ : state) {
        auto granted = s.Ask(net::kLicenseOpenProgram, program, 0);
        if (granted[0] != uint8_t(net::LicenseOutcome::Granted)) state.SkipWithError("not granted");
        // Gives the use back in every iteration; otherwise the uses would pile up towards the
        // profile's maximum of 50. The measured time therefore covers two requests.
        s.Ask(net::kLicenseEndUse, "", Token(granted));
    }
}
BENCHMARK(BM_GrantedAndEnded)->Unit(benchmark::kMicrosecond);

void BM_RefusedBlocked(benchmark::State& state) {
    Server s;
    // Nothing is granted here, so there is no token to end and each iteration is a single request.
    for (auto _ : state) {
        auto refused = s.Ask(net::kLicenseOpenProgram, "SYS:\\APPS\\BLOCKED.EXE", 0);
        if (refused[0] != uint8_t(net::LicenseOutcome::Rejected))
            state.SkipWithError("not refused");
    }
}
BENCHMARK(BM_RefusedBlocked)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
