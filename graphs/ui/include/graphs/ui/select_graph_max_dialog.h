// SELECT_GRAPH_MAX: "&Change Graphing Maximum" of the history graph. Shows the current
// GraphMaximum in edit 802; OK takes the edit as a whole number (0 becomes 1, above 1000
// becomes 1000) and refuses, with its message and the dialog still open, a text that is not
// one; Help opens QUORUMIX.HLP at context 122.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::graphs::ui {

inline constexpr uint16_t kLargestGraphMaximum = 1000;

// The maximum an edit's text asks for: digits (blanks around them allowed), 0 as 1, above 1000
// as 1000; nothing for any other text.
std::optional<uint16_t> ParseGraphMaximum(const std::string& text);

class SelectGraphMaxDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "SELECT_GRAPH_MAX";
    SelectGraphMaxDialog(uint16_t current, std::string caption);

    // After OK: the new maximum; after Cancel the current one.
    uint16_t Maximum() const { return maximum_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    uint16_t maximum_;
    std::string caption_;
};

}  // namespace qx::graphs::ui
