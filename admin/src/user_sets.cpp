/*
 * Keeps lists of users as properties of the administration object on the current connection.
 * ReadUserSet walks the property's segments and resolves each object ID to a name, while
 * SaveUserSet replaces the whole property with the names given. IsInUserSet asks the store about
 * one name without reading the list.
 */
#include "admin/user_sets.h"

#include "admin/admin_object.h"
#include "net/byte_order.h"
#include "net/directory_types.h"

namespace qx::admin {

uint8_t CreationFlags(const state::AppState& state, const UserSetKind& kind) {
    return state.IsNT && kind.itemOnNt ? kNtItemFlags : net::kSetPropertyFlags;
}

std::vector<std::string> ReadUserSet(net::ConsoleContext& context, const char* property) {
    std::vector<std::string> names;
    const state::AppState& state = context.state();
    // Segment numbers start at 1 and fit a byte; the int counter lets the loop end after 255,
    // where a uint8_t would wrap to 0.
    for (int number = 1; number <= 255; ++number) {
        net::Segment segment{};
        // The first failed read ends the list, so a missing property gives an empty vector.
        if (context.store().ReadPropertyValue(
                state.CurrentConnection, AdminObjectNameFor(state), net::kTypeAdminObject, property,
                static_cast<uint8_t>(number), segment.data(), nullptr, nullptr) != 0)
            break;
        for (int i = 0; i < kIdsPerSegment; ++i) {
            // IDs travel high byte first, as the bindery keeps them.
            const uint32_t id = net::GetBE32(&segment[i * 4]);
            // A zero is an empty slot, not the end: later slots may hold IDs.
            if (id == 0) continue;
            char name[net::kObjectNameField] = {};
            uint16_t type = net::kTypeUser;
            if (context.store().GetObjectName(state.CurrentConnection, id, name, &type) == 0)
                names.emplace_back(name);
        }
    }
    return names;
}

void SaveUserSet(net::ConsoleContext& context, const UserSetKind& kind,
                 const std::vector<std::string>& names) {
    const state::AppState& state = context.state();
    const char* admin = AdminObjectNameFor(state);
    net::ObjectStore& store = context.store();
    // Deleting first removes users no longer listed; an empty list leaves no property behind.
    store.DeleteProperty(state.CurrentConnection, admin, net::kTypeAdminObject, kind.property);
    if (names.empty()) return;
    store.CreateProperty(state.CurrentConnection, admin, net::kTypeAdminObject, kind.property,
                         CreationFlags(state, kind), kind.security);
    for (const std::string& name : names)
        store.AddObjectToSet(state.CurrentConnection, admin, net::kTypeAdminObject, kind.property,
                             name.c_str(), net::kTypeUser);
}

// Code 0 means member; an error also reads as not a member.
bool IsInUserSet(net::ConsoleContext& context, const char* property, const std::string& name) {
    const state::AppState& state = context.state();
    return context.store().IsObjectInSet(state.CurrentConnection, AdminObjectNameFor(state),
                                         net::kTypeAdminObject, property, name.c_str(),
                                         net::kTypeUser) == 0;
}

}  // namespace qx::admin
