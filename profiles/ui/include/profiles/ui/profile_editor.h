// The profile editor: the tabbed dialog in which one license profile is changed — its limits,
// global status, passwords, notes, costs, options and tracked files and groups. Every field is
// written when it is left and every button acts at once; closing stores the options and, when
// anything counted a profile change, asks the metering server to reload its profiles.
// Template 2100 (10-point) on a large display, else 2101 (8-point), each with nine pages.
#pragma once

#include <string>

#include "profiles/options_page.h"
#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr const char* kEditorLargeTemplate = "2100";
inline constexpr const char* kEditorTemplate = "2101";

// The pages, in tab order (pages from 1), and the page templates they stand for.
enum EditorPage : int {
    kPageDosWindows = 1,    // 2109
    kPageLocalWindows = 2,  // 2114
    kPageMacintosh = 3,     // 2108
    kPageOs2 = 4,           // 2112
    kPageFilesTracked = 5,  // 2111
    kPageGroups = 6,        // 2110
    kPageSuiteTime = 7,     // 2115
    kPageNotesCosts = 8,    // 2113
    kPageGlobal = 9,        // 2104
};

// The controls on the frame.
inline constexpr int kGlobalLicense = 801;
inline constexpr int kMaximumEdit = 802;
inline constexpr int kMinimumEdit = 803;
inline constexpr int kQueueHoldEdit = 804;
inline constexpr int kBlockLicense = 6102;
inline constexpr int kDoNotAlert = 6501;
inline constexpr int kAllowOverflow = 6103;
inline constexpr int kAlertLevelEdit = 6104;
inline constexpr int kPasswordButton = 5108;
inline constexpr int kActiveUsers = 5105;
inline constexpr int kQueuedUsers = 5106;
inline constexpr int kMessageToAll = 5107;
inline constexpr int kEditorHelp = 5100;
inline constexpr int kEditorOk = 420;
// The file and group pages.
inline constexpr int kDosWindowsList = 120, kDosWindowsAdd = 121, kDosWindowsDel = 122;
inline constexpr int kLocalWindowsList = 4120, kLocalWindowsAdd = 4121, kLocalWindowsDel = 4122;
inline constexpr int kMacintoshList = 130, kMacintoshAdd = 131, kMacintoshDel = 132;
inline constexpr int kOs2GuiList = 140, kOs2GuiAdd = 141, kOs2GuiDel = 142;
inline constexpr int kOs2CommandList = 150, kOs2CommandAdd = 151, kOs2CommandDel = 152;
inline constexpr int kTrackedList = 220, kTrackedAdd = 221, kTrackedDel = 222;
inline constexpr int kGroupsList = 200, kGroupsAdd = 201, kGroupsDel = 202;
// Suite and time restrictions.
inline constexpr int kSuiteOption = 6714;
inline constexpr int kSuiteMemberRadio =
    6555;  // "A Single Application / Suite is License Profile:"
inline constexpr int kSuiteOfApplicationsRadio = 6556;
inline constexpr int kSuiteCombo = 6576;
inline constexpr int kTimeRestrictions = 6505;
// Notes and costs.
inline constexpr int kNote1Edit = 815;
inline constexpr int kNote2Edit = 816;
inline constexpr int kOwnedSame = 3333;
inline constexpr int kOwnedDifferent = 3334;
inline constexpr int kOwnedEdit = 3232;
inline constexpr int kCostEdit = 3321;
// Global license sharing.
inline constexpr int kEarlyRequest = 6101;
inline constexpr int kEarlyRequestEdit = 6105;
inline constexpr int kGlobalPasswordButton = 5381;

// The first character of a field the closing editor must not write.
inline constexpr char kClosingMarker = '\x01';

// Runs the editor for work.currentProfile, owned by `owner`; returns when it closes.
void RunProfileEditor(Session& session, RegistryState& work, ::qx::ui::Dialog& owner);

class ProfileEditorDialog : public ::qx::ui::DialogProcedure {
public:
    ProfileEditorDialog(Session& session, RegistryState& work) : session_(session), work_(work) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    void OnEscape(::qx::ui::Dialog& dialog) override;
    void OnDestroy(::qx::ui::Dialog& dialog) override;

private:
    const std::string& profile() const { return work_.currentProfile; }
    void FillFields(::qx::ui::Dialog& dialog);
    void ShowOptions(::qx::ui::Dialog& dialog);
    OptionsChoices Choices(const ::qx::ui::Dialog& dialog) const;
    void LeaveLimit(::qx::ui::Dialog& dialog, int id);
    void LeaveNote(::qx::ui::Dialog& dialog, int id);
    void LeaveOptionNumber(::qx::ui::Dialog& dialog, int id);
    void ToggleGlobal(::qx::ui::Dialog& dialog);
    void EnableLimits(::qx::ui::Dialog& dialog, bool enabled);
    void ClickSuiteRadio(::qx::ui::Dialog& dialog, int id);
    void ClickOwnedRadio(::qx::ui::Dialog& dialog, int id);
    bool FileOrGroupButton(::qx::ui::Dialog& dialog, int id);

    Session& session_;
    RegistryState& work_;
    bool firstInitDone_ = false;
    // The maximum was written during this visit (SaveProfileOptions lets it stand).
    bool maximumWritten_ = false;
};

}  // namespace qx::profiles::ui
