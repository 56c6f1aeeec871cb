/*
 * Reads the license profiles and users of one server into the generator's options and settles the
 * byte order of the license IDs. ReadServerDirectory opens a client, looks the server up in the
 * client's list and branches on its kind: NT servers go through ReadRegistry, the others through
 * attach, login, scans, logout and detach on one connection. Both ways create the requested
 * profiles before they scan, so that the scan can find them, and both share AddProfileProperties,
 * which is handed the calls of the server's kind as lambdas. A scan that ends with no license or
 * no user counts as a failure.
 */
#include "loggen/directory_source.h"

#include <cstdio>
#include <ctime>

#include "network/client.h"

namespace qx::loggen {
namespace {

constexpr uint16_t kTypeUser = 0x0100;
constexpr uint16_t kTypeLicenseProfile = 0x290C;

// Gives for instance "attach failed, code 0x89FF". The text is cut at 95 characters, which a long
// profile name inside `what` can reach.
std::string CodeText(const char* what, network::Code code) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed, code 0x%04X", what, code);
    return text;
}

constexpr uint16_t kTypeAdmin = 0x2096;  // the pseudo-object "Users" of an NT server

// Zero everywhere but at offsets 0 and 126, since the braces clear the array first; these two ones
// set IDENTIFICATION apart from the other four values.
network::SegmentData IdentificationSegment() {
    network::SegmentData identification{};
    identification[0] = 1;
    identification[126] = 1;
    return identification;
}

// The five properties of a new license profile, its IDENTIFICATION marked as in use and the
// others zero; `create` and `write` make the calls of the server's kind.
template <typename CreateProperty, typename WriteValue>
void AddProfileProperties(CreateProperty create, WriteValue write) {
    const network::SegmentData zero{};
    const network::SegmentData identification = IdentificationSegment();
    // A property is created before its value is written, because the write addresses it by name.
    for (const char* property : {"IDENTIFICATION", "FN", "QUEUE", "DEPTH", "DEPTH_OUT"}) {
        create(property);
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address.
        write(property, std::string(property) == "IDENTIFICATION" ? identification : zero);
    }
}

// An NT server: its registry store through the REG_ calls.
bool ReadRegistry(network::Client& client, const DirectoryRequest& request,
                  GeneratorOptions* options, std::string* error) {
    // Set before the first call, so the order has changed even when REG_Init fails. A caller with
    // an order of its own has to put it back afterwards.
    options->order = IdOrder::LeastSignificantFirst;
    network::Code code = client.RegInit(request.server);
    // 0x6969 leads on just as 0 does; any other code ends here, before there is anything to close.
    if (code != 0 && code != 0x6969) {
        *error = CodeText("REG_Init", code);
        return false;
    }
    for (const std::string& name : request.createProfiles) {
        code = client.RegCreateObject(name, kTypeLicenseProfile, 0x00, 0x31,
                                      static_cast<uint32_t>(std::time(nullptr)));
        // The whole profile is skipped, so the properties of an existing one keep their values.
        if (code == 183 || code == 0x89EE) continue;  // the profile exists already
        if (code != 0) {
            *error = CodeText(("create profile " + name).c_str(), code);
            client.RegDeInit();
            return false;
        }
        AddProfileProperties(
            [&](const char* property) {
                client.RegCreateProperty(name, kTypeLicenseProfile, property, 0x00, 0x31);
            },
            [&](const char* property, const network::SegmentData& value) {
                client.RegWritePropertyValue(name, kTypeLicenseProfile, property, 1, value, 0);
            });
    }
    // The lists are emptied only after the profiles are created: what the scan finds replaces the
    // caller's entries and is not added to them.
    options->licenses.clear();
    options->users.clear();
    network::ObjectEntry entry;
    // All ones starts the scan; the same variable goes into each call, so it must not be changed
    // inside the loop.
    uint32_t id = 0xFFFFFFFFu;
    while (client.RegScanObject("*", kTypeLicenseProfile, &id, &entry) == 0) {
        // The scanned ID is the starting value and stays if the lookup by name puts no other in
        // its place.
        uint32_t objectId = entry.id;
        client.RegGetObjectID(entry.name, kTypeLicenseProfile, &objectId);
        options->licenses.push_back({entry.name, objectId});
    }
    // Users are not scanned as objects here: each property of "Users" stands for one user, with
    // the name as property name and the ID in the first four bytes of the value.
    uint32_t sequence = 0xFFFFFFFFu;
    network::PropertyEntry property;
    while (client.RegScanProperty("Users", kTypeAdmin, "*", &sequence, &property) == 0) {
        network::Segment segment;
        if (client.RegReadPropertyValue("Users", kTypeAdmin, property.name, 1, &segment) != 0)
            continue;
        // Least significant byte first: 10 00 00 01 gives 0x01000010. Each byte is widened before
        // its shift, so a high byte of 0x80 or more does not run into the sign bit of an int.
        const auto& d = segment.data;
        options->users.push_back({property.name, uint32_t{d[0]} | (uint32_t{d[1]} << 8) |
                                                     (uint32_t{d[2]} << 16) |
                                                     (uint32_t{d[3]} << 24)});
    }
    // Closed before the lists are checked, so both results below leave the store closed.
    client.RegDeInit();
    if (options->licenses.empty() || options->users.empty()) {
        *error = request.server + " has no license profiles or no users";
        return false;
    }
    return true;
}

}  // namespace

