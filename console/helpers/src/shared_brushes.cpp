#include "console/helpers/shared_brushes.h"

namespace qx::console::helpers {

SharedBrushes CreateSharedBrushes(bool runningUnderOs2) {
    using ui::Brush;
    using ui::HatchStyle;
    using ui::Rgb;
    auto hatched = [](ui::Color c) { return Brush::Hatched(c, HatchStyle::BackwardDiagonal); };
    // These six colours are used twice below, solid and hatched; naming each once keeps the pair
    // equal.
    const ui::Color violet = Rgb(129, 0, 255), yellow = Rgb(255, 255, 0), red = Rgb(255, 0, 0),
                    blue = Rgb(0, 0, 255), green = Rgb(0, 255, 0), orange = Rgb(255, 130, 0);
    SharedBrushes b;
    b.dialogBackground = Brush::Solid(runningUnderOs2 ? Rgb(0, 255, 255) : Rgb(223, 223, 223));
    b.black = Brush::Solid(Rgb(0, 0, 0));
    b.lightGrey1 = b.lightGrey2 = Brush::Solid(Rgb(192, 192, 192));
    b.darkGrey = Brush::Solid(Rgb(128, 128, 128));
    b.paleYellow = Brush::Solid(Rgb(255, 255, 115));
    b.white1 = b.white2 = Brush::Solid(Rgb(255, 255, 255));
    b.violet = Brush::Solid(violet);
    b.yellow = Brush::Solid(yellow);
    b.red = Brush::Solid(red);
    b.blue = Brush::Solid(blue);
    b.green = Brush::Solid(green);
    b.orange = Brush::Solid(orange);
    b.hatchedViolet = hatched(violet);
    b.hatchedYellow = hatched(yellow);
    b.hatchedRed = hatched(red);
    b.hatchedBlue = hatched(blue);
    b.hatchedGreen = hatched(green);
    b.hatchedOrange = hatched(orange);
    b.navy = Brush::Solid(Rgb(0, 0, 128));
    b.darkGreen = Brush::Solid(Rgb(0, 128, 0));
    b.created = true;
    return b;
}

// Assigning a default-constructed set returns each field, created included, to its initial value.
void DeleteSharedBrushes(SharedBrushes& brushes) { brushes = SharedBrushes{}; }

}  // namespace qx::console::helpers
