// A canvas that records every call, for tests and for drawing something again on another
// surface (ReplayOnto). Each call is kept as a structured entry and as a readable line
// ("LineTo 605 55"), so tests can assert on either.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"

namespace qx::ui {

struct DrawCall {
    enum class Op {
        SetMapping,
        SetPen,
        SetBrush,
        SetFont,
        SetTextColor,
        SetBackgroundColor,
        SetBackgroundMode,
        MoveTo,
        LineTo,
        Rectangle,
        Ellipse,
        Pie,
        FillRect,
        FrameRect,
        DrawFocusRect,
        FloodFill,
        TextOut,
        DrawIcon,
        DrawPicture,
    };
    Op op;
    Rect rect;   // shapes
    Point a, b;  // points (MoveTo/LineTo/TextOut/DrawIcon/FloodFill use a; Pie radials a, b)
    Pen pen;
    Brush brush;
    Font font;
    Color color;
    BackgroundMode mode = BackgroundMode::Transparent;
    Mapping mapping;
    std::string text;  // TextOut text, picture name
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(DeviceCaps caps = DeviceCaps{640, 480, 96, 96}) : caps_(caps) {}

    const std::vector<DrawCall>& Calls() const { return calls_; }
    // One readable line per call, e.g. "TextOut 44 55 No License Activity Found To Graph".
    std::vector<std::string> Lines() const;
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;
    void Clear() { calls_.clear(); }
    // Draws the recorded calls again on target.
    void ReplayOnto(Canvas& target) const;

    DeviceCaps Caps() const override { return caps_; }
    void SetMapping(const Mapping& m) override;
    void SetPen(const Pen& p) override;
    void SetBrush(const Brush& b) override;
    void SetFont(const Font& f) override;
    void SetTextColor(Color c) override;
    void SetBackgroundColor(Color c) override;
    void SetBackgroundMode(BackgroundMode m) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    void Pie(const Rect& r, Point radial1, Point radial2) override;
    void FillRect(const Rect& r, const Brush& b) override;
    void FrameRect(const Rect& r, const Brush& b) override;
    void DrawFocusRect(const Rect& r) override;
    void FloodFill(int x, int y, Color border) override;
    void TextOut(int x, int y, const std::string& text) override;
    // Without a real font the extent is estimated from the font size: average width × length.
    Size TextExtent(const std::string& text) override;
    TextMetrics Metrics() override;
    void DrawIcon(int x, int y, const std::string& name) override;
    void DrawPicture(const Rect& r, const std::string& name) override;

private:
    DrawCall& Add(DrawCall::Op op);
    DeviceCaps caps_;
    Font font_;
    std::vector<DrawCall> calls_;
};

}  // namespace qx::ui
