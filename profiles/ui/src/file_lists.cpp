// The editor's file lists: filled from the profile's property of their kind, "&Add" through the
// volume browser (PROMPT_LWIN_ADD for local Windows files) and "&Del" of the selected entry.
#include <algorithm>
#include <string>
#include <vector>

#include "console/helpers/volume_browser.h"
#include "net/window_hooks.h"
#include "profiles/tracked_files.h"
#include "profiles/ui/tracked_lists.h"
#include "tracked_dialogs.h"
#include "tracked_messages.h"

namespace qx::profiles::ui {
namespace {

using namespace tracked;

// The name goes into the browser's caption, as in "Select OS/2 GUI File(s)". The two kinds that
// give an empty string never open the browser from AddProfileFile.
const char* KindName(FileKind kind) {
    switch (kind) {
        case FileKind::DosWindows: return "DOS/Windows";
        case FileKind::Macintosh: return "Macintosh";
        case FileKind::Os2Gui: return "OS/2 GUI";
        case FileKind::Os2Command: return "OS/2 Non-GUI";
        case FileKind::Tracked: return "Tracked";
        case FileKind::LocalWindows:
        case FileKind::SavePath: break;
    }
    return "";
}

// Copies the lines out, so they can still be compared after the list has been reset and filled
// again.
std::vector<std::string> Items(const ::qx::ui::Dialog& dialog, int listId) {
    std::vector<std::string> items;
    for (int i = 0; i < dialog.ItemCount(listId); ++i) items.push_back(dialog.ItemText(listId, i));
    return items;
}

}  // namespace

void FillFileList(Session& session, ::qx::ui::Dialog& editor, int listId,
                  const std::string& profile, FileKind kind) {
    if (kind == FileKind::SavePath) return;
    net::ConsoleContext& c = session.context();
    net::HourglassScope hourglass(c.hooks());
    editor.SetRedraw(listId, false);
    editor.ResetList(listId);
    for (const std::string& entry : ReadFileList(c, profile, RecordKind(kind)))
        editor.AddItem(listId, entry);
    editor.SetRedraw(listId, true);
    if (editor.ItemCount(listId) > 0) editor.SelectItem(listId, 0);
}

void AddProfileFile(Session& session, ::qx::ui::Dialog& editor, const std::string& profile,
                    FileKind kind) {
    if (kind == FileKind::SavePath) return;
    const int listId = FileListId(kind);
    const std::vector<std::string> before = Items(editor, listId);
    if (kind == FileKind::LocalWindows) {
        RunLocalWindowsAdd(session, editor, profile);
    } else {
        console::helpers::FileBrowserDialog browser(
            session.context(), BrowserKindOf(kind),
            std::string("Select ") + KindName(kind) + " File(s)",
            [&](::qx::ui::Dialog& owner, const std::string& entry) {
                AddFileEntry(session, owner, profile, entry, kind);
            });
        editor.RunChild(console::helpers::BrowserTemplate(BrowserKindOf(kind)), browser);
    }
    FillFileList(session, editor, listId, profile, kind);
    // The entry added last is the one the user sees selected (in the form it was stored).
    const std::vector<std::string> after = Items(editor, listId);
    for (int i = static_cast<int>(after.size()) - 1; i >= 0; --i)
        if (std::find(before.begin(), before.end(), after[i]) == before.end()) {
            editor.SelectItem(listId, i);
            break;
        }
}

void RemoveProfileFile(Session& session, ::qx::ui::Dialog& editor, int listId,
                       const std::string& profile, FileKind kind) {
    if (kind == FileKind::SavePath) return;
    const int selected = editor.SelectedIndex(listId);
    if (selected < 0) return;
    // Copied before the line is deleted, because the text is both the caption of the question and
    // the key by which the entry is removed from the property.
    const std::string entry = editor.ItemText(listId, selected);
    if (editor.MessageBox(kConfirmFileRemoval, entry, ::qx::ui::MessageIcon::Question,
                          ::qx::ui::MessageButtons::OkCancel) != ::qx::ui::MessageAnswer::Ok)
        return;
    editor.DeleteItem(listId, selected);
    // The selection returns to the first remaining line; an emptied list has none.
    if (editor.ItemCount(listId) > 0) editor.SelectItem(listId, 0);
    RemoveFileEntry(session.context(), profile, RecordKind(kind), entry);
}

}  // namespace qx::profiles::ui
