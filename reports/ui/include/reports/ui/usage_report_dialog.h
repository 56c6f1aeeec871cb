// "300" ("Define Usage Report", menu command 887, or a definition recalled from SAVED_RPTS):
// the tabbed report definition dialog. Its pages choose the report type (the type's icon is
// painted beside the pages), the access kinds, the sort key, the output, the dates and the
// users (a large-item list box) and licenses. OK checks the dates, runs the report in the
// progress window and shows the output in the print preview; Save keeps the definition on the
// server. The dialog stays open for further runs until Cancel.
#pragma once

#include <ctime>
#include <string>

#include "console/console_session.h"
#include "console/helpers/large_item_list.h"
#include "console/helpers/progress_window.h"
#include "reports/report_definition.h"
#include "reports/session/report_session.h"
#include "reports/session/saved_definitions.h"
#include "reports/ui/preview_window.h"  // kPrintPreviewClass, the viewer-in-use test
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::reports::ui {

// The controls of the definition dialog.
enum UsageReportControl : int {
    kDefDetail = 1504,
    kDefLicenseSummary = 1505,
    kDefPerUser = 1506,
    kDefLicenseByUser = 1507,
    kDefSavings = 1082,
    kDefNormal = 135,
    kDefQueued = 136,
    kDefRejected = 137,
    kDefPurged = 138,
    kDefSortName = 1200,  // … 1205 "Maximum"
    kDefText = 101,
    kDefComma = 102,
    kDefLines = 154,
    kDefOutputName = 703,
    kDefPreview = 542,
    kDefMonthFirst = 104,
    kDefDayFirst = 105,
    kDefPast = 783,
    kDefPastDays = 782,
    kDefRange = 1501,
    kDefStartDate = 150,
    kDefEndDate = 151,
    kDefAllUsers = 111,
    kDefUsers = 108,
    kDefAllLicenses = 115,
    kDefLicenses = 107,
    kDefOk = 420,
    kDefSave = 114,
    kDefHelp = 199,
    kDefLogFiles = 331,
    kDefSortList = 1301,
};
inline constexpr unsigned kUsageReportHelpContext = 121;

// The icon of a report type number (1..5).
const char* ReportTypeIcon(int typeNumber);

class UsageReportDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "300";

    // `recalled`: the definition chosen in SAVED_RPTS, or none (displayName empty).
    UsageReportDialog(console::ConsoleSession& console, session::SavedDefinition recalled = {});

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    void OnPaint(::qx::ui::Dialog& dialog, ::qx::ui::Canvas& canvas) override;
    bool OnDrawItem(::qx::ui::Dialog& dialog, ::qx::ui::Canvas& canvas,
                    const ::qx::ui::ListItemDraw& item) override;
    void OnDestroy(::qx::ui::Dialog& dialog) override;

    // What the dialog shows now (the date range as the edits last set it).
    DefinitionValues Values(const ::qx::ui::Dialog& dialog) const;
    // The license and user items of the lists with their selections.
    ReportItems Items(const ::qx::ui::Dialog& dialog) const;
    const console::helpers::ProgressState& Progress() const { return progress_; }

private:
    void Show(::qx::ui::Dialog& dialog, const DefinitionValues& values);
    void FillLists(::qx::ui::Dialog& dialog, const DefinitionValues& values);
    void ChooseType(::qx::ui::Dialog& dialog, int id);
    void ChooseSort(::qx::ui::Dialog& dialog, int id);
    void ChooseDateRange(::qx::ui::Dialog& dialog, bool past);
    void Toggle(::qx::ui::Dialog& dialog, int id);
    void ListChanged(::qx::ui::Dialog& dialog, int listId, int allId);
    void LeaveDate(::qx::ui::Dialog& dialog, int id);
    void Ok(::qx::ui::Dialog& dialog);
    void Save(::qx::ui::Dialog& dialog);
    void Help(::qx::ui::Dialog& dialog);
    int TypeNumber(const ::qx::ui::Dialog& dialog) const;

    console::ConsoleSession& console_;
    session::SavedDefinition recalled_;
    session::ReportSession session_;
    console::helpers::ProgressState progress_;
    console::helpers::MemoryBlocks blocks_;
    console::helpers::LargeItemListControl users_;
    std::time_t start_ = 0, end_ = 0;  // the date range, 0 = open
    bool closing_ = false;             // Cancel: leaving the date edits raises no message
};

}  // namespace qx::reports::ui
