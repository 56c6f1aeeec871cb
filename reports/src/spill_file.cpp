/*
 * Stores blocks in a temporary file and reads them back by the offset Write returned. The file is
 * unlinked as soon as it is open, so only the descriptor keeps it alive until the destructor
 * closes it. Failures to open, write or read clear ok_; Write returns an offset even then, so its
 * result does not show success.
 */
#include "reports/spill_file.h"

#include "reports/spill_read_fault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qx::reports {

SpillFile::SpillFile(std::string directory) {
    if (directory.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        directory = (tmp && *tmp) ? tmp : "/tmp";
    }
    std::string pattern = directory + "/qxspill-XXXXXX";
    // mkostemp fills in the X characters in place, so pattern then holds the real name for unlink.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        ok_ = false;
        return;
    }
    ::unlink(pattern.c_str());  // the file goes when it is closed
}

SpillFile::~SpillFile() {
    if (fd_ >= 0) ::close(fd_);
}

uint64_t SpillFile::Write(const void* data, size_t size) {
    // Reserves the range atomically, so concurrent writers get separate regions: with end_ at 100,
    // a 40-byte write gets offset 100 and leaves end_ at 140.
    const uint64_t at = end_.fetch_add(size, std::memory_order_relaxed);
    if (fd_ < 0) return at;
    const auto* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok_ = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    return at;
}

bool SpillFile::Read(uint64_t offset, void* data, size_t size) {
    if (fd_ < 0) return false;
    if (!detail::SpillReadAllowed(size)) {
        ok_ = false;
        return false;
    }
    auto* bytes = static_cast<char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n =
            ::pread(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before size bytes were read, which counts as a failure.
        if (n <= 0) {
            ok_ = false;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace qx::reports
