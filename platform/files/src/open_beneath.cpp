/*
 * Opens a file by a relative path so that the lookup stays beneath a root folder, and gives a
 * descriptor the caller must close, or -1 with errno set. The kernel keeps the limit through
 * openat2; where that call is not there (ENOSYS), the component walk takes over. Both first refuse
 * absolute paths and ".." with EXDEV. They differ on links below the root: openat2 follows those
 * that stay beneath it, the walk follows none.
 */
#include "files/open_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace qx::files {
namespace {

// The parts of a relative path; false for an absolute one or one with "..".
bool Parts(const std::filesystem::path& relative, std::vector<std::string>* out) {
    if (relative.is_absolute()) return false;
    for (const auto& part : relative) {
        std::string p = part.string();
        if (p.empty() || p == ".") continue;
        if (p == "..") return false;
        out->push_back(p);
    }
    return true;
}

}  // namespace

int OpenBeneathByWalk(const std::filesystem::path& root, const std::filesystem::path& relative,
                      int flags, mode_t mode) {
    std::vector<std::string> parts;
    if (!Parts(relative, &parts)) {
        errno = EXDEV;
        return -1;
    }
    int dir = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    // This descriptor is O_PATH only; `flags` plays no part in it.
    if (parts.empty()) return dir;  // the folder itself
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // With O_DIRECTORY and O_NOFOLLOW a link answers ENOTDIR, reported below as ELOOP; a plain
        // file in the way gives the same.
        int next = ::openat(dir, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        ::close(dir);
        if (next < 0) {
            errno = saved == ENOTDIR ? ELOOP : saved;  // a link where a directory should be
            return -1;
        }
        dir = next;
    }
    int fd = ::openat(dir, parts.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    // The close may overwrite errno, so the result of the open is kept across it.
    int saved = errno;
    ::close(dir);
    errno = saved;
    return fd;
}

int OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, int flags,
                mode_t mode) {
    std::vector<std::string> parts;
    if (!Parts(relative, &parts)) {
        errno = EXDEV;
        return -1;
    }
    int dir = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    std::string rest;
    for (const auto& p : parts) rest += (rest.empty() ? "" : "/") + p;
    if (rest.empty()) rest = ".";
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    // openat2 answers EINVAL to a mode without a creating flag, where open would ignore it.
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = ::syscall(SYS_openat2, dir, rest.c_str(), &how, sizeof how);
    int saved = errno;
    ::close(dir);
    if (fd < 0 && saved == ENOSYS) return OpenBeneathByWalk(root, relative, flags, mode);
    errno = saved;
    return int(fd);
}

}  // namespace qx::files
