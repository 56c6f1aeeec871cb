/*
 * Checks how the log scan walks meter files record by record, and how the paths and file lists
 * that feed it are built. The scan tests build records in memory, write them to a file in a
 * temporary directory, and collect what the scan hands to its callback and reports to a recording
 * host. User ids mark where a record stood, so comparing them shows which records were read and in
 * what order. The repair can change the log itself, so the damage tests also read the file's bytes
 * back. The last test joins the parts: an order list sets the sequence in which ScanLog opens the
 * files.
 */
#include "reports/log_scan.h"

#include <gtest/gtest.h>

#include "reports/log_files.h"
#include "reports/log_path.h"
#include "strings/string_table.h"
#include "test_support.h"

namespace qx::reports {
namespace {

using testing::ReadBytes;
using testing::RecordingScanHost;
using testing::TempDir;
using testing::Use;
using testing::WriteBytes;

// Appends `count` well-formed 33-byte use records with users 100, 101, …
void AppendUses(std::vector<uint8_t>* bytes, int count, uint32_t firstUser = 100) {
    // Only the user id differs between the records, so the ids alone tell a test which of them
    // were read.
    for (int i = 0; i < count; ++i)
        loggen::AppendRecord(
            Use(7, firstUser + static_cast<uint32_t>(i), 2026, {3, 1, 9, 0}, {3, 1, 10, 0}),
            loggen::IdOrder::LeastSignificantFirst, bytes);
}

struct ScanResult {
    int status = 0;
    std::vector<UsageRecord> records;
    RecordingScanHost host;
};

// Runs one file through the scan under a fixed console name. The host is new for each call, so its
// ticks and messages belong to this scan alone.
ScanResult Scan(const std::filesystem::path& file) {
    ScanResult result;
    result.status = ScanLogFiles(
        {{"SYS:\\SYSTEM\\METER.LOG", file}},
        [&](const UsageRecord& r) { result.records.push_back(r); }, result.host);
    return result;
}

// Keeps the order of reading and drops nothing: a record too short to hold a user id gives 0, so
// it still shows in the list.
std::vector<uint32_t> Users(const ScanResult& r) {
    std::vector<uint32_t> users;
    for (const auto& record : r.records) users.push_back(record.UserId());
    return users;
}

class LogScanTest : public ::testing::Test {
protected:
    TempDir dir_;
    // Built from dir_, which must stay declared above it because members are initialised in order
    // of declaration. This is only a path; a test writes the content itself.
    std::filesystem::path file_ = dir_.path() / "METER.LOG";
};

TEST_F(LogScanTest, LengthsFiveAndEightyFourAreRecords) {
    std::vector<uint8_t> bytes;
    AppendUses(&bytes, 1, 100);
    bytes.insert(bytes.end(), {5, 0, 7, 0, 0x11});  // the shortest record, of an unknown code
    loggen::MeterEvent longest = Use(7, 101, 2026, {3, 1, 9, 0}, {3, 1, 10, 0});
    // 33 bytes plus 51 extra make 84, the longest length the scan accepts.
    longest.extraBytes = 51;
    loggen::AppendRecord(longest, loggen::IdOrder::LeastSignificantFirst, &bytes);
    // Confirms the sizes of the input first, so that a change in the generator fails here and not
    // as a puzzling scan result.
    ASSERT_EQ(bytes.size(), 33u + 5u + 84u);
    WriteBytes(file_, bytes);
    ScanResult r = Scan(file_);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.records[1].length, 5);
    EXPECT_EQ(r.records[1].Code(), 7);
    EXPECT_EQ(r.records[1].UserId(), 0u) << "bytes beyond a short record read as zero";
    EXPECT_EQ(r.records[2].length, 84);
    // One tick for each record handed on, whatever its length or code.
    EXPECT_EQ(r.host.ticks, 3);
    EXPECT_TRUE(r.host.messages.empty());
}

// A bad length word at P followed by a stretch that only one probe can cross.
struct RepairCase {
    const char* name;
    std::vector<uint8_t> damage;  // from P on, before the good records
    // Also the size of the gap the fillers must cover, since the gap starts at P itself.
    size_t resumeAt;              // offset from P of the first record read after the repair
    bool fillerWritten;
};

TEST_F(LogScanTest, RepairResynchronisesAndWritesTheFillerAboveFiveBytes) {
    // In the "both" cases this stands between the garbage and the good records. It makes two
    // places to resume, 5 bytes apart: P+3 and P+8, or P+7 and P+12.
    const std::vector<uint8_t> shortOther = {5, 0, 7, 0, 0};  // a 5-byte record of code 7
    std::vector<RepairCase> cases = {
        // length 4: the next record follows at once (gap 2, nothing written).
        {"length 4", {4, 0}, 2, false},
        // a run at P+3 and a later one at P+8: the earlier wins.
        {"both runs, gap 3", {2, 0, 0xEE}, 3, false},
        // the same with more garbage (runs at P+7 and P+12): gap 7 gets a filler.
        {"both runs, gap 7", {2, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, 7, true},
    };
    // length 85: 85 bytes holding no record, the next record at P+85; two fillers (42, 43)
    // cover it, where a single one would itself be out of range.
    RepairCase tooLong{"length 85", std::vector<uint8_t>(85, 0xFF), 85, true};
    // The length word is stored low byte first, so 85, 0 reads as 85, one above the limit. The
    // 0xFF bytes after it read as lengths of 65280 or more, so no place inside the stretch looks
    // like a record.
    tooLong.damage[0] = 85;
    tooLong.damage[1] = 0;
    cases.push_back(tooLong);

    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        AppendUses(&bytes, 1, 100);
        const size_t p = bytes.size();
        bytes.insert(bytes.end(), c.damage.begin(), c.damage.end());
        // The prefix of the name selects the extra short record, here and in the expected users
        // below; renaming a case changes what it tests.
        if (std::string(c.name).rfind("both", 0) == 0)
            bytes.insert(bytes.end(), shortOther.begin(), shortOther.end());
        AppendUses(&bytes, 3, 200);
        WriteBytes(file_, bytes);

        ScanResult first = Scan(file_);
        EXPECT_EQ(first.status, 0);
        EXPECT_TRUE(first.host.messages.empty());
        std::vector<uint32_t> users = Users(first);
        std::vector<uint32_t> expected = {100};
        // The 5-byte record has no room for a user id and reads as 0.
        if (std::string(c.name).rfind("both", 0) == 0) expected.push_back(0);
        for (uint32_t u : {200u, 201u, 202u}) expected.push_back(u);
        EXPECT_EQ(users, expected);

        std::vector<uint8_t> after = ReadBytes(file_);
        // The repair overwrites in place and never grows or shrinks the file. The indexing below
        // relies on the equal sizes.
        ASSERT_EQ(after.size(), bytes.size());
        if (c.fillerWritten) {
            // A chain of filler headers (length, code 65535) covers the gap exactly; every
            // other byte stays as it was.
            std::vector<bool> header(after.size());
            // Follows the chain from header to header. For length 85, P is 33: the fillers of 42
            // and 43 bytes start at 33 and 75, and the chain ends at 118, which is P+85.
            size_t at = p;
            for (int length : FillerLengths(c.resumeAt)) {
                EXPECT_EQ(after[at], length & 0xFF);
                EXPECT_EQ(after[at + 1], length >> 8);
                EXPECT_EQ(after[at + 2], 0xFF);
                EXPECT_EQ(after[at + 3], 0xFF);
                for (size_t i = 0; i < 4; ++i) header[at + i] = true;
                at += static_cast<size_t>(length);
            }
            // The chain must end exactly on the first record read after the damage; one byte off,
            // and a later scan would lose its place again.
            EXPECT_EQ(at, p + c.resumeAt);
            for (size_t i = 0; i < after.size(); ++i) {
                if (!header[i]) {
                    EXPECT_EQ(after[i], bytes[i]) << "byte " << i;
                }
            }
        }
        if (!c.fillerWritten) {
            EXPECT_EQ(after, bytes) << "nothing written for a gap of 5 bytes or less";
        }
        // A later scan reads the fillers as skipped records.
        ScanResult second = Scan(file_);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(Users(second), expected);
        // The second scan writes nothing more: fillers are passed over, and a small gap left as it
        // was is crossed again in the same way.
        EXPECT_EQ(ReadBytes(file_), after);
    }
}

TEST_F(LogScanTest, DamageWithoutRecordsAfterItEndsTheFile) {
    struct Case {
        const char* name;
        std::vector<uint8_t> tail;
        std::vector<uint32_t> users;
    } cases[] = {
        // One good record after the damage, then the end: the run reaches the end of the file.
        {"one record, then the end", {}, {100, 101, 300}},
        // Nothing but garbage up to the end: the file ends at the damage.
        {"garbage to the end", std::vector<uint8_t>(300, 0xFF), {100, 101}},
        {"zeros to the end", std::vector<uint8_t>(300, 0x00), {100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        AppendUses(&bytes, 2, 100);
        // Low byte first this is 0x0199, a length of 409, far above 84, so the scan meets the
        // damage right after user 101.
        bytes.insert(bytes.end(), {0x99, 0x01});
        // An empty tail stands for the case with one good record, user 300, after the damage.
        if (c.tail.empty()) {
            AppendUses(&bytes, 1, 300);
        } else {
            bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        }
        WriteBytes(file_, bytes);
        ScanResult r = Scan(file_);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(Users(r), c.users);
        EXPECT_TRUE(r.host.messages.empty());
        // With a good record after it the gap is only 2 bytes, too small for a filler; with
        // garbage to the end there is no record to resume at, so the bytes stay too.
        EXPECT_EQ(ReadBytes(file_), bytes) << "nothing written";
    }
}

TEST_F(LogScanTest, EmptyFilesTruncatedRecordsAndMissingFiles) {
    WriteBytes(file_, {});
    ScanResult empty = Scan(file_);
    EXPECT_EQ(empty.status, 0);
    EXPECT_TRUE(empty.records.empty());
    EXPECT_TRUE(empty.host.messages.empty());

    std::vector<uint8_t> bytes;
    AppendUses(&bytes, 2, 100);
    // Leaves 56 bytes: the first record whole, and 23 of the 33 bytes the second one's length word
    // announces. Such a tail ends the file quietly and is not reported as damage.
    bytes.resize(bytes.size() - 10);  // the server is still writing the last record
    WriteBytes(file_, bytes);
    ScanResult partial = Scan(file_);
    EXPECT_EQ(partial.status, 0);
    EXPECT_EQ(Users(partial), (std::vector<uint32_t>{100}));
    EXPECT_TRUE(partial.host.messages.empty());

    ScanResult missing;
    missing.status = ScanLogFiles(
        {{"SYS:\\SYSTEM\\METER.001", dir_.path() / "none"}}, [](const UsageRecord&) {},
        missing.host);
    // Unlike an empty file, which gives 0 and no message, a missing one is an error. The caption
    // is the console's path, not the local path that failed to open.
    EXPECT_EQ(missing.status, -1);
    EXPECT_EQ(missing.host.beeps, 1);
    ASSERT_EQ(missing.host.messages.size(), 1u);
    EXPECT_EQ(missing.host.messages[0].text, "Log File cannot be opened.");
    EXPECT_EQ(missing.host.messages[0].caption, "SYS:\\SYSTEM\\METER.001");
}

// A file that cannot be read (an I/O error, here the unmapped first page of the process's
// own memory) is not taken for an empty one: text 346, and the report must not be kept.
TEST_F(LogScanTest, AFileThatCannotBeReadShowsText346) {
    ScanResult r;
    // On Linux this path can be opened and fails only when read, so it does not end in the "cannot
    // be opened" message of a missing file.
    r.status = ScanLogFiles(
        {{"SYS:\\SYSTEM\\METER.LOG", "/proc/self/mem"}},
        [&](const UsageRecord& rec) { r.records.push_back(rec); }, r.host);
    EXPECT_EQ(r.status, kScanStoppedByDamage);
    EXPECT_TRUE(r.records.empty());
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text,
              res::FormatText(res::IDS_AFTER_ATTEMPTING_CORRECT_LOG, "SYS:\\SYSTEM\\METER.LOG"));
    EXPECT_EQ(r.host.messages[0].icon, ::qx::ui::MessageIcon::Error);
}

TEST_F(LogScanTest, RecordsTheServerAppendsDuringTheScanAreRead) {
    std::vector<uint8_t> bytes;
    AppendUses(&bytes, 2, 100);
    WriteBytes(file_, bytes);
    std::vector<uint8_t> more;
    AppendUses(&more, 1, 300);
    ScanResult r;
    r.status = ScanLogFiles(
        {{"METER.LOG", file_}},
        [&](const UsageRecord& rec) {
            r.records.push_back(rec);
            // Only the first record triggers the append. Without this condition each record read
            // would add another, and the scan would never reach the end.
            if (r.records.size() == 1) {  // the server writes a record meanwhile
                // The stream is closed at the end of this block, so the bytes are in the file
                // before the callback returns and the scan reads on.
                std::ofstream out(file_, std::ios::binary | std::ios::app);
                out.write(reinterpret_cast<const char*>(more.data()),
                          static_cast<std::streamsize>(more.size()));
            }
        },
        r.host);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Users(r), (std::vector<uint32_t>{100, 101, 300}));
}

TEST_F(LogScanTest, CancelEndsTheFileAtTheNextLengthRead) {
    std::vector<uint8_t> bytes;
    AppendUses(&bytes, 10, 100);
    WriteBytes(file_, bytes);
    ScanResult r;
    r.host.cancelAfterTicks = 3;
    // Both entries name the same file of ten records. A total of 3 shows that neither the rest of
    // the first nor the second entry adds records after the cancel, and status 0 that a cancel is
    // no error.
    r.status = ScanLogFiles(
        {{"METER.LOG", file_}, {"METER.001", file_}},
        [&](const UsageRecord& rec) { r.records.push_back(rec); }, r.host);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.records.size(), 3u) << "the record whose tick cancelled is still handed on";
}

