// The console's pictures as images: each picture is an SVG drawing (resources/pictures), drawn
// by Qt SVG (QSvgRenderer) and kept per name and size.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include <string>

#include "ui/resource_catalog.h"

namespace qx::ui::qt {

// Renders svg so that its viewBox fills target. Answers false when the text is not SVG.
bool RenderSvg(QPainter& painter, const std::string& svg, const QRectF& target);

// The picture as an image of size (its natural size when size is empty); cached per name and size.
QImage PictureImage(const Picture& picture, QSize size = {});

}  // namespace qx::ui::qt
