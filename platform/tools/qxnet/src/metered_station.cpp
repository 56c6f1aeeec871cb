/*
 * Opens a station at a server's metering service and carries license requests over it. Open first
 * tries to reuse the workstation's logon or default connection and asks for a password only when
 * neither fits. Ask then packs a program path or a token into the record the server kind expects,
 * and ReadReply decodes both kinds of answer in the same way. Close undoes only a NetWare login
 * made by Open, which own_ records.
 */
#include "metered_station.h"

#include <cstring>

#include "command_line.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::tools::qxnet {
namespace {

constexpr uint16_t kTypeUser = 0x0100;
constexpr uint16_t kTypeServiceRequest = 0xABCD;

// The workstation's NT logon on `server` is `user`'s.
bool NtLogonIs(net::Client& client, const std::string& server, const std::string& user) {
    // The registry has to be open before the logon can be asked for, and one that is open already
    // serves as well.
    net::Code code = client.RegInit(server);
    if (code != 0 && code != REG_ALREADY_CONNECTED) return false;
    uint8_t level = 0;
    uint32_t id = 0;
    std::string name;
    uint16_t type = 0;
    // An id of 0 is taken as nobody logged on. Only the name found is put in capitals, so user
    // must be given in capitals to match.
    return client.RegGetBinderyAccessLevel(&level, &id) == 0 && id != 0 &&
           client.RegGetObjectName(id, &name, &type) == 0 && Upper(name) == user;
}

// The workstation's default connection when it is to `server` as `user`.
bool DefaultLoginIs(net::Client& client, const std::string& server, const std::string& user,
                    net::ConnId* conn, uint16_t* number) {
    std::string name;
    net::ConnectionInfo info;
    // Each call needs what the one before it stored, so the chain has to keep this order and stops
    // at the first failure. As above, server and user are expected in capitals.
    return client.DefaultConnection(conn) == NWCC_SUCCESS &&
           client.FileServerName(*conn, &name) == 0 && Upper(name) == server &&
           client.ConnectionNumber(*conn, number) == 0 &&
           client.ConnectionInformation(*conn, *number, &info) == 0 &&
           Upper(info.objectName) == user;
}

LicenseAnswer ReadReply(net::Code code, const uint8_t* reply) {
    LicenseAnswer a;
    a.code = code;
    // On failure the reply is not touched at all, which matters because the NetWare caller may
    // pass the data of an empty vector.
    if (code != 0) return a;
    a.outcome = static_cast<net::LicenseOutcome>(reply[net::kLicenseReplyOutcome]);
    a.message = reply[net::kLicenseReplyMessage];
    // The token travels lowest byte first: the bytes 78 56 34 12 give 0x12345678.
    for (int i = 0; i < 4; ++i) a.token |= uint32_t{reply[net::kLicenseReplyToken + i]} << (8 * i);
    const char* name = reinterpret_cast<const char*>(reply + net::kLicenseReplyName);
    // A name that fills its field may have no zero byte after it, so the length is limited to the
    // field.
    a.license.assign(name, strnlen(name, net::kLicenseReplyNameSize));
    return a;
}

}  // namespace

