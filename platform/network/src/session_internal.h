// What the parts of the workstation session (session_*.cpp) share: codes, small helpers and
// the two templates that run a call on a bindery with the caller's rights.
#pragma once

#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include "bindery.h"
#include "crypto.h"
#include "metering.h"
#include "password.h"
#include "qxclock.h"
#include "qxnt.h"
#include "qxnw.h"
#include "volumes.h"

namespace qx::network {
namespace session_detail {

namespace fs = std::filesystem;

// Gives the session code one way to reach a server's store: a template finds the store, takes its
// mutex, builds a Bindery on it and runs the passed function with a caller identity. WithBindery
// starts from a connection id and acts as the object logged in there, while WithRegistry starts
// from the opened registry_ and acts as the NT caller. Both turn exceptions into codes, so none
// reaches the session's callers.
constexpr Code kNoFreeSlots = 0x8806;  // every licensed station of the server is in use
constexpr Code kBadStation = 0x89FD;   // no such station
constexpr Code kNotLoggedIn = 0x897D;  // the operation needs a logged-in connection
constexpr uint16_t kTypeShares = 0x0808;
constexpr uint16_t kTypeUsersPseudo = 0x2096;
constexpr uint16_t kTypeServiceRequest = 0xABCD;
constexpr uint16_t kTypeNtDirectory = 0xAFF1;
constexpr uint16_t kTypeNtMessage = 0xBCDE;
constexpr uint8_t kRequesterMajor = 4, kRequesterMinor = 10, kRequesterRevision = 0;

// Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
// belongs to another user. Zero and negative ids are refused first because kill would take them as
// process groups.
inline bool ProcessAlive(int64_t pid) {
    if (pid <= 0) return false;
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Both pointers must be valid, and a kind outside the four cases leaves them untouched.
inline void Versions(ServerKind kind, uint8_t* major, uint8_t* minor) {
    switch (kind) {
        case ServerKind::NetWare2:
            *major = 2;
            *minor = 15;
            break;
        case ServerKind::NetWare3:
            *major = 3;
            *minor = 12;
            break;
        case ServerKind::NetWare4:
            *major = 4;
            *minor = 11;
            break;
        case ServerKind::NT:
            *major = 4;
            *minor = 0;
            break;
    }
}

inline std::array<uint8_t, 7> LoginTimeFields(int64_t t) {
    std::array<uint8_t, 7> f{};
    // Time 0 gives seven zero bytes instead of the date of the epoch.
    if (t == 0) return f;
    time_t tt = time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The year counts from 1900 and tm_mon from 0, so 5 March 2024 becomes 124, 3, 5; the last
    // byte is the weekday with Sunday as 0.
    f = {uint8_t(tm.tm_year), uint8_t(tm.tm_mon + 1), uint8_t(tm.tm_mday), uint8_t(tm.tm_hour),
         uint8_t(tm.tm_min),  uint8_t(tm.tm_sec),     uint8_t(tm.tm_wday)};
    return f;
}

inline bool IsNetWare(const ServerStore* s) { return s->description.kind != ServerKind::NT; }

inline std::string RelativeKey(const fs::path& root, const fs::path& p) {
    return UpperName(fs::relative(p, root).generic_string());
}

}  // namespace session_detail
using namespace session_detail;

template <typename F>
Code WorkstationSession::WithBindery(ConnId conn, F f) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    std::lock_guard lock(c->server->mutex);
    try {
        Bindery b(*c->server->db);
        return f(b, Caller::Object(c->objectId));
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
}

template <typename F>
Code WorkstationSession::WithRegistry(F f) {
    if (!registry_) return REG_NOT_INITIALISED;
    std::lock_guard lock(registry_->mutex);
    try {
        Bindery b(*registry_->db, Bindery::RegistryStore{});
        return f(b, NtCaller(registry_));
    } catch (const std::exception&) {
        return 31;
    }
}

}  // namespace qx::network
