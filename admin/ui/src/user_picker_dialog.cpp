/*
 * Fills a list dialog with the users of the current server and copies the chosen ones into the
 * same list control of the dialog that opened it. On opening, the server kind and the picker
 * variant select one of three fill routines. Two of these scan the server and filter each name;
 * the third hands the list window to the NT library. Filtering draws on the owner's list or on
 * sets stored on the server, depending on the variant.
 */
#include "admin/ui/user_picker_dialog.h"

#include <strings.h>
#include <cctype>

#include "admin/admin_object.h"
#include "admin/user_sets.h"
#include "list_name_context.h"
#include "net/directory_types.h"
#include "net/window_hooks.h"
#include "strings/string_table.h"
#include "ui/list_window.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

namespace {

constexpr const char* kSupervisor = "SUPERVISOR";
constexpr const char* kSecurityEquals = "SECURITY_EQUALS";
constexpr const char* kNtUsersObject = "Users";  // pseudo-object of the NT library, type 0x2096
constexpr std::size_t kWorkBuffer = 256;

}  // namespace

// An empty base context stands for the root, so callers can compare the result with kRootContext.
std::string ListContext(const state::AppState& state) {
    return state.BaseContextForLists.empty() ? kRootContext : state.BaseContextForLists;
}

// The picker is a local object, so it exists just for the duration of RunChild; the owner is both
// parent and receiver of the names.
void PickUsers(net::ConsoleContext& context, PickerVariant variant, Dialog& owner) {
    UserPickerDialog picker(context, variant, owner);
    owner.RunChild(UserPickerDialog::kTemplate, picker);
}

void UserPickerDialog::OnOpen(Dialog& dialog) {
    {
        // The inner block ends the hourglass before the message box below can appear.
        net::HourglassScope hourglass(context_.hooks());
        dialog.SetRedraw(kUserList, false);
        dialog.ResetList(kUserList);
        const state::AppState& state = context_.state();
        // License managers must be tested first, since the next branch takes every other NT case.
        if (state.IsNT && variant_ == PickerVariant::LicenseManagers)
            FillFromNtUsers(dialog);
        else if (state.IsNT)
            FillFromNtDomain(dialog);
        else
            FillFromNetWare(dialog);
        dialog.SetRedraw(kUserList, true);
        dialog.Invalidate(kUserList);
    }
    // The fill routines return nothing, so the control's own count tells whether anyone was found.
    if (dialog.ItemCount(kUserList) > 0) return;
    dialog.MessageBox(res::LoadText(res::IDS_NO_ADDITIONAL_USERS_AVAILABLE),
                      context_.state().Caption, qx::ui::MessageIcon::Error);
    // Closes with the same result as button 2; the license manager picker stays open with its
    // empty list.
    if (variant_ != PickerVariant::LicenseManagers) dialog.End(2);
}

void UserPickerDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    if (id == 1) {
        // With nothing selected no name is added, yet the dialog still ends with 1.
        for (int index : dialog.SelectedIndexes(kUserList))
            owner_.AddItem(kUserList, dialog.ItemText(kUserList, index));
        dialog.End(1);
    } else if (id == 2) {
        dialog.End(2);
    }
}

// The users of the NT server's domain, as the NT library adds them; none left out.
void UserPickerDialog::FillFromNtDomain(Dialog& dialog) {
    char work[kWorkBuffer] = {};
    qx::ui::ListWindowAdapter list(dialog, kUserList);
    // The escaped literal is two backslashes, so server FS1 is passed as \\FS1.
    context_.nt().GetMSUsers(("\\\\" + context_.state().ServerName).c_str(), list.Handle(), 0,
                             work);
}

// The NT server's users by the registry's "Users" pseudo-object, less those already listed.
void UserPickerDialog::FillFromNtUsers(Dialog& dialog) {
    const state::AppState& state = context_.state();
    uint32_t sequence = net::kScanStart;
    net::ScannedProperty property;
    // The scan normally ends on a nonzero code; the bound stops it after 65536 rounds if none
    // comes.
    for (int guard = 0; guard < 65536; ++guard) {
        if (context_.store().ScanProperty(state.CurrentConnection, kNtUsersObject,
                                          net::kTypeAdminObject, "*", &sequence, &property) != 0)
            break;
        std::string name = property.name;
        // The first letter decides: "bob" becomes "BOB", while "Bob" stays as it is.
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
            for (char& c : name)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!InOwnersList(name)) dialog.AddItem(kUserList, name);
    }
}

void UserPickerDialog::FillFromNetWare(Dialog& dialog) {
    const state::AppState& state = context_.state();
    const std::string listContext = ListContext(state);
    const ListNameContextScope scanFromListContext(context_);  // the whole fill
    uint32_t id = net::kScanStart;
    net::ScannedObject object;
    for (int guard = 0; guard < 65536; ++guard) {
        if (context_.store().ScanObject(state.CurrentConnection, "*", net::kTypeUser, &id,
                                        &object) != 0)
            break;
        const std::string name = object.name;
        // The check gets the bare name, before any context is appended.
        if (LeftOut(name)) continue;
        // With list context SALES.ACME, an excluded user BOB is listed as BOB.SALES.ACME.
        std::string entry = name;
        // Excluded users on NDS are stored from the root: the entry names the context.
        if (state.IsNDS && variant_ == PickerVariant::DontMeter && listContext != kRootContext)
            entry += "." + listContext;
        dialog.AddItem(kUserList, entry);
    }
}

bool UserPickerDialog::LeftOut(const std::string& name) {
    switch (variant_) {
        case PickerVariant::LocalMustLoad: return InOwnersList(name);
        case PickerVariant::DontMeter: return IsInUserSet(context_, kExcludeMeterProperty, name);
        case PickerVariant::LicenseManagers:
            // The plain comparison comes first, so SUPERVISOR is dropped without a server lookup.
            return name == kSupervisor || IsInUserSet(context_, kLicenseManagersProperty, name) ||
                   IsSupervisorEquivalent(name);
    }
    return false;
}

// The first entry of the owner's list that begins with the name equals it, ignoring case.
bool UserPickerDialog::InOwnersList(const std::string& name) const {
    const int index = owner_.FindPrefix(kUserList, -1, name);
    // A prefix hit is not enough, as BOB also finds BOBBY; a negative index returns false before
    // any text is read.
    return index >= 0 && strcasecmp(owner_.ItemText(kUserList, index).c_str(), name.c_str()) == 0;
}

bool UserPickerDialog::IsSupervisorEquivalent(const std::string& name) {
    // Zero means membership; any other code, a failed call included, counts as not equivalent and
    // keeps the user in the list.
    return context_.store().IsObjectInSet(context_.state().CurrentConnection, name.c_str(),
                                          net::kTypeUser, kSecurityEquals, kSupervisor,
                                          net::kTypeUser) == 0;
}

}  // namespace qx::admin::ui