MeteredStation MeteredStation::Open(net::Client& client, const net::ServerSummary& server,
                                    const std::string& user, const PasswordSource& password) {
    MeteredStation s(client, server.name);
    s.nt_ = server.kind == net::ServerKind::NT;
    if (s.nt_) {
        if (NtLogonIs(client, server.name, user)) return s;
        auto pw = password();
        // An empty optional means that no password could be had; a user without a password has an
        // empty string instead.
        if (!pw) throw CommandError{"no password given (standard input ended)"};
        net::Code code = client.NtLogon(server.name, user, *pw, net::kNtLogonThisClientOnly);
        if (code != 0)
            throw CommandError{"logon to " + server.name + " as " + user +
                               " failed: Windows error " + std::to_string(code)};
        return s;
    }
    if (DefaultLoginIs(client, server.name, user, &s.conn_, &s.number_)) return s;
    auto pw = password();
    if (!pw) throw CommandError{"no password given (standard input ended)"};
    net::Code code = client.Attach(server.name, &s.conn_);
    if (code != NWCC_SUCCESS && code != NWCC_ALREADY_ATTACHED)
        throw CommandError{"cannot attach to " + server.name + ": " + CodeText(code)};
    code = client.Login(s.conn_, user, kTypeUser, *pw);
    if (code != NWCC_SUCCESS) {
        // The connection has to be given up here, because own_ is still false and Close would do
        // nothing.
        client.Detach(s.conn_);
        throw CommandError{"login to " + server.name + " as " + user +
                           " failed: " + CodeText(code)};
    }
    s.own_ = true;
    client.ConnectionNumber(s.conn_, &s.number_);
    return s;
}

LicenseAnswer MeteredStation::Ask(uint8_t code, const std::string& program, uint32_t token) {
    // A longer path is cut to what the record holds. The buffers are zeroed first, so the bytes
    // after a shorter path are zero.
    const size_t length = std::min(program.size(), MaxProgramPath());
    if (nt_) {
        net::Segment io;
        io.data.fill(0);
        std::memcpy(io.data.data(), server_.data(), std::min<size_t>(server_.size(), 47));
        io.data[net::kNtRecordKind] = net::kNtPayloadKind;
        io.data[net::kNtRecordCode] = code;
        uint8_t* payload = io.data.data() + net::kNtRecordPayload;
        if (code == net::kLicenseOpenProgram)
            std::memcpy(payload, program.data(), length);
        else
            for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(token >> (8 * i));
        // The same segment carries the request out and the answer back, so everything must be
        // written into it before this call.
        net::Code result = client_->RegReadPropertyValue("", kTypeServiceRequest, "", 1, &io);
        // The station number is read lowest byte first, so the bytes 05 01 give 261. It is taken
        // only from a successful answer; after a failure the earlier number stays.
        if (result == 0)
            number_ = uint16_t(io.data[net::kLicenseReplyStation] |
                               io.data[net::kLicenseReplyStation + 1] << 8);
        return ReadReply(result, io.data.data());
    }
    std::vector<uint8_t> request(net::kLicenseRequestSize, 0);
    request[0] = code;
    uint8_t* payload = request.data() + net::kLicensePayloadOffset;
    // Only the request for a program start carries a path; the other codes carry the token, lowest
    // byte first, just as ReadReply takes it apart.
    if (code == net::kLicenseOpenProgram)
        std::memcpy(payload, program.data(), length);
    else
        for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(token >> (8 * i));
    std::vector<uint8_t> reply;
    net::Code result =
        client_->Request(conn_, NW_METERING_FUNCTION, request, net::kLicenseReplySize, &reply);
    return ReadReply(result, reply.data());
}

void MeteredStation::Close() {
    // Makes a second Close harmless and leaves a reused workstation login in place.
    if (!own_) return;
    client_->Logout(conn_);
    client_->Detach(conn_);
    own_ = false;
}

std::string LicenseRefusalText(const MeteredStation& station, net::Code code) {
    // The two systems number their errors separately, so the station's kind has to be known before
    // a code can be put into words.
    if (station.IsNT()) {
        switch (code) {
            case 1060: return "the metering service is not loaded on this server";
            case net::kNtLicenseTooMany:
                return "the station holds too many licenses and requests already";
            case net::kNtLicenseNotLoggedOn: return "the workstation is not logged on there";
            default:
                return "the metering service refused the request: Windows error " +
                       std::to_string(code);
        }
    }
    switch (code) {
        case 0x89FF: return "the metering service is not loaded on this server";
        case net::kLicenseTooMany:
            return "the station holds too many licenses and requests already";
        default: return "the metering service refused the request: " + CodeText(code);
    }
}

}  // namespace qx::tools::qxnet
