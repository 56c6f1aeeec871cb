#include "profiles/ui/license_registry.h"

#include <algorithm>

#include "admin/admin_object.h"
#include "console/helpers/license_item.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "profiles/profile_object.h"
#include "profiles/profile_record.h"
#include "profiles/ui/license_name_dialog.h"
#include "profiles/ui/license_password_prompt.h"
#include "profiles/ui/profile_editor.h"
#include "profiles/ui/profile_window_texts.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;
using ::qx::ui::MessageButtons;
using ::qx::ui::MessageIcon;
using ::qx::ui::Notify;

// A server never holds more profiles than this; the scan stops here at the latest.
constexpr int kMaxListedProfiles = 10000;
// NLM_GRID byte 32: the server's time zone has been set.
constexpr std::size_t kTimeZoneSetByte = 32;

bool TimeZoneIsSet(net::ConsoleContext& context) {
    net::Segment grid{};
    return admin::ReadAdminSegment(context, admin::kNlmGridProperty, grid) &&
           grid[kTimeZoneSetByte] != 0;
}

// Asks the server module to reload its profiles; Rename and Delete send it once, after their
// changes are done.
void SendRefresh(Session& session) {
    session.context().nlm().NlmRequest(session.state().CurrentConnection, net::kNlmRefreshProfiles);
}

}  // namespace

void FillRegistryList(Session& session, Dialog& dialog, int listId) {
    net::ConsoleContext& c = session.context();
    c.hooks().SetHourglass(true);
    dialog.SetRedraw(listId, false);
    dialog.ResetList(listId);
    uint32_t id = net::kScanStart;
    net::ScannedObject found;
    for (int i = 0;
         i < kMaxListedProfiles && c.store().ScanObject(c.state().CurrentConnection, "*",
                                                        net::kTypeLicenseProfile, &id, &found) == 0;
         ++i)
        if (found.name[0] != '\0') dialog.AddItem(listId, found.name);
    if (dialog.ItemCount(listId) > 0) dialog.SetCaretIndex(listId, 0);
    dialog.SetRedraw(listId, true);
    dialog.Invalidate(listId);
    c.hooks().SetHourglass(false);
}

void ScrollRegistryTo(Dialog& dialog, const std::string& name) {
    // The search starts at -1 to cover the whole list. A missing name gives a negative index and
    // the first entry gives 0; neither needs scrolling after a fresh fill.
    const int index = dialog.FindExact(kRegistryList, -1, name);
    if (index < 1) return;
    // Index 3 becomes the top row itself; index 5 gives max(0, -1), so the list stays at the top;
    // index 10 gives top row 4, which leaves six entries visible above it.
    dialog.SetTopIndex(kRegistryList, index <= 4 ? index : std::max(0, index - 6));
}

void OpenProfile(Session& session, RegistryState& work, Dialog& owner, const std::string& name) {
    net::ConsoleContext& c = session.context();
    work.currentProfile = name;
    const uint16_t conn = c.state().CurrentConnection;
    if (c.store().VerifyObjectPassword(conn, name.c_str(), net::kTypeLicenseProfile, "") ==
        net::kNoSuchProperty) {
        if (c.state().IsNDS)
            c.nds().GenerateObjectKeyPair(conn, name.c_str(), net::kTypeLicenseProfile, "");
        else
            c.store().ChangeObjectPassword(conn, name.c_str(), net::kTypeLicenseProfile, "", "");
    }
    if (PromptLicensePassword(session, work, owner, name) != kAccessGranted) return;
    c.state().ProfileChangeCount = 0;
    RunProfileEditor(session, work, owner);
}

void LicenseRegistryDialog::OnOpen(Dialog& dialog) {
    // A fresh state drops passwords, names and flags left by an earlier run of the dialog.
    work_ = RegistryState{};
    work_.registry = &dialog;
    work_.timeZoneSet = TimeZoneIsSet(session_.context());
    FillRegistryList(session_, dialog, kRegistryList);
    EnableSingleEntryButtons(dialog);
}

// The pointer refers to a dialog that is going away, so it is cleared to keep it from dangling.
void LicenseRegistryDialog::OnDestroy(Dialog&) { work_.registry = nullptr; }

void LicenseRegistryDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    switch (id) {
        case kRegistryList:
            if (code == Notify::SelectionChanged)
                EnableSingleEntryButtons(dialog);
            else if (code == Notify::DoubleClicked)
                Edit(dialog);
            return;
        case kRegistryEdit:
            if (code == Notify::Clicked) Edit(dialog);
            return;
        case kRegistryAdd:
            if (code == Notify::Clicked) Add(dialog, false);
            return;
        case kRegistryCopy:
            if (code == Notify::Clicked) Add(dialog, true);
            return;
        case kRegistryRename:
            if (code == Notify::Clicked) Rename(dialog);
            return;
        case kRegistryDelete:
            if (code == Notify::Clicked) Delete(dialog);
            return;
        case kRegistryCancel:
            if (code == Notify::Clicked) Close(dialog);
            return;
        default: return;
    }
}

// The entry's icon at the left edge (LicenseGlobal for a global profile), its name 3 pixels
// right of the icon, centred in the item; selected entries in the highlight colours.
bool LicenseRegistryDialog::OnDrawItem(Dialog& dialog, ::qx::ui::Canvas& canvas,
                                       const ::qx::ui::ListItemDraw& item) {
    const bool global = IsGlobalProfile(session_.context(), item.text);
    if (global) work_.globalSeen = true;
    console::helpers::DrawLicenseItem(dialog, canvas, item, global);
    return true;
}

