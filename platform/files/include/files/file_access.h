// Plain file access for the console's data files on the volumes: a read handle that shares the
// file with its writer (the metering server appends to METER.LOG while reports read it), a
// read-write handle for in-place repairs, and the directory search used for METER.* listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace qx::files {

struct ResolvedPath;

// An open file, closed when the object goes. Reads and writes take explicit offsets so that
// several readers of one file do not disturb each other.
class File {
public:
    enum class Mode { Read, ReadWrite, CreateTruncate };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False with errno-based text in *error when the file cannot be opened. A symbolic link as
    // the last part of `path` is not followed (refused).
    bool Open(const std::filesystem::path& path, Mode mode, std::string* error = nullptr);
    // Opens what a resolved console path names without ever leaving its volume folder (see
    // open_beneath.h), whatever links are made or swapped after it was resolved.
    bool Open(const ResolvedPath& path, Mode mode, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Bytes read at `offset` (fewer at the end of the file, 0 at or beyond it, -1 on an error,
    // also one met after some bytes were read).
    long ReadAt(uint64_t offset, void* buffer, size_t size) const;
    // Bytes written at `offset` (-1 on error).
    long WriteAt(uint64_t offset, const void* buffer, size_t size) const;
    // Appends (for files opened CreateTruncate or ReadWrite).
    bool Append(const void* buffer, size_t size);
    // The current size (-1 on error).
    int64_t Size() const;
    // Tells the kernel the file will be read from start to end.
    void AdviseSequential() const;

private:
    bool Adopt(int fd, const std::filesystem::path& path, Mode mode, std::string* error);
    int fd_ = -1;
    uint64_t appendOffset_ = 0;
};

struct DirectoryEntry {
    std::string name;  // as stored on the volume
    uint64_t size = 0;
    std::time_t lastWrite = 0;  // seconds since 1970
    bool isDirectory = false;
};

// The entries of `directory` whose names match the DOS pattern (`*`, `?`; "METER.*"), without
// regard to case; directories only when `withDirectories`. Sorted by name. False when the
// directory cannot be read.
bool SearchDirectory(const std::filesystem::path& directory, std::string_view pattern,
                     bool withDirectories, std::vector<DirectoryEntry>* out);

// DOS wildcard match without regard to case ("METER.*" matches "METER.LOG", "meter.001";
// "*" after a dot also matches an empty extension).
bool MatchesPattern(std::string_view name, std::string_view pattern);

// DOS packed date of a calendar time in local time: day bits 0-4, month 5-8, years since 1980
// 9-15.
uint16_t DosDate(std::time_t time);

}  // namespace qx::files
