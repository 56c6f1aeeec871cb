/*
 * Stores drawing calls in order as a list of entries instead of painting them. The list can then
 * be read as drawn texts, turned into one readable line per call, or played back on another
 * canvas. The current font is also kept on its own, because text measurement is computed from it
 * without a real device. Order matters: pens, brushes, fonts and positions apply to the entries
 * that follow them.
 */
#include "ui/recording_canvas.h"

#include <cstdio>
#include <cstdlib>

namespace qx::ui {
namespace {

// Two hex digits per channel, so red 255, green 128, blue 0 gives "#ff8000".
std::string ColorText(Color c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", c.red, c.green, c.blue);
    return b;
}

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom);
}

std::string BrushText(const Brush& b) {
    switch (b.kind) {
        case Brush::Kind::Solid: return "solid " + ColorText(b.color);
        case Brush::Kind::Hatched: return "hatched " + ColorText(b.color);
        case Brush::Kind::Null: break;
    }
    // Null brushes leave the switch and end here, without a colour.
    return "null";
}

}  // namespace

// Appends an entry with empty fields for the caller to fill in. The reference is valid only until
// the next Add, since growing the vector may move the entries.
DrawCall& RecordingCanvas::Add(DrawCall::Op op) {
    calls_.push_back(DrawCall{op, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    return calls_.back();
}

// The setters store a copy of the value and add an entry even when the value repeats the previous
// one, so the list shows the calls exactly as made.
void RecordingCanvas::SetMapping(const Mapping& m) { Add(DrawCall::Op::SetMapping).mapping = m; }
void RecordingCanvas::SetPen(const Pen& p) { Add(DrawCall::Op::SetPen).pen = p; }
void RecordingCanvas::SetBrush(const Brush& b) { Add(DrawCall::Op::SetBrush).brush = b; }
void RecordingCanvas::SetFont(const Font& f) {
    // Metrics reads this copy, which spares it a search back through the entries for the last
    // font.
    font_ = f;
    Add(DrawCall::Op::SetFont).font = f;
}
void RecordingCanvas::SetTextColor(Color c) { Add(DrawCall::Op::SetTextColor).color = c; }
void RecordingCanvas::SetBackgroundColor(Color c) {
    Add(DrawCall::Op::SetBackgroundColor).color = c;
}
void RecordingCanvas::SetBackgroundMode(BackgroundMode m) {
    Add(DrawCall::Op::SetBackgroundMode).mode = m;
}
// No current position is tracked. A LineTo entry holds just its end point, and its start follows
// from the entries before it.
void RecordingCanvas::MoveTo(int x, int y) { Add(DrawCall::Op::MoveTo).a = {x, y}; }
void RecordingCanvas::LineTo(int x, int y) { Add(DrawCall::Op::LineTo).a = {x, y}; }
void RecordingCanvas::Rectangle(const Rect& r) { Add(DrawCall::Op::Rectangle).rect = r; }
void RecordingCanvas::Ellipse(const Rect& r) { Add(DrawCall::Op::Ellipse).rect = r; }
// The points keep their order in a and b, and playback hands them over in that same order.
void RecordingCanvas::Pie(const Rect& r, Point p1, Point p2) {
    auto& c = Add(DrawCall::Op::Pie);
    c.rect = r;
    c.a = p1;
    c.b = p2;
}
// The brush belongs to this entry alone; no SetBrush entry is added for it.
void RecordingCanvas::FillRect(const Rect& r, const Brush& b) {
    auto& c = Add(DrawCall::Op::FillRect);
    c.rect = r;
    c.brush = b;
}
void RecordingCanvas::FrameRect(const Rect& r, const Brush& b) {
    auto& c = Add(DrawCall::Op::FrameRect);
    c.rect = r;
    c.brush = b;
}
void RecordingCanvas::DrawFocusRect(const Rect& r) { Add(DrawCall::Op::DrawFocusRect).rect = r; }
void RecordingCanvas::FloodFill(int x, int y, Color border) {
    auto& c = Add(DrawCall::Op::FloodFill);
    c.a = {x, y};
    // The entry's colour field holds the border colour here, whereas for the text and background
    // setters it holds the colour being set.
    c.color = border;
}
void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
    auto& c = Add(DrawCall::Op::TextOut);
    c.a = {x, y};
    c.text = text;
}

// Estimates the metrics from the font alone. A negative height counts by its size, and height 0
// falls back to 13. Without a width, half the height is taken, rounded up when odd: 13 gives (65 +
// 5) / 10 = 7, and 12 gives 6. The second value is four fifths of the height cut to a whole
// number, 10 for 13.
TextMetrics RecordingCanvas::Metrics() {
    const int h = std::abs(font_.height) > 0 ? std::abs(font_.height) : 13;
    const int w = font_.width > 0 ? font_.width : (h * 5 + 5) / 10;
    return TextMetrics{h, h * 4 / 5, 0, w};
}

Size RecordingCanvas::TextExtent(const std::string& text) {
    const TextMetrics m = Metrics();
    // Counts bytes, not characters, and treats the text as a single line. With height 13 and no
    // width set, "abc" measures 21 by 13; empty text has width 0 but keeps the height.
    return Size{m.averageCharWidth * static_cast<int>(text.size()), m.height};
}

void RecordingCanvas::DrawIcon(int x, int y, const std::string& name) {
    auto& c = Add(DrawCall::Op::DrawIcon);
    c.a = {x, y};
    // Icon and picture names share the text field with TextOut, so a reader must check the op to
    // tell them apart.
    c.text = name;
}
void RecordingCanvas::DrawPicture(const Rect& r, const std::string& name) {
    auto& c = Add(DrawCall::Op::DrawPicture);
    c.rect = r;
    c.text = name;
}

// Takes TextOut entries only, in the order drawn, repeats included; icon and picture names are
// left out.
std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.op == DrawCall::Op::TextOut) out.push_back(c.text);
    return out;
}

