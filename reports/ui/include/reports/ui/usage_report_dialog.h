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
#include "reports/report_definition.h"
#include "reports/session/report_session.h"
#include "reports/session/saved_definitions.h"
#include "reports/ui/preview_window.h"  // kPrintPreviewClass, the viewer-in-use test
#include "reports/ui/progress_window.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::reports {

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

class UsageReportDialog : public ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "300";

    // `recalled`: the definition chosen in SAVED_RPTS, or none (displayName empty).
    UsageReportDialog(app::windows::ConsoleSession& console, SavedDefinition recalled = {});

    void OnOpen(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int id, ui::Notify code) override;
    void OnPaint(ui::Dialog& dialog, ui::Canvas& canvas) override;
    bool OnDrawItem(ui::Dialog& dialog, ui::Canvas& canvas, const ui::ListItemDraw& item) override;
    void OnDestroy(ui::Dialog& dialog) override;

    // What the dialog shows now (the date range as the edits last set it).
    DefinitionValues Values(const ui::Dialog& dialog) const;
    // The license and user items of the lists with their selections.
    ReportItems Items(const ui::Dialog& dialog) const;
    const ProgressState& Progress() const { return progress_; }

private:
    void Show(ui::Dialog& dialog, const DefinitionValues& values);
    void FillLists(ui::Dialog& dialog, const DefinitionValues& values);
    void ChooseType(ui::Dialog& dialog, int id);
    void ChooseSort(ui::Dialog& dialog, int id);
    void ChooseDateRange(ui::Dialog& dialog, bool past);
    void Toggle(ui::Dialog& dialog, int id);
    void ListChanged(ui::Dialog& dialog, int listId, int allId);
    void LeaveDate(ui::Dialog& dialog, int id);
    void Ok(ui::Dialog& dialog);
    void Save(ui::Dialog& dialog);
    void Help(ui::Dialog& dialog);
    int TypeNumber(const ui::Dialog& dialog) const;

    app::windows::ConsoleSession& console_;
    SavedDefinition recalled_;
    ReportSession session_;
    ProgressState progress_;
    app::helpers::MemoryBlocks blocks_;
    app::helpers::LargeItemListControl users_;
    std::time_t start_ = 0, end_ = 0;  // the date range, 0 = open
    bool closing_ = false;             // Cancel: leaving the date edits raises no message
};

}  // namespace qx::reports
