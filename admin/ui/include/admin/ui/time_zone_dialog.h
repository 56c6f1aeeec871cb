// "TZ_DLG" ("Quorumix Server Time&zone", command 1489; also offered after the License
// Registry): the server's time zone in NLM_GRID, a predefined zone or a custom offset ahead of
// or behind UTC.
#pragma once

#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kOffsetCombo = 101;
inline constexpr int kAheadRadio = 102;
inline constexpr int kBehindRadio = 103;
inline constexpr int kPredefinedRadio = 104;
inline constexpr int kZoneCombo = 105;
inline constexpr int kCustomRadio = 106;
inline constexpr unsigned kTimeZoneHelpContext = 159;

class TimeZoneDialog : public qx::ui::DialogProcedure {
public:
    explicit TimeZoneDialog(net::ConsoleContext& context) : context_(context) {}

    static constexpr const char* kTemplate = "TZ_DLG";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

private:
    void ChooseKind(qx::ui::Dialog& dialog, bool predefined);
    void Ok(qx::ui::Dialog& dialog);

    net::ConsoleContext& context_;
};

}  // namespace qx::admin::ui
