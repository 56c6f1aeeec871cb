#include "console/helpers/license_item.h"

#include <algorithm>

#include "ui/window_system.h"

namespace qx::console::helpers {
namespace {

constexpr int kIconSize = 16;
constexpr int kNameGap = 3;

}  // namespace

void DrawLicenseItem(ui::Dialog& dialog, ui::Canvas& canvas, const ui::ListItemDraw& item,
                     bool global) {
    DrawIconItem(dialog, canvas, item, global ? "LicenseGlobal" : "LicenseSingle", item.text);
}

void DrawIconItem(ui::Dialog& dialog, ui::Canvas& canvas, const ui::ListItemDraw& item,
                  const std::string& icon, const std::string& text) {
    using SystemColor = ui::WindowSystem::SystemColor;
    const ui::WindowSystem& system = dialog.System();
    const ui::Rect& r = item.rect;
    canvas.FillRect(r, ui::Brush::Solid(system.SysColor(item.selected ? SystemColor::Highlight
                                                                      : SystemColor::Window)));
    // Centres the icon: a row 20 high leaves 2 above it. A row lower than the icon would give a
    // negative offset, so it starts at the top.
    const int iconTop = r.top + std::max(0, (r.Height() - kIconSize) / 2);
    canvas.DrawPicture({r.left, iconTop, r.left + kIconSize, iconTop + kIconSize}, icon);
    canvas.SetFont(ui::Font{.face = dialog.Template().fontFace, .height = -12});
    canvas.SetBackgroundMode(ui::BackgroundMode::Transparent);
    canvas.SetTextColor(
        system.SysColor(item.selected ? SystemColor::HighlightText : SystemColor::WindowText));
    // Measured only after SetFont, since the height depends on the font in use.
    const int textTop = r.top + std::max(0, (r.Height() - canvas.TextExtent(text).height) / 2);
    canvas.TextOut(r.left + kIconSize + kNameGap, textTop, text);
    // Drawn last so that the row's fill cannot cover it.
    if (item.focused) canvas.DrawFocusRect(r);
}

}  // namespace qx::console::helpers
