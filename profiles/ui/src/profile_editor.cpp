#include "profiles/ui/profile_editor.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "net/nlm_channel.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_notes.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"
#include "profiles/ui/active_users_dialog.h"
#include "profiles/ui/global_password_dialog.h"
#include "profiles/ui/license_password_dialog.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/message_to_all.h"
#include "profiles/ui/profile_window_texts.h"
#include "profiles/ui/time_restrictions_dialog.h"
#include "profiles/ui/tracked_lists.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;
using ::qx::ui::MessageButtons;
using ::qx::ui::MessageIcon;
using ::qx::ui::Notify;

// The note limits are set on the edit controls in FillFields; LeaveNote passes the text on without
// a length check of its own.
constexpr int kNote1Limit = 119;
constexpr int kNote2Limit = 127;
constexpr unsigned kHelpContents = 0;

// The file lists of the pages: list, "&Add", "&Del" and the kind of file they hold.
struct FilePage {
    int list, add, del;
    FileKind kind;
};
// FillFields and FileOrGroupButton both walk this table, so one row is enough to have a list
// filled and its two buttons answered.
constexpr FilePage kFilePages[] = {
    {kDosWindowsList, kDosWindowsAdd, kDosWindowsDel, FileKind::DosWindows},
    {kLocalWindowsList, kLocalWindowsAdd, kLocalWindowsDel, FileKind::LocalWindows},
    {kMacintoshList, kMacintoshAdd, kMacintoshDel, FileKind::Macintosh},
    {kOs2GuiList, kOs2GuiAdd, kOs2GuiDel, FileKind::Os2Gui},
    {kOs2CommandList, kOs2CommandAdd, kOs2CommandDel, FileKind::Os2Command},
    {kTrackedList, kTrackedAdd, kTrackedDel, FileKind::Tracked},
};

const char* FieldName(int id) {
    switch (id) {
        case kMaximumEdit: return kMaximumFieldName;
        case kMinimumEdit: return kMinimumFieldName;
        case kOwnedEdit: return kOwnedFieldName;
        case kCostEdit: return kCostFieldName;
        default: return kQueueHoldFieldName;
    }
}

// The value of a field of digits in 32-bit arithmetic (a longer number counts as out of range).
long long FieldValue(const std::string& digits) {
    // Ten digits, at most 9999999999, still fit a long long. An eleven-digit text such as
    // 12345678901 is not parsed and yields 4294967295. An empty text yields 0.
    return digits.size() > 10 ? 0xFFFFFFFFLL : std::strtoll(digits.c_str(), nullptr, 10);
}

// A number field that fails its check: the message, captioned with the field's name, and the
// focus back in the field.
void Refuse(Dialog& dialog, int id, const char* message) {
    dialog.MessageBox(message, FieldName(id), MessageIcon::Error);
    dialog.SetFocus(id);
}

// The checks every number field makes when it is left: some text (unless `emptyIsZero`), and
// digits only, with a beep for each other character. Answers the value, or nullopt when the
// field was refused or the closing editor marked it.
std::optional<long long> NumberLeft(Dialog& dialog, int id, bool emptyIsZero) {
    const std::string text = dialog.Text(id);
    if (text.empty()) {
        if (emptyIsZero) return 0;
        Refuse(dialog, id, kValueRequiredText);
        return std::nullopt;
    }
    if (text[0] == kClosingMarker) return std::nullopt;
    bool foreign = false;
    for (unsigned char ch : text)
        if (!std::isdigit(ch)) {
            dialog.System().Beep();
            foreign = true;
        }
    if (foreign) {
        Refuse(dialog, id, kDigitsOnlyText);
        return std::nullopt;
    }
    return FieldValue(text);
}

}  // namespace

void RunProfileEditor(Session& session, RegistryState& work, Dialog& owner) {
    ProfileEditorDialog editor(session, work);
    // The editor object is a local of this function, so it must not be used once RunChild has
    // returned. The display size selects the template only; the same class serves both.
    owner.RunChild(session.pictures.largeDisplay ? kEditorLargeTemplate : kEditorTemplate, editor);
}

void ProfileEditorDialog::OnOpen(Dialog& dialog) {
    dialog.ShowPage(kPageDosWindows);
    net::ConsoleContext& c = session_.context();
    c.hooks().SetHourglass(true);
    FillFields(dialog);
    ShowOptions(dialog);
    if (c.state().IsNT)
        for (int page : {kPageMacintosh, kPageOs2}) {
            dialog.SetPageTitle(page, "");
            dialog.EnablePage(page, false);
        }
    c.hooks().SetHourglass(false);
    firstInitDone_ = true;
}

