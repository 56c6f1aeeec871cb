// Draws the console's pictures: a small SVG renderer over QPainter for the subset the
// resources use (see resources/README.md): svg, g, defs, linearGradient, rect, circle,
// ellipse, line, polyline, polygon, path (M L H V C S Q T A Z, absolute and relative) and
// text, with fill, stroke, stroke-width, stroke-dasharray, stroke-linecap/linejoin, opacity,
// fill-opacity, font-family/size/weight, text-anchor and translate/scale/rotate transforms.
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
