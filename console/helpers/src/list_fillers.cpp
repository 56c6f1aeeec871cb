#include "console/helpers/list_fillers.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "net/byte_order.h"
#include "net/directory_types.h"

namespace qx::console::helpers {
namespace {

// The frame every filler shares: hourglass, redraw off, reset; afterwards the selection of
// item 0 (single-selection lists only, as a list box refuses it otherwise), the entries that
// must be selected, redraw on.
class FillScope {
public:
    FillScope(net::ConsoleContext& context, ListTarget list)
        : hourglass_(context.hooks()), list_(list) {
        list_.dialog.SetRedraw(list_.listId, false);
        list_.dialog.ResetList(list_.listId);
    }
    ~FillScope() {
        ui::Dialog& d = list_.dialog;
        const ui::ListModel* model = d.List(list_.listId);
        if (model && model->Count() > 0 && !model->MultipleSelection())
            d.SelectItem(list_.listId, 0);
        for (const std::string& entry : toSelect_) {
            const int index = d.FindExact(list_.listId, -1, entry);
            if (index < 0) continue;
            if (model && model->MultipleSelection())
                d.SetItemSelected(list_.listId, index, true);
            else
                d.SelectItem(list_.listId, index);
        }
        d.SetRedraw(list_.listId, true);
        d.Invalidate(list_.listId);
    }
    void Add(const std::string& entry, bool select = false) {
        list_.dialog.AddItem(list_.listId, entry);
        ++added_;
        if (select) toSelect_.push_back(entry);
    }
    int Added() const { return added_; }

private:
    net::HourglassScope hourglass_;
    ListTarget list_;
    std::vector<std::string> toSelect_;
    int added_ = 0;
};

std::string Hex(uint32_t value) { return ObjectIdText(value); }

// "%s\t" followed by `zeros` zero fields and then `id`.
std::string NameZerosId(const std::string& name, int zeros, uint32_t id) {
    // For "Ann", five zeros and ID 0x1A this gives "Ann", a tab, forty zeros and "0000001a". The
    // fields have no separators, so a reader depends on their fixed width of eight.
    std::string entry = name + "\t";
    for (int i = 0; i < zeros; ++i) entry += Hex(0);
    return entry + Hex(id);
}

// Runs `found` for every object of `type` matching "*" on the current connection.
template <typename Found>
void ScanObjects(net::ConsoleContext& context, uint16_t type, Found found) {
    uint32_t id = net::kScanStart;
    net::ScannedObject object;
    while (context.store().ScanObject(context.state().CurrentConnection, "*", type, &id, &object) ==
           0) {
        object.name[sizeof object.name - 1] = '\0';
        found(object, id);
    }
}

// Runs `found` for every property of the object matching "*".
template <typename Found>
void ScanProperties(net::ConsoleContext& context, const char* object, uint16_t type, Found found) {
    uint32_t sequence = net::kScanStart;
    net::ScannedProperty property;
    while (context.store().ScanProperty(context.state().CurrentConnection, object, type, "*",
                                        &sequence, &property) == 0) {
        property.name[sizeof property.name - 1] = '\0';
        found(property);
    }
}

bool InSet(net::ConsoleContext& context, const std::string& definition, const char* set,
           const char* member, uint16_t memberType) {
    return !definition.empty() &&
           context.store().IsObjectInSet(context.state().CurrentConnection, definition.c_str(),
                                         net::kTypeReportDefinition, set, member, memberType) == 0;
}

// IDs of NDS and NT servers come from GetObjectID (the scan's are not stable there).
uint32_t ListedId(net::ConsoleContext& context, const char* name, uint16_t type, uint32_t scanned) {
    const state::AppState& state = context.state();
    if (!state.IsNDS && !state.IsNT) return scanned;
    uint32_t id = 0;
    if (context.store().GetObjectID(state.CurrentConnection, name, type, &id) != 0) return scanned;
    return id;
}

std::string UserEntry(const std::string& mode, bool isNT, const std::string& name, uint32_t id) {
    // The tally form puts the ID first: "Ann", a tab, "0000001a" and sixteen zeros.
    if (mode == kUserTallyForm) return name + "\t" + Hex(id) + Hex(0) + Hex(0);
    // On other servers "*NT" falls through to the default form below.
    if (mode == kUserNtForm && isNT) return Hex(id) + name;
    return NameZerosId(name, 5, id);
}

// The mode parameter doubles as a definition name, so a report definition named like one of the
// two form codes could not be used for selecting.
bool SelectsFromDefinition(const std::string& mode) {
    return !mode.empty() && mode != kUserTallyForm && mode != kUserNtForm;
}

}  // namespace

std::string ObjectIdText(uint32_t id) {
    // 32 bits need at most eight digits and the ending null, which fits in 16. The cast matches
    // the "l" in the format, as uint32_t need not be an unsigned long.
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(id));
    return text;
}

