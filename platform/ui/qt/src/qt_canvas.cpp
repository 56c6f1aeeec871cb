/*
 * Carries out GDI-style drawing calls on a QPainter. The setters keep the mapping, pen, brush and
 * font in members as well as on the painter, so that ApplyState can install them all again after
 * FloodFill has ended and restarted the painter. Coordinates are logical: the mapping, then the
 * base transform, takes them to device pixels, and rectangles leave out their right and bottom
 * edges. Text is measured and drawn with the same font. The optional image must be the one being
 * painted on; flood fills and the erasable focus rectangle depend on it.
 */
#include "ui/qt/qt_canvas.h"

#include <QBitmap>
#include <QFontMetricsF>
#include <QRegion>

#include <array>
#include <cmath>
#include <vector>

#include "ui/qt/faces.h"
#include "ui/qt/picture_image.h"

namespace qx::ui::qt {
namespace {

// The average character width as Windows' fonts give it (tmAveCharWidth, a font's OS/2
// average): Arial, Times New Roman and Courier New carry the mean of the lower-case letters and
// the space weighted by how often they occur in English text. Liberation's own OS/2 average is
// of all its glyphs and wider, so the mean is taken here from the widths, which are Windows'.
double AverageCharWidth(const QFont& f) {
    // a to z, then the space
    static constexpr std::array<int, 27> kWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63,
                                                     3,  6,  35, 20, 56,  56, 17, 4,  49,
                                                     56, 71, 31, 10, 18,  3,  18, 2,  166};
    const QFontMetricsF m(f);
    double sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        const QChar c = i < 26 ? QChar(static_cast<char16_t>(u'a' + i)) : QChar(u' ');
        sum += kWeights[i] * m.horizontalAdvance(c);
    }
    // The weights add up to 1000, so this is a weighted mean in the font's own pixels.
    return sum / 1000;
}

Qt::BrushStyle HatchFor(HatchStyle h) {
    switch (h) {
        case HatchStyle::Horizontal: return Qt::HorPattern;
        case HatchStyle::Vertical: return Qt::VerPattern;
        case HatchStyle::ForwardDiagonal: return Qt::FDiagPattern;
        case HatchStyle::BackwardDiagonal: return Qt::BDiagPattern;
        case HatchStyle::Cross: return Qt::CrossPattern;
        case HatchStyle::DiagonalCross: return Qt::DiagCrossPattern;
    }
    return Qt::BDiagPattern;
}

// QRect takes a width and height, which avoids its inclusive right() and bottom().
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue); }

QBrush ToQBrush(const Brush& b) {
    switch (b.kind) {
        case Brush::Kind::Solid: return QBrush(ToQColor(b.color));
        case Brush::Kind::Hatched: return QBrush(ToQColor(b.color), HatchFor(b.hatch));
        case Brush::Kind::Null: break;
    }
    return QBrush(Qt::NoBrush);
}

