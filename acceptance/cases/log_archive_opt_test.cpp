// "Set METER.LOG Archive Rate" (LOG_ARCHIVE_OPT, Administration → Set METER.LOG Archive Rate):
// its hour combos show their first item, "midnight", whole — the narrow ones of the days of the
// month (44 dialog units) as the wider one of the weekly archive (56) does.
#include <cstdint>
#include <set>

#include "acceptance/console_on_display.h"

namespace qx::acceptance {
namespace {

constexpr int kWeeklyHour = 104, kMonthlyHours[] = {127, 128, 129, 120, 121};

class LogArchiveOpt : public ConsoleOnDisplay {};

TEST_F(LogArchiveOpt, TheNarrowHourCombosShowMidnightWhole) {
    ClickIntoMainWindow();
    ASSERT_TRUE(OpenMenu({"&Administration", "Set METER.LOG &Archive Rate"}));
    const auto dialog = WaitForDialog("LOG_ARCHIVE_OPT");
    ASSERT_TRUE(dialog) << "the archive rate dialog did not open";
    MovePointerAway();
    // The text of a combo from its left edge up to where a narrow combo's drop-down button
    // begins (20 pixels from its right), a little inside its frame.
    const Rect narrow = dialog->ControlRect(kMonthlyHours[0]);
    const auto text = [&](int id) {
        const Rect r = dialog->ControlRect(id);
        return Capture(Rect{r.x + 3, r.y + 4, narrow.width - 23, r.height - 8});
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Picture p = text(kWeeklyHour);
            return std::set<std::uint32_t>(p.pixels.begin(), p.pixels.end()).size() > 1;
        },
        After(kReactionWait)))
        << "the weekly hour combo shows no text";
    const Picture whole = text(kWeeklyHour);
    for (int id : kMonthlyHours) {
        Picture shown = text(id);
        shown.where = whole.where;
        EXPECT_EQ(shown.DifferingPixels(whole), 0) << "combo " << id << " clips \"midnight\"";
    }
    SaveScreen("archive-rate");
    Key("Escape");
}

}  // namespace
}  // namespace qx::acceptance
