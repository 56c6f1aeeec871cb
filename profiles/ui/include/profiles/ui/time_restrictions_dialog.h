// LP_TIME_R: the restricted hours of the week of the current profile (OPTIONS bytes 100-120),
// drawn as a grid straight onto the dialog — seven day columns, 24 hour rows, restricted
// cells red — and toggled cell by cell with the left mouse button. OK writes the bitmap back;
// Cancel leaves it as it was.
#pragma once

#include <array>
#include <cstdint>

#include "profiles/profile_options.h"
#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kTimeRestrictionsHelp = 199;
inline constexpr unsigned kTimeRestrictionsHelpContext = 145;

// The grid's geometry in pixels: 80 × 13 cells on a screen of 120 or more pixels per inch
// across, else 60 × 11; the columns start at x = 55, the rows at y = 50.
struct TimeGrid {
    int columnWidth = 60;
    int rowHeight = 11;
    static constexpr int kLeft = 55;
    static constexpr int kTop = 50;
    static constexpr int kDayNameY = 38;
    static constexpr int kLeftLabelX = 20;

    static TimeGrid ForScreen(int pixelsPerInchX);
    // The bit of the cell under a point, or -1 outside the grid.
    int BitAt(::qx::ui::Point at) const;
};

class TimeRestrictionsDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "LP_TIME_R";

    TimeRestrictionsDialog(Session& session, const std::string& profile)
        : session_(session), profile_(profile) {}

    const ProfileOptions& working() const { return working_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    void OnPaint(::qx::ui::Dialog& dialog, ::qx::ui::Canvas& canvas) override;
    void OnMouseDown(::qx::ui::Dialog& dialog, ::qx::ui::Point at,
                     ::qx::ui::MouseButton button) override;

private:
    void Save();

    Session& session_;
    std::string profile_;
    ProfileOptions working_{};  // only bytes 100-120 are used
    TimeGrid grid_;
};

// The editor's "&Time Restrictions": LP_TIME_R for the profile.
void EditTimeRestrictions(Session& session, ::qx::ui::Dialog& owner, const std::string& profile);

}  // namespace qx::profiles::ui
