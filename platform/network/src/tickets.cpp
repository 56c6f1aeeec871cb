/*
 * Keeps session tickets in small text files in a directory of the current user, so that a later
 * process can pick them up. Writing first makes sure the directory is private, then fills a
 * temporary file and renames it into place; reading accepts only a regular file with the right
 * owner and mode whose lines all parse. There is one general ticket file and one for each NT
 * server, and every function derives the path in the same way.
 */
#include "tickets.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qx::network {
namespace {

// An empty XDG_RUNTIME_DIR counts as unset. The fallback carries the user id, so users sharing
// /tmp get different directories.
std::string TicketDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/quorumix";
    return "/tmp/quorumix-" + std::to_string(getuid());
}

// The directory exists, is ours, is no link and is private (0700).
bool EnsurePrivateDir(const std::string& dir, std::string* error) {
    // An existing entry is no error yet; the checks below decide whether it can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot create " + dir;
        return false;
    }
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the directory test even if it points
    // to a directory.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        if (error) *error = dir + " is not a private directory of this user";
        return false;
    }
    // 077 covers the rights of group and others: mode 0755 leaves 055 and is tightened, 0700
    // leaves 0 and needs no chmod.
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) {
        if (error) *error = "cannot make " + dir + " private";
        return false;
    }
    return true;
}

}  // namespace

constexpr const char* kNtPrefix = "nt-ticket.";

// ntServer matters only for the Nt kind; the other ticket has one fixed name.
std::string TicketFilePath(TicketKind kind, const std::string& ntServer) {
    return TicketDir() + "/" +
           (kind == TicketKind::Nt ? kNtPrefix + ntServer : std::string("ticket"));
}

std::vector<std::string> NtTicketServers() {
    std::vector<std::string> out;
    DIR* d = opendir(TicketDir().c_str());
    if (!d) return out;
    const size_t prefix = std::strlen(kNtPrefix);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // A further dot after the prefix rules a name out, which skips temporary files such as
        // "nt-ticket.SRV.tmp.123".
        if (name.compare(0, prefix, kNtPrefix) == 0 && name.find('.', prefix) == std::string::npos)
            out.push_back(name.substr(prefix));
    }
    closedir(d);
    return out;
}

bool WriteTicketFile(const TicketFile& t, std::string* error, TicketKind kind) {
    std::string dir = TicketDir();
    if (!EnsurePrivateDir(dir, error)) return false;
    const std::string path = TicketFilePath(kind, t.server);
    std::string tmp = path + ".tmp." + std::to_string(getpid());
    // A leftover from an earlier process with the same pid would make the O_EXCL open fail.
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) *error = "cannot write " + tmp;
        return false;
    }
    std::ostringstream body;
    body << "network=" << t.network << "\nserver=" << t.server << "\nuser=" << t.user
         << "\nticket=" << t.ticket << "\nexpires=" << t.expires << "\n";
    std::string text = body.str();
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    // fsync stands first, so it runs even after a short write, and ok stays false in that case.
    ok = fsync(fd) == 0 && ok;
    close(fd);
    // The rename swaps the file in one step, so a reader finds the old ticket or the new one, not
    // a half-written file.
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadTicketFile(TicketFile* out, TicketKind kind, const std::string& ntServer) {
    std::string path = TicketFilePath(kind, ntServer);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077))
        return false;
    std::ifstream in(path);
    if (!in) return false;
    TicketFile t;
    bool haveExpiry = false;
    // A line without '=' or with an unknown key rejects the whole file, so a new key in
    // WriteTicketFile must be added here too.
    for (std::string line; std::getline(in, line);) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "network")
            t.network = value;
        else if (key == "server")
            t.server = value;
        else if (key == "user")
            t.user = value;
        else if (key == "ticket")
            t.ticket = value;
        else if (key == "expires") {
            char* end = nullptr;
            t.expires = std::strtoll(value.c_str(), &end, 10);
            // The number must fill the whole value: for "120x" end stops at the x and the file is
            // refused.
            haveExpiry = end && *end == 0 && !value.empty();
        } else
            return false;
    }
    // The user may be empty. The expiry must be present but is not compared with the clock here.
    // out is written only on success.
    if (t.network.empty() || t.server.empty() || t.ticket.empty() || !haveExpiry) return false;
    *out = t;
    return true;
}

// The result of unlink is ignored, so a missing file is no error.
void RemoveTicketFile(TicketKind kind, const std::string& ntServer) {
    unlink(TicketFilePath(kind, ntServer).c_str());
}

}  // namespace qx::network