int FillProfileList(net::ConsoleContext& context, ListTarget list) {
    FillScope fill(context, list);
    ScanObjects(context, net::kTypeLicenseProfile, [&](const net::ScannedObject& object, uint32_t) {
        if (object.hasProperties) fill.Add(object.name);
    });
    return fill.Added();
}

int FillReportProfileList(net::ConsoleContext& context, ListTarget list,
                          const std::string& reportDefinition) {
    FillScope fill(context, list);
    ScanObjects(
        context, net::kTypeLicenseProfile, [&](const net::ScannedObject& object, uint32_t id) {
            const uint32_t listed = ListedId(context, object.name, net::kTypeLicenseProfile, id);
            fill.Add(NameZerosId(object.name, 6, listed),
                     InSet(context, reportDefinition, kReportLicensesSet, object.name,
                           net::kTypeLicenseProfile));
        });
    return fill.Added();
}

int FillUserList(net::ConsoleContext& context, ListTarget list, const std::string& mode) {
    const state::AppState& state = context.state();
    const std::string definition = SelectsFromDefinition(mode) ? mode : std::string();
    FillScope fill(context, list);
    auto add = [&](const std::string& name, uint32_t id) {
        fill.Add(UserEntry(mode, state.IsNT, name, id),
                 mode != kUserNtForm &&
                     InSet(context, definition, kReportUsersSet, name.c_str(), net::kTypeUser));
    };

    if (state.IsNT) {
        ScanProperties(
            context, kNtUsersObject, net::kTypeAdminObject,
            [&](const net::ScannedProperty& property) {
                std::string name = property.name;
                if (!name.empty() && std::islower(static_cast<unsigned char>(name[0])))
                    for (char& c : name)
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                net::Segment value{};
                context.store().ReadPropertyValue(state.CurrentConnection, kNtUsersObject,
                                                  net::kTypeAdminObject, property.name, 1,
                                                  value.data(), nullptr, nullptr);
                add(name, net::GetLE32(value.data()));
            });
        return fill.Added();
    }

    // NDS: the supervisor first (object ID 1 with its bytes reversed).
    if (state.IsNDS) add("Supervisor", 0x01000000u);
    ScanObjects(context, net::kTypeUser, [&](const net::ScannedObject& object, uint32_t id) {
        add(object.name, ListedId(context, object.name, net::kTypeUser, id));
    });
    return fill.Added();
}

int FillShareList(net::ConsoleContext& context, ui::Dialog* dialog, int listId, bool countOnly) {
    net::HourglassScope hourglass(context.hooks());
    std::vector<std::string> shares;
    ScanProperties(context, kNtSharesObject, net::kTypeNtShares,
                   [&](const net::ScannedProperty& property) {
                       if (property.hasValue) shares.emplace_back(property.name);
                   });
    if (countOnly || !dialog) return static_cast<int>(shares.size());
    FillScope fill(context, ListTarget{*dialog, listId});
    for (const std::string& share : shares) fill.Add(share);
    return fill.Added();
}

}  // namespace qx::console::helpers
