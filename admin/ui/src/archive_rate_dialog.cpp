#include "admin/ui/archive_rate_dialog.h"

#include <cstdio>

#include "admin/admin_object.h"
#include "dialog_help.h"
#include "qxclock.h"
#include "strings/string_table.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

namespace {

constexpr const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr int kFirstHourText = 709;
// RadioOf indexes this array with the numeric ArchiveMode, so the order here has to follow the
// values of that enum.
constexpr int kRadios[4] = {kEveryNDaysRadio, kWeeklyRadio, kMonthDaysRadio, kNeverRadio};

// Leaves the first line selected, so a combo has a usable selection even when no stored rate is
// loaded afterwards.
void Fill(Dialog& dialog, int combo, const std::vector<std::string>& lines) {
    dialog.ResetList(combo);
    for (const std::string& line : lines) dialog.AddItem(combo, line);
    dialog.SelectItem(combo, 0);
}

// "n/a" takes index 0, which makes the list index equal to the day: index 15 is day 15, and 0
// means no day. Loading and saving both use the index as the stored value without converting it.
std::vector<std::string> MonthDayLines() {
    std::vector<std::string> lines = {"n/a"};
    for (int day = 1; day <= 31; ++day) {
        char text[8];
        std::snprintf(text, sizeof text, "%2d", day);
        lines.emplace_back(text);
    }
    return lines;
}

// An empty selection (a negative index) reads as the first entry. Without this, -1 would become
// 255 in the uint8_t casts of Ok.
int Selected(const Dialog& dialog, int combo) {
    const int index = dialog.SelectedIndex(combo);
    return index < 0 ? 0 : index;
}

int RadioOf(ArchiveMode mode) { return kRadios[static_cast<int>(mode)]; }

}  // namespace

// The index of a line is the hour, 0 to 23. If the string table has a text at the first id, all 24
// lines come from the consecutive ids 709 to 732; otherwise English texts are built here.
std::vector<std::string> ArchiveRateDialog::HourLines() {
    std::vector<std::string> lines;
    if (res::LoadText(kFirstHourText)[0] != '\0') {
        for (int hour = 0; hour < 24; ++hour) lines.push_back(res::LoadText(kFirstHourText + hour));
        return lines;
    }
    for (int hour = 0; hour < 24; ++hour) {
        if (hour == 0) {
            lines.emplace_back("midnight");
            continue;
        }
        if (hour == 12) {
            lines.emplace_back("noon");
            continue;
        }
        char text[16];
        // Hour 13 gives " 1 pm". Hours 0 and 12 are dealt with above because the remainder would
        // show them as 0.
        std::snprintf(text, sizeof text, "%2d %s", hour % 12, hour < 12 ? "am" : "pm");
        lines.emplace_back(text);
    }
    return lines;
}

void ArchiveRateDialog::OnOpen(Dialog& dialog) {
    const std::vector<std::string> hours = HourLines();
    Fill(dialog, kWeekdayCombo,
         std::vector<std::string>(std::begin(kWeekdays), std::end(kWeekdays)));
    Fill(dialog, kWeeklyHourCombo, hours);
    for (int i = 0; i < kArchiveMonthDayCount; ++i) {
        Fill(dialog, kMonthDayCombos[i], MonthDayLines());
        Fill(dialog, kMonthHourCombos[i], hours);
    }
    // Without METER_TURNOVER the property is created (all zeros: never) and shown as it is
    // stored, so the dialog looks the same the next time it opens.
    net::Segment segment{};
    if (!ReadArchiveRate(context_, segment)) {
        segment = {};
        EnsureAdminProperty(context_, kMeterTurnoverProperty, net::kStaticFlags,
                            net::kConsoleSecurity, &segment);
    }
    const ArchiveRate rate = DecodeArchiveRate(segment);
    dialog.SetText(kDaysEdit, std::to_string(rate.days));
    dialog.SelectItem(kWeekdayCombo, rate.weekday);
    dialog.SelectItem(kWeeklyHourCombo, rate.hour);
    for (int i = 0; i < kArchiveMonthDayCount; ++i) {
        dialog.SelectItem(kMonthDayCombos[i], rate.monthDays[i]);
        dialog.SelectItem(kMonthHourCombos[i], rate.monthHours[i]);
    }
    SelectMode(dialog, RadioOf(ShownArchiveMode(rate)));
}

void ArchiveRateDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    switch (id) {
        case kEveryNDaysRadio:
        case kWeeklyRadio:
        case kMonthDaysRadio:
        case kNeverRadio: SelectMode(dialog, id); break;
        case 1: Ok(dialog); break;
        case 2: dialog.End(2); break;
        case kHelpButton: ShowDialogHelp(dialog, context_, kArchiveHelpContext); break;
        default: break;
    }
}

// Sets all four radio buttons itself, so exactly the given one ends up checked, and enables only
// the fields that belong to it.
void ArchiveRateDialog::SelectMode(Dialog& dialog, int radio) {
    for (int r : kRadios) dialog.SetCheck(r, r == radio);
    dialog.Enable(kDaysEdit, radio == kEveryNDaysRadio);
    dialog.Enable(kWeekdayCombo, radio == kWeeklyRadio);
    dialog.Enable(kWeeklyHourCombo, radio == kWeeklyRadio);
    for (int i = 0; i < kArchiveMonthDayCount; ++i) {
        dialog.Enable(kMonthDayCombos[i], radio == kMonthDaysRadio);
        dialog.Enable(kMonthHourCombos[i], radio == kMonthDaysRadio);
    }
}

void ArchiveRateDialog::Ok(Dialog& dialog) {
    ArchiveRate rate;
    ArchiveMode mode = ArchiveMode::Never;
    if (dialog.IsChecked(kEveryNDaysRadio)) {
        const ArchiveDaysReading days = ReadArchiveDays(dialog.Text(kDaysEdit));
        if (days.check != ArchiveDaysCheck::Accepted) {
            RefuseDays(dialog, days.check);
            return;
        }
        mode = ArchiveMode::EveryNDays;
        rate.days = days.days;
    } else if (dialog.IsChecked(kWeeklyRadio)) {
        mode = ArchiveMode::Weekly;
        rate.weekday = static_cast<uint8_t>(Selected(dialog, kWeekdayCombo));
        rate.hour = static_cast<uint8_t>(Selected(dialog, kWeeklyHourCombo));
    } else if (dialog.IsChecked(kMonthDaysRadio)) {
        mode = ArchiveMode::MonthDays;
        for (int i = 0; i < kArchiveMonthDayCount; ++i) {
            rate.monthDays[i] = static_cast<uint8_t>(Selected(dialog, kMonthDayCombos[i]));
            rate.monthHours[i] = static_cast<uint8_t>(Selected(dialog, kMonthHourCombos[i]));
        }
    }
    net::Segment segment{};
    ReadArchiveRate(context_, segment);
    ApplyArchiveRate(segment, mode, rate, static_cast<std::time_t>(QxClock_Now()));
    WriteArchiveRate(context_, segment);
    dialog.End(1);
}

// A days field the server could not use: its message, and the field to type again; nothing is
// stored and the dialog stays open.
void ArchiveRateDialog::RefuseDays(Dialog& dialog, ArchiveDaysCheck check) {
    const std::string text = check == ArchiveDaysCheck::Empty
                                 ? std::string(res::LoadText(res::IDS_MUST_ENTER_NUMBER_OF_DAYS))
                             : check == ArchiveDaysCheck::NotDigits ? kArchiveDigitsOnlyText
                                                                    : kArchiveDaysRangeText;
    dialog.MessageBox(text, kArchiveRateErrorCaption, qx::ui::MessageIcon::Error);
    dialog.SetFocus(kDaysEdit);
    dialog.SelectText(kDaysEdit, 0, -1);
}

}  // namespace qx::admin::ui
