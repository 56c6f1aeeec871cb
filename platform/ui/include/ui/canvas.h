// The canvas: GDI's drawing model in logical units. The same drawing code paints a window, a
// printer page or an image; each host supplies the Canvas for its surface, and the headless
// host records every call (RecordingCanvas).
//
// Like a device context, a canvas has a current pen, brush, font, text colour, background
// colour and background mode; shapes are outlined with the pen and filled with the brush, text
// is drawn with the font in the text colour, on the background colour when the mode is opaque.
#pragma once

#include <cstdint>
#include <string>

#include "ui/geometry.h"

namespace qx::ui {

struct Color {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};
constexpr Color Rgb(int r, int g, int b) {
    return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                 static_cast<std::uint8_t>(b)};
}

enum class HatchStyle {
    Horizontal,
    Vertical,
    ForwardDiagonal,
    BackwardDiagonal,
    Cross,
    DiagonalCross
};

struct Brush {
    enum class Kind { Solid, Hatched, Null };
    Kind kind = Kind::Solid;
    Color color;
    HatchStyle hatch = HatchStyle::BackwardDiagonal;

    static Brush Solid(Color c) { return Brush{Kind::Solid, c, HatchStyle::BackwardDiagonal}; }
    static Brush Hatched(Color c, HatchStyle h) { return Brush{Kind::Hatched, c, h}; }
    static Brush Null() { return Brush{Kind::Null, Color{}, HatchStyle::BackwardDiagonal}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Pen {
    enum class Style { Solid, Dash, Dot, Null };
    Style style = Style::Solid;
    int width = 1;  // logical units; 0 is one device pixel
    Color color;

    static Pen Solid(int width, Color c) { return Pen{Style::Solid, width, c}; }
    static Pen Null() { return Pen{Style::Null, 0, Color{}}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A font as CreateFont asks for it: a negative height is the character height, a positive one
// the cell height; width 0 lets the face choose; weight 400 normal, 700 bold.
struct Font {
    std::string face = "MS Sans Serif";
    int height = -11;
    int width = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class BackgroundMode { Transparent, Opaque };

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
};

// What a surface is: its size in device pixels and its resolution.
struct DeviceCaps {
    int width = 0;  // device pixels
    int height = 0;
    int pixelsPerInchX = 96;
    int pixelsPerInchY = 96;
};

// Maps logical units onto device pixels: device = (logical − windowOrigin) × viewport / window
// + viewportOrigin, on each axis (anisotropic mapping). The default is one unit per pixel.
struct Mapping {
    Point windowOrigin{0, 0};
    Size windowExtent{1, 1};
    Point viewportOrigin{0, 0};
    Size viewportExtent{1, 1};

    // Lays a logical page of width × height units onto widthInches × heightInches of a device.
    static Mapping PageOntoInches(int width, int height, double widthInches, double heightInches,
                                  const DeviceCaps& caps);
    Point ToDevice(Point logical) const;
    Point ToLogical(Point device) const;
    friend bool operator==(const Mapping&, const Mapping&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual DeviceCaps Caps() const = 0;

    // State
    virtual void SetMapping(const Mapping& mapping) = 0;
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void SetFont(const Font& font) = 0;
    virtual void SetTextColor(Color color) = 0;
    virtual void SetBackgroundColor(Color color) = 0;
    virtual void SetBackgroundMode(BackgroundMode mode) = 0;

    // Lines and shapes (outlined with the pen, filled with the brush)
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(const Rect& r) = 0;
    virtual void Ellipse(const Rect& r) = 0;
    // A pie of the ellipse in r, from the radial through (x1, y1) counter-clockwise to the
    // radial through (x2, y2), as GDI's Pie.
    virtual void Pie(const Rect& r, Point radial1, Point radial2) = 0;
    // Fills r with brush, without outline and without changing the current brush.
    virtual void FillRect(const Rect& r, const Brush& brush) = 0;
    // A one-unit frame in brush around r.
    virtual void FrameRect(const Rect& r, const Brush& brush) = 0;
    // The dotted focus rectangle (drawn with XOR, so a second call erases it).
    virtual void DrawFocusRect(const Rect& r) = 0;
    // Fills the area around (x, y) bounded by borderColor with the current brush. Surfaces that
    // cannot read their pixels back (printers) do nothing.
    virtual void FloodFill(int x, int y, Color borderColor) = 0;

    // Text
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual Size TextExtent(const std::string& text) = 0;
    virtual TextMetrics Metrics() = 0;

    // Pictures of the resources ("NLMup", "QuorumixBMP"), at their own size or stretched.
    virtual void DrawIcon(int x, int y, const std::string& name) = 0;
    virtual void DrawPicture(const Rect& r, const std::string& name) = 0;

    // Convenience: a line from (x1, y1) to (x2, y2).
    void Line(int x1, int y1, int x2, int y2) {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
};

}  // namespace qx::ui
