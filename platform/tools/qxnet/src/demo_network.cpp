/*
 * Turns a seed into a plan of servers, users and groups, and builds that plan as a network on
 * disk. PlanDemoNetwork only computes; BuildDemoNetwork first creates the network and places the
 * files on the volumes, then opens a client and fills each server through a ServerDirectory. The
 * two server lists of a plan, descriptions and contents, belong together by index, so they must
 * keep the same order and length. A failure throws CommandError and leaves in place what was built
 * so far.
 */
#include "demo_network.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "command_line.h"
#include "directory_edits.h"
#include "network/network_admin.h"
#include "network/volume_path.h"
#include "network_access.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::tools::qxnet {
namespace {

constexpr uint16_t kUser = 0x0100;
constexpr uint16_t kAdminObjectType = 0x2096;
constexpr const char* kAdminObject = "QUORUMIX_ADMIN";
constexpr uint8_t kStatic = 0x00;
constexpr uint8_t kConsoleSecurity = 0x31;  // read: logged in, write: supervisor

// The draws index these tables, so a change to their length or order changes the users and groups
// that a given seed yields.
const char* const kFirstNames[] = {"ANNA", "BERT", "CARL", "DORA", "EMIL", "FRAN", "GRETA", "HANS",
                                   "IRIS", "JACK", "KARL", "LENA", "MARK", "NINA", "OTTO",  "PAUL",
                                   "RUTH", "SAM",  "TINA", "UWE",  "VERA", "WALT", "XENIA", "YVES"};
const char* const kSurnames[] = {"ADAMS",  "BAKER",  "CLARK", "DAVIS", "EVANS",  "FOSTER",
                                 "GREEN",  "HILL",   "JONES", "KING",  "LEWIS",  "MILLER",
                                 "NELSON", "PARKER", "REED",  "SMITH", "TAYLOR", "WOOD"};
const char* const kGroups[] = {"ACCOUNTING", "ENGINEERING", "SALES",
                               "SUPPORT",    "MANAGEMENT",  "TRAINING"};

// Takes the array by reference, so the length is known at compile time and a plain pointer does
// not compile.
template <class T, size_t N>
constexpr size_t Count(const T (&)[N]) {
    return N;
}

qx::network::ServerDescription Server(const char* name, qx::network::ServerKind kind,
                                      uint32_t network, bool metering) {
    qx::network::ServerDescription s;
    s.name = name;
    s.kind = kind;
    s.networkNumber = network;
    s.meteringLoaded = metering;
    // Each server needs SYS, because the paths in kDemoProgramFiles start with it.
    s.volumes.push_back({"SYS", false});
    return s;
}

// The servers of the demo network; all but DELTA run the metering service.
qx::network::NetworkDescription DemoServers() {
    using K = qx::network::ServerKind;
    // The order matters: PlanDemoNetwork draws the servers' contents in this order from one
    // generator, so a server put in front of others changes their users.
    qx::network::NetworkDescription d;
    d.servers.push_back(Server("ALPHA", K::NetWare3, 0x0A000001, true));
    d.servers.back().volumes.push_back({"VOL1", true});
    d.servers.push_back(Server("BRAVO", K::NetWare4, 0x0A000002, true));
    d.servers.back().treeName = "QUORUMIX_TREE";
    d.servers.back().binderyContext = "O=QUORUMIX";
    d.servers.push_back(Server("CHARLIE", K::NT, 0x0A000003, true));
    d.servers.back().domain = "QUORUMIX";
    d.servers.push_back(Server("DELTA", K::NetWare3, 0x0A000004, false));
    return d;
}

// Draws from the generator with a rule of our own (the standard distributions may differ
// between library versions; the engine's outputs do not).
size_t Draw(std::mt19937& gen, size_t n) { return static_cast<size_t>(gen() % n); }

DemoServerPlan PlanServer(const std::string& name, std::mt19937& gen) {
    DemoServerPlan plan;
    plan.name = name;
    size_t wanted = 24 + Draw(gen, 13);  // 24…36 users
    // A name already taken is drawn again. The loop ends because 24 initials and 18 surnames make
    // 432 names, far above the 36 needed at most; ANNA and SMITH give ASMITH.
    while (plan.users.size() < wanted) {
        std::string user = std::string(1, kFirstNames[Draw(gen, Count(kFirstNames))][0]) +
                           kSurnames[Draw(gen, Count(kSurnames))];
        if (std::find(plan.users.begin(), plan.users.end(), user) == plan.users.end())
            plan.users.push_back(user);
    }
    // The draw gives 0 to 3, and the groups come from the front of the table: a count of 3 takes
    // ACCOUNTING, ENGINEERING and SALES.
    size_t groupCount = 3 + Draw(gen, Count(kGroups) - 2);  // 3…6 groups
    for (size_t g = 0; g < groupCount; ++g) {
        // One draw is made for each user in each group, with about one chance in three, so a user
        // may end up in several groups or in none.
        std::vector<std::string> members;
        for (const std::string& u : plan.users)
            if (Draw(gen, 3) == 0) members.push_back(u);
        plan.groups.emplace_back(kGroups[g], std::move(members));
    }
    return plan;
}

// The codes in alsoFine count as success. Callers can name NetWare and NT codes together, since
// the same call serves both kinds of server.
void Check(net::Code code, const ServerDirectory& dir, const std::string& what,
           std::initializer_list<net::Code> alsoFine = {}) {
    if (code == 0 || std::find(alsoFine.begin(), alsoFine.end(), code) != alsoFine.end()) return;
    throw CommandError{dir.Server().name + ": " + what + " failed: " + dir.Describe(code)};
}

// METER_PATH segment 1: the directory as zero-terminated text.
net::SegmentData MeterPathValue(const std::string& path) {
    net::SegmentData value{};
    // Copies at most one byte less than the segment holds, so the text keeps its final zero; a
    // longer path is cut.
    std::memcpy(value.data(), path.data(), std::min(path.size(), value.size() - 1));
    return value;
}

// The METER.LOG directory on the volume, and the administration object naming it. On NT servers
// METER_PATH is a share path ("SYS\\SYSTEM\\QXLOG": the share SYS is the volume's root).
void SetUpMeterLog(const std::string& dir, ServerDirectory& directory) {
    const std::string& server = directory.Server().name;
    std::filesystem::path onDisk;
    net::Code code = net::ResolveVolumePath(dir, server, kDemoMeterDirectory, &onDisk);
    if (code != 0)
        throw CommandError{server + ": cannot place " + kDemoMeterDirectory + ": " +
                           CodeText(code)};
    std::filesystem::create_directories(onDisk);

    std::string meterPath = kDemoMeterDirectory;
    if (directory.IsNT()) meterPath = "SYS\\SYSTEM\\QXLOG";
    // Object, property and value are made in this order, as each belongs to the one before. An
    // object or property that exists is accepted, and the value is written in either case, so it
    // ends up current.
    Check(directory.CreateObject(kAdminObject, kAdminObjectType, kStatic, kConsoleSecurity),
          directory, "creating QUORUMIX_ADMIN", {NWCC_OBJECT_EXISTS, REG_OBJECT_EXISTS});
    Check(directory.CreateProperty(kAdminObject, kAdminObjectType, "METER_PATH", kStatic,
                                   kConsoleSecurity),
          directory, "creating METER_PATH", {NWCC_PROPERTY_EXISTS, REG_OBJECT_EXISTS});
    Check(directory.WritePropertyValue(kAdminObject, kAdminObjectType, "METER_PATH", 1,
                                       MeterPathValue(meterPath), 0),
          directory, "writing METER_PATH");
}

// Program files on every server's SYS volume, for the console's file browser to offer.
const char* const kDemoProgramFiles[] = {
    "SYS:\\APPS\\WP\\WP.EXE",           "SYS:\\APPS\\WP\\WPHELP.DLL",
    "SYS:\\APPS\\WP\\README.TXT",       "SYS:\\APPS\\LOTUS\\123.EXE",
    "SYS:\\APPS\\LOTUS\\123.COM",       "SYS:\\APPS\\LOTUS\\LOTUS.DLL",
    "SYS:\\APPS\\WINWORD\\WINWORD.EXE", "SYS:\\PUBLIC\\DOS\\COMMAND.COM",
};

// Macintosh applications on a volume with the Macintosh name space: the DOS path, its long name
// and its Finder type (none for a directory).
struct MacintoshEntry {
    const char* path;
    const char* longName;
    const char* finderType;
};
// An empty Finder type marks a directory. The paths carry no volume, since PlaceProgramFiles puts
// its name in front: on VOL1, MACAPPS\WORD becomes VOL1:\MACAPPS\WORD.
const MacintoshEntry kDemoMacintoshEntries[] = {
    {"MACAPPS\\WORD", "Microsoft Word", ""},
    {"MACAPPS\\WORD\\MSWORD", "Microsoft Word 5.1", "APPL"},
    {"MACAPPS\\WORD\\README", "Read Me First", "TEXT"},
    {"MACAPPS\\EXCEL", "Microsoft Excel", ""},
    {"MACAPPS\\EXCEL\\EXCEL", "Microsoft Excel 4.0", "APPL"},
};

// Makes the missing parent directories, then writes one line of text that names the path; a file
// already there is replaced.
void PlaceFile(const std::string& dir, const std::string& server, const std::string& path) {
    std::filesystem::path onDisk;
    net::Code code = net::ResolveVolumePath(dir, server, path, &onDisk);
    if (code != 0) throw CommandError{server + ": cannot place " + path + ": " + CodeText(code)};
    std::filesystem::create_directories(onDisk.parent_path());
    std::ofstream(onDisk, std::ios::binary) << "QX DEMO " << path << "\n";
}

void PlaceProgramFiles(const std::string& dir, const net::ServerDescription& server) {
    for (const char* path : kDemoProgramFiles) PlaceFile(dir, server.name, path);
    for (const net::VolumeDescription& volume : server.volumes) {
        if (!volume.macintosh) continue;
        for (const MacintoshEntry& e : kDemoMacintoshEntries) {
            const std::string path = volume.name + ":\\" + e.path;
            if (*e.finderType)
                PlaceFile(dir, server.name, path);
            else {
                std::filesystem::path onDisk;
                if (net::ResolveVolumePath(dir, server.name, path, &onDisk) == 0)
                    std::filesystem::create_directories(onDisk);
            }
            std::string error;
            // The long name is set once the file or directory has been placed, and directories get
            // one just as files do.
            if (!net::SetMacintoshName(dir, server.name, path, e.longName, e.finderType, &error))
                throw CommandError{server.name + ": " + error};
        }
    }
}

void FillServer(const std::string& dir, ServerDirectory& directory, const DemoServerPlan& plan) {
    // Users come before the groups, because AddMember names users that have to exist, and each
    // group comes before its members.
    for (const std::string& user : plan.users) AddUser(directory, user, "");
    for (const auto& [group, members] : plan.groups) {
        AddGroup(directory, group);
        for (const std::string& member : members) AddMember(directory, group, member);
    }
    SetUpMeterLog(dir, directory);
}

}  // namespace

