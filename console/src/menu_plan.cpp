/*
 * Carries a finished MenuPlan over to the real menu. Item 6211 is put in place first, because the
 * plan's items are applied afterwards and may name it.
 */
#include "console/menu_plan.h"

#include "strings/string_table.h"

namespace qx::app::windows {

void ApplyMenuPlan(ui::Menu& menu, const MenuPlan& plan) {
    // 4. "Users Required to Load Local &Windows Metering Module" once, before item 621.
    ui::MenuItem localMustLoad{
        res::LoadText(res::IDS_USERS_REQUIRED_LOAD_LOCAL), kCmdLocalMustLoad, ui::kMenuNone, {}};
    // An existing item is copied before its removal, so it keeps its own text and state; the
    // loaded text serves a menu that lacks it.
    if (const ui::MenuItem* existing = menu.FindItem(kCmdLocalMustLoad)) localMustLoad = *existing;
    menu.RemoveItem(kCmdLocalMustLoad);
    menu.InsertItemBefore(kCmdExcludeUsers, localMustLoad);

    // Applied in the order decided, so a later entry for the same command wins.
    for (const auto& [command, state] : plan.items)
        menu.EnableItem(command, state == MenuItemState::Enabled);
    if (plan.administration)
        menu.EnablePopup(kAdministrationMenu, *plan.administration == MenuItemState::Enabled);
    if (plan.reports) menu.EnablePopup(kReportsMenu, *plan.reports == MenuItemState::Enabled);
}

}  // namespace qx::app::windows
