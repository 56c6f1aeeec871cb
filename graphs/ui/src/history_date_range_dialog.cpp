/*
 * Lets the user choose the span of a history, either as a number of past days or as a start and an
 * end date. The radio buttons decide which edits are enabled and how typed dates are read. Dates
 * are checked as their edit loses the focus and kept in members, which OK then turns into a range.
 * A refused date sets a flag that the focus handler and OK share, so that one mistake brings one
 * message. The results are set just before the dialog ends with 1.
 */
#include "graphs/ui/history_date_range_dialog.h"

#include "admin/misc_items.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {

using ::qx::ui::Dialog;
using ::qx::ui::MessageIcon;
using ::qx::ui::Notify;

HistoryDateRangeDialog::HistoryDateRangeDialog(net::ConsoleContext& context) : context_(context) {}

void HistoryDateRangeDialog::OnOpen(Dialog& dialog) {
    ChooseMode(dialog, true);
    ChooseFormat(dialog, false);
    dialog.SetInt(kPastDaysEdit, admin::ReadMiscDays(context_, admin::MiscDaysField::History));
}

void HistoryDateRangeDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // The date edits report focus and text changes, not clicks, so they must be handled before the
    // test for Clicked below.
    if (id == kStartDateEdit || id == kEndDateEdit) {
        if (code == Notify::FocusLost) CheckDate(dialog, id);
        // A new keystroke makes the earlier refusal out of date, so the next OK checks the text
        // again.
        if (code == Notify::EditChanged) dateRefused_ = false;
        return;
    }
    if (code != Notify::Clicked) return;
    switch (id) {
        case kPastDaysRadio: ChooseMode(dialog, true); break;
        case kDateRangeRadio: ChooseMode(dialog, false); break;
        case kMonthFirstRadio: ChooseFormat(dialog, false); break;
        case kDayFirstRadio: ChooseFormat(dialog, true); break;
        case 1: Ok(dialog); break;
        case 2:
            // Cancel clears the days and the end, so no range is left for the caller to read.
            days_ = 0;
            end_ = 0;
            dialog.End(2);
            break;
        default: break;
    }
}

// Keeps the two radio buttons opposite and enables the edits of the chosen mode alone; the date
// format buttons belong to the date mode.
void HistoryDateRangeDialog::ChooseMode(Dialog& dialog, bool pastDays) {
    dialog.SetCheck(kPastDaysRadio, pastDays);
    dialog.SetCheck(kDateRangeRadio, !pastDays);
    dialog.Enable(kPastDaysEdit, pastDays);
    for (int id : {kMonthFirstRadio, kDayFirstRadio, kStartDateEdit, kEndDateEdit})
        dialog.Enable(id, !pastDays);
}

void HistoryDateRangeDialog::ChooseFormat(Dialog& dialog, bool dayFirst) {
    dialog.SetCheck(kMonthFirstRadio, !dayFirst);
    dialog.SetCheck(kDayFirstRadio, dayFirst);
}

// A date edit that loses the focus: an empty text unsets the date, an incomplete one keeps the
// focus with its message. Leaving it for Cancel checks nothing (the dialog is being left).
void HistoryDateRangeDialog::CheckDate(Dialog& dialog, int id) {
    if (dialog.Focus() == 2) return;
    const bool isEnd = id == kEndDateEdit;
    HistoryDate date;
    if (!ParseHistoryDate(dialog.Text(id), dialog.IsChecked(kDayFirstRadio), isEnd, &date)) {
        // Set before the message box and the focus change, so that an OK handled afterwards finds
        // the refusal.
        dateRefused_ = true;
        dialog.MessageBox(res::LoadText(isEnd ? res::IDS_END_DATE_NOT_COMPLETE
                                              : res::IDS_START_DATE_NOT_COMPLETE),
                          context_.state().Caption, MessageIcon::Information);
        dialog.SetFocus(id);
        return;
    }
    (isEnd ? endDate_ : start_) = date;
}

void HistoryDateRangeDialog::Ok(Dialog& dialog) {
    HistoryRangeChoice choice;
    if (dialog.IsChecked(kPastDaysRadio)) {
        choice = PastDaysChoice(dialog.Text(kPastDaysEdit), ::qx::ui::WindowSystem::Now());
        // The number of days is stored before the refusal is tested, so storeDays alone decides
        // whether it is written.
        if (choice.storeDays)
            admin::WriteMiscDays(context_, admin::MiscDaysField::History, choice.storedDays);
    } else {
        // The date being typed is checked as the focus leaves it (for a click on OK that has
        // happened already); its refusal, with its one message, ends the OK.
        if (!dateRefused_) dialog.SetFocus(1);
        // Moving the focus to OK may have run CheckDate in between, so the flag is tested anew
        // here.
        if (dateRefused_) {
            // Cleared so that the next OK moves the focus and checks again instead of ending on
            // the old refusal.
            dateRefused_ = false;
            return;
        }
        choice = DateRangeChoice(start_, endDate_);
    }
    // An empty refusal text means the choice is valid. Otherwise the dialog stays open and the
    // results keep their earlier values.
    if (!choice.refusal.empty()) {
        Refuse(dialog, choice.refusal);
        return;
    }
    days_ = choice.days;
    end_ = choice.end;
    dayFirst_ =
        DayFirstDates(dialog.IsChecked(kDayFirstRadio), res::LoadText(res::IDS_RESOURCE_LANGUAGE));
    dialog.End(1);
}

void HistoryDateRangeDialog::Refuse(Dialog& dialog, const std::string& text) {
    dialog.MessageBox(text, context_.state().Caption, MessageIcon::Error);
}

}  // namespace qx::graphs::ui
