/*
 * Finds the workstation's network settings in the environment or in a "key = value" file, and
 * writes them back in the same format. Load chooses the source: a network directory in the
 * environment is enough by itself, otherwise Path picks a file and FromFile parses it and checks
 * that its mode has what it needs. NetworkDirectory builds on Load and also insists on a
 * directory. Failures come back as nullopt or false, with the reason in *error if the caller
 * passed a pointer.
 */
#include "requester/requester_config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qx::requester {
namespace {

std::string Trim(const std::string& s) {
    // Including \r lets a file with Windows line ends parse like any other.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return (v && *v) ? std::string(v) : fallback;
}

std::string DefaultLogonName() {
    std::string user = EnvOr("USER", "ADMINISTRATOR");
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    for (char& c : user) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return user;
}

// The last colon separates the port, so "::1:4100" gives host "::1" and port 4100. *host and *port
// are written only after every check has passed.
bool ParseDaemon(const std::string& value, std::string* host, uint16_t* port) {
    size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string portText = value.substr(colon + 1);
    // Five digits at most keep stoul from overflowing; the range check below then refuses 65536 to
    // 99999. Zero is refused too, because a daemonPort of 0 means that no daemon was given.
    if (portText.empty() || portText.size() > 5) return false;
    for (char c : portText)
        if (c < '0' || c > '9') return false;
    unsigned long p = std::stoul(portText);
    if (p == 0 || p > 65535) return false;
    *host = value.substr(0, colon);
    *port = static_cast<uint16_t>(p);
    return true;
}

}  // namespace

std::string RequesterConfig::DefaultPath() {
    // Falls back from XDG_CONFIG_HOME to HOME and then to /tmp: with only HOME=/home/u the base is
    // /home/u/.config.
    std::string base = EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", "/tmp") + "/.config");
    return base + "/quorumix/requester.conf";
}

std::optional<RequesterConfig> RequesterConfig::FromFile(const std::string& path,
                                                         std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read the requester configuration " + path;
        return std::nullopt;
    }
    RequesterConfig config;
    // Set before the parsing so that an nt_logon line can replace it.
    config.ntLogonName = DefaultLogonName();
    std::string line;
    int number = 0;
    bool haveMode = false;
    while (std::getline(in, line)) {
        ++number;
        // A '#' starts a comment anywhere in the line, so no value can contain one.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        // Answers nullopt so that a check can report and leave in one statement. The message
        // carries the line number, as in "damaged.conf:2: unknown key colour".
        auto fail = [&](const std::string& why) {
            if (error) *error = path + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (eq == std::string::npos) return fail("expected key = value");
        // The first '=' splits the line; later ones belong to the value.
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (key == "mode") {
            if (value == "embedded")
                config.mode = Mode::Embedded;
            else if (value == "shared")
                config.mode = Mode::Shared;
            else
                return fail("mode must be embedded or shared");
            haveMode = true;
        } else if (key == "network") {
            config.networkDir = value;
        } else if (key == "daemon") {
            if (!ParseDaemon(value, &config.daemonHost, &config.daemonPort))
                return fail("daemon must be HOST:PORT");
        } else if (key == "server") {
            config.preferredServer = value;
        } else if (key == "nt_logon") {
            if (value.empty()) return fail("nt_logon needs a logon name");
            config.ntLogonName = value;
        } else {
            return fail("unknown key " + key);
        }
    }
    // Without a mode line, a daemon line makes the mode shared even when a network directory is
    // given too.
    if (!haveMode) config.mode = config.daemonPort ? Mode::Shared : Mode::Embedded;
    // The keys may come in any order, so what a mode needs can be checked only after the last
    // line.
    if (config.mode == Mode::Embedded && config.networkDir.empty()) {
        if (error) *error = path + ": embedded mode needs network = DIRECTORY";
        return std::nullopt;
    }
    if (config.mode == Mode::Shared && config.daemonPort == 0) {
        if (error) *error = path + ": shared mode needs daemon = HOST:PORT";
        return std::nullopt;
    }
    return config;
}

std::optional<RequesterConfig> RequesterConfig::Load(std::string* error) {
    // When this is set no file is opened, so a damaged configuration file does no harm here.
    if (const char* dir = std::getenv("QX_NETWORK"); dir && *dir) {
        RequesterConfig config;
        config.networkDir = dir;
        config.ntLogonName = DefaultLogonName();
        if (const char* server = std::getenv("QX_SERVER"); server && *server)
            config.preferredServer = server;
        return config;
    }
    return FromFile(Path(), error);
}

std::string RequesterConfig::Path() { return EnvOr("QX_REQUESTER", DefaultPath()); }

std::optional<std::string> NetworkDirectory(std::string* error) {
    auto config = RequesterConfig::Load(error);
    if (!config) return std::nullopt;
    // Only a shared configuration can get here without a directory, since Load answers no embedded
    // one that lacks it. It must then have come from a file, so naming Path() in the message is
    // right.
    if (config->networkDir.empty()) {
        if (error)
            *error = RequesterConfig::Path() + " names no network directory (network = DIRECTORY)";
        return std::nullopt;
    }
    return config->networkDir;
}

bool RequesterConfig::Save(const std::string& path, std::string* error) const {
    // Opening truncates the file, so its old content is gone even if a later write fails.
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    out << "# Quorumix requester configuration\n";
    out << "mode = " << (mode == Mode::Shared ? "shared" : "embedded") << "\n";
    // Unset fields are left out, as FromFile would refuse an empty nt_logon or a daemon with port
    // 0.
    if (!networkDir.empty()) out << "network = " << networkDir << "\n";
    if (daemonPort) out << "daemon = " << daemonHost << ":" << daemonPort << "\n";
    if (!preferredServer.empty()) out << "server = " << preferredServer << "\n";
    if (!ntLogonName.empty()) out << "nt_logon = " << ntLogonName << "\n";
    // Flushing brings out buffered write errors, such as a full disk, before the stream is tested.
    out.flush();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace qx::requester
