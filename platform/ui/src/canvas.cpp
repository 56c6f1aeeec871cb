/*
 * Converts points between logical and device coordinates, by scaling the distance from one origin
 * by the ratio of the extents and adding the other origin. PageOntoInches sets up the extents that
 * map a page onto a size in inches.
 */
#include "ui/canvas.h"

#include <cmath>

namespace qx::ui {

Mapping Mapping::PageOntoInches(int width, int height, double widthInches, double heightInches,
                                const DeviceCaps& caps) {
    Mapping m;
    m.windowExtent = Size{width, height};
    m.viewportExtent = Size{static_cast<int>(std::lround(widthInches * caps.pixelsPerInchX)),
                            static_cast<int>(std::lround(heightInches * caps.pixelsPerInchY))};
    return m;
}

// A width of 1000 onto 8 inches at 96 pixels per inch gives a viewport of 768, so x 500 becomes
// 384. A zero extent divides as 1, and fractions are cut towards zero.
Point Mapping::ToDevice(Point p) const {
    const long wx = windowExtent.width ? windowExtent.width : 1;
    const long wy = windowExtent.height ? windowExtent.height : 1;
    return Point{
        static_cast<int>((p.x - windowOrigin.x) * static_cast<long>(viewportExtent.width) / wx) +
            viewportOrigin.x,
        static_cast<int>((p.y - windowOrigin.y) * static_cast<long>(viewportExtent.height) / wy) +
            viewportOrigin.y};
}

Point Mapping::ToLogical(Point p) const {
    const long vx = viewportExtent.width ? viewportExtent.width : 1;
    const long vy = viewportExtent.height ? viewportExtent.height : 1;
    return Point{
        static_cast<int>((p.x - viewportOrigin.x) * static_cast<long>(windowExtent.width) / vx) +
            windowOrigin.x,
        static_cast<int>((p.y - viewportOrigin.y) * static_cast<long>(windowExtent.height) / vy) +
            windowOrigin.y};
}

}  // namespace qx::ui