void ProfileEditorDialog::FillFields(Dialog& dialog) {
    net::ConsoleContext& c = session_.context();
    const std::string& name = profile();
    char caption[160];
    std::snprintf(caption, sizeof caption, kEditorCaptionText, name.c_str());
    dialog.SetCaption(caption);

    const bool global = IsGlobalProfile(c, name);
    dialog.SetCheck(kGlobalLicense, global);
    dialog.Enable(kGlobalPasswordButton, global);
    dialog.SetInt(kMaximumEdit, GetProfileMaximum(c, name));
    if (const uint16_t setAside = GetSetAsideMaximum(c, name); setAside != 0) {
        dialog.SetInt(kMaximumEdit, setAside);
        EnableLimits(dialog, false);
    }
    if (global) {
        dialog.SetInt(kMinimumEdit, GetProfileMinimum(c, name));
    } else {
        dialog.SetText(kMinimumEdit, kNotApplicableText);
        dialog.Enable(kMinimumEdit, false);
    }
    dialog.SetInt(kQueueHoldEdit, GetQueueHoldTime(c, name));
    dialog.SetLimit(kNote1Edit, kNote1Limit);
    dialog.SetLimit(kNote2Edit, kNote2Limit);
    dialog.SetText(kNote1Edit, GetProfileNote(c, name, 1));
    dialog.SetText(kNote2Edit, GetProfileNote(c, name, 2));

    for (const FilePage& page : kFilePages)
        FillFileList(session_, dialog, page.list, name, page.kind);
    FillGroupList(session_, dialog, kGroupsList, name);

    if (CreateProfileProperty(c, name, kDepthOutProperty) == 0)
        WriteProfileSegment(c, name, kDepthOutProperty, 1, net::Segment{}, net::kLastSegment);
}

void ProfileEditorDialog::ShowOptions(Dialog& dialog) {
    const LoadedOptions loaded = LoadProfileOptions(session_.context(), profile());
    const ProfileOptions& o = loaded.options;
    if (loaded.created) {
        dialog.Enable(kAlertLevelEdit, false);
        dialog.Enable(kEarlyRequestEdit, false);
        if (!loaded.global) dialog.Enable(kEarlyRequest, false);
    } else {
        dialog.SetCheck(kBlockLicense, o.BlockedMaximum() != 0);
        if (o.OverflowAlertLevel() != 0) {
            dialog.SetCheck(kAllowOverflow, true);
            dialog.SetInt(kAlertLevelEdit, o.OverflowAlertLevel());
        } else {
            dialog.Enable(kAlertLevelEdit, false);
        }
        if (loaded.global) {
            dialog.Enable(kEarlyRequest, true);
            if (o.EarlyRequest() != 0) {
                dialog.SetCheck(kEarlyRequest, true);
                dialog.SetInt(kEarlyRequestEdit, o.EarlyRequest());
            } else {
                dialog.Enable(kEarlyRequestEdit, false);
            }
        } else {
            dialog.Enable(kEarlyRequest, false);
            dialog.Enable(kEarlyRequestEdit, false);
        }
        dialog.SetCheck(kDoNotAlert, o.DoNotAlert());
    }

    const bool different = !o.OwnedSameAsMaximum();
    dialog.SetCheck(kOwnedDifferent, different);
    dialog.SetCheck(kOwnedSame, !different);
    // Shown as the unsigned number the cost-savings report reads.
    if (different) dialog.SetInt(kOwnedEdit, static_cast<uint16_t>(o.LicensesOwned()));
    dialog.Enable(kOwnedEdit, different);
    dialog.SetInt(kCostEdit, o.CostPerLicense());

    dialog.SetCheck(kSuiteOption, false);
    for (int id : {kSuiteMemberRadio, kSuiteOfApplicationsRadio, kSuiteCombo})
        dialog.Enable(id, false);
    dialog.ResetList(kSuiteCombo);
    for (const std::string& suite : ListSuiteProfiles(session_.context()))
        dialog.AddItem(kSuiteCombo, suite);
    const uint32_t suite = o.Suite();
    if (suite == kSuiteNone) return;
    dialog.SetCheck(kSuiteOption, true);
    dialog.Enable(kSuiteMemberRadio, true);
    dialog.Enable(kSuiteOfApplicationsRadio, true);
    if (suite == profiles::kSuiteOfApplications) {
        dialog.SetCheck(kSuiteOfApplicationsRadio, true);
        return;
    }
    dialog.SetCheck(kSuiteMemberRadio, true);
    dialog.Enable(kSuiteCombo, true);
    if (loaded.suiteName)
        dialog.SelectItem(kSuiteCombo, dialog.FindExact(kSuiteCombo, -1, *loaded.suiteName));
}

