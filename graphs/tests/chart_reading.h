// Reads a recorded drawing back as what it put on the surface: lines with their pen, shapes
// with the brush they were filled with, texts with their place, colour and font, so a test
// asserts on the picture rather than on the order of canvas calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/recording_canvas.h"

namespace qx::graphs::testing {

struct DrawnLine {
    ::qx::ui::Point from, to;
    ::qx::ui::Pen pen;
};
struct DrawnShape {
    ::qx::ui::DrawCall::Op op;  // Rectangle, FillRect, Ellipse, Pie, FloodFill
    ::qx::ui::Rect rect;
    ::qx::ui::Point a, b;  // Pie radials; FloodFill's point
    ::qx::ui::Brush brush;
};
struct DrawnText {
    ::qx::ui::Point at;
    std::string text;
    ::qx::ui::Color color;
    ::qx::ui::Font font;
    ::qx::ui::BackgroundMode mode;
};

struct ChartReading {
    std::vector<DrawnLine> lines;
    std::vector<DrawnShape> shapes;
    std::vector<DrawnText> texts;
    std::vector<::qx::ui::Rect> focusRects;
    std::vector<::qx::ui::Mapping> mappings;

    static ChartReading Of(const ::qx::ui::RecordingCanvas& canvas) {
        using Op = ::qx::ui::DrawCall::Op;
        ChartReading r;
        ::qx::ui::Pen pen;
        ::qx::ui::Brush brush;
        ::qx::ui::Font font;
        ::qx::ui::Color color;
        ::qx::ui::BackgroundMode mode = ::qx::ui::BackgroundMode::Opaque;
        ::qx::ui::Point at;
        for (const ::qx::ui::DrawCall& c : canvas.Calls()) {
            switch (c.op) {
                case Op::SetPen: pen = c.pen; break;
                case Op::SetBrush: brush = c.brush; break;
                case Op::SetFont: font = c.font; break;
                case Op::SetTextColor: color = c.color; break;
                case Op::SetBackgroundMode: mode = c.mode; break;
                case Op::SetMapping: r.mappings.push_back(c.mapping); break;
                case Op::MoveTo: at = c.a; break;
                case Op::LineTo:
                    r.lines.push_back({at, c.a, pen});
                    at = c.a;
                    break;
                case Op::Rectangle:
                case Op::Ellipse:
                case Op::Pie:
                case Op::FloodFill: r.shapes.push_back({c.op, c.rect, c.a, c.b, brush}); break;
                case Op::FillRect: r.shapes.push_back({c.op, c.rect, c.a, c.b, c.brush}); break;
                case Op::DrawFocusRect: r.focusRects.push_back(c.rect); break;
                case Op::TextOut: r.texts.push_back({c.a, c.text, color, font, mode}); break;
                default: break;
            }
        }
        return r;
    }

    const DrawnText* Text(const std::string& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    std::vector<DrawnShape> ShapesOf(::qx::ui::DrawCall::Op op) const {
        std::vector<DrawnShape> out;
        for (const DrawnShape& s : shapes)
            if (s.op == op) out.push_back(s);
        return out;
    }
    // The horizontal lines from x 30 to 605 drawn with a pen of this colour, top to bottom as
    // drawn.
    std::vector<int> ScaleLines(::qx::ui::Color penColor, int width) const {
        std::vector<int> ys;
        for (const DrawnLine& l : lines)
            if (l.from.x == 30 && l.to.x == 605 && l.from.y == l.to.y && l.pen.color == penColor &&
                l.pen.width == width)
                ys.push_back(l.from.y);
        return ys;
    }
};

}  // namespace qx::graphs::testing
