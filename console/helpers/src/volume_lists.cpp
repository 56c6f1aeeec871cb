// The volume browser's three lists filled from the server: volumes (NetWare volumes or NT
// shares), the directories of the composed path and the kind's files in it. NetWare answers
// through the services library's volume, file-search and AFP calls; NT through the shares list
// and the NT directory query (REG_ReadPropertyValue type 0xAFF1 on METER_PATH, segment 1 the
// first entry, 2 each next one).
#include <cstring>
#include <string>
#include <vector>

#include "console/helpers/list_fillers.h"
#include "console/helpers/volume_browser.h"
#include "net/window_hooks.h"
#include "qxnt.h"
#include "qxnw.h"
#include "strings/string_ids.h"
#include "strings/string_table.h"

namespace qx::console::helpers {
namespace {

// Inclusive upper bound: FillVolumes asks for numbers 0 to 64, which makes 65 calls.
constexpr uint16_t kLastVolumeNumber = 64;
constexpr uint16_t kLastMacintoshProbe = 32;
// Tested in the attributes of NetWare and NT entries alike; a set bit makes the entry a directory.
constexpr uint8_t kDirectoryAttribute = 0x10;
constexpr uint8_t kNormalFiles = 0x00;
constexpr uint16_t kAfpAllInformation = 0xFFFF;
// Bounds every listing: no directory of the console's servers holds more.
constexpr int kMaxEntries = 4096;
// A Macintosh directory entry with this many characters or more is refused, so the longest one
// accepted has 47.
constexpr std::size_t kMacintoshEntryLimit = 48;
constexpr const char* kNtDirectoryProperty = "METER_PATH";

// FillDirectories shows this text once for each entry it has to leave out of the list.
std::string LongDirectoryNameText(const std::string& entry) {
    return "The directory name [" + entry +
           "] is too long to be handled properly Quorumix, please call customer support and "
           "report error LN00 or shorten the name.";
}

// Common form of a NetWare search result and an NT query result, so the fillers can apply the same
// directory test to both.
struct Entry {
    std::string name;
    uint8_t attributes = 0;
};

// Each pattern costs the callers a search of its own. The three extensions exclude one another, so
// no file is listed twice. The Macintosh file branch does not come here: it searches "*" and
// selects by Finder type.
std::vector<const char*> Patterns(BrowserKind kind) {
    switch (kind) {
        case BrowserKind::DosWindows: return {"*.EXE", "*.COM", "*.DLL"};
        case BrowserKind::Os2Gui:
        case BrowserKind::Os2Command: return {"*.EXE", "*.COM"};
        case BrowserKind::Macintosh:
        case BrowserKind::Tracked:
        case BrowserKind::SavePath: return {"*"};
    }
    // Reached for a kind that has no case above; it then lists every file.
    return {"*"};
}

// NetWare: the entries of `directory` matching the pattern whose attributes the search allows.
std::vector<Entry> SearchNetWare(net::ConsoleContext& c, const std::string& directory,
                                 uint8_t attributes, const char* pattern) {
    std::vector<Entry> found;
    const uint16_t conn = c.state().CurrentConnection;
    uint8_t volume = 0, rights = 0;
    uint16_t dirId = 0, sequence = 0;
    if (c.nw().NW_FileSearchInitialize(conn, 0, directory.c_str(), &volume, &dirId, &sequence,
                                       &rights) != 0)
        return found;
    NWFileEntry entry{};
    while (found.size() < kMaxEntries &&
           c.nw().NW_FileSearchContinue(conn, volume, dirId, &sequence, attributes, pattern,
                                        &entry) == 0)
        found.push_back(
            {std::string(entry.name, strnlen(entry.name, sizeof entry.name)), entry.attributes});
    return found;
}

// NT: the entries of "\\server\directory\pattern" through the NT directory query.
std::vector<Entry> QueryNtDirectory(net::ConsoleContext& c, const std::string& directory,
                                    const char* pattern) {
    std::vector<Entry> found;
    const std::string object = "\\\\" + c.state().ServerName + "\\" + directory + "\\" + pattern;
    for (uint8_t segment = 1; found.size() < kMaxEntries; segment = 2) {
        uint8_t data[128] = {};
        uint8_t more = 0, flags = 0;
        if (c.nt().REG_ReadPropertyValue(object.c_str(), REG_TYPE_DIRECTORY_QUERY,
                                         kNtDirectoryProperty, segment, data, &more, &flags) != 0)
            break;
        const char* name = reinterpret_cast<const char*>(data + 1);
        found.push_back({std::string(name, strnlen(name, sizeof data - 1)), data[0]});
    }
    return found;
}

uint16_t VolumeNumberOf(net::ConsoleContext& c, const BrowserPosition& p) {
    uint16_t number = 0;
    std::string name = p.volume;
    if (!name.empty() && name.back() == ':') name.pop_back();
    c.nw().NW_GetVolumeNumber(c.state().CurrentConnection, name.c_str(), &number);
    return number;
}

// The Macintosh view of "VOL:dir\\name"; false when the name space does not know it.
bool MacintoshInfo(net::ConsoleContext& c, uint16_t volume, const std::string& path,
                   NWAFPFileInfo* info) {
    *info = NWAFPFileInfo{};
    return c.nw().NW_AFPGetFileInformation(c.state().CurrentConnection, volume, 0,
                                           kAfpAllInformation, path.c_str(), info) == 0;
}

// Characters, not bytes: the texts are UTF-8 (the entry's mark takes two bytes).
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking with 0xC0 gives 0x80 and it is
    // not counted. The bytes C3 A9 count as one character: C3 gives C0, A9 gives 80.
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++count;
    return count;
}

// The directory must not be empty, because its last character is read; the callers compose a path
// only when a volume is chosen. "SYS:" and "APPS" give "SYS:APPS", and "SYS:\APPS" and "WP" give
// "SYS:\APPS\WP".
std::string Child(const std::string& directory, const std::string& name) {
    return directory.back() == ':' ? directory + name : directory + "\\" + name;
}

}  // namespace

