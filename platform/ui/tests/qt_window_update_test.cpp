// Window::Update on the Qt host paints the window before it returns (UpdateWindow), where
// Invalidate only asks for a paint that comes once the event loop runs.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "catalog/console_resources.h"
#include "offscreen_application.h"
#include "ui/qt/qt_host.h"

namespace qx::ui::qt {
namespace {

// Counts the paints a window delivers, so a test can tell a paint made inside a call from one
// still queued; the text drawn is never checked.
struct CountingPaints : WindowProcedure {
    int paints = 0;
    void OnPaint(Window&, Canvas& canvas) override {
        ++paints;
        canvas.TextOut(4, 4, "WAIT");
    }
};

TEST(QtWindowUpdate, PaintsAtOnce) {
    testing::UseOffscreenApplication();
    QtHost host{res::ConsoleResources()};
    CountingPaints procedure;
    Window* window = host.OpenWindow(WindowSpec{.className = "BusybarClass",
                                                .caption = "WAIT",
                                                .x = 100,
                                                .y = 100,
                                                .width = 600,
                                                .height = 60},
                                     procedure);
    ASSERT_NE(window, nullptr);
    // The first paint needs the event loop; the limit of 50 passes makes a window that never
    // paints fail below instead of hanging.
    for (int i = 0; i < 50 && procedure.paints == 0; ++i) QApplication::processEvents();
    ASSERT_GT(procedure.paints, 0) << "the window came on screen";

    // Counts are compared with this baseline, since the first paints may number more than one. No
    // events may be processed from here to the last check, or the queued paint could pass for
    // Update's.
    const int shown = procedure.paints;
    window->Invalidate();
    EXPECT_EQ(procedure.paints, shown) << "an invalidated window waits for the event loop";
    window->Update();
    EXPECT_GT(procedure.paints, shown) << "an updated one is painted before Update returns";
    window->Close();
    // Handles events left by the close while the procedure still exists; it is destroyed before
    // the host.
    QApplication::processEvents();
}

}  // namespace
}  // namespace qx::ui::qt