TEST(LogPath, ThreeModesAndTheUncRules) {
    LogPathInputs netware;
    netware.meterPath = "SYS:\\SYSTEM";
    netware.serverName = "ALPHA";
    // No choice is set yet, so the file name falls back to METER.LOG.
    EXPECT_EQ(BuildLogPath(kLogPathWithChoice, netware), "SYS:\\SYSTEM\\METER.LOG");
    EXPECT_EQ(BuildLogPath(kLogPathDirectory, netware), "SYS:\\SYSTEM\\");
    EXPECT_EQ(BuildLogPath(kLogPathAsStored, netware), "SYS:\\SYSTEM");
    netware.uncPathsNeeded = true;
    // The volume "SYS:" turns into the share "SYS" below the server's name. Directory mode,
    // checked next, keeps the volume form even with the flag set.
    EXPECT_EQ(BuildLogPath(kLogPathWithChoice, netware), "\\\\ALPHA\\SYS\\SYSTEM\\METER.LOG");
    EXPECT_EQ(BuildLogPath(kLogPathDirectory, netware), "SYS:\\SYSTEM\\");
    netware.currentChoice = res::LoadText(res::IDS_ALL_METER_FILES_SELECTED);
    std::string all = BuildLogPath(kLogPathWithChoice, netware);
    // The choice text that went into the path is passed again, and what comes back is the
    // directory with its closing backslash.
    EXPECT_EQ(LogDirectoryOf(all, netware.currentChoice), "\\\\ALPHA\\SYS\\SYSTEM\\");

    LogPathInputs nt;
    nt.isNT = true;
    nt.serverName = "NTSRV";
    nt.meterPath = "QUORUMIX\\LOGS\\";
    // For NT the server is put in front without uncPathsNeeded, in both modes, and the backslash
    // already ending the stored path is not doubled.
    EXPECT_EQ(BuildLogPath(kLogPathWithChoice, nt), "\\\\NTSRV\\QUORUMIX\\LOGS\\METER.LOG");
    EXPECT_EQ(BuildLogPath(kLogPathDirectory, nt), "\\\\NTSRV\\QUORUMIX\\LOGS\\");

    LogPathInputs none;
    EXPECT_EQ(BuildLogPath(kLogPathWithChoice, none), "");
    // An unset path and an empty one both give an empty result, with no lone backslash or file
    // name.
    none.meterPath = "";
    EXPECT_EQ(BuildLogPath(kLogPathDirectory, none), "");
}

