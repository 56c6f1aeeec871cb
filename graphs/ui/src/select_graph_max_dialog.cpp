/*
 * Lets the user type a new graph maximum and keeps the accepted number in maximum_.
 * ParseGraphMaximum takes digits with spaces around them and brings the number into the range 1 to
 * kLargestGraphMaximum. Text it rejects leaves the dialog open, so a result of 1 means that
 * maximum_ holds a checked value.
 */
#include "graphs/ui/select_graph_max_dialog.h"

#include <algorithm>
#include <cctype>

#include "graphs/history_texts.h"
#include "graphs/ui/select_history_license_dialog.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {

std::optional<uint16_t> ParseGraphMaximum(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Empty or blank text is no number; inner spaces fail at the digit test, so "12 3" is refused
    // too.
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    long value = 0;
    for (size_t i = first; i <= last; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        // Holding the value at one above the limit keeps long digit strings from overflowing; the
        // final clamp then brings it down to the limit, and raises 0 to 1.
        value = std::min<long>(value * 10 + (text[i] - '0'), kLargestGraphMaximum + 1);
    }
    return static_cast<uint16_t>(std::clamp<long>(value, 1, kLargestGraphMaximum));
}

SelectGraphMaxDialog::SelectGraphMaxDialog(uint16_t current, std::string caption)
    : maximum_(current), caption_(std::move(caption)) {}

void SelectGraphMaxDialog::OnOpen(::qx::ui::Dialog& dialog) {
    dialog.SetText(kGraphMaximumEdit, std::to_string(maximum_));
    dialog.SetFocus(kGraphMaximumEdit);
}

void SelectGraphMaxDialog::OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) {
    if (code != ::qx::ui::Notify::Clicked) return;
    switch (id) {
        case 1: {
            const auto maximum = ParseGraphMaximum(dialog.Text(kGraphMaximumEdit));
            if (!maximum) {
                dialog.MessageBox(kGraphMaximumNotANumberText, caption_,
                                  ::qx::ui::MessageIcon::Error);
                dialog.SetFocus(kGraphMaximumEdit);
                return;
            }
            maximum_ = *maximum;
            dialog.End(1);
            break;
        }
        case 2: dialog.End(2); break;
        case kHistoryHelp:
            if (!dialog.System().ShowHelp("QUORUMIX.HLP", kHistoryHelpContext))
                dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE), caption_,
                                  ::qx::ui::MessageIcon::Error);
            break;
        default: break;
    }
}

}  // namespace qx::graphs::ui
