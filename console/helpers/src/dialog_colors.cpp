#include "console/helpers/dialog_colors.h"

namespace qx::console::helpers {
namespace {

using ui::Color;
using ui::ControlColors;
using ui::Rgb;

// Opaque text on its own background colour.
ControlColors Opaque(Color background, Color text, const ui::Brush& brush) {
    // Two backgrounds meet here: the brush fills the control, while the background argument
    // colours only the cells behind the letters.
    return ControlColors{.text = text,
                         .background = brush.color,
                         .transparentText = false,
                         .textBackground = background};
}
// Text drawn straight onto the brush.
ControlColors Transparent(Color text, const ui::Brush& brush) {
    // The text background stays unset because the brush's fill shows between the letters.
    return ControlColors{.text = text,
                         .background = brush.color,
                         .transparentText = true,
                         .textBackground = std::nullopt};
}
// The dialog itself: only the brush.
ControlColors BrushOnly(const ui::Brush& brush) {
    return ControlColors{.text = std::nullopt,
                         .background = brush.color,
                         .transparentText = false,
                         .textBackground = std::nullopt};
}

}  // namespace

ui::ColorScheme DialogColors(bool ctl3dActive, const SharedBrushes& brushes) {
    ui::ColorScheme scheme;
    if (ctl3dActive) return scheme;  // the 3-D controls colour everything themselves
    const Color blue = Rgb(0, 0, 255), black = Rgb(0, 0, 0), darkBlue = Rgb(0, 0, 112);
    // The first colour lies behind the letters and the second is the letters' own: blue on black,
    // in a light grey box.
    scheme.messageBox = Opaque(black, blue, brushes.lightGrey1);
    scheme.edit = Transparent(blue, brushes.lightGrey1);
    scheme.listBox = Opaque(Rgb(192, 192, 192), blue, brushes.lightGrey1);
    // Buttons and static texts share the dialog's own brush so that they blend into its surface;
    // changing one of the three alone would leave visible patches.
    scheme.button = Transparent(darkBlue, brushes.dialogBackground);
    scheme.staticText = Transparent(darkBlue, brushes.dialogBackground);
    scheme.dialog = BrushOnly(brushes.dialogBackground);
    // Written out in full because no helper makes this combination of transparent text with a text
    // background colour.
    scheme.scrollBar = ControlColors{.text = Rgb(250, 100, 50),
                                     .background = brushes.dialogBackground.color,
                                     .transparentText = true,
                                     .textBackground = Rgb(20, 100, 33)};
    scheme.other = Opaque(black, black, brushes.lightGrey2);
    return scheme;
}

ui::ColorScheme AlternateColors(const SharedBrushes& brushes) {
    ui::ColorScheme scheme;
    const Color black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    scheme.messageBox = Opaque(black, white, brushes.darkGreen);
    scheme.listBox = Opaque(white, Rgb(0, 128, 0), brushes.white2);
    scheme.dialog = BrushOnly(brushes.white2);
    scheme.button = Transparent(Rgb(0, 0, 112), brushes.dialogBackground);
    scheme.staticText = Transparent(Rgb(0, 0, 128), brushes.white2);
    // One entry is assigned to three kinds of control, so an edit here changes all of them
    // together.
    scheme.edit = scheme.other = scheme.scrollBar = Opaque(black, black, brushes.lightGrey2);
    return scheme;
}

}  // namespace qx::console::helpers
