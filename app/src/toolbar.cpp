/*
 * Keeps a row of buttons, follows the mouse over them and paints them. A press goes through
 * MouseDown, MouseMove and MouseUp, which share captured_ and pressedIndex_; the window asks for a
 * repaint after each, and Paint shows the pressed and enabled state that they and EnableButton
 * left behind. The toolbar runs no command itself: it returns the command's number to its caller.
 */
#include "app/toolbar.h"

namespace qx::app {
namespace {

const ui::Color kBlack = ui::Rgb(0, 0, 0);
const ui::Color kWhite = ui::Rgb(255, 255, 255);
const ui::Color kButtonShadow = ui::Rgb(128, 128, 128);  // the system button-shadow colour
const ui::Color kLightGrey = ui::Rgb(192, 192, 192);     // the stock light grey brush

}  // namespace

Toolbar::Toolbar()
    : shadowPen_(ui::Pen::Solid(1, kButtonShadow)), background_(ui::Brush::Solid(kLightGrey)) {}

bool Toolbar::AddButton(const std::string& kind, int command, int left, int top, int width,
                        int height, const std::string& upBitmap, const std::string& downBitmap,
                        const std::string& frame, const std::string& threeD) {
    // A full toolbar refuses the button and stays as it was.
    if (Count() >= kMaxToolbarButtons) return false;
    ToolbarButton button;
    button.command = command;
    button.upBitmap = upBitmap;
    button.downBitmap = downBitmap;
    button.pushButton = kind == kPushButtonKind;
    button.frame = frame == "Y";
    button.threeD = threeD == "Y";
    button.enabled = true;
    // The right and bottom edges lie one past the last pixel, which is why PaintButton subtracts 1
    // from them.
    button.rect = {left, top, left + width, top + height};
    buttons_.push_back(button);
    return true;
}

void Toolbar::EnableButton(int command, bool enabled) {
    for (ToolbarButton& button : buttons_)
        if (button.command == command) button.enabled = enabled;
}

// Returns the first match, or null if there is none. The pointer leads into buttons_, so do not
// keep it while buttons are being added.
const ToolbarButton* Toolbar::Find(int command) const {
    for (const ToolbarButton& button : buttons_)
        if (button.command == command) return &button;
    return nullptr;
}

// The first enabled match wins. In the main toolbar, column 107 belongs to both the button at 63
// and the one at 107; the click goes to the first unless it is disabled.
int Toolbar::ButtonAt(ui::Point at) const {
    for (int i = 0; i < Count(); ++i)
        if (buttons_[i].enabled && buttons_[i].rect.Contains(at)) return i;
    return -1;
}

std::optional<int> Toolbar::MouseDown(ui::Point at) {
    const int index = ButtonAt(at);
    // Set even when no button is hit, so the toolbar counts as captured until MouseUp.
    captured_ = true;
    if (index < 0) return std::nullopt;
    ToolbarButton& button = buttons_[index];
    // A push button goes down here and MouseUp raises it again. Other buttons keep the new state
    // until the next click, so they work as switches.
    button.pressed = !button.pressed;
    pressedIndex_ = index;
    if (!button.pushButton) return button.command;
    return std::nullopt;
}

void Toolbar::MouseMove(ui::Point at) {
    if (!captured_ || pressedIndex_ < 0) return;
    ToolbarButton& button = buttons_[pressedIndex_];
    if (button.pushButton) button.pressed = button.rect.Contains(at);
}

std::optional<int> Toolbar::MouseUp(ui::Point at) {
    std::optional<int> command;
    if (pressedIndex_ >= 0) {
        ToolbarButton& button = buttons_[pressedIndex_];
        if (button.pushButton) {
            // Letting go outside the button cancels the click: it is raised and no command is
            // returned.
            if (button.pressed && button.rect.Contains(at)) command = button.command;
            button.pressed = false;
        }
    }
    pressedIndex_ = -1;
    captured_ = false;
    return command;
}

void Toolbar::Paint(ui::Canvas& canvas, ui::Size size, const ui::Rect& update) const {
    if (update.Empty()) return;
    // Only the update area is filled, but the edge lines and the buttons are drawn in full. The
    // buttons come last and cover the lines.
    canvas.FillRect(update, background_);
    const int bottom = size.height - 1;
    canvas.SetPen(ui::Pen::Solid(1, kBlack));
    canvas.Line(0, bottom, size.width, bottom);
    canvas.SetPen(ui::Pen::Solid(1, kWhite));
    canvas.Line(0, 0, size.width, 0);
    canvas.SetPen(shadowPen_);
    canvas.Line(0, bottom - 1, size.width, bottom - 1);
    for (const ToolbarButton& button : buttons_) PaintButton(canvas, button);
}

void Toolbar::PaintButton(ui::Canvas& canvas, const ToolbarButton& button) const {
    const ui::Rect& r = button.rect;
    if (button.frame)
        canvas.FrameRect(r, ui::Brush::Solid(kBlack));
    else
        canvas.FillRect(r, background_);

    // The frame and the 3-D edge take one pixel each, so a button with both has its bitmap at 2,
    // or at 3 while pressed.
    const int inset = (button.frame ? 1 : 0) + (button.threeD ? 1 : 0);
    const int offset = inset + (button.pressed ? 1 : 0);
    const std::string& bitmap =
        button.pressed && !button.downBitmap.empty() ? button.downBitmap : button.upBitmap;
    // The bitmap is copied at its own size; disabled, it is merged with the grey brush.
    canvas.DrawIcon(r.left + offset, r.top + offset, bitmap);
    if (!button.enabled)
        canvas.FillRect({r.left + inset, r.top + inset, r.right - inset, r.bottom - inset},
                        ui::Brush::Hatched(kLightGrey, ui::HatchStyle::DiagonalCross));

    if (!button.threeD) return;
    // For a framed button at {63, -1, 108, 44} this gives left 64, top 0, right 106 and bottom 42.
    const int left = r.left + (button.frame ? 1 : 0), top = r.top + (button.frame ? 1 : 0);
    const int right = r.right - 1 - (button.frame ? 1 : 0);
    const int bottom = r.bottom - 1 - (button.frame ? 1 : 0);
    canvas.SetPen(button.pressed ? shadowPen_ : ui::Pen::Solid(1, kWhite));
    canvas.Line(left, bottom, left, top);
    canvas.Line(left, top, right, top);
    if (button.pressed) return;
    canvas.SetPen(shadowPen_);
    // The second pass moves one pixel inwards and starts one pixel later, which slants the corners
    // where the shadow meets the white edge.
    for (int i = 0; i < 2; ++i) {
        canvas.Line(right - i, top + i, right - i, bottom + 1);
        canvas.Line(left + i, bottom - i, right + 1, bottom - i);
    }
}

void AddMainToolbarButtons(Toolbar& toolbar) {
    struct Entry {
        int command;
        const char* bitmap;
        int left;
    };
    // Groups of overlapping buttons, 19 pixels apart.
    static constexpr Entry kButtons[] = {
        {999, "BExit", -1},          {160, "BLicenses", 63}, {431, "BReplicate", 107},
        {105, "BChangeServer", 151}, {887, "BReports", 215}, {883, "BRecallRpt", 259},
        {471, "BHistoryRpt", 303},   {432, "BGLSView", 367}, {472, "BGHistoryRpt", 411},
        {304, "BNLMUpdate", 475},
    };
    // A width of 45 at steps of 44 makes neighbours in a group share a frame line. Both states use
    // the same bitmap, so a press shows only in the shift and the edges.
    for (const Entry& e : kButtons)
        toolbar.AddButton(kPushButtonKind, e.command, e.left, -1, 45, 45, e.bitmap, e.bitmap, "Y",
                          "Y");
}

}  // namespace qx::app
