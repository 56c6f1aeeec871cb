/*
 * Writes maximums, hold times and program file lists into license profiles that already exist on
 * two servers. MeterDemoPrograms reaches each server in the way its kind needs and hands Meter a
 * ServerDirectory with every table row that names that server. A failing code becomes a
 * CommandError, which ends the run there and leaves earlier writes in place.
 */
#include "demo_metering.h"

#include <cstring>

#include "command_line.h"
#include "network_access.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::tools::qxnet {
namespace {

constexpr uint16_t kTypeLicenseProfile = 0x290C;
constexpr uint16_t kTypeUser = 0x0100;

struct MeteredProfile {
    const char* server;
    const char* profile;
    uint16_t maximum;                // at most 8: DEPTH keeps its one segment
    uint8_t holdMinutes;             // 0: no queue, requests above the maximum are refused
    std::vector<const char*> files;  // FN entries, one a segment
};

const MeteredProfile kMetered[] = {
    {"ALPHA", "WORDPERFECT", 2, 2, {"SYS:\\APPS\\WP\\WP.EXE"}},
    {"ALPHA", "LOTUS123", 3, 0, {"123.EXE", "SYS:\\APPS\\LOTUS\\123.COM"}},
    {"CHARLIE", "MSOFFICE", 1, 1, {"SYS:\\APPS\\WINWORD\\WINWORD.EXE"}},
};

void Check(net::Code code, const ServerDirectory& d, const std::string& what) {
    if (code != 0) throw CommandError{what + " failed: " + d.Describe(code)};
}

void Meter(ServerDirectory& d, const MeteredProfile& m) {
    const std::string name = m.profile;
    net::Segment id;
    Check(d.ReadPropertyValue(name, kTypeLicenseProfile, "IDENTIFICATION", 1, &id), d,
          "reading IDENTIFICATION of " + name);
    // Only the first three bytes change; the rest of the segment goes back as it was read. The
    // maximum is stored low byte first, so 3 becomes 03 00.
    id.data[0] = uint8_t(m.maximum);
    id.data[1] = uint8_t(m.maximum >> 8);
    id.data[2] = m.holdMinutes;
    Check(d.WritePropertyValue(name, kTypeLicenseProfile, "IDENTIFICATION", 1, id.data, 0), d,
          "writing IDENTIFICATION of " + name);
    for (size_t i = 0; i < m.files.size(); ++i) {
        // Zero-filled first, so that the bytes after the copied path end it. The copy takes the
        // path's full length, so a path in kMetered must be shorter than a segment.
        net::SegmentData entry{};
        std::memcpy(entry.data(), m.files[i], std::strlen(m.files[i]));
        // Segments count from 1, and 0xFF says that another follows: LOTUS123 writes its first
        // file as segment 1 with 0xFF and its second as segment 2 with 0.
        Check(d.WritePropertyValue(name, kTypeLicenseProfile, "FN", uint8_t(i + 1), entry,
                                   i + 1 < m.files.size() ? 0xFF : 0),
              d, "writing FN of " + name);
    }
}

}  // namespace

void MeterDemoPrograms(const std::string& networkDir) {
    auto client = OpenNetwork(networkDir);
    for (const char* serverName : {"ALPHA", "CHARLIE"}) {
        net::ServerSummary server = FindServer(*client, serverName);
        if (server.kind == net::ServerKind::NT) {
            // The workstation's logon to CHARLIE as ADMINISTRATOR, left by the demo's build.
            ServerDirectory directory(*client, server);
            for (const MeteredProfile& m : kMetered)
                if (server.name == m.server) Meter(directory, m);
            continue;
        }
        // A new network: SUPERVISOR has no password yet.
        net::ConnId conn = 0;
        net::Code code = client->Attach(server.name, &conn);
        if (code != 0 && code != NWCC_ALREADY_ATTACHED)
            throw CommandError{"cannot attach to " + server.name + ": " + CodeText(code)};
        code = client->Login(conn, "SUPERVISOR", kTypeUser, "");
        if (code != 0)
            throw CommandError{"cannot log in to " + server.name + ": " + CodeText(code)};
        {
            // The inner block ends the directory's life before the connection it works on is
            // logged out and detached.
            ServerDirectory directory(*client, server, conn);
            for (const MeteredProfile& m : kMetered)
                if (server.name == m.server) Meter(directory, m);
        }
        client->Logout(conn);
        client->Detach(conn);
    }
}

}  // namespace qx::tools::qxnet
