// Where the parts of the console plug their commands into the main window's dispatcher: the
// procedure of each dialog by template name ("QLS_1"), and actions that replace the action of a
// command of the table (the guards of the table still apply). A part registers its pieces once,
// when the console's windows are set up.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/dialog_procedure.h"

namespace qx::console {

class ConsoleSession;

class CommandRegistry {
public:
    using DialogFactory = std::function<std::unique_ptr<ui::DialogProcedure>(ConsoleSession&)>;
    using Action = std::function<void(ConsoleSession&)>;

    void RegisterDialog(const std::string& templateName, DialogFactory factory);
    void RegisterAction(int command, Action action);

    const DialogFactory* FindDialog(const std::string& templateName) const;
    const Action* FindAction(int command) const;

private:
    std::map<std::string, DialogFactory> dialogs_;
    std::map<int, Action> actions_;
};

}  // namespace qx::console
