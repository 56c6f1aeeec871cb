/*
 * Builds the text for a failed group addition, with the code in hexadecimal, and maps each file
 * kind to the control id of its list.
 */
#include "tracked_messages.h"

#include <cstdio>

namespace qx::profiles::ui::tracked {

std::string GroupErrorText(unsigned code, const std::string& group) {
    char number[16];
    std::snprintf(number, sizeof number, "%x", code);
    return "Error [" + std::string(number) + "] adding Group [" + group + "].";
}

// SavePath has no list and gives 0, as does a value outside the enumeration.
int FileListId(FileKind kind) {
    switch (kind) {
        case FileKind::DosWindows: return 120;
        case FileKind::Macintosh: return 130;
        case FileKind::Os2Gui: return 140;
        case FileKind::Os2Command: return 150;
        case FileKind::LocalWindows: return 4120;
        case FileKind::Tracked: return 220;
        case FileKind::SavePath: return 0;
    }
    return 0;
}

}  // namespace qx::profiles::ui::tracked