QFont MakeFont(const Font& font) {
    const FaceKind kind = KindOfFace(font.face);
    QFont f(LoadFaceFamily(kind).family);
    f.setStyleHint(StyleHintOf(kind), QFont::PreferAntialias);
    // Hinting as the request says, not as the machine's fontconfig settings would have it:
    // full hinting would round every advance and change the widths.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    // Weight 0 asks for the default, 400; the rest is held to 100 to 900.
    const int weight = std::clamp(font.weight == 0 ? 400 : font.weight, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // A negative height is the character height and becomes the pixel size as it is; 0 stands for
    // -12.
    int height = font.height == 0 ? -12 : font.height;
    f.setPixelSize(std::abs(height));
    if (height > 0) {
        // A positive height is the cell height: shrink the character height to fit it.
        const QFontMetricsF m(f);
        // With height 16 and a cell that measures 20, the size becomes 16 * 16 / 20 = 12.8,
        // rounded to 13.
        if (m.height() > 0)
            f.setPixelSize(
                std::max(1, static_cast<int>(std::lround(height * height / m.height()))));
    }
    if (font.width > 0) {
        // GDI widens or narrows the face until its average character width is the one asked.
        const double average = AverageCharWidth(f);
        // Measured after the height is settled, since the average depends on the pixel size. A
        // width of 6 against an average of 5 gives a stretch of 120 percent.
        if (average > 0)
            f.setStretch(
                std::clamp(static_cast<int>(std::lround(font.width * 100.0 / average)), 1, 4000));
    }
    return f;
}

QFont MakePointFont(const std::string& face, int points, int pixelsPerInchY) {
    const int pixels = static_cast<int>(std::lround(points * pixelsPerInchY / 72.0));
    // 8 points at 96 pixels per inch are 10.67, so the height is -11. At least one pixel is kept,
    // because MakeFont would turn a height of 0 into its default of 12.
    return MakeFont(Font{.face = face, .height = -std::max(1, pixels), .width = 0, .weight = 400});
}

QtCanvas::QtCanvas(QPainter& painter, DeviceCaps caps, const ResourceCatalog* pictures,
                   QImage* raster)
    : QtCanvas(painter, caps, pictures, raster, QTransform()) {}

QtCanvas::QtCanvas(QPainter& painter, DeviceCaps caps, const ResourceCatalog* pictures,
                   QImage* raster, QTransform base)
    : p_(painter),
      caps_(caps),
      pictures_(pictures),
      raster_(raster),
      base_(base),
      font_(MakeFont(Font{})) {
    // Puts the defaults on the painter at once, so drawing doesn't depend on what the painter was
    // set to before.
    ApplyState();
}

void QtCanvas::ApplyState() {
    QTransform t;
    const Mapping& m = mapping_;
    // Qt applies the last of these steps first: the window origin is subtracted, the result
    // scaled, then the viewport origin added. With origins at 0, a window extent of 100 and a
    // viewport extent of 200, x = 50 lands on 100. A window extent of 0 counts as 1 to avoid
    // dividing by zero.
    t.translate(m.viewportOrigin.x, m.viewportOrigin.y);
    t.scale(static_cast<double>(m.viewportExtent.width) /
                (m.windowExtent.width ? m.windowExtent.width : 1),
            static_cast<double>(m.viewportExtent.height) /
                (m.windowExtent.height ? m.windowExtent.height : 1));
    t.translate(-m.windowOrigin.x, -m.windowOrigin.y);
    // The mapping comes first and the base transform second, so a caller's scaling also covers the
    // viewport origin.
    p_.setWorldTransform(t * base_);
    SetPen(pen_);
    p_.setBrush(ToQBrush(brush_));
    p_.setFont(font_);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

void QtCanvas::SetMapping(const Mapping& m) {
    mapping_ = m;
    ApplyState();
}

void QtCanvas::SetPen(const Pen& pen) {
    pen_ = pen;
    if (pen.style == Pen::Style::Null) {
        p_.setPen(Qt::NoPen);
        return;
    }
    QPen q(ToQColor(pen.color));
    q.setWidth(pen.width);
    // Thin pens stay one device pixel wide under any mapping; wider ones scale with it.
    q.setCosmetic(pen.width <= 1);
    q.setStyle(pen.style == Pen::Style::Dash  ? Qt::DashLine
               : pen.style == Pen::Style::Dot ? Qt::DotLine
                                              : Qt::SolidLine);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    p_.setPen(q);
}

void QtCanvas::SetBrush(const Brush& b) {
    brush_ = b;
    p_.setBrush(ToQBrush(b));
}

void QtCanvas::SetFont(const Font& f) {
    font_ = MakeFont(f);
    p_.setFont(font_);
}

void QtCanvas::LineTo(int x, int y) {
    p_.drawLine(position_, QPoint(x, y));
    position_ = QPoint(x, y);
}

void QtCanvas::Rectangle(const Rect& r) {
    if (r.Empty()) return;
    // Qt's outline reaches one pixel past the width it is given, hence the 1 taken off: for 0 to
    // 10 a thin pen covers pixels 0 to 9.
    p_.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void QtCanvas::Ellipse(const Rect& r) {
    if (r.Empty()) return;
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    p_.setRenderHint(QPainter::Antialiasing, false);
}

void QtCanvas::Pie(const Rect& r, Point radial1, Point radial2) {
    if (r.Empty()) return;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // Degrees counter-clockwise from the right; y is negated because it grows downwards here.
    auto angle = [&](Point p) { return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / M_PI; };
    const double a1 = angle(radial1);
    // Both angles lie between -180 and 180, so adding 360 once is enough. From the top (90) to the
    // right (0) the span is -90, which becomes 270.
    double span = angle(radial2) - a1;
    if (span <= 0) span += 360;  // GDI goes counter-clockwise; equal radials give the whole ellipse
    p_.setRenderHint(QPainter::Antialiasing, true);
    // drawPie counts in sixteenths of a degree: 90 degrees are 1440.
    p_.drawPie(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1),
               static_cast<int>(std::lround(a1 * 16)), static_cast<int>(std::lround(span * 16)));
    p_.setRenderHint(QPainter::Antialiasing, false);
}

void QtCanvas::FillRect(const Rect& r, const Brush& b) {
    if (!r.Empty()) p_.fillRect(ToQRect(r), ToQBrush(b));
}

void QtCanvas::FrameRect(const Rect& r, const Brush& b) {
    if (r.Empty()) return;
    const QBrush q = ToQBrush(b);
    // Four bands one unit thick, all inside the rectangle and filled with the brush; the current
    // pen plays no part.
    p_.fillRect(QRect(r.left, r.top, r.Width(), 1), q);
    p_.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), q);
    p_.fillRect(QRect(r.left, r.top, 1, r.Height()), q);
    p_.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), q);
}

