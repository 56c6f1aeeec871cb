/*
 * Owns a POSIX descriptor in a movable object and lists directories by DOS pattern. Both ways of
 * opening close the old descriptor first and hand the new one to Adopt, which turns down
 * directories and fixes where appending starts. Reads and writes name their offset through pread
 * and pwrite, so the kernel's file position plays no part and Append has to keep its own. The
 * directory search filters by name before it asks the system about an entry.
 */
#include "files/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/name_case.h"
#include "files/open_beneath.h"
#include "files/volume_paths.h"

namespace qx::files {

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_), appendOffset_(other.appendOffset_) {
    // The source gives up the descriptor, so only one of the two objects closes it.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this check, a move onto itself would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        appendOffset_ = other.appendOffset_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {

int OpenFlags(File::Mode mode) {
    switch (mode) {
        case File::Mode::Read: return O_RDONLY;
        case File::Mode::ReadWrite: return O_RDWR;
        case File::Mode::CreateTruncate: return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

}  // namespace

bool File::Open(const std::filesystem::path& path, Mode mode, std::string* error) {
    Close();
    // The mode 0644 matters only when the flags create the file.
    return Adopt(::open(path.c_str(), OpenFlags(mode) | O_NOFOLLOW | O_CLOEXEC, 0644), path, mode,
                 error);
}

bool File::Open(const ResolvedPath& path, Mode mode, std::string* error) {
    Close();
    if (!path.ok) {
        if (error) *error = path.error;
        return false;
    }
    // The file is reached through root and relative; hostPath serves only for the error text.
    return Adopt(OpenBeneath(path.root, path.relative, OpenFlags(mode)), path.hostPath, mode,
                 error);
}

bool File::Adopt(int fd, const std::filesystem::path& path, Mode mode, std::string* error) {
    fd_ = fd;
    if (fd_ < 0) {
        if (error) *error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // A read-only open of a directory succeeds, so directories have to be caught here, after the
    // open. Adopt owns the descriptor by now and must close it itself.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        if (error) *error = path.string() + ": is a directory";
        return false;
    }
    // The size is taken once, at the open; bytes that another writer adds later do not move this
    // offset.
    appendOffset_ = mode == Mode::CreateTruncate ? 0 : static_cast<uint64_t>(st.st_size);
    return true;
}

void File::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

long File::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    if (fd_ < 0) return -1;
    size_t done = 0;
    // pread may return fewer bytes than asked for, so the loop goes on until the buffer is full or
    // a read of 0 marks the end of the file. A call interrupted by a signal is repeated.
    while (done < size) {
        ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, size - done,
                            static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;  // (also after some bytes: an error is not the end of the file)
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

long File::WriteAt(uint64_t offset, const void* buffer, size_t size) const {
    if (fd_ < 0) return -1;
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + done, size - done,
                             static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool File::Append(const void* buffer, size_t size) {
    long n = WriteAt(appendOffset_, buffer, size);
    if (n != static_cast<long>(size)) return false;
    // The offset moves only after a complete write, so an append after a failed one starts at the
    // same place again.
    appendOffset_ += size;
    return true;
}

int64_t File::Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

void File::AdviseSequential() const {
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Classic wildcard matching with backtracking on the last '*'.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // On a mismatch the last star swallows one more character and matching resumes behind
            // it. With "*.LOG" and "A.B.LOG", the first dot matches but B does not fit L, so the
            // star grows until it covers "A.B".
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "NAME.*" also matches "NAME" (an empty extension), as DOS does.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') p += 2;
    return p == pattern.size();
}

bool SearchDirectory(const std::filesystem::path& directory, std::string_view pattern,
                     bool withDirectories, std::vector<DirectoryEntry>* out) {
    out->clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) return false;
    for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (!MatchesPattern(name, pattern)) continue;
        struct stat st {};
        // stat follows symbolic links, so a link is listed with its target's type, size and time.
        // A dangling link, or an entry that has vanished since it was listed, is skipped.
        if (::stat(it->path().c_str(), &st) != 0) continue;
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir && !withDirectories) continue;
        if (!isDir && !S_ISREG(st.st_mode)) continue;
        out->push_back({name, static_cast<uint64_t>(st.st_size), st.st_mtime, isDir});
    }
    // The order is by byte value, unlike the matching: "METER.LOG" comes before "meter.001".
    std::sort(out->begin(), out->end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return true;
}

uint16_t DosDate(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    int years = local.tm_year + 1900 - 1980;
    // The year field has seven bits, so years are held to 1980 through 2107; month and day stay as
    // they are.
    if (years < 0) years = 0;
    if (years > 127) years = 127;
    // For 15 March 1998 this is 18 << 9 | 3 << 5 | 15 = 9216 + 96 + 15 = 9327, or 0x246F.
    return static_cast<uint16_t>((years << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

}  // namespace qx::files
