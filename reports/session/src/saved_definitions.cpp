#include "reports/session/saved_definitions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/directory_types.h"

namespace qx::reports::session {
namespace {

constexpr uint8_t kItemProperty = net::kStaticFlags;
constexpr uint8_t kNtSetPropertyFlags = 0x01;
constexpr int kNameTries = 64;

uint16_t Conn(net::ConsoleContext& context) { return context.state().CurrentConnection; }

// The segment starts zeroed, so a short name is followed by zero bytes that mark its end for
// ReadName. A longer name is cut at kDefinitionNameLength bytes.
net::Segment NameSegment(const std::string& displayName) {
    net::Segment segment{};
    std::memcpy(segment.data(), displayName.data(),
                std::min(displayName.size(), kDefinitionNameLength));
    return segment;
}

bool ReadName(net::ConsoleContext& context, const char* object, std::string* name) {
    net::Segment segment{};
    if (context.store().ReadPropertyValue(Conn(context), object, net::kTypeReportDefinition,
                                          DefinitionNameProperty(context.state()), 1,
                                          segment.data(), nullptr, nullptr) != 0)
        return false;
    const char* text = reinterpret_cast<const char*>(segment.data());
    name->assign(text, strnlen(text, segment.size()));
    return true;
}

// Replaces the set `property` with the members given.
void WriteSet(net::ConsoleContext& context, const std::string& object, const char* property,
              const std::vector<std::string>& members, uint16_t memberType) {
    net::ObjectStore& store = context.store();
    const char* name = object.c_str();
    store.DeleteProperty(Conn(context), name, net::kTypeReportDefinition, property);
    const uint8_t flags = context.state().IsNT ? kNtSetPropertyFlags : net::kSetPropertyFlags;
    store.CreateProperty(Conn(context), name, net::kTypeReportDefinition, property, flags,
                         net::kConsoleSecurity);
    for (const std::string& member : members)
        store.AddObjectToSet(Conn(context), name, net::kTypeReportDefinition, property,
                             member.c_str(), memberType);
}

// Gives the object and its properties security 0x31 again (servers without NDS).
void RepairSecurity(net::ConsoleContext& context, const net::ScannedObject& object) {
    const net::NetWareEntries& nw = context.nw();
    if (object.security != net::kConsoleSecurity && nw.NW_ChangeObjectSecurity)
        nw.NW_ChangeObjectSecurity(Conn(context), object.name, net::kTypeReportDefinition,
                                   net::kConsoleSecurity);
    if (!nw.NW_ChangePropertySecurity) return;
    for (const char* property : {DefinitionNameProperty(context.state()), kDefinitionParams,
                                 kDefinitionLicenses, kDefinitionUsers})
        nw.NW_ChangePropertySecurity(Conn(context), object.name, net::kTypeReportDefinition,
                                     property, net::kConsoleSecurity);
}

}  // namespace

// Joins the fields as name, tab, object name and type number. "Weekly", "5f000000" and type 3 give
// "Weekly", a tab and "5f0000003". ParseSavedDefinitionEntry takes just the last character as the
// type, so the type number must be a single digit.
std::string SavedDefinitionEntry(const SavedDefinition& d) {
    return d.displayName + "\t" + d.objectName + std::to_string(d.typeNumber);
}

// Reverses SavedDefinitionEntry. An entry without a tab becomes the display name as a whole, and
// the other fields keep their defaults.
SavedDefinition ParseSavedDefinitionEntry(const std::string& entry) {
    SavedDefinition d;
    const size_t tab = entry.find('\t');
    d.displayName = entry.substr(0, tab);
    const std::string rest = tab == std::string::npos ? std::string() : entry.substr(tab + 1);
    if (!rest.empty()) {
        d.typeNumber = rest.back() - '0';
        // Counted from the end: "5f0000003" has 9 characters, so the last is the type 3 and the 8
        // before it are the object name. A shorter rest gives up its last character and keeps what
        // precedes it.
        d.objectName =
            rest.size() > 8 ? rest.substr(rest.size() - 9, 8) : rest.substr(0, rest.size() - 1);
    }
    return d;
}

// Reads the hex name that SaveDefinition gave the object: "0000003c" is 60 seconds. A name that
// does not begin with a hex number yields 0.
std::time_t DefinitionCreationTime(const std::string& objectName) {
    return static_cast<std::time_t>(std::strtoul(objectName.c_str(), nullptr, 16));
}

const char* DefinitionNameProperty(const state::AppState& state) {
    return state.IsNDS ? "IDENTIFICATION4" : "IDENTIFICATION";
}

std::vector<SavedDefinition> ListDefinitions(net::ConsoleContext& context) {
    net::HourglassScope hourglass(context.hooks());
    std::vector<SavedDefinition> found;
    uint32_t id = net::kScanStart;
    net::ScannedObject object;
    while (context.store().ScanObject(Conn(context), "*", net::kTypeReportDefinition, &id,
                                      &object) == 0) {
        object.name[sizeof object.name - 1] = '\0';
        if (!context.state().IsNDS) RepairSecurity(context, object);
        SavedDefinition d;
        if (!ReadName(context, object.name, &d.displayName)) continue;
        d.objectName = object.name;
        ParamsSegment params{};
        ReadDefinitionParams(context, d.objectName, &params);
        d.typeNumber = TypeNumberOfParams(params);
        found.push_back(d);
    }
    return found;
}

bool FindDefinition(net::ConsoleContext& context, const std::string& displayName,
                    SavedDefinition* out) {
    for (const SavedDefinition& d : ListDefinitions(context))
        if (d.displayName == displayName) {
            *out = d;
            return true;
        }
    return false;
}

std::string SaveDefinition(net::ConsoleContext& context, const std::string& displayName,
                           const DefinitionValues& values,
                           const std::vector<std::string>& selectedLicenses,
                           const std::vector<std::string>& selectedUsers, std::time_t now) {
    net::ObjectStore& store = context.store();
    const char* nameProperty = DefinitionNameProperty(context.state());
    // An existing definition of this name is overwritten, keeping its object name (and so the
    // creation time a later recall counts from). The search ends at the first unreadable name.
    std::string object;
    uint32_t id = net::kScanStart;
    net::ScannedObject scanned;
    while (store.ScanObject(Conn(context), "*", net::kTypeReportDefinition, &id, &scanned) == 0) {
        scanned.name[sizeof scanned.name - 1] = '\0';
        std::string name;
        if (!ReadName(context, scanned.name, &name)) break;
        if (name == displayName.substr(0, kDefinitionNameLength)) {
            object = scanned.name;
            break;
        }
    }
    if (object.empty()) {
        // Named by the time of creation; a second definition created within the same second
        // takes the next free second rather than overwriting the first one's name.
        for (int later = 0; later < kNameTries; ++later) {
            char text[16];
            std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(now + later));
            object = text;
            uint32_t existing = 0;
            if (store.GetObjectID(Conn(context), text, net::kTypeReportDefinition, &existing) != 0)
                break;
        }
        store.CreateObject(Conn(context), object.c_str(), net::kTypeReportDefinition,
                           net::kStaticFlags, net::kConsoleSecurity);
        store.CreateProperty(Conn(context), object.c_str(), net::kTypeReportDefinition,
                             nameProperty, kItemProperty, net::kConsoleSecurity);
        const net::Segment name = NameSegment(displayName);
        store.WritePropertyValue(Conn(context), object.c_str(), net::kTypeReportDefinition,
                                 nameProperty, 1, name.data(), net::kLastSegment);
    }
    store.CreateProperty(Conn(context), object.c_str(), net::kTypeReportDefinition,
                         kDefinitionParams, kItemProperty, net::kConsoleSecurity);
    const ParamsSegment params = PackParams(values);
    store.WritePropertyValue(Conn(context), object.c_str(), net::kTypeReportDefinition,
                             kDefinitionParams, 1, params.data(), net::kLastSegment);
    if (!values.allLicenses)
        WriteSet(context, object, kDefinitionLicenses, selectedLicenses, net::kTypeLicenseProfile);
    if (!values.allUsers)
        WriteSet(context, object, kDefinitionUsers, selectedUsers, net::kTypeUser);
    return object;
}

