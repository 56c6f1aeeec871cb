// The busy bar: a bordered pop-up window "WAIT" that long global-license and NDS work writes its
// progress into. At most one is open; the console remembers it (none: BusyBarText draws
// nothing). BUSYBARPROC keeps the texts written and paints them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/window_system.h"

namespace qx::console::helpers {

inline constexpr const char* kBusyBarClass = "BusybarClass";
inline constexpr const char* kBusyBarTitle = "WAIT";
inline constexpr int kBusyBarWidth = 600;
inline constexpr int kBusyBarTop = 100;

class BusyBar {
public:
    explicit BusyBar(ui::WindowSystem& system);
    ~BusyBar();
    BusyBar(const BusyBar&) = delete;
    BusyBar& operator=(const BusyBar&) = delete;

    // OpenBusyBar: the bar, 600 pixels wide and `height` high, at y = 100 and x = half the
    // screen width (less 300 when that half exceeds 300). The open bar when there is one.
    ui::Window* Open(ui::WindowId parent, int height);
    // BusyBarText: draws text in bold Arial (18 × 9) at (x, y) in the colours, then shows and
    // updates the bar: it is painted before Text returns (the waits that write here dispatch no
    // messages). Nothing without a bar.
    void Text(int x, int y, const std::string& text, ui::Color textColor, ui::Color background);
    void Close();
    // The open bar, or nullptr.
    ui::Window* Window() const { return window_; }

    struct Line {
        int x, y;
        std::string text;
        ui::Color textColor, background;
    };
    const std::vector<Line>& Lines() const { return lines_; }

private:
    class Procedure;
    friend class Procedure;
    ui::WindowSystem& system_;
    ui::Window* window_ = nullptr;  // recorded by the procedure on create, cleared on destroy
    std::vector<Line> lines_;
    std::unique_ptr<Procedure> procedure_;
};

}  // namespace qx::console::helpers
