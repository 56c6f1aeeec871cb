// The volume browser's place on the server and the paths composed from it.
#include <string>

#include "console/helpers/volume_browser.h"

namespace qx::console::helpers {
namespace {

std::string Level(const std::string& name) { return name.substr(0, kBrowserLevelChars); }

// A Macintosh directory entry "long\tDOS\xDB": its long name and DOS name; false for a plain
// entry.
bool SplitMacintoshEntry(const std::string& text, std::string* longName, std::string* dosName) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos || !text.ends_with(kMacintoshEntryMark)) return false;
    *longName = text.substr(0, tab);
    *dosName = text.substr(tab + 1, text.size() - tab - 1 - kMacintoshEntryMark.size());
    return true;
}

}  // namespace

void BrowserPosition::Clear() {
    levels.fill({});
    longNames.fill({});
    chosen.fill(0);
    depth = 1;
}

void BrowserPosition::SetCurrentLevel(const std::string& name) {
    levels[depth] = Level(name);
    longNames[depth].clear();
}

std::string ComposeBrowserPath(const BrowserPosition& p) {
    std::string path = p.volume;
    for (int level = 1; level <= kBrowserMaxLevels; ++level) {
        if (p.levels[level].empty()) continue;
        if (p.kind == BrowserKind::Macintosh) {
            if (level > 1) path += ':';
            path += p.longNames[level].empty() ? p.levels[level] : p.longNames[level];
        } else {
            path += '\\' + p.levels[level];
        }
    }
    return path;
}

std::string ComposeDirectoryPath(const BrowserPosition& p) {
    std::string path = p.volume;
    for (int level = 1; level < p.depth && level <= kBrowserMaxLevels; ++level)
        if (!p.levels[level].empty()) path += '\\' + p.levels[level];
    return path;
}

bool ChooseBrowserVolume(BrowserPosition& p, const std::string& volumeText) {
    if (volumeText.empty() || volumeText == p.volume) return false;
    p.volume = volumeText;
    p.Clear();
    return true;
}

void ChooseBrowserDirectory(BrowserPosition& p, int index, const std::string& entryText) {
    p.chosen[p.depth] = index;
    if (entryText == kParentDirectoryEntry) {
        // Up one level: the file (or selection) of this level and the directory it lies in go.
        p.SetCurrentLevel("");
        if (p.depth > 1) {
            --p.depth;
            p.SetCurrentLevel("");
        }
        return;
    }
    if (p.depth > kBrowserMaxLevels) return;
    std::string longName, dosName;
    if (SplitMacintoshEntry(entryText, &longName, &dosName)) {
        p.levels[p.depth] = Level(dosName);
        p.longNames[p.depth] = Level(longName);
    } else {
        p.SetCurrentLevel(entryText);
    }
    ++p.depth;
    p.chosen[p.depth] = 0;
    p.SetCurrentLevel("");
}

}  // namespace qx::console::helpers