void LicenseRegistryDialog::EnableSingleEntryButtons(Dialog& dialog) {
    // No selection counts as single too: 0 or 1 selected entries enable the buttons, 2 disable
    // them.
    const bool single = dialog.SelectedCount(kRegistryList) < 2;
    dialog.Enable(kRegistryEdit, single);
    dialog.Enable(kRegistryRename, single);
}

// Uses the caret, not the selection, and answers an empty string when there is no caret.
std::string LicenseRegistryDialog::FocusedName(Dialog& dialog) const {
    const int caret = dialog.CaretIndex(kRegistryList);
    return caret < 0 ? std::string() : dialog.ItemText(kRegistryList, caret);
}

void LicenseRegistryDialog::Edit(Dialog& dialog) {
    if (dialog.ItemCount(kRegistryList) == 0) return;
    const std::string name = FocusedName(dialog);
    if (name.empty()) return;
    OpenProfile(session_, work_, dialog, name);
    // The editor may have changed the profiles, so the list is read again before scrolling to the
    // one just edited.
    FillRegistryList(session_, dialog, kRegistryList);
    ScrollRegistryTo(dialog, work_.currentProfile);
}

void LicenseRegistryDialog::Add(Dialog& dialog, bool copy) {
    if (copy) {
        if (dialog.ItemCount(kRegistryList) == 0) return;
        // Taken before the name dialog runs, because Accept reads it there as the source for
        // CopyProfileProperties; it is cleared again once the dialog returns.
        work_.copySource = FocusedName(dialog);
    } else {
        work_.copySource.clear();
        work_.currentPassword.clear();
    }
    LicenseNameDialog names(
        session_, work_, copy ? LicenseNameDialog::Purpose::Copy : LicenseNameDialog::Purpose::Add);
    dialog.RunChild(LicenseNameDialog::kTemplate, names);
    work_.copySource.clear();
    FillRegistryList(session_, dialog, kRegistryList);
    ScrollRegistryTo(dialog, work_.currentProfile);
    // Filling the list dropped a multiple selection that may have disabled these buttons.
    dialog.Enable(kRegistryRename, true);
    dialog.Enable(kRegistryEdit, true);
}

void LicenseRegistryDialog::Rename(Dialog& dialog) {
    if (dialog.ItemCount(kRegistryList) == 0) return;
    state::AppState& s = session_.state();
    s.ProfileChangeCount = 0;
    work_.currentProfile = FocusedName(dialog);
    if (PromptLicensePassword(session_, work_, dialog, work_.currentProfile) != kAccessGranted)
        return;
    LicenseNameDialog names(session_, work_, LicenseNameDialog::Purpose::Rename);
    dialog.RunChild(LicenseNameDialog::kTemplate, names);
    FillRegistryList(session_, dialog, kRegistryList);
    if (s.ProfileChangeCount != 0) SendRefresh(session_);
}

void LicenseRegistryDialog::Delete(Dialog& dialog) {
    int deleted = 0;
    int focusAtLastDeletion = 0;
    // The names are copied out before the first prompt, so the loop does not depend on list
    // indexes or on the selection staying as it was.
    const std::vector<std::string> selected = [&] {
        std::vector<std::string> names;
        for (int index : dialog.SelectedIndexes(kRegistryList))
            names.push_back(dialog.ItemText(kRegistryList, index));
        return names;
    }();
    for (const std::string& name : selected) {
        work_.currentProfile = name;
        // A refused password or a declined question skips only this profile; the loop goes on with
        // the next.
        if (PromptLicensePassword(session_, work_, dialog, name) != kAccessGranted) continue;
        if (dialog.MessageBox(kConfirmDeletionText, name, MessageIcon::Question,
                              MessageButtons::OkCancel) != MessageAnswer::Ok)
            continue;
        focusAtLastDeletion = dialog.CaretIndex(kRegistryList);
        DeleteProfile(session_.context(), name);
        ++deleted;
    }
    if (deleted == 0) return;
    FillRegistryList(session_, dialog, kRegistryList);
    // Caret 5 moves to 4, while caret 2 stays 2. If that row no longer exists, as with caret 2 and
    // two entries left, the caret stays on the first entry, where FillRegistryList put it.
    const int current = focusAtLastDeletion >= 3 ? focusAtLastDeletion - 1 : focusAtLastDeletion;
    if (current < dialog.ItemCount(kRegistryList)) dialog.SetCaretIndex(kRegistryList, current);
    SendRefresh(session_);
    dialog.Enable(kRegistryRename, true);
    dialog.Enable(kRegistryEdit, true);
}

void LicenseRegistryDialog::Close(Dialog& dialog) {
    // The question appears only if a global profile was drawn and the time zone was not set. OK
    // runs the time zone dialog first; the registry closes after either answer.
    if (work_.globalSeen && !work_.timeZoneSet &&
        dialog.MessageBox(kSetTimeZoneText, session_.state().Caption, MessageIcon::Warning,
                          MessageButtons::OkCancel) == MessageAnswer::Ok)
        session_.RunRegisteredDialog("TZ_DLG");
    dialog.End(kRegistryCancel);
}

}  // namespace qx::profiles::ui
