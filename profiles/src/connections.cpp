#include "profiles/connections.h"

#include <cstdio>
#include <cstring>

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "profiles/stored_text.h"
#include "strings/string_table.h"

namespace qx::profiles {
namespace {

// The NT connection query: "!!" and the connection number after the record's kind; the answer's
// status byte, login time, workstation name and user.
constexpr std::size_t kQueryMarkerAt = 50, kQueryConnectionAt = 52;
constexpr std::size_t kAnswerLoginAt = 1, kAnswerWorkstationAt = 10, kAnswerObjectIdAt = 40;
// The send-message question: the server's name at 3, the text at 39.
constexpr std::size_t kMessageServerAt = 3, kMessageTextAt = 39;
// A NetWare broadcast message carries at most 55 bytes.
constexpr std::size_t kBroadcastLength = 55;
constexpr const char* kNotLoggedIn = "NOT_LOGGED_IN";

// Stops at the first zero or at `width`, so a field filled to its last byte needs no terminator.
std::string Field(const uint8_t* p, std::size_t width) {
    return std::string(reinterpret_cast<const char*>(p),
                       strnlen(reinterpret_cast<const char*>(p), width));
}

bool NtConnectionFacts(net::ConsoleContext& context, uint16_t number, ConnectionFacts* out) {
    net::NtRecord record = context.nlm().MakeNtRecord(net::kNtKindQuery);
    record[kQueryMarkerAt] = '!';
    record[kQueryMarkerAt + 1] = '!';
    net::PutLE16(&record[kQueryConnectionAt], number);
    if (context.nlm().ReadNtRecord(record) != 0 || record[0] != 0) return false;
    std::memcpy(out->loginTime.data(), &record[kAnswerLoginAt], out->loginTime.size());
    out->workstation =
        Field(&record[kAnswerWorkstationAt], kAnswerObjectIdAt - kAnswerWorkstationAt);
    out->objectId = net::GetLE32(&record[kAnswerObjectIdAt]);
    return true;
}

}  // namespace

bool GetConnectionFacts(net::ConsoleContext& context, uint16_t number, ConnectionFacts* out) {
    *out = ConnectionFacts{};
    const state::AppState& s = context.state();
    if (s.IsNT) return NtConnectionFacts(context, number, out);
    char name[48] = {};
    uint16_t type = 0;
    uint32_t id = 0;
    uint8_t login[7] = {};
    if (context.nw().NW_GetConnectionInformation(s.CurrentConnection, number, name, &type, &id,
                                                 login) != 0)
        return false;
    out->userName = Field(reinterpret_cast<const uint8_t*>(name), sizeof name);
    out->objectId = id;
    std::memcpy(out->loginTime.data(), login, sizeof login);
    return true;
}

std::string ShownUserName(net::ConsoleContext& context, const ConnectionFacts& facts,
                          const NtUserNames& ntNames) {
    const state::AppState& s = context.state();
    if (s.IsNT)
        return ntNames ? ntNames(facts.objectId) : res::LoadText(res::IDS_ERROR_GETTING_NAME);
    if (s.IsNDS) {
        std::string dn;
        if (context.nds().MapIdToDistinguishedName(s.CurrentConnection, facts.objectId, dn) == 0 &&
            !dn.empty())
            return dn[0] == '.' ? dn : "." + dn;
    }
    return facts.userName;
}

int CountNtConnections(net::ConsoleContext& context) {
    const int n =
        context.nlm().NlmRequest(context.state().CurrentConnection, net::kNlmConnectionsInUse);
    return n < 0 ? 0 : n;
}

std::vector<ServerConnection> ListConnections(net::ConsoleContext& context,
                                              const NtUserNames& ntNames) {
    std::vector<ServerConnection> out;
    const state::AppState& s = context.state();
    uint16_t last = kMaxConnectionNumber;
    int wanted = -1;
    if (s.IsNT) {
        wanted = CountNtConnections(context);
        if (wanted == 0) return out;
    } else {
        uint16_t maxConnections = 0;
        if (context.nw().NW_GetFileServerInformation(s.CurrentConnection, nullptr, nullptr, nullptr,
                                                     nullptr, &maxConnections, nullptr, nullptr,
                                                     nullptr) != 0)
            return out;
        last = std::min(maxConnections, kMaxConnectionNumber);
    }
    int found = 0;
    for (uint16_t n = 1; n <= last; ++n) {
        ServerConnection c;
        c.number = n;
        if (!GetConnectionFacts(context, n, &c.facts)) continue;
        ++found;  // an NT connection in use counts towards request 84's number
        if (!s.IsNT && (c.facts.userName.empty() || c.facts.userName == kNotLoggedIn)) continue;
        const std::string user = ShownUserName(context, c.facts, ntNames);
        char line[160];
        if (s.IsNT)
            std::snprintf(line, sizeof line, "%4d\t%s (%s)", n, c.facts.workstation.c_str(),
                          user.c_str());
        else
            std::snprintf(line, sizeof line, "%4d\t%s", n, user.c_str());
        c.line = line;
        out.push_back(std::move(c));
        if (wanted >= 0 && found >= wanted) break;
    }
    return out;
}

bool SendToConnection(net::ConsoleContext& context, uint16_t number, const std::string& text,
                      const std::string& workstation) {
    const state::AppState& s = context.state();
    if (s.IsNT) {
        net::Segment buffer{};
        PutStoredText(&buffer[kMessageServerAt], kMessageTextAt - kMessageServerAt, s.ServerName);
        PutStoredText(&buffer[kMessageTextAt], buffer.size() - kMessageTextAt, text);
        return context.store().ReadPropertyValue(s.CurrentConnection, workstation.c_str(),
                                                 kTypeNtMessage, "METER_PATH", 1, buffer.data(),
                                                 nullptr, nullptr) == 0;
    }
    uint8_t result = 0xFF;
    const std::string message = FitStoredText(text, kBroadcastLength);
    return context.nw().NW_SendBroadcastMessage(s.CurrentConnection, message.c_str(), 1, &number,
                                                &result) == 0 &&
           result == 0;
}

}  // namespace qx::profiles
