/*
 * Finds the directory that describes the network: a non-empty environment variable wins, and
 * otherwise the requester's settings file is read as `key = value` lines. Nothing is kept between
 * calls, so a changed variable or file shows at the next one.
 */
#include "files/network_location.h"

#include <cstdlib>
#include <fstream>

namespace qx::files {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers, which test only for empty.
    return value ? std::string(value) : std::string();
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string RequesterConfigPath() {
    if (std::string named = Env("QX_REQUESTER"); !named.empty()) return named;
    std::string base = Env("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = Env("HOME");
        base = (home.empty() ? std::string("/tmp") : home) + "/.config";
    }
    return base + "/quorumix/requester.conf";
}

std::optional<std::string> FindNetworkDirectory(std::string* error) {
    if (std::string dir = Env("QX_NETWORK"); !dir.empty()) return dir;
    std::string path = RequesterConfigPath();
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "no network: QX_NETWORK is not set and " + path + " cannot be read";
        return std::nullopt;
    }
    // The last network line counts, as for the workstation's own reading of the file.
    std::string line, network;
    while (std::getline(in, line)) {
        // The comment is cut before the value is read, so "network = /srv/qx # main" gives
        // "/srv/qx", and a directory named here cannot hold a '#'. A later "network =" clears an
        // earlier value.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (Trim(line.substr(0, eq)) == "network") network = Trim(line.substr(eq + 1));
    }
    if (!network.empty()) return network;
    if (error) *error = path + " names no network directory (network = DIRECTORY)";
    return std::nullopt;
}

}  // namespace qx::files
