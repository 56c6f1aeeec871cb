#include "reports/log_scan.h"

#include <cstring>
#include <utility>
#include <vector>

#include "files/file_access.h"
#include "reports/log_files.h"
#include "strings/string_table.h"

namespace qx::reports {
namespace {

using detail::LengthWord;
using detail::ValidLength;

// The most bytes a chain of kResyncRecords records can span.
constexpr size_t kChainSpan = static_cast<size_t>(kResyncRecords) * kMaxRecordLength;
// Candidate offsets tested on one contiguous view of the file; the view holds kChainSpan
// bytes more, so every chain that starts in it can be followed without another read.
constexpr size_t kStretch = 64 * 1024;
// The search ticks the host once per this many candidate offsets, about as often as the
// record loop ticks over records of about 32 bytes.
constexpr size_t kCandidatesPerTick = 32;
// The filler chain is written in blocks of about this size.
constexpr size_t kFillerBlock = 1 << 20;

// Whether well-formed records (length 5 to 84, body complete) follow one another from
// `bytes` for kResyncRecords records. `size` bytes are available; `atEnd` says the file
// ends after them, where a partial record (a lone byte, or a valid length whose body is cut
// off) ends the chain as it ends the scan, after at least one complete record.
bool ChainStartsAt(const uint8_t* bytes, size_t size, bool atEnd) {
    size_t at = 0;
    for (int n = 0; n < kResyncRecords; ++n) {
        if (size - at < 2) return atEnd && n > 0;
        const int length = LengthWord(bytes + at);
        if (!ValidLength(length)) return false;
        if (size - at < static_cast<size_t>(length)) return atEnd && n > 0;
        at += static_cast<size_t>(length);
    }
    return true;
}

enum class Search { Found, EndOfFile, Cancelled, Unreadable };

// The smallest offset from `from` on at which a chain starts (ChainStartsAt), read in large
// contiguous views of the file: each candidate costs a length test or two, so the search
// runs at memory speed to the end of the file.
Search FindResynchronisation(LogReader& reader, uint64_t from, LogScanHost& host, uint64_t* found) {
    const uint64_t size = reader.SizeAtOpen();
    std::vector<uint8_t> tail;
    for (uint64_t base = from;; base += kStretch) {
        reader.Seek(base);
        const uint8_t* view = reader.Take(kStretch + kChainSpan);
        size_t candidates = kStretch, available = kStretch + kChainSpan;
        bool atEnd = false;
        if (!view) {
            // The last bytes of the file: read what is there.
            if (reader.ReadFailed()) return Search::Unreadable;
            reader.Seek(base);
            tail.resize(kStretch + kChainSpan);
            available = reader.Read(tail.data(), tail.size());
            if (reader.ReadFailed()) return Search::Unreadable;
            view = tail.data();
            atEnd = available < tail.size();
            candidates = atEnd ? available : kStretch;
        }
        for (size_t i = 0; i < candidates; ++i) {
            if (i % kCandidatesPerTick == 0) host.Tick(base + i, size);
            if (ChainStartsAt(view + i, available - i, atEnd)) {
                *found = base + i;
                return Search::Found;
            }
        }
        if (host.Cancelled()) return Search::Cancelled;
        if (atEnd) return Search::EndOfFile;
    }
}

// The length of the next filler record when `left` bytes of a gap remain: 84 bytes while
// more than two such records remain, then two of about half the rest each (42 to 84 bytes),
// so no record is shorter than 5 bytes or longer than 84.
int NextFillerLength(uint64_t left) {
    constexpr uint64_t longest = kMaxRecordLength;
    if (left > 2 * longest) return kMaxRecordLength;
    if (left > longest) return static_cast<int>(left / 2);
    return static_cast<int>(left);
}

// Covers [from, from + gap) with filler records: only their 4-byte headers (length, code
// 65535) change; the damaged bytes between them are read and written back as they were, a
// block at a time, so a long stretch costs a few large writes instead of one per header.
void WriteFillerChain(files::File& writer, uint64_t from, uint64_t gap) {
    std::vector<uint8_t> block;
    uint64_t blockStart = from, left = gap;
    while (left > 0) {
        // The records that fit in one block, their headers patched after the block is read.
        size_t span = 0;
        std::vector<std::pair<size_t, int>> headers;
        while (left > 0 && span + kMaxRecordLength <= kFillerBlock) {
            const int length = NextFillerLength(left);
            headers.emplace_back(span, length);
            span += static_cast<size_t>(length);
            left -= static_cast<uint64_t>(length);
        }
        block.resize(span);
        if (writer.ReadAt(blockStart, block.data(), span) != static_cast<long>(span)) return;
        for (const auto& [at, length] : headers) {
            block[at] = static_cast<uint8_t>(length & 0xFF);
            block[at + 1] = static_cast<uint8_t>(length >> 8);
            block[at + 2] = 0xFF;  // code 65535
            block[at + 3] = 0xFF;
        }
        if (writer.WriteAt(blockStart, block.data(), span) != static_cast<long>(span)) return;
        blockStart += span;
    }
}

}  // namespace

std::vector<int> FillerLengths(uint64_t gap) {
    std::vector<int> lengths;
    if (gap < static_cast<uint64_t>(kMinRecordLength)) return lengths;
    for (uint64_t left = gap; left > 0; left -= static_cast<uint64_t>(lengths.back()))
        lengths.push_back(NextFillerLength(left));
    return lengths;
}

int RepairLog(LogReader& reader, const std::filesystem::path& hostPath, LogScanHost& host) {
    const uint64_t bad = reader.Position() - 2;  // P: the offset of the bad length word
    uint64_t resume = 0;
    switch (FindResynchronisation(reader, bad + 1, host, &resume)) {
        case Search::Found: break;
        case Search::EndOfFile: return kRepairEndsFile;
        case Search::Cancelled: return kRepairCancelled;
        case Search::Unreadable: return kRepairUnreadable;
    }
    reader.Seek(resume);

    const uint64_t gap = resume - bad;
    if (gap <= 5) return kRepairResumed;
    files::File writer;
    if (!writer.Open(hostPath, files::File::Mode::ReadWrite)) return kRepairResumed;
    WriteFillerChain(writer, bad, gap);
    return kRepairResumed;
}

int ScanLogFiles(const std::vector<LogFile>& files, const RecordConsumer& consumer,
                 LogScanHost& host) {
    return ScanLogFilesWith(files, consumer, host);
}

namespace detail {

void ReportOpenFailure(const LogFile& file, LogScanHost& host) {
    host.Beep();
    host.ShowMessage({0, res::LoadText(res::IDS_LOG_FILE_CANNOT_OPENED), file.consolePath,
                      ::qx::ui::MessageIcon::Error});
}

void ReportRepairFailure(const LogFile& file, LogScanHost& host) {
    host.ShowMessage(
        {0, res::FormatText(res::IDS_AFTER_ATTEMPTING_CORRECT_LOG, file.consolePath.c_str()),
         std::string(), ::qx::ui::MessageIcon::Error});
}

}  // namespace detail

bool CollectLogFiles(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
                     const HostPathResolver& resolve, LogScanHost& host,
                     std::vector<LogFile>* files) {
    files->clear();
    std::string path = BuildLogPath(kLogPathWithChoice, inputs);
    if (path.empty()) {
        host.ShowMessage({0, res::LoadText(res::IDS_METER_LOG_PATH_HAS), std::string(),
                          ::qx::ui::MessageIcon::Information});
        return false;
    }
    if (!IsAllFilesChoice(inputs.currentChoice)) {
        files->push_back({path, resolve(path)});
        return true;
    }
    std::string directory = LogDirectoryOf(path, inputs.currentChoice);
    for (const std::string& line : orderList) {
        std::string consolePath = directory + FileNameOfOrderLine(line);
        files->push_back({consolePath, resolve(consolePath)});
    }
    return true;
}

int ScanLog(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
            const HostPathResolver& resolve, const RecordConsumer& consumer, LogScanHost& host) {
    std::vector<LogFile> files;
    if (!CollectLogFiles(inputs, orderList, resolve, host, &files)) return kScanStopped;
    return ScanLogFiles(files, consumer, host);
}

}  // namespace qx::reports