OptionsChoices ProfileEditorDialog::Choices(const Dialog& dialog) const {
    OptionsChoices choices;
    choices.blocked = dialog.IsChecked(kBlockLicense);
    choices.overflow = dialog.IsChecked(kAllowOverflow);
    choices.alertLevel = dialog.Text(kAlertLevelEdit);
    choices.earlyRequest = dialog.IsChecked(kEarlyRequest);
    choices.earlyUsers = dialog.Text(kEarlyRequestEdit);
    choices.doNotAlert = dialog.IsChecked(kDoNotAlert);
    choices.ownedSameAsMaximum = dialog.IsChecked(kOwnedSame);
    choices.owned = dialog.Text(kOwnedEdit);
    choices.cost = dialog.Text(kCostEdit);
    choices.suiteOption = dialog.IsChecked(kSuiteOption);
    choices.suiteOfApplications = dialog.IsChecked(kSuiteOfApplicationsRadio);
    const int chosen = dialog.SelectedIndex(kSuiteCombo);
    if (chosen >= 0) choices.suiteMember = dialog.ItemText(kSuiteCombo, chosen);
    choices.maximumWritten = maximumWritten_;
    return choices;
}

void ProfileEditorDialog::EnableLimits(Dialog& dialog, bool enabled) {
    dialog.Enable(kMaximumEdit, enabled);
    // The minimum is a global license's only; it stays disabled ("n/a") otherwise.
    dialog.Enable(kMinimumEdit, enabled && dialog.IsChecked(kGlobalLicense));
    // The global box is locked together with the limits, so the kind of license cannot be switched
    // while they are disabled.
    dialog.Enable(kQueueHoldEdit, enabled);
    dialog.Enable(kGlobalLicense, enabled);
}

void ProfileEditorDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code == Notify::FocusLost) {
        if (id == kMaximumEdit || id == kMinimumEdit || id == kQueueHoldEdit)
            LeaveLimit(dialog, id);
        else if (id == kNote1Edit || id == kNote2Edit)
            LeaveNote(dialog, id);
        else if (id == kOwnedEdit || id == kCostEdit)
            LeaveOptionNumber(dialog, id);
        return;
    }
    if (code != Notify::Clicked) return;
    if (FileOrGroupButton(dialog, id)) return;
    switch (id) {
        case kGlobalLicense: ToggleGlobal(dialog); return;
        case kBlockLicense: EnableLimits(dialog, !dialog.IsChecked(kBlockLicense)); return;
        case kDoNotAlert: return;
        case kAllowOverflow: {
            const bool on = dialog.IsChecked(kAllowOverflow);
            dialog.Enable(kAlertLevelEdit, on);
            if (on && dialog.Text(kAlertLevelEdit).empty()) {
                const uint16_t setAside = GetSetAsideMaximum(session_.context(), profile());
                dialog.SetInt(
                    kAlertLevelEdit,
                    setAside != 0 ? setAside : GetProfileMaximum(session_.context(), profile()));
            }
            return;
        }
        case kEarlyRequest: {
            const bool on = dialog.IsChecked(kEarlyRequest);
            dialog.Enable(kEarlyRequestEdit, on);
            if (on && dialog.Text(kEarlyRequestEdit).empty()) dialog.SetInt(kEarlyRequestEdit, 1);
            return;
        }
        case kSuiteOption: {
            const bool on = dialog.IsChecked(kSuiteOption);
            if (on && !dialog.IsChecked(kSuiteMemberRadio) &&
                !dialog.IsChecked(kSuiteOfApplicationsRadio))
                dialog.SetCheck(kSuiteMemberRadio, true);
            dialog.Enable(kSuiteMemberRadio, on);
            dialog.Enable(kSuiteOfApplicationsRadio, on);
            dialog.Enable(kSuiteCombo, on && dialog.IsChecked(kSuiteMemberRadio));
            return;
        }
        case kSuiteMemberRadio:
        case kSuiteOfApplicationsRadio: ClickSuiteRadio(dialog, id); return;
        case kOwnedSame:
        case kOwnedDifferent: ClickOwnedRadio(dialog, id); return;
        case kTimeRestrictions: EditTimeRestrictions(session_, dialog, profile()); return;
        case kPasswordButton: {
            LicensePasswordDialog password(session_, work_);
            dialog.RunChild(LicensePasswordDialog::kTemplate, password);
            return;
        }
        case kGlobalPasswordButton: {
            GlobalPasswordDialog password(session_, work_);
            dialog.RunChild(GlobalPasswordDialog::kTemplate, password);
            return;
        }
        case kEditorHelp:
            if (!dialog.System().ShowHelp("QUORUMIX.HLP", kHelpContents))
                dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE),
                                  session_.state().Caption, MessageIcon::Error);
            return;
        case kActiveUsers: ShowActiveUsers(session_, dialog, profile()); return;
        case kQueuedUsers: ShowQueuedUsers(session_, dialog, profile()); return;
        case kMessageToAll: SendMessageToAll(session_, dialog, profile()); return;
        case kEditorOk: dialog.End(1); return;
        default: return;
    }
}