void QtCanvas::DrawFocusRect(const Rect& r) {
    if (r.Empty()) return;
    // The saved state brings back pen, brush and composition mode. White is the XOR source because
    // it inverts every colour bit; without an image the black dots simply stay.
    p_.save();
    QPen dotted(Qt::white);
    dotted.setStyle(Qt::DotLine);
    dotted.setCosmetic(true);
    p_.setPen(dotted);
    p_.setBrush(Qt::NoBrush);
    // XOR where the surface allows it, so that drawing it twice erases it as on Windows.
    if (raster_)
        p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else
        p_.setPen(QPen(Qt::black, 0, Qt::DotLine));
    p_.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    p_.restore();
}

void QtCanvas::FloodFill(int x, int y, Color border) {
    if (!raster_) return;
    // The search runs over image pixels, so the logical point is mapped first, while the painter
    // still has its transform.
    const QPoint start = p_.worldTransform().map(QPoint(x, y));
    const QRect bounds = raster_->rect();
    if (!bounds.contains(start)) return;
    // The painter lets go of the image while its pixels are read. State outside this class's
    // members, such as a caller's clipping, is lost here.
    p_.end();
    const QRgb stop = ToQColor(border).rgb() & 0xFFFFFF;
    const int w = raster_->width(), h = raster_->height();
    // Alpha is masked off on both sides, so only red, green and blue decide.
    auto isBorder = [&](int px, int py) { return (raster_->pixel(px, py) & 0xFFFFFF) == stop; };
    std::vector<unsigned char> seen(static_cast<std::size_t>(w) * h, 0);
    QImage mask(w, h, QImage::Format_Mono);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // 1 (black) marks the area
    mask.fill(0);
    std::vector<QPoint> todo{start};
    // Scan-line fill: every pixel connected to the start that is not the border colour.
    while (!todo.empty()) {
        QPoint p = todo.back();
        todo.pop_back();
        int left = p.x(), py = p.y();
        // A pixel can be queued from several neighbours; later visits end here, as does a start on
        // the border colour.
        if (seen[static_cast<std::size_t>(py) * w + left] || isBorder(left, py)) continue;
        // Steps back to the start of the run. With borders at x = 2 and x = 6 and a start at 4,
        // left stops at 3 and the loop below marks 3, 4 and 5.
        while (left > 0 && !isBorder(left - 1, py) &&
               !seen[static_cast<std::size_t>(py) * w + left - 1])
            --left;
        int right = left;
        for (; right < w && !isBorder(right, py) && !seen[static_cast<std::size_t>(py) * w + right];
             ++right) {
            seen[static_cast<std::size_t>(py) * w + right] = 1;
            mask.setPixel(right, py, 1);
            // Only the pixels straight above and below are queued, so the fill doesn't slip
            // through a border that touches diagonally.
            if (py > 0) todo.emplace_back(right, py - 1);
            if (py + 1 < h) todo.emplace_back(right, py + 1);
        }
    }
    // A restarted painter has no transform, which suits the mask and bounds in image pixels.
    // ApplyState must therefore come after the fill, and has to come, or later drawing would lose
    // its mapping, pen, brush and font.
    p_.begin(raster_);
    const QRegion region(QBitmap::fromImage(mask));
    p_.setClipRegion(region);
    p_.fillRect(bounds, ToQBrush(brush_));
    p_.setClipping(false);
    ApplyState();
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
    const QString t = QString::fromStdString(text);
    const QFontMetrics m(font_);
    if (mode_ == BackgroundMode::Opaque)
        p_.fillRect(QRect(x, y, m.horizontalAdvance(t), m.height()), ToQColor(backColor_));
    // The text colour goes in as the painter's pen, so the drawing pen is saved around it.
    p_.save();
    p_.setPen(ToQColor(textColor_));
    // y is the top of the text, while Qt wants the baseline, one ascent lower.
    p_.drawText(QPoint(x, y + m.ascent()), t);
    p_.restore();
}