// Gives one string per entry, in call order. The switch has no default, so a new op needs a case
// here and in ReplayOnto, or it would silently be missing from both.
std::vector<std::string> RecordingCanvas::Lines() const {
    std::vector<std::string> out;
    auto pt = [](Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    for (const auto& c : calls_) {
        using Op = DrawCall::Op;
        switch (c.op) {
            case Op::SetMapping:
                // Only the extents are printed, window before viewport, as in "SetMapping 100x100
                // -> 200x200"; playback passes on the whole mapping.
                out.push_back("SetMapping " + std::to_string(c.mapping.windowExtent.width) + "x" +
                              std::to_string(c.mapping.windowExtent.height) + " -> " +
                              std::to_string(c.mapping.viewportExtent.width) + "x" +
                              std::to_string(c.mapping.viewportExtent.height));
                break;
            case Op::SetPen:
                // A null pen still shows its width and colour, with " null" added at the end.
                out.push_back("SetPen " + std::to_string(c.pen.width) + " " +
                              ColorText(c.pen.color) +
                              (c.pen.style == Pen::Style::Null ? " null" : ""));
                break;
            case Op::SetBrush: out.push_back("SetBrush " + BrushText(c.brush)); break;
            case Op::SetFont:
                out.push_back("SetFont " + c.font.face + " " + std::to_string(c.font.height) + " " +
                              std::to_string(c.font.width) + " " + std::to_string(c.font.weight));
                break;
            case Op::SetTextColor: out.push_back("SetTextColor " + ColorText(c.color)); break;
            case Op::SetBackgroundColor:
                out.push_back("SetBackgroundColor " + ColorText(c.color));
                break;
            case Op::SetBackgroundMode:
                out.push_back(std::string("SetBackgroundMode ") +
                              (c.mode == BackgroundMode::Opaque ? "opaque" : "transparent"));
                break;
            case Op::MoveTo: out.push_back("MoveTo " + pt(c.a)); break;
            case Op::LineTo: out.push_back("LineTo " + pt(c.a)); break;
            case Op::Rectangle: out.push_back("Rectangle " + RectText(c.rect)); break;
            case Op::Ellipse: out.push_back("Ellipse " + RectText(c.rect)); break;
            case Op::Pie:
                out.push_back("Pie " + RectText(c.rect) + " " + pt(c.a) + " " + pt(c.b));
                break;
            case Op::FillRect:
                out.push_back("FillRect " + RectText(c.rect) + " " + BrushText(c.brush));
                break;
            case Op::FrameRect:
                out.push_back("FrameRect " + RectText(c.rect) + " " + BrushText(c.brush));
                break;
            case Op::DrawFocusRect: out.push_back("DrawFocusRect " + RectText(c.rect)); break;
            case Op::FloodFill:
                out.push_back("FloodFill " + pt(c.a) + " " + ColorText(c.color));
                break;
            // The text goes in unquoted and unescaped, so a line break within it stays inside this
            // one string.
            case Op::TextOut: out.push_back("TextOut " + pt(c.a) + " " + c.text); break;
            case Op::DrawIcon: out.push_back("DrawIcon " + pt(c.a) + " " + c.text); break;
            case Op::DrawPicture:
                out.push_back("DrawPicture " + RectText(c.rect) + " " + c.text);
                break;
        }
    }
    return out;
}

// Repeats the calls on t with their full stored values, not the shortened form that Lines prints.
// State that t already has is not reset first, so whatever the recording does not set carries over
// from t. The loop reads the list directly, so t must not add entries to this recording while it
// runs.
void RecordingCanvas::ReplayOnto(Canvas& t) const {
    for (const auto& c : calls_) {
        using Op = DrawCall::Op;
        switch (c.op) {
            case Op::SetMapping: t.SetMapping(c.mapping); break;
            case Op::SetPen: t.SetPen(c.pen); break;
            case Op::SetBrush: t.SetBrush(c.brush); break;
            case Op::SetFont: t.SetFont(c.font); break;
            case Op::SetTextColor: t.SetTextColor(c.color); break;
            case Op::SetBackgroundColor: t.SetBackgroundColor(c.color); break;
            case Op::SetBackgroundMode: t.SetBackgroundMode(c.mode); break;
            case Op::MoveTo: t.MoveTo(c.a.x, c.a.y); break;
            case Op::LineTo: t.LineTo(c.a.x, c.a.y); break;
            case Op::Rectangle: t.Rectangle(c.rect); break;
            case Op::Ellipse: t.Ellipse(c.rect); break;
            case Op::Pie: t.Pie(c.rect, c.a, c.b); break;
            case Op::FillRect: t.FillRect(c.rect, c.brush); break;
            case Op::FrameRect: t.FrameRect(c.rect, c.brush); break;
            case Op::DrawFocusRect: t.DrawFocusRect(c.rect); break;
            // Point and colour go back to the parameters they came from, the colour as the border.
            case Op::FloodFill: t.FloodFill(c.a.x, c.a.y, c.color); break;
            case Op::TextOut: t.TextOut(c.a.x, c.a.y, c.text); break;
            case Op::DrawIcon: t.DrawIcon(c.a.x, c.a.y, c.text); break;
            case Op::DrawPicture: t.DrawPicture(c.rect, c.text); break;
        }
    }
}

}  // namespace qx::ui
