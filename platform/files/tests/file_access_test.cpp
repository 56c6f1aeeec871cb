/*
 * Checks wildcard matching, directory search and reads and writes at offsets against real files in
 * the temporary directory, plus one read from the process's own memory to provoke an I/O error.
 * Each test that makes files removes them at its end.
 */
#include "files/file_access.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace qx::files;

TEST(MatchesPattern, DosWildcards) {
    EXPECT_TRUE(MatchesPattern("METER.LOG", "METER.*"));
    EXPECT_TRUE(MatchesPattern("meter.001", "METER.*"));
    // As in DOS, ".*" also matches a name without an extension; the stem must still match in full,
    // so METERS.LOG fails below.
    EXPECT_TRUE(MatchesPattern("METER", "METER.*"));
    EXPECT_FALSE(MatchesPattern("METERS.LOG", "METER.*"));
    EXPECT_FALSE(MatchesPattern("XMETER.LOG", "METER.*"));
    EXPECT_TRUE(MatchesPattern("A.B", "?.?"));
    EXPECT_TRUE(MatchesPattern("ANYTHING", "*"));
}

TEST(SearchDirectory, FindsMatchingFilesWithSizeAndDate) {
    fs::path dir = fs::temp_directory_path() / "qxfiles-search";
    // Files left by a broken-off run would change the count.
    fs::remove_all(dir);
    // A directory whose name fits the pattern: the count of two below shows that it is left out.
    fs::create_directories(dir / "METER.DIR");
    std::ofstream(dir / "METER.LOG") << "12345";
    std::ofstream(dir / "METER.001") << "1";
    std::ofstream(dir / "OTHER.LOG") << "1";
    std::vector<DirectoryEntry> found;
    ASSERT_TRUE(SearchDirectory(dir, "METER.*", false, &found));
    ASSERT_EQ(found.size(), 2u);
    // The files were made in the other order; the search is expected to sort by name.
    EXPECT_EQ(found[0].name, "METER.001");
    EXPECT_EQ(found[1].name, "METER.LOG");
    EXPECT_EQ(found[1].size, 5u);
    EXPECT_GT(found[1].lastWrite, 0);
    // A missing directory must be told apart from one without matches.
    EXPECT_FALSE(SearchDirectory(dir / "missing", "*", false, &found));
    fs::remove_all(dir);
}

TEST(File, ReadsAtOffsetsAndWritesInPlace) {
    fs::path path = fs::temp_directory_path() / "qxfiles-file.bin";
    File out;
    ASSERT_TRUE(out.Open(path, File::Mode::CreateTruncate));
    ASSERT_TRUE(out.Append("abcdef", 6));
    // Overwrites "cd" at offset 2, so the length stays 6. `out` is still open when `in` reads, so
    // the bytes must be visible before any close.
    EXPECT_EQ(out.WriteAt(2, "XY", 2), 2);
    File in;
    ASSERT_TRUE(in.Open(path, File::Mode::Read));
    char buffer[10] = {};
    // Asks for 10 bytes of 6: the end of the file gives a short count, and a read starting there
    // gives 0, not -1.
    EXPECT_EQ(in.ReadAt(0, buffer, 10), 6);
    EXPECT_EQ(std::string(buffer, 6), "abXYef");
    EXPECT_EQ(in.ReadAt(6, buffer, 10), 0);
    EXPECT_EQ(in.Size(), 6);
    std::string error;
    File missing;
    EXPECT_FALSE(missing.Open(path.string() + ".none", File::Mode::Read, &error));
    EXPECT_FALSE(error.empty());
    fs::remove(path);
}

// A read that meets an error after some bytes answers the error, not the bytes: a caller must
// not take the error for the end of the file. (The process's own memory as a file: a readable
// page followed by an unmapped one gives an I/O error part-way through the read.)
TEST(File, AnErrorPartWayThroughAReadIsAnErrorNotAShortRead) {
    const long page = ::sysconf(_SC_PAGESIZE);
    void* pages = ::mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(::munmap(static_cast<char*>(pages) + page, static_cast<size_t>(page)), 0);
    File memory;
    ASSERT_TRUE(memory.Open("/proc/self/mem", File::Mode::Read));
    // In /proc/self/mem the file offset is the memory address.
    const uint64_t at = reinterpret_cast<uintptr_t>(pages);
    std::vector<char> buffer(static_cast<size_t>(2 * page));
    // This read stays within the mapped page and succeeds, so the -1 of the next one comes from
    // the hole behind it.
    EXPECT_EQ(memory.ReadAt(at, buffer.data(), static_cast<size_t>(page)), page);
    EXPECT_EQ(memory.ReadAt(at, buffer.data(), buffer.size()), -1);
    ::munmap(pages, static_cast<size_t>(page));
}