static Size TextExtentOf(const QFont& f, const std::string& text) {
    // Uses the same integer metrics as TextOut, so the extent matches the background it fills.
    // Empty text has no width but the full height.
    const QFontMetrics m(f);
    return Size{m.horizontalAdvance(QString::fromStdString(text)), m.height()};
}

Size QtCanvas::TextExtent(const std::string& text) { return TextExtentOf(font_, text); }

TextMetrics QtCanvas::Metrics() {
    const QFontMetrics m(font_);
    return TextMetrics{m.height(), m.ascent(), m.leading(),
                       static_cast<int>(std::lround(AverageCharWidth(font_)))};
}

void QtCanvas::DrawIcon(int x, int y, const std::string& name) {
    const Picture* p = pictures_ ? pictures_->FindPicture(name) : nullptr;
    if (!p) return;
    // The picture's own size is taken as logical units, so the mapping scales icons too.
    DrawPicture(Rect{x, y, x + p->width, y + p->height}, name);
}

void QtCanvas::DrawPicture(const Rect& r, const std::string& name) {
    const Picture* p = pictures_ ? pictures_->FindPicture(name) : nullptr;
    if (!p || r.Empty()) return;
    // Render at the device size the rectangle covers, so pictures stay sharp when scaled.
    const QRect device = p_.worldTransform().mapRect(ToQRect(r));
    p_.drawImage(ToQRect(r), PictureImage(*p, device.size()));
}

bool RenderRecordingToPng(const RecordingCanvas& recording, Size pixels,
                          const ResourceCatalog* pictures, const std::string& path) {
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved. The canvas also gets the
        // image itself, so recorded flood fills work on replay.
        QPainter painter(&image);
        QtCanvas canvas(painter, recording.Caps(), pictures, &image);
        recording.ReplayOnto(canvas);
    }
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace qx::ui::qt
