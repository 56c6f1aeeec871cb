// The rules a tracked file name must meet before it joins a profile's list, and the property
// update: the length limit, the program extensions, the server path forms (a NetWare path
// parsed and looked up on the server), the DOS 8.3 form and the entry already listed.
#include <cctype>
#include <string>

#include "profiles/tracked_files.h"
#include "profiles/ui/tracked_lists.h"
#include "qxnw.h"
#include "tracked_messages.h"

namespace qx::profiles::ui {
namespace {

using namespace tracked;

constexpr std::size_t kMaxDosName = 12;

bool IsProgramKind(FileKind kind) {
    return kind == FileKind::DosWindows || kind == FileKind::Os2Gui ||
           kind == FileKind::Os2Command || kind == FileKind::LocalWindows;
}

bool HasProgramExtension(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& ch : extension) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return extension == ".EXE" || extension == ".COM" || extension == ".DLL";
}

bool IsPath(const std::string& name) { return name.find_first_of(":\\/") != std::string::npos; }

// A NetWare path in the stored form "VOL:\\path", and the connection of the server it names
// (0: the current server's).
std::string NetWarePathForm(net::ConsoleContext& c, const std::string& name, uint16_t* conn) {
    char server[48] = {}, volume[17] = {}, path[256] = {};
    *conn = 0;
    if (c.nw().NW_ParsePath(name.c_str(), server, conn, volume, path) != 0) return name;
    const char* rest = path;
    while (*rest == '\\') ++rest;
    return std::string(volume) + ":\\" + rest;
}

// The stored form of a path entry: a Macintosh path with its leading blank, a NetWare path in
// its "VOL:\\path" form, an NT path unchanged.
std::string PathEntry(net::ConsoleContext& c, const std::string& name, FileKind kind,
                      uint16_t* conn) {
    *conn = 0;
    if (kind == FileKind::Macintosh) return " " + name;
    if (c.state().IsNT) return name;
    return NetWarePathForm(c, name, conn);
}

// Whether the file of a NetWare entry may be added: the server has it, or the user continues
// without it.
bool NetWareFileMayBeAdded(net::ConsoleContext& c, ::qx::ui::Dialog& owner,
                           const std::string& entry, uint16_t conn) {
    if (conn == 0) conn = c.state().CurrentConnection;
    NWFileEntry found{};
    uint16_t sequence = 0xFFFF;
    if (c.nw().NW_IntScanFileInformation(conn, 0, entry.c_str(), 0x06, &sequence, &found) == 0)
        return true;
    owner.MessageBox(entry, kFileMissingCaption, ::qx::ui::MessageIcon::Error);
    return owner.MessageBox(kContinueAddition, c.state().Caption, ::qx::ui::MessageIcon::Question,
                            ::qx::ui::MessageButtons::OkCancel) == ::qx::ui::MessageAnswer::Ok;
}

}  // namespace

int AddFileEntry(Session& session, ::qx::ui::Dialog& owner, const std::string& profile,
                 const std::string& name, FileKind kind) {
    net::ConsoleContext& c = session.context();
    auto tooLong = [&] {
        owner.MessageBox(kNameTooLong, kErrorCaption, ::qx::ui::MessageIcon::Error);
        return 0;
    };
    if (name.size() > kMaxFileEntryLength) return tooLong();
    if (IsProgramKind(kind) && !HasProgramExtension(name)) {
        owner.MessageBox(WrongExtensionText(name), kErrorCaption, ::qx::ui::MessageIcon::Error);
        return 0;
    }
    std::string entry = name;
    if (IsPath(name)) {
        // The limit holds for the entry as stored: the leading blank or the backslash the
        // stored form adds counts too.
        uint16_t conn = 0;
        entry = PathEntry(c, name, kind, &conn);
        if (entry.size() > kMaxFileEntryLength) return tooLong();
        if (kind != FileKind::Macintosh && !c.state().IsNT &&
            !NetWareFileMayBeAdded(c, owner, entry, conn))
            return 0;
    } else if (kind != FileKind::Macintosh && name.size() > kMaxDosName) {
        owner.MessageBox(kNotDos83, name, ::qx::ui::MessageIcon::Error);
        return 0;
    }
    switch (StoreFileEntry(c, profile, RecordKind(kind), entry)) {
        case FileEntryStored::Added: return 1;
        case FileEntryStored::AlreadyListed:
            owner.MessageBox(kAlreadyListed, c.state().Caption, ::qx::ui::MessageIcon::Error);
            return 0;
        case FileEntryStored::TooLong: return tooLong();
        case FileEntryStored::ListFull: return 0;
    }
    return 0;
}

}  // namespace qx::profiles::ui
