// The editor's groups list: filled from the profile's GROUPS (on NT servers by the NT services
// library through the list-filling member type 0x1111; on NetWare 4 servers reconciled with the
// profile's NDS attribute "Member"), "&Add" through the group pickers and "&Del".
#include <cstring>
#include <string>
#include <vector>

#include "net/directory_types.h"
#include "net/window_hooks.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"
#include "profiles/tracked_groups.h"
#include "profiles/ui/tracked_lists.h"
#include "tracked_dialogs.h"
#include "tracked_messages.h"
#include "ui/list_window.h"

namespace qx::profiles::ui {
namespace {

using namespace tracked;

// REG_IsObjectInSet with this member type adds the set's members to the list window given as
// the member name.
constexpr uint16_t kListFillingMemberType = 0x1111;
constexpr int kMaxMemberValues = 255;

bool ListHolds(const ::qx::ui::Dialog& dialog, int listId, const std::string& text) {
    for (int i = 0; i < dialog.ItemCount(listId); ++i)
        if (dialog.ItemText(listId, i) == text) return true;
    return false;
}

// The values of the profile's "Member" attribute, as distinguished names, read value by value
// with the NDS iteration handle; the context in use is set again afterwards.
std::vector<std::string> MemberValues(net::ConsoleContext& c, const std::string& profile) {
    std::vector<std::string> values;
    uint32_t iteration = net::kScanStart;
    for (int value = 1; value <= kMaxMemberValues; ++value) {
        uint8_t data[128] = {};
        uint8_t more = 0, flags = 0;
        if (c.store().ReadPropertyValue(c.state().CurrentConnection, profile.c_str(),
                                        net::kTypeLicenseProfile, kMemberAttribute,
                                        static_cast<uint8_t>(value), data, &more, &flags,
                                        &iteration) != 0)
            break;
        const char* text = reinterpret_cast<const char*>(data);
        std::string name(text, strnlen(text, sizeof data));
        if (name.empty() || (!values.empty() && values.back() == name)) break;
        values.push_back(std::move(name));
    }
    c.nds().RestoreCurrentContext();
    return values;
}

// A group in "Member" that the list lacks joins GROUPS and the list.
void ReconcileMembers(net::ConsoleContext& c, ::qx::ui::Dialog& editor, int listId,
                      const std::string& profile) {
    for (const std::string& member : MemberValues(c, profile)) {
        if (ListHolds(editor, listId, member)) continue;
        CreateProfileProperty(c, profile, kMemberAttribute);
        c.store().AddObjectToSet(c.state().CurrentConnection, profile.c_str(),
                                 net::kTypeLicenseProfile, kGroupsProperty, member.c_str(),
                                 net::kTypeGroup);
        editor.AddItem(listId, member);
    }
}

}  // namespace

void FillGroupList(Session& session, ::qx::ui::Dialog& editor, int listId,
                   const std::string& profile) {
    net::ConsoleContext& c = session.context();
    net::HourglassScope hourglass(c.hooks());
    editor.ResetList(listId);
    if (c.state().IsNT) {
        if (ReadAllProfileSegments(c, profile, kGroupsProperty).empty())
            CreateGroupsProperty(c, profile);
        ::qx::ui::ListWindowAdapter list(editor, listId);
        c.nt().REG_IsObjectInSet(profile.c_str(), net::kTypeLicenseProfile, kGroupsProperty,
                                 reinterpret_cast<const char*>(list.Handle()),
                                 kListFillingMemberType);
    } else {
        for (const std::string& group : ReadTrackedGroupNames(c, profile))
            editor.AddItem(listId, group);
    }
    if (c.state().IsNDS) ReconcileMembers(c, editor, listId, profile);
    if (editor.ItemCount(listId) > 0) editor.SelectItem(listId, 0);
}

int AddGroupEntry(Session& session, ::qx::ui::Dialog& owner, const std::string& profile,
                  const std::string& group) {
    const uint16_t code = AddTrackedGroup(session.context(), profile, group);
    if (code != 0 && code != kMemberExists) {
        owner.MessageBox(GroupErrorText(code, group), kErrorCaption, ::qx::ui::MessageIcon::Error);
        return 0;
    }
    if (owner.Has(kGroupsList)) {
        const std::string shown = !group.empty() && group[0] == '.' ? group.substr(1) : group;
        if (!ListHolds(owner, kGroupsList, shown)) owner.AddItem(kGroupsList, shown);
        owner.SelectItem(kGroupsList, 0);
    }
    return 1;
}

void AddProfileGroup(Session& session, ::qx::ui::Dialog& editor, const std::string& profile) {
    if (const std::optional<std::string> group = ChooseGroupToTrack(session, editor))
        AddGroupEntry(session, editor, profile, *group);
}

void RemoveProfileGroup(Session& session, ::qx::ui::Dialog& editor, int listId,
                        const std::string& profile) {
    const int selected = editor.SelectedIndex(listId);
    if (selected < 0) return;
    const std::string group = editor.ItemText(listId, selected);
    if (editor.MessageBox(kConfirmGroupRemoval, group, ::qx::ui::MessageIcon::Question,
                          ::qx::ui::MessageButtons::OkCancel) != ::qx::ui::MessageAnswer::Ok)
        return;
    if (RemoveTrackedGroup(session.context(), profile, group) != 0) return;
    editor.DeleteItem(listId, selected);
    if (editor.ItemCount(listId) > 0) editor.SelectItem(listId, 0);
}

}  // namespace qx::profiles::ui
