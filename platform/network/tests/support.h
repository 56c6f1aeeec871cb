// Test support: a network in a temporary directory, clients in both modes, a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "daemon_server.h"
#include "network/client.h"
#include "network/network_admin.h"
#include "qxclock.h"

namespace qx::network::testing {

inline constexpr uint16_t kUser = 0x0100;
inline constexpr uint16_t kGroup = 0x0200;
inline constexpr uint16_t kProfile = 0x290C;
inline constexpr uint16_t kAdmin = 0x2096;
inline constexpr uint16_t kIllegalName = 0x89EF;

// A temporary directory removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// ALPHA (NetWare 3, service loaded, proxy delay 300 ms), BRAVO (NetWare 4), CHARLIE (NT, SHARE
// QUORUMIX), DELTA (NetWare 3 without the service, MAC volume Macintosh-capable).
NetworkDescription FourServers();
// Creates the network of FourServers() (SUPERVISOR password "SECRET" when given).
void CreateFourServers(const std::filesystem::path& dir,
                       const std::string& supervisorPassword = "");

std::unique_ptr<Client> Embedded(const std::filesystem::path& dir);

// qxnetd in this process on an ephemeral port.
class InProcessDaemon {
public:
    explicit InProcessDaemon(const std::filesystem::path& dir);
    ~InProcessDaemon();
    uint16_t Port() const { return server_->Port(); }
    uint16_t DatagramPort() const { return server_->DatagramPort(); }
    std::unique_ptr<Client> Connect();

private:
    std::unique_ptr<DaemonServer> server_;
    std::thread thread_;
};

// Attach to `server` and log in; fails the test on error.
ConnId LoginAs(Client& c, const std::string& server, const std::string& user,
               const std::string& password);
// Logs the workstation on to the NT server as `user`; fails the test on error.
void NtLogonAs(Client& c, const std::string& server, const std::string& user,
               const std::string& password);
// Creates a user with a password, member of EVERYONE, as SUPERVISOR on conn.
void AddUser(Client& c, ConnId supervisor, const std::string& name, const std::string& password);

SegmentData Bytes(const std::string& text);

// A clock that only moves when told to; installed for the fixture's lifetime.
class FakeClock {
public:
    FakeClock();
    ~FakeClock();
    void Advance(uint32_t ms) { tick_ += ms; }
    void AdvanceSeconds(int64_t s) { now_ += s; }

private:
    static uint32_t Tick(void* self) { return static_cast<FakeClock*>(self)->tick_; }
    static int64_t Now(void* self) { return static_cast<FakeClock*>(self)->now_; }
    static void Yield(void* self) { static_cast<FakeClock*>(self)->tick_ += 1; }
    uint32_t tick_ = 1000;
    int64_t now_ = 1700000000;
    QxClockSource source_{};
};

// Scoped environment variable.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
    std::string old_;
    bool had_;
};

}  // namespace qx::network::testing
