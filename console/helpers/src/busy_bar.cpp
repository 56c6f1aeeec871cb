#include "console/helpers/busy_bar.h"

namespace qx::console::helpers {

// BUSYBARPROC: records the window while it exists and paints the texts written into it.
class BusyBar::Procedure final : public ui::WindowProcedure {
public:
    explicit Procedure(BusyBar& bar) : bar_(bar) {}
    void OnCreate(ui::Window& window) override { bar_.window_ = &window; }
    // Dropping the lines with the window makes the next bar start blank.
    void OnDestroy(ui::Window&) override {
        bar_.window_ = nullptr;
        bar_.lines_.clear();
    }
    void OnPaint(ui::Window& window, ui::Canvas& canvas) override {
        canvas.FillRect({0, 0, window.ClientSize().width, window.ClientSize().height},
                        ui::Brush::Solid(ui::Rgb(255, 255, 255)));
        canvas.SetFont(ui::Font{.face = "Arial", .height = 18, .width = 9, .weight = 700});
        canvas.SetBackgroundMode(ui::BackgroundMode::Opaque);
        for (const Line& line : bar_.lines_) {
            canvas.SetTextColor(line.textColor);
            canvas.SetBackgroundColor(line.background);
            canvas.TextOut(line.x, line.y, line.text);
        }
    }

private:
    BusyBar& bar_;
};

BusyBar::BusyBar(ui::WindowSystem& system) : system_(system) {}

BusyBar::~BusyBar() { Close(); }

ui::Window* BusyBar::Open(ui::WindowId parent, int height) {
    // A bar that is already open is answered unchanged; the new parent and height are ignored.
    if (window_) return window_;
    // A screen 1024 wide gives half = 512 and a left edge of 212.
    const int half = system_.ScreenCaps().width / 2;
    ui::WindowSpec spec{.className = kBusyBarClass,
                        .caption = kBusyBarTitle,
                        .x = half > 300 ? half - 300 : half,
                        .y = kBusyBarTop,
                        .width = kBusyBarWidth,
                        .height = height,
                        .background = ui::Rgb(255, 255, 255),
                        .owner = parent};
    // Held in a member because the window goes on using it by reference after Open returns.
    procedure_ = std::make_unique<Procedure>(*this);
    return system_.OpenWindow(spec, *procedure_);
}

void BusyBar::Text(int x, int y, const std::string& text, ui::Color textColor,
                   ui::Color background) {
    if (!window_) return;
    lines_.push_back(Line{x, y, text, textColor, background});
    window_->Show(true);
    // Painted now: the work that writes here waits without letting the message loop run.
    window_->Update();
}

void BusyBar::Close() {
    if (window_) window_->Close();
}

}  // namespace qx::console::helpers
