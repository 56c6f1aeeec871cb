// "CUSTOMIZE_USER_MSGS" ("&Customize License Messages", command 301): the five license
// messages of the current server, each shown customized or built in; leaving a field checks
// it, "&Restore Default" puts back the built-in text of the field last entered, "&OK" stores
// what changed and tells the metering server to re-read its settings (request 208).
#pragma once

#include <array>
#include <string>

#include "admin/custom_messages.h"
#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kMessageField1 = 560;  // message n is field 559 + n
inline constexpr int kMessagesOk = 420;
inline constexpr int kRestoreDefault = 559;
inline constexpr unsigned kMessagesHelpContext = 100;
// "Customize User License Messages on Server %s" with the server name.
inline constexpr const char* kMessagesCaptionPrefix = "Customize User License Messages on Server ";

class CustomizeMessagesDialog : public qx::ui::DialogProcedure {
public:
    explicit CustomizeMessagesDialog(net::ConsoleContext& context) : context_(context) {}

    static constexpr const char* kTemplate = "CUSTOMIZE_USER_MSGS";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

private:
    static int FieldOf(int number) { return kMessageField1 - 1 + number; }
    void LeaveField(qx::ui::Dialog& dialog, int field);
    void Ok(qx::ui::Dialog& dialog);
    void Close(qx::ui::Dialog& dialog, int result);

    net::ConsoleContext& context_;
    std::array<std::string, kCustomMessageCount> stored_;  // found at opening ("" none)
    int lastField_ = kMessageField1;
};

}  // namespace qx::admin::ui
