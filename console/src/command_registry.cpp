#include "console/command_registry.h"

namespace qx::console {

void CommandRegistry::RegisterDialog(const std::string& templateName, DialogFactory factory) {
    dialogs_[templateName] = std::move(factory);
}

void CommandRegistry::RegisterAction(int command, Action action) {
    actions_[command] = std::move(action);
}

const CommandRegistry::DialogFactory* CommandRegistry::FindDialog(
    const std::string& templateName) const {
    auto it = dialogs_.find(templateName);
    // Points at the stored entry itself, so a later registration under the same name changes what
    // the caller sees.
    return it == dialogs_.end() ? nullptr : &it->second;
}

const CommandRegistry::Action* CommandRegistry::FindAction(int command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : &it->second;
}

}  // namespace qx::console