DemoPlan PlanDemoNetwork(uint32_t seed) {
    DemoPlan plan;
    plan.description = DemoServers();
    // One generator runs through all servers, so each server's plan depends on the seed and on the
    // draws made for the servers before it.
    std::mt19937 gen(seed);
    for (const auto& s : plan.description.servers) plan.servers.push_back(PlanServer(s.name, gen));
    return plan;
}

void BuildDemoNetwork(const std::string& dir, const DemoPlan& plan) {
    std::string error;
    if (!net::CreateNetwork(dir, plan.description, "", &error))
        throw CommandError{"cannot create the network in " + dir + ": " + error};
    // Needs the network that CreateNetwork has just made, but no login, as the files are written
    // to disk directly.
    for (const net::ServerDescription& s : plan.description.servers) PlaceProgramFiles(dir, s);
    auto client = OpenNetwork(dir);
    for (size_t i = 0; i < plan.servers.size(); ++i) {
        const net::ServerDescription& s = plan.description.servers[i];
        net::ServerSummary summary = FindServer(*client, s.name);
        if (s.kind == net::ServerKind::NT) {
            // A new network: ADMINISTRATOR has no password yet. The logon stays, so that the
            // console opens the server's registry later.
            net::Code code = client->NtLogon(s.name, "ADMINISTRATOR", "");
            if (code != 0) throw CommandError{"cannot log on to " + s.name + ": " + CodeText(code)};
            // Built without a connection: on NT the directory works under the logon just made.
            ServerDirectory directory(*client, summary);
            FillServer(dir, directory, plan.servers[i]);
            continue;
        }
        // A new network: SUPERVISOR has no password yet.
        net::ConnId conn = 0;
        net::Code code = client->Attach(s.name, &conn);
        // An attachment that already exists is accepted, and the login goes on with conn.
        if (code != 0 && code != NWCC_ALREADY_ATTACHED)
            throw CommandError{"cannot attach to " + s.name + ": " + CodeText(code)};
        code = client->Login(conn, "SUPERVISOR", kUser, "");
        if (code != 0) throw CommandError{"cannot log in to " + s.name + ": " + CodeText(code)};
        {
            // The directory lives only in this block, so it is gone before the connection it was
            // given is logged out.
            ServerDirectory directory(*client, summary, conn);
            FillServer(dir, directory, plan.servers[i]);
        }
        // Unlike the NT logon above, this session is not kept: each NetWare server is left before
        // the loop moves on to the next server.
        client->Logout(conn);
        client->Detach(conn);
    }
}

}  // namespace qx::tools::qxnet
