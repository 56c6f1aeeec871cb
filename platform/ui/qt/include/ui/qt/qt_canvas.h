// The canvas on a QPainter: GDI's drawing model over a window's back buffer, a printer page
// or an image. Flood fill needs the pixels, so it works where the canvas has the raster image
// it paints on (windows and images) and does nothing on printers.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include <string>

#include "ui/canvas.h"
#include "ui/recording_canvas.h"
#include "ui/resource_catalog.h"

namespace qx::ui::qt {

// The Qt font for a GDI font request: the face on its metric-compatible family (faces.h:
// "Courier New" on Liberation Mono, "Arial" and "MS Sans Serif" on Liberation Sans, "TmsRmn"
// on Liberation Serif), the height as character height (negative) or cell height (positive),
// the width as average character width (the face widened or narrowed to it).
QFont MakeFont(const Font& font);
// A face at a point size on a device of `pixelsPerInchY` pixels per inch, as CreateFont makes
// it from the height −MulDiv(points, pixels per inch, 72): a dialog template's font.
QFont MakePointFont(const std::string& face, int points, int pixelsPerInchY);
QColor ToQColor(Color c);
QBrush ToQBrush(const Brush& brush);

class QtCanvas : public Canvas {
public:
    // raster: the image painter paints on, for flood fill (may be null).
    QtCanvas(QPainter& painter, DeviceCaps caps, const ResourceCatalog* pictures,
             QImage* raster = nullptr);
    // base: device pixels onto the painter's surface (a page drawn on a smaller raster image).
    QtCanvas(QPainter& painter, DeviceCaps caps, const ResourceCatalog* pictures, QImage* raster,
             QTransform base);

    DeviceCaps Caps() const override { return caps_; }
    void SetMapping(const Mapping& m) override;
    void SetPen(const Pen& p) override;
    void SetBrush(const Brush& b) override;
    void SetFont(const Font& f) override;
    void SetTextColor(Color c) override { textColor_ = c; }
    void SetBackgroundColor(Color c) override { backColor_ = c; }
    void SetBackgroundMode(BackgroundMode m) override { mode_ = m; }
    void MoveTo(int x, int y) override { position_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    void Pie(const Rect& r, Point radial1, Point radial2) override;
    void FillRect(const Rect& r, const Brush& b) override;
    void FrameRect(const Rect& r, const Brush& b) override;
    void DrawFocusRect(const Rect& r) override;
    void FloodFill(int x, int y, Color border) override;
    void TextOut(int x, int y, const std::string& text) override;
    Size TextExtent(const std::string& text) override;
    TextMetrics Metrics() override;
    void DrawIcon(int x, int y, const std::string& name) override;
    void DrawPicture(const Rect& r, const std::string& name) override;

private:
    void ApplyState();
    QPainter& p_;
    DeviceCaps caps_;
    const ResourceCatalog* pictures_;
    QImage* raster_;
    QTransform base_;
    Mapping mapping_;
    Pen pen_;
    Brush brush_;
    QFont font_;
    Color textColor_{};
    Color backColor_ = Rgb(255, 255, 255);
    BackgroundMode mode_ = BackgroundMode::Opaque;
    QPoint position_;
};

// Draws a recording on an image of size pixels (white background) and writes it as PNG.
bool RenderRecordingToPng(const RecordingCanvas& recording, Size pixels,
                          const ResourceCatalog* pictures, const std::string& path);

}  // namespace qx::ui::qt
