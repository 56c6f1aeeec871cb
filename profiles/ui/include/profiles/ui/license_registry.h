// The License Registry QLS_1: every license profile of the current server in an owner-drawn
// list (LicenseGlobal / LicenseSingle), and the way into them — Edit, Add, Copy, Rename and
// Delete, each behind the license password — with the time-zone question on Cancel. Opened by
// the main window's "&Licenses" command (160).
#pragma once

#include <string>

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kRegistryList = 101;
inline constexpr int kRegistryEdit = 1;
inline constexpr int kRegistryCancel = 2;
inline constexpr int kRegistryAdd = 450;
inline constexpr int kRegistryDelete = 451;
inline constexpr int kRegistryRename = 452;
inline constexpr int kRegistryCopy = 453;

// Refills a list with every profile name of the current server; the first entry becomes
// current.
void FillRegistryList(Session& session, ::qx::ui::Dialog& dialog, int listId);
// Scrolls the registry list to a profile: an entry at index 1 to 4 becomes the top entry, from
// index 5 on the entry six places above it.
void ScrollRegistryTo(::qx::ui::Dialog& dialog, const std::string& name);

// The open sequence: the profile gets an empty password when it has none, the license
// password is asked for, and the editor runs.
void OpenProfile(Session& session, RegistryState& work, ::qx::ui::Dialog& owner,
                 const std::string& name);

class LicenseRegistryDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "QLS_1";

    explicit LicenseRegistryDialog(Session& session) : session_(session) {}

    RegistryState& work() { return work_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    bool OnDrawItem(::qx::ui::Dialog& dialog, ::qx::ui::Canvas& canvas,
                    const ::qx::ui::ListItemDraw& item) override;
    void OnDestroy(::qx::ui::Dialog& dialog) override;

private:
    void Edit(::qx::ui::Dialog& dialog);
    void Add(::qx::ui::Dialog& dialog, bool copy);
    void Rename(::qx::ui::Dialog& dialog);
    void Delete(::qx::ui::Dialog& dialog);
    void Close(::qx::ui::Dialog& dialog);
    void EnableSingleEntryButtons(::qx::ui::Dialog& dialog);
    std::string FocusedName(::qx::ui::Dialog& dialog) const;

    Session& session_;
    RegistryState work_;
};

}  // namespace qx::profiles::ui
