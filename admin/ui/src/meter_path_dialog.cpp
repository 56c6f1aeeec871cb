#include "admin/ui/meter_path_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "admin/admin_object.h"
#include "dialog_help.h"
#include "files/network_location.h"
#include "files/open_beneath.h"
#include "files/volume_paths.h"
#include "net/byte_order.h"
#include "net/window_hooks.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::MessageAnswer;
using qx::ui::MessageButtons;
using qx::ui::MessageIcon;
using qx::ui::Notify;

namespace {

constexpr uint8_t kDirectoryAttribute = 0x10;
constexpr uint8_t kAllRights = 0xFF;
constexpr uint16_t kFirstEntry = 0xFFFF;

// Meant for formats with a single %s: the buffer has room for the format, the text and the
// terminator, so a long path is not cut.
std::string Formatted(const char* format, const std::string& text) {
    std::vector<char> out(std::strlen(format) + text.size() + 1);
    std::snprintf(out.data(), out.size(), format, text.c_str());
    return out.data();
}

std::string Formatted(const char* format, unsigned code) {
    char out[160];
    std::snprintf(out, sizeof out, format, code);
    return out;
}

// "\\SERVER\path" of an NT server's share path.
std::string UncPath(const state::AppState& state, const std::string& path) {
    return "\\\\" + state.ServerName + "\\" + path;
}

// NT: whether "\\SERVER\share\dir" names a directory, by the NT directory query with the last
// part as the pattern (it answers that entry itself).
bool NtDirectoryExists(net::ConsoleContext& context, const std::string& unc) {
    uint8_t data[128] = {};
    uint8_t more = 0, flags = 0;
    return context.nt().REG_ReadPropertyValue(unc.c_str(), REG_TYPE_DIRECTORY_QUERY,
                                              kMeterPathProperty, 1, data, &more, &flags) == 0 &&
           (data[0] & kDirectoryAttribute) != 0;
}

// NT: creates the directory "\\SERVER\share\dir" through the workstation's redirector (the
// network's volumes as the console's files reach them), never outside the share's volume.
// 0, or the error number.
unsigned CreateNtDirectory(const std::string& unc, const std::string& server) {
    std::string error;
    const auto network = files::FindNetworkDirectory(&error);
    if (!network) return ENOENT;
    const files::ResolvedPath target = files::VolumeResolver(*network).Resolve(unc, server);
    // There must be a last part to create; a path that resolves to the root itself is turned down
    // as not found.
    if (!target.ok || target.relative.empty() || !target.relative.has_filename()) return ENOENT;
    // Only the last part is made. For "a/b/c" the directory "a/b" is opened and "c" created in it;
    // if "a/b" does not exist, the open fails and its error number is returned.
    const std::filesystem::path parent = target.relative.parent_path();
    const int fd = parent.empty() ? open(target.root.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC)
                                  : files::OpenBeneath(target.root, parent,
                                                       O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return static_cast<unsigned>(errno);
    // Creating relative to the open descriptor puts the directory into exactly the parent that was
    // opened, even if its path changes in between.
    const int made = mkdirat(fd, target.relative.filename().c_str(), 0755);
    // Saved first, because close may overwrite errno.
    const int savedErrno = errno;
    close(fd);
    return made == 0 ? 0 : static_cast<unsigned>(savedErrno);
}

}  // namespace

// "SYS:\LOG\\" becomes "SYS:\LOG". A text of nothing but backslashes becomes empty, which
// StoreMeterLogPath takes as a wish to erase the path.
std::string WithoutTrailingBackslashes(std::string text) {
    while (!text.empty() && text.back() == '\\') text.pop_back();
    return text;
}

void MeterPathDialog::OnOpen(Dialog& dialog) {
    dialog.SetLimit(kMeterPathEdit, kMeterPathChars);
    position_.kind = console::helpers::BrowserKind::DosWindows;
    console::helpers::FillVolumes(context_, dialog, position_);
    console::helpers::FillDirectories(context_, dialog, position_);
    if (const std::optional<std::string> path = ReadMeterPath(context_)) {
        if (!path->empty()) dialog.SetText(kMeterPathEdit, *path);
        return;
    }
    // First use: the property with its default (none on NT), shown in the edit.
    net::Segment ignored{};
    EnsureAdminProperty(context_, kMeterPathProperty, net::kStaticFlags, net::kConsoleSecurity,
                        &ignored);
    if (context_.state().IsNT) return;
    WriteMeterPath(context_, kDefaultMeterPath);
    dialog.SetText(kMeterPathEdit, kDefaultMeterPath);
}

void MeterPathDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code == Notify::DoubleClicked && id == kMeterPathVolumes) {
        const int index = dialog.SelectedIndex(kMeterPathVolumes);
        if (index >= 0 && console::helpers::ChooseBrowserVolume(
                              position_, dialog.ItemText(kMeterPathVolumes, index)))
            ShowComposedPath(dialog);
        return;
    }
    if (code == Notify::DoubleClicked && id == kMeterPathDirectories) {
        const int index = dialog.SelectedIndex(kMeterPathDirectories);
        if (index < 0) return;
        console::helpers::ChooseBrowserDirectory(position_, index,
                                                 dialog.ItemText(kMeterPathDirectories, index));
        ShowComposedPath(dialog);
        return;
    }
    if (code != Notify::Clicked) return;
    switch (id) {
        case 1:
            if (StoreMeterLogPath(dialog)) dialog.End(1);
            break;
        case 2: dialog.End(2); break;
        case kHelpButton: ShowDialogHelp(dialog, context_, kMeterPathHelpContext); break;
        default: break;
    }
}