TEST(LogFiles, DisplayAndOrderForms) {
    struct FixedSearch : LogDirectorySearch {
        // Ignores the directory and returns the files in neither of the two expected orders, so
        // the sorting must come from ListLogFiles.
        bool Search(const std::string&, std::vector<LogFileInfo>* out) override {
            *out = {{"METER.LOG", 2026, 12, 20, 1234},
                    {"METER.001", 2026, 3, 5, 99},
                    {"METER.002", 2025, 11, 30, 7}};
            return true;
        }
    } search;
    std::vector<std::string> lines;
    ASSERT_TRUE(ListLogFiles(search, "SYS:\\SYSTEM\\", LogListForm::Display, &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"METER.001\tMar  5, 2026\t[99 bytes]",
                                               "METER.002\tNov 30, 2025\t[7 bytes]",
                                               "METER.LOG\tDec 20, 2026\t[1234 bytes]"}));
    ASSERT_TRUE(ListLogFiles(search, "SYS:\\SYSTEM\\", LogListForm::Order, &lines));
    // The key is the year less 1980, then month and day in two digits each: 30 November 2025 gives
    // 451130 and 5 March 2026 gives 460305. Sorted as text, the lines therefore run from oldest to
    // newest. Only three lines are expected, so the call must replace what the display form left
    // in the vector.
    EXPECT_EQ(lines, (std::vector<std::string>{"451130-METER.002", "460305-METER.001",
                                               "461220-METER.LOG"}));
    EXPECT_EQ(FileNameOfOrderLine(lines[0]), "METER.002");
    EXPECT_EQ(FileNameOfDisplayLine("METER.001\tMar  5, 2026\t[99 bytes]"), "METER.001");
}

