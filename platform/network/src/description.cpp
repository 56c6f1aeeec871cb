// network.json: reading, validating and writing the description of a network, and creating a
// new network from one. The JSON itself is nlohmann-json's (ordered, so the file keeps the order
// it was written in); this file only says what the description holds and what it refuses.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bindery.h"
#include "network/network_admin.h"
#include "server_store.h"

namespace qx::network {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The values FromJson accepts for reg_init_answer. JSON has no hexadecimal numbers, so 0x6969
// appears in the file as 26985.
const uint16_t kRegInitAnswers[] = {0, 0x6969, 5, 53, 1114, 1210, 22102};
constexpr uint16_t kNcpSocket = 0x0451;

// Lower case is refused rather than converted: Engine::Server compares the stored name exactly
// with the result of UpperName. The name is also handed to ServerFolder and VolumeFolder, and no
// dot, slash or space gets through here.
bool ValidServerName(const std::string& name) {
    if (name.empty() || name.size() > kMaxObjectName) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// FromJson applies this rule to share names as well as to volume names.
bool ValidVolumeName(const std::string& name) {
    if (name.empty() || name.size() > 15) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string Hex(const uint8_t* p, size_t n) {
    std::string s;
    // Room for two digits and the terminating zero of snprintf.
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

bool ParseHexBytes(const std::string& text, uint8_t* out, size_t n) {
    // The exact length is checked first, which keeps the indexing below in range. With n = 2,
    // "0A1f" gives 0x0A (0, then 10) and 0x1F (1, then 15). A bad digit ends the call with the
    // earlier bytes already written to out.
    if (text.size() != 2 * n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[2 * i + k];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        out[i] = uint8_t(v);
    }
    return true;
}

// The counterpart of FromJson: a member added to one needs its match in the other. Members that
// belong to one kind are written for that kind only, so a domain set on an NW3 server does not
// survive the round trip through CreateNetwork.
Json ToJson(const ServerDescription& s) {
    Json o = Json::object();
    // Most significant byte first, the order in which FromJson puts the number together again:
    // 0x0000FEED is written as "0000FEED".
    uint8_t net[4] = {uint8_t(s.networkNumber >> 24), uint8_t(s.networkNumber >> 16),
                      uint8_t(s.networkNumber >> 8), uint8_t(s.networkNumber)};
    o["name"] = s.name;
    o["kind"] = ServerKindName(s.kind);
    o["network"] = Hex(net, 4);
    o["node"] = Hex(s.node.data(), 6);
    o["metering"] = s.meteringLoaded;
    o["proxy_delay_ms"] = s.proxyDelayMs;
    o["max_connections"] = s.maxConnections;
    if (s.kind == ServerKind::NT) {
        o["reg_init_answer"] = s.regInitAnswer;
        o["domain"] = s.domain;
    }
    if (s.kind == ServerKind::NetWare4) {
        o["nds_authenticated"] = s.ndsAuthenticated;
        o["tree"] = s.treeName;
        o["bindery_context"] = s.binderyContext;
    }
    Json vols = Json::array();
    for (const auto& v : s.volumes)
        vols.push_back(Json{{"name", v.name}, {"macintosh", v.macintosh}});
    o["volumes"] = std::move(vols);
    // Left out when empty; the reader takes a missing member as no shares.
    if (!s.shares.empty()) {
        Json sh = Json::object();
        for (const auto& [name, path] : s.shares) sh[name] = path;
        o["shares"] = std::move(sh);
    }
    return o;
}

// The member `key` of the object o, or nullptr.
const Json* Member(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// Checks one member after another and stops at the first that breaks a rule, so s is partly filled
// when this returns false. A missing optional member keeps the value s came with, except for
// volumes and shares, which are built anew. LoadDescription therefore passes a fresh
// ServerDescription for each entry.
bool FromJson(const Json& o, ServerDescription* s, std::string* error) {
    auto fail = [&](const std::string& why) {
        // s->name is read when the failure happens: "?" stands in until a name has been read, and
        // a name that was read but refused is shown as it is.
        if (error) *error = "server " + (s->name.empty() ? std::string("?") : s->name) + ": " + why;
        return false;
    };
    if (!o.is_object()) return fail("not an object");
    // The three readers below share one convention: false means the member has the wrong type or
    // value, and a missing one is accepted with *out untouched. Only text can make a member
    // required.
    auto text = [&](const char* key, std::string* out, bool required) {
        const Json* v = Member(o, key);
        if (!v) return !required;
        if (!v->is_string()) return false;
        *out = v->get<std::string>();
        return true;
    };
    auto number = [&](const char* key, double lo, double hi, double* out) {
        const Json* v = Member(o, key);
        if (!v) return true;
        if (!v->is_number()) return false;
        const double n = v->get<double>();
        // The range is tested first, so the conversion to int64_t cannot overflow. The last test
        // refuses fractions: 12.5 becomes 12 and differs, while 12.0 passes.
        if (n < lo || n > hi || n != double(int64_t(n))) return false;
        *out = n;
        return true;
    };
    auto flag = [&](const char* key, bool* out) {
        const Json* v = Member(o, key);
        if (!v) return true;
        if (!v->is_boolean()) return false;
        *out = v->get<bool>();
        return true;
    };
    if (!text("name", &s->name, true) || !ValidServerName(s->name))
        return fail("name must be 1-47 of A-Z 0-9 _ -");
    std::string kind, net, node;
    if (!text("kind", &kind, true) || !ParseServerKind(kind, &s->kind))
        return fail("kind must be NW2, NW3, NW4 or NT");
    uint8_t netBytes[4];
    if (!text("network", &net, true) || !ParseHexBytes(net, netBytes, 4))
        return fail("network must be 8 hex digits");
    // The first byte is the most significant: "00000010" gives the bytes 00 00 00 10 and the
    // number 16.
    s->networkNumber = uint32_t(netBytes[0]) << 24 | uint32_t(netBytes[1]) << 16 |
                       uint32_t(netBytes[2]) << 8 | netBytes[3];
    if (s->networkNumber == 0 || s->networkNumber == 0xFFFFFFFFu)
        return fail("network number 0 and FFFFFFFF are reserved");
    if (text("node", &node, false) && !node.empty() && !ParseHexBytes(node, s->node.data(), 6))
        return fail("node must be 12 hex digits");
    double d = 0;
    if (!flag("metering", &s->meteringLoaded)) return fail("metering must be true or false");
    // d starts from the current value because number leaves it alone when the member is missing;
    // the cast back then changes nothing. The same pattern serves the two numbers after it.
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
    // Runs for every kind of server and also when the member is missing, so the value that s
    // starts with has to be in the list too.
    for (uint16_t a : kRegInitAnswers) known = known || a == s->regInitAnswer;
    if (!known)
        return fail("reg_init_answer must be one of 0, 26985 (0x6969), 5, 53, 1114, 1210, 22102");
    if (!flag("nds_authenticated", &s->ndsAuthenticated))
        return fail("nds_authenticated must be true or false");
    if (!text("tree", &s->treeName, false) || !text("bindery_context", &s->binderyContext, false) ||
        !text("domain", &s->domain, false))
        return fail("tree, bindery_context and domain must be texts");
    s->volumes.clear();
    if (const Json* vols = Member(o, "volumes")) {
        if (!vols->is_array() || vols->size() > 65)
            return fail("volumes must be a list of at most 65");
        std::set<std::string> seen;
        for (const auto& v : *vols) {
            VolumeDescription vd;
            const Json* n = v.is_object() ? Member(v, "name") : nullptr;
            // The insertion comes last, so only a well-formed name enters the set; its second is
            // false when an earlier volume has the same name.
            if (!n || !n->is_string() || !ValidVolumeName(n->get<std::string>()) ||
                !seen.insert(n->get<std::string>()).second)
                return fail("volume names must be unique, 1-15 of A-Z 0-9 _");
            vd.name = n->get<std::string>();
            if (const Json* m = Member(v, "macintosh")) {
                if (!m->is_boolean()) return fail("macintosh must be true or false");
                vd.macintosh = m->get<bool>();
            }
            s->volumes.push_back(vd);
        }
    }
    // A missing list and an empty one both end as a single SYS volume. This guarantees at least
    // one volume, which CreateNetwork relies on when it takes volumes[0].
    if (s->volumes.empty()) s->volumes.push_back({"SYS", false});
    s->shares.clear();
    if (const Json* sh = Member(o, "shares")) {
        if (!sh->is_object()) return fail("shares must be an object of name: path");
        // Shares keep the order of the file, since the JSON type is the ordered one. The first bad
        // entry refuses the whole server.
        for (const auto& [k, v] : sh->items()) {
            if (!v.is_string() || !ValidVolumeName(k)) return fail("bad share " + k);
            s->shares.emplace_back(k, v.get<std::string>());
        }
    }
    return true;
}

// Lays out an IPX address in big-endian order: network in bytes 0-3, node in 4-9, socket in 10-11.
// For network 0x00000010 that is 00 00 00 10, 00 00 00 00 00 01, 04 51. The node of the
// description is not used, and the rest of the segment stays zero.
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
        // The order matters: objects come first, then their properties, then the set members,
        // because each call names something that an earlier one created.
        b.CreateObject(server, "SUPERVISOR", kTypeUser, 0, 0x31);
        // The password is changed from the empty one; when none was given, the object stays as it
        // was created.
        if (!supervisorPassword.empty())
            b.ChangeObjectPassword(server, "SUPERVISOR", kTypeUser, "", supervisorPassword);
        b.CreateObject(server, "EVERYONE", kTypeGroup, 0, 0x31);
        b.CreateProperty(server, "EVERYONE", kTypeGroup, "GROUP_MEMBERS", 0x02, 0x31);
        b.CreateProperty(server, "SUPERVISOR", kTypeUser, "GROUPS_I'M_IN", 0x02, 0x31);
        b.CreateProperty(server, "SUPERVISOR", kTypeUser, "SECURITY_EQUALS", 0x02, 0x32);
        // Membership is recorded on both sides, in the group's GROUP_MEMBERS and in the user's
        // GROUPS_I'M_IN. SECURITY_EQUALS is a third entry, so code that changes a membership has
        // all three to consider.
        b.AddObjectToSet(server, "EVERYONE", kTypeGroup, "GROUP_MEMBERS", "SUPERVISOR", kTypeUser);
        b.AddObjectToSet(server, "SUPERVISOR", kTypeUser, "GROUPS_I'M_IN", "EVERYONE", kTypeGroup);
        b.AddObjectToSet(server, "SUPERVISOR", kTypeUser, "SECURITY_EQUALS", "EVERYONE",
                         kTypeGroup);
    } else {
        // An NT server's store starts with its administrator, who logs on with the password given.
        b.CreateAdministrator("ADMINISTRATOR");
        if (!supervisorPassword.empty())
            b.ChangeObjectPassword(server, "ADMINISTRATOR", kTypeUser, "", supervisorPassword);
    }
    // Every store, an NT one included, gets an object for each server of the network that is not
    // NT, with itself among them when it qualifies. The address comes from the description, so
    // nothing has to be running for the servers to be listed.
    for (const auto& s : network.servers) {
        if (s.kind == ServerKind::NT) continue;
        b.CreateObject(server, s.name, kTypeFileServer, 0, 0x40);
        b.CreateProperty(server, s.name, kTypeFileServer, "NET_ADDRESS", 0x00, 0x40);
        b.WritePropertyValue(server, s.name, kTypeFileServer, "NET_ADDRESS", 1, NetAddress(s), 0);
    }
}

}  // namespace

// These texts are also what ParseServerKind compares with, so changing one changes what
// network.json accepts.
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
    // A new kind must be added to this list as well as to ServerKindName, or it can be written but
    // not read back. The match is exact, so "nw3" is refused, and out is untouched when nothing
    // matches.
    for (ServerKind k :
         {ServerKind::NetWare2, ServerKind::NetWare3, ServerKind::NetWare4, ServerKind::NT})
        if (text == ServerKindName(k)) {
            *out = k;
            return true;
        }
    return false;
}

// Everything is collected in desc and moved to *out only after the last server has passed, so a
// failed load leaves the caller's description as it was. An empty servers list is accepted.
bool LoadDescription(const std::string& dir, NetworkDescription* out, std::string* error) {
    fs::path file = fs::path(dir) / "network.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "no network description " + file.string();
        return false;
    }
    std::stringstream buf;
    // An empty file gives an empty text, which the parser below refuses like any other malformed
    // input.
    buf << in.rdbuf();
    Json root;
    std::string why;
    try {
        root = Json::parse(buf.str());
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag;
        // also numbers out of range (out_of_range.406).
        std::string text = e.what();
        if (size_t tag = text.find("] "); tag != std::string::npos && text[0] == '[')
            text.erase(0, tag + 2);
        if (error) *error = file.string() + ": " + text;
        return false;
    }
    // Member looks up by key, so the root is checked to be an object first; a list or a plain
    // value at the root ends in the same error as a missing member.
    const Json* servers = root.is_object() ? Member(root, "servers") : nullptr;
    if (!servers || !servers->is_array()) {
        if (error) *error = file.string() + ": expected {\"servers\": [...]}";
        return false;
    }
    NetworkDescription desc;
    std::set<std::string> names;
    std::set<std::pair<uint32_t, std::array<uint8_t, 6>>> addresses;
    for (const auto& item : *servers) {
        ServerDescription s;
        if (!FromJson(item, &s, &why)) {
            if (error) *error = file.string() + ": " + why;
            return false;
        }
        // Network number and node count as one address: two servers may share a number if their
        // nodes differ, but not both.
        if (!names.insert(s.name).second || !addresses.insert({s.networkNumber, s.node}).second) {
            if (error)
                *error = file.string() + ": server " + s.name + " repeats a name or an address";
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
        // Tested before anything is written, so a network that is already there stays untouched.
        if (fs::exists(root / "network.json")) {
            if (error) *error = dir + " already holds a network";
            return false;
        }
        // Validate by round-tripping through the reader's rules.
        Json list = Json::array();
        for (const auto& s : description.servers) {
            // The default volume is added to a copy, because the description is the caller's; the
            // file then names SYS explicitly.
            ServerDescription copy = s;
            if (copy.volumes.empty()) copy.volumes.push_back({"SYS", false});
            list.push_back(ToJson(copy));
        }
        Json doc = Json::object();
        doc["servers"] = std::move(list);
        // Texts that are not UTF-8 throw here (type_error 316) and end as the error below.
        const std::string text = doc.dump(2) + "\n";
        fs::create_directories(root);
        fs::path tmp = root / "network.json.tmp";
        {
            // The inner block ends the life of the stream, which flushes and closes the file
            // before it is renamed.
            std::ofstream out(tmp, std::ios::trunc);
            out << text;
            if (!out) throw std::runtime_error("cannot write " + tmp.string());
        }
        NetworkDescription checked;
        // LoadDescription reads only network.json, so the file must have its final name before it
        // can be checked. If the reader refuses it, it is removed again; otherwise the directory
        // would count as holding a network at the next attempt.
        fs::rename(tmp, root / "network.json");
        if (!LoadDescription(dir, &checked, error)) {
            fs::remove(root / "network.json");
            return false;
        }
        // Works from what was read back rather than from the argument, so folders and stores match
        // what Engine::Open will later load from the same file.
        for (const auto& s : checked.servers) {
            for (const auto& v : s.volumes)
                fs::create_directories(VolumeFolder(root, s.name, v.name));
            // The first volume gets the SYSTEM folder, whatever its name is.
            if (s.kind != ServerKind::NT)
                fs::create_directories(VolumeFolder(root, s.name, s.volumes[0].name) / "SYSTEM");
            ServerStore store(root, s);
            // Gets the whole checked network besides s, since each store also lists the other
            // servers.
            SeedBindery(*store.db, checked, s, supervisorPassword);
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace qx::network