// Returns true when the id was one of the list buttons and has been handled; on false OnCommand
// goes on to its own switch. Removing needs the list id to find the selection, while adding is
// passed just the profile and the kind.
bool ProfileEditorDialog::FileOrGroupButton(Dialog& dialog, int id) {
    for (const FilePage& page : kFilePages) {
        if (id == page.add)
            AddProfileFile(session_, dialog, profile(), page.kind);
        else if (id == page.del)
            RemoveProfileFile(session_, dialog, page.list, profile(), page.kind);
        else
            continue;
        return true;
    }
    if (id == kGroupsAdd)
        AddProfileGroup(session_, dialog, profile());
    else if (id == kGroupsDel)
        RemoveProfileGroup(session_, dialog, kGroupsList, profile());
    else
        return false;
    return true;
}

// Leaving the maximum, minimum or queue hold time: the value is checked and written at once;
// a value that fails keeps the focus and writes nothing.
void ProfileEditorDialog::LeaveLimit(Dialog& dialog, int id) {
    const std::optional<long long> left = NumberLeft(dialog, id, /*emptyIsZero=*/false);
    if (!left) return;
    const long long value = *left;
    net::ConsoleContext& c = session_.context();
    switch (id) {
        case kMaximumEdit: {
            const bool global = dialog.IsChecked(kGlobalLicense);
            if (global && value > kGlobalMaximumLimit)
                return Refuse(dialog, id, kGlobalMaximumRangeText);
            if (!global && value > kMaximumLimit) return Refuse(dialog, id, kMaximumRangeText);
            SetProfileMaximum(c, profile(), static_cast<uint16_t>(value));
            maximumWritten_ = true;
            return;
        }
        case kMinimumEdit: {
            const long long maximum = FieldValue(dialog.Text(kMaximumEdit));
            if (value > maximum) return Refuse(dialog, id, kMinimumAboveMaximumText);
            if (value > kMaximumLimit) return Refuse(dialog, id, kMaximumRangeText);
            SetProfileMinimum(c, profile(), static_cast<uint16_t>(value));
            return;
        }
        default:
            if (value > kQueueHoldLimit) return Refuse(dialog, id, kQueueHoldRangeText);
            SetQueueHoldTime(c, profile(), static_cast<uint8_t>(value));
            return;
    }
}

// Leaving the licenses owned or the cost: checked as the limits are (an empty field is 0), so
// that a number 16 bits cannot hold is refused instead of wrapping; stored when the editor
// closes.
void ProfileEditorDialog::LeaveOptionNumber(Dialog& dialog, int id) {
    const std::optional<long long> value = NumberLeft(dialog, id, /*emptyIsZero=*/true);
    if (value && *value > kOptionNumberLimit) Refuse(dialog, id, kOptionNumberRangeText);
}

// Leaving a note: written at once; the field then shows what the note holds, a text longer
// than its field's bytes being cut between two characters.
void ProfileEditorDialog::LeaveNote(Dialog& dialog, int id) {
    const std::string text = dialog.Text(id);
    if (!text.empty() && text[0] == kClosingMarker) return;
    net::ConsoleContext& c = session_.context();
    const int which = id == kNote1Edit ? 1 : 2;
    SetProfileNote(c, profile(), which, text);
    const std::string stored = GetProfileNote(c, profile(), which);
    if (stored != text) dialog.SetText(id, stored);
}

