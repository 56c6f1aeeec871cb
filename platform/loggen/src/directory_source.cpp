#include "loggen/directory_source.h"

#include "network/client.h"

namespace qx::loggen {
namespace {

constexpr uint16_t kTypeUser = 0x0100;
constexpr uint16_t kTypeLicenseProfile = 0x290C;

std::string CodeText(const char* what, network::Code code) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed, code 0x%04X", what, code);
    return text;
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
        if (s.kind == network::ServerKind::NT) {
            *error = request.server + " is an NT server; pass --licenses and --users";
            return false;
        }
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
        network::SegmentData identification{};
        identification[0] = 1;
        identification[126] = 1;
        const network::SegmentData zero{};
        for (const char* property : {"IDENTIFICATION", "FN", "QUEUE", "DEPTH", "DEPTH_OUT"}) {
            client->CreateProperty(conn, name, kTypeLicenseProfile, property, 0x00, 0x31);
            client->WritePropertyValue(conn, name, kTypeLicenseProfile, property, 1,
                                       std::string(property) == "IDENTIFICATION" ? identification
                                                                                 : zero,
                                       0);
        }
    }
    options->licenses.clear();
    options->users.clear();
    network::ObjectEntry entry;
    uint32_t id = 0xFFFFFFFFu;
    while (client->ScanObject(conn, "*", kTypeLicenseProfile, &id, &entry) == 0)
        options->licenses.push_back({entry.name, entry.id});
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
