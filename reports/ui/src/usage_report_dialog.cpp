#include "reports/ui/usage_report_dialog.h"

#include <cstdlib>

#include "console/helpers/list_fillers.h"
#include "reports/report_dates.h"
#include "reports/ui/print_preview.h"
#include "reports/ui/save_definition_dialog.h"
#include "reports/ui/usage_report_run.h"
#include "strings/string_table.h"
#include "ui/list_model.h"
#include "ui/window_system.h"

namespace qx::reports::ui {
namespace {

// The type buttons by type number 1..5.
constexpr int kTypeButtons[5] = {kDefLicenseSummary, kDefDetail, kDefLicenseByUser, kDefPerUser,
                                 kDefSavings};
// Toggle keeps at least one of these four checked.
constexpr int kAccessBoxes[4] = {kDefNormal, kDefQueued, kDefRejected, kDefPurged};

void CheckOnly(::qx::ui::Dialog& d, const int* ids, int count, int chosen) {
    for (int i = 0; i < count; ++i) d.SetCheck(ids[i], ids[i] == chosen);
}

void EnableSort(::qx::ui::Dialog& d, bool on) {
    for (int i = 0; i < 6; ++i) d.Enable(kDefSortName + i, on);
}

// The list item's object ID: the last eight characters of its hidden data.
uint32_t ItemId(const std::string& text) {
    // The tail is read as hexadecimal: a text ending in "0000002A" gives 42. A text shorter than
    // eight characters gives 0, which also keeps the subtraction from wrapping round.
    return text.size() >= 8 ? static_cast<uint32_t>(
                                  std::strtoul(text.substr(text.size() - 8).c_str(), nullptr, 16))
                            : 0;
}

std::string Visible(const std::string& text) {
    return std::string(::qx::ui::ListModel::VisiblePart(text));
}

}  // namespace

// Type 1 and numbers outside 1..5 share the default icon, so a name is returned for any input.
const char* ReportTypeIcon(int typeNumber) {
    switch (typeNumber) {
        case 2: return "LicenseSortDetail";
        case 3: return "UserSortSummary";
        case 4: return "UserSortDetail";
        case 5: return "SavingsSummary";
        default: return "LicenseSortSummary";
    }
}

UsageReportDialog::UsageReportDialog(console::ConsoleSession& console,
                                     session::SavedDefinition recalled)
    : console_(console),
      recalled_(std::move(recalled)),
      session_(console.context(), console.currentLogChoice),
      // The user list orders its items by case-sensitive comparison of the item texts.
      users_(blocks_, [](std::string_view a, std::string_view b) { return a.compare(b); }) {}

void UsageReportDialog::OnOpen(::qx::ui::Dialog& d) {
    const state::AppState& state = console_.state();
    {
        ::qx::ui::HourglassCursor hourglass(d.System());
        std::vector<std::string> files;
        session_.ListLogFiles(LogListForm::Order, &files);
        for (const std::string& line : files) d.AddItem(kDefLogFiles, line);
    }
    if (d.ItemCount(kDefLogFiles) == 0) {
        d.MessageBox(res::LoadText(res::IDS_NO_METER_LOG_FILES_FOUND), state.Caption,
                     ::qx::ui::MessageIcon::Warning);
        if (console_.mainWindow()) console_.mainWindow()->Activate();
        d.End(2);
        return;
    }
    users_.Install(d, kDefUsers);
    // One tab stop at the lists' full width: only the names before the tab show.
    for (int list : {kDefLicenses, kDefUsers})
        d.SetTabStops(list, {d.PixelsToUnitsX(d.ControlPixelSize(list).width)});

    DefinitionValues values;
    if (recalled_.displayName.empty()) {
        d.SetCaption(res::LoadText(res::IDS_DEFINE_USAGE_REPORT) + std::string(" [") +
                     state.ServerName + "]");
    } else {
        values =
            session::RecallDefinition(console_.context(), recalled_, ::qx::ui::WindowSystem::Now());
        d.SetCaption(recalled_.displayName + " [" + state.ServerName + "]");
    }
    Show(d, values);
    FillLists(d, values);
    d.Invalidate();
}

void UsageReportDialog::Show(::qx::ui::Dialog& d, const DefinitionValues& v) {
    d.SetCheck(kDefMonthFirst, !v.dayFirst);
    d.SetCheck(kDefDayFirst, v.dayFirst);
    start_ = v.start;
    end_ = v.end;
    d.SetText(kDefStartDate, v.startText);
    d.SetText(kDefEndDate, v.endText);
    d.SetCheck(kDefComma, v.commaDelimited);
    d.SetCheck(kDefText, !v.commaDelimited);
    d.SetCheck(kDefAllLicenses, v.allLicenses);
    d.SetCheck(kDefAllUsers, v.allUsers);
    d.SetCheck(kDefNormal, v.normalAccess);
    d.SetCheck(kDefQueued, v.queuedAccess);
    d.SetCheck(kDefRejected, v.rejectedAccess);
    d.SetCheck(kDefPurged, v.purgedAccess);
    d.SetCheck(kDefPreview, v.preview);
    d.Enable(kDefOutputName, !v.preview);
    const int type = static_cast<int>(v.type);
    CheckOnly(d, kTypeButtons, 5, kTypeButtons[type - 1]);
    d.SetText(kDefLines, v.linesPerPage);
    d.SetText(kDefOutputName, v.outputName);
    d.SetCheck(kDefPast, v.reportForPast);
    d.SetCheck(kDefRange, !v.reportForPast);
    d.SetText(kDefPastDays, v.pastDays);
    d.Enable(kDefPastDays, v.reportForPast);
    d.Enable(kDefStartDate, !v.reportForPast);
    d.Enable(kDefEndDate, !v.reportForPast);
    // The sort buttons as kept; "Name" alone unless exactly one is set.
    const int sort = static_cast<int>(SortKeyOfButtons(v.sortButtons));
    for (int i = 0; i < 6; ++i) d.SetCheck(kDefSortName + i, i == sort);
    EnableSort(d, v.type != ReportType::Detail);
}

void UsageReportDialog::FillLists(::qx::ui::Dialog& d, const DefinitionValues& v) {
    net::ConsoleContext& context = console_.context();
    const bool recalled = !recalled_.displayName.empty();
    console::helpers::FillReportProfileList(context, {d, kDefLicenses},
                                            recalled && !v.allLicenses ? recalled_.objectName : "");
    console::helpers::FillUserList(context, {d, kDefUsers},
                                   recalled && !v.allUsers ? recalled_.objectName : "");
}

int UsageReportDialog::TypeNumber(const ::qx::ui::Dialog& d) const {
    for (int i = 0; i < 5; ++i)
        if (d.IsChecked(kTypeButtons[i])) return i + 1;
    return 1;
}

void UsageReportDialog::ChooseType(::qx::ui::Dialog& d, int id) {
    CheckOnly(d, kTypeButtons, 5, id);
    EnableSort(d, id != kDefDetail);
    d.Invalidate();  // the report-type icon
}

void UsageReportDialog::ChooseSort(::qx::ui::Dialog& d, int id) {
    for (int i = 0; i < 6; ++i) d.SetCheck(kDefSortName + i, kDefSortName + i == id);
}

void UsageReportDialog::ChooseDateRange(::qx::ui::Dialog& d, bool past) {
    d.SetCheck(kDefPast, past);
    d.SetCheck(kDefRange, !past);
    d.Enable(kDefPastDays, past);
    d.Enable(kDefStartDate, !past);
    d.Enable(kDefEndDate, !past);
}

void UsageReportDialog::Toggle(::qx::ui::Dialog& d, int id) {
    const bool on = !d.IsChecked(id);
    d.SetCheck(id, on);
    switch (id) {
        case kDefPreview: d.Enable(kDefOutputName, !on); break;
        case kDefAllUsers:
        case kDefAllLicenses: {
            const int list = id == kDefAllUsers ? kDefUsers : kDefLicenses;
            if (on)
                d.SetItemSelected(list, -1, false);
            else if (d.SelectedCount(list) == 0)
                d.SetCheck(id, true);
            break;
        }
        default: {
            bool any = false;
            for (int box : kAccessBoxes) any |= d.IsChecked(box);
            if (!any) d.SetCheck(kDefNormal, true);
        }
    }
}

void UsageReportDialog::ListChanged(::qx::ui::Dialog& d, int listId, int allId) {
    d.SetCheck(allId, d.SelectedCount(listId) == 0);
}

void UsageReportDialog::LeaveDate(::qx::ui::Dialog& d, int id) {
    if (closing_ || d.Ended() || d.Focus() == 2) return;  // Cancel: no message
    const std::string text = d.Text(id);
    std::time_t& bound = id == kDefStartDate ? start_ : end_;
    if (text.empty()) {
        bound = 0;
        return;
    }
    ReportDate date;
    if (!ParseReportDate(text, d.IsChecked(kDefDayFirst), &date)) {
        d.MessageBox(res::LoadText(id == kDefStartDate ? res::IDS_START_DATE_NOT_COMPLETE
                                                       : res::IDS_END_DATE_NOT_COMPLETE),
                     console_.state().Caption, ::qx::ui::MessageIcon::Information);
        d.SetFocus(id);
        return;
    }
    bound = id == kDefStartDate ? RangeStart(date) : RangeEnd(date);
}

DefinitionValues UsageReportDialog::Values(const ::qx::ui::Dialog& d) const {
    DefinitionValues v;
    v.type = TypeOfNumber(TypeNumber(d));
    v.dayFirst = d.IsChecked(kDefDayFirst);
    v.start = start_;
    v.end = end_;
    v.startText = d.Text(kDefStartDate);
    v.endText = d.Text(kDefEndDate);
    v.normalAccess = d.IsChecked(kDefNormal);
    v.queuedAccess = d.IsChecked(kDefQueued);
    v.rejectedAccess = d.IsChecked(kDefRejected);
    v.purgedAccess = d.IsChecked(kDefPurged);
    v.commaDelimited = d.IsChecked(kDefComma);
    v.linesPerPage = d.Text(kDefLines);
    v.allLicenses = d.IsChecked(kDefAllLicenses);
    v.allUsers = d.IsChecked(kDefAllUsers);
    v.preview = d.IsChecked(kDefPreview);
    v.outputName = d.Text(kDefOutputName);
    v.reportForPast = d.IsChecked(kDefPast);
    v.pastDays = d.Text(kDefPastDays);
    for (int i = 0; i < 6; ++i) v.sortButtons[i] = d.IsChecked(kDefSortName + i);
    return v;
}

ReportItems UsageReportDialog::Items(const ::qx::ui::Dialog& d) const {
    ReportItems items;
    for (int i = 0; i < d.ItemCount(kDefLicenses); ++i) {
        const std::string text = d.ItemText(kDefLicenses, i);
        items.licenses.push_back(
            {Visible(text), ItemId(text), d.IsItemSelected(kDefLicenses, i), {}});
    }
    for (int i = 0; i < d.ItemCount(kDefUsers); ++i) {
        const std::string text = d.ItemText(kDefUsers, i);
        items.users.push_back(
            {Visible(text), ItemId(text), d.IsItemSelected(kDefUsers, i), false, {}});
    }
    return items;
}

void UsageReportDialog::Ok(::qx::ui::Dialog& d) {
    const state::AppState& state = console_.state();
    ::qx::ui::WindowSystem& system = d.System();
    const DefinitionValues values = Values(d);
    auto viewerInUse = [&] {
        if (!system.FindWindow(kPrintPreviewClass)) return false;
        d.MessageBox(res::LoadText(res::IDS_PRINT_VIEWER_CURRENTLY_USE), state.Caption,
                     ::qx::ui::MessageIcon::Error);
        return true;
    };
    if (values.preview && viewerInUse()) return;
    UsageReportRequest request;
    const std::time_t now = ::qx::ui::WindowSystem::Now();
    if (const int refused = DefinitionRunParams(values, now, &request.params)) {
        d.MessageBox(res::LoadText(refused), state.Caption, ::qx::ui::MessageIcon::Error);
        return;
    }
    request.params.definitionName = recalled_.displayName;
    request.params.serverName = state.ServerName;
    request.params.requestedBy = session_.RequestingUser();
    request.params.printDate = now;
    request.preview = values.preview;
    request.typedName = values.outputName;
    ReportItems items = Items(d);
    session_.SetCurrentChoice(console_.currentLogChoice);
    const UsageReportOutcome outcome =
        RunUsageReport(system, d.Id(), session_, progress_, items, request);
    if (outcome.outputFailed || outcome.result.status != 0 || outcome.result.cancelled) return;
    if (!outcome.result.printed) {
        d.MessageBox(res::LoadText(res::IDS_NOTHING_FOUND_TO_REPORT), state.Caption,
                     ::qx::ui::MessageIcon::Warning);
        return;
    }
    if (values.preview && !viewerInUse()) OpenPrintPreview(console_, outcome.hostPath);
}

void UsageReportDialog::Save(::qx::ui::Dialog& d) {
    SaveDefinitionDialog ask("", recalled_.displayName);
    if (d.RunChild(SaveDefinitionDialog::kTemplate, ask) != 1 || ask.Name().empty()) return;
    ::qx::ui::HourglassCursor hourglass(d.System());
    const DefinitionValues values = Values(d);
    std::vector<std::string> licenses, users;
    for (int i : d.SelectedIndexes(kDefLicenses))
        licenses.push_back(Visible(d.ItemText(kDefLicenses, i)));
    for (int i : d.SelectedIndexes(kDefUsers)) users.push_back(Visible(d.ItemText(kDefUsers, i)));
    session::SaveDefinition(console_.context(), ask.Name(), values, licenses, users,
                            ::qx::ui::WindowSystem::Now());
}

void UsageReportDialog::Help(::qx::ui::Dialog& d) {
    bool shown = false;
    {
        ::qx::ui::HourglassCursor hourglass(d.System());
        shown = d.System().ShowHelp("QUORUMIX.HLP", kUsageReportHelpContext);
    }
    if (!shown)
        d.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE), console_.state().Caption,
                     ::qx::ui::MessageIcon::Error);
}

