#include "console/menu_plan.h"

#include "strings/string_table.h"

namespace qx::console {

void ApplyMenuPlan(ui::Menu& menu, const startup::MenuPlan& plan) {
    // 4. "Users Required to Load Local &Windows Metering Module" once, before item 621.
    ui::MenuItem localMustLoad{res::LoadText(res::IDS_USERS_REQUIRED_LOAD_LOCAL),
                               console::startup::kCmdLocalMustLoad,
                               ui::kMenuNone,
                               {}};
    if (const ui::MenuItem* existing = menu.FindItem(console::startup::kCmdLocalMustLoad))
        localMustLoad = *existing;
    menu.RemoveItem(console::startup::kCmdLocalMustLoad);
    menu.InsertItemBefore(console::startup::kCmdExcludeUsers, localMustLoad);

    for (const auto& [command, state] : plan.items)
        menu.EnableItem(command, state == startup::MenuItemState::Enabled);
    if (plan.administration)
        menu.EnablePopup(kAdministrationMenu,
                         *plan.administration == startup::MenuItemState::Enabled);
    if (plan.reports)
        menu.EnablePopup(kReportsMenu, *plan.reports == startup::MenuItemState::Enabled);
}

}  // namespace qx::console
