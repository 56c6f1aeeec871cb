// "SELECT_DOMAINS_1": the domains and workgroups of the Microsoft network, offered to the server
// options' list 931; a name is added unless a listed line begins with it (ignoring case).
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kNetworkList = 101;

// A line of the NT library: "z" + a kind character + the name, data after a tab; other lines
// stay as they are.
std::string DomainOfLine(const std::string& line);

class DomainPickerDialog : public qx::ui::DialogProcedure {
public:
    DomainPickerDialog(net::ConsoleContext& context, qx::ui::Dialog& owner)
        : context_(context), owner_(owner) {}

    static constexpr const char* kTemplate = "SELECT_DOMAINS_1";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

private:
    net::ConsoleContext& context_;
    qx::ui::Dialog& owner_;
};

}  // namespace qx::admin::ui
