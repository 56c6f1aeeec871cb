/*
 * Gives the commands their way to the network and a single interface to a server's directory.
 * RequesterFor settles which network is meant, OpenNetwork opens a client for it and FindServer
 * picks a server by name. A ServerDirectory then binds that client and server together: its
 * constructor opens the registry or finds a connection, and each operation goes to the registry
 * call on NT or to the NetWare call with conn_. It keeps a reference to the client, which
 * therefore has to outlive it.
 */
#include "network_access.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "command_line.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::tools::qxnet {

net::RequesterConfig RequesterFor(const std::optional<std::string>& networkDir) {
    std::string error;
    std::optional<net::RequesterConfig> config;
    if (networkDir) {
        // A directory that was named is used directly in embedded mode, and no configuration is
        // loaded, so a broken one cannot get in the way.
        config.emplace();
        config->mode = net::RequesterConfig::Mode::Embedded;
        config->networkDir = *networkDir;
    } else {
        // Load explains a failure through error, and the message adds how to name a network by
        // hand.
        config = net::RequesterConfig::Load(&error);
        if (!config)
            throw CommandError{error + "\n(name the network with --network DIR or $QX_NETWORK)"};
    }
    return *config;
}

std::unique_ptr<net::Client> OpenNetwork(const std::optional<std::string>& networkDir) {
    std::string error;
    auto client = net::OpenClient(RequesterFor(networkDir), &error);
    // Callers get a usable client or an exception, so they need no null check of their own.
    if (!client) throw CommandError{"cannot reach the network: " + error};
    return client;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char. The text is changed byte by byte, so multi-byte characters are not
    // handled as units.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares without regard to case but returns the summary with the name as the network spells it.
// The names passed over are collected on the way, so a failed search can list them, for example
// "ALPHA, BRAVO".
net::ServerSummary FindServer(net::Client& client, const std::string& name) {
    std::string wanted = Upper(name);
    std::string known;
    for (const auto& s : client.Servers()) {
        if (Upper(s.name) == wanted) return s;
        known += (known.empty() ? "" : ", ") + s.name;
    }
    throw CommandError{"no server " + wanted +
                       " on this network (servers: " + (known.empty() ? "none" : known) + ")"};
}

// The number is part of the text whether or not the code is known: 0x89EF gives "0x89EF (illegal
// name)", and a code without a row gives the hexadecimal number alone.
std::string CodeText(uint16_t code) {
    struct Known {
        uint16_t code;
        const char* text;
    };
    static const Known kKnown[] = {
        {NWCC_ALREADY_ATTACHED, "already attached"},
        {NWCC_INVALID_CONNECTION, "invalid connection"},
        {NWCC_SERVER_UNKNOWN, "no such server"},
        {NWCC_NO_DEFAULT, "no default connection"},
        {NWCC_INVALID_PATH, "invalid path"},
        {NWCC_PASSWORD_NOT_UNIQUE, "password not unique"},
        {NWCC_BAD_PASSWORD, "wrong password"},
        {NWCC_NOT_ITEM_OR_SET, "not an item or set property as required"},
        {NWCC_MEMBER_EXISTS, "member exists"},
        {NWCC_NO_SUCH_MEMBER, "no such member"},
        {NWCC_NO_SUCH_SEGMENT, "no such segment"},
        {NWCC_PROPERTY_EXISTS, "property exists"},
        {NWCC_OBJECT_EXISTS, "object exists"},
        {0x89EF, "illegal name"},
        {NWCC_WILDCARD_NOT_ALLOWED, "wildcard not allowed"},
        {0x89F1, "no rights (invalid security)"},
        {NWCC_NO_OBJECT_READ, "no rights to read the object"},
        {NWCC_NO_OBJECT_RENAME, "no rights to rename the object"},
        {NWCC_NO_OBJECT_DELETE, "no rights to delete the object"},
        {NWCC_NO_OBJECT_CREATE, "no rights to create the object"},
        {NWCC_NO_PROPERTY_DELETE, "no rights to delete the property"},
        {NWCC_NO_PROPERTY_CREATE, "no rights to create the property"},
        {NWCC_NO_PROPERTY_WRITE, "no rights to write the property"},
        {NWCC_NO_PROPERTY_READ, "no rights to read the property"},
        {NWCC_NO_SUCH_PROPERTY, "no such property"},
        {NWCC_NO_SUCH_OBJECT, "no such object"},
        {NWCC_FAILURE, "failure"},
    };
    // The longest result is "0x" with four digits and the closing zero, 7 bytes, because code has
    // 16 bits.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", code);
    for (const Known& k : kKnown)
        if (k.code == code) return std::string(hex) + " (" + k.text + ")";
    return hex;
}

std::string KindText(net::ServerKind kind) {
    switch (kind) {
        case net::ServerKind::NetWare2: return "NetWare 2";
        case net::ServerKind::NetWare3: return "NetWare 3";
        case net::ServerKind::NetWare4: return "NetWare 4";
        case net::ServerKind::NT: return "Windows NT";
    }
    // Reached only when kind holds a value outside the cases above. With no default in the switch,
    // a compiler can warn when a new kind is added to the enumeration and forgotten here.
    return "?";
}

// On return the directory is ready for use; otherwise CommandError is thrown. The NT branch leaves
// before any connection is looked for, so conn_ has a meaning on NetWare alone.
ServerDirectory::ServerDirectory(net::Client& client, const net::ServerSummary& server)
    : client_(client), server_(server) {
    if (IsNT()) {
        net::Code code = client_.RegInit(server_.name);
        // A registry that is open already is as good as one opened now. Denied access gets a hint
        // of its own, since a logon is what is needed then.
        if (code != REG_OK && code != REG_ALREADY_CONNECTED)
            throw CommandError{"cannot open the registry of " + server_.name + ": error " +
                               std::to_string(code) +
                               (code == REG_ACCESS_DENIED
                                    ? " (log on first: qxnet login " + server_.name + " USER)"
                                    : std::string())};
        return;
    }
    net::ConnId def = 0;
    std::string name;
    // The workstation's default connection is preferred when it leads to this server, because it
    // carries the user's login and with it the user's rights. It is borrowed, so ownConnection_ is
    // not set for it.
    if (client_.DefaultConnection(&def) == NWCC_SUCCESS &&
        client_.FileServerName(def, &name) == NWCC_SUCCESS && Upper(name) == Upper(server_.name)) {
        conn_ = def;
        return;
    }
    net::Code code = client_.Attach(server_.name, &conn_);
    if (code != NWCC_SUCCESS && code != NWCC_ALREADY_ATTACHED)
        throw CommandError{"cannot attach to " + server_.name + ": " + CodeText(code)};
    // Only a connection made by this very call belongs to this object. One that was attached
    // before has another user, and detaching it would cut that user off.
    ownConnection_ = code == NWCC_SUCCESS;
}

// Does not run when the constructor throws, so it can count on a constructor that went through to
// the end.
ServerDirectory::~ServerDirectory() {
    if (IsNT())
        client_.RegDeInit();
    else if (ownConnection_)
        client_.Detach(conn_);
}

// Needed because the operations below return bare codes whose meaning depends on the server:
// decimal Windows errors on NT, hexadecimal completion codes on NetWare.
std::string ServerDirectory::Describe(net::Code code) const {
    if (IsNT()) return "Windows error " + std::to_string(code);
    return CodeText(code);
}

// Does not fail: when the name cannot be found out, a fixed text takes its place, so the result
// suits display and not a comparison of users.
std::string ServerDirectory::Identity() {
    if (IsNT()) {
        std::string name;
        return client_.RegLogonName(&name) == REG_OK ? name : "the workstation";
    }
    uint16_t station = 0;
    net::ConnectionInfo info;
    // The information is asked for by station number, so the connection's own number has to be
    // fetched first.
    if (client_.ConnectionNumber(conn_, &station) == NWCC_SUCCESS &&
        client_.ConnectionInformation(conn_, station, &info) == NWCC_SUCCESS)
        return info.objectName;
    return "NOT_LOGGED_IN";
}

net::Code ServerDirectory::CreateObject(const std::string& name, uint16_t type, uint8_t flags,
                                        uint8_t security) {
    // The registry call also takes a time, for which the current time in seconds is passed; the
    // NetWare call has no such argument.
    if (IsNT())
        return client_.RegCreateObject(name, type, flags, security,
                                       static_cast<uint32_t>(std::time(nullptr)));
    return client_.CreateObject(conn_, name, type, flags, security);
}

net::Code ServerDirectory::CreateProperty(const std::string& name, uint16_t type,
                                          const std::string& property, uint8_t flags,
                                          uint8_t security) {
    if (IsNT()) return client_.RegCreateProperty(name, type, property, flags, security);
    return client_.CreateProperty(conn_, name, type, property, flags, security);
}

// Writes one segment per call, so a longer value takes several calls with the caller choosing each
// segment number; nothing is split here.
net::Code ServerDirectory::WritePropertyValue(const std::string& name, uint16_t type,
                                              const std::string& property, uint8_t segment,
                                              const net::SegmentData& data, uint8_t more) {
    if (IsNT()) return client_.RegWritePropertyValue(name, type, property, segment, data, more);
    return client_.WritePropertyValue(conn_, name, type, property, segment, data, more);
}

net::Code ServerDirectory::ReadPropertyValue(const std::string& name, uint16_t type,
                                             const std::string& property, uint8_t segment,
                                             net::Segment* out) {
    if (IsNT()) return client_.RegReadPropertyValue(name, type, property, segment, out);
    return client_.ReadPropertyValue(conn_, name, type, property, segment, out);
}

// Adds to one set only. A membership that shows on both the group and the user takes several
// calls, which AddMember makes in order.
net::Code ServerDirectory::AddObjectToSet(const std::string& name, uint16_t type,
                                          const std::string& property, const std::string& member,
                                          uint16_t memberType) {
    if (IsNT()) return client_.RegAddObjectToSet(name, type, property, member, memberType);
    return client_.AddObjectToSet(conn_, name, type, property, member, memberType);
}

// The directory makes a single call here and adds no steps of its own, so the returned code stands
// for the whole creation.
net::Code ServerDirectory::CreateUser(const std::string& name, const std::string& password) {
    if (IsNT()) return client_.RegCreateUser(name, password);
    return client_.CreateUser(conn_, name, password);
}

net::Code ServerDirectory::ChangeObjectPassword(const std::string& name, uint16_t type,
                                                const std::string& oldPassword,
                                                const std::string& newPassword) {
    if (IsNT()) return client_.RegChangeObjectPassword(name, type, oldPassword, newPassword);
    return client_.ChangeObjectPassword(conn_, name, type, oldPassword, newPassword);
}

// The position of the scan is the caller's: id goes to the client as it is, and nothing is
// remembered here between calls. The caller must therefore keep the same variable from one call to
// the next.
net::Code ServerDirectory::ScanObject(const std::string& search, uint16_t type, uint32_t* id,
                                      net::ObjectEntry* out) {
    if (IsNT()) return client_.RegScanObject(search, type, id, out);
    return client_.ScanObject(conn_, search, type, id, out);
}

// As with ScanObject, the position lies with the caller, here in sequence, so scans of different
// objects need a variable each.
net::Code ServerDirectory::ScanProperty(const std::string& name, uint16_t type,
                                        const std::string& search, uint32_t* sequence,
                                        net::PropertyEntry* out) {
    if (IsNT()) return client_.RegScanProperty(name, type, search, sequence, out);
    return client_.ScanProperty(conn_, name, type, search, sequence, out);
}

net::Code ServerDirectory::GetObjectName(uint32_t id, std::string* name, uint16_t* type) {
    if (IsNT()) return client_.RegGetObjectName(id, name, type);
    return client_.GetObjectName(conn_, id, name, type);
}

}  // namespace qx::tools::qxnet
