/*
 * Compares, cuts and saves captured pictures. The pixels lie row by row, and where holds the
 * screen rectangle they came from, so regions are given in screen coordinates.
 */
#include <QImage>

#include "acceptance/screen.h"

namespace qx::acceptance {

int Picture::DifferingPixels(const Picture& other) const {
    // Pictures of different sizes cannot be compared pixel by pixel, so all of this picture's
    // pixels count as different.
    if (pixels.size() != other.pixels.size()) return static_cast<int>(pixels.size());
    int n = 0;
    for (size_t i = 0; i < pixels.size(); ++i) n += pixels[i] != other.pixels[i];
    return n;
}

Picture Picture::Crop(Rect region) const {
    Picture out;
    // Keeps the overlap of the two rectangles: a picture at x 100, 50 wide, cut with a region at x
    // 120, 100 wide, leaves x 120 and width 30. Without an overlap the result is empty.
    out.where.x = std::max(region.x, where.x);
    out.where.y = std::max(region.y, where.y);
    out.where.width = std::min(region.x + region.width, where.x + where.width) - out.where.x;
    out.where.height = std::min(region.y + region.height, where.y + where.height) - out.where.y;
    if (out.where.width <= 0 || out.where.height <= 0) return Picture{};
    for (int y = out.where.y; y < out.where.y + out.where.height; ++y)
        for (int x = out.where.x; x < out.where.x + out.where.width; ++x)
            out.pixels.push_back(
                pixels[static_cast<size_t>(y - where.y) * where.width + (x - where.x)]);
    return out;
}

bool Picture::SavePng(const std::filesystem::path& file) const {
    if (where.width <= 0 || where.height <= 0) return false;
    QImage image(where.width, where.height, QImage::Format_RGB32);
    // Captured pixels hold no alpha, so each is made opaque here.
    for (int y = 0; y < where.height; ++y)
        for (int x = 0; x < where.width; ++x)
            image.setPixel(x, y, 0xFF000000u | pixels[static_cast<size_t>(y) * where.width + x]);
    std::filesystem::create_directories(file.parent_path());
    return image.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace qx::acceptance