void ProfileEditorDialog::ToggleGlobal(Dialog& dialog) {
    net::ConsoleContext& c = session_.context();
    if (dialog.IsChecked(kGlobalLicense)) {
        if (dialog.MessageBox(kConfirmDisableGlobalText, c.state().Caption, MessageIcon::Question,
                              MessageButtons::OkCancel) != MessageAnswer::Ok)
            return;
        const long maximum = std::strtol(dialog.Text(kMaximumEdit).c_str(), nullptr, 10);
        if (DisableGlobal(c, profile(), maximum, dialog.Id()) != 0) return;
        if (maximum > kMaximumLimit) {
            // Switching off set the maximum to 1000: the field shows what is stored.
            dialog.SetInt(kMaximumEdit, GetProfileMaximum(c, profile()));
            maximumWritten_ = true;
        }
        dialog.SetCheck(kGlobalLicense, false);
        dialog.SetText(kMinimumEdit, kNotApplicableText);
        for (int id : {kMinimumEdit, kGlobalPasswordButton, kEarlyRequest, kEarlyRequestEdit})
            dialog.Enable(id, false);
        return;
    }
    EnableGlobal(c, profile());
    dialog.SetInt(kMinimumEdit, 1);
    dialog.SetCheck(kGlobalLicense, true);
    for (int id : {kMinimumEdit, kGlobalPasswordButton, kEarlyRequest, kEarlyRequestEdit})
        dialog.Enable(id, true);
}

void ProfileEditorDialog::ClickSuiteRadio(Dialog& dialog, int id) {
    if (!dialog.IsChecked(kSuiteOption)) return;
    const int other = id == kSuiteMemberRadio ? kSuiteOfApplicationsRadio : kSuiteMemberRadio;
    // Clicking the radio that is already set moves the choice to the other one, so exactly one
    // stays set. With the member radio set, a click on it clears it, sets the applications radio
    // and disables the combo.
    const bool on = !dialog.IsChecked(id);
    dialog.SetCheck(id, on);
    dialog.SetCheck(other, !on);
    dialog.Enable(kSuiteCombo, dialog.IsChecked(kSuiteMemberRadio));
}

void ProfileEditorDialog::ClickOwnedRadio(Dialog& dialog, int id) {
    // Here a click on the radio already set changes nothing, in contrast to the suite pair. The
    // owned field keeps its text when it is disabled.
    dialog.SetCheck(id, true);
    dialog.SetCheck(id == kOwnedSame ? kOwnedDifferent : kOwnedSame, false);
    dialog.Enable(kOwnedEdit, dialog.IsChecked(kOwnedDifferent));
}

// Escape: the limit and note fields are marked so that leaving them writes nothing, and the
// editor closes; what was written before stays written.
void ProfileEditorDialog::OnEscape(Dialog& dialog) {
    const std::string marker(1, kClosingMarker);
    for (int id : {kMaximumEdit, kMinimumEdit, kQueueHoldEdit, kNote1Edit, kNote2Edit})
        dialog.SetText(id, marker);
    // Ending comes after the marking, because closing can take the focus from a field and so run
    // LeaveLimit or LeaveNote.
    dialog.End(2);
}

// Closing, Escape included: the options are stored, and when anything counted a change the
// metering server is asked to reload its profiles.
void ProfileEditorDialog::OnDestroy(Dialog& dialog) {
    firstInitDone_ = false;
    net::ConsoleContext& c = session_.context();
    state::AppState& s = c.state();
    c.hooks().SetHourglass(true);
    SaveProfileOptions(c, profile(), Choices(dialog));
    c.hooks().SetHourglass(false);
    if (s.ProfileChangeCount != 0) {
        const int answer = c.nlm().NlmRequest(s.CurrentConnection, net::kNlmRefreshProfiles);
        if (s.NlmGridBytes[0] == 0)
            c.Show(res::LoadText(answer == 0 ? res::IDS_QUORUMIX_LICENSE_SERVER_REFRESHED
                                             : res::IDS_QUORUMIX_LICENSE_SERVER_NOT),
                   s.Caption, MessageIcon::Information, MessageButtons::Ok, dialog.Owner());
    }
    if (work_.registry) {
        FillRegistryList(session_, *work_.registry, kRegistryList);
        ScrollRegistryTo(*work_.registry, profile());
    }
}

}  // namespace qx::profiles::ui
