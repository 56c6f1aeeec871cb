#include "admin/ui/server_options_dialog.h"

#include "admin/domain_list.h"
#include "admin/server_options.h"
#include "admin/ui/domain_picker_dialog.h"
#include "admin/ui/user_list_dialog.h"
#include "dialog_help.h"
#include "net/nlm_channel.h"
#include "net/window_hooks.h"
#include "strings/string_table.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

void ServerOptionsDialog::OnOpen(Dialog& dialog) {
    net::HourglassScope hourglass(context_.hooks());
    const state::AppState& state = context_.state();
    dialog.SetCaption(res::FormatText(res::IDS_QUORUMIX_SERVER_OPTIONS, state.ServerName.c_str()));
    net::Segment grid{};
    ReadOrCreateNlmGrid(context_, grid);
    const ServerOptions options = DecodeServerOptions(grid);
    dialog.SetCheck(kNoDispatchCheck, options.noDispatch);
    dialog.SetCheck(kNoRefreshedCheck, options.noRefreshedMessages);
    dialog.SetCheck(kNoPingCheck, options.noPing);
    dialog.SetCheck(kUseQxBlocCheck, options.useQxBloc);
    dialog.SetCheck(kRecordUnmeteredCheck, options.recordUnmetered);
    dialog.Enable(kNoRefreshedCheck, false);
    if (state.IsNT) {
        dialog.Enable(kUseQxBlocCheck, false);
        for (const std::string& name : ReadDomainList(context_)) dialog.AddItem(kDomainList, name);
    } else {
        dialog.Enable(kRecordUnmeteredCheck, false);
        dialog.Enable(kDomainList, false);
        dialog.Enable(kAddDomainButton, false);
        dialog.Enable(kDeleteDomainButton, false);
    }
}

std::string ServerOptionsDialog::ItemIcon(Dialog&, int listId, int, const std::string&) {
    return listId == kDomainList ? kDomainIcon : std::string();
}

void ServerOptionsDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    switch (id) {
        case kAddDomainButton: {
            // The picker gets this dialog as its owner and adds the chosen names to the domain
            // list itself, so the result of RunChild is not needed.
            DomainPickerDialog picker(context_, dialog);
            dialog.RunChild(DomainPickerDialog::kTemplate, picker);
            break;
        }
        case kDeleteDomainButton: {
            const int selected = dialog.SelectedIndex(kDomainList);
            if (selected >= 0) dialog.DeleteItem(kDomainList, selected);
            break;
        }
        case kHelpButton: ShowDialogHelp(dialog, context_, kServerOptionsHelpContext); break;
        case 1: Ok(dialog); break;
        case 2: dialog.End(2); break;
        default: break;  // the check boxes toggle themselves
    }
}

void ServerOptionsDialog::Ok(Dialog& dialog) {
    {
        net::HourglassScope hourglass(context_.hooks());
        state::AppState& state = context_.state();
        if (state.IsNT) {
            SaveDomainList(context_, ListEntries(dialog, kDomainList));
            context_.nlm().NlmRequest(state.CurrentConnection, net::kNlmReadDomainList);
        }
        net::Segment grid{};
        if (ReadNlmGrid(context_, grid)) {
            const ServerOptions options{
                .noDispatch = dialog.IsChecked(kNoDispatchCheck),
                .noRefreshedMessages = dialog.IsChecked(kNoRefreshedCheck),
                .noPing = dialog.IsChecked(kNoPingCheck),
                .useQxBloc = dialog.IsChecked(kUseQxBlocCheck),
                .recordUnmetered = dialog.IsChecked(kRecordUnmeteredCheck),
            };
            ApplyServerOptions(grid, options);
            state.NlmGridBytes = {static_cast<uint8_t>(options.noRefreshedMessages ? 1 : 0),
                                  static_cast<uint8_t>(options.noPing ? 1 : 0)};
            if (WriteNlmGrid(context_, grid) == 0)
                context_.nlm().NlmRequest(state.CurrentConnection, net::kNlmRefreshProfiles);
        }
    }
    dialog.End(1);
}

}  // namespace qx::admin::ui
