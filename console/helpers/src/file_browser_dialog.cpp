// SELECT_LICENSE_FILE / QUICK_FN: the volume browser's dialog procedure, and BrowseForFile, the
// print preview's way to it (kind 512).
#include <string>
#include <vector>

#include "console/helpers/volume_browser.h"

namespace qx::console::helpers {
namespace {

constexpr const char* kNoMacintoshNameSpace = "No Macintosh Name Space Support Found.";

struct KindIcons {
    const char* first;
    const char* second;  // nullptr: one icon
};

KindIcons IconsOf(BrowserKind kind) {
    switch (kind) {
        case BrowserKind::DosWindows: return {"DOSico", "WINico"};
        case BrowserKind::Macintosh: return {"MACico", nullptr};
        case BrowserKind::Os2Gui: return {"OS2GUIico", nullptr};
        case BrowserKind::Os2Command: return {"OS2CMDTALLico", nullptr};
        case BrowserKind::Tracked: return {"CDROMico", "FILESTRico"};
        case BrowserKind::SavePath: return {"PrintPreico", nullptr};
    }
    // Reached only by a number outside the enumeration that was cast to BrowserKind.
    return {"DOSico", nullptr};
}

}  // namespace

// One dialog procedure serves both templates and addresses their controls by the same numbers.
const char* BrowserTemplate(BrowserKind kind) {
    return kind == BrowserKind::SavePath ? "QUICK_FN" : "SELECT_LICENSE_FILE";
}

FileBrowserDialog::FileBrowserDialog(net::ConsoleContext& context, BrowserKind kind,
                                     std::string caption, Accept accept)
    : context_(context), caption_(std::move(caption)), accept_(std::move(accept)) {
    position_.kind = kind;
}

void FileBrowserDialog::OnOpen(ui::Dialog& dialog) {
    if (!caption_.empty()) dialog.SetCaption(caption_);
    // Tested before anything is filled. The dialog ends with 2, the same answer as Cancel, and the
    // return keeps the lists from being read for a browser that is closing.
    if (position_.kind == BrowserKind::Macintosh && !ServerHasMacintoshNameSpace(context_)) {
        dialog.MessageBox(kNoMacintoshNameSpace, context_.state().Caption, ui::MessageIcon::Error);
        dialog.End(2);
        return;
    }
    const KindIcons icons = IconsOf(position_.kind);
    dialog.SetText(kBrowserIcon, icons.first);
    if (icons.second) dialog.SetText(kBrowserSecondIcon, icons.second);
    // Kinds with a single icon hide the second icon control.
    dialog.Show(kBrowserSecondIcon, icons.second != nullptr);
    dialog.SetLimit(kBrowserFileEdit, static_cast<int>(kBrowserFileTextChars));
    // The stop at a quarter of the list's width puts the DOS names of Macintosh entries, which
    // follow a tab, in a column of their own.
    if (const ui::ControlTemplate* list = dialog.Template().Find(kBrowserDirectories))
        dialog.SetTabStops(kBrowserDirectories, {list->width / 4});
    // Must come before Refill: it clears the position and makes the first volume current, and
    // Refill composes its paths from that volume.
    FillVolumes(context_, dialog, position_);
    Refill(dialog);
}

// Brings the edit and both lower lists in line with the position. It has to follow each change of
// volume or directory, or the lists would still show the old place.
void FileBrowserDialog::Refill(ui::Dialog& dialog) {
    dialog.SetText(kBrowserFileEdit, ComposeBrowserPath(position_));
    FillDirectories(context_, dialog, position_);
    FillFileNames(context_, dialog, position_);
}

void FileBrowserDialog::OnCommand(ui::Dialog& dialog, int id, ui::Notify code) {
    if (code == ui::Notify::DoubleClicked && id == kBrowserVolumes) {
        const int index = dialog.SelectedIndex(kBrowserVolumes);
        // A double click on the volume that is already current changes nothing, so the server is
        // not asked again.
        if (index >= 0 && ChooseBrowserVolume(position_, dialog.ItemText(kBrowserVolumes, index)))
            Refill(dialog);
        return;
    }
    if (code == ui::Notify::DoubleClicked && id == kBrowserDirectories) {
        const int index = dialog.SelectedIndex(kBrowserDirectories);
        if (index < 0) return;
        // The entry's text is fetched before Refill replaces the contents of the list it comes
        // from.
        ChooseBrowserDirectory(position_, index, dialog.ItemText(kBrowserDirectories, index));
        Refill(dialog);
        return;
    }
    if (code == ui::Notify::SelectionChanged && id == kBrowserFiles) {
        FilesSelected(dialog);
        return;
    }
    if (code != ui::Notify::Clicked) return;
    if (id == 1) Ok(dialog);
    if (id == 2) {
        // An empty path is how the caller of kind 512 recognises Cancel.
        chosenPath_.clear();
        dialog.End(2);
    }
}

// Puts the chosen file into the current level, so the edit shows its full path. With volume
// "SYS:", level 1 "PUBLIC" and depth 2, choosing "LIST.EXE" fills level 2 and shows
// "SYS:\PUBLIC\LIST.EXE". Several files show the marker text in place of a name, and none leaves
// the directory alone.
void FileBrowserDialog::FilesSelected(ui::Dialog& dialog) {
    const std::vector<int> selected = dialog.SelectedIndexes(kBrowserFiles);
    if (selected.size() > 1)
        position_.SetCurrentLevel(kMultipleSelections);
    else if (selected.size() == 1)
        position_.SetCurrentLevel(dialog.ItemText(kBrowserFiles, selected[0]));
    else
        position_.SetCurrentLevel("");
    dialog.SetText(kBrowserFileEdit, ComposeBrowserPath(position_));
}

void FileBrowserDialog::Ok(ui::Dialog& dialog) {
    const std::string text = dialog.Text(kBrowserFileEdit).substr(0, kBrowserFileTextChars);
    if (position_.kind == BrowserKind::SavePath) {
        chosenPath_ = text;
        dialog.End(1);
        return;
    }
    const std::vector<int> selected = dialog.SelectedIndexes(kBrowserFiles);
    if (!selected.empty()) {
        // Takes the file name or the marker back out of the position, so that the path composed
        // below ends at the directory.
        position_.SetCurrentLevel("");
        if (selected.size() == 1) {
            // A single file goes by the edit's text, so changes typed after the selection count.
            if (accept_) accept_(dialog, text);
        } else {
            const std::string directory = ComposeBrowserPath(position_);
            const bool colonLast = !directory.empty() && directory.back() == ':';
            // At a Macintosh volume root the directory is "SYS:", whose colon already separates,
            // giving "SYS:Name"; one level down "SYS:Apps" needs another colon and gives
            // "SYS:Apps:Name".
            const char* separator = colonLast                                  ? ""
                                    : position_.kind == BrowserKind::Macintosh ? ":"
                                                                               : "\\";
            for (int index : selected)
                if (accept_)
                    accept_(dialog, directory + separator + dialog.ItemText(kBrowserFiles, index));
        }
    } else if (!text.empty() && accept_) {
        // With no file selected a typed path is passed on; an empty edit just closes the browser.
        accept_(dialog, text);
    }
    dialog.End(1);
}

std::string BrowseForFile(net::ConsoleContext& context, ui::Window* owner,
                          const std::string& text) {
    if (!owner) return {};
    FileBrowserDialog browser(context, BrowserKind::SavePath, text, {});
    owner->RunDialog(BrowserTemplate(BrowserKind::SavePath), browser);
    return browser.ChosenPath();
}

}  // namespace qx::console::helpers
