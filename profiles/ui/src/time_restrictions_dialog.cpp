#include "profiles/ui/time_restrictions_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "profiles/profile_options.h"
#include "profiles/ui/profile_window_texts.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Canvas;
using ::qx::ui::Color;
using ::qx::ui::Dialog;
using ::qx::ui::Rgb;

constexpr int kLargeScreenPixelsPerInch = 120;
constexpr int kHourLabelsText = 709;  // when not empty, the hour labels are this text + hour
constexpr Color kBackground = Rgb(128, 128, 128);
constexpr Color kLines = Rgb(255, 255, 255);
constexpr Color kRestricted = Rgb(255, 0, 0);
constexpr Color kDayNames = Rgb(0, 255, 255);
constexpr Color kNoonAndMidnight = Rgb(255, 255, 0);
constexpr Color kHourNames = Rgb(192, 192, 192);
constexpr int kLine = 2;
constexpr int kHeavyLine = 3;  // every third hour line
constexpr int kLabelGap = 6;   // between the hour labels and the grid, and around them
constexpr int kRightLabelsWidth = 52;
constexpr const char* kDays[kDaysPerWeek] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

// Hour 9 gives "9am"; hour 13 gives 13 % 12 = 1 and so "1pm". Midnight and noon are handled first
// because the remainder would show both as 0. A prefix that is not empty replaces all of this and
// is followed by the plain hour, 13 staying 13.
std::string HourLabel(int hour) {
    const std::string prefix = res::LoadText(kHourLabelsText);
    if (!prefix.empty()) return prefix + std::to_string(hour);
    if (hour == 0) return "midnight";
    if (hour == 12) return "noon";
    char text[16];
    std::snprintf(text, sizeof text, "%d%sm", hour % 12, hour < 12 ? "a" : "p");
    return text;
}

}  // namespace

TimeGrid TimeGrid::ForScreen(int pixelsPerInchX) {
    TimeGrid grid;
    if (pixelsPerInchX >= kLargeScreenPixelsPerInch) {
        grid.columnWidth = 80;
        grid.rowHeight = 13;
    }
    return grid;
}

// Points left of or above the grid must be refused before dividing: integer division rounds
// towards zero, so a point just outside would land in column or row 0. With cells of 80 by 13, an
// offset of (170, 30) gives column 2, row 2. The result -1 means outside the grid.
int TimeGrid::BitAt(::qx::ui::Point at) const {
    if (at.x < kLeft || at.y < kTop) return -1;
    const int column = (at.x - kLeft) / columnWidth;
    const int row = (at.y - kTop) / rowHeight;
    if (column >= kDaysPerWeek || row >= kHoursPerDay) return -1;
    return TimeRestrictionBit(column, row);
}

void TimeRestrictionsDialog::OnOpen(Dialog& dialog) {
    grid_ = TimeGrid::ForScreen(dialog.System().ScreenCaps().pixelsPerInchX);
    char caption[160];
    std::snprintf(caption, sizeof caption, kTimeRestrictionsCaptionText, profile_.c_str());
    dialog.SetCaption(caption);
    // Starts from the defaults, so a failed read still leaves a grid to show. Only the time bytes
    // are taken over; Save uses no other part of working_.
    working_ = ProfileOptions{};
    if (const auto read = ReadProfileOptions(session_.context(), profile_))
        for (std::size_t i = 0; i < kOptionsTimeBytes; ++i)
            working_.bytes[kOptionsTimeOffset + i] = (*read)[kOptionsTimeOffset + i];
}

void TimeRestrictionsDialog::OnCommand(Dialog& dialog, int id, ::qx::ui::Notify code) {
    if (code != ::qx::ui::Notify::Clicked) return;
    if (id == 1) {
        Save();
        dialog.End(1);
    } else if (id == kTimeRestrictionsHelp) {
        if (!dialog.System().ShowHelp("QUORUMIX.HLP", kTimeRestrictionsHelpContext))
            dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE),
                              session_.state().Caption, ::qx::ui::MessageIcon::Error);
    } else {
        DialogProcedure::OnCommand(dialog, id, code);
    }
}