bool ReadServerDirectory(const DirectoryRequest& request, GeneratorOptions* options,
                         std::string* error) {
    auto config = network::RequesterConfig::Load(error);
    if (!config) return false;
    std::unique_ptr<network::Client> client = network::OpenClient(*config, error);
    if (!client) return false;

    bool found = false;
    for (const network::ServerSummary& s : client->Servers()) {
        if (s.name != request.server) continue;
        found = true;
        if (s.kind == network::ServerKind::NT)
            return ReadRegistry(*client, request, options, error);
        // Of the kinds other than NT, just NetWare4 has its license IDs least significant byte
        // first.
        options->order = s.kind == network::ServerKind::NetWare4 ? IdOrder::LeastSignificantFirst
                                                                 : IdOrder::MostSignificantFirst;
    }
    if (!found) {
        *error = "no server " + request.server + " on the network";
        return false;
    }
    network::ConnId conn = 0;
    network::Code code = client->Attach(request.server, &conn);
    if (code != 0 && code != 0x8800) {
        *error = CodeText("attach", code);
        return false;
    }
    code = client->Login(conn, request.user, kTypeUser, request.password);
    // A failed login only detaches; the later exits log out first and then detach, undoing the two
    // steps in reverse.
    if (code != 0) {
        *error = CodeText(("login as " + request.user).c_str(), code);
        client->Detach(conn);
        return false;
    }
    for (const std::string& name : request.createProfiles) {
        code = client->CreateObject(conn, name, kTypeLicenseProfile, 0x00, 0x31);
        if (code == 0x89EE) continue;  // the profile exists already
        if (code != 0) {
            *error = CodeText(("create profile " + name).c_str(), code);
            client->Logout(conn);
            client->Detach(conn);
            return false;
        }
        AddProfileProperties(
            [&](const char* property) {
                client->CreateProperty(conn, name, kTypeLicenseProfile, property, 0x00, 0x31);
            },
            [&](const char* property, const network::SegmentData& value) {
                client->WritePropertyValue(conn, name, kTypeLicenseProfile, property, 1, value, 0);
            });
    }
    options->licenses.clear();
    options->users.clear();
    network::ObjectEntry entry;
    uint32_t id = 0xFFFFFFFFu;
    while (client->ScanObject(conn, "*", kTypeLicenseProfile, &id, &entry) == 0)
        options->licenses.push_back({entry.name, entry.id});
    // The first scan has used this variable, so it goes back to the starting value before users
    // are scanned.
    id = 0xFFFFFFFFu;
    while (client->ScanObject(conn, "*", kTypeUser, &id, &entry) == 0)
        options->users.push_back({entry.name, entry.id});
    client->Logout(conn);
    client->Detach(conn);
    if (options->licenses.empty()) {
        *error = request.server + " has no license profiles (create some with --create-profiles)";
        return false;
    }
    if (options->users.empty()) {
        *error = request.server + " has no users";
        return false;
    }
    return true;
}

}  // namespace qx::loggen
