// The toolbar of the main window (class "ToolbarClass", TOOLBARPROC): a strip of picture
// buttons, each posting its command to the parent window. A push button ("Button") sends its
// command when the mouse is released over it; dragging off before the release cancels, dragging
// back on restores it. Any other kind of control posts its command as soon as it is pressed. At
// most 24 buttons; a further one is refused and overwrites nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/geometry.h"

namespace qx::app {

inline constexpr const char* kToolbarClass = "ToolbarClass";
inline constexpr int kMaxToolbarButtons = 24;
inline constexpr int kToolbarHeight = 44;
inline constexpr const char* kPushButtonKind = "Button";
inline constexpr const char* kToolbarMemoryText = "Insufficient memory for ToolBar.";

struct ToolbarButton {
    int command = 0;
    std::string upBitmap;
    std::string downBitmap;  // drawn while pressed; the up bitmap when empty
    bool pressed = false;
    bool pushButton = false;  // the kind given at creation is "Button"
    bool frame = false;       // black rectangle around the button
    bool threeD = false;      // raised / sunken edges
    bool enabled = true;
    ui::Rect rect;
};

// The toolbar's state (the block attached to the toolbar window) and its procedure.
class Toolbar {
public:
    Toolbar();

    // AddToolbarButton: frame and threeD are "Y" for yes. False when the toolbar is full.
    bool AddButton(const std::string& kind, int command, int left, int top, int width, int height,
                   const std::string& upBitmap, const std::string& downBitmap,
                   const std::string& frame, const std::string& threeD);
    void EnableButton(int command, bool enabled);

    // Paint: nothing for an empty update rectangle; else the strip of `size` and every button.
    void Paint(ui::Canvas& canvas, ui::Size size, const ui::Rect& update) const;
    // Mouse down / move / up in toolbar pixels; the command to post to the parent, if any.
    std::optional<int> MouseDown(ui::Point at);
    void MouseMove(ui::Point at);
    std::optional<int> MouseUp(ui::Point at);
    bool Captured() const { return captured_; }

    int Count() const { return static_cast<int>(buttons_.size()); }
    int PressedIndex() const { return pressedIndex_; }
    const std::vector<ToolbarButton>& Buttons() const { return buttons_; }
    const ToolbarButton* Find(int command) const;

private:
    int ButtonAt(ui::Point at) const;  // enabled buttons only; −1 when none
    void PaintButton(ui::Canvas& canvas, const ToolbarButton& button) const;

    ui::Pen shadowPen_;
    ui::Brush background_;
    int pressedIndex_ = -1;
    bool captured_ = false;
    std::vector<ToolbarButton> buttons_;
};

// The ten buttons of the main window's toolbar, in creation order.
void AddMainToolbarButtons(Toolbar& toolbar);

}  // namespace qx::app
