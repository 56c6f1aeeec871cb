// The toolbar's press, drag-off and drag-back rules and its 24-button limit.
#include <gtest/gtest.h>

#include "app/toolbar.h"
#include "ui/recording_canvas.h"

namespace qx::app {
namespace {

// Drives a Toolbar through mouse and paint calls at fixed points and reads the outcome back from
// its button list, its capture flag and the commands it returns. The fixture gives each test a
// fresh toolbar holding the main buttons. A command comes back as an optional from MouseDown or
// MouseUp, so the tests pin down which of the two yields it, as well as its number. Painting goes
// to a recording canvas whose draw calls are then searched.
constexpr ui::Point kOnExit{20, 20};       // inside BExit (-1 … 44)
constexpr ui::Point kOffButtons{600, 20};  // right of every button
constexpr ui::Point kOnLicenses{80, 20};   // inside BLicenses (63 … 108)

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() { AddMainToolbarButtons(toolbar); }
    Toolbar toolbar;
};

TEST_F(ToolbarTest, MainButtonsInTheirGroups) {
    // Stops the test on a wrong count, since the loop below indexes ten entries.
    ASSERT_EQ(toolbar.Count(), 10);
    const int commands[] = {999, 160, 431, 105, 887, 883, 471, 432, 472, 304};
    // Neighbours within a group start 44 apart but are 45 wide, so they share one pixel column (63
    // + 45 = 108, next left 107). A new group starts 64 further on: BExit ends at 44 and the next
    // button begins at 63, a gap of 19.
    const int lefts[] = {-1, 63, 107, 151, 215, 259, 303, 367, 411, 475};
    for (int i = 0; i < 10; ++i) {
        const ToolbarButton& b = toolbar.Buttons()[i];
        EXPECT_EQ(b.command, commands[i]);
        EXPECT_EQ(b.rect, (ui::Rect{lefts[i], -1, lefts[i] + 45, 44}));
        EXPECT_TRUE(b.pushButton && b.frame && b.threeD && b.enabled);
        EXPECT_EQ(b.upBitmap, b.downBitmap);
    }
}

// Each case: where the mouse goes after pressing on BExit, and the command released there.
struct DragCase {
    const char* name;
    std::vector<ui::Point> moves;
    ui::Point release;
    std::optional<int> command;
};

TEST_F(ToolbarTest, PressDragAndRelease) {
    const DragCase cases[] = {
        {"click", {}, kOnExit, 999},
        {"drag off and release", {kOffButtons}, kOffButtons, std::nullopt},
        {"drag off, back on, release", {kOffButtons, kOnExit}, kOnExit, 999},
        {"drag off, release over another button", {kOnLicenses}, kOnLicenses, std::nullopt},
    };
    // The cases share one toolbar, so each has to leave it released and uncaptured for the next;
    // the checks after MouseUp cover that.
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolbar.MouseDown(kOnExit), std::nullopt) << "push buttons wait for the release";
        EXPECT_TRUE(toolbar.Buttons()[0].pressed);
        EXPECT_TRUE(toolbar.Captured());
        for (ui::Point p : c.moves) {
            toolbar.MouseMove(p);
            // While captured, the pressed look follows the pointer: (600, 20) clears it and a
            // return to (20, 20) sets it again.
            EXPECT_EQ(toolbar.Buttons()[0].pressed, toolbar.Buttons()[0].rect.Contains(p));
        }
        EXPECT_EQ(toolbar.MouseUp(c.release), c.command);
        EXPECT_FALSE(toolbar.Buttons()[0].pressed);
        EXPECT_FALSE(toolbar.Captured());
        EXPECT_EQ(toolbar.PressedIndex(), -1);
    }
}

TEST_F(ToolbarTest, DisabledButtonsAndOtherKinds) {
    toolbar.EnableButton(999, false);
    toolbar.MouseDown(kOnExit);
    EXPECT_FALSE(toolbar.Buttons()[0].pressed);
    EXPECT_EQ(toolbar.MouseUp(kOnExit), std::nullopt);

    Toolbar other;
    other.AddButton("Check", 42, 0, 0, 30, 30, "BExit", "", "", "");
    EXPECT_EQ(other.MouseDown({5, 5}), 42) << "a control other than a push button posts at once";
    // The command was already returned on the press, so the release must not yield it a second
    // time.
    EXPECT_EQ(other.MouseUp({5, 5}), std::nullopt);
}

TEST_F(ToolbarTest, TwentyFifthButtonOverwritesNothing) {
    // Fills the slots after the ten main buttons: i = 10 adds command 2010 at x = 600, i = 23 adds
    // 2023 at x = 730.
    for (int i = toolbar.Count(); i < kMaxToolbarButtons; ++i)
        EXPECT_TRUE(
            toolbar.AddButton("Button", 2000 + i, 500 + i * 10, 0, 10, 10, "BExit", "", "Y", "Y"));
    // A copy, not a reference, so the comparison below would reveal a change made by the refused
    // call.
    const std::vector<ToolbarButton> before = toolbar.Buttons();
    EXPECT_FALSE(toolbar.AddButton("Button", 9999, 0, 0, 45, 45, "BReports", "", "Y", "Y"));
    EXPECT_EQ(toolbar.Count(), kMaxToolbarButtons);
    EXPECT_EQ(toolbar.Find(9999), nullptr);
    for (int i = 0; i < kMaxToolbarButtons; ++i) {
        EXPECT_EQ(toolbar.Buttons()[i].command, before[i].command);
        EXPECT_EQ(toolbar.Buttons()[i].rect, before[i].rect);
    }
}

TEST_F(ToolbarTest, PaintsStripAndPressedOffset) {
    ui::RecordingCanvas nothing;
    toolbar.Paint(nothing, {640, 44}, {0, 0, 0, 0});
    EXPECT_TRUE(nothing.Calls().empty()) << "an empty update rectangle paints nothing";

    ui::RecordingCanvas up;
    toolbar.Paint(up, {640, 44}, {0, 0, 640, 44});
    toolbar.MouseDown(kOnExit);
    ui::RecordingCanvas down;
    toolbar.Paint(down, {640, 44}, {0, 0, 640, 44});
    auto iconAt = [](const ui::RecordingCanvas& c, const std::string& name) {
        for (const ui::DrawCall& call : c.Calls())
            if (call.op == ui::DrawCall::Op::DrawIcon && call.text == name) return call.a;
        // Stands for "no such icon"; it equals none of the expected points, so a missing icon
        // fails the check.
        return ui::Point{-100, -100};
    };
    EXPECT_EQ(iconAt(up, "BExit"), (ui::Point{1, 1})) << "frame and 3-D edge";
    EXPECT_EQ(iconAt(down, "BExit"), (ui::Point{2, 2})) << "one more while pressed";
    // The last button starts at 475, and the same inset of 2 from its corner at (475, -1) gives
    // (477, 1).
    EXPECT_EQ(iconAt(up, "BNLMUpdate"), (ui::Point{477, 1}));
}

}  // namespace
}  // namespace qx::app
