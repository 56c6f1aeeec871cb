#include "profiles/tracked_files.h"

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {
namespace {

// Segment numbers are passed as uint8_t, so a list holds at most 255 entries.
constexpr std::size_t kLastSegmentNumber = 255;

std::string EntryText(const net::Segment& segment) {
    return SegmentText(segment, 0, segment.size());
}

}  // namespace

const char* FileListProperty(FileListKind kind) {
    switch (kind) {
        case FileListKind::DosWindows: return "FN";
        case FileListKind::Macintosh: return "FN_MAC";
        case FileListKind::Os2Gui: return "FN_OS2_GUI";
        case FileListKind::Os2NonGui: return "FN_OS2_CMD";
        case FileListKind::LocalWindows: return "FN_LWIN";
        case FileListKind::Tracked: return "FN_TRACKED";
    }
    // Reached only by a value outside the enumerators above.
    return "FN";
}

std::vector<std::string> ReadFileList(net::ConsoleContext& c, const std::string& name,
                                      FileListKind kind) {
    std::vector<std::string> entries;
    for (const StoredSegment& s : ReadAllProfileSegments(c, name, FileListProperty(kind))) {
        if (s.data[0] == 0) continue;
        std::string text = EntryText(s.data);
        if (kind == FileListKind::Macintosh && text.front() == ' ') text.erase(0, 1);
        entries.push_back(std::move(text));
    }
    return entries;
}

FileEntryStored StoreFileEntry(net::ConsoleContext& c, const std::string& name, FileListKind kind,
                               const std::string& entry) {
    if (entry.size() > kMaxFileEntryLength) return FileEntryStored::TooLong;
    const char* property = FileListProperty(kind);
    uint16_t code = 0;
    const std::vector<StoredSegment> segments = ReadAllProfileSegments(c, name, property, &code);
    std::size_t emptySlot = 0;  // segment number, 0 = none
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].data[0] == 0)
            emptySlot = i + 1;
        else if (EntryText(segments[i].data) == entry)
            return FileEntryStored::AlreadyListed;
    }
    if (code == net::kNoSuchProperty) CreateProfileProperty(c, name, property);
    net::Segment stored;
    net::PutTextField(stored.data(), stored.size(), entry.c_str());
    if (emptySlot) {
        const uint8_t more = emptySlot == segments.size() ? net::kLastSegment : net::kMoreSegments;
        WriteProfileSegment(c, name, property, static_cast<uint8_t>(emptySlot), stored, more);
        CountProfileChange(c);
        return FileEntryStored::Added;
    }
    if (segments.size() >= kLastSegmentNumber) return FileEntryStored::ListFull;
    if (!segments.empty()) {
        WriteProfileSegment(c, name, property, static_cast<uint8_t>(segments.size()),
                            segments.back().data, net::kMoreSegments);
        CountProfileChange(c);
    }
    WriteProfileSegment(c, name, property, static_cast<uint8_t>(segments.size() + 1), stored,
                        net::kLastSegment);
    CountProfileChange(c);
    return FileEntryStored::Added;
}

bool RemoveFileEntry(net::ConsoleContext& c, const std::string& name, FileListKind kind,
                     const std::string& shown) {
    const char* property = FileListProperty(kind);
    const std::vector<StoredSegment> segments = ReadAllProfileSegments(c, name, property);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].data[0] == 0) continue;
        const std::string text = EntryText(segments[i].data);
        if (text != shown && !(kind == FileListKind::Macintosh && text == " " + shown)) continue;
        WriteProfileSegment(c, name, property, static_cast<uint8_t>(i + 1), net::Segment{},
                            segments[i].more);
        CountProfileChange(c);
        return true;
    }
    return false;
}

}  // namespace qx::profiles