void MeterPathDialog::ShowComposedPath(Dialog& dialog) {
    dialog.SetText(kMeterPathEdit, console::helpers::ComposeBrowserPath(position_));
    console::helpers::FillDirectories(context_, dialog, position_);
}

bool MeterPathDialog::StoreMeterLogPath(Dialog& dialog) {
    std::string text = dialog.Text(kMeterPathEdit).substr(0, kMeterPathChars);
    if (!text.empty()) {
        if (context_.state().IsNT ? !CheckNtPath(dialog, text) : !CheckNetWarePath(dialog, &text))
            return StayOpen(dialog);
    }
    text = WithoutTrailingBackslashes(std::move(text));
    const state::AppState& state = context_.state();
    if (text.empty() && dialog.MessageBox(kErasePathQuestion, state.Caption, MessageIcon::Question,
                                          MessageButtons::OkCancel) != MessageAnswer::Ok)
        return StayOpen(dialog);
    const uint16_t written = WriteMeterPath(context_, text);
    if (written != 0) {
        dialog.MessageBox(Formatted(kPathWriteFailedText, written), state.Caption,
                          MessageIcon::Error);
        return true;
    }
    // The console's log path follows at once (the commands that need one are guarded by it).
    net::PutTextField(context_.state().MeterPathValue.data(),
                      context_.state().MeterPathValue.size(), text.c_str());
    return true;
}

bool MeterPathDialog::CheckNetWarePath(Dialog& dialog, std::string* text) {
    char server[48] = {}, volume[17] = {}, directory[256] = {};
    uint16_t conn = 0;
    if (context_.nw().NW_ParsePath(text->c_str(), server, &conn, volume, directory) != 0)
        return true;  // not a volume path the parser knows: stored as typed
    *text = directory[0] == '\\' ? std::string(volume) + ":" + directory
                                 : std::string(volume) + ":\\" + directory;
    // The directory is looked up (and made) without the trailing backslashes it will lose.
    const std::string path = WithoutTrailingBackslashes(*text);
    const uint16_t current = context_.state().CurrentConnection;
    NWFileEntry entry{};
    uint16_t sequence = kFirstEntry;
    {
        // The block ends the hourglass before the question below is asked.
        net::HourglassScope hourglass(context_.hooks());
        // Besides an entry with the directory bit, one with an empty name is accepted. A plain
        // file of that name is not, and leads to the question whether to create the directory.
        if (context_.nw().NW_ScanDirectoryInformation(current, 0, path.c_str(), &sequence,
                                                      &entry) == 0 &&
            ((entry.attributes & kDirectoryAttribute) != 0 || entry.name[0] == '\0'))
            return true;
    }
    if (!AskToCreate(dialog, *text)) return false;
    const uint16_t made = context_.nw().NW_CreateDirectory(current, 0, path.c_str(), kAllRights);
    if (made == 0) return true;
    ShowCreateFailed(dialog, made);
    return false;
}

bool MeterPathDialog::CheckNtPath(Dialog& dialog, const std::string& text) {
    const state::AppState& state = context_.state();
    const std::string unc = UncPath(state, WithoutTrailingBackslashes(text));
    {
        net::HourglassScope hourglass(context_.hooks());
        if (text.find('\\') == std::string::npos || NtDirectoryExists(context_, unc)) return true;
    }
    if (!AskToCreate(dialog, text)) return false;
    const unsigned made = CreateNtDirectory(unc, state.ServerName);
    if (made == 0) return true;
    ShowCreateFailed(dialog, made);
    return false;
}

bool MeterPathDialog::AskToCreate(Dialog& dialog, const std::string& shown) {
    return dialog.MessageBox(Formatted(kCreatePathQuestion, shown), context_.state().Caption,
                             MessageIcon::Question, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

void MeterPathDialog::ShowCreateFailed(Dialog& dialog, unsigned code) {
    dialog.MessageBox(Formatted(kCreatePathFailedText, code), context_.state().Caption,
                      MessageIcon::Error);
}

// Returns false so that StoreMeterLogPath can pass the result straight on as its own.
bool MeterPathDialog::StayOpen(Dialog& dialog) {
    dialog.SetFocus(kMeterPathEdit);
    dialog.SelectText(kMeterPathEdit, 0, -1);
    return false;
}

}  // namespace qx::admin::ui