TEST_F(LogScanTest, AllFilesAreReadOldestFirstWhateverTheirNames) {
    // METER.002 is older than METER.001: the order list puts it first.
    std::vector<uint8_t> older, newer;
    AppendUses(&older, 1, 1);
    AppendUses(&newer, 1, 2);
    WriteBytes(dir_.path() / "METER.002", older);
    WriteBytes(dir_.path() / "METER.001", newer);
    LogPathInputs inputs;
    inputs.meterPath = "SYS:\\SYSTEM";
    inputs.currentChoice = res::LoadText(res::IDS_ALL_METER_FILES_SELECTED);
    std::vector<std::string> order = {"451130-METER.002", "460305-METER.001"};
    std::vector<std::string> opened;
    // Notes each console path in the order asked for, then maps it to the temporary directory by
    // the part after the last backslash.
    auto resolve = [&](const std::string& consolePath) {
        opened.push_back(consolePath);
        return dir_.path() / consolePath.substr(consolePath.rfind('\\') + 1);
    };
    ScanResult r;
    r.status = ScanLog(
        inputs, order, resolve, [&](const UsageRecord& rec) { r.records.push_back(rec); }, r.host);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"SYS:\\SYSTEM\\METER.002", "SYS:\\SYSTEM\\METER.001"}));
    EXPECT_EQ(Users(r), (std::vector<uint32_t>{1, 2}));

    // With no path defined the scan ends with -1 and a message, although the order list still
    // names two files that exist.
    inputs.meterPath.reset();
    ScanResult none;
    none.status = ScanLog(
        inputs, order, resolve, [](const UsageRecord&) {}, none.host);
    EXPECT_EQ(none.status, -1);
    ASSERT_EQ(none.host.messages.size(), 1u);
    EXPECT_EQ(none.host.messages[0].text,
              "METER.LOG Path has not been defined, nothing to report.");
}

}  // namespace
}  // namespace qx::reports