bool ServerHasMacintoshNameSpace(net::ConsoleContext& c) {
    for (uint16_t volume = 0; volume <= kLastMacintoshProbe; ++volume)
        if (c.nw().NW_AFPSupported(c.state().CurrentConnection, volume) == 1) return true;
    return false;
}

void FillVolumes(net::ConsoleContext& c, ui::Dialog& dialog, BrowserPosition& p) {
    p.volume.clear();
    p.Clear();
    dialog.ResetList(kBrowserVolumes);
    if (c.state().IsNT) {
        if (FillShareList(c, &dialog, kBrowserVolumes, false) == 0)
            dialog.MessageBox(res::LoadText(res::IDS_WARNING_NO_SHARED_DIRECTORIES),
                              c.state().Caption, ui::MessageIcon::Warning);
    } else {
        net::HourglassScope hourglass(c.hooks());
        const uint16_t conn = c.state().CurrentConnection;
        for (uint16_t number = 0; number <= kLastVolumeNumber; ++number) {
            char name[17] = {};
            if (c.nw().NW_GetVolumeName(conn, number, name) != 0 || name[0] == '\0') continue;
            if (p.kind == BrowserKind::Macintosh && c.nw().NW_AFPSupported(conn, number) != 1)
                continue;
            dialog.AddItem(kBrowserVolumes, std::string(name) + ":");
        }
    }
    if (dialog.ItemCount(kBrowserVolumes) == 0) return;
    dialog.SelectItem(kBrowserVolumes, 0);
    p.volume = dialog.ItemText(kBrowserVolumes, 0);
}

void FillDirectories(net::ConsoleContext& c, ui::Dialog& dialog, BrowserPosition& p) {
    net::HourglassScope hourglass(c.hooks());
    dialog.SetRedraw(kBrowserDirectories, false);
    dialog.ResetList(kBrowserDirectories);
    if (!p.volume.empty()) {
        const std::string directory = ComposeDirectoryPath(p);
        if (c.state().IsNT) {
            for (const Entry& e : QueryNtDirectory(c, directory, "*.*"))
                if ((e.attributes & kDirectoryAttribute) && !e.name.empty() && e.name[0] != '.')
                    dialog.AddItem(kBrowserDirectories, e.name);
        } else {
            const uint16_t volume =
                p.kind == BrowserKind::Macintosh ? VolumeNumberOf(c, p) : uint16_t{0};
            for (const Entry& e : SearchNetWare(c, directory, kDirectoryAttribute, "*")) {
                if (!(e.attributes & kDirectoryAttribute)) continue;
                NWAFPFileInfo info;
                if (p.kind != BrowserKind::Macintosh ||
                    !MacintoshInfo(c, volume, Child(directory, e.name), &info) ||
                    info.longName[0] == '\0' || e.name == info.longName) {
                    dialog.AddItem(kBrowserDirectories, e.name);
                    continue;
                }
                const std::string text =
                    std::string(info.longName) + "\t" + e.name + std::string(kMacintoshEntryMark);
                if (CharacterCount(text) >= kMacintoshEntryLimit) {
                    dialog.MessageBox(LongDirectoryNameText(text), c.state().Caption,
                                      ui::MessageIcon::Warning);
                    continue;
                }
                dialog.AddItem(kBrowserDirectories, text);
            }
        }
        if (p.depth > 1) dialog.AddItem(kBrowserDirectories, kParentDirectoryEntry);
    }
    dialog.SetRedraw(kBrowserDirectories, true);
    const int count = dialog.ItemCount(kBrowserDirectories);
    if (count > 0) dialog.SelectItem(kBrowserDirectories, std::min(p.chosen[p.depth], count - 1));
}

void FillFileNames(net::ConsoleContext& c, ui::Dialog& dialog, const BrowserPosition& p) {
    net::HourglassScope hourglass(c.hooks());
    dialog.SetRedraw(kBrowserFiles, false);
    dialog.ResetList(kBrowserFiles);
    if (!p.volume.empty()) {
        const std::string directory = ComposeDirectoryPath(p);
        if (c.state().IsNT) {
            for (const char* pattern : Patterns(p.kind))
                for (const Entry& e : QueryNtDirectory(c, directory, pattern))
                    if (!(e.attributes & kDirectoryAttribute))
                        dialog.AddItem(kBrowserFiles, e.name);
        } else if (p.kind == BrowserKind::Macintosh) {
            const uint16_t volume = VolumeNumberOf(c, p);
            for (const Entry& e : SearchNetWare(c, directory, kNormalFiles, "*")) {
                NWAFPFileInfo info;
                if (MacintoshInfo(c, volume, Child(directory, e.name), &info) &&
                    std::memcmp(info.finderInfo, "APPL", 4) == 0)
                    dialog.AddItem(kBrowserFiles, info.longName);
            }
        } else {
            for (const char* pattern : Patterns(p.kind))
                for (const Entry& e : SearchNetWare(c, directory, kNormalFiles, pattern))
                    if (!(e.attributes & kDirectoryAttribute))
                        dialog.AddItem(kBrowserFiles, e.name);
        }
    }
    dialog.SetRedraw(kBrowserFiles, true);
}

}  // namespace qx::console::helpers
