// "NLM_OPT_GRID" ("Quorumix Server &Options", command 444): the metering server's switches of
// NLM_GRID and, on NT servers, the domains and workgroups of DOMAIN_LIST (list 931, added
// through SELECT_DOMAINS_1). The "Server Refreshed" switch is shown, never changed here.
#pragma once

#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kNoDispatchCheck = 101;
inline constexpr int kNoRefreshedCheck = 201;
inline constexpr int kNoPingCheck = 532;
inline constexpr int kUseQxBlocCheck = 769;
inline constexpr int kRecordUnmeteredCheck = 770;
inline constexpr int kDomainList = 931;
inline constexpr int kAddDomainButton = 106;
inline constexpr int kDeleteDomainButton = 107;
inline constexpr unsigned kServerOptionsHelpContext = 141;
inline constexpr const char* kDomainIcon = "DomainGLS";

class ServerOptionsDialog : public qx::ui::DialogProcedure {
public:
    explicit ServerOptionsDialog(net::ConsoleContext& context) : context_(context) {}

    static constexpr const char* kTemplate = "NLM_OPT_GRID";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;
    std::string ItemIcon(qx::ui::Dialog& dialog, int listId, int index,
                         const std::string& text) override;

private:
    void Ok(qx::ui::Dialog& dialog);

    net::ConsoleContext& context_;
};

}  // namespace qx::admin::ui
