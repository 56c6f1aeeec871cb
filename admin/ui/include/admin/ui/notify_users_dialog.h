// "NOTIFY_U" ("&Users to Notify of Significant License Usage", command 463): every user of the
// server, those in NOTIFY_USERS selected, and the levels and prefixes of NOTIFY_HOW. "&OK"
// replaces both properties (none when nobody is selected) and always sends request 239.
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kNotifyList = 101;
inline constexpr int kNotifyAtFullCheck = 102;
inline constexpr int kNotifyAtNinetyCheck = 103;
inline constexpr int kNotifyAtOverflowCheck = 104;
inline constexpr int kFullPrefixEdit = 154;
inline constexpr int kNinetyPrefixEdit = 155;
inline constexpr int kOverflowPrefixEdit = 153;
inline constexpr unsigned kNotifyUsersHelpContext = 103;

// The user name of a NOTIFY_U entry: "%s\t%08lx" less its tab and the eight digits; an entry
// without them (the NT library's form) is the name itself.
std::string NotifyEntryName(const std::string& entry);

class NotifyUsersDialog : public qx::ui::DialogProcedure {
public:
    explicit NotifyUsersDialog(net::ConsoleContext& context) : context_(context) {}

    static constexpr const char* kTemplate = "NOTIFY_U";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

private:
    void FillNotifyList(qx::ui::Dialog& dialog);
    void LoadNotifyLevels(qx::ui::Dialog& dialog);
    void SaveNotifyUsers(qx::ui::Dialog& dialog);

    net::ConsoleContext& context_;
};

}  // namespace qx::admin::ui