void UsageReportDialog::OnCommand(::qx::ui::Dialog& d, int id, ::qx::ui::Notify code) {
    if (code == ::qx::ui::Notify::FocusLost) {
        if (id == kDefStartDate || id == kDefEndDate) LeaveDate(d, id);
        return;
    }
    if (code == ::qx::ui::Notify::SelectionChanged) {
        if (id == kDefLicenses) ListChanged(d, kDefLicenses, kDefAllLicenses);
        if (id == kDefUsers) ListChanged(d, kDefUsers, kDefAllUsers);
        return;
    }
    if (code != ::qx::ui::Notify::Clicked) return;
    switch (id) {
        case kDefDetail:
        case kDefLicenseSummary:
        case kDefPerUser:
        case kDefLicenseByUser:
        case kDefSavings: ChooseType(d, id); return;
        case kDefText:
        case kDefComma:
            d.SetCheck(kDefText, id == kDefText);
            d.SetCheck(kDefComma, id == kDefComma);
            return;
        case kDefMonthFirst:
        case kDefDayFirst:
            d.SetCheck(kDefMonthFirst, id == kDefMonthFirst);
            d.SetCheck(kDefDayFirst, id == kDefDayFirst);
            return;
        case kDefPast: ChooseDateRange(d, true); return;
        case kDefRange: ChooseDateRange(d, false); return;
        case kDefAllUsers:
        case kDefAllLicenses:
        case kDefNormal:
        case kDefQueued:
        case kDefRejected:
        case kDefPurged:
        case kDefPreview: Toggle(d, id); return;
        case kDefOk: Ok(d); return;
        case kDefSave: Save(d); return;
        case kDefHelp: Help(d); return;
        case 2:
            closing_ = true;
            d.End(2);
            return;
        default:
            if (id >= kDefSortName && id < kDefSortName + 6) ChooseSort(d, id);
    }
}

void UsageReportDialog::OnPaint(::qx::ui::Dialog& d, ::qx::ui::Canvas& canvas) {
    const auto& pictures = console_.pictures;
    const int x = pictures.pixelsPerInchX * 5500 / 1000;
    const int y = pictures.pixelsPerInchY * 2680 / 1000;
    canvas.DrawIcon(x, y, "GreyOut");
    canvas.DrawIcon(x, y, ReportTypeIcon(TypeNumber(d)));
}

bool UsageReportDialog::OnDrawItem(::qx::ui::Dialog&, ::qx::ui::Canvas& canvas,
                                   const ::qx::ui::ListItemDraw& item) {
    if (item.listId != kDefUsers) return false;
    console::helpers::DrawLargeItem(canvas, users_.Box(), item);
    return true;
}

void UsageReportDialog::OnDestroy(::qx::ui::Dialog&) { users_.Uninstall(); }

}  // namespace qx::reports::ui
