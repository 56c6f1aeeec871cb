// network.json: reading, validating and writing the description of a network, and creating a
// new network from one.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "bindery.h"
#include "json.h"
#include "network/network_admin.h"
#include "server_store.h"

namespace qx::network {
namespace {

namespace fs = std::filesystem;

const uint16_t kRegInitAnswers[] = {0, 0x6969, 5, 53, 1114, 1210, 22102};
constexpr uint16_t kNcpSocket = 0x0451;

bool ValidServerName(const std::string& name) {
    if (name.empty() || name.size() > kMaxObjectName) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

bool ValidVolumeName(const std::string& name) {
    if (name.empty() || name.size() > 15) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string Hex(const uint8_t* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

bool ParseHexBytes(const std::string& text, uint8_t* out, size_t n) {
    if (text.size() != 2 * n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[2 * i + k];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else return false;
        }
        out[i] = uint8_t(v);
    }
    return true;
}

json::Value ToJson(const ServerDescription& s) {
    json::Value o = json::Object();
    auto add = [&](const char* k, json::Value v) { o.members.emplace_back(k, std::move(v)); };
    uint8_t net[4] = {uint8_t(s.networkNumber >> 24), uint8_t(s.networkNumber >> 16), uint8_t(s.networkNumber >> 8),
                      uint8_t(s.networkNumber)};
    add("name", json::String(s.name));
    add("kind", json::String(ServerKindName(s.kind)));
    add("network", json::String(Hex(net, 4)));
    add("node", json::String(Hex(s.node.data(), 6)));
    add("metering", json::Bool(s.meteringLoaded));
    add("proxy_delay_ms", json::Number(s.proxyDelayMs));
    add("max_connections", json::Number(s.maxConnections));
    if (s.kind == ServerKind::NT) {
        add("reg_init_answer", json::Number(s.regInitAnswer));
        add("domain", json::String(s.domain));
    }
    if (s.kind == ServerKind::NetWare4) {
        add("nds_authenticated", json::Bool(s.ndsAuthenticated));
        add("tree", json::String(s.treeName));
        add("bindery_context", json::String(s.binderyContext));
    }
    json::Value vols = json::Array();
    for (const auto& v : s.volumes) {
        json::Value vo = json::Object();
        vo.members.emplace_back("name", json::String(v.name));
        vo.members.emplace_back("macintosh", json::Bool(v.macintosh));
        vols.items.push_back(std::move(vo));
    }
    add("volumes", std::move(vols));
    if (!s.shares.empty()) {
        json::Value sh = json::Object();
        for (const auto& [name, path] : s.shares) sh.members.emplace_back(name, json::String(path));
        add("shares", std::move(sh));
    }
    return o;
}

bool FromJson(const json::Value& o, ServerDescription* s, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "server " + (s->name.empty() ? std::string("?") : s->name) + ": " + why;
        return false;
    };
    if (o.kind != json::Value::Kind::Object) return fail("not an object");
    auto text = [&](const char* key, std::string* out, bool required) {
        const json::Value* v = o.Find(key);
        if (!v) return !required;
        if (v->kind != json::Value::Kind::String) return false;
        *out = v->text;
        return true;
    };
    auto number = [&](const char* key, double lo, double hi, double* out) {
        const json::Value* v = o.Find(key);
        if (!v) return true;
        if (v->kind != json::Value::Kind::Number || v->number < lo || v->number > hi || v->number != double(int64_t(v->number)))
            return false;
        *out = v->number;
        return true;
    };
    auto flag = [&](const char* key, bool* out) {
        const json::Value* v = o.Find(key);
        if (!v) return true;
        if (v->kind != json::Value::Kind::Bool) return false;
        *out = v->boolean;
        return true;
    };
    if (!text("name", &s->name, true) || !ValidServerName(s->name)) return fail("name must be 1-47 of A-Z 0-9 _ -");
    std::string kind, net, node;
    if (!text("kind", &kind, true) || !ParseServerKind(kind, &s->kind)) return fail("kind must be NW2, NW3, NW4 or NT");
    uint8_t netBytes[4];
    if (!text("network", &net, true) || !ParseHexBytes(net, netBytes, 4)) return fail("network must be 8 hex digits");
    s->networkNumber = uint32_t(netBytes[0]) << 24 | uint32_t(netBytes[1]) << 16 | uint32_t(netBytes[2]) << 8 | netBytes[3];
    if (s->networkNumber == 0 || s->networkNumber == 0xFFFFFFFFu) return fail("network number 0 and FFFFFFFF are reserved");
    if (text("node", &node, false) && !node.empty() && !ParseHexBytes(node, s->node.data(), 6))
        return fail("node must be 12 hex digits");
    double d = 0;
    if (!flag("metering", &s->meteringLoaded)) return fail("metering must be true or false");
    d = s->proxyDelayMs;
    if (!number("proxy_delay_ms", 0, 600000, &d)) return fail("proxy_delay_ms must be 0-600000");
    s->proxyDelayMs = uint32_t(d);
    d = s->maxConnections;
    if (!number("max_connections", 1, 1000, &d)) return fail("max_connections must be 1-1000");
    s->maxConnections = uint16_t(d);
    d = s->regInitAnswer;
    if (!number("reg_init_answer", 0, 65535, &d)) return fail("reg_init_answer out of range");
    s->regInitAnswer = uint16_t(d);
    bool known = false;
    for (uint16_t a : kRegInitAnswers) known = known || a == s->regInitAnswer;
    if (!known) return fail("reg_init_answer must be one of 0, 26985 (0x6969), 5, 53, 1114, 1210, 22102");
    if (!flag("nds_authenticated", &s->ndsAuthenticated)) return fail("nds_authenticated must be true or false");
    if (!text("tree", &s->treeName, false) || !text("bindery_context", &s->binderyContext, false) ||
        !text("domain", &s->domain, false))
        return fail("tree, bindery_context and domain must be texts");
    s->volumes.clear();
    if (const json::Value* vols = o.Find("volumes")) {
        if (vols->kind != json::Value::Kind::Array || vols->items.size() > 65) return fail("volumes must be a list of at most 65");
        std::set<std::string> seen;
        for (const auto& v : vols->items) {
            VolumeDescription vd;
            const json::Value* n = v.Find("name");
            if (!n || n->kind != json::Value::Kind::String || !ValidVolumeName(n->text) || !seen.insert(n->text).second)
                return fail("volume names must be unique, 1-15 of A-Z 0-9 _");
            vd.name = n->text;
            if (const json::Value* m = v.Find("macintosh")) {
                if (m->kind != json::Value::Kind::Bool) return fail("macintosh must be true or false");
                vd.macintosh = m->boolean;
            }
            s->volumes.push_back(vd);
        }
    }
    if (s->volumes.empty()) s->volumes.push_back({"SYS", false});
    s->shares.clear();
    if (const json::Value* sh = o.Find("shares")) {
        if (sh->kind != json::Value::Kind::Object) return fail("shares must be an object of name: path");
        for (const auto& [k, v] : sh->members) {
            if (v.kind != json::Value::Kind::String || !ValidVolumeName(k)) return fail("bad share " + k);
            s->shares.emplace_back(k, v.text);
        }
    }
    return true;
}

SegmentData NetAddress(const ServerDescription& s) {
    SegmentData seg{};
    seg[0] = uint8_t(s.networkNumber >> 24);
    seg[1] = uint8_t(s.networkNumber >> 16);
    seg[2] = uint8_t(s.networkNumber >> 8);
    seg[3] = uint8_t(s.networkNumber);
    seg[4] = seg[5] = seg[6] = seg[7] = seg[8] = 0;
    seg[9] = 1;  // the server's internal node 00-00-00-00-00-01
    seg[10] = uint8_t(kNcpSocket >> 8);
    seg[11] = uint8_t(kNcpSocket & 0xFF);
    return seg;
}

// The objects every NetWare server has.
void SeedBindery(Database& db, const NetworkDescription& network, const ServerDescription& self,
                 const std::string& supervisorPassword) {
    Bindery b(db);
    Caller server = Caller::Server();
    if (self.kind != ServerKind::NT) {
        b.CreateObject(server, "SUPERVISOR", kTypeUser, 0, 0x31);
        if (!supervisorPassword.empty()) b.ChangeObjectPassword(server, "SUPERVISOR", kTypeUser, "", supervisorPassword);
        b.CreateObject(server, "EVERYONE", kTypeGroup, 0, 0x31);
        b.CreateProperty(server, "EVERYONE", kTypeGroup, "GROUP_MEMBERS", 0x02, 0x31);
        b.CreateProperty(server, "SUPERVISOR", kTypeUser, "GROUPS_I'M_IN", 0x02, 0x31);
        b.CreateProperty(server, "SUPERVISOR", kTypeUser, "SECURITY_EQUALS", 0x02, 0x32);
        b.AddObjectToSet(server, "EVERYONE", kTypeGroup, "GROUP_MEMBERS", "SUPERVISOR", kTypeUser);
        b.AddObjectToSet(server, "SUPERVISOR", kTypeUser, "GROUPS_I'M_IN", "EVERYONE", kTypeGroup);
        b.AddObjectToSet(server, "SUPERVISOR", kTypeUser, "SECURITY_EQUALS", "EVERYONE", kTypeGroup);
    } else {
        // An NT server's store starts with its administrator, who logs on with the password given.
        b.CreateAdministrator("ADMINISTRATOR");
        if (!supervisorPassword.empty())
            b.ChangeObjectPassword(server, "ADMINISTRATOR", kTypeUser, "", supervisorPassword);
    }
    for (const auto& s : network.servers) {
        if (s.kind == ServerKind::NT) continue;
        b.CreateObject(server, s.name, kTypeFileServer, 0, 0x40);
        b.CreateProperty(server, s.name, kTypeFileServer, "NET_ADDRESS", 0x00, 0x40);
        b.WritePropertyValue(server, s.name, kTypeFileServer, "NET_ADDRESS", 1, NetAddress(s), 0);
    }
}

}  // namespace

const char* ServerKindName(ServerKind kind) {
    switch (kind) {
        case ServerKind::NetWare2: return "NW2";
        case ServerKind::NetWare3: return "NW3";
        case ServerKind::NetWare4: return "NW4";
        case ServerKind::NT: return "NT";
    }
    return "?";
}

bool ParseServerKind(const std::string& text, ServerKind* out) {
    for (ServerKind k : {ServerKind::NetWare2, ServerKind::NetWare3, ServerKind::NetWare4, ServerKind::NT})
        if (text == ServerKindName(k)) {
            *out = k;
            return true;
        }
    return false;
}

bool LoadDescription(const std::string& dir, NetworkDescription* out, std::string* error) {
    fs::path file = fs::path(dir) / "network.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "no network description " + file.string();
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    json::Value root;
    std::string why;
    if (!json::Parse(buf.str(), &root, &why)) {
        if (error) *error = file.string() + ": " + why;
        return false;
    }
    const json::Value* servers = root.Find("servers");
    if (!servers || servers->kind != json::Value::Kind::Array) {
        if (error) *error = file.string() + ": expected {\"servers\": [...]}";
        return false;
    }
    NetworkDescription desc;
    std::set<std::string> names;
    std::set<std::pair<uint32_t, std::array<uint8_t, 6>>> addresses;
    for (const auto& item : servers->items) {
        ServerDescription s;
        if (!FromJson(item, &s, &why)) {
            if (error) *error = file.string() + ": " + why;
            return false;
        }
        if (!names.insert(s.name).second || !addresses.insert({s.networkNumber, s.node}).second) {
            if (error) *error = file.string() + ": server " + s.name + " repeats a name or an address";
            return false;
        }
        desc.servers.push_back(std::move(s));
    }
    *out = std::move(desc);
    return true;
}

bool CreateNetwork(const std::string& dir, const NetworkDescription& description,
                   const std::string& supervisorPassword, std::string* error) {
    try {
        fs::path root(dir);
        if (fs::exists(root / "network.json")) {
            if (error) *error = dir + " already holds a network";
            return false;
        }
        // Validate by round-tripping through the reader's rules.
        json::Value doc = json::Object();
        json::Value list = json::Array();
        for (const auto& s : description.servers) {
            ServerDescription copy = s;
            if (copy.volumes.empty()) copy.volumes.push_back({"SYS", false});
            list.items.push_back(ToJson(copy));
        }
        doc.members.emplace_back("servers", std::move(list));
        fs::create_directories(root);
        fs::path tmp = root / "network.json.tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << json::Serialize(doc);
            if (!out) throw std::runtime_error("cannot write " + tmp.string());
        }
        NetworkDescription checked;
        fs::rename(tmp, root / "network.json");
        if (!LoadDescription(dir, &checked, error)) {
            fs::remove(root / "network.json");
            return false;
        }
        for (const auto& s : checked.servers) {
            for (const auto& v : s.volumes) fs::create_directories(VolumeFolder(root, s.name, v.name));
            if (s.kind != ServerKind::NT) fs::create_directories(VolumeFolder(root, s.name, s.volumes[0].name) / "SYSTEM");
            ServerStore store(root, s);
            SeedBindery(*store.db, checked, s, supervisorPassword);
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace qx::network