void TimeRestrictionsDialog::Save() {
    net::ConsoleContext& c = session_.context();
    const auto read = ReadProfileOptions(c, profile_);
    if (!read) return;
    ProfileOptions options{*read};
    for (std::size_t i = 0; i < kOptionsTimeBytes; ++i)
        options.bytes[kOptionsTimeOffset + i] = working_.bytes[kOptionsTimeOffset + i];
    WriteProfileOptions(c, profile_, options);
}

// The grid: dark grey cells between white lines (every third hour line heavier), restricted
// cells flood-filled red, the days above in cyan, the hours at both sides.
void TimeRestrictionsDialog::OnPaint(Dialog&, Canvas& canvas) {
    const int w = grid_.columnWidth, h = grid_.rowHeight;
    const int left = TimeGrid::kLeft, top = TimeGrid::kTop;
    const int right = left + kDaysPerWeek * w, bottom = top + kHoursPerDay * h;
    // The hour labels stand in a column from x = 20 at the left, moved further left when the
    // widest of them ("midnight") would otherwise run into the grid; the dark grey ground takes
    // in the day names and the labels at both sides.
    canvas.SetFont(::qx::ui::Font{.face = "MS Sans Serif", .height = -9});
    int widest = 0;
    for (int hour = 0; hour < kHoursPerDay; ++hour)
        widest = std::max(widest, canvas.TextExtent(HourLabel(hour)).width);
    const int leftLabels = std::min(TimeGrid::kLeftLabelX, left - kLabelGap - widest);
    const int groundRight = right + std::max(kRightLabelsWidth, kLabelGap + widest + kLabelGap);
    canvas.FillRect({leftLabels - kLabelGap, TimeGrid::kDayNameY - 4, groundRight, bottom + 4},
                    ::qx::ui::Brush::Solid(kBackground));

    for (int row = 0; row <= kHoursPerDay; ++row) {
        canvas.SetPen(::qx::ui::Pen::Solid(row % 3 == 0 ? kHeavyLine : kLine, kLines));
        canvas.MoveTo(left, top + row * h);
        canvas.LineTo(right, top + row * h);
    }
    canvas.SetPen(::qx::ui::Pen::Solid(kLine, kLines));
    for (int column = 0; column <= kDaysPerWeek; ++column) {
        canvas.MoveTo(left + column * w, top);
        canvas.LineTo(left + column * w, bottom);
    }

    for (int day = 0; day < kDaysPerWeek; ++day)
        for (int hour = 0; hour < kHoursPerDay; ++hour) {
            canvas.SetBrush(::qx::ui::Brush::Solid(
                working_.RestrictedHour(day, hour) ? kRestricted : kBackground));
            canvas.FloodFill(left + day * w + w / 2, top + hour * h + h / 2, kLines);
        }

    canvas.SetBackgroundMode(::qx::ui::BackgroundMode::Transparent);
    canvas.SetTextColor(kDayNames);
    for (int day = 0; day < kDaysPerWeek; ++day) {
        const int width = canvas.TextExtent(kDays[day]).width;
        canvas.TextOut(left + day * w + (w - width) / 2, TimeGrid::kDayNameY, kDays[day]);
    }
    for (int hour = 0; hour < kHoursPerDay; ++hour) {
        const std::string label = HourLabel(hour);
        canvas.SetTextColor(hour % 12 == 0 ? kNoonAndMidnight : kHourNames);
        const int y = top + hour * h + (h - canvas.TextExtent(label).height) / 2;
        canvas.TextOut(leftLabels, y, label);
        canvas.TextOut(right + kLabelGap, y, label);
    }
}

void TimeRestrictionsDialog::OnMouseDown(Dialog& dialog, ::qx::ui::Point at,
                                         ::qx::ui::MouseButton button) {
    if (button != ::qx::ui::MouseButton::Left) return;
    const int bit = grid_.BitAt(at);
    if (bit < 0) return;
    // Only the working copy changes here; Invalidate asks for the repaint that shows it.
    working_.SetRestricted(bit, !working_.Restricted(bit));
    dialog.Invalidate();
}

void EditTimeRestrictions(Session& session, Dialog& owner, const std::string& profile) {
    TimeRestrictionsDialog dialog(session, profile);
    owner.RunChild(TimeRestrictionsDialog::kTemplate, dialog);
}

}  // namespace qx::profiles::ui
