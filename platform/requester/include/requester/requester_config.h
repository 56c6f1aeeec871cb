// The requester configuration: which network this workstation uses, and how. The one owner of
// the rules that find it — the network engine (service libraries, qxnet) and the console's file
// access (platform/files) both ask here, and neither needs the other for it.
//
// File format (requester.conf): one "key = value" per line, '#' starts a comment.
//   mode     = embedded | shared
//   network  = /path/to/network        (embedded)
//   daemon   = 127.0.0.1:4100          (shared)
//   server   = ALPHA                   (preferred server)
//   nt_logon = ADMINISTRATOR           (Microsoft-network logon name)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qx::requester {

struct RequesterConfig {
    enum class Mode { Embedded, Shared };
    Mode mode = Mode::Embedded;
    std::string networkDir;                // embedded: the network directory
    std::string daemonHost = "127.0.0.1";  // shared: where qxnetd listens
    uint16_t daemonPort = 0;
    std::string preferredServer;  // the server to attach to first
    std::string ntLogonName;      // the workstation's Microsoft-network logon name

    // The workstation's configuration: $QX_NETWORK (a network directory, embedded; $QX_SERVER may
    // name the preferred server), else the file named by $QX_REQUESTER, else
    // $XDG_CONFIG_HOME/quorumix/requester.conf (~/.config/...).
    // Answers nullopt with a reason in *error when none is found or the file is damaged.
    static std::optional<RequesterConfig> Load(std::string* error);
    static std::optional<RequesterConfig> FromFile(const std::string& path, std::string* error);
    // Writes the configuration in the file format Load reads.
    bool Save(const std::string& path, std::string* error) const;
    static std::string DefaultPath();
    // The file Load reads when $QX_NETWORK is not set: $QX_REQUESTER, else DefaultPath().
    static std::string Path();
};

// The network directory of this workstation: $QX_NETWORK, else the `network =` line of the
// configuration Load reads. nullopt with the reason in *error when there is none (no file, a
// damaged file, or a shared-mode configuration that names no directory).
std::optional<std::string> NetworkDirectory(std::string* error);

}  // namespace qx::requester