uint16_t RenameDefinition(net::ConsoleContext& context, const std::string& objectName,
                          const std::string& displayName) {
    const net::Segment name = NameSegment(displayName);
    return context.store().WritePropertyValue(
        Conn(context), objectName.c_str(), net::kTypeReportDefinition,
        DefinitionNameProperty(context.state()), 1, name.data(), net::kLastSegment);
}

uint16_t DeleteDefinition(net::ConsoleContext& context, const std::string& objectName) {
    return context.store().DeleteObject(Conn(context), objectName.c_str(),
                                        net::kTypeReportDefinition);
}

bool ReadDefinitionParams(net::ConsoleContext& context, const std::string& objectName,
                          ParamsSegment* params) {
    *params = {};
    if (context.store().ReadPropertyValue(Conn(context), objectName.c_str(),
                                          net::kTypeReportDefinition, kDefinitionParams, 1,
                                          params->data(), nullptr, nullptr) == 0)
        return true;
    *params = {};  // a failed read leaves the buffer zero
    return false;
}

DefinitionValues RecallDefinition(net::ConsoleContext& context, const SavedDefinition& definition,
                                  std::time_t now) {
    ParamsSegment params{};
    ReadDefinitionParams(context, definition.objectName, &params);
    return UnpackParams(params, now - DefinitionCreationTime(definition.objectName));
}

void SelectDefinitionMembers(net::ConsoleContext& context, const SavedDefinition& definition,
                             const DefinitionValues& values, ReportItems* items) {
    auto inSet = [&](const char* set, const std::string& member, uint16_t type) {
        return context.store().IsObjectInSet(Conn(context), definition.objectName.c_str(),
                                             net::kTypeReportDefinition, set, member.c_str(),
                                             type) == 0;
    };
    if (!values.allLicenses)
        for (LicenseItem& item : items->licenses)
            item.selected = inSet(kDefinitionLicenses, item.name, net::kTypeLicenseProfile);
    if (!values.allUsers)
        for (UserItem& item : items->users)
            item.selected = inSet(kDefinitionUsers, item.name, net::kTypeUser);
}

}  // namespace qx::reports::session
