// The server volume browser: SELECT_LICENSE_FILE (QUICK_FN for a path to save to) with its
// volumes, directories and files lists, the Macintosh name space, the NT shares and the NT
// directory query. The profile editor's file pages, the METER.LOG path dialog (its volumes and
// directories lists) and the print preview's "Save To..." use it.
//
// The browser's place on the server is a BrowserPosition: the current volume (its list text:
// "SYS:" on NetWare, the share name on NT), up to 38 directory levels of at most 47 characters
// (level 1 the first directory below the volume; the deepest used level may hold a file name or
// "*MULTIPLE_SELECTIONS*"), the current depth (1 = the volume root) and, per depth, the index
// last chosen in the directories list.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/window.h"

namespace qx::console::helpers {

// What the browser offers and how it composes a path (the profile editor's list kinds; 512 the
// print preview's path to save to).
enum class BrowserKind : int {
    DosWindows = 0,  // *.EXE, *.COM, *.DLL
    Macintosh = 1,   // Macintosh applications (Finder type "APPL"), by long name
    Os2Gui = 2,      // *.EXE, *.COM
    Os2Command = 3,  // *.EXE, *.COM
    Tracked = 320,   // all files
    SavePath = 512,  // all files; the browser answers the path
};

// The browser's controls (the METER.LOG path dialog has its own 102 and 103 too).
inline constexpr int kBrowserFileEdit = 101;
inline constexpr int kBrowserVolumes = 102;
inline constexpr int kBrowserDirectories = 103;
inline constexpr int kBrowserFiles = 104;
inline constexpr int kBrowserIcon = 777;
inline constexpr int kBrowserSecondIcon = 778;

inline constexpr int kBrowserMaxLevels = 38;
inline constexpr std::size_t kBrowserLevelChars = 47;
inline constexpr std::size_t kBrowserFileTextChars = 299;
inline constexpr const char* kMultipleSelections = "*MULTIPLE_SELECTIONS*";
inline constexpr const char* kParentDirectoryEntry = " [..]";
// Ends the Macintosh form of a directory entry: long name, tab, DOS name, this character (0xDB
// of the ANSI code page, "Û", kept in UTF-8 as every text of the console).
inline constexpr std::string_view kMacintoshEntryMark = "\u00DB";

struct BrowserPosition {
    BrowserKind kind = BrowserKind::DosWindows;
    std::string volume;
    // Index 1…38; index 0 unused. A Macintosh directory keeps its long name beside its DOS name.
    std::array<std::string, kBrowserMaxLevels + 2> levels{};
    std::array<std::string, kBrowserMaxLevels + 2> longNames{};
    std::array<int, kBrowserMaxLevels + 2> chosen{};
    int depth = 1;

    // Clears every level and remembered index; depth 1.
    void Clear();
    // The current level's name (a file name, "*MULTIPLE_SELECTIONS*" or empty).
    void SetCurrentLevel(const std::string& name);
};

// The composed path: the volume, then for each non-empty level a backslash and its DOS name;
// in the Macintosh kind the levels joined with ":" (nothing between the volume and level 1),
// a directory with a long name giving the long name.
std::string ComposeBrowserPath(const BrowserPosition& position);
// The composed path in DOS form whatever the kind, down to the directory at the current depth
// (no file level): what the server is asked about.
std::string ComposeDirectoryPath(const BrowserPosition& position);

// The volumes list (102): on NT servers the server's shares (none: the shares warning), on
// NetWare the named volumes 0…64 as "NAME:" (in the Macintosh kind only those with the
// Macintosh name space). Clears the position, selects and makes current the first volume.
void FillVolumes(net::ConsoleContext& context, ui::Dialog& dialog, BrowserPosition& position);
// The directories list (103): the subdirectories of the composed path (Macintosh long-name
// form in that kind), " [..]" below the root; the index remembered for the depth selected.
void FillDirectories(net::ConsoleContext& context, ui::Dialog& dialog, BrowserPosition& position);
// The files list (104): the kind's files in the composed directory.
void FillFileNames(net::ConsoleContext& context, ui::Dialog& dialog,
                   const BrowserPosition& position);

// A double click on a volume: a volume other than the current one becomes current with every
// level cleared. True when the position changed.
bool ChooseBrowserVolume(BrowserPosition& position, const std::string& volumeText);
// A double click on a directories entry at `index`: " [..]" goes up a level, any other entry
// becomes the current level and the depth grows. The index is remembered for the depth.
void ChooseBrowserDirectory(BrowserPosition& position, int index, const std::string& entryText);

// Whether a volume (0…32) of the current NetWare server supports the Macintosh name space.
bool ServerHasMacintoshNameSpace(net::ConsoleContext& context);

// SELECT_LICENSE_FILE / QUICK_FN: the dialog procedure. accept receives each chosen entry (the
// File edit's text, or for several files the directory path, separator and file name) while the
// browser is still open, so that its messages are owned by the browser.
class FileBrowserDialog : public ui::DialogProcedure {
public:
    using Accept = std::function<void(ui::Dialog& browser, const std::string& entry)>;
    FileBrowserDialog(net::ConsoleContext& context, BrowserKind kind, std::string caption,
                      Accept accept);

    void OnOpen(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int id, ui::Notify code) override;

    const BrowserPosition& Position() const { return position_; }
    // Kind 512: the text the browser answered (empty after Cancel).
    const std::string& ChosenPath() const { return chosenPath_; }

private:
    void Refill(ui::Dialog& dialog);
    void FilesSelected(ui::Dialog& dialog);
    void Ok(ui::Dialog& dialog);

    net::ConsoleContext& context_;
    BrowserPosition position_;
    std::string caption_;
    Accept accept_;
    std::string chosenPath_;
};

// The browser's template name for a kind: QUICK_FN for 512, else SELECT_LICENSE_FILE.
const char* BrowserTemplate(BrowserKind kind);

// QUICK_FN (kind 512): the browser with the caller's text ("Select Path and Filename to Save
// To:"); the chosen path, empty for Cancel (or without an owner window to run it on).
std::string BrowseForFile(net::ConsoleContext& context, ui::Window* owner, const std::string& text);

}  // namespace qx::console::helpers
