/*
 * Edits the time zone held in the NLM grid: opening copies the grid into the controls, and OK
 * copies the controls back. The setting is either a predefined zone or a custom offset with a
 * direction, and ChooseKind switches between the two groups of controls. OK reads the grid again
 * before changing it, so what it writes back starts from the stored grid and not from the copy
 * read at opening. Cancel ends the dialog without writing.
 */
#include "admin/ui/time_zone_dialog.h"

#include "admin/server_options.h"
#include "admin/time_zone.h"
#include "dialog_help.h"
#include "net/window_hooks.h"
#include "strings/string_table.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

void TimeZoneDialog::OnOpen(Dialog& dialog) {
    dialog.SetCaption(
        res::FormatText(res::IDS_QUORUMIX_SERVER_TIMEZONE, context_.state().ServerName.c_str()));
    for (const PredefinedZone& zone : kPredefinedZones)
        dialog.AddItem(kZoneCombo, res::LoadText(zone.text));
    for (int line = 0; line < kCustomOffsetCount; ++line)
        dialog.AddItem(kOffsetCombo, CustomOffsetLine(line));
    dialog.SelectItem(kZoneCombo, 0);
    dialog.SelectItem(kOffsetCombo, 0);

    net::Segment grid{};
    ReadOrCreateNlmGrid(context_, grid);
    // With no zone set, both lists stay on their first line and ChooseKind is not called, so the
    // kind buttons keep the state they had.
    if (grid[kZoneSetOffset] == 0) {
        dialog.SetCheck(kBehindRadio, true);
        return;
    }
    // Only the value 1 means predefined. The index byte is shared by both kinds, so this decides
    // which list it refers to.
    const bool predefined = grid[kZonePredefinedOffset] == 1;
    if (predefined) {
        // The direction is set although it is not used yet, so a later switch to a custom offset
        // finds one chosen.
        dialog.SetCheck(kBehindRadio, true);
        dialog.SelectItem(kZoneCombo, grid[kZoneIndexOffset]);
    } else {
        const bool ahead = grid[kZoneAheadOffset] != 0;
        dialog.SetCheck(kAheadRadio, ahead);
        dialog.SetCheck(kBehindRadio, !ahead);
        dialog.SelectItem(kOffsetCombo, grid[kZoneIndexOffset]);
    }
    ChooseKind(dialog, predefined);
}

void TimeZoneDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    switch (id) {
        case kPredefinedRadio: ChooseKind(dialog, true); break;
        case kCustomRadio: ChooseKind(dialog, false); break;
        case kAheadRadio:
        case kBehindRadio:
            dialog.SetCheck(kAheadRadio, id == kAheadRadio);
            dialog.SetCheck(kBehindRadio, id == kBehindRadio);
            break;
        case kHelpButton: ShowDialogHelp(dialog, context_, kTimeZoneHelpContext); break;
        case 1: Ok(dialog); break;
        case 2: dialog.End(2); break;
        default: break;
    }
}

void TimeZoneDialog::ChooseKind(Dialog& dialog, bool predefined) {
    dialog.SetCheck(kPredefinedRadio, predefined);
    dialog.SetCheck(kCustomRadio, !predefined);
    dialog.Enable(kZoneCombo, predefined);
    dialog.Enable(kOffsetCombo, !predefined);
    dialog.Enable(kAheadRadio, !predefined);
    dialog.Enable(kBehindRadio, !predefined);
}

void TimeZoneDialog::Ok(Dialog& dialog) {
    {
        net::HourglassScope hourglass(context_.hooks());
        net::Segment grid{};
        ReadNlmGrid(context_, grid);
        if (dialog.IsChecked(kPredefinedRadio)) {
            SetPredefinedZone(grid, std::max(0, dialog.SelectedIndex(kZoneCombo)));
        } else {
            SetCustomZone(grid, std::max(0, dialog.SelectedIndex(kOffsetCombo)),
                          dialog.IsChecked(kAheadRadio));
        }
        WriteNlmGrid(context_, grid);
    }
    dialog.End(1);
}

}  // namespace qx::admin::ui
