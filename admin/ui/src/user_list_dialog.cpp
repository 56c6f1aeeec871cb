/*
 * Edits one user set in a list box that is itself the working copy. Opening fills it through Fill,
 * the picker and DeleteSelected change it in place, and OK reads every entry back and saves the
 * set as a whole. Since nothing is saved before OK, Cancel simply drops the changes.
 */
#include "admin/ui/user_list_dialog.h"

#include "dialog_help.h"
#include "net/window_hooks.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

// Puts the tab stop far to the right so that text behind a tab stays out of sight. A base width of
// 8 and a list 200 pixels wide give 8 * 200 / 4 = 400.
void SetHiddenTabStop(Dialog& dialog, int listId) {
    const int16_t stop =
        static_cast<int16_t>(dialog.BaseUnits().width * dialog.ControlPixelSize(listId).width / 4);
    dialog.SetTabStops(listId, {stop});
}

std::vector<std::string> ListEntries(const Dialog& dialog, int listId) {
    std::vector<std::string> entries;
    for (int i = 0; i < dialog.ItemCount(listId); ++i)
        entries.push_back(dialog.ItemText(listId, i));
    return entries;
}

void UserListDialog::OnOpen(Dialog& dialog) {
    net::HourglassScope hourglass(context_.hooks());
    // Drawing is off while the list is rebuilt. It must be turned on again before Invalidate,
    // which then paints the finished list once.
    dialog.SetRedraw(kUserList, false);
    dialog.ResetList(kUserList);
    SetHiddenTabStop(dialog, kUserList);
    Fill(dialog);
    dialog.SetRedraw(kUserList, true);
    dialog.Invalidate(kUserList);
}

void UserListDialog::Fill(Dialog& dialog) {
    AddNames(dialog, ReadUserSet(context_, kind_.property));
}

void UserListDialog::AddNames(Dialog& dialog, const std::vector<std::string>& names) {
    for (const std::string& name : names) dialog.AddItem(kUserList, name);
}

void UserListDialog::Save(Dialog& dialog) {
    SaveUserSet(context_, kind_, ListEntries(dialog, kUserList));
}

void UserListDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    switch (id) {
        case kInsertButton: PickUsers(context_, variant_, dialog); break;
        case kDeleteButton: DeleteSelected(dialog); break;
        case 1: {
            {
                net::HourglassScope hourglass(context_.hooks());
                Save(dialog);
            }
            dialog.End(1);
            break;
        }
        case 2: dialog.End(2); break;
        case kHelpButton: ShowDialogHelp(dialog, context_, helpContext_); break;
        default: break;
    }
}

// Every selected entry goes; the entry that moves up is looked at in its turn.
void UserListDialog::DeleteSelected(Dialog& dialog) {
    net::HourglassScope hourglass(context_.hooks());
    for (int index = 0; index < dialog.ItemCount(kUserList); ++index) {
        if (!dialog.IsItemSelected(kUserList, index)) continue;
        dialog.DeleteItem(kUserList, index);
        // With entries 1 and 2 selected, deleting 1 moves the other into its place; stepping back
        // to 0 makes the loop test 1 again.
        --index;
    }
    dialog.Invalidate(kUserList);
}

}  // namespace qx::admin::ui
