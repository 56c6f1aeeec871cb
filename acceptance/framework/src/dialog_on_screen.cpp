/*
 * Turns the units of a dialog template into screen pixels and finds the tabs of a tab bar in a
 * picture. PlaceDialog works the two base units out from the size of the real window; the
 * rectangles and click points then come from ToScreen, which counts x in quarters of baseX and y
 * in eighths of baseY. FindTabs relies on the strip cut out by TabBarStrip, whose height its rows
 * are measured against.
 */
#include "acceptance/dialog_on_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qx::acceptance {
namespace {

// The base unit b for which units·b/divisor (truncated) is `pixels`; 0 when none is.
int BaseFor(int units, int divisor, int pixels) {
    // With 200 units, divisor 4 and 350 pixels the answer is 7, as 200 * 7 / 4 = 350; 351 pixels
    // give 0. Where truncation lets several bases fit, the smallest is taken.
    if (units <= 0) return 0;
    for (int b = 1; b <= 128; ++b)
        if (units * b / divisor == pixels) return b;
    return 0;
}

}  // namespace

// The method returns a reference and has none to give for an unknown id, so after recording the
// failure it throws to leave the test.
const ui::ControlTemplate& DialogOnScreen::Control(int id) const {
    const ui::ControlTemplate* c = layout->Find(id);
    if (!c) {
        ADD_FAILURE() << "dialog " << layout->name << " has no control " << id;
        throw std::invalid_argument("no control " + std::to_string(id));
    }
    return *c;
}

Rect DialogOnScreen::ToScreen(int x, int y, int width, int height) const {
    // With a screen the position is asked from the server at each call, so the rectangles follow a
    // dialog that was moved; otherwise the position found first is used.
    const Point origin =
        screen ? screen->ClientOrigin(window.id) : Point{window.client.x, window.client.y};
    // Multiplying before dividing keeps the fraction: 7 units at baseX 7 are 49 / 4 = 12 pixels,
    // where 7 / 4 first would leave 7.
    return Rect{origin.x + x * baseX / 4, origin.y + y * baseY / 8, width * baseX / 4,
                height * baseY / 8};
}

Rect DialogOnScreen::ClientRect() const {
    const Rect r = ToScreen(0, 0, 0, 0);
    return Rect{r.x, r.y, window.client.width, window.client.height};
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

// The middle of a wide check box or radio button may lie beyond its text, so the click goes one
// baseX from the left edge, onto the box. The minimum keeps the point inside a very narrow
// control.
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

Rect TabBarStrip(const DialogOnScreen& dialog) {
    const Rect tabs = dialog.TabRect();
    return Rect{tabs.x, tabs.y, tabs.width, 2 * dialog.baseY};
}

// Tabs are found by their borders: a column that is dark in every row of the band is a line, and
// each gap between two neighbouring lines is a tab. At baseY 16 the band runs from row 6 to row
// 22.
std::vector<Rect> FindTabs(const DialogOnScreen& dialog, const Picture& bar) {
    // A band of rows inside the tabs' height, taller than any letter's stroke.
    const int top = dialog.baseY * 4 / 10, bottom = dialog.baseY * 14 / 10;
    auto dark = [&](int x, int y) {
        const std::uint32_t p = bar.pixels[static_cast<size_t>(y) * bar.where.width + x];
        const int grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        return grey < 0xD0;
    };
    std::vector<int> lines;
    for (int x = 0; x < bar.where.width; ++x) {
        // A strip too low to hold the whole band yields no lines, which also keeps the pixel index
        // in range.
        bool line = bottom < bar.where.height;
        for (int y = top; y <= bottom && line; ++y) line = dark(x, y);
        // A line two pixels wide counts once.
        if (line && (lines.empty() || lines.back() != x - 1))
            lines.push_back(x);
        else if (line)
            lines.back() = x;
    }
    std::vector<Rect> tabs;
    // Lines at 10 and 60 enclose a tab that starts at 11 and is 49 wide, the borders left out.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        tabs.push_back(Rect{bar.where.x + lines[i] + 1, bar.where.y + top,
                            lines[i + 1] - lines[i] - 1, bottom - top + 1});
    // Another number of tabs than the template has pages means that some line was missed or
    // misread, so no tab is offered rather than a wrong one.
    if (tabs.size() != dialog.layout->pages.size()) return {};
    return tabs;
}

// The result keeps a pointer to layout, which must outlive it. A base unit of 0 in either
// direction means that the window does not fit the template.
std::optional<DialogOnScreen> PlaceDialog(const WindowInfo& window,
                                          const ui::DialogTemplate& layout, Screen* screen) {
    DialogOnScreen d{window, &layout, BaseFor(layout.width, 4, window.client.width),
                     BaseFor(layout.height, 8, window.client.height), screen};
    if (!d.baseX || !d.baseY) return std::nullopt;
    return d;
}

}  // namespace qx::acceptance
