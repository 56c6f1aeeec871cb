/*
 * Renders SVG pictures into transparent images and keeps them for the life of the process, by name
 * and pixel size. RenderSvg can also be used directly on a painter.
 */
#include "ui/qt/picture_image.h"

#include <QByteArray>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace qx::ui::qt {

bool RenderSvg(QPainter& painter, const std::string& svg, const QRectF& target) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid()) return false;
    // The viewBox fills the target, stretched if need be, as the bitmaps of the resources did.
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    renderer.render(&painter, target);
    painter.restore();
    return true;
}

QImage PictureImage(const Picture& picture, QSize size) {
    if (size.isEmpty()) size = QSize(std::max(1, picture.width), std::max(1, picture.height));
    static std::mutex lock;
    static std::map<std::tuple<std::string, int, int>, QImage> cache;
    // The SVG text is not part of the key, so a name must stand for one drawing.
    const auto key = std::make_tuple(picture.name, size.width(), size.height());
    // Held while rendering too, so concurrent callers do not render the same entry twice.
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter must finish before the image is copied. An SVG that cannot be parsed leaves
        // the image transparent, and that is cached as well.
        QPainter p(&image);
        RenderSvg(p, picture.svg, QRectF(0, 0, size.width(), size.height()));
    }
    cache.emplace(key, image);
    return image;
}

}  // namespace qx::ui::qt
