/*
 * Edits a fixed set of numbered messages of one server, showing the built-in text where no custom
 * one is stored. Opening keeps the stored texts in stored_, and both the check on leaving a field
 * and the final save compare against that copy. lastField_ follows the focus, because a click on
 * the restore button takes the focus away from the message it is meant for. Once at least one text
 * has been stored, the server is told to read its settings again.
 */
#include "admin/ui/customize_messages_dialog.h"

#include "dialog_help.h"
#include "net/nlm_channel.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::MessageIcon;
using qx::ui::Notify;

void CustomizeMessagesDialog::OnOpen(Dialog& dialog) {
    dialog.SetCaption(kMessagesCaptionPrefix + context_.state().ServerName);
    for (int number = 1; number <= kCustomMessageCount; ++number) {
        stored_[number - 1] = ReadCustomMessage(context_, number);
        const std::string& stored = stored_[number - 1];
        dialog.SetText(FieldOf(number), stored.empty() ? BuiltInMessage(number) : stored);
    }
    dialog.SetFocus(kMessageField1);
    // Gives the restore button a valid target before any focus notification has arrived.
    lastField_ = kMessageField1;
}

void CustomizeMessagesDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // The field ids are consecutive, so this range covers all messages, and id - kMessageField1 +
    // 1 is the message number.
    if (id >= kMessageField1 && id < kMessageField1 + kCustomMessageCount) {
        if (code == Notify::FocusGained) lastField_ = id;
        if (code == Notify::FocusLost) LeaveField(dialog, id);
        return;
    }
    if (code != Notify::Clicked) return;
    switch (id) {
        case kMessagesOk: Ok(dialog); break;
        case 2: Close(dialog, 2); break;
        case kRestoreDefault:
            dialog.SetText(lastField_, BuiltInMessage(lastField_ - kMessageField1 + 1));
            dialog.SetFocus(lastField_);
            break;
        case kHelpButton: ShowDialogHelp(dialog, context_, kMessagesHelpContext); break;
        default: break;
    }
}

void CustomizeMessagesDialog::LeaveField(Dialog& dialog, int field) {
    const int number = field - kMessageField1 + 1;
    std::string text = dialog.Text(field);
    const std::string before = text;
    // The check may rewrite text in place, which is why a copy is kept in before, and it reports
    // its alerts through the callback.
    const MessageCheck check = CheckCustomMessage(
        text, number, stored_[number - 1], [&](const std::string& message, MessageIcon icon) {
            dialog.MessageBox(message, kMessageAlertCaption, icon);
        });
    if (text != before) dialog.SetText(field, text);  // %S and %T in lower case
    // A refused text pulls the focus back to its field; a text that may be too long is only
    // selected, and the user can move on.
    if (check == MessageCheck::Refused) {
        dialog.SetFocus(field);
        dialog.SelectText(field, 0, -1);
    } else if (check == MessageCheck::MayBeTooLong) {
        dialog.SelectText(field, 0, -1);
    }
}

void CustomizeMessagesDialog::Ok(Dialog& dialog) {
    int storedCount = 0;
    for (int number = 1; number <= kCustomMessageCount; ++number) {
        const std::string text = dialog.Text(FieldOf(number));
        const std::string& stored = stored_[number - 1];
        // An empty field is reported and skipped: its stored text stays as it is, and the
        // remaining messages are still saved.
        if (text.empty()) {
            dialog.MessageBox(kEmptyMessageText, kMessageAlertCaption, MessageIcon::Information);
            continue;
        }
        // The built-in text is stored only to replace a customized one.
        const bool changed =
            text == BuiltInMessage(number) ? !stored.empty() && text != stored : text != stored;
        // Counts successful stores only, so no refresh request goes out when nothing changed or
        // every store failed.
        if (changed && StoreCustomMessage(context_, number, text)) ++storedCount;
    }
    if (storedCount > 0) {
        const int answer =
            context_.nlm().NlmRequest(context_.state().CurrentConnection, net::kNlmReadSettings);
        ShowRefreshResult(dialog, context_, answer);
    }
    Close(dialog, 1);
}

void CustomizeMessagesDialog::Close(Dialog& dialog, int result) {
    for (int number = 1; number <= kCustomMessageCount; ++number)
        dialog.SetText(FieldOf(number), "");
    dialog.End(result);
}

}  // namespace qx::admin::ui
