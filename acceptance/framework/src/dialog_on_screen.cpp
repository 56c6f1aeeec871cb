#include "acceptance/dialog_on_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qx::acceptance {
namespace {

// The base unit b for which units·b/divisor (truncated) is `pixels`; 0 when none is.
int BaseFor(int units, int divisor, int pixels) {
    if (units <= 0) return 0;
    for (int b = 1; b <= 128; ++b)
        if (units * b / divisor == pixels) return b;
    return 0;
}

}  // namespace

const ui::ControlTemplate& DialogOnScreen::Control(int id) const {
    const ui::ControlTemplate* c = layout->Find(id);
    if (!c) {
        ADD_FAILURE() << "dialog " << layout->name << " has no control " << id;
        throw std::invalid_argument("no control " + std::to_string(id));
    }
    return *c;
}

Rect DialogOnScreen::ToScreen(int x, int y, int width, int height) const {
    return Rect{window.client.x + x * baseX / 4, window.client.y + y * baseY / 8, width * baseX / 4,
                height * baseY / 8};
}

Rect DialogOnScreen::ControlRect(int id) const {
    const ui::ControlTemplate& c = Control(id);
    return ToScreen(c.x, c.y, c.width, c.height);
}

Rect DialogOnScreen::IndicatorRect(int id) const {
    const Rect r = ControlRect(id);
    // The box sits at the left, as wide as about two average characters.
    return Rect{r.x, r.y, std::min(r.width, 2 * baseX + 2), r.height};
}

Point DialogOnScreen::ClickPoint(int id) const {
    const ui::ControlTemplate& c = Control(id);
    const Rect r = ControlRect(id);
    if (c.kind == ui::ControlKind::CheckBox || c.kind == ui::ControlKind::RadioButton)
        return Point{r.x + std::min(r.width / 2, baseX), r.y + r.height / 2};
    return r.Center();
}

Rect DialogOnScreen::TabRect() const {
    return ToScreen(layout->tabX, layout->tabY, layout->tabWidth, layout->tabHeight);
}

std::optional<DialogOnScreen> PlaceDialog(const WindowInfo& window,
                                          const ui::DialogTemplate& layout) {
    DialogOnScreen d{window, &layout, BaseFor(layout.width, 4, window.client.width),
                     BaseFor(layout.height, 8, window.client.height)};
    if (!d.baseX || !d.baseY) return std::nullopt;
    return d;
}

}  // namespace qx::acceptance
